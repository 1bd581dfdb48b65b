#pragma once

#include <QFlags>
#include <QString>

// The enumerations of the data-access layer. They keep the names the
// client's code is written with (ftString, dsEdit, ukModify, raSkip...) so
// that a step such as "when the dataset is in edit state" reads straight off
// the code; they are plain (unscoped) enumerations for that reason.

// Field data types. Storage by type (see TField): texts are QString, the
// integer kinds int (ftLargeint qint64), floats and currency double, BCD an
// exact TBcd, dates QDate, times QTime, date-times and timestamps QDateTime
// (wall-clock, no time zone), Boolean bool, binary kinds QByteArray.
// The ordinals travel in data packets: append new types at the end only.
enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd,
    ftFixedWideChar,
    ftWideMemo,
    ftShortint,
    ftByte,
    ftExtended,
    ftLongWord,
    ftSingle,
};

// How a value of a field type is held in memory and on the wire.
enum class TValueKind {
    None,
    Text,
    Int32,
    Int64,
    Boolean,
    Float,
    Bcd,
    Date,
    Time,
    DateTime,
    Bytes
};

TValueKind ValueKindOf(TFieldType type);
// True for the types a dataset can hold (every type with a value kind).
bool IsSupportedFieldType(TFieldType type);
// The type's name as the client's code spells it ("ftString").
QString FieldTypeName(TFieldType type);
// Memo and binary kinds: kept out of key comparisons and update conditions.
bool IsBlobType(TFieldType type);

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields };

enum TProviderFlag { pfInUpdate = 0x1, pfInWhere = 0x2, pfInKey = 0x4, pfHidden = 0x8 };
Q_DECLARE_FLAGS(TProviderFlags, TProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TProviderFlags)

enum TUpdateKind { ukModify, ukInsert, ukDelete };

enum TReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

enum TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };

enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

enum TIndexOption { ixPrimary = 0x1, ixUnique = 0x2, ixDescending = 0x4, ixCaseInsensitive = 0x8 };
Q_DECLARE_FLAGS(TIndexOptions, TIndexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TIndexOptions)

enum TFilterOption { foCaseInsensitive = 0x1, foNoPartialCompare = 0x2 };
Q_DECLARE_FLAGS(TFilterOptions, TFilterOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFilterOptions)

enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

enum TProviderOption { poAllowCommandText = 0x1, poReadOnly = 0x2 };
Q_DECLARE_FLAGS(TProviderOptions, TProviderOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TProviderOptions)
