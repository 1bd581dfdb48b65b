#include "LookupList.h"

#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "Variants.h"

namespace LookupList
{

QList<Entry> Read(const TDataSource *source, const QString &keyField, const QString &listField)
{
    QList<Entry> rows;
    TDataSet *ds = source ? source->DataSet() : nullptr;
    if (!ds || !ds->Active() || keyField.isEmpty() || listField.isEmpty())
        return rows;
    TField *key = ds->FindField(keyField);
    TField *text = ds->FindField(listField);
    if (!key || !text)
        return rows;
    for (int i = 0; i < ds->RecordCount(); ++i) {
        ds->SetPeekRecord(i);
        rows.append({key->Value(), text->AsString()});
    }
    ds->SetPeekRecord(-1);
    return rows;
}

bool SameKey(const QVariant &a, const QVariant &b)
{
    if (VarIsNull(a) || VarIsNull(b))
        return VarIsNull(a) && VarIsNull(b);
    return a == b || a.toString() == b.toString();
}

} // namespace LookupList
