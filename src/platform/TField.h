#pragma once

#include "DBTypes.h"
#include "TBcd.h"
#include "TFieldDefs.h"

#include <QByteArray>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class TClientDataSet;
class TDataSet;
class TField;

// A field's own text: Text comes in empty and goes out as the text shown;
// DisplayText tells a display (true) from an edit.
using TFieldGetTextEvent = std::function<void(TField *Sender, QString &Text, bool DisplayText)>;

// One column of a dataset as the client's code reads and writes it. A field
// belongs to its dataset (created by TDataSet::CreateField, or by opening a
// dataset that has no persistent fields) and is freed with it; it holds no
// value of its own: reading and writing go to the dataset's current record
// (the edit buffer while editing, the row being calculated inside
// OnCalcFields, the failed row inside OnReconcileError).
//
// Kinds: data fields are stored columns; calculated fields are filled by the
// dataset's OnCalcFields; lookup fields show LookupResultField of the row of
// LookupDataSet whose LookupKeyFields equal this dataset's KeyFields. A data
// field of type ftDataSet is a dataset field: it stores no value (it reads
// as null and refuses a value) and gives each record a nested client
// dataset of its own, with the columns of ChildDefs.
//
// Conversions follow the client's platform: AsString of a null field is "",
// AsInteger/AsFloat of null is 0, setting "" through AsString on a
// non-text field makes it null, texts longer than Size are cut to Size.
class TField
{
public:
    TDataSet *DataSet() const { return m_dataSet; }

    const QString &FieldName() const { return m_fieldName; }
    // The component name (e.g. the dataset's name followed by the field name).
    const QString &Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const QString &label) { m_displayLabel = label; }
    QString DisplayName() const { return DisplayLabel(); }

    TFieldType DataType() const { return m_dataType; }
    TFieldKind FieldKind() const { return m_kind; }
    // The platform's class name of a field of this type ("TStringField").
    QString ClassName() const;
    bool IsBlob() const;

    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    int Precision() const { return m_precision; }
    void SetPrecision(int p) { m_precision = p; }
    bool Required() const { return m_required; }
    void SetRequired(bool r) { m_required = r; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool r) { m_readOnly = r; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool v) { m_visible = v; }
    TProviderFlags ProviderFlags() const { return m_providerFlags; }
    void SetProviderFlags(TProviderFlags f) { m_providerFlags = f; }
    int DisplayWidth() const;
    void SetDisplayWidth(int w) { m_displayWidth = w; }
    const QString &DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString &f) { m_displayFormat = f; }
    const QString &EditMask() const { return m_editMask; }
    void SetEditMask(const QString &m) { m_editMask = m; }
    const QString &ConstraintErrorMessage() const { return m_constraintErrorMessage; }
    void SetConstraintErrorMessage(const QString &m) { m_constraintErrorMessage = m; }
    bool Currency() const { return m_currency; }
    void SetCurrency(bool c) { m_currency = c; }

    // Position among the dataset's fields.
    int Index() const;
    void SetIndex(int index);

    // Lookup settings (fkLookup).
    // Not owned; forgotten when that dataset is destroyed.
    TDataSet *LookupDataSet() const;
    void SetLookupDataSet(TDataSet *ds);
    const QString &KeyFields() const { return m_keyFields; }
    void SetKeyFields(const QString &f) { m_keyFields = f; }
    const QString &LookupKeyFields() const { return m_lookupKeyFields; }
    void SetLookupKeyFields(const QString &f) { m_lookupKeyFields = f; }
    const QString &LookupResultField() const { return m_lookupResultField; }
    void SetLookupResultField(const QString &f) { m_lookupResultField = f; }

    // Dataset fields (ftDataSet): the columns of the nested rows, set before
    // the first record asks for them; and the nested dataset of the current
    // record (the record being edited or inserted), made empty with those
    // columns on first use. Each record keeps its own: after the master
    // moves, ask again. It lives as long as its record's row: until the row
    // is erased or the master is closed, emptied or reloaded; nested rows
    // given to a record whose insert is cancelled go with it.
    TFieldDefs &ChildDefs() { return m_childDefs; }
    const TFieldDefs &ChildDefs() const { return m_childDefs; }
    TClientDataSet *NestedDataSet() const;

    bool IsNull() const;
    void Clear();

    // VarNull() when null; otherwise the value in its storage type.
    QVariant Value() const;
    void SetValue(const QVariant &value);
    QVariant AsVariant() const { return Value(); }
    void SetAsVariant(const QVariant &value) { SetValue(value); }

    QString AsString() const;
    void SetAsString(const QString &value);
    QString Text() const { return AsString(); }
    void SetText(const QString &value) { SetAsString(value); }
    // The text a control shows while it is not being edited: what OnGetText
    // makes when it is set (for null values too); else the value under
    // DisplayFormat when one is set (FormatFloat for numbers, FormatDateTime
    // for dates and times), else the same text as AsString; "" for null.
    QString DisplayText() const;
    // Replaces the display text; whatever it raises reaches DisplayText's
    // caller.
    TFieldGetTextEvent OnGetText;
    int AsInteger() const;
    void SetAsInteger(int value);
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 value);
    double AsFloat() const;
    void SetAsFloat(double value);
    double AsCurrency() const { return AsFloat(); }
    void SetAsCurrency(double value) { SetAsFloat(value); }
    TBcd AsBCD() const;
    void SetAsBCD(const TBcd &value);
    // Invalid when null. A date field gives midnight; a time field the day
    // 30/12/1899 with the time.
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime &value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    QByteArray AsBytes() const;
    void SetAsBytes(const QByteArray &value);

    // The value before the row's pending change (the stored value when the
    // row has none); inside OnReconcileError, the row's original value.
    QVariant OldValue() const;
    // The current value; inside OnReconcileError, the value the failed change
    // wanted to write, or VarUnassigned() when the change left it alone.
    // Setting it there corrects the row (raCorrect).
    QVariant NewValue() const;
    void SetNewValue(const QVariant &value);
    // Inside OnReconcileError, the value the database holds now when it
    // differs from the row's original; VarUnassigned() otherwise.
    QVariant CurValue() const;

private:
    friend class TDataSet;
    TField(TDataSet *dataSet, const QString &name, TFieldType type, int size, TFieldKind kind);

    // The stored value (invalid when null) and its writer; the writer takes
    // a value already in the storage type.
    QVariant Raw() const;
    void WriteRaw(const QVariant &value);
    TValueKind Kind() const { return m_valueKind; }
    QVariant Coerce(const QVariant &value) const;

    TDataSet *m_dataSet;
    QString m_fieldName;
    QString m_name;
    QString m_displayLabel;
    TFieldType m_dataType;
    TValueKind m_valueKind;
    TFieldKind m_kind;
    int m_size;
    int m_precision = 0;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_visible = true;
    TProviderFlags m_providerFlags = TProviderFlags(pfInUpdate | pfInWhere);
    int m_displayWidth = 0;
    QString m_displayFormat;
    QString m_editMask;
    QString m_constraintErrorMessage;
    bool m_currency = false;
    QPointer<TDataSet> m_lookupDataSet;
    QString m_keyFields;
    QString m_lookupKeyFields;
    QString m_lookupResultField;
    TFieldDefs m_childDefs;

    bool m_dynamic = false; // made by opening; freed by closing
    int m_column = -1;      // stored column (data fields)
    int m_calcSlot = -1;    // calculated-value slot (calculated fields)
};
