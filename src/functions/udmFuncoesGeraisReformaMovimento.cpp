/*
 * Produces the CBS, IBS and IS tax rows of an invoice's items and then updates the invoice header
 * from them. InsereMovimentoImpostos loads the items and handles each one in one of two ways. It
 * either copies the rows of a referenced invoice through CopiaImpostosReferenciada, or resolves
 * the customer's state, municipality and category with RetornaUfMunicipioCategoriaCliente and asks
 * the tax service through ChamaAPICalculoMovimentoImpostos, whose JSON reply fills a response
 * record. Each record is written, the header settings of the last item handled are kept, and the
 * header is updated once at the end. The service client receives a daily log path from
 * RetornaFileLogImpostos, and failure texts quote that path.
 */
#include "udmFuncoesGerais.h"

#include "EDatabaseError.h"
#include "Exception.h"
#include "SqlQuote.h"
#include "TClientDataSet.h"
#include "TDataSet.h"
#include "TField.h"
#include "UAplicacao.h"
#include "uEmpresaDesenvolvedoraClasses.h"
#include "uEmpresaDesenvolvedoraMetodos.h"
#include "udmConexao.h"
#include "udmGeral.h"

#include <QDate>
#include <QDateTime>
#include <QDir>

#include <cmath>
#include <memory>

namespace
{

// What the tax client leaves as the reply when the service answered with
// nothing: the caller gets it back as the failure's text, with the log.
const QString kErro3801 = QStringLiteral(
    "[Erro 3801] Problemas no recebimento da resposta do retorno do Cálculo  dos impostos CBS / "
    "IBS/ IS! Para mais detalhes, veja no arquivo de log: ");
// Joined with the 3801 text and the log path, it forms one exact reply that, like an empty reply,
// is treated as a failure.
const QString kErro3800 = QStringLiteral(
    "[Erro 3800] Não foi possível localizar os dados para calcular os Impostos CBS / IBS / IS - "
    "entre em contato com o suporte.");

} // namespace

QString TdmFuncoesGerais::RetornaFileLogImpostos()
{
    // One file per company and dealership directory and per day, named with day, month and
    // four-digit year without separators, so all calls on one day share it.
    return dmGeral->BuscaDirArquivo(Aplicacao->Empresa(), Aplicacao->Revenda()) +
           QDir::separator() + QStringLiteral("LogMovImposto-") +
           QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt");
}

QString TdmFuncoesGerais::ChamaAPICalculoMovimentoImpostos(
    int PEmpresa, int PRevenda, const QString &PTipoTransacao,
    const QString &POrigemDaTabelaImpostos, const QString &PRealizaGravacao, int PContato,
    int PCodigoCliente, const QString &PVeiculoServico, int PItemEstoque, int POrdemDoItem,
    const QString &PNCM, double PBaseCalculo, int PPropostaVeiculo, int PNegociacaoVeiculo,
    int PNroOs, int PNroLancamento, int PNroSolicitacao, int PNroLancamentoSol, double PNBSServico,
    double dPQuantidade, const QString &sPfUf, const QString &sPfMunicipio, int iPfCategoriaCliente)
{
    // Every parameter is copied into the request as given, RealizaGravacao included; the reply is
    // the service's JSON text.
    TRequest_RetornaMovimentoImpostos pedido;
    pedido.Empresa = PEmpresa;
    pedido.Revenda = PRevenda;
    pedido.OrigemDaTabelaImpostos = POrigemDaTabelaImpostos;
    pedido.RealizaGravacao = PRealizaGravacao;
    pedido.Contato = PContato;
    // The day the computer is on, not the processing date: the service
    // computes with the rates in force today.
    pedido.DataMovimentacao = QDateTime(QDate::currentDate(), QTime(0, 0));
    pedido.CodigoCliente = PCodigoCliente;
    pedido.UFCliente = sPfUf;
    pedido.CodMunicipioCliente = sPfMunicipio;
    pedido.CategoriaCliente = iPfCategoriaCliente;
    pedido.VeiculoServico = PVeiculoServico;
    pedido.NCM = PNCM;
    pedido.ItemEstoque = PItemEstoque;
    pedido.BaseCalculo = PBaseCalculo;
    pedido.TipoTransacao = PTipoTransacao;
    pedido.PropostaVeiculo = PPropostaVeiculo;
    pedido.NegociacaoVeiculo = PNegociacaoVeiculo;
    pedido.OrdemItem = POrdemDoItem;
    pedido.NroOs = PNroOs;
    pedido.NroLancamento = PNroLancamento;
    pedido.NroSolicitacao = PNroSolicitacao;
    pedido.NroLancamentoSol = PNroLancamentoSol;
    pedido.NBSServico = PNBSServico;
    pedido.Quantidade = dPQuantidade;

    const QString log = RetornaFileLogImpostos();
    TMovimentoImpostosMetodos cliente;
    const QString resposta = cliente.BuscaMovimentoImpostos(pedido.AsJSON(), log);
    // A failure raises Exception whose text is the reply, the 3801 notice and the log path; any
    // other reply is returned for AssignFromJSON.
    if (resposta.isEmpty() || resposta == kErro3800 + kErro3801 + log)
        throw Exception(resposta + kErro3801 + log);
    return resposta;
}

