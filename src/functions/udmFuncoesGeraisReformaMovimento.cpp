#include "udmFuncoesGerais.h"

#include "EDatabaseError.h"
#include "Exception.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "UAplicacao.h"
#include "uEmpresaDesenvolvedoraClasses.h"
#include "uEmpresaDesenvolvedoraMetodos.h"
#include "udmConexao.h"
#include "udmGeral.h"

#include <QDate>
#include <QDateTime>
#include <QDir>

#include <memory>

namespace
{

// What the tax client leaves as the reply when the service answered with
// nothing: the caller gets it back as the failure's text, with the log.
const QString kErro3801 = QStringLiteral(
    "[Erro 3801] Problemas no recebimento da resposta do retorno do Cálculo  dos impostos CBS / "
    "IBS/ IS! Para mais detalhes, veja no arquivo de log: ");
const QString kErro3800 = QStringLiteral(
    "[Erro 3800] Não foi possível localizar os dados para calcular os Impostos CBS / IBS / IS - "
    "entre em contato com o suporte.");

} // namespace

QString TdmFuncoesGerais::RetornaFileLogImpostos()
{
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
    const auto le = [](const QString &sql) {
        TClientDataSet *cds = nullptr;
        if (!dmConexao->RetornaDataset(cds, sql))
            throw EDatabaseError(dmConexao->GetMensagemErro());
        return std::unique_ptr<TClientDataSet>(cds);
    };
    const auto texto = [](TClientDataSet &cds, const char *campo) {
        return cds.FieldByName(QLatin1String(campo))->AsString();
    };
    sPfUf.clear();
    sPfMunicipio.clear();
    iPfCategoriaCliente = 0;

    // Step A: a numbered address of the customer, or, without a number, the
    // address the cashier issues the contact's invoice to.
    const auto enderecoNumerado = [&](int cliente, int numero) {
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
        const QString sufixo =
            !mala->IsEmpty() && mala->FieldByName(QStringLiteral("ENDERECO_MALA"))->AsInteger() == 2
                ? QStringLiteral("COBRANCA")
                : QStringLiteral("ENTREGA");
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

    if (iPfClienteEntrega > 0) {
        // The numbered address belongs to the delivery customer, whose code
        // is also what the tax service is asked with.
        if (numero > 0)
            enderecoNumerado(iPfClienteEntrega, numero);
        else
            enderecoProprio(iPfClienteEntrega);
        return;
    }
    iPfClienteEntrega = iPfCodigoCliente;
    const auto revenda =
        le(QStringLiteral("select PERMITE_ALTERAR_ENDERECO_NF from GER_REVENDA where EMPRESA = %1 "
                          "and REVENDA = %2")
               .arg(iPfEmpresaDest)
               .arg(iPfRevendaDest));
    if (!revenda->IsEmpty() && texto(*revenda, "PERMITE_ALTERAR_ENDERECO_NF") == u"S") {
        enderecoNumerado(iPfCodigoCliente, numero);
        if (!sPfUf.isEmpty())
            return;
    }
    enderecoProprio(iPfCodigoCliente);
}
