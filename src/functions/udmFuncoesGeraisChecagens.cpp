/*
 * Checks and small updates used by sales and workshop code: payment conditions of a contact or
 * proposal, advance references, DTC code grids, a sales order's status, authorisation of incoming
 * invoices and the budget available for a commitment. Each method builds its SQL from the
 * session's company and dealership or from the numbers passed in, and runs it through dmConexao or
 * the shared sdsAux. The DTC pair works on client datasets in memory and returns the grid to its
 * first row, except when VerificaDTC finds a match.
 */
#include "udmFuncoesGerais.h"

#include "SQLDataSetVorn.h"
#include "SqlQuote.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "UAplicacao.h"
#include "udmConexao.h"

#include <QRegularExpression>

#include <stdexcept>

namespace
{

// Accepts one or more ASCII digits and nothing else; "0012" passes, while an empty text, " 12" and
// "-1" fail.
bool SoDigitos(const QString &texto)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    return digitos.match(texto).hasMatch();
}

// The grid columns and the destination columns pair by index: AtualizaDTC copies kCodigosDTC[i]
// into kColunasDTC[i].
const char *const kCodigosDTC[] = {"DTC1", "DTC2", "DTC3", "DTC4", "DTC5", "DTC6"};
const char *const kColunasDTC[] = {"COD_DTC_1", "COD_DTC_2", "COD_DTC_3",
                                   "COD_DTC_4", "COD_DTC_5", "COD_DTC_6"};

// A grid row counts as empty only when all six code fields are empty text.
bool LinhaSemCodigos(TClientDataSet *grade)
{
    for (const char *c : kCodigosDTC)
        if (!grade->FieldByName(QLatin1String(c))->AsString().isEmpty())
            return false;
    return true;
}

} // namespace

// Counts the payment conditions of a proposal (VEI_PAGAMENTO) or, when there is none, of a contact
// (OFI_FORMA_PAGAMENTO) that pass a filter. D drops payment type D, B also needs credit blocking
// S, A keeps types A, B, H and R, and any other letter counts every condition. Returns 0 without a
// query when both numbers are empty.
int TdmFuncoesGerais::VerificaCondPagto(const QString &sPfTipoDeConsulta,
                                        const QString &sPfNrContato, const QString &sPfNrProposta)
{
    if (sPfNrContato.isEmpty() && sPfNrProposta.isEmpty())
        return 0;
    // Both numbers go into SQL as they stand; run together, a contact 12
    // and a proposal 34 would select proposal 1234, so with a proposal the
    // key is the proposal alone.
    for (const QString &numero : {sPfNrContato, sPfNrProposta})
        if (!numero.isEmpty() && !SoDigitos(numero))
            throw std::invalid_argument(
                QStringLiteral("Número de contato ou proposta inválido: [%1]")
                    .arg(numero)
                    .toStdString());
    const bool proposta = !sPfNrProposta.isEmpty();
    QString sql =
        QStringLiteral("select count(FCP.CONDICAO) from %1 OFP, FAT_CONDICAO_PAGAMENTO FCP "
                       "where FCP.EMPRESA = OFP.EMPRESA and FCP.CONDICAO = OFP.CONDICAO "
                       "and OFP.EMPRESA = %2 and OFP.REVENDA = %3 and OFP.%4 = %5")
            .arg(proposta ? QStringLiteral("VEI_PAGAMENTO") : QStringLiteral("OFI_FORMA_PAGAMENTO"))
            .arg(Aplicacao->Empresa())
            .arg(Aplicacao->Revenda())
            .arg(proposta ? QStringLiteral("PROPOSTA") : QStringLiteral("CONTATO"))
            .arg(proposta ? sPfNrProposta : sPfNrContato);
    if (sPfTipoDeConsulta == QLatin1String("D"))
        sql += QStringLiteral(" and FCP.TIPO_PAGTO <> 'D'");
    else if (sPfTipoDeConsulta == QLatin1String("B"))
        sql += QStringLiteral(" and FCP.TIPO_PAGTO <> 'D' and FCP.BLOQUEIA_CREDITO = 'S'");
    else if (sPfTipoDeConsulta == QLatin1String("A"))
        sql += QStringLiteral(" and FCP.TIPO_PAGTO in ('A','B','H','R')");
    return dmConexao->ExecutaSQLInteger(sql);
}

