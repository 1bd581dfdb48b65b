#pragma once

#include <QByteArray>
#include <QWidget>

class TcxGridLevel;

// A view a grid level shows: the table, banded table and chart views. Each
// stores its layout (what the user arranged: columns, bands, sorting,
// filters, summaries, chart settings) as text it can read back and restores
// it; a view knows nothing of where layouts are kept.
class TcxCustomGridView : public QWidget
{
    Q_OBJECT
public:
    explicit TcxCustomGridView(QWidget *parent = nullptr);

    QString Name() const { return objectName(); }
    void SetName(const QString &name) { setObjectName(name); }

    // Appends the layout to `stream`. The text never holds "<".
    virtual void StoreToStream(QByteArray &stream) const = 0;
    // Applies a layout written by StoreToStream; a malformed one raises
    // EConvertError. Items the layout names take its settings; the others
    // are left as they are (callers hide the columns first so that columns
    // absent from the layout stay hidden).
    virtual void RestoreFromStream(const QByteArray &stream) = 0;

    TcxGridLevel *Level() const { return m_level; }

private:
    friend class TcxGridLevel;
    TcxGridLevel *m_level = nullptr;
};
