// The general data module's small business rules: approvals, commercial
// checks, and the parts and workshop checks. Every value that reaches SQL
// is a number written as a number or a text through QuotedStr.

#include "udmGeral.h"

#include "EConvertError.h"
#include "FormatFloat.h"
#include "SqlQuote.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmConexao.h"

#include <QGuiApplication>

#include <cmath>

namespace
{

// Every integer that goes into SQL text passes through here. QString::number writes it in plain
// decimal with no group separators, so it reads as a number literal.
QString N(int valor)
{
    return QString::number(valor);
}

// Two stored amounts count as equal within a thousandth, so that a value
// kept with four decimals matches the two-decimal value typed again.
bool Iguais(double a, double b)
{
    return std::fabs(a - b) <= 0.001;
}

int TextoParaInteiro(const QString &texto)
{
    bool ok = false;
    // Spaces around the digits are trimmed first, so " 42 " gives 42.
    const int valor = texto.trimmed().toInt(&ok);
    // Any text that toInt rejects raises EConvertError, with the offending text quoted. Text out
    // of int range is rejected too. Callers get an exception rather than a silent 0.
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return valor;
}

// The statement of one query opened in the module's cdsAux.
TClientDataSet *AbreAux(TClientDataSet *cds, const QString &sql)
{
    // The data set is closed before the new statement is set, so the previous query's rows are
    // gone. Fields read from cdsAux are valid only until the next AbreAux or Close, and callers
    // copy what they need before either.
    cds->Close();
    cds->SetCommandText(sql);
    cds->Open();
    return cds;
}

// The condition that a row's six stored-goods reference columns point at
// the sale of PEC_ARMAZENAGEM FMC.
QString ApontaVenda(const QString &alias)
{
    // The text starts with " and ", so it is appended after an existing condition. It is never the
    // first one after "where".
    return QStringLiteral(" and ") + alias +
           QStringLiteral(".EMPRESA_REFERENCIAL_ARMAZ = FMC.EMPRESA") + QStringLiteral(" and ") +
           alias + QStringLiteral(".REVENDA_REFERENCIAL_ARMAZ = FMC.REVENDA") +
           QStringLiteral(" and ") + alias +
           QStringLiteral(".NOTA_FISCAL_REFERENCIAL_ARMAZ = FMC.NUMERO_NOTA_FISCAL") +
           QStringLiteral(" and ") + alias +
           QStringLiteral(".SERIE_REFERENCIAL_ARMAZ = FMC.SERIE_NOTA_FISCAL") +
           QStringLiteral(" and ") + alias +
           QStringLiteral(".TRANSACAO_REFERENCIAL_ARMAZ = FMC.TIPO_TRANSACAO") +
           QStringLiteral(" and ") + alias +
           QStringLiteral(".CONTADOR_REFERENCIAL_ARMAZ = FMC.CONTADOR");
}

} // namespace

// ---------------------------------------------------------------------------
// Approvals
// ---------------------------------------------------------------------------

bool TdmGeral::AutorizacaoLiberada(int pEmpresa, int pRevenda, int pAprovacao, int, double pValor)
{
    // The join with FAT_CONDICAO_PAGAMENTO builds the text "condition - description" used in the
    // warning. The fourth parameter is not used.
    AbreAux(cdsAux, QStringLiteral("select GA.VAL_APROVADO,"
                                   "       GA.CONDICAO || ' - ' || FCP.DES_CONDICAO CONDICAO"
                                   "  from GER_APROVACAO GA, FAT_CONDICAO_PAGAMENTO FCP"
                                   " where FCP.EMPRESA = GA.EMPRESA"
                                   "   and FCP.CONDICAO = GA.CONDICAO"
                                   "   and GA.EMPRESA = ") +
                        N(pEmpresa) + QStringLiteral("   and GA.REVENDA = ") + N(pRevenda) +
                        QStringLiteral("   and GA.APROVACAO = ") + N(pAprovacao));
    const double aprovado = cdsAux->FieldByName(QStringLiteral("VAL_APROVADO"))->AsFloat();
    // The approved value is read again as text, so the warning shows it as stored rather than
    // reformatted.
    const QString textoAprovado = cdsAux->FieldByName(QStringLiteral("VAL_APROVADO"))->AsString();
    const QString condicao = cdsAux->FieldByName(QStringLiteral("CONDICAO"))->AsString();
    cdsAux->Close();
    // Equal counts as authorised: approved 500 with a requested 500 returns true without a
    // message. A requested 500.01 shows the warning and returns false.
    if (aprovado >= pValor)
        return true;
    MensagemDlg(QStringLiteral("Valor selecionado [%1] é maior que o último valor aprovado [%2] "
                               "para a condição [%3].")
                    .arg(FloatToStr(pValor), textoAprovado, condicao),
                mtWarning, mbOK, 0);
    return false;
}

