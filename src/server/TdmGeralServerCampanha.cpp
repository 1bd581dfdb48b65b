#include "TdmGeralServer.h"

#include "TServerCall.h"

// The campaign is state of the session alone: it lives in the session's
// module instance, so two connections never see each other's, and ends
// with the module (or FinalizaGeral01). The rest of the campaign and
// contact methods decide on rules no data of this server holds, and keep
// their refusal.
void TdmGeralServer::RegisterCampaignMethods()
{
    Serve(QStringLiteral("SetaNroCampanha"),
          [this](TServerCall &c) { SetaNroCampanha(c.Int32(0), c.Text(1)); });
    Serve(QStringLiteral("BuscaNroCampanha"), [this](TServerCall &c) {
        QString tipo = c.Text(0);
        const qint32 numero = BuscaNroCampanha(tipo);
        c.SetSlot(0, TWireValue::FromText(tipo));
        c.SetResult(TWireValue::FromInt32(numero));
    });
}

void TdmGeralServer::SetaNroCampanha(qint32 NroCampanha, const QString &TipoCampanha)
{
    m_nroCampanha = NroCampanha;
    m_tipoCampanha = TipoCampanha;
}

qint32 TdmGeralServer::BuscaNroCampanha(QString &TipoCampanha) const
{
    TipoCampanha = m_tipoCampanha;
    return m_nroCampanha;
}
