#pragma once

#include "DBTypes.h"
#include "TApplyResult.h"
#include "TDataPacket.h"

#include <QString>

class TServerSession;

// Applies a client dataset's change log to one table of the session's
// database: each row inserted, updated or deleted where its original
// values (or its key) find it, one savepoint per row so that a row the
// database refuses (a constraint, a trigger that raises) is undone alone
// and reported with its position; once more than maxErrors rows failed
// (maxErrors >= 0), or with undoOnAnyError once any row failed, nothing of
// the change log stays and the result says Aborted. Inside the session's
// transaction the apply belongs to it; outside, it is a transaction of its
// own.
class TServerDeltaApplier
{
public:
    // `table` must be a table of the catalog (checked here). Raises
    // EServerError for a failure that is not a row's: an unknown table, a
    // change log that cannot be read, the database lost.
    static TApplyResult Apply(TServerSession &session, const QString &table,
                              const TDataPacket &delta, TUpdateMode mode, int maxErrors,
                              bool undoOnAnyError = false);
    // The texts of the rows that failed, one line each.
    static QString ErrorText(const TApplyResult &result);
};