bool TdmGeral::SolicitacaoAprovada(int iPfEmpresa, int iPfRevenda, int iPfContato, int iPfFuncao,
                                   int iPfUsuario, bool &bPfAguardandoAprovacao,
                                   double dPfVlrSolicitado, double dPfVlrSolicitadoMO,
                                   double dPfPerSolicitado, double dPfPerSolicitadoMO,
                                   bool bPfVerificaTipoTela)
{
    // The output flag is cleared first, so every return path except the pending one leaves it
    // false.
    bPfAguardandoAprovacao = false;
    // With the screen-type check on, only a user whose TIPO_TELA_SOLICITACAO is "L" goes on.
    // Anyone else gets false at once, with no query on approvals.
    if (bPfVerificaTipoTela &&
        dmConexao->ExecutaSQLString(
            QStringLiteral("select TIPO_TELA_SOLICITACAO from GER_USUARIO where USUARIO = ") +
            N(iPfUsuario)) != u"L")
        return false;

    // The same four-column key filters the subquery, so only the request with the highest
    // APROVACAO number for this company, dealership, contact and function is read.
    const QString chave = QStringLiteral(" EMPRESA = ") + N(iPfEmpresa) +
                          QStringLiteral(" and REVENDA = ") + N(iPfRevenda) +
                          QStringLiteral(" and CONTATO = ") + N(iPfContato) +
                          QStringLiteral(" and FUNCAO = ") + N(iPfFuncao);
    AbreAux(cdsAux,
            QStringLiteral("select GA.APROVADO, GA.VAL_SOLICITADO, GA.VAL_SOLICITADO_MO,"
                           "       GA.PER_SOLICITADO, GA.PER_SOLICITADO_MO, GU.NOME"
                           "  from GER_APROVACAO GA, GER_USUARIO GU"
                           " where GU.USUARIO = GA.USUARIO_APROV"
                           "   and GA.EMPRESA = ") +
                N(iPfEmpresa) + QStringLiteral("   and GA.REVENDA = ") + N(iPfRevenda) +
                QStringLiteral("   and GA.CONTATO = ") + N(iPfContato) +
                QStringLiteral("   and GA.FUNCAO = ") + N(iPfFuncao) +
                QStringLiteral("   and GA.APROVACAO = (select max(APROVACAO) from GER_APROVACAO "
                               "where") +
                chave + u')');
    // Without a row every value reads as 0 and APROVADO as empty.
    const bool existe = !cdsAux->IsEmpty();
    // A request that exists but has no APROVADO value yet is still waiting for the approver.
    const bool pendente = existe && cdsAux->FieldByName(QStringLiteral("APROVADO"))->IsNull();
    const QString aprovado = cdsAux->FieldByName(QStringLiteral("APROVADO"))->AsString();
    const QString aprovador = cdsAux->FieldByName(QStringLiteral("NOME"))->AsString();
    const struct {
        double pedido;
        double guardado;
    } valores[] = {
        {dPfVlrSolicitado, cdsAux->FieldByName(QStringLiteral("VAL_SOLICITADO"))->AsFloat()},
        {dPfVlrSolicitadoMO, cdsAux->FieldByName(QStringLiteral("VAL_SOLICITADO_MO"))->AsFloat()},
        {dPfPerSolicitado, cdsAux->FieldByName(QStringLiteral("PER_SOLICITADO"))->AsFloat()},
        {dPfPerSolicitadoMO, cdsAux->FieldByName(QStringLiteral("PER_SOLICITADO_MO"))->AsFloat()},
    };
    cdsAux->Close();

    // The pending case is reported only when the screen-type check is on. Without it, a pending
    // request simply fails the comparison below or the "S" test.
    if (bPfVerificaTipoTela && pendente) {
        MensagemDlg(QStringLiteral("Solicitação já enviada para o usuário:\r\n[%1].\r\n"
                                   "Aguarde aprovação.")
                        .arg(aprovador),
                    mtWarning, mbOK, 0);
        bPfAguardandoAprovacao = true;
        return false;
    }
    // Only the values the caller asks about are compared.
    for (const auto &v : valores) {
        // A requested value of 0 or less is skipped. For example, asking 1500 against a stored
        // 1500.0004 passes, while 1500 against 1450 returns false, because the approval was for
        // another amount.
        if (v.pedido > 0 && !Iguais(v.pedido, v.guardado))
            return false;
    }
    // Only an APROVADO of exactly "S" approves. Null, "N" or no row at all give false.
    return aprovado == u"S";
}

