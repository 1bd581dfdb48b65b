#include "PeriodoTela.h"

#include "DataSetParaJSON.h"
#include "EDatabaseError.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmConexao.h"

#include <QJsonValue>
#include <QScopeGuard>

namespace PeriodoTela
{

std::unique_ptr<TClientDataSet> Consulta(const QString &sql)
{
    TClientDataSet *cds = nullptr;
    if (!dmConexao->RetornaDataset(cds, sql))
        throw EDatabaseError(dmConexao->GetMensagemErro());
    return std::unique_ptr<TClientDataSet>(cds);
}

void Executa(const QString &sql)
{
    if (!dmConexao->ExecutaDML(sql))
        throw EDatabaseError(dmConexao->GetMensagemErro());
}

int ProximoId(const QString &tabela)
{
    auto cds = Consulta(QStringLiteral("select NVL(MAX(ID), 0) + 1 PROXIMO from %1").arg(tabela));
    return cds->IsEmpty() ? 1 : cds->Fields(0)->AsInteger();
}

void Insere(const QString &tabela, const QList<QPair<QString, QVariant>> &valores)
{
    QStringList colunas;
    for (const auto &[coluna, valor] : valores)
        colunas << coluna;
    auto cds = Consulta(QStringLiteral("select %1 from %2 where 1 = 0")
                            .arg(colunas.join(QStringLiteral(", ")), tabela));
    cds->Append();
    for (const auto &[coluna, valor] : valores)
        cds->FieldByName(coluna)->SetValue(valor);
    cds->Post();
    if (!dmConexao->ApplyUpdatesMem(cds.get(), tabela, 0, QStringLiteral("ID")))
        throw EDatabaseError(dmConexao->GetMensagemErro());
}

QString FiltroPeriodo(int empresa, int revenda, int menu, const QDate &inicio, const QDate &fim,
                      const QString &alias)
{
    const QString banco = Aplicacao->BancoDados();
    return QStringLiteral("%1EMPRESA = %2 and %1REVENDA = %3 and %1MENU = %4 and %1DATA_INICIO = "
                          "%5 and %1DATA_FIM = %6")
        .arg(alias)
        .arg(empresa)
        .arg(revenda)
        .arg(menu)
        .arg(DataPSql(banco, inicio), DataPSql(banco, fim));
}

int UltimaMovimentacaoTela(int empresa, int revenda, int menu, const QDate &inicio,
                           const QDate &fim)
{
    auto cds = Consulta(
        QStringLiteral("SELECT GPV.ID ID_PERIODO FROM GER_PERIODO GP, "
                       "GER_PERIODO_MOVIMENTACAO GPV WHERE %1 AND GP.STATUS <> "
                       "'C' AND GP.ID = GPV.ID_PERIODO AND GPV.STATUS = 'G' "
                       "ORDER BY GPV.ID DESC")
            .arg(FiltroPeriodo(empresa, revenda, menu, inicio, fim, QStringLiteral("GP."))));
    return cds->IsEmpty() ? 0 : cds->Fields(0)->AsInteger();
}

QString ParaTexto(QString valorWidget)
{
    valorWidget.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return valorWidget.replace(u'\n', QStringLiteral("\r\n"));
}

QString ParaWidget(QString valorTexto)
{
    return valorTexto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString LinhasParaTexto(const QStringList &linhas)
{
    return linhas.join(QStringLiteral("\r\n"));
}

QStringList TextoParaLinhas(const QString &valor)
{
    if (valor.isEmpty())
        return {};
    QStringList linhas = ParaWidget(valor).split(u'\n');
    // A value ending in a line break ends its last line; it starts no new one.
    if (linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

QString Booleano(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

bool Inteiro(const QString &valor, int &n)
{
    bool ok = false;
    const int v = valor.trimmed().toInt(&ok);
    if (ok)
        n = v;
    return ok;
}

void CarregaJson(TDataSet *ds, const QString &json)
{
    if (!ds)
        return;
    ds->DisableControls();
    const auto reabilita = qScopeGuard([ds] { ds->EnableControls(); });
    try {
        DesserializaClientDataSet(ds, QJsonValue(json));
    } catch (...) {
        // Rows that do not fit leave the dataset as it was.
    }
}

} // namespace PeriodoTela
