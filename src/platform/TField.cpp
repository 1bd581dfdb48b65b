/*
 * Gives field access while leaving all value storage to the owning dataset. Reads go from Raw to
 * TDataSet::ReadField, and writes go through Coerce and WriteRaw to TDataSet::WriteField. Typed
 * getters convert the raw value with ValueConv, and typed setters all end in SetValue. Kind
 * conversion and size truncation therefore happen in one place. Old, new and current values,
 * nested datasets and field order are also answered by the dataset, and SetIndex reorders the
 * dataset's field list directly.
 */
#include "TField.h"

#include "EDatabaseError.h"
#include "FormatFloat.h"
#include "FormatSettings.h"
#include "TDataSet.h"
#include "ValueConv.h"
#include "Variants.h"

TField::TField(TDataSet *dataSet, const QString &name, TFieldType type, int size, TFieldKind kind)
    : m_dataSet(dataSet), m_fieldName(name), m_dataType(type), m_valueKind(ValueKindOf(type)),
      m_kind(kind), m_size(size)
{
    // Calculated and lookup fields start with no provider flags, unlike the pfInUpdate | pfInWhere
    // default that data fields keep.
    if (kind != fkData)
        m_providerFlags = {};
}

QString TField::ClassName() const
{
    // Some types share a class name (ftString and ftFixedChar both give TStringField), and any
    // type not listed falls to TBlobField.
    switch (m_dataType) {
    case ftString:
    case ftFixedChar:
        return QStringLiteral("TStringField");
    case ftWideString:
    case ftFixedWideChar:
        return QStringLiteral("TWideStringField");
    case ftSmallint:
        return QStringLiteral("TSmallintField");
    case ftInteger:
        return QStringLiteral("TIntegerField");
    case ftWord:
        return QStringLiteral("TWordField");
    case ftAutoInc:
        return QStringLiteral("TAutoIncField");
    case ftShortint:
        return QStringLiteral("TShortintField");
    case ftByte:
        return QStringLiteral("TByteField");
    case ftLargeint:
        return QStringLiteral("TLargeintField");
    case ftLongWord:
        return QStringLiteral("TLongWordField");
    case ftBoolean:
        return QStringLiteral("TBooleanField");
    case ftFloat:
        return QStringLiteral("TFloatField");
    case ftCurrency:
        return QStringLiteral("TCurrencyField");
    case ftExtended:
        return QStringLiteral("TExtendedField");
    case ftSingle:
        return QStringLiteral("TSingleField");
    case ftBCD:
        return QStringLiteral("TBCDField");
    case ftFMTBcd:
        return QStringLiteral("TFMTBCDField");
    case ftDate:
        return QStringLiteral("TDateField");
    case ftTime:
        return QStringLiteral("TTimeField");
    case ftDateTime:
        return QStringLiteral("TDateTimeField");
    case ftTimeStamp:
        return QStringLiteral("TSQLTimeStampField");
    case ftBytes:
        return QStringLiteral("TBytesField");
    case ftVarBytes:
        return QStringLiteral("TVarBytesField");
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob:
        return QStringLiteral("TMemoField");
    case ftWideMemo:
        return QStringLiteral("TWideMemoField");
    case ftGraphic:
        return QStringLiteral("TGraphicField");
    case ftGuid:
        return QStringLiteral("TGuidField");
    default:
        return QStringLiteral("TBlobField");
    }
}

bool TField::IsBlob() const
{
    return IsBlobType(m_dataType);
}

int TField::DisplayWidth() const
{
    // An explicit width wins. Otherwise text fields use their Size (Size 40 gives 40, Size 0 gives
    // 10), and other kinds use fixed widths.
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_valueKind) {
    case TValueKind::Text:
        return m_size > 0 ? m_size : 10;
    case TValueKind::Boolean:
        return 5;
    case TValueKind::Date:
    case TValueKind::Time:
        return 10;
    case TValueKind::DateTime:
        return 18;
    default:
        return 10;
    }
}

TDataSet *TField::LookupDataSet() const
{
    return m_lookupDataSet;
}

void TField::SetLookupDataSet(TDataSet *ds)
{
    m_lookupDataSet = ds;
}

int TField::Index() const
{
    // Searches the dataset's fields by identity; gives -1 when the dataset does not list this
    // field.
    for (int i = 0; i < m_dataSet->FieldCount(); ++i) {
        if (m_dataSet->Fields(i) == this)
            return i;
    }
    return -1;
}

void TField::SetIndex(int index)
{
    auto &fields = m_dataSet->m_fields;
    const int from = Index();
    // The target is clamped into range: 99 among 5 fields becomes 4, and a negative index becomes
    // 0.
    const int to = std::clamp(index, 0, int(fields.size()) - 1);
    if (from < 0 || from == to)
        return;
    // The field is removed before it is inserted, so the target index refers to the list without
    // it. Moving from 2 to 4 among 5 fields still leaves it at position 4.
    auto moving = std::move(fields[size_t(from)]);
    fields.erase(fields.begin() + from);
    fields.insert(fields.begin() + to, std::move(moving));
}

