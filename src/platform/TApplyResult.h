#pragma once

#include <QString>
#include <QVariant>

#include <vector>

// What a provider answers to a delta: the rows it could not apply.
struct TUpdateErrorInfo {
    int Row = -1; // index of the row in the delta
    QString Message;
    QString Context;
    int ErrorCode = 0;
    // The values the database holds now, per delta column, where they differ
    // from what the client expected: VarUnassigned() (invalid) where there is
    // nothing to tell, VarNull() for a null. Empty when the row was not found.
    std::vector<QVariant> CurValues;
};

struct TApplyResult {
    int ErrorCount = 0;
    // True when the provider undid the whole apply (more errors than the
    // caller allowed, or the database ended the transaction itself): then no
    // row was applied, not even those without an error. Set by the provider
    // alone and carried as it is to the client.
    bool Aborted = false;
    std::vector<TUpdateErrorInfo> Errors;
};
