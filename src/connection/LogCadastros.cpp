#include "LogCadastros.h"

#include "EDatabaseError.h"
#include "MascaraSegredos.h"
#include "RegistroLogCadastros.h"
#include "SqlQuote.h"
#include "TClientDataSet.h"
#include "TDataSet.h"
#include "TField.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "ValueConv.h"
#include "udmConexao.h"

#include <QStringList>

namespace
{

// Longer texts do not fit the item's value columns.
constexpr int kTamanhoMaximoValor = 400;

QString TextoOuNulo(const QString &texto)
{
    return texto.trimmed().isEmpty() ? QStringLiteral("null") : QuotedStr(texto);
}

[[noreturn]] void AuditoriaRecusada()
{
    throw EDatabaseError(dmConexao->GetMensagemErro());
}

} // namespace

bool GravaLogAlteracao(TDataSet *DataSet, const QString &sPfTabela, const QString &sPfChave,
                       const QString &sPfTipo, int pEmpresa, int pRevenda)
{
    if (pEmpresa == -1)
        pEmpresa = Aplicacao->Empresa();
    if (pRevenda == -1)
        pRevenda = Aplicacao->Revenda();

    const bool exclusao = sPfTipo == QLatin1String("E");
    const bool inclusao = sPfTipo == QLatin1String("I");
    // Workshop visits are audited by their department alone.
    const bool atendimento = sPfTabela == QLatin1String("OFI_ATENDIMENTO");

    TRegistroLogCadastros registro(pEmpresa, pRevenda, sPfTipo, sPfTabela);
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        const TField *campo = DataSet->Fields(i);
        if (campo->FieldKind() != fkData)
            continue;
        QString anterior = ValueConv::ToText(campo->OldValue());
        QString atual = ValueConv::ToText(campo->NewValue());
        if (exclusao)
            atual.clear();
        if (inclusao) {
            anterior.clear();
            // An insert is recorded by one item: the first field that has a
            // value (the department, for a workshop visit).
            if (atendimento) {
                if (campo->FieldName().compare(QLatin1String("DEPARTAMENTO"),
                                               Qt::CaseInsensitive) != 0)
                    atual.clear();
            } else if (registro.CabecalhoGravado()) {
                atual.clear();
            }
        }
        if (anterior.size() > kTamanhoMaximoValor || atual.size() > kTamanhoMaximoValor ||
            anterior == atual)
            continue;
        // A secret column's change is recorded, never its values.
        if (ColunaSecreta(campo->FieldName())) {
            if (!anterior.isEmpty())
                anterior = QStringLiteral("*****");
            if (!atual.isEmpty())
                atual = QStringLiteral("*****");
        }
        if (!registro.GravaItem(campo->FieldName(), anterior, atual, sPfChave))
            return false;
    }
    return registro.Conclui();
}

QString ChaveLogAlteracao(TDataSet *DataSet, const TDataSet *Linha)
{
    if (!Linha)
        Linha = DataSet;
    QStringList valores;
    const TAggregates &agregados = DataSet->Aggregates();
    for (int i = 0; i < agregados.Count(); ++i) {
        const QString nome = agregados[i]->AggregateName();
        if (!nome.contains(QLatin1String("CHAVE:")))
            continue;
        const QStringList campos = nome.section(QLatin1Char(':'), 1, 1).split(QLatin1Char(';'));
        for (const QString &campo : campos) {
            if (campo.trimmed().isEmpty())
                break;
            valores << Linha->FieldByName(campo.trimmed())->AsString();
        }
    }
    return valores.join(QLatin1Char('-'));
}

namespace
{

// The table of a dataset's audit: the name of its aggregate 0; empty when
// there is none.
QString TabelaPorAgregados(const TDataSet *DataSet)
{
    const TAggregates &agregados = DataSet->Aggregates();
    return agregados.Count() == 0 ? QString() : agregados[0]->AggregateName();
}

// Audits `linha`'s current row under the table and key fields that
// DataSet's aggregates name.
void GravaLogPorAgregados(TDataSet *DataSet, TDataSet *linha, const QString &tipo)
{
    const QString tabela = TabelaPorAgregados(DataSet);
    if (tabela.isEmpty())
        return;
    if (!GravaLogAlteracao(linha, tabela, ChaveLogAlteracao(DataSet, linha), tipo, -1, -1))
        AuditoriaRecusada();
}

} // namespace

void GravaLogAlteracaoBeforePost(TDataSet *DataSet)
{
    if (DataSet->State() == dsEdit)
        GravaLogPorAgregados(DataSet, DataSet, QStringLiteral("A"));
    else if (DataSet->State() == dsInsert)
        GravaLogPorAgregados(DataSet, DataSet, QStringLiteral("I"));
}

void GravaLogAlteracaoAfterDelete(TDataSet *DataSet, TDataSet *Copia)
{
    if (DataSet->State() != dsBrowse || TabelaPorAgregados(DataSet).isEmpty())
        return;
    // The dataset's current row is no longer the one deleted: auditing it
    // would record a row that still exists. Without a copy made before the
    // delete, the change log still holds the row until it is applied.
    if (Copia && Copia->Active() && !Copia->IsEmpty()) {
        GravaLogPorAgregados(DataSet, Copia, QStringLiteral("E"));
        return;
    }
    TDataPacket excluida = DataSet->DeletedRow();
    if (excluida.IsEmpty())
        throw EDatabaseError(QStringLiteral("A exclusão em %1 não pode ser auditada: o registro "
                                            "excluído já não está no registro de alterações.")
                                 .arg(TabelaPorAgregados(DataSet)));
    TClientDataSet linha;
    linha.SetData(std::move(excluida));
    GravaLogPorAgregados(DataSet, &linha, QStringLiteral("E"));
}

bool GravaLogErro(int PUsuario, const QString &PFormulario, const QString &PEMessage,
                  const QString &PSQL, const QString &PMensagem, int PEmpresa, int PRevenda,
                  const QString &pVornDMS)
{
    QString empresa = QStringLiteral("null");
    QString revenda = QStringLiteral("null");
    if (PEmpresa >= 1 && PRevenda >= 1) {
        empresa = QString::number(PEmpresa);
        revenda = QString::number(PRevenda);
    }
    const QString sql =
        QStringLiteral("insert into GER_LOG_ERRO (USUARIO, DTA_ERRO, FORMULARIO, EMESSAGE, SQL, "
                       "MENSAGEM, EMPRESA, REVENDA, VORN_DMS) values (%1, %2, %3, %4, %5, %6, %7, "
                       "%8, %9)")
            .arg(QString::number(PUsuario),
                 DataHoraPSql(Aplicacao->BancoDados(), Aplicacao->DataHora(false, true)),
                 TextoOuNulo(PFormulario), TextoOuNulo(PEMessage), TextoOuNulo(PSQL),
                 TextoOuNulo(PMensagem), empresa, revenda, QuotedStr(pVornDMS));
    return dmConexao->ExecutaDML(sql);
}