// Only a contact or proposal with an advance-type condition (filter A) needs the reference checked
// by EhNDAntecipacaoPagto; otherwise the answer is true. A non-numeric number throws, as in
// VerificaCondPagto.
bool TdmFuncoesGerais::AdiantamentoReferenciadoOK(const QString &sPfChaveRef,
                                                  const QString &sPfNrContato,
                                                  const QString &sPfNrProposta)
{
    if (VerificaCondPagto(QStringLiteral("A"), sPfNrContato, sPfNrProposta) != 0)
        return EhNDAntecipacaoPagto(Aplicacao->Empresa(), Aplicacao->Revenda(), sPfChaveRef);
    return true;
}

// Reports whether any row of type 1, 2, 3 or 6 has at least one code filled; the scan goes on past
// the first match to the end.
bool TdmFuncoesGerais::VerificaDTC(TClientDataSet *dPfCdsGrid)
{
    bool achou = false;
    dPfCdsGrid->First();
    while (!dPfCdsGrid->Eof()) {
        const int tipo = dPfCdsGrid->FieldByName(QStringLiteral("TIPO_DTC"))->AsInteger();
        if ((tipo == 1 || tipo == 2 || tipo == 3 || tipo == 6) && !LinhaSemCodigos(dPfCdsGrid))
            achou = true;
        dPfCdsGrid->Next();
    }
    // Found: the grid stays after its last row.
    if (!achou)
        dPfCdsGrid->First();
    return achou;
}

// Mirrors each grid row into the destination by TIPO_DTC. An existing type is deleted when the row
// is empty and edited otherwise. A new type is appended with company, dealership, order and type
// only when the row has a code, and an empty new row is skipped.
void TdmFuncoesGerais::AtualizaDTC(TClientDataSet *dPfCdsGrid, TClientDataSet *dPfCdsDestino,
                                   int iPfNroOS, int iPfNroLinha)
{
    dPfCdsGrid->First();
    while (!dPfCdsGrid->Eof()) {
        const bool vazia = LinhaSemCodigos(dPfCdsGrid);
        const QVariant tipo = dPfCdsGrid->FieldByName(QStringLiteral("TIPO_DTC"))->Value();
        bool grava = true;
        if (dPfCdsDestino->Locate(QStringLiteral("TIPO_DTC"), tipo)) {
            if (vazia) {
                dPfCdsDestino->Delete();
                grava = false;
            } else {
                dPfCdsDestino->Edit();
            }
        } else if (vazia) {
            grava = false;
        } else {
            dPfCdsDestino->Append();
            dPfCdsDestino->FieldByName(QStringLiteral("EMPRESA"))
                ->SetAsInteger(Aplicacao->Empresa());
            dPfCdsDestino->FieldByName(QStringLiteral("REVENDA"))
                ->SetAsInteger(Aplicacao->Revenda());
            dPfCdsDestino->FieldByName(QStringLiteral("NRO_OS"))->SetAsInteger(iPfNroOS);
            dPfCdsDestino->FieldByName(QStringLiteral("TIPO_DTC"))->SetValue(tipo);
            // LINHA and SEQUENCIA 1 are set only on appended rows, and only when a line number
            // other than -1 is given.
            if (iPfNroLinha != -1) {
                dPfCdsDestino->FieldByName(QStringLiteral("LINHA"))->SetAsInteger(iPfNroLinha);
                dPfCdsDestino->FieldByName(QStringLiteral("SEQUENCIA"))->SetAsInteger(1);
            }
        }
        // Edited and appended rows both end here with the six codes copied and posted, so an
        // edited row keeps its own company, order and line.
        if (grava) {
            for (int i = 0; i < 6; ++i)
                dPfCdsDestino->FieldByName(QLatin1String(kColunasDTC[i]))
                    ->SetAsString(
                        dPfCdsGrid->FieldByName(QLatin1String(kCodigosDTC[i]))->AsString());
            dPfCdsDestino->Post();
        }
        dPfCdsGrid->Next();
    }
    dPfCdsGrid->First();
}

