#pragma once

#include <QString>

#include <stdexcept>

// The base of the program's own exceptions: it carries the text meant for
// the user, so whoever shows an error reads Message() of this one class
// instead of asking each kind in turn. what() gives the same text in UTF-8
// for code that only knows std::exception.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    const QString &Message() const { return m_message; }

private:
    QString m_message;
};

// The text of an error as the user should see it: Message() of the
// program's own exceptions, what() of any other.
inline QString TextoDoErro(const std::exception &e)
{
    if (const auto *x = dynamic_cast<const Exception *>(&e))
        return x->Message();
    return QString::fromUtf8(e.what());
}
