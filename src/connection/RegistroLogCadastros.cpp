#include "RegistroLogCadastros.h"

#include "SqlQuote.h"
#include "TDataSnapConnection.h"
#include "TServicosGerais.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmConexao.h"

namespace
{

const QString kTabelaNumerador = QStringLiteral("GER_LOG_CADASTROS");
const QString kCampoNumerador = QStringLiteral("LOG_CADASTROS");

} // namespace

TRegistroLogCadastros::TRegistroLogCadastros(int empresa, int revenda, const QString &tipo,
                                             const QString &tabela)
    : FEmpresa(empresa), FRevenda(revenda), FTipo(tipo), FTabela(tabela)
{
}

bool TRegistroLogCadastros::GravaCabecalho()
{
    // Audit records are numbered for the whole installation (company 1,
    // dealership 1), whatever company the change belongs to.
    const bool dentro = dmConexao->EmTransacao();
    FNumero = dentro
                  ? TServicosGerais::BuscaProximoNumeroTran(dmConexao->SQLConnection, 1, 1,
                                                            kTabelaNumerador, kCampoNumerador, 1)
                  : TServicosGerais::BuscaProximoNumero(1, 1, kTabelaNumerador, kCampoNumerador, 1);
    const QDateTime quando = TServicosGerais::DataHoraBD(false, true);
    // Outside the session's transaction the record gets one of its own, opened
    // only now: the numbering may ask the user (another station holding the
    // numerator), and no transaction may wait on a dialog.
    if (!dentro) {
        if (!dmConexao->IniciaTransacao())
            return false;
        FTransacaoPropria = true;
    }
    const QString sql =
        QStringLiteral("insert into GER_LOG_CADASTROS (LOG_CADASTROS, EMPRESA, REVENDA, USUARIO, "
                       "DTA_ALTERACAO, TIPO_ALTERACAO, TABELA) values (%1, %2, %3, %4, %5, %6, %7)")
            .arg(QString::number(FNumero), QString::number(FEmpresa), QString::number(FRevenda),
                 QString::number(Aplicacao->Usuario()),
                 DataHoraPSql(Aplicacao->BancoDados(), quando), QuotedStr(FTipo),
                 QuotedStr(FTabela));
    FCabecalhoGravado = dmConexao->ExecutaDML(sql);
    return FCabecalhoGravado;
}

TRegistroLogCadastros::~TRegistroLogCadastros()
{
    // A record abandoned half-way (an exception passed through its writer)
    // leaves nothing behind.
    try {
        Desfaz();
    } catch (...) {
        // the channel is gone: the server rolls back a vanished session's
        // transaction itself
    }
}

void TRegistroLogCadastros::Desfaz()
{
    if (!FTransacaoPropria)
        return;
    FTransacaoPropria = false;
    // The database may have ended the transaction itself; a rollback then
    // would only replace the error text the caller is about to read.
    if (dmConexao->EmTransacao())
        dmConexao->RollbackTransacao();
}

bool TRegistroLogCadastros::GravaItem(const QString &campo, const QString &valorAnterior,
                                      const QString &valorAtual, const QString &conteudoChave)
{
    try {
        if (!FCabecalhoGravado && !GravaCabecalho()) {
            Desfaz();
            return false;
        }
        const QString sql =
            QStringLiteral("insert into GER_LOG_CADASTROS_ITENS (LOG_CADASTROS, CAMPO, "
                           "VALOR_ANTERIOR, VALOR_ATUAL, CONTEUDO_CHAVE) values (%1, "
                           "%2, %3, %4, %5)")
                .arg(QString::number(FNumero), QuotedStr(campo), QuotedStr(valorAnterior),
                     QuotedStr(valorAtual), QuotedStr(conteudoChave));
        if (!dmConexao->ExecutaDML(sql)) {
            Desfaz();
            return false;
        }
        return true;
    } catch (...) {
        Desfaz();
        throw;
    }
}

bool TRegistroLogCadastros::Conclui()
{
    if (!FTransacaoPropria)
        return true;
    FTransacaoPropria = false;
    if (dmConexao->ComitaTransacao())
        return true;
    if (dmConexao->EmTransacao())
        dmConexao->RollbackTransacao();
    return false;
}