int TdmGeral::BuscaUsuarioAprovacao(int Empresa, int Revenda, int Contato, int Funcao,
                                    int Aprovacao)
{
    // A non-numeric or absent approver text makes TextoParaInteiro throw instead of returning a
    // user number.
    return TextoParaInteiro(dmConexao->ExecutaSQLString(
        QStringLiteral("select USUARIO_APROV from GER_APROVACAO where EMPRESA = ") + N(Empresa) +
        QStringLiteral(" and REVENDA = ") + N(Revenda) + QStringLiteral(" and CONTATO = ") +
        N(Contato) + QStringLiteral(" and FUNCAO = ") + N(Funcao) +
        QStringLiteral(" and APROVACAO = ") + N(Aprovacao)));
}

// ---------------------------------------------------------------------------
// Commercial checks
// ---------------------------------------------------------------------------

bool TdmGeral::ValidaClienteBloqueadoParaDesconto(int Cliente)
{
    // A zero or negative customer code is never blocked, and no query runs for it.
    if (Cliente <= 0)
        return false;
    return dmConexao->ExecutaSQLString(
               QStringLiteral("select BLOQUEADO_PARA_DESCONTO from FAT_CLIENTE where CLIENTE = ") +
               N(Cliente)) == u"S";
}

void TdmGeral::ValidaClienteBloqueadoParaDescontoAviso(int Cliente)
{
    // The message tells the user where the flag is kept on the customer register. It shows only
    // when the check above returns true.
    if (ValidaClienteBloqueadoParaDesconto(Cliente))
        MensagemDialogo(QStringLiteral("Cliente Bloqueado Para Desconto!\r"
                                       "Faturamento > Manutenção de Clientes > Cadastro de "
                                       "Clientes, aba Crédito"),
                        mtWarning, mbOK, 0);
}

