#include "AuditoriaCadastro.h"

#include "EDatabaseError.h"
#include "LogCadastros.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "udmConexao.h"

namespace
{

void Audita(TDataSet *DataSet, const QString &tabela, const QString &chave, const QString &tipo)
{
    if (!GravaLogAlteracao(DataSet, tabela, chave, tipo, -1, -1))
        throw EDatabaseError(dmConexao->GetMensagemErro());
}

} // namespace

QString ChaveRegistro(const TDataSet *DataSet, const QStringList &campos)
{
    QStringList pedacos;
    for (const QString &campo : campos)
        pedacos << DataSet->FieldByName(campo)->AsString();
    return pedacos.join(u'-');
}

void AuditaGravacao(TDataSet *DataSet, const QString &tabela, const QStringList &campos)
{
    QString tipo;
    if (DataSet->State() == dsEdit)
        tipo = QStringLiteral("A");
    else if (DataSet->State() == dsInsert)
        tipo = QStringLiteral("I");
    else
        return;
    Audita(DataSet, tabela, ChaveRegistro(DataSet, campos), tipo);
}

std::unique_ptr<TClientDataSet> CopiaParaExclusao(TDataSet *DataSet)
{
    auto copia = std::make_unique<TClientDataSet>();
    copia->SetData(DataSet->Data());
    copia->SetRecNo(DataSet->RecNo());
    return copia;
}

void AplicaEAuditaExclusao(TDataSet *DataSet, TClientDataSet *copia, const QString &tabela,
                           const QStringList &campos)
{
    auto *cds = qobject_cast<TClientDataSet *>(DataSet);
    if (cds && cds->ApplyUpdates(-1) > 0) {
        cds->CancelUpdates();
        return;
    }
    if (copia)
        Audita(copia, tabela, ChaveRegistro(copia, campos), QStringLiteral("E"));
}
