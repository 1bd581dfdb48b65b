/*
 * Ties parts bought under one ICMS taxation and sold under another to the incoming invoice lines
 * they came from, and lowers those lines' balance as workshop orders and invoices consume them.
 * Every reader of the lines uses the same query, oldest first, and copies the rows into plain
 * records. It closes the dataset before any write, because cdsAux, sdsAux and the connection's
 * transaction dataset are shared by all these methods. A tie row (OFI_PECA_OS_MAISTRIB,
 * OFI_ORCAMENTO_MAISTRIB or FAT_MOVIMENTO_ITEM_REFERENCIA) is inserted, and the balance is lowered
 * through TBitributacaoMetodos inside one TPassoTransacao step. Counter attendances still pending
 * at a cash closing give their quantity back instead, each under its own savepoint.
 */
#include "udmFuncoesGerais.h"

#include "EConvertError.h"
#include "EZeroDivide.h"
#include "Exception.h"
#include "FormatFloat.h"
#include "ListaSqlVeiculos.h"
#include "PassoTransacao.h"
#include "SQLDataSetVorn.h"
#include "SqlQuote.h"
#include "StrToInt.h"
#include "TClientDataSet.h"
#include "TDataSnapConnection.h"
#include "TField.h"
#include "TrevaskUtils.h"
#include "TrevaskUtilsGerais.h"
#include "UAplicacao.h"
#include "uBitributacaoClasses.h"
#include "uBitributacaoMetodos.h"
#include "udmConexao.h"
#include "udmGeral.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cmath>

// Parts bought under one ICMS taxation and sold under another. Each
// incoming line keeps the quantity still available; the documents that
// consume such parts are tied to the lines they use, oldest first, and the
// balance is lowered through the double-taxation service's forwarder (the
// application server's rule, not this module's).