void TdmGeral::RentabilidadeMinAtacVarejPorUsuario(int iPfUsuario,
                                                   double &dPfPerMargemMinRentAtacadoUsuario,
                                                   double &dPfPerMargemMinRentVarejoUsuario)
{
    // Both outputs start at 0, so a missing user, a null margin or a margin of 0 or less all leave
    // 0.
    dPfPerMargemMinRentAtacadoUsuario = 0;
    dPfPerMargemMinRentVarejoUsuario = 0;
    AbreAux(cdsAux, QStringLiteral("select PER_MARGEM_MIN_RENT_ATACADO, PER_MARGEM_MIN_RENT_VAREJO"
                                   "  from GER_USUARIO where USUARIO = ") +
                        N(iPfUsuario));
    const TField *atacado = cdsAux->FieldByName(QStringLiteral("PER_MARGEM_MIN_RENT_ATACADO"));
    const TField *varejo = cdsAux->FieldByName(QStringLiteral("PER_MARGEM_MIN_RENT_VAREJO"));
    // Each margin is taken separately, so a user can have a wholesale minimum and no retail one.
    if (!cdsAux->IsEmpty() && !atacado->IsNull() && atacado->AsFloat() > 0)
        dPfPerMargemMinRentAtacadoUsuario = atacado->AsFloat();
    if (!cdsAux->IsEmpty() && !varejo->IsNull() && varejo->AsFloat() > 0)
        dPfPerMargemMinRentVarejoUsuario = varejo->AsFloat();
    cdsAux->Close();
}

double TdmGeral::RentabilidadeMinUsuarioDepartamento(int iPfUsuario, int iPfDepartamento)
{
    double atacado = 0, varejo = 0;
    RentabilidadeMinAtacVarejPorUsuario(iPfUsuario, atacado, varejo);
    const QString modalidade = dmConexao->ExecutaSQLString(
        QStringLiteral("select MODALIDADE from GER_DEPARTAMENTO where EMPRESA = ") +
        N(Aplicacao->Empresa()) + QStringLiteral(" and REVENDA = ") + N(Aplicacao->Revenda()) +
        QStringLiteral(" and DEPARTAMENTO = ") + N(iPfDepartamento));
    // A department with modality "A" gets the wholesale margin. Any other modality, or no
    // department row, gets the retail one. The department is looked up in the application's
    // current company and dealership.
    return modalidade == u"A" ? atacado : varejo;
}

bool TdmGeral::UtilizaServicoAutomatico(int AEmpresa, int ARevenda, bool AVeiculoNovo)
{
    // Only the brand "RENA" and new vehicles use the connected service. Otherwise no query runs.
    if (Aplicacao->Marca() != u"RENA" || !AVeiculoNovo)
        return false;
    // nvl turns a null parameter into "N", so only an explicit "S" returns true.
    return dmConexao->ExecutaSQLString(
               QStringLiteral("select nvl(SN_UTILIZA_SERVICO_CONECTADO, 'N') from VEI_PARAMETRO "
                              "where EMPRESA = ") +
               N(AEmpresa) + QStringLiteral(" and REVENDA = ") + N(ARevenda)) == u"S";
}

QString TdmGeral::RetornaTipoTransacao(int pfEmpresa, int pfRevendaOrigem, int pfRevendaDestino,
                                       const QString &pfTipoTransacaoOrigem)
{
    // The destination dealership is matched against REVENDA and the origin against REVENDA_ORIGEM.
    // The origin transaction type is the only text value, and it goes through QuotedStr.
    return dmConexao->ExecutaSQLString(
        QStringLiteral("select TIPO_TRANSACAO_DESTINO from FAT_MAPA_TIPO_TRANSACAO"
                       " where EMPRESA = ") +
        N(pfEmpresa) + QStringLiteral("   and REVENDA = ") + N(pfRevendaDestino) +
        QStringLiteral("   and REVENDA_ORIGEM = ") + N(pfRevendaOrigem) +
        QStringLiteral("   and TIPO_TRANSACAO_ORIGEM = ") + QuotedStr(pfTipoTransacaoOrigem));
}

QString TdmGeral::ObterDirFotoVei(int pEmpresa)
{
    return dmConexao->ExecutaSQLString(
        QStringLiteral("select DIR_FOTO_VEI from GER_EMPRESA where EMPRESA = ") + N(pEmpresa));
}

QString TdmGeral::RetornaCNPJAPlicacao()
{
    return Aplicacao->CNPJ();
}