// Status Entrega is stored as Billed, and any other status goes in quoted as given. The update
// also sets STATUS_ENVIO to A and touches only orders whose NUMERO_DN belongs to a parameter row
// of this company and dealership flagged S. A proposal with no delivery row sets DATA_ENTREGA to
// null.
void TdmFuncoesGerais::AtualizaPedidoSalesFord(int pEmpresa, int pRevenda, int pPedido,
                                               const QString &pStatus)
{
    // The delivery date is the one of this company's and dealership's
    // proposal: the same proposal number may exist in another company.
    const QString empresa = QString::number(pEmpresa);
    const QString revenda = QString::number(pRevenda);
    const QString pedido = QString::number(pPedido);
    dmConexao->ExecutaDireto(
        QStringLiteral("update FOR_SALES_PEDIDO set STATUS = %1, STATUS_ENVIO = 'A', "
                       "DATA_ENTREGA = (select DTA_ENTREGA_PREVISTA from VEI_AGENDA_ENTREGA "
                       "where EMPRESA = %2 and REVENDA = %3 and PROPOSTA = %4) "
                       "where NUMERO_PEDIDO_DMS = %4 and NUMERO_DN in (select NUMERO_DN from "
                       "FOR_PARAMETRO where EMPRESA = %2 and REVENDA = %3 and "
                       "UTILIZA_SALES_FORCE = 'S')")
            .arg(
                QuotedStr(pStatus == QLatin1String("Entrega") ? QStringLiteral("Billed") : pStatus),
                empresa, revenda, pedido));
}

// Collects the situations other than A among the operation's incoming invoices that are not
// cancelled. The answer is true only when the returned text is empty.
bool TdmFuncoesGerais::NotasOrigemValidadasSefaz(int pfEmpresa, int pfRevenda, int pfOperacao)
{
    // An invoice without a situation has not been authorised either.
    return dmConexao
        ->ExecutaSQLString(
            QStringLiteral("select distinct coalesce(NFE_SITUACAO,'N') from FAT_MOVIMENTO_CAPA "
                           "where EMPRESA = %1 and REVENDA = %2 and OPERACAO = %3 "
                           "and STATUS <> 'C' and TIPO_NF = 'E' "
                           "and coalesce(NFE_SITUACAO,'N') <> 'A'")
                .arg(pfEmpresa)
                .arg(pfRevenda)
                .arg(pfOperacao))
        .isEmpty();
}

