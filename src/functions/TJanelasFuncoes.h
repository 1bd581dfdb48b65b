#pragma once

#include "IJanelaSelecao.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The windows the general functions open, made by the components area,
// which sits above this one and fills these when the program starts
// (RegistraJanelasFuncoes). While they are empty an operation that needs a
// window raises instead of showing one.
struct TJanelasFuncoes {
    using TCriaSelecao = std::function<std::unique_ptr<IJanelaSelecao>()>;
    // Asks for the export file in the export-folder window with that
    // caption: the name typed when the user confirmed, nothing when the
    // user cancelled.
    using TBuscaArquivoExportacao = std::function<std::optional<QString>(const QString &caption)>;

    static inline TCriaSelecao CriaSelecao;
    static inline TBuscaArquivoExportacao BuscaArquivoExportacao;
};