// Outside Oracle this returns false without touching the database. On Oracle, listagg over
// GER_REVENDA must yield non-empty text for the answer to be true.
bool TdmGeral::UsaListag()
{
    if (Aplicacao->BancoDados() != u"ORACLE")
        return false;
    return !dmConexao
                ->ExecutaSQLString(QStringLiteral("select listagg(NOME_FANTASIA,',') within group "
                                                  "(order by NOME_FANTASIA) from GER_REVENDA"))
                .isEmpty();
}

void TdmGeral::SetaNroCampanha(int pNroCampanha, const QString &pTipoCampanha)
{
    // The pair lives in module fields until the next call, and BuscaNroCampanha hands back
    // whatever was set last.
    Nro_Campanha = pNroCampanha;
    Tipo_Campanha = pTipoCampanha;
}

int TdmGeral::BuscaNroCampanha(QString &pTipoCampanha)
{
    pTipoCampanha = Tipo_Campanha;
    return Nro_Campanha;
}

// ---------------------------------------------------------------------------
// Parts and workshop checks
// ---------------------------------------------------------------------------

QString TdmGeral::VerificaArmazem(int, int item, const QString &)
{
    // Company and dealership come from the application, not from the parameters. The first and
    // third parameters are ignored. The method only builds the SQL text; the caller opens it.
    const QString E = N(Aplicacao->Empresa());
    const QString R = N(Aplicacao->Revenda());
    const QString I = N(item);
    // What already left the store for the sale: counter sales, invoiced
    // items of issued invoices, parts issued to workshop orders.
    const QString balcao =
        QStringLiteral("(select nvl(sum(PPB.QUANTIDADE), 0) from PEC_PECA_BALCAO PPB"
                       "  where PPB.EMPRESA = ") +
        E + QStringLiteral(" and PPB.REVENDA = ") + R + ApontaVenda(QStringLiteral("PPB")) +
        QStringLiteral(" and PPB.ITEM_ESTOQUE = ") + I + u')';
    // Invoice items count only when their header has STATUS "F". Their company is not filtered
    // here; it is matched only through the sale reference.
    const QString notas = QStringLiteral("(select nvl(sum(FMI.QUANTIDADE), 0)"
                                         "   from FAT_MOVIMENTO_ITEM FMI, FAT_MOVIMENTO_CAPA CAP"
                                         "  where FMI.REVENDA = ") +
                          R + ApontaVenda(QStringLiteral("FMI")) +
                          QStringLiteral(" and CAP.EMPRESA = FMI.EMPRESA"
                                         " and CAP.REVENDA = FMI.REVENDA"
                                         " and CAP.NUMERO_NOTA_FISCAL = FMI.NUMERO_NOTA_FISCAL"
                                         " and CAP.SERIE_NOTA_FISCAL = FMI.SERIE_NOTA_FISCAL"
                                         " and CAP.TIPO_TRANSACAO = FMI.TIPO_TRANSACAO"
                                         " and CAP.CONTADOR = FMI.CONTADOR"
                                         " and CAP.STATUS = 'F'"
                                         " and FMI.ITEM_ESTOQUE = ") +
                          I + u')';
    // Workshop parts count only with TIPO_LANCAMENTO 1 and SITUACAO "R" or "T".
    const QString oficina =
        QStringLiteral("(select nvl(sum(OPO.QUANTIDADE), 0) from OFI_PECA_OS OPO"
                       "  where OPO.EMPRESA = ") +
        E + QStringLiteral(" and OPO.REVENDA = ") + R +
        QStringLiteral(" and OPO.TIPO_LANCAMENTO = 1"
                       " and OPO.SITUACAO in ('R', 'T')"
                       " and OPO.ITEM_ESTOQUE = ") +
        I + ApontaVenda(QStringLiteral("OPO")) + u')';
    // The balance is the quantity sold minus the three sums. For example, 10 sold with 3 at the
    // counter, 2 invoiced and 1 in a workshop order leaves 4. If 6 had left, it would be 0.
    const QString saldo = QStringLiteral("FMC.QTDE_VENDIDA - (") + balcao + QStringLiteral(" + ") +
                          notas + QStringLiteral(" + ") + oficina + u')';
    // The balance expression appears twice: once as the QUANTIDADE_DISP column and once in the
    // filter. Only sales of storage transaction types with more than 0.009 sold and a positive
    // balance are listed.
    return QStringLiteral("select distinct FMC.EMPRESA, FMC.REVENDA, FMC.NUMERO_NOTA_FISCAL,"
                          " FMC.SERIE_NOTA_FISCAL, FMC.TIPO_TRANSACAO, FMC.CONTADOR,"
                          " FMC.DTA_VENDA DTA_ENTRADA_SAIDA, FMC.QTDE_VENDIDA QUANTIDADE, ") +
           saldo +
           QStringLiteral(" QUANTIDADE_DISP"
                          " from PEC_ARMAZENAGEM FMC, FAT_CLIENTE FC, FAT_TIPO_TRANSACAO FTT"
                          " where FC.CLIENTE = FMC.CLIENTE"
                          " and FTT.TIPO_TRANSACAO = FMC.TIPO_TRANSACAO"
                          " and FMC.EMPRESA = ") +
           E + QStringLiteral(" and FMC.REVENDA = ") + R +
           QStringLiteral(" and FMC.ITEM_ESTOQUE = ") + I +
           QStringLiteral(" and FTT.ARMAZENAGEM = 'S'"
                          " and FMC.QTDE_VENDIDA > 0.009"
                          " and ") +
           saldo + QStringLiteral(" > 0");
}