namespace
{

// Every log line of this module goes through the service's process log as a label followed by a
// text.
void Registra(const QString &rotulo, const QString &texto)
{
    TBitributacaoMetodos::GravaLogProcesso(rotulo, texto);
}

// The columns of an available incoming line; the query of every reader of
// the lines, so that a caller's own command gives the same fields.
QString SqlLinhasDisponiveis(int empresa, int revenda, int item)
{
    // Only incoming ('E') lines with status 'F' and a positive balance qualify. Ordering by entry
    // date-time and then by invoice item order puts the oldest line first, and callers that take
    // the first row rely on this.
    return QStringLiteral(
               "select PDT.EMPRESA, PDT.REVENDA, PDT.ITEM_ESTOQUE, PIE.ITEM_ESTOQUE_PUB,"
               " PDT.DATA_HORA_ENTRADA_SAIDA, PDT.OPERACAO_ENTRADA_SAIDA, PDT.TIPO_OPERACAO,"
               " PDT.DATA_HORA_DOCUMENTO, PDT.NUMERO_NOTA_FISCAL, PDT.SERIE_NOTA_FISCAL,"
               " PDT.TIPO_TRANSACAO, PDT.CONTADOR, PDT.ORDEM_ITEM_NF, PDT.CODIGO_FCI,"
               " PDT.NFE_CHAVE_ACESSO, PDT.ALIQUOTA_ICMS, PDT.ALIQUOTA_ICMS_RET,"
               " PDT.CODTRIBUTACAO_ITEM, PDT.CODFISCAL_OPERACAO, PDT.QTDE_NOTA, PDT.QTDE_SALDO,"
               " PDT.STATUS, 0 QuantidadeUtilizada"
               " from PEC_PECA_DUAS_TRIBUTACOES PDT, PEC_ITEM_ESTOQUE PIE"
               " where PIE.EMPRESA = PDT.EMPRESA and PIE.ITEM_ESTOQUE = PDT.ITEM_ESTOQUE"
               " and PDT.EMPRESA = %1 and PDT.REVENDA = %2 and PDT.ITEM_ESTOQUE = %3"
               " and PDT.OPERACAO_ENTRADA_SAIDA = 'E' and PDT.QTDE_SALDO > 0"
               " and PDT.STATUS = 'F'"
               " order by PDT.DATA_HORA_ENTRADA_SAIDA, PDT.ORDEM_ITEM_NF")
        .arg(empresa)
        .arg(revenda)
        .arg(item);
}

// One incoming line as read, so that the datasets it came from can be
// reused before it is written anywhere.
struct TLinhaEntrada {
    int Empresa = 0;
    int Revenda = 0;
    int NumeroNotaFiscal = 0;
    QString SerieNotaFiscal;
    QString TipoTransacao;
    int Contador = 0;
    int OrdemItemNf = 0;
    QString NfeChaveAcesso;
    QString CodTributacaoItem; // SQL number text or "null"
    QString CodFiscalOperacao; // SQL number text or "null"
    // Stays 0 when the statement read has no QTDE_SALDO column, so a later min with it yields 0.
    double QtdeSaldo = 0;
};

// A missing field and a null field both give the bare text null, so the value can go straight into
// an insert unquoted; a code 12 gives "12".
QString NumeroOuNulo(const TField *f)
{
    return !f || f->IsNull() ? QStringLiteral("null") : QString::number(f->AsInteger());
}

// The line's key and its order are required; a caller's own statement may
// select nothing more, so the other columns are read where they exist.
TLinhaEntrada LeLinha(const TDataSet &ds)
{
    // campo is for the columns every statement must carry; opcional may give null, and each use
    // below checks for it.
    const auto campo = [&](const char *nome) { return ds.FieldByName(QLatin1String(nome)); };
    const auto opcional = [&](const char *nome) { return ds.FindField(QLatin1String(nome)); };
    TLinhaEntrada l;
    l.Empresa = campo("EMPRESA")->AsInteger();
    l.Revenda = campo("REVENDA")->AsInteger();
    l.NumeroNotaFiscal = campo("NUMERO_NOTA_FISCAL")->AsInteger();
    l.SerieNotaFiscal = campo("SERIE_NOTA_FISCAL")->AsString();
    l.TipoTransacao = campo("TIPO_TRANSACAO")->AsString();
    l.Contador = campo("CONTADOR")->AsInteger();
    l.OrdemItemNf = campo("ORDEM_ITEM_NF")->AsInteger();
    if (const TField *f = opcional("NFE_CHAVE_ACESSO"))
        l.NfeChaveAcesso = f->AsString();
    l.CodTributacaoItem = NumeroOuNulo(opcional("CODTRIBUTACAO_ITEM"));
    l.CodFiscalOperacao = NumeroOuNulo(opcional("CODFISCAL_OPERACAO"));
    if (const TField *f = opcional("QTDE_SALDO"))
        l.QtdeSaldo = f->AsFloat();
    return l;
}

// Every row of a query, read and closed before anything else runs.
QList<TLinhaEntrada> LeLinhas(TClientDataSet *cds, const QString &sql)
{
    QList<TLinhaEntrada> linhas;
    cds->Close();
    cds->SetCommandText(sql);
    cds->Open();
    for (cds->First(); !cds->Eof(); cds->Next())
        linhas << LeLinha(*cds);
    cds->Close();
    return linhas;
}

// The values of a MAISTRIB row that name the incoming line, in the order
// of the columns below.
const char *const kColunasLinhaE =
    "EMPRESA_NOTA_FISCAL_E, REVENDA_NOTA_FISCAL_E, NUMERO_NOTA_FISCAL_E, SERIE_NOTA_FISCAL_E,"
    " TIPO_TRANSACAO_E, CONTADOR_E, ORDEM_ITEM_NF_E, NFE_CHAVE_ACESSO_E, CODTRIBUTACAO_ITEM_E,"
    " CODFISCAL_OPERACAO_E";

// The text fields are quoted and the two codes go in as number text or null, in the order of
// kColunasLinhaE. A series 1 and a type V1 become '1', 'V1'.
QString ValoresLinhaE(const TLinhaEntrada &l)
{
    return QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8, %9, %10")
        .arg(l.Empresa)
        .arg(l.Revenda)
        .arg(l.NumeroNotaFiscal)
        .arg(QuotedStr(l.SerieNotaFiscal), QuotedStr(l.TipoTransacao))
        .arg(l.Contador)
        .arg(l.OrdemItemNf)
        .arg(QuotedStr(l.NfeChaveAcesso), l.CodTributacaoItem, l.CodFiscalOperacao);
}

// Turns a false result from the connection into an exception carrying its error text, so the
// caller stops before confirming its step.
void ExecutaOuFalha(const QString &sql)
{
    if (!dmConexao->ExecutaDML(sql))
        throw Exception(dmConexao->GetMensagemErro());
}

// Formats with the given mask and turns a decimal comma into a point, so the text reads as a SQL
// number; 12.5 with mask ##0.00 gives 12.50.
QString TextoQuantidade(double valor, const char *formato)
{
    return FormatFloat(QLatin1String(formato), valor).replace(u',', u'.');
}

// The record has no item field, so the item is passed in beside the line's key. The service lowers
// that line's balance by the quantity given.
void SubtraiSaldo(const TLinhaEntrada &l, int item, double quantidade)
{
    TBitributacaoMetodos cliente;
    cliente.SubtraiQuantidadePecPecaDuasTributacoes(l.Empresa, l.Revenda, l.NumeroNotaFiscal,
                                                    l.SerieNotaFiscal, l.TipoTransacao, l.Contador,
                                                    item, l.OrdemItemNf, quantidade);
}

// Builds the where clause of the MAISTRIB checks. documento names the column that the request's
// document number is compared with, so "NRO_OS" and order 7 give NRO_OS = 7.
QString ChaveRequisicao(const TNFRequest_Bitrib_Oficina &r, const char *documento, int lancamento)
{
    return QStringLiteral(" where EMPRESA = %1 and REVENDA = %2 and %3 = %4 and CONTATO = %5"
                          " and NRO_SOLICITACAO = %6 and NRO_LANCAMENTO = %7")
        .arg(r.Empresa)
        .arg(r.Revenda)
        .arg(QLatin1String(documento))
        .arg(r.NroDocumento)
        .arg(r.Contato)
        .arg(r.NroSolicitacao)
        .arg(lancamento);
}

} // namespace

