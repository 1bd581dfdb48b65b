#include "SQLDataSetVorn.h"

#include "EDatabaseError.h"
#include "TDataSnapConnection.h"
#include "TSQLDataSet.h"
#include "prxOmbril.h"

#include <QScopeGuard>

TSQLDataSetVorn::TSQLDataSetVorn(QObject *AOwner) : TClientDataSet(AOwner)
{
    FTecnologia = tClientServer;
}

TSQLDataSetVorn::~TSQLDataSetVorn() = default;

bool TSQLDataSetVorn::ExecSQL(bool ExecDirect)
{
    if (FTecnologia == tDataSnap) {
        auto *dataSnap = qobject_cast<TDataSnapConnection *>(FSQLConnection.data());
        // The proxy base refuses an absent (or closed) connection.
        xPbConexaoSC = std::make_unique<TdmConexaoServerClient>(dataSnap ? dataSnap->DBXConnection()
                                                                         : nullptr);
        const auto freeProxy = qScopeGuard([this] { xPbConexaoSC.reset(); });
        if (!xPbConexaoSC->ExecutaDML(CommandText(), false))
            throw EDatabaseError(xPbConexaoSC->GetMensagemErro());
        return true;
    }

    sdsExecutaDML = std::make_unique<TSQLDataSet>(this);
    const auto freeDataSet = qScopeGuard([this] { sdsExecutaDML.reset(); });
    sdsExecutaDML->SetSQLConnection(FSQLConnection);
    sdsExecutaDML->SetGetMetadata(false);
    sdsExecutaDML->SetCommandText(CommandText());
    sdsExecutaDML->ExecSQL(ExecDirect);
    return true;
}

void TSQLDataSetVorn::Refresh()
{
    if (FTecnologia == tDataSnap) {
        Close();
        Open();
        return;
    }
    TClientDataSet::Refresh();
}