int TdmGeral::VerificaRecon(int Empresa, int Revenda, int Cliente, int Contato, const QString &tipo)
{
    // 1. Does the document hold reconditioned items?
    QString tabela, campo;
    // Each document type chooses the table and the column compared with the Contato argument.
    // Types "A", "F" and any other leave the table empty, and the check below is skipped.
    if (tipo == u"P") {
        tabela = QStringLiteral("CUM_PARTNET");
        campo = QStringLiteral("PEDIDO");
    } else if (tipo == u"C") {
        tabela = QStringLiteral("CUM_CUMPAS_PEDIDO_ITENS");
        campo = QStringLiteral("PEDIDO");
    } else if (tipo == u"B") {
        tabela = QStringLiteral("PEC_PECA_BALCAO");
        campo = QStringLiteral("ATENDE_BALCAO");
    } else if (tipo == u"O") {
        tabela = QStringLiteral("OFI_PECA_OS");
        campo = QStringLiteral("CONTATO");
    }
    // Starting from true means a type with no table never takes the 999 exit.
    bool temRecon = true;
    if (!tabela.isEmpty())
        temRecon =
            dmConexao->ExecutaSQLInteger(QStringLiteral("select count(*) from ") + tabela +
                                         QStringLiteral(" where EMPRESA = ") + N(Empresa) +
                                         QStringLiteral(" and REVENDA = ") + N(Revenda) +
                                         QStringLiteral(" and ") + campo + QStringLiteral(" = ") +
                                         N(Contato) + QStringLiteral(" and ITEM_RECON = 'S'")) > 0;

    // 2. Nothing to count the days for.
    if (!temRecon && tipo != u"A" && tipo != u"F")
        return 999;

    // 3. The customer's days win over the dealership's. The aggregates give
    // one row also when the customer or the parameters are missing, so a
    // missing row reads as 0 and never as the scalar query's "no row".
    const int doCliente = dmConexao->ExecutaSQLInteger(
        QStringLiteral("select nvl(max(DIASFAT_RECON), 0) from FAT_CLIENTE where CLIENTE = ") +
        N(Cliente));
    // A customer value other than 0 is returned as is, with no look at PEC_PARAMETRO.
    if (doCliente != 0)
        return doCliente;
    // Type "A" reads the billing days and every other type reads the warning days. Type "F" with
    // no customer value therefore gets DIASAVISO_RECON.
    const QString coluna =
        tipo == u"A" ? QStringLiteral("DIASFAT_RECON") : QStringLiteral("DIASAVISO_RECON");
    return dmConexao->ExecutaSQLInteger(
        QStringLiteral("select nvl(max(") + coluna +
        QStringLiteral("), 0) from PEC_PARAMETRO where EMPRESA = ") + N(Empresa) +
        QStringLiteral(" and REVENDA = ") + N(Revenda));
}

