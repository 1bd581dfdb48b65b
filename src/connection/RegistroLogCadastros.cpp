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
    FNumero = dmConexao->EmTransacao()
                  ? TServicosGerais::BuscaProximoNumeroTran(dmConexao->SQLConnection, 1, 1,
                                                            kTabelaNumerador, kCampoNumerador, 1)
                  : TServicosGerais::BuscaProximoNumero(1, 1, kTabelaNumerador, kCampoNumerador, 1);
    const QDateTime quando = TServicosGerais::DataHoraBD(false, true);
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

bool TRegistroLogCadastros::GravaItem(const QString &campo, const QString &valorAnterior,
                                      const QString &valorAtual, const QString &conteudoChave)
{
    if (!FCabecalhoGravado && !GravaCabecalho())
        return false;
    const QString sql =
        QStringLiteral("insert into GER_LOG_CADASTROS_ITENS (LOG_CADASTROS, CAMPO, "
                       "VALOR_ANTERIOR, VALOR_ATUAL, CONTEUDO_CHAVE) values (%1, "
                       "%2, %3, %4, %5)")
            .arg(QString::number(FNumero), QuotedStr(campo), QuotedStr(valorAnterior),
                 QuotedStr(valorAtual), QuotedStr(conteudoChave));
    return dmConexao->ExecutaDML(sql);
}