void TdmFuncoesGerais::RetornaUfMunicipioCategoriaCliente(int iPfCodigoCliente, int iPfEmpresaDest,
                                                          int iPfRevendaDest, int iPfContato,
                                                          QString &sPfUf, QString &sPfMunicipio,
                                                          int &iPfCategoriaCliente,
                                                          int &iPfClienteEntrega)
{
    // Runs a query and hands ownership of the resulting dataset to a unique_ptr; a failed query
    // raises EDatabaseError with the connection's message.
    const auto le = [](const QString &sql) {
        TClientDataSet *cds = nullptr;
        if (!dmConexao->RetornaDataset(cds, sql))
            throw EDatabaseError(dmConexao->GetMensagemErro());
        return std::unique_ptr<TClientDataSet>(cds);
    };
    const auto texto = [](TClientDataSet &cds, const char *campo) {
        return cds.FieldByName(QLatin1String(campo))->AsString();
    };
    // All outputs start cleared, so a lookup that finds no row leaves the state and municipality
    // empty and the category at 0. iPfClienteEntrega is assigned on every path below.
    sPfUf.clear();
    sPfMunicipio.clear();
    iPfCategoriaCliente = 0;

    // Step A: a numbered address of the customer, or, without a number, the
    // address the cashier issues the contact's invoice to.
    const auto enderecoNumerado = [&](int cliente, int numero) {
        // A positive number reads that numbered address of the given customer. With 0 the customer
        // argument is unused, and the address named by the contact's cashier record is read
        // instead: the parts address when it is set, the service address otherwise.
        const auto cds =
            numero > 0
                ? le(QStringLiteral(
                         "select C.CATEGORIA, F.COD_MUNICIPIO, F.UF from FAT_CLIENTE_ENDERECO E "
                         "inner join FAT_CLIENTE C on C.CLIENTE = E.CLIENTE "
                         "inner join FAT_CEP F on F.CEP = E.CEP "
                         "where E.CLIENTE = %1 and E.NRO_ENDERECO = %2")
                         .arg(cliente)
                         .arg(numero))
                : le(QStringLiteral(
                         "select C.CATEGORIA, F.COD_MUNICIPIO, F.UF from FAT_FRENTE_CAIXA X "
                         "inner join FAT_CLIENTE C on C.CLIENTE = X.CLIENTE_EMISSAO_NF "
                         "inner join FAT_CLIENTE_ENDERECO E on E.CLIENTE = X.CLIENTE_EMISSAO_NF "
                         "and E.NRO_ENDERECO = coalesce(X.END_CLIENTE_EMISSAO_NF_PEC, "
                         "X.END_CLIENTE_EMISSAO_NF_SER) "
                         "inner join FAT_CEP F on F.CEP = E.CEP "
                         "where X.EMPRESA = %1 and X.REVENDA = %2 and X.CONTATO = %3")
                         .arg(iPfEmpresaDest)
                         .arg(iPfRevendaDest)
                         .arg(iPfContato));
        // No matching row leaves the outputs as they were.
        if (cds->IsEmpty())
            return;
        sPfUf = texto(*cds, "UF");
        sPfMunicipio = texto(*cds, "COD_MUNICIPIO");
        iPfCategoriaCliente = cds->FieldByName(QStringLiteral("CATEGORIA"))->AsInteger();
    };
    // Step B: the customer's own delivery address, or the billing one when
    // the customer is mailed there.
    const auto enderecoProprio = [&](int cliente) {
        const auto mala =
            le(QStringLiteral("select ENDERECO_MALA from FAT_CLIENTE where CLIENTE = %1")
                   .arg(cliente));
        // ENDERECO_MALA 2 selects the COBRANCA columns; any other value, or a missing customer,
        // selects the ENTREGA ones. Example: ENTREGA reads UF_ENTREGA, MUNICIPIO_ENTREGA and the
        // municipality of CEP_ENTREGA.
        const QString sufixo =
            !mala->IsEmpty() && mala->FieldByName(QStringLiteral("ENDERECO_MALA"))->AsInteger() == 2
                ? QStringLiteral("COBRANCA")
                : QStringLiteral("ENTREGA");
        // The left join keeps the customer's row when its CEP is not in FAT_CEP, leaving
        // COD_MUNICIPIO null.
        const auto cds =
            le(QStringLiteral("select C.UF_%1 as UF_CIDADE, C.MUNICIPIO_%1, C.CATEGORIA, "
                              "F.COD_MUNICIPIO from FAT_CLIENTE C "
                              "left join FAT_CEP F on F.CEP = C.CEP_%1 where C.CLIENTE = %2")
                   .arg(sufixo)
                   .arg(cliente));
        if (cds->IsEmpty())
            return;
        sPfUf = texto(*cds, "UF_CIDADE");
        sPfMunicipio = texto(*cds, "COD_MUNICIPIO");
        iPfCategoriaCliente = cds->FieldByName(QStringLiteral("CATEGORIA"))->AsInteger();
    };

    // Only the contact number filters this read, rows without a delivery place are excluded, and
    // only the current first row is used.
    const auto adicional =
        le(QStringLiteral("select COD_LOCAL_ENTREGA, NRO_ENDERECO_CLI_ENTREGA from "
                          "FAT_DADO_ADICIONAL where CONTATO = %1 and COD_LOCAL_ENTREGA is not "
                          "null")
               .arg(iPfContato));
    iPfClienteEntrega =
        adicional->IsEmpty()
            ? 0
            : adicional->FieldByName(QStringLiteral("COD_LOCAL_ENTREGA"))->AsInteger();
    const int numero =
        adicional->IsEmpty()
            ? 0
            : adicional->FieldByName(QStringLiteral("NRO_ENDERECO_CLI_ENTREGA"))->AsInteger();

    // A delivery customer decides the address alone; neither the billing customer nor the
    // dealership setting is consulted.
    if (iPfClienteEntrega > 0) {
        // The numbered address belongs to the delivery customer, whose code
        // is also what the tax service is asked with.
        if (numero > 0)
            enderecoNumerado(iPfClienteEntrega, numero);
        else
            enderecoProprio(iPfClienteEntrega);
        return;
    }
    // Without a delivery customer, the service is asked with the billing customer.
    iPfClienteEntrega = iPfCodigoCliente;
    const auto revenda =
        le(QStringLiteral("select PERMITE_ALTERAR_ENDERECO_NF from GER_REVENDA where EMPRESA = %1 "
                          "and REVENDA = %2")
               .arg(iPfEmpresaDest)
               .arg(iPfRevendaDest));
    // Only a dealership that allows changing the invoice address tries the numbered address first,
    // or the cashier's address when numero is 0.
    if (!revenda->IsEmpty() && texto(*revenda, "PERMITE_ALTERAR_ENDERECO_NF") == u"S") {
        enderecoNumerado(iPfCodigoCliente, numero);
        // An empty state means that lookup found nothing, so the customer's own address is tried
        // next.
        if (!sPfUf.isEmpty())
            return;
    }
    enderecoProprio(iPfCodigoCliente);
}

