#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class TDataSource;

// The rows a lookup control offers: each list dataset row's key and shown
// text, read without moving the list dataset's cursor for good.
namespace LookupList
{

struct Entry {
    QVariant key;
    QString text;
};

// Empty without a source, an open dataset or either field.
QList<Entry> Read(const TDataSource *source, const QString &keyField, const QString &listField);
// Keys read from a field and keys typed as text ("5" against 5) are the same
// key when their texts are.
bool SameKey(const QVariant &a, const QVariant &b);

} // namespace LookupList
