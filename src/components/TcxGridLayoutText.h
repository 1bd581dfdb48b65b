#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The text our views store their layout in: one line per item, fields
// separated by single spaces, each field percent-encoded so that it holds no
// space, line break or "<". The layout is followed by the grid's
// configuration text, which opens with "<CONFIGURACAO>"; because no layout
// holds "<", the first "<CONFIGURACAO>" of a stored layout is always that
// text's start, whatever the captions or filter values hold.
namespace TcxGridLayoutText
{

QByteArray Line(const QStringList &fields);
// The lines of a layout, each split into its decoded fields; blank lines are
// skipped.
QList<QStringList> Lines(const QByteArray &layout);
// An integer field; raises EConvertError when it is not one.
int ToInt(const QString &field);

} // namespace TcxGridLayoutText