namespace
{

QString Texto(TDataSet *ds, const char *campo)
{
    return ds->FieldByName(QLatin1String(campo))->AsString();
}
double Numero(TDataSet *ds, const char *campo)
{
    return ds->FieldByName(QLatin1String(campo))->AsFloat();
}

// The item's tax base: its value less the taxes already in it, less the
// ICMS computed but not written on the invoice; a negative base falls back
// to the taxes for a free-text item and to the value for any other kind.
double BaseDoItem(TDataSet *item, const QString &tipoItem, double adicao1, double adicao2)
{
    // adicao1 and adicao2 are 0 except in the second service call for a foreign customer.
    const double valor = Numero(item, "VALOR_ITEM") + adicao1;
    const double impostos = Numero(item, "VAL_IMPOSTOS") + adicao2;
    double base = valor - impostos;
    const double icmsOutros = Numero(item, "VALOR_ICMS_AUX_OUTROS");
    // Example: value 100 and taxes 20, with flag S and 5 of ICMS not written on the invoice, give
    // 75.
    if (Texto(item, "CALCULAICMS_NAOGRAVA_NANF") == u"S" && icmsOutros > 0)
        base -= icmsOutros;
    // Example: value 10 and taxes 30 give -20; a free-text item (L) then uses 30 and any other
    // kind uses 10.
    if (base < 0)
        base = tipoItem == u"L" ? impostos : valor;
    return base;
}

// "1" for a used movable good bought by a dealership in used vehicles from
// an individual without state registration or a micro-entrepreneur that
// is no rural producer; "null" otherwise.
QString IndicadorBemMovelUsado(TDataSet *item)
{
    // Any N on the vehicle flags or S on a rural producer flag answers null before the person type
    // is looked at.
    if (Texto(item, "TIPO") != u"E" || Texto(item, "UTILIZA_VEICULOS") == u"N" ||
        Texto(item, "UTILIZA_VEICULOS_USADOS") == u"N" || Texto(item, "PRODUTOR_RURAL") == u"S" ||
        Texto(item, "PRODUTOR_RURAL_OPT_FOLHAPAG") == u"S" ||
        Texto(item, "PRODUTOR_RURAL_SEM_CONTRA_NOTA") == u"S")
        return QStringLiteral("null");
    const QString fisJur = Texto(item, "FISJUR");
    if ((fisJur == u"F" && Texto(item, "INDICADOR_IE") == u"9") ||
        (fisJur == u"J" && Texto(item, "EH_MEI") == u"S"))
        return QStringLiteral("1");
    return QStringLiteral("null");
}

} // namespace

