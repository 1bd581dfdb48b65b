#pragma once

#include "TDataSource.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>

// An edit that completes from a list dataset: the user types a row's
// ListField text and the control stands for that row's KeyField, its
// LookupValue. Setting LookupValue shows the text of the row with that key;
// text that names no row leaves LookupValue empty.
class TJvDBLookupEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TJvDBLookupEdit(QWidget *parent = nullptr);

    TDataSource *ListSource() const { return m_listSource; }
    void SetListSource(TDataSource *source);
    const QString &KeyField() const { return m_keyField; }
    void SetKeyField(const QString &name) { m_keyField = name; }
    const QString &ListField() const { return m_listField; }
    void SetListField(const QString &name) { m_listField = name; }

    // The key as text; "" when the text names no row.
    QString LookupValue() const { return m_lookupValue; }
    // "" clears the control; a key no row holds is kept and shows nothing.
    void SetLookupValue(const QString &value);
    QString Text() const { return text(); }

signals:
    void LookupValueChanged();

private:
    void TextEdited(const QString &text);

    QPointer<TDataSource> m_listSource;
    QString m_keyField, m_listField;
    QString m_lookupValue;
};
