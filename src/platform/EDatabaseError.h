#pragma once

#include "Exception.h"

// The error the data-access layer raises (unknown field, wrong state, a
// conversion that does not fit, a statement the database refused). The text
// is meant for the user; what() gives it in UTF-8.
class EDatabaseError : public Exception
{
public:
    explicit EDatabaseError(const QString &message, int errorCode = 0);

    int ErrorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};