// Fills r from the tax row of the same item in the invoice with access key sPfChave in the origin
// company and dealership, scaling the CBS/IBS amounts by quantity. Returns false when there is no
// such row.
bool TdmFuncoesGerais::CopiaImpostosReferenciada(const QString &sPfChave,
                                                 const QString &sPfCodigoItem, double dPfQuantidade,
                                                 const QString &sPfOrigem, int iPfEmpresaOrig,
                                                 int iPfRevendaOrig,
                                                 TResponse_GeraMovimentoImpostos &r)
{
    // A code that is not a whole number is used as 0 in the stock item and service joins.
    bool numerico = false;
    const qlonglong codigo = sPfCodigoItem.toLongLong(&numerico);
    const QString inteiro = QString::number(numerico ? codigo : 0);
    QString filtroLivre, filtroVeiculo;
    // An empty code leaves the free-text and vehicle joins without an item filter; the vehicle
    // filter applies only to origin V, and the free-text filter to every other origin.
    if (!sPfCodigoItem.isEmpty()) {
        if (sPfOrigem == u"V")
            filtroVeiculo = QStringLiteral(" and V.VEICULO = ") + QuotedStr(sPfCodigoItem);
        else
            filtroLivre = QStringLiteral(" and L.CODIGO_ITEM = ") + QuotedStr(sPfCodigoItem);
    }
    // Builds the condition that ties alias a to the header C by company, dealership, number,
    // series, transaction type and counter.
    const auto chave = [](const char *a) {
        return QStringLiteral(" on %1.EMPRESA = C.EMPRESA and %1.REVENDA = C.REVENDA and "
                              "%1.NUMERO_NOTA_FISCAL = C.NUMERO_NOTA_FISCAL and "
                              "%1.SERIE_NOTA_FISCAL = C.SERIE_NOTA_FISCAL and "
                              "%1.TIPO_TRANSACAO = C.TIPO_TRANSACAO and %1.CONTADOR = C.CONTADOR")
            .arg(QLatin1String(a));
    };
    cdsAux2->Close();
    // The tax row is matched to the item through its order in whichever movement table matched,
    // and it must carry a CBS/IBS or an IS CST.
    cdsAux2->SetCommandText(
        QStringLiteral("select coalesce(I.QUANTIDADE, S.QUANTIDADE, L.QUANTIDADE, 1) as "
                       "QTD_NA_REFERENCIADA, C.TIPO_ENTIDADE_GOVERNO, C.EH_SUFRAMA, "
                       "C.EH_ORGAO_PUBLICO, C.EH_ZONA_FRANCA, C.TIPO_OPERACAO_GOVERNO, "
                       "C.PCT_REDUCAO_GOVERNO, C.SERVIDOR_PUBLICO, M.* "
                       "from FAT_MOVIMENTO_CAPA C") +
        QStringLiteral(" left join FAT_MOVIMENTO_ITEM I") + chave("I") +
        QStringLiteral(" and I.ITEM_ESTOQUE = ") + inteiro +
        QStringLiteral(" left join FAT_MOVIMENTO_SERVICO S") + chave("S") +
        QStringLiteral(" and S.SERVICO = ") + inteiro +
        QStringLiteral(" left join FAT_MOVIMENTO_DESC_LIVRE L") + chave("L") + filtroLivre +
        QStringLiteral(" left join FAT_MOVIMENTO_VEICULO V") + chave("V") + filtroVeiculo +
        QStringLiteral(" inner join FAT_MOVIMENTO_IMPOSTOS M") + chave("M") +
        QStringLiteral(" and coalesce(M.ORDEM_VEICULO, M.ORDEM_ITEM, M.ORDEM_SERVICO, "
                       "M.ORDEM_DESC_LIVRE) = coalesce(V.ORDEM, I.ORDEM, S.ORDEM, L.ORDEM) "
                       "and (M.CST_CBSIBS is not null or M.CST_IS is not null) "
                       "where C.NFE_CHAVE_ACESSO = ") +
        QuotedStr(sPfChave) +
        QStringLiteral(" and C.EMPRESA = %1 and C.REVENDA = %2")
            .arg(iPfEmpresaOrig)
            .arg(iPfRevendaOrig));
    cdsAux2->Open();
    // No row means the referenced invoice, or its tax row for this item, was not found; r is left
    // untouched.
    if (cdsAux2->IsEmpty()) {
        cdsAux2->Close();
        return false;
    }
    TDataSet *d = cdsAux2;
    const auto nulo = [d](const char *campo) {
        return d->FieldByName(QLatin1String(campo))->IsNull();
    };
    const auto inteiroDe = [d](const char *campo) {
        return d->FieldByName(QLatin1String(campo))->AsInteger();
    };
    // Only the first row is used. QTD_NA_REFERENCIADA falls back to 1 when no movement row has a
    // quantity.
    const double referenciada = Numero(d, "QTD_NA_REFERENCIADA");
    // Example: 2 units now against 5 in the referenced invoice give 0.4, so a base of 1000 is
    // copied as 400; a referenced quantity of zero uses 1.
    double razao = referenciada != 0 ? dPfQuantidade / referenciada : 1;
    // A NaN or infinite ratio also falls back to 1, copying the amounts unscaled.
    if (!std::isfinite(razao))
        razao = 1;
    const auto proporcional = [&](const char *campo) { return Numero(d, campo) * razao; };

    r.VItemRefTrib = Numero(d, "VAL_VITEM_REF_TRIB");
    // Rates are copied as stored and only the amounts are scaled; when the CBS/IBS CST is null,
    // the group keeps r's defaults.
    if (!nulo("CST_CBSIBS")) {
        r.CstCbsIbs = inteiroDe("CST_CBSIBS");
        r.CodClassifIbsCbs = inteiroDe("COD_CLASSIF_CBSIBS");
        r.AliquotaIbsMunicipal = Numero(d, "ALIQ_IBS_MUNICIPAL");
        r.AliquotaIbsEstadual = Numero(d, "ALIQ_IBS_ESTADUAL");
        r.AliquotaCbs = Numero(d, "ALIQ_CBS");
        r.ReducaoAliquotaCbs = Numero(d, "REDALIQ_CBS");
        r.ReducaoAliquotaIbsMun = Numero(d, "REDALIQ_IBS_MUN");
        r.ReducaoAliquotaIbsEst = Numero(d, "REDALIQ_IBS_EST");
        r.DiferimentoCbs = Numero(d, "PDIFCBS");
        r.DiferimentoIbsEstadual = Numero(d, "PDIFIBSUF");
        r.DiferimentoIbsMunicipal = Numero(d, "PDIFIBSMUN");
        r.AliquotaEfetivaCbs = Numero(d, "PALIQEFET_CBS");
        r.AliquotaEfetivaIbsEstadual = Numero(d, "PALIQEFET_IBS_UF");
        r.AliquotaEfetivaIbsMunicipal = Numero(d, "PALIQEFET_IBS_MUN");
        r.IdCstIbsCbs = inteiroDe("ID_CST_IBSCBS");
        r.BaseCbsIbs = proporcional("BASE_CBSIBS");
        r.ValorIbsMunicipal = proporcional("VAL_IBS_MUNICIPAL");
        r.ValorIbsEstadual = proporcional("VAL_IBS_ESTADUAL");
        r.ValorCbs = proporcional("VAL_CBS");
        r.ValorIbsIsento = proporcional("VAL_IBS_ISENTO");
        r.ValorCbsIsento = proporcional("VAL_CBS_ISENTO");
        r.ValorDiferimentoCbs = proporcional("VDIFCBS");
        r.ValorDiferimentoIbsEstadual = proporcional("VDIFIBSUF");
        r.ValorDiferimentoIbsMunicipal = proporcional("VDIFIBSMUN");
    }
    r.EhNullGrupoIs = nulo("CST_IS");
    // The IS amounts are copied as stored, without the quantity ratio.
    if (!r.EhNullGrupoIs) {
        r.CstIs = inteiroDe("CST_IS");
        r.CodClassTribIs = inteiroDe("COD_CLASSIF_IS");
        r.BaseIs = Numero(d, "BASE_IS");
        r.AliquotaIs = Numero(d, "ALIQ_IS");
        r.ValorIs = Numero(d, "VAL_IS");
        r.IdCstIs = inteiroDe("ID_CST_IS");
    }
    r.EhNullGrupoRegular = nulo("CST_REG");
    if (!r.EhNullGrupoRegular) {
        r.CstReg = inteiroDe("CST_REG");
        r.ClassifTribReg = inteiroDe("CLASSTRIB_REG");
        r.AliquotaIbsUfReg = Numero(d, "ALIQIBSUF_REG");
        r.TribIbsUfReg = Numero(d, "VAL_TRIBIBSUF_REG");
        r.AliquotaIbsMunReg = Numero(d, "ALIQIBSMUN_REG");
        r.TribIbsMunReg = Numero(d, "VAL_TRIBIBSMUN_REG");
        r.AliquotaCbsReg = Numero(d, "ALIQCBS_REG");
        r.TribCbsReg = Numero(d, "VAL_TRIBCBS_REG");
        r.IdCstIbsCbsReg = inteiroDe("ID_CST_REGULAR");
    }
    // Any one of the three government rates being set brings the whole government group and the
    // header's government flags along with it.
    if (!nulo("ALIQIBSUF_GOV") || !nulo("ALIQIBSMUN_GOV") || !nulo("ALIQCBS_GOV")) {
        r.AliquotaIbsUfGov = Numero(d, "ALIQIBSUF_GOV");
        r.TribIbsUfGov = Numero(d, "VAL_TRIBIBSUF_GOV");
        r.AliquotaIbsMunGov = Numero(d, "ALIQIBSMUN_GOV");
        r.TribIbsMunGov = Numero(d, "VAL_TRIBIBSMUN_GOV");
        r.AliquotaCbsGov = Numero(d, "ALIQCBS_GOV");
        r.TribCbsGov = Numero(d, "VAL_TRIBCBS_GOV");
        r.EhSuframa = Texto(d, "EH_SUFRAMA") == u"S";
        r.EhOrgaoPublico = Texto(d, "EH_ORGAO_PUBLICO") == u"S";
        r.EhZonaFranca = Texto(d, "EH_ZONA_FRANCA") == u"S";
        r.ServidorPublico = inteiroDe("SERVIDOR_PUBLICO");
        r.TipoEnteGov = inteiroDe("TIPO_ENTIDADE_GOVERNO");
        r.TipoOperGov = inteiroDe("TIPO_OPERACAO_GOVERNO");
        r.PercentualRedutorGov = Numero(d, "PCT_REDUCAO_GOVERNO");
    }
    if (!nulo("ID_REFERENCIA_CST"))
        r.IdReferenciaCst = Texto(d, "ID_REFERENCIA_CST");
    // The presumed credit amounts are copied whether or not their classification is set, and they
    // are not scaled.
    r.PercentualCredPresIbs = Numero(d, "PERC_CRED_PRES_IBS");
    r.PercentualCredPresCbs = Numero(d, "PERC_CRED_PRES_CBS");
    r.BaseCalculoCredPresumido = Numero(d, "BASE_CRED_PRESUMIDO");
    r.ValorCredPresIbs = Numero(d, "VALOR_CRED_PRES_IBS");
    r.ValorCredPresCbs = Numero(d, "VALOR_CRED_PRES_CBS");
    if (!nulo("COD_CLASSIF_PRESUMIDO"))
        r.CodClassifPresumido = inteiroDe("COD_CLASSIF_PRESUMIDO");
    // cdsAux2 is shared with other methods, so it is closed once it has been read.
    cdsAux2->Close();
    return true;
}