// Sends one invoice to the double-taxation service as JSON and shows a warning only when the reply
// has a non-zero code together with a message.
void TdmFuncoesGerais::ChamaGravaNotaPecPecaDuasTributacoes(int pEmpresa, int pRevenda,
                                                            double pNumeroNotaFiscal,
                                                            const QString &pSerieNotaFiscal,
                                                            const QString &pTipoTransacao,
                                                            int pContador)
{
    TBitributacaoMetodos cliente;
    TNFRequest_bitributacao requisicao;
    TRetornoBitributacao retorno;
    requisicao.Empresa = pEmpresa;
    requisicao.Revenda = pRevenda;
    requisicao.NumeroNotaFiscal = pNumeroNotaFiscal;
    requisicao.SerieNotaFiscal = pSerieNotaFiscal;
    requisicao.TipoTransacao = pTipoTransacao;
    requisicao.Contador = pContador;

    sdsAux->Close();
    sdsAux->SetCommandText(QStringLiteral("select SUBTIPO_TRANSACAO, UTILIZA_OFICINA"
                                          " from FAT_TIPO_TRANSACAO where TIPO_TRANSACAO = ") +
                           QuotedStr(pTipoTransacao));
    sdsAux->Open();
    // The attendance type starts as P. Subtype A wins over the workshop flag, so subtype A with
    // UTILIZA_OFICINA S still sends A; S alone gives O, and a transaction not found keeps P.
    QString tipo = QStringLiteral("P");
    if (!sdsAux->IsEmpty()) {
        if (sdsAux->FieldByName(QStringLiteral("SUBTIPO_TRANSACAO"))->AsString() == u"A")
            tipo = QStringLiteral("A");
        else if (sdsAux->FieldByName(QStringLiteral("UTILIZA_OFICINA"))->AsString() == u"S")
            tipo = QStringLiteral("O");
    }
    sdsAux->Close();
    requisicao.TipoAtendimento = tipo;

    // The JSON is built only after TipoAtendimento is set, so both the request and the log carry
    // it.
    const QString json = requisicao.AsJSON(false, false);
    Registra(QStringLiteral("Inicio Inserção BiTributação - Nota : ") +
                 FloatToStr(pNumeroNotaFiscal) + QStringLiteral(" Série: ") + pSerieNotaFiscal,
             QStringLiteral(" Tipo Transação : ") + pTipoTransacao + QStringLiteral(" Contador: ") +
                 QString::number(pContador));
    Registra(QStringLiteral("JSON Envio:"), json);

    // A failed request answers with an error text, not a reply: the reply
    // then keeps its non-zero code and no message, and nothing is shown
    // (the client has logged the failure).
    try {
        retorno.AssignFromJSON(cliente.GravaNotaPecPecaDuasTributacoes(json));
    } catch (const EConvertError &) {
    }
    if (retorno.Codigo != 0 && !retorno.Mensagem.isEmpty())
        MensagemDlg(QStringLiteral("Ocorreu algum erro na inclusão da tabela da BiTributação!\r\n"
                                   "Veja detalhes no arquivo de log: ") +
                        TBitributacaoMetodos::ArquivoLog() + QStringLiteral(" - \r\n") +
                        retorno.Mensagem,
                    mtWarning, mbOK, 0);
}

// Reads the request's part line from OFI_PECA_OS for attendance O, or else from the requested
// parts. It passes that line's item and quantity to GravaOficinaMaisTrib. Only the first row is
// used, and no row means nothing is written.
void TdmFuncoesGerais::ChamaGravaOSPecPecaDuasTributacoes(
    TNFRequest_Bitrib_Oficina *sLcClasseBitTribut)
{
    TNFRequest_Bitrib_Oficina &r = *sLcClasseBitTribut;
    Registra(QStringLiteral("Oficina - Inicio Inserção BiTributação - Nro.Contato : ") +
                 QString::number(r.Contato) + QStringLiteral(" NroOS: ") +
                 QString::number(r.NroDocumento),
             QStringLiteral(" Nro. Solicitacao : ") + QString::number(r.NroSolicitacao) +
                 QStringLiteral(" Tipo Atendimento: ") + r.TipoAtendimento);

    const QString filtro = QStringLiteral(" where EMPRESA = %1 and REVENDA = %2 and CONTATO = %3")
                               .arg(r.Empresa)
                               .arg(r.Revenda)
                               .arg(r.Contato);
    QString sql;
    // For attendance O the order number also narrows the query; other types match on contact and
    // solicitation only.
    if (r.TipoAtendimento == u"O")
        sql = QStringLiteral("select * from OFI_PECA_OS") + filtro +
              QStringLiteral(" and NRO_OS = %1 and NRO_SOLICITACAO = %2")
                  .arg(r.NroDocumento)
                  .arg(r.NroSolicitacao);
    else
        sql = QStringLiteral("select ITEM_ESTOQUE, QUANTIDADE, NRO_LANCAMENTO"
                             " from OFI_PECA_SOLICITADA") +
              filtro + QStringLiteral(" and NRO_SOLICITACAO = %1").arg(r.NroSolicitacao);
    cdsAux->Close();
    cdsAux->SetCommandText(sql);
    cdsAux->Open();
    if (cdsAux->IsEmpty()) {
        cdsAux->Close();
        return;
    }
    const int lancamento = cdsAux->FieldByName(QStringLiteral("NRO_LANCAMENTO"))->AsInteger();
    const int item = cdsAux->FieldByName(QStringLiteral("ITEM_ESTOQUE"))->AsInteger();
    const double quantidade = cdsAux->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat();
    cdsAux->Close();
    // This writes into the caller's request, so GravaOficinaMaisTrib reuses this launch number
    // rather than taking a new one.
    r.NroLancamento = lancamento;
    GravaOficinaMaisTrib(sLcClasseBitTribut, item, quantidade);
}

