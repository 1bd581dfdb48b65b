#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class QObject;
class TClientDataSet;

// What the audit writers and the error window of this area need of the
// general data module, which sits above it: record numbers (on their own or
// inside the open server transaction), the database's date-time and the
// dataset of the error log. The general data module fills these when it is
// created and empties them when it goes; until then a numbering or time
// request raises, and the error window shows no log.
struct TServicosGerais {
    using TBuscaProximoNumero =
        std::function<int(int PEmpresa, int PRevenda, const QString &PTabela, const QString &PCampo,
                          int PIncremento)>;
    using TBuscaProximoNumeroTran =
        std::function<int(QObject *PConexao, int PEmpresa, int PRevenda, const QString &PTabela,
                          const QString &PCampo, int PIncremento)>;
    using TDataHoraBD = std::function<QDateTime(bool DataBanco, bool FusoHorario)>;
    using TLogErro = std::function<TClientDataSet *()>;

    static inline TBuscaProximoNumero BuscaProximoNumero;
    static inline TBuscaProximoNumeroTran BuscaProximoNumeroTran;
    static inline TDataHoraBD DataHoraBD;
    static inline TLogErro LogErro;
};