QString TdmGeral::VerificaTempoServicoGarantia(int iPfEmpresa, int iPfRevenda, int iPfNroOS,
                                               int iPfServico, double dPfTPR, double dPfTempoAtual,
                                               const QString &sPfTipoServ, bool pPfMsg,
                                               const QString &sPfModelo, const QString &sPfMo)
{
    // Every query in this method is limited to the same company and dealership.
    const QString empresaRevenda = QStringLiteral(" where EMPRESA = ") + N(iPfEmpresa) +
                                   QStringLiteral(" and REVENDA = ") + N(iPfRevenda);
    // 1. Only warranty services are checked.
    const QString tipoOS = dmConexao->ExecutaSQLString(
        QStringLiteral("select TIPO_SERVICO_OS from OFI_TIPO_SERVICO") + empresaRevenda +
        QStringLiteral(" and TIPO_SERVICO = ") + QuotedStr(sPfTipoServ));
    // Service types "G" count, and "C" counts only under the brand "SCA". Any other type returns
    // an empty text, which means the entry may be closed.
    if (tipoOS != u"G" && !(tipoOS == u"C" && Aplicacao->Marca() == u"SCA"))
        return QString();

    // 2. The minimum the dealership asks for.
    const double minimo = dmConexao->ExecutaSQLFloat(
        QStringLiteral("select PERC_MIN_TRAB_OS_GAR from OFI_PARAMETRO_CDT") + empresaRevenda);
    // A minimum of 0 or less disables the check.
    if (minimo <= 0)
        return QString();

    // 3. What was worked, as a percentage of the standard time. Without a
    // standard time nothing counts as done, so the entry stays open.
    const double apontado =
        dmConexao->ExecutaSQLFloat(QStringLiteral("select nvl(sum(HORA_REAL), 0) from OFI_CDT") +
                                   empresaRevenda + QStringLiteral(" and NRO_OS = ") + N(iPfNroOS) +
                                   QStringLiteral(" and SERVICO = ") + N(iPfServico));
    // Time already logged plus the current entry, over the standard time. For example, 0.5 now
    // plus 0.7 logged over a standard 2.0 gives 60. Against a minimum of 80, the message follows.
    const double concluido = dPfTPR > 0 ? (dPfTempoAtual + apontado) * 100 / dPfTPR : 0;

    // 4. Reached, within a thousandth.
    if (concluido > minimo - 0.001)
        return QString();

    // 5. The message.
    const QString mensagem =
        QStringLiteral("Percentual mínimo de conclusão do serviço em garantia não foi atingido."
                       "\r\nParametrizado [%1] - Concluído [%2].\r\n"
                       "Apontamento não pode ser encerrado.")
            .arg(FormatFloat(QStringLiteral("0.00"), minimo),
                 FormatFloat(QStringLiteral("0.00"), concluido));
    // The model and labour prefix is added only to the dialog and only when a model is given. The
    // returned text never carries it.
    if (pPfMsg) {
        QString mostrada = mensagem;
        if (!sPfModelo.isEmpty())
            mostrada = QStringLiteral("Modelo [") + sPfModelo + QStringLiteral("] Mão-de-obra [") +
                       sPfMo + QStringLiteral("]\r\n\r\n") + mensagem;
        MensagemDlg(mostrada, mtWarning, mbOK, 0);
    }
    QString resultado = mensagem;
    // The message always holds a "\r\n", so the index is valid. Only the first break becomes a
    // space, and the break before "Apontamento" stays in the returned text.
    const qsizetype quebra = resultado.indexOf(QStringLiteral("\r\n"));
    resultado.replace(quebra, 2, QStringLiteral(" "));
    return resultado;
}