// Counts estimate tie rows for the request's contact and solicitation with the given estimate and
// launch number; the item number is only logged. A copy of the request carries the estimate
// number, so the caller's NroDocumento is left as it was.
bool TdmFuncoesGerais::VerificaSeJaTemLancamentoNoOrcamento(
    int pOrcamento, int pNroLancamento, int pItemEstoque,
    TNFRequest_Bitrib_Oficina *sLcClasseBitTribut)
{
    TNFRequest_Bitrib_Oficina r;
    r.Empresa = sLcClasseBitTribut->Empresa;
    r.Revenda = sLcClasseBitTribut->Revenda;
    r.Contato = sLcClasseBitTribut->Contato;
    r.NroSolicitacao = sLcClasseBitTribut->NroSolicitacao;
    r.NroDocumento = pOrcamento;
    const QString sql = QStringLiteral("select count(*) from OFI_ORCAMENTO_MAISTRIB") +
                        ChaveRequisicao(r, "NRO_ORCAMENTO", pNroLancamento);
    Registra(QStringLiteral("SELECT  OFI_ORCAMENTO_MAISTRIB "),
             QStringLiteral(" ITEM:") + QString::number(pItemEstoque) +
                 QStringLiteral(" Comando = ") + sql);
    return dmConexao->ExecutaSQLInteger(sql) > 0;
}

