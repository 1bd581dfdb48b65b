#include "DBTypes.h"

TValueKind ValueKindOf(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
    case ftOraClob:
    case ftGuid:
        return TValueKind::Text;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftShortint:
    case ftByte:
        return TValueKind::Int32;
    case ftLargeint:
    case ftLongWord:
        return TValueKind::Int64;
    case ftBoolean:
        return TValueKind::Boolean;
    case ftFloat:
    case ftCurrency:
    case ftExtended:
    case ftSingle:
        return TValueKind::Float;
    case ftBCD:
    case ftFMTBcd:
        return TValueKind::Bcd;
    case ftDate:
        return TValueKind::Date;
    case ftTime:
        return TValueKind::Time;
    case ftDateTime:
    case ftTimeStamp:
        return TValueKind::DateTime;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
        return TValueKind::Bytes;
    default:
        return TValueKind::None;
    }
}

bool IsSupportedFieldType(TFieldType type)
{
    return ValueKindOf(type) != TValueKind::None;
}

bool IsBlobType(TFieldType type)
{
    switch (type) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
    case ftOraClob:
    case ftWideMemo:
        return true;
    default:
        return false;
    }
}

QString FieldTypeName(TFieldType type)
{
    static const char *const names[] = {
        "ftUnknown",  "ftString",      "ftSmallint", "ftInteger",       "ftWord",
        "ftBoolean",  "ftFloat",       "ftCurrency", "ftBCD",           "ftDate",
        "ftTime",     "ftDateTime",    "ftBytes",    "ftVarBytes",      "ftAutoInc",
        "ftBlob",     "ftMemo",        "ftGraphic",  "ftFmtMemo",       "ftParadoxOle",
        "ftDBaseOle", "ftTypedBinary", "ftCursor",   "ftFixedChar",     "ftWideString",
        "ftLargeint", "ftADT",         "ftArray",    "ftReference",     "ftDataSet",
        "ftOraBlob",  "ftOraClob",     "ftVariant",  "ftInterface",     "ftIDispatch",
        "ftGuid",     "ftTimeStamp",   "ftFMTBcd",   "ftFixedWideChar", "ftWideMemo",
        "ftShortint", "ftByte",        "ftExtended", "ftLongWord",      "ftSingle",
    };
    const int n = int(sizeof(names) / sizeof(names[0]));
    static_assert(int(ftSingle) + 1 == int(sizeof(names) / sizeof(names[0])));
    if (int(type) < 0 || int(type) >= n)
        return QStringLiteral("ftUnknown");
    return QString::fromLatin1(names[int(type)]);
}
