#include "PrimeiraLinhaServidor.h"

#include "DBTypes.h"
#include "EDatabaseError.h"
#include "Exception.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "udmConexao.h"

#include <memory>

std::optional<QVariantMap> PrimeiraLinhaServidor(const QString &sql)
{
    if (!dmConexao)
        throw Exception(QStringLiteral("Sem conexão com o servidor de aplicação."));
    TClientDataSet *cds = nullptr;
    if (!dmConexao->RetornaDataset(cds, sql))
        throw EDatabaseError(dmConexao->GetMensagemErro());
    // The connection module owns the dataset; whoever asked frees it.
    const std::unique_ptr<TClientDataSet> dados(cds);
    if (dados->IsEmpty())
        return std::nullopt;
    dados->First();
    QVariantMap linha;
    for (int i = 0; i < dados->FieldCount(); ++i) {
        const TField *campo = dados->Fields(i);
        if (campo->IsNull())
            linha.insert(campo->FieldName(), QVariant());
        else if (ValueKindOf(campo->DataType()) == TValueKind::Bcd)
            linha.insert(campo->FieldName(), campo->AsFloat());
        else
            linha.insert(campo->FieldName(), campo->Value());
    }
    return linha;
}
