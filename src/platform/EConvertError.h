#pragma once

#include <QString>

#include <stdexcept>

// Raised where a text cannot be read as the number or date a routine needs;
// callers that accept bad input catch it, the others let it reach the
// user's error handling.
class EConvertError : public std::runtime_error
{
public:
    explicit EConvertError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    const QString &Message() const { return m_message; }

private:
    QString m_message;
};