// Returns the quantity drawn from one incoming line, bounded by that line's balance; balance 3
// against a request of 5 gives 3. An order lowers the balance, but an estimate only records the
// tie. An estimate already tied returns the request unchanged, and finding no line returns 0.
double TdmFuncoesGerais::GravaOficinaMaisTrib(TNFRequest_Bitrib_Oficina *sLcClasseBitTribut,
                                              int pItemEstoque, double pQuantidade)
{
    const TNFRequest_Bitrib_Oficina &r = *sLcClasseBitTribut;
    const bool ordem = r.TipoAtendimento == u"O";
    Registra(QStringLiteral("Oficina - Inicio Inserção BiTributação - Nro.Contato : ") +
                 QString::number(r.Contato) + QStringLiteral(" NroOS: ") +
                 QString::number(r.NroDocumento),
             QStringLiteral(" Nro. Solicitacao : ") + QString::number(r.NroSolicitacao) +
                 QStringLiteral(" Nro. Lançamento : ") + QString::number(r.NroLancamento) +
                 QStringLiteral(" Tipo Atendimento: ") + r.TipoAtendimento);
    double quantidade = 0;

    const QString sqlLinhas = SqlLinhasDisponiveis(r.Empresa, r.Revenda, pItemEstoque);
    Registra(QStringLiteral("SQL Da procedure TdmFuncoesGerais.GravaOficinaMaisTrib = "),
             sqlLinhas);
    // With no available line, nothing is numbered or written.
    const QList<TLinhaEntrada> linhas = LeLinhas(cdsAux, sqlLinhas);
    if (linhas.isEmpty())
        return 0;

    // Inside the caller's transaction the number is taken there too: the
    // server hands out no number past an open transaction, and the
    // numerator then commits or rolls back with the caller's rows.
    int lancamento = r.NroLancamento;
    // A launch number of zero or less means none was assigned yet. A new one comes from the
    // session company's numerator, keyed by table and document number: order 15 asks OFI_PECA_OS
    // with field "15".
    if (lancamento <= 0) {
        const QString tabela =
            ordem ? QStringLiteral("OFI_PECA_OS") : QStringLiteral("OFI_ORCAMENTO_MAISTRIB");
        const QString campo = QString::number(r.NroDocumento);
        lancamento =
            dmConexao->EmTransacao()
                ? dmGeral->BuscaProximoNumeroTran(dmConexao->SQLConnection, Aplicacao->Empresa(),
                                                  Aplicacao->Revenda(), tabela, campo, 1)
                : dmGeral->BuscaProximoNumero(Aplicacao->Empresa(), Aplicacao->Revenda(), tabela,
                                              campo, 1);
    }

    // Writes one tie row from the request's keys, the launch number chosen above and the given
    // line's columns; a failed insert throws out of the method.
    const auto insere = [&](const char *tabela, const char *documento, const TLinhaEntrada &linha) {
        const QString sql =
            QStringLiteral("insert into %1 (EMPRESA, REVENDA, %2, NRO_LANCAMENTO, CONTATO,"
                           " NRO_SOLICITACAO, %3) values (%4, %5, %6, %7, %8, %9, %10)")
                .arg(QLatin1String(tabela), QLatin1String(documento), QLatin1String(kColunasLinhaE))
                .arg(r.Empresa)
                .arg(r.Revenda)
                .arg(r.NroDocumento)
                .arg(lancamento)
                .arg(r.Contato)
                .arg(r.NroSolicitacao)
                .arg(ValoresLinhaE(linha));
        Registra(ordem ? QStringLiteral("INSERT OFI_PECA_OS_MAISTRIB")
                       : QStringLiteral("INSERT OFI_ORCAMENTO_MAISTRIB "),
                 QStringLiteral(" ITEM:") + QString::number(pItemEstoque) +
                     QStringLiteral(" comando = ") + sql);
        ExecutaOuFalha(sql);
    };

    if (ordem) {
        // The tie is written once per order line, while every call takes
        // its quantity from the oldest available line. The tie and the
        // lowering stand or fall together, so that a lowering that failed
        // leaves no tie behind and the next call does both again; inside
        // the caller's transaction only this step is undone.
        const TLinhaEntrada &linha = linhas.first();
        // Only the oldest line is used, and no quantity is taken from the next one: balance 2
        // against a request of 5 lowers 2 and returns 2.
        quantidade = std::min(linha.QtdeSaldo, pQuantidade);
        TPassoTransacao passo(QStringLiteral("OFICINA_MAISTRIB"));
        const QString existe = QStringLiteral("select count(*) from OFI_PECA_OS_MAISTRIB") +
                               ChaveRequisicao(r, "NRO_OS", lancamento);
        if (dmConexao->ExecutaSQLInteger(existe) <= 0)
            insere("OFI_PECA_OS_MAISTRIB", "NRO_OS", linha);
        SubtraiSaldo(linha, pItemEstoque, quantidade);
        // Reached only when both the insert (or the existing tie) and the lowering have returned
        // without throwing.
        passo.Confirma();
    } else {
        // An estimate already tied for this launch gets no new row and answers with the requested
        // quantity.
        if (VerificaSeJaTemLancamentoNoOrcamento(r.NroDocumento, lancamento, pItemEstoque,
                                                 sLcClasseBitTribut))
            return pQuantidade;
        for (const TLinhaEntrada &linha : linhas) {
            // A line a requested part of the estimate already draws on.
            const QString usada =
                QStringLiteral(
                    "select count(*) from OFI_PECA_SOLICITADA OPS, OFI_ORCAMENTO_MAISTRIB OOM"
                    " where OOM.EMPRESA = OPS.EMPRESA and OOM.REVENDA = OPS.REVENDA"
                    " and OOM.CONTATO = OPS.CONTATO and OOM.NRO_SOLICITACAO = OPS.NRO_SOLICITACAO"
                    " and OOM.NRO_LANCAMENTO = OPS.NRO_LANCAMENTO"
                    " and OPS.EMPRESA = %1 and OPS.REVENDA = %2 and OPS.CONTATO = %3"
                    " and OPS.ITEM_ESTOQUE = %4 and OPS.SITUACAO = 1 and OOM.NRO_ORCAMENTO = %5"
                    " and OOM.NUMERO_NOTA_FISCAL_E = %6 and OOM.SERIE_NOTA_FISCAL_E = %7"
                    " and OOM.TIPO_TRANSACAO_E = %8 and OOM.CONTADOR_E = %9")
                    .arg(r.Empresa)
                    .arg(r.Revenda)
                    .arg(r.Contato)
                    .arg(pItemEstoque)
                    .arg(r.NroDocumento)
                    .arg(linha.NumeroNotaFiscal)
                    .arg(QuotedStr(linha.SerieNotaFiscal), QuotedStr(linha.TipoTransacao))
                    .arg(linha.Contador);
            // A line already drawn on by a requested part of this estimate in situation 1 is
            // skipped, so the next-oldest line is tied instead.
            if (dmConexao->ExecutaSQLInteger(usada) > 0)
                continue;
            insere("OFI_ORCAMENTO_MAISTRIB", "NRO_ORCAMENTO", linha);
            // The loop stops at the first tie, so each call writes at most one estimate row. When
            // every line is skipped the quantity stays 0.
            quantidade = std::min(linha.QtdeSaldo, pQuantidade);
            break;
        }
    }
    Registra(QStringLiteral("QUANTIDADE POR NF ENTRADA "), FloatToStr(quantidade));
    return quantidade;
}