// Returns the available value of the first pending budget (status P) that exceeds the requested
// amount, and stores that budget's number in iOrcamento. Available is the budget value, minus
// entries of nature -, plus entries of nature +, minus approved solicitations: 1000 − 200 + 50 −
// 300 = 550, which covers 500 but not 550. It returns 0, with iOrcamento unchanged, when no budget
// qualifies.
double TdmFuncoesGerais::VerificarValorDisponivelEmpenho(int iOrigem, int iDepartamento,
                                                         int icliente, int iEmpresa, int iRevenda,
                                                         double dValorSol, int &iOrcamento)
{
    const QString origem = QString::number(iOrigem);
    const QString departamento = QString::number(iDepartamento);
    const QString fornecedor = QString::number(icliente);
    const QString empresa = QString::number(iEmpresa);
    const QString revenda = QString::number(iRevenda);

    sdsAux->Close();
    sdsAux->SetCommandText(
        QStringLiteral("select FORNECEDOR from GMA_ORCAMENTO_VALORES where FORNECEDOR = %1 "
                       "and ORIGEM = %2 and EMPRESA = %3 and REVENDA = %4 and DEPARTAMENTO = %5")
            .arg(fornecedor, origem, empresa, revenda, departamento) +
        (iOrcamento > 0 ? QStringLiteral(" and ORCAMENTO = %1").arg(iOrcamento) : QString()));
    sdsAux->Open();
    // When the supplier has a value row for this origin and department (and budget, if given),
    // both the budgets and the solicitations are narrowed to that supplier; otherwise every
    // supplier counts.
    const bool porFornecedor = !sdsAux->IsEmpty();
    sdsAux->Close();

    const QString lancamentos =
        QStringLiteral("coalesce((select sum(L.VALOR) from GMA_ORCAMENTO_LCTOS L "
                       "where L.EMPRESA = GOV.EMPRESA and L.REVENDA = GOV.REVENDA "
                       "and L.DEPARTAMENTO = GOV.DEPARTAMENTO and L.ORIGEM = GOV.ORIGEM "
                       "and L.ORCAMENTO = GOV.ORCAMENTO and L.NATUREZA = '%1'), 0)");
    const QString solicitacoes =
        QStringLiteral(
            "coalesce((select sum(GSM.VAL_UNITARIO * GSM.QUANTIDADE) from GMA_SOLICITACAO GS, "
            "GMA_SOLICITACAO_MATERIAL GSM, GMA_ORIGEM ORI "
            "where GSM.EMPRESA = GS.EMPRESA and GSM.REVENDA = GS.REVENDA "
            "and GSM.SOLICITACAO = GS.SOLICITACAO "
            "and ORI.EMPRESA = GS.EMPRESA and ORI.ORIGEM = GS.ORIGEM "
            "and ORI.PROCESSO_AUTOMATICO_SALDO = 'S' "
            "and (GS.ORCAMENTO = GOV.ORCAMENTO or GSM.ORCAMENTO_EMP = GOV.ORCAMENTO) "
            "and GSM.SITUACAO in (2,5,6,7,8,9,10,11,12) "
            "and GS.EMPRESA = GOV.EMPRESA and GS.REVENDA = GOV.REVENDA "
            "and GS.ORIGEM = GOV.ORIGEM and GS.DEPARTAMENTO = GOV.DEPARTAMENTO "
            "and exists (select 1 from GMA_SOLICITACAO_APROVACAO APR "
            "where APR.EMPRESA = GSM.EMPRESA and APR.REVENDA = GSM.REVENDA "
            "and APR.SOLICITACAO = GSM.SOLICITACAO and APR.MATERIAL = GSM.MATERIAL)%1), 0)")
            .arg(porFornecedor ? QStringLiteral(" and GS.FORNECEDOR = ") + fornecedor : QString());
    QString sql =
        QStringLiteral("select GOV.ORCAMENTO, coalesce(GOV.VALOR, 0) - %1 + %2 - %3 "
                       "VALOR_DISPONIVEL from GMA_ORCAMENTO_VALORES GOV, GMA_ORCAMENTO GO "
                       "where GO.EMPRESA = GOV.EMPRESA and GO.REVENDA = GOV.REVENDA "
                       "and GO.ORCAMENTO = GOV.ORCAMENTO and GO.STATUS = 'P' "
                       "and GOV.ORIGEM = %4 and GOV.DEPARTAMENTO = %5 "
                       "and GOV.EMPRESA = %6 and GOV.REVENDA = %7")
            .arg(lancamentos.arg(QStringLiteral("-")), lancamentos.arg(QStringLiteral("+")),
                 solicitacoes, origem, departamento, empresa, revenda);
    if (porFornecedor)
        sql += QStringLiteral(" and GOV.FORNECEDOR = ") + fornecedor;
    if (iOrcamento > 0)
        sql += QStringLiteral(" and GOV.ORCAMENTO = %1").arg(iOrcamento);

    // sdsAux was closed after the supplier check and is reused here with the budget query.
    sdsAux->SetCommandText(sql);
    sdsAux->Open();
    double disponivel = 0;
    while (!sdsAux->Eof()) {
        const double valor = sdsAux->FieldByName(QStringLiteral("VALOR_DISPONIVEL"))->AsFloat();
        // The comparison is strict and takes the first qualifying row in the order returned, which
        // ends the search.
        if (valor > dValorSol) {
            disponivel = valor;
            iOrcamento = sdsAux->FieldByName(QStringLiteral("ORCAMENTO"))->AsInteger();
            break;
        }
        sdsAux->Next();
    }
    sdsAux->Close();
    return disponivel;
}