QString TdmGeral::BloqueiaRelPecas(const QDate &PDataFim, const QString &PRevendaRel,
                                   const QString &PTipoRel)
{
    // 1. A report of type "B" looks one month ahead.
    const QDate dataFim = PTipoRel == u"B" ? PDataFim.addMonths(1) : PDataFim;

    // 2. and 3. The pairs company.dealership to check.
    QString lista = PRevendaRel;
    // Spaces are dropped, so "1, 3" becomes "1,3". An empty list means nothing is checked and the
    // report is not blocked.
    lista.remove(u' ');
    if (lista.isEmpty())
        return QString();
    // Bare dealerships are prefixed with the current company, so "1,3" under company 5 becomes
    // "5.1,5.3". A list that already contains "company.dealership" pairs is used as given.
    if (!lista.contains(u'.')) {
        QStringList pares;
        for (const QString &revenda : lista.split(u','))
            pares << N(Aplicacao->Empresa()) + u'.' + revenda;
        lista = pares.join(u',');
    }

    // 4. Each dealership's last stock classification.
    QString sql = QStringLiteral("select EMPRESA, REVENDA, DATA_ENCERRAMENTO from PEC_PARAMETRO "
                                 "where ");
    // Type "A" ignores the list and checks every dealership of the current company.
    if (PTipoRel == u"A")
        sql += QStringLiteral("EMPRESA = ") + N(Aplicacao->Empresa());
    else
        sql += SQLEmpresaRevenda(lista, QStringLiteral("EMPRESA"), QStringLiteral("REVENDA"), 2);
    sql += QStringLiteral(" order by EMPRESA, REVENDA");

    // 5. The ones whose classification is of a month before the end date's;
    // one never classified counts as behind.
    const int anoFim = Ano(dataFim);
    const int mesFim = Mes(dataFim);
    QStringList atrasadas;
    AbreAux(cdsAux, sql);
    for (cdsAux->First(); !cdsAux->Eof(); cdsAux->Next()) {
        const TField *encerramento = cdsAux->FieldByName(QStringLiteral("DATA_ENCERRAMENTO"));
        const QDate data = encerramento->IsNull() ? QDate() : encerramento->AsDateTime().date();
        // With an end in month 3, a classification closed in month 2 of the same year, or in any
        // earlier year, is behind. One closed in month 3 or later is not.
        const bool atrasada =
            !data.isValid() || Ano(data) < anoFim || (Ano(data) == anoFim && Mes(data) < mesFim);
        if (atrasada)
            atrasadas << cdsAux->FieldByName(QStringLiteral("EMPRESA"))->AsString() + u'.' +
                             cdsAux->FieldByName(QStringLiteral("REVENDA"))->AsString();
    }
    cdsAux->Close();

    // 6. The message that blocks the report.
    if (atrasadas.isEmpty())
        return QString();
    QString mensagem =
        QStringLiteral("A classificação de itens referente ao período informado não foi "
                       "realizada na(s) revenda(s) [%1]. Esse processo deve ser realizado em "
                       "Peças > Gerenciamento do Estoque > Planejamento > Classificação por "
                       "Freqüencia e Valor.")
            .arg(atrasadas.join(u','));
    // Type "B" names the month and year that must be classified, already shifted by one month.
    if (PTipoRel == u"B")
        mensagem += QStringLiteral(" É necessário a classificação do período ") + N(mesFim) + u'/' +
                    N(anoFim) + u'.';
    // Every stacked override cursor is popped, so the caller can show the blocking message with
    // the normal cursor. This runs only when there is a message to return.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    return mensagem;
}