// Opens the available lines through the connection and gives ownership to the caller; a failed
// query throws with the connection's message.
std::unique_ptr<TClientDataSet>
TdmFuncoesGerais::BuscaQtdDisponivel_PecPecaDuasTributacoes(int Empresa, int Revenda,
                                                            int pItemEstoque)
{
    TClientDataSet *cds = nullptr;
    if (!dmConexao->RetornaDataset(cds, SqlLinhasDisponiveis(Empresa, Revenda, pItemEstoque)))
        throw Exception(dmConexao->GetMensagemErro());
    return std::unique_ptr<TClientDataSet>(cds);
}

// Ties an outgoing invoice item to the first row of either the caller's statement or the default
// query, and writes the reference. With the default query the quantity is bounded by the line's
// balance, so 4 requested against 2.5 gives 2.5; with the caller's statement the request is used
// as given. Finding no row returns 100000 and writes nothing.
double TdmFuncoesGerais::GravaFatMovimentoItemReferencia(
    TNFRequest_bitributacao *sLcClasseBitTribut, int pItemEstoque, int pOrdem, double pQuantidade,
    TClientDataSet * /*cdsConsultaInvent*/, const QString &pComandText, const QString &pOpcao)
{
    const TNFRequest_bitributacao &n = *sLcClasseBitTribut;
    std::unique_ptr<TClientDataSet> consulta;
    if (!pComandText.isEmpty()) {
        TClientDataSet *cds = nullptr;
        if (!dmConexao->RetornaDataset(cds, pComandText))
            throw Exception(dmConexao->GetMensagemErro());
        consulta.reset(cds);
    } else {
        consulta = BuscaQtdDisponivel_PecPecaDuasTributacoes(n.Empresa, n.Revenda, pItemEstoque);
    }
    if (consulta->IsEmpty()) {
        Registra(QStringLiteral("Nao localizamos nota de entrada do item : "),
                 QString::number(pItemEstoque));
        return 100000;
    }
    consulta->First();
    const TLinhaEntrada linha = LeLinha(*consulta);
    // The dataset is freed once the first row is copied; no further rows are read.
    consulta.reset();
    const double quantidade =
        pComandText.isEmpty() ? std::min(pQuantidade, linha.QtdeSaldo) : pQuantidade;

    // The invoice number is held as a double and written with no decimals, so 1234.0 goes in as
    // 1234.
    const QString sql =
        QStringLiteral("insert into FAT_MOVIMENTO_ITEM_REFERENCIA (EMPRESA, REVENDA,"
                       " NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ORDEM,"
                       " REF_EMPRESA, REF_REVENDA, REF_NUMERO_NOTA_FISCAL, REF_SERIE_NOTA_FISCAL,"
                       " REF_TIPO_TRANSACAO, REF_CONTADOR, REF_ORDEM, REF_ITEM_NF) values"
                       " (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15)")
            .arg(n.Empresa)
            .arg(n.Revenda)
            .arg(QString::number(n.NumeroNotaFiscal, 'f', 0), QuotedStr(n.SerieNotaFiscal),
                 QuotedStr(n.TipoTransacao))
            .arg(n.Contador)
            .arg(pOrdem)
            .arg(linha.Empresa)
            .arg(linha.Revenda)
            .arg(linha.NumeroNotaFiscal)
            .arg(QuotedStr(linha.SerieNotaFiscal), QuotedStr(linha.TipoTransacao))
            .arg(linha.Contador)
            .arg(linha.OrdemItemNf)
            .arg(pItemEstoque);
    Registra(QStringLiteral("SQL inclusão na FAT_MOVIMENTO_ITEM_REFERENCIA : "), sql);
    // The reference and the lowering stand or fall together: a reference
    // that was not written lowers no balance, and a lowering that failed
    // leaves no reference behind for the next call to collide with. Inside
    // the caller's transaction only this step is undone.
    TPassoTransacao passo(QStringLiteral("ITEM_REFERENCIA"));
    ExecutaOuFalha(sql);
    // With option E the reference is written but no balance is lowered, and the computed quantity
    // is still returned.
    if (pOpcao != u"E")
        SubtraiSaldo(linha, pItemEstoque, quantidade);
    passo.Confirma();
    return quantidade;
}

