/*
 * Sends NF-e cancellations, correction letters and other events through the server proxy, and
 * checks access keys before use. Event calls first settle the time-zone offset, from
 * BuscaFusoHorarioRevenda or from the dealership row via FusoHorarioEvento. Most also settle a
 * receiving body, from BuscaOrgaoEventoNFe, OrgaoEventoPorTipo or the national code. The body
 * lookups share sdsAux2, closing it before and after each query, and read production or
 * homologation columns according to the session's environment. ValidaChaveAcesso checks the key
 * locally, then runs a second check, then queries the key's own state with session settings
 * swapped in and restored.
 */
#include "udmFuncoesGerais.h"

#include "Cp1252.h"
#include "SQLDataSetVorn.h"
#include "SqlQuote.h"
#include "TField.h"
#include "TrevaskUtils.h"
#include "TrevaskUtilsGerais.h"
#include "UAplicacao.h"
#include "prxOmbril.h"
#include "udmConexao.h"

#include <QScopeGuard>

// NF-e cancellation and events: the client adds the dealership's time-zone
// offset and the body that is to receive the event, widens the 8-bit texts
// for the call and narrows the XML that comes back. Nothing is caught here.

namespace
{

// The code of the national environment.
const QString kOrgaoNacional = QStringLiteral("91");

// Every PRO_/HOM_ column choice below turns on this; any environment value other than 1, zero
// included, picks the HOM_ columns.
bool Producao()
{
    return Aplicacao->NfeAmbiente() == 1;
}

QString MensagemChaveInvalida(const QString &status, const QString &motivo)
{
    // Example: status 99 and a reason produce the 2647 error text followed by "Motivo [99] -
    // [reason]"; both values go in as text.
    return QStringLiteral("[Erro 2647] Não foi possível validar a chave de acesso.\r\n"
                          "Motivo [%1] - [%2] ")
        .arg(status, motivo);
}

bool SoDigitos(const QString &texto)
{
    // Only the ASCII digits 0 to 9 pass. An empty text returns true, but in ValidaChaveAcesso the
    // length test runs first.
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

int TdmFuncoesGerais::FusoHorarioEvento(int pEmpresa, int pRevenda)
{
    // The aggregate answers one row even for a missing dealership, which
    // then counts as 0 like a null offset.
    int fuso = dmConexao->ExecutaSQLInteger(
        QStringLiteral("select coalesce(max(coalesce(FUSO_HORARIO, 0)), 0) from GER_REVENDA "
                       "where EMPRESA = %1 and REVENDA = %2")
            .arg(pEmpresa)
            .arg(pRevenda));
    // A zero from the table, whether configured or from a missing row, is handed to
    // BuscaBiasFusoHorario and fuso is returned after that call. A nonzero table offset is
    // returned as stored.
    if (fuso == 0)
        BuscaBiasFusoHorario(fuso);
    return fuso;
}

QString TdmFuncoesGerais::OrgaoRecepcaoEventoEstado()
{
    // Looks up the receiving body for the state of the session's dealership; the UF is quoted with
    // QuotedStr before being spliced into the SQL.
    return dmConexao->ExecutaSQLString(
        QStringLiteral("select ORGAO_RECEPCAO_EVENTO_NFE from GER_ESTADO where UF = %1")
            .arg(QuotedStr(Aplicacao->UFRevenda())));
}

void TdmFuncoesGerais::BuscaOrgaoEventoNFe(int pEmpresa, int pRevenda, QString &pOrgao)
{
    // sdsAux2 is shared with the other lookups in this file, so it is closed before its command
    // text is replaced and closed again once the values are read.
    sdsAux2->Close();
    sdsAux2->SetCommandText(
        QStringLiteral("select WEB.TIPO_AUTORIZADO, WEB.PRO_ORGAO_EVENTO, WEB.HOM_ORGAO_EVENTO, "
                       "WEB.PRO_ORGAO_CCORRECAO, WEB.HOM_ORGAO_CCORRECAO "
                       "from GER_REVENDA REV, GER_NFE_WEBSERVICE WEB "
                       "where REV.NFE_UF_NORMAL = WEB.WS_UF "
                       "and REV.EMPRESA = %1 and REV.REVENDA = %2")
            .arg(pEmpresa)
            .arg(pRevenda));
    sdsAux2->Open();
    // Example: production with no correction-letter address set gives PRO_ORGAO_EVENTO, and
    // homologation with one set gives HOM_ORGAO_CCORRECAO. All four columns are fetched, but only
    // the chosen one is read.
    const QString coluna =
        (Producao() ? u"PRO_"_qs : u"HOM_"_qs) +
        (Aplicacao->WsNfeCartaCorrecao().isEmpty() ? u"ORGAO_EVENTO"_qs : u"ORGAO_CCORRECAO"_qs);
    QString tipo;
    // Cleared first, so a missing dealership or webservice row cannot leave the caller's previous
    // value in pOrgao.
    pOrgao.clear();
    if (!sdsAux2->IsEmpty()) {
        tipo = sdsAux2->FieldByName(QStringLiteral("TIPO_AUTORIZADO"))->AsString();
        pOrgao = sdsAux2->FieldByName(coluna)->AsString();
    }
    sdsAux2->Close();
    // An empty or "0" body falls back. A row whose TIPO_AUTORIZADO is "SV" gets the national code.
    // Any other row, or no row at all (tipo empty), gets the state's body from
    // OrgaoRecepcaoEventoEstado.
    if (pOrgao.isEmpty() || pOrgao == QLatin1String("0"))
        pOrgao = tipo == QLatin1String("SV") ? kOrgaoNacional : OrgaoRecepcaoEventoEstado();
}

QString TdmFuncoesGerais::OrgaoEventoPorTipo(int pEmpresa, int pRevenda, const QString &pTipoEvento,
                                             bool bSempreManifestacao)
{
    // Event codes in this list, or any call with bSempreManifestacao set, read the MANDEST
    // columns; every other code reads the EVENTO columns.
    static const QStringList manifestacao{QStringLiteral("210200"), QStringLiteral("210210"),
                                          QStringLiteral("210220"), QStringLiteral("210240")};
    const bool mandest = bSempreManifestacao || manifestacao.contains(pTipoEvento);
    const QString pro = mandest ? u"PRO_ORGAO_MANDEST"_qs : u"PRO_ORGAO_EVENTO"_qs;
    const QString hom = mandest ? u"HOM_ORGAO_MANDEST"_qs : u"HOM_ORGAO_EVENTO"_qs;
    sdsAux2->Close();
    // QString::arg fills the lowest remaining placeholders, so the two column names take %1 and %2
    // and the ids take %3 and %4. Example: an unlisted event in production selects
    // WEB.PRO_ORGAO_EVENTO and WEB.HOM_ORGAO_EVENTO and reads the first.
    sdsAux2->SetCommandText(QStringLiteral("select WEB.%1, WEB.%2 "
                                           "from GER_REVENDA REV, GER_NFE_WEBSERVICE WEB "
                                           "where REV.NFE_UF_NORMAL = WEB.WS_UF "
                                           "and REV.EMPRESA = %3 and REV.REVENDA = %4")
                                .arg(pro, hom)
                                .arg(pEmpresa)
                                .arg(pRevenda));
    sdsAux2->Open();
    QString orgao;
    if (!sdsAux2->IsEmpty())
        orgao = sdsAux2->FieldByName(Producao() ? pro : hom)->AsString();
    sdsAux2->Close();
    // Only an empty value falls back to the state's body here; unlike in BuscaOrgaoEventoNFe, "0"
    // is returned as it is and TIPO_AUTORIZADO is not consulted.
    if (orgao.isEmpty())
        orgao = OrgaoRecepcaoEventoEstado();
    return orgao;
}

bool TdmFuncoesGerais::CancelaNFe(int pEmpresa, int pRevenda, const QString &pChaveAcesso,
                                  const QString &pProtocoloEmissao, const QString &pJustificativa,
                                  const QString &pWebService, const QString &pVersao,
                                  double PNrRequisicao, QString &pDescrStatusNFE,
                                  QString &pProtocoloCancel, int &pStatus, QByteArray &pXmlCancel,
                                  QByteArray &pDanfe, const QString &sPfTipoEvento,
                                  int iPfSequencia)
{
    // Cancellation takes its offset from BuscaFusoHorarioRevenda and sends no receiving body; in
    // the server's order the offset goes between the cancellation XML and the DANFE text.
    const int fuso = BuscaFusoHorarioRevenda();
    QString xmlCancel = DeCp1252(pXmlCancel);
    QString danfe = DeCp1252(pDanfe);
    const bool r = xPbFuncoesGeraisSC->CancelaNFe(
        pEmpresa, pRevenda, pChaveAcesso, pProtocoloEmissao, pJustificativa, pWebService, pVersao,
        PNrRequisicao, pDescrStatusNFE, pProtocoloCancel, pStatus, xmlCancel, fuso, danfe,
        sPfTipoEvento, iPfSequencia);
    // Both arrays are written back after a normal return, whatever r is; a throwing call leaves
    // the caller's bytes as they were.
    pXmlCancel = ParaCp1252(xmlCancel);
    pDanfe = ParaCp1252(danfe);
    return r;
}

bool TdmFuncoesGerais::CartaCorrecaoNFe(int pEmpresa, int pRevenda, int pSequencia,
                                        const QString &pChaveAcesso, const QByteArray &MotivoCC,
                                        double PNrRequisicao, QString &pDescrStatus,
                                        QString &pProtocoloEvento, int &pStatus,
                                        QByteArray &pXmlEvento, QByteArray &pXmlEnvioEvento)
{
    const int fuso = BuscaFusoHorarioRevenda();
    QString orgao;
    // The body comes from BuscaOrgaoEventoNFe, which reads the correction-letter columns when the
    // session has a correction-letter address set.
    BuscaOrgaoEventoNFe(pEmpresa, pRevenda, orgao);
    QString xmlEvento = DeCp1252(pXmlEvento);
    QString xmlEnvio = DeCp1252(pXmlEnvioEvento);
    // The reason is decoded inline and not returned, since MotivoCC is const; the offset and the
    // body go last.
    const bool r = xPbFuncoesGeraisSC->CartaCorrecaoNFe(
        pEmpresa, pRevenda, pSequencia, pChaveAcesso, DeCp1252(MotivoCC), PNrRequisicao,
        pDescrStatus, pProtocoloEvento, pStatus, xmlEvento, xmlEnvio, fuso, orgao);
    pXmlEvento = ParaCp1252(xmlEvento);
    pXmlEnvioEvento = ParaCp1252(xmlEnvio);
    return r;
}

bool TdmFuncoesGerais::EventoNFe(int pEmpresa, int pRevenda, int pSequencia,
                                 const QString &pTipoEvento, const QString &pChaveAcesso,
                                 const QString &pWebService, const QByteArray &MotivoEvento,
                                 double PNrRequisicao, QString &pDescrStatus,
                                 QString &pProtocoloEvento, int &pStatus, QByteArray &pXmlEvento,
                                 QByteArray &pXmlEnvioEvento, const QString &pCNPJ)
{
    // Unlike the correction letter, this event reads the offset from the dealership row for its
    // own company and dealership, and picks the body by event code.
    const int fuso = FusoHorarioEvento(pEmpresa, pRevenda);
    const QString orgao = OrgaoEventoPorTipo(pEmpresa, pRevenda, pTipoEvento, false);
    QString xmlEvento = DeCp1252(pXmlEvento);
    QString xmlEnvio = DeCp1252(pXmlEnvioEvento);
    const bool r = xPbFuncoesGeraisSC->EventoNFe(pEmpresa, pRevenda, pSequencia, pTipoEvento,
                                                 pChaveAcesso, pWebService, DeCp1252(MotivoEvento),
                                                 PNrRequisicao, pDescrStatus, pProtocoloEvento,
                                                 pStatus, xmlEvento, xmlEnvio, fuso, orgao, pCNPJ);
    pXmlEvento = ParaCp1252(xmlEvento);
    pXmlEnvioEvento = ParaCp1252(xmlEnvio);
    return r;
}

bool TdmFuncoesGerais::EventoAtorInteressado(
    int pEmpresa, int pRevenda, int pSequencia, const QString &pTipoEvento,
    const QString &pChaveAcesso, const QString &pWebService, const QString &MotivoEvento,
    double PNrRequisicao, QString &pDescrStatus, QString &pProtocoloEvento, int &pStatus,
    QByteArray &pXmlEvento, QByteArray &pXmlEnvioEvento, int pFusoLocal, const QString &POrgao,
    const QString &pCNPJ, const QString &pCNPJAutorizado, const QString &pTpAutorizacao)
{
    // The offset and the body are this side's own, as for the other events.
    Q_UNUSED(pFusoLocal);
    Q_UNUSED(POrgao);
    const int fuso = FusoHorarioEvento(pEmpresa, pRevenda);
    // Passing true makes the MANDEST columns apply whatever pTipoEvento is. The reason is already
    // a QString and goes without decoding.
    const QString orgao = OrgaoEventoPorTipo(pEmpresa, pRevenda, pTipoEvento, true);
    QString xmlEvento = DeCp1252(pXmlEvento);
    QString xmlEnvio = DeCp1252(pXmlEnvioEvento);
    const bool r = xPbFuncoesGeraisSC->EventoAtorInteressado(
        pEmpresa, pRevenda, pSequencia, pTipoEvento, pChaveAcesso, pWebService, MotivoEvento,
        PNrRequisicao, pDescrStatus, pProtocoloEvento, pStatus, xmlEvento, xmlEnvio, fuso, orgao,
        pCNPJ, pCNPJAutorizado, pTpAutorizacao);
    pXmlEvento = ParaCp1252(xmlEvento);
    pXmlEnvioEvento = ParaCp1252(xmlEnvio);
    return r;
}

bool TdmFuncoesGerais::EventoProrrogSuspICMS(
    int pEmpresa, int pRevenda, int pSequencia, const QString &pTipoEvento,
    const QString &pChaveAcesso, const QString &pWebService, const QString &sPfMotivoEvento,
    const QString &sPfProtAutNFe, double PNrRequisicao, QString &pDescrStatus,
    QString &pProtEnvioEvento, int &pStatus, QByteArray &pXmlEvento, QByteArray &pXmlEnvioEvento,
    const QString &pCNPJ)
{
    const int fuso = BuscaFusoHorarioRevenda();
    QString orgao;
    // The offset and body are found as for the correction letter; the reason and the authorization
    // protocol are QStrings passed unchanged.
    BuscaOrgaoEventoNFe(pEmpresa, pRevenda, orgao);
    QString xmlEvento = DeCp1252(pXmlEvento);
    QString xmlEnvio = DeCp1252(pXmlEnvioEvento);
    const bool r = xPbFuncoesGeraisSC->EventoProrrogSuspICMS(
        pEmpresa, pRevenda, pSequencia, pTipoEvento, pChaveAcesso, pWebService, sPfMotivoEvento,
        sPfProtAutNFe, PNrRequisicao, pDescrStatus, pProtEnvioEvento, pStatus, xmlEvento, xmlEnvio,
        fuso, orgao, pCNPJ);
    pXmlEvento = ParaCp1252(xmlEvento);
    pXmlEnvioEvento = ParaCp1252(xmlEnvio);
    return r;
}

bool TdmFuncoesGerais::EventoECONF(
    int pEmpresa, int pRevenda, int pSequencia, const QString &pTipoEvento,
    const QString &pChaveAcesso, const QString &pWebService, const QString &sPfMotivoEvento,
    double PNrRequisicao, QString &pDescrStatus, QString &pProtocoloEvento, int &pStatus,
    QByteArray &pXmlEvento, QByteArray &pXmlEnvioEvento, const QString &pCNPJ,
    const QString &sPfTPAG, const QString &sPfIndPag, const QString &sPfCNPJPag,
    const QString &sPfUFPag, const QString &sPfCNPJIF, const QString &sPftBand,
    const QString &sPfcAut, const QString &sPfCNPJReceb, const QString &sPfUFReceb, double dPfValor,
    const QDateTime &dtPfDataRec)
{
    const int fuso = BuscaFusoHorarioRevenda();
    QString orgao;
    // The same offset and body as the correction letter. The payment fields, amount and receipt
    // date follow the CNPJ unchanged, the date as a QDateTime.
    BuscaOrgaoEventoNFe(pEmpresa, pRevenda, orgao);
    QString xmlEvento = DeCp1252(pXmlEvento);
    QString xmlEnvio = DeCp1252(pXmlEnvioEvento);
    const bool r = xPbFuncoesGeraisSC->EventoECONF(
        pEmpresa, pRevenda, pSequencia, pTipoEvento, pChaveAcesso, pWebService, sPfMotivoEvento,
        PNrRequisicao, pDescrStatus, pProtocoloEvento, pStatus, xmlEvento, xmlEnvio, fuso, orgao,
        pCNPJ, sPfTPAG, sPfIndPag, sPfCNPJPag, sPfUFPag, sPfCNPJIF, sPftBand, sPfcAut, sPfCNPJReceb,
        sPfUFReceb, dPfValor, dtPfDataRec);
    pXmlEvento = ParaCp1252(xmlEvento);
    pXmlEnvioEvento = ParaCp1252(xmlEnvio);
    return r;
}

bool TdmFuncoesGerais::EventoCBSIBS(
    int pEmpresa, int pRevenda, int pSequencia, const QString &pTipoEvento,
    const QString &pChaveAcesso, const QString &pOrdem, const QString &pWebService,
    const QString &sPfMotivoEvento, const QString &sPfProtAutNFe, double PNrRequisicao,
    QString &pDescrStatus, QString &pProtocoloEvento, int &pStatus, QByteArray &pXmlEvento,
    QByteArray &pXmlEnvioEvento, const QString &pCNPJ, const QString &pUNIDADE, double pIBS,
    double pCBS, double pQUANTIDADE, double pCRED_IBS, double pCRED_CBS, const QDateTime &dtPfData,
    double pBC, double pPCRED_IBS, double pPCRED_CBS, int pCCredPres)
{
    // These events always go to the national environment.
    const int fuso = BuscaFusoHorarioRevenda();
    // No body lookup happens, so sdsAux2 is not touched; the XML round trip is the same as in the
    // other events.
    QString xmlEvento = DeCp1252(pXmlEvento);
    QString xmlEnvio = DeCp1252(pXmlEnvioEvento);
    const bool r = xPbFuncoesGeraisSC->EventoCBSIBS(
        pEmpresa, pRevenda, pSequencia, pTipoEvento, pChaveAcesso, pOrdem, pWebService,
        sPfMotivoEvento, sPfProtAutNFe, PNrRequisicao, pDescrStatus, pProtocoloEvento, pStatus,
        xmlEvento, xmlEnvio, fuso, kOrgaoNacional, pCNPJ, pUNIDADE, pIBS, pCBS, pQUANTIDADE,
        pCRED_IBS, pCRED_CBS, dtPfData, pBC, pPCRED_IBS, pPCRED_CBS, pCCredPres);
    pXmlEvento = ParaCp1252(xmlEvento);
    pXmlEnvioEvento = ParaCp1252(xmlEnvio);
    return r;
}

bool TdmFuncoesGerais::ValidaChaveAcesso(int pEmpresa, int pRevenda, const QString &pChaveAcesso)
{
    // An empty key is accepted without any check or message.
    if (pChaveAcesso.isEmpty())
        return true;
    // Only model 55, read at positions 20 and 21, is checked further; any other model is accepted.
    // Example: a 10-character key gives an empty mid(20, 2) and returns true.
    if (pChaveAcesso.mid(20, 2) != QLatin1String("55"))
        return true;

    // A model-55 key is 44 digits; anything else is refused like a wrong
    // check digit rather than read past its end.
    if (pChaveAcesso.size() != 44 || !SoDigitos(pChaveAcesso) ||
        DigitoModulo11(pChaveAcesso.left(43), 9, false) != pChaveAcesso.mid(43, 1)) {
        // Reached for a key that is not 44 characters long, contains a non-digit, or fails the
        // check digit recomputed over its first 43 characters. The short-circuit order keeps the
        // digit routine away from keys of another length.
        MensagemDlg(MensagemChaveInvalida(
                        QStringLiteral("99"),
                        QStringLiteral("Chave de Acesso da Nota Fiscal Eletrônica inválida.")),
                    mtWarning, mbOK, 0);
        return false;
    }

    QString descricao, status;
    // When this check fails, its status and description become the message's reason.
    if (!VerificaServidoNFeTrevask(pEmpresa, pRevenda, descricao, status, false,
                                   QStringLiteral("NFe"))) {
        MensagemDlg(MensagemChaveInvalida(status, descricao), mtWarning, mbOK, 0);
        return false;
    }

    // The query runs with the key's own state and its protocol-query
    // address; the session's values come back on every path.
    const QString wsAnterior = Aplicacao->WsNfeConsultaProtocolo();
    const int ufAnterior = Aplicacao->NfeCodigoUf();
    const auto restaura = qScopeGuard([&] {
        Aplicacao->SetWsNfeConsultaProtocolo(wsAnterior);
        Aplicacao->SetNfeCodigoUf(ufAnterior);
    });
    // The first two digits pick the state's row by COD_UF. They are known to be digits, so toInt
    // below gives, for example, 35 for "35".
    const QString codigoUf = pChaveAcesso.left(2);
    sdsAux2->Close();
    sdsAux2->SetCommandText(
        QStringLiteral("select WEB.PRO_NFECONSULTAPROTOCOLO, WEB.HOM_NFECONSULTAPROTOCOLO, ES.UF "
                       "from GER_NFE_WEBSERVICE WEB, GER_ESTADO ES "
                       "where WEB.WS_UF = ES.WS_UF and ES.COD_UF = %1")
            .arg(QuotedStr(codigoUf)));
    sdsAux2->Open();
    QString endereco;
    // With no row the address stays empty and is still installed below, together with the state
    // code.
    if (!sdsAux2->IsEmpty())
        endereco = sdsAux2
                       ->FieldByName(Producao() ? u"PRO_NFECONSULTAPROTOCOLO"_qs
                                                : u"HOM_NFECONSULTAPROTOCOLO"_qs)
                       ->AsString();
    sdsAux2->Close();
    Aplicacao->SetWsNfeConsultaProtocolo(endereco);
    Aplicacao->SetNfeCodigoUf(codigoUf.toInt());

    QString motivo, protocolo;
    // The empty date-time: an answer without a processing time reads back
    // as sent instead of failing to convert.
    QDateTime processamento(QDate(1899, 12, 30), QTime(0, 0));
    // Cleared so that the status left by the check above cannot be taken for the query's answer.
    status.clear();
    // 0 is passed as the request number; the guard restores the session values even if this call
    // throws.
    ConsultaNfe(pChaveAcesso, status, motivo, protocolo, processamento, 0);
    // Only statuses 100, 150 and 124 count as valid; any other answer, an empty one included,
    // shows the message and returns false.
    if (status != QLatin1String("100") && status != QLatin1String("150") &&
        status != QLatin1String("124")) {
        MensagemDlg(MensagemChaveInvalida(status, motivo), mtWarning, mbOK, 0);
        return false;
    }
    return true;
}
