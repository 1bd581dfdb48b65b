#pragma once

#include "TDataPacket.h"

#include <QStringList>

struct SqlResult;

// The rows of a query as the data packet a client dataset loads: each
// column becomes a field of the type its declaration (or its values) gives,
// the way the client's database layer types them: NUMBER with decimals an
// exact decimal (ftFMTBcd), other numbers integers or floats, DATE a
// date-time, VARCHAR2 a text of its declared size, CLOB a memo, BLOB a blob.
class TServerPacket
{
public:
    // keyFields: the fields flagged as the key (pfInKey), by name in any
    // case; when empty, the columns of their table's primary key are. A
    // value that does not fit its column's type raises EServerError.
    static TDataPacket FromResult(const SqlResult &result, const QStringList &keyFields);
};
