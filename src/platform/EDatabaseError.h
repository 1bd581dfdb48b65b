#pragma once

#include <QString>

#include <stdexcept>

// The error the data-access layer raises (unknown field, wrong state, a
// conversion that does not fit, a statement the database refused). The text
// is meant for the user; what() gives it in UTF-8.
class EDatabaseError : public std::runtime_error
{
public:
    explicit EDatabaseError(const QString &message, int errorCode = 0);

    const QString &Message() const { return m_message; }
    int ErrorCode() const { return m_errorCode; }

private:
    QString m_message;
    int m_errorCode;
};
