#pragma once

#include "IControleData.h"
#include "IGradeColunas.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TDBGridTrevask;
class TDatePicker;

// The controls and windows the general data module works on, made by the
// components area, which sits above this one and fills these when the
// program starts (RegistraControlesGeral). The module only hands the
// pointers it is given over to them. While they are empty an operation
// that needs one raises instead.
struct TControlesGeral {
    using TAdaptaGrade = std::function<std::unique_ptr<IGradeColunas>(TDBGridTrevask *)>;
    using TAdaptaData = std::function<std::unique_ptr<IControleData>(TDatePicker *)>;
    // Asks for the export file in the export-folder window: the name typed
    // when the user confirmed, nothing when the user cancelled.
    using TBuscaArquivoExportacao = std::function<std::optional<QString>()>;

    static inline TAdaptaGrade AdaptaGrade;
    static inline TAdaptaData AdaptaData;
    static inline TBuscaArquivoExportacao BuscaArquivoExportacao;
};