bool TdmFuncoesGerais::InsereMovimentoImpostos(
    int iPfNumeroNota, const QString &sPfSerieNota, const QString &sPfTipoTransacao,
    const QString &sPfTipoItem, const QString &sPfOrigemDaTabelaImpostos, int iPfContato,
    int iPfContadorNota, int iPfNumeroOs, bool bPfEhNFEletronicaServicos, bool bPfFormularioEhNFe,
    QString &sPfMensagem, bool &bPfEmitiuNFeDePecas, QString &sPfSQLInsert,
    QString &sPfMsgException, int iPfEmpresaDest, int iPfRevendaDest, int iPfEmpresaOrig,
    int iPfRevendaOrig)
{
    // A 0 for company or dealership means the application's current one.
    if (iPfEmpresaDest == 0)
        iPfEmpresaDest = Aplicacao->Empresa();
    if (iPfRevendaDest == 0)
        iPfRevendaDest = Aplicacao->Revenda();
    if (iPfEmpresaOrig == 0)
        iPfEmpresaOrig = Aplicacao->Empresa();
    if (iPfRevendaOrig == 0)
        iPfRevendaOrig = Aplicacao->Revenda();

    // With the reform switched off, nothing is computed and the caller is told the parts invoice
    // went out.
    if (!ConsiderarReformaTributaria2025()) {
        bPfEmitiuNFeDePecas = true;
        return true;
    }

    // RetornaDataset hands over a dataset that the unique_ptr then owns; a failed read raises
    // EDatabaseError.
    TClientDataSet *cds = nullptr;
    if (!dmConexao->RetornaDataset(
            cds, RetornaSQLItensDaNF(iPfNumeroNota, sPfSerieNota, sPfTipoTransacao, sPfTipoItem,
                                     iPfContadorNota, iPfEmpresaDest, iPfRevendaDest)))
        throw EDatabaseError(dmConexao->GetMensagemErro());
    const std::unique_ptr<TClientDataSet> itens(cds);

    sPfMensagem.clear();
    // These hold the header settings of the last item handled, which totaliza passes on to
    // AtualizarImpostosNaCapaDaNF.
    bool ehSuframa = false, ehOrgaoPublico = false, ehZonaFranca = false;
    int servidorPublico = 0, tipoEnteGov = 0, tipoOperGov = 0;
    double percentualRedutorGov = 0;
    QString bemMovelUsado = QStringLiteral("null");
    // An invoice without items returns success without touching the header or bPfEmitiuNFeDePecas.
    if (itens->IsEmpty())
        return true;

    const auto totaliza = [&] {
        return AtualizarImpostosNaCapaDaNF(
            iPfNumeroNota, servidorPublico, tipoEnteGov, tipoOperGov, iPfContadorNota, sPfSerieNota,
            sPfTipoTransacao, percentualRedutorGov, ehSuframa, ehOrgaoPublico, ehZonaFranca,
            sPfMsgException, iPfEmpresaDest, iPfRevendaDest, bemMovelUsado);
    };
    // The service's reply counts only when it carries no error notice.
    const auto resposta = [](const QString &texto) {
        return !texto.isEmpty() && !texto.contains(QStringLiteral("Erro:")) &&
               !texto.contains(QStringLiteral("Nenhuma referência encontrada"));
    };

    bool gravouAlgum = false;
    TDataSet *item = itens.get();
    for (item->First(); !item->Eof(); item->Next()) {
        const QString tipo = Texto(item, "TIPO");
        const QString subtipo = Texto(item, "SUBTIPO_TRANSACAO");
        const bool transferenciaEntrada = tipo == u"E" && subtipo == u"T";
        // An incoming transfer uses the invoice's own access key; every other item uses the key of
        // the invoice it references.
        const QString chave = transferenciaEntrada ? Texto(item, "NFE_CHAVE_ACESSO")
                                                   : Texto(item, "NFE_REFERENCIAL_CHAVE_ACESSO");
        // A key alone is not enough: only returns (D), incoming transfers and adjustment reversals
        // copy from the referenced invoice.
        const bool referenciada = !chave.isEmpty() && (subtipo == u"D" || transferenciaEntrada ||
                                                       Texto(item, "NF_AJUSTE_ESTORNO") == u"S");
        QString json;
        bool estrangeiro = false;
        double primeiraBase = 0, valorIsGuardado = 0;
        if (!referenciada) {
            QString uf, municipio;
            int categoria = 0, clienteEntrega = 0;
            RetornaUfMunicipioCategoriaCliente(
                item->FieldByName(QStringLiteral("CLIENTE"))->AsInteger(), iPfEmpresaDest,
                iPfRevendaDest, iPfContato, uf, municipio, categoria, clienteEntrega);
            // EX marks a foreign customer, which needs no municipality.
            estrangeiro = uf == u"EX";
            if (!estrangeiro && (municipio.isEmpty() || municipio == u"0")) {
                sPfMensagem = QStringLiteral("Cliente não possui CEP\r\nAtualize o cadastro do "
                                             "cliente e emita a nota novamente!");
                return false;
            }
            // The service is asked with the delivery customer's code, RealizaGravacao N, and the
            // item's stock code, order, NCM, NBS and quantity.
            const auto chama = [&](double base) {
                return ChamaAPICalculoMovimentoImpostos(
                    item->FieldByName(QStringLiteral("EMPRESA"))->AsInteger(),
                    item->FieldByName(QStringLiteral("REVENDA"))->AsInteger(),
                    Texto(item, "TIPO_TRANSACAO"), sPfOrigemDaTabelaImpostos, QStringLiteral("N"),
                    iPfContato, clienteEntrega, Texto(item, "CODIGO_ITEM"),
                    item->FieldByName(QStringLiteral("ITEM_ESTOQUE"))->AsInteger(),
                    item->FieldByName(QStringLiteral("ORDEM"))->AsInteger(),
                    Texto(item, "POSICAO_FISCAL"), base, 0, 0, iPfNumeroOs, 0, 0, 0,
                    Numero(item, "NBS_SERVICO"), Numero(item, "QUANTIDADE"), uf, municipio,
                    categoria);
            };
            double base = BaseDoItem(item, sPfTipoItem, 0, 0);
            // A foreign customer needs two calls. The first, on the plain base, gives the IS
            // amount. The second adds the imported value and that IS to the item's value and the
            // imported taxes to its taxes. Example: IS 50, imported value 200 and imported taxes
            // 30 add 250 to the value and 30 to the taxes.
            if (estrangeiro) {
                // Service failures raised here and at the second call happen outside the try
                // further down, so they reach the caller without the rollback.
                const QString primeira = chama(base);
                if (!resposta(primeira))
                    return false;
                TResponse_GeraMovimentoImpostos r;
                r.AssignFromJSON(primeira);
                valorIsGuardado = r.ValorIs;
                primeiraBase = base;
                base = BaseDoItem(item, sPfTipoItem,
                                  Numero(item, "VAL_ITEM_IMPORTADOS") + valorIsGuardado,
                                  Numero(item, "VAL_IMPOSTOS_IMPORTADOS"));
            }
            json = chama(base);
            if (!resposta(json))
                return false;
        }

        TResponse_GeraMovimentoImpostos r;
        try {
            // A referenced invoice that is not found ends the loop, and the items after it are not
            // processed.
            if (referenciada) {
                if (!CopiaImpostosReferenciada(
                        chave, Texto(item, "CODIGO_ITEM"), Numero(item, "QUANTIDADE"),
                        sPfOrigemDaTabelaImpostos, iPfEmpresaOrig, iPfRevendaOrig, r)) {
                    // Rows already written still reach the header.
                    return gravouAlgum ? totaliza() : true;
                }
            } else {
                r.AssignFromJSON(json);
                // The foreign customer's IS amount and base come from the first call and replace
                // what the second reply holds.
                if (estrangeiro) {
                    r.ValorIs = valorIsGuardado;
                    r.BaseIs = primeiraBase;
                }
            }
            // Reassigned for each item, so the header receives the last item's indicator.
            bemMovelUsado = IndicadorBemMovelUsado(item);
            // CST 400 is refused unless the origin is S, or the origin is D for an electronic
            // service invoice issued on an NFe form.
            if (r.CstCbsIbs == 400 && sPfOrigemDaTabelaImpostos != u"S" &&
                !(sPfOrigemDaTabelaImpostos == u"D" && bPfEhNFEletronicaServicos &&
                  bPfFormularioEhNFe)) {
                sPfMensagem = QStringLiteral(
                    "O CST CBS/IBS = 400, só poderá ser utilizado em notas fiscais de Serviço!\r\n"
                    "Reconfigure-o pelo Configurador da Reforma Tributária e emita a nota "
                    "novamente!");
                return false;
            }
            tipoOperGov = r.TipoOperGov;
            // When EntraComValoresRTCNaRetaguarda holds, only modality F writes anything, and only
            // the government group with operation type 2; other modalities write nothing for the
            // item.
            if (EntraComValoresRTCNaRetaguarda(Texto(item, "MODALIDADE"),
                                               Texto(item, "TIPO_NF_CREDDEB"))) {
                if (Texto(item, "MODALIDADE") == u"F") {
                    tipoOperGov = 2;
                    AtualizaGrupoGovernoImpostos(item, r, sPfOrigemDaTabelaImpostos, sPfSQLInsert);
                    gravouAlgum = true;
                }
            } else {
                // Every other item gets its full tax row.
                GravaMovimentoImpostos(item, r, sPfOrigemDaTabelaImpostos, sPfSQLInsert);
                gravouAlgum = true;
            }
            ehSuframa = r.EhSuframa;
            ehOrgaoPublico = r.EhOrgaoPublico;
            ehZonaFranca = r.EhZonaFranca;
            servidorPublico = r.ServidorPublico;
            tipoEnteGov = r.TipoEnteGov;
            percentualRedutorGov = r.PercentualRedutorGov;
        } catch (const std::exception &e) {
            // Any failure while copying, parsing or writing rolls back the connection's
            // transaction and ends with the error text in sPfMsgException.
            dmConexao->RollbackTransacao();
            sPfMsgException = TextoDoErro(e);
            return false;
        }
    }
    // The header is updated once, after all items, and its result is the method's result.
    return totaliza();
}