// At a cash closing, each counter attendance of that date in situation N that is tied to an
// incoming line gives its quantity back to that line and is deleted. A row that fails is reported
// and left as it was, while the others go on. The cash number must parse as an integer, and the
// date is checked as a literal for the session's database before it goes into the SQL.
void TdmFuncoesGerais::VerificaAtendemintosBalcaoPendentes(const QString &sPCaixa,
                                                           const QString &sPDataCaixa)
{
    const int caixa = StrToInt(sPCaixa);
    if (!ListaSqlVeiculos::LeLiteralData(sPDataCaixa, Aplicacao->BancoDados()).isValid())
        throw EConvertError(
            QStringLiteral("'%1' não é uma data SQL válida para o banco de dados da sessão")
                .arg(sPDataCaixa));
    const int empresa = Aplicacao->Empresa();
    const int revenda = Aplicacao->Revenda();

    struct TPendente {
        int Contato;
        int ItemEstoque;
        double Quantidade;
        int Empresa, Revenda, Numero, Contador, Ordem;
        QString Serie, Tipo;
    };
    // All rows are copied and cdsAux is closed before any write. The writes below then run from
    // these copies on the transaction dataset, not on an open query.
    QList<TPendente> pendentes;
    cdsAux->Close();
    cdsAux->SetCommandText(
        QStringLiteral(
            "select FFC.CAIXA, CC.DTA_CONTATO, CC.CONTATO, PBB.SITUACAO,"
            " PBB.EMPRESA_NOTA_FISCAL_E, PBB.REVENDA_NOTA_FISCAL_E, PBB.NUMERO_NOTA_FISCAL_E,"
            " PBB.SERIE_NOTA_FISCAL_E, PBB.TIPO_TRANSACAO_E, PBB.CONTADOR_E, PBB.ORDEM_ITEM_NF_E,"
            " PBB.ITEM_ESTOQUE, PBB.QUANTIDADE"
            " from FAT_FRENTE_CAIXA FFC, CAC_CONTATO CC, PEC_PECA_BALCAO PBB"
            " where CC.EMPRESA = %1 and CC.REVENDA = %2 and PBB.EMPRESA = %1"
            " and PBB.REVENDA = %2 and FFC.EMPRESA = %1 and FFC.REVENDA = %2"
            " and CC.DTA_CONTATO = %3 and PBB.ATENDE_BALCAO = CC.CONTATO"
            " and PBB.SITUACAO = 'N' and PBB.NUMERO_NOTA_FISCAL_E is not null"
            " and FFC.CAIXA = %4")
            .arg(empresa)
            .arg(revenda)
            .arg(sPDataCaixa.trimmed())
            .arg(caixa));
    cdsAux->Open();
    for (cdsAux->First(); !cdsAux->Eof(); cdsAux->Next()) {
        const auto campo = [&](const char *nome) {
            return cdsAux->FieldByName(QLatin1String(nome));
        };
        pendentes << TPendente{campo("CONTATO")->AsInteger(),
                               campo("ITEM_ESTOQUE")->AsInteger(),
                               campo("QUANTIDADE")->AsFloat(),
                               campo("EMPRESA_NOTA_FISCAL_E")->AsInteger(),
                               campo("REVENDA_NOTA_FISCAL_E")->AsInteger(),
                               campo("NUMERO_NOTA_FISCAL_E")->AsInteger(),
                               campo("CONTADOR_E")->AsInteger(),
                               campo("ORDEM_ITEM_NF_E")->AsInteger(),
                               campo("SERIE_NOTA_FISCAL_E")->AsString(),
                               campo("TIPO_TRANSACAO_E")->AsString()};
    }
    cdsAux->Close();

    const QString form = QStringLiteral("Encerramento do Caixa");
    const auto mostra = [&](const QString &mensagem, const QString &sql, const QString &erro) {
        dmGeral->MensagemErro(form, mensagem, sql, erro, Aplicacao->Usuario(), empresa, revenda,
                              Aplicacao->DataHora(false, true));
    };
    TSQLDataSetVorn *sds = dmConexao->sdsTransacao;
    // A row's give-back and its removal stand or fall together: a savepoint
    // (inside the caller's transaction, or a transaction of its own when
    // there is none) undoes the row alone, so a failure neither loses the
    // quantity nor gives it back twice at the next closing.
    const QString ponto = QStringLiteral("BALCAO_PENDENTE");
    for (const TPendente &p : pendentes) {
        const QString update =
            QStringLiteral("update PEC_PECA_DUAS_TRIBUTACOES set QTDE_SALDO = QTDE_SALDO + %1"
                           " where EMPRESA = %2 and REVENDA = %3 and ORDEM_ITEM_NF = %4"
                           " and NUMERO_NOTA_FISCAL = %5 and SERIE_NOTA_FISCAL = %6"
                           " and TIPO_TRANSACAO = %7 and CONTADOR = %8")
                .arg(TextoQuantidade(p.Quantidade, "#########0.00"))
                .arg(p.Empresa)
                .arg(p.Revenda)
                .arg(p.Ordem)
                .arg(p.Numero)
                .arg(QuotedStr(p.Serie), QuotedStr(p.Tipo))
                .arg(p.Contador);
        const QString del =
            QStringLiteral("delete from PEC_PECA_BALCAO where EMPRESA_NOTA_FISCAL_E = %1"
                           " and REVENDA_NOTA_FISCAL_E = %2 and ORDEM_ITEM_NF_E = %3"
                           " and NUMERO_NOTA_FISCAL_E = %4 and SERIE_NOTA_FISCAL_E = %5"
                           " and TIPO_TRANSACAO_E = %6 and CONTADOR_E = %7"
                           " and ATENDE_BALCAO = %8")
                .arg(p.Empresa)
                .arg(p.Revenda)
                .arg(p.Ordem)
                .arg(p.Numero)
                .arg(QuotedStr(p.Serie), QuotedStr(p.Tipo))
                .arg(p.Contador)
                .arg(p.Contato);
        // If a savepoint command itself fails, it throws and the remaining rows are not processed.
        ExecutaOuFalha(QStringLiteral("SAVEPOINT ") + ponto);
        QString falhou, mensagem, erro;
        for (const auto &[sql, texto] :
             {std::pair{update, QStringLiteral("Erro ao atualizar a quantidade de saldo da "
                                               "tabela PEC_PECA_DUAS_TRIBUTACOES")},
              std::pair{del, QStringLiteral("Erro deletar os Atendimentos de Balcão, da tabela "
                                            "PEC_PECA_BALCAO, que não foram enviados ao Frente "
                                            "de Caixa!")}}) {
            try {
                sds->SetCommandText(sql);
                sds->ExecSQL();
            } catch (const std::exception &e) {
                // The first statement that throws stops the pair, and its SQL, message and error
                // are kept for the report.
                falhou = sql;
                mensagem = texto;
                erro = TextoDoErro(e);
                break;
            }
        }
        if (!falhou.isEmpty())
            ExecutaOuFalha(QStringLiteral("ROLLBACK TO SAVEPOINT ") + ponto);
        // The savepoint is released whether or not the row was rolled back, and the user is told
        // only after that.
        ExecutaOuFalha(QStringLiteral("RELEASE SAVEPOINT ") + ponto);
        if (!falhou.isEmpty())
            mostra(mensagem, falhou, erro);
    }
}