TClientDataSet *TField::NestedDataSet() const
{
    // Only dataset fields have a nested dataset; any other type raises EDatabaseError with the
    // field's name.
    if (m_dataType != ftDataSet)
        throw EDatabaseError(
            QStringLiteral("O campo '%1' não é um campo de conjunto de dados").arg(m_fieldName));
    return m_dataSet->NestedDataSet(this);
}

QVariant TField::Raw() const
{
    return m_dataSet->ReadField(this);
}

void TField::WriteRaw(const QVariant &value)
{
    m_dataSet->WriteField(this, value);
}

QVariant TField::Coerce(const QVariant &value) const
{
    // Converts to the field's value kind first. Truncation applies only to a valid value of the
    // four string types with a positive Size: 'abcdef' into Size 4 becomes 'abcd'.
    QVariant v = ValueConv::ToKind(value, m_valueKind);
    if (v.isValid() && m_size > 0 &&
        (m_dataType == ftString || m_dataType == ftWideString || m_dataType == ftFixedChar ||
         m_dataType == ftFixedWideChar)) {
        const QString s = v.toString();
        if (s.size() > m_size)
            v = s.left(m_size);
    }
    return v;
}

bool TField::IsNull() const
{
    // Storage holds null as an invalid QVariant.
    return !Raw().isValid();
}

void TField::Clear()
{
    WriteRaw(QVariant());
}

QVariant TField::Value() const
{
    const QVariant v = Raw();
    // An invalid stored value becomes VarNull(), so callers see a null variant rather than an
    // empty one.
    return v.isValid() ? v : VarNull();
}

void TField::SetValue(const QVariant &value)
{
    WriteRaw(Coerce(value));
}

QString TField::AsString() const
{
    return ValueConv::ToText(Raw());
}

void TField::SetAsString(const QString &value)
{
    // Blank or all-space text on a non-text field clears it instead of being converted ('  ' on an
    // integer field stores null); text fields keep the text as given.
    if (m_valueKind != TValueKind::Text && value.trimmed().isEmpty()) {
        Clear();
        return;
    }
    SetValue(value);
}

QString TField::DisplayText() const
{
    // When OnGetText is set it decides the text, for null values too; the const_cast hands the
    // handler a non-const sender.
    if (OnGetText) {
        QString texto;
        OnGetText(const_cast<TField *>(this), texto, true);
        return texto;
    }
    // Without a format, and for null values, the text is the same as AsString.
    if (m_displayFormat.isEmpty() || IsNull())
        return AsString();
    switch (m_valueKind) {
    case TValueKind::Int32:
    case TValueKind::Int64:
    case TValueKind::Float:
    case TValueKind::Bcd:
        return FormatFloat(m_displayFormat, AsFloat());
    case TValueKind::Date:
    case TValueKind::Time:
    case TValueKind::DateTime:
        return FormatDateTime(m_displayFormat, AsDateTime());
    default:
        return AsString();
    }
}

int TField::AsInteger() const
{
    const QVariant v = Raw();
    // Null reads as 0 without any conversion; any other value is converted to a 32-bit integer.
    return v.isValid() ? ValueConv::ToKind(v, TValueKind::Int32).toInt() : 0;
}

void TField::SetAsInteger(int value)
{
    SetValue(value);
}

qint64 TField::AsLargeInt() const
{
    return ValueConv::ToInt64(Raw());
}

void TField::SetAsLargeInt(qint64 value)
{
    // Casting to qlonglong makes the variant carry a 64-bit value into Coerce.
    SetValue(qlonglong(value));
}

double TField::AsFloat() const
{
    return ValueConv::ToDouble(Raw());
}

void TField::SetAsFloat(double value)
{
    SetValue(value);
}

TBcd TField::AsBCD() const
{
    return ValueConv::ToBcd(Raw());
}

void TField::SetAsBCD(const TBcd &value)
{
    SetValue(QVariant::fromValue(value));
}

QDateTime TField::AsDateTime() const
{
    return ValueConv::ToDateTime(Raw());
}

void TField::SetAsDateTime(const QDateTime &value)
{
    // An invalid date-time clears the field instead of being converted.
    if (!value.isValid()) {
        Clear();
        return;
    }
    SetValue(value);
}

bool TField::AsBoolean() const
{
    return ValueConv::ToBool(Raw());
}

void TField::SetAsBoolean(bool value)
{
    SetValue(value);
}

QByteArray TField::AsBytes() const
{
    return ValueConv::ToBytes(Raw());
}

void TField::SetAsBytes(const QByteArray &value)
{
    SetValue(value);
}

QVariant TField::OldValue() const
{
    // The dataset answers this because the meaning changes inside OnReconcileError, where it gives
    // the failed row's original value.
    return m_dataSet->FieldOldValue(this);
}

QVariant TField::NewValue() const
{
    return m_dataSet->FieldNewValue(this);
}

void TField::SetNewValue(const QVariant &value)
{
    m_dataSet->SetFieldNewValue(this, value);
}

QVariant TField::CurValue() const
{
    return m_dataSet->FieldCurValue(this);
}
