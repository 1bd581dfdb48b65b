#pragma once

#include <QString>

#include <stdexcept>

// Raised where a file that exists cannot be opened or read; the reader does
// not handle it, so it reaches the caller's error handling, which shows or
// logs its text.
class EInOutError : public std::runtime_error
{
public:
    explicit EInOutError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    const QString &Message() const { return m_message; }

private:
    QString m_message;
};
