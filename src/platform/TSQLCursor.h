#pragma once

#include "TDataPacket.h"

#include <QVariant>

// The rows of one query as a connection returns them: column metadata first,
// then the rows one at a time.
class TSQLCursor
{
public:
    virtual ~TSQLCursor() = default;

    virtual int FieldCount() const = 0;
    virtual TDataPacket::Field FieldInfo(int column) const = 0;
    // Moves to the next row; false once past the last.
    virtual bool Next() = 0;
    // The current row's value in the storage type of its column (invalid for
    // null). An integer column may give a 64-bit value that does not fit in
    // 32 bits; ReadAll widens such a column.
    virtual QVariant Value(int column) const = 0;

    // Every remaining row as a data packet. Text columns of unknown size
    // take the length of their longest value.
    TDataPacket ReadAll();
};
