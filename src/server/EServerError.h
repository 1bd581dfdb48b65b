#pragma once

#include <QString>

#include <stdexcept>

// A failure of a server method or provider that goes back to the client as
// the call's error text (the client raises it as an exception). It ends the
// call, never the session.
class EServerError : public std::runtime_error
{
public:
    explicit EServerError(const QString &message);
    QString Message() const { return m_message; }

private:
    QString m_message;
};
