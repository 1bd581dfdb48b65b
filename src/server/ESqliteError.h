#pragma once

#include "EServerError.h"

// A failure of the server's database: the statement or step that failed
// left nothing behind (SQLite undoes a failed statement; a failed COMMIT
// leaves the transaction open). It is an EServerError because a database
// failure inside a call ends that call, with this text as its error, and
// never the session.
class ESqliteError : public EServerError
{
public:
    // Code: SQLite's extended result code, -1 for a failure of the
    // database layer's own checks, TMigracoes::ArquivoMaisNovo for a file
    // made by a newer server. InFetch: the statement had started and failed
    // on a row.
    explicit ESqliteError(const QString &message, int code = -1, bool inFetch = false);

    int Code() const { return m_code; }
    // Another session held the lock past the busy timeout: trying again
    // later may succeed.
    bool IsBusy() const;
    bool InFetch() const { return m_inFetch; }
    // The same failure with `context` in front of its text.
    ESqliteError WithContext(const QString &context) const;

private:
    int m_code;
    bool m_inFetch;
};
