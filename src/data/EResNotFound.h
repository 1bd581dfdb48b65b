#pragma once

#include <QString>

#include <stdexcept>

// Raised when a resource the program asks for by name is not there.
class EResNotFound : public std::runtime_error
{
public:
    explicit EResNotFound(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    const QString &Message() const { return m_message; }

private:
    QString m_message;
};