// Prorates a movement's values to the double-taxation quantity and writes each as text with two
// decimals. Each share is value ÷ movement quantity × double-taxation quantity, passed through
// ArredondaCasas(-2, …); value 100, movement 4 and quantity 1 give 25.00. The two rates are copied
// without prorating.
void TdmFuncoesGerais::GeraCamposParaTabelaDetalhe(
    double pQuantidadeMovto, double pQtdPecPecaDuasTributacoes, double pValorICMS_Outros,
    double pAliqICMS_Outros, double pBaseICMS_Outros, double pOutros, double pIsento,
    double pValorICMS, double pAliqICMS, double pBaseICMS, double pValorICMSRet,
    double pBaseICMSRet, double pBasePis, double pValorPis, double pBaseCofins, double pValorCofins,
    double pCustoComICMSret, double pCustoSemICMSret, QString &pValorICMS_Outros_str,
    QString &pAliqICMS_Outros_str, QString &pBaseICMS_Outros_str, QString &pOutros_str,
    QString &pIsento_str, QString &pValorICMS_str, QString &pAliqICMS_str, QString &pBaseICMS_str,
    QString &pValorICMSRet_str, QString &pBaseICMSRet_str, QString &pBasePis_Str,
    QString &pValorPis_str, QString &pBaseCofins_str, QString &pValorCofins_str,
    QString &pCustoComICMSret_str, QString &pCustoSemICMSret_str)
{
    const auto texto = [](double v) { return TextoQuantidade(v, "##0.00"); };
    // Every share is computed before any text is written, so a zero
    // movement quantity leaves the caller's texts as they were.
    const auto parte = [&](double valor) {
        // A zero, negative or NaN value gives 0.00 without dividing.
        if (!(valor > 0))
            return 0.0;
        // The zero test comes after the positive test, so a zero movement quantity throws only
        // when some value is positive.
        if (pQuantidadeMovto == 0)
            throw EZeroDivide();
        return ArredondaCasas(-2, std::fabs(valor) / pQuantidadeMovto * pQtdPecPecaDuasTributacoes);
    };
    const std::array<double, 14> partes{
        parte(pValorICMS_Outros), parte(pBaseICMS_Outros), parte(pOutros),
        parte(pIsento),           parte(pValorICMS),       parte(pBaseICMS),
        parte(pValorICMSRet),     parte(pBaseICMSRet),     parte(pBasePis),
        parte(pValorPis),         parte(pBaseCofins),      parte(pValorCofins),
        parte(pCustoComICMSret),  parte(pCustoSemICMSret)};
    // Pairs with partes by position, so both lists must keep the same order; the two rates are in
    // neither list.
    const std::array<QString *, 14> destinos{
        &pValorICMS_Outros_str, &pBaseICMS_Outros_str, &pOutros_str,       &pIsento_str,
        &pValorICMS_str,        &pBaseICMS_str,        &pValorICMSRet_str, &pBaseICMSRet_str,
        &pBasePis_Str,          &pValorPis_str,        &pBaseCofins_str,   &pValorCofins_str,
        &pCustoComICMSret_str,  &pCustoSemICMSret_str};
    for (size_t i = 0; i < partes.size(); ++i)
        *destinos[i] = texto(partes[i]);
    pAliqICMS_Outros_str = texto(pAliqICMS_Outros);
    pAliqICMS_str = texto(pAliqICMS);
}
