#pragma once

#include <QJsonValue>
#include <QObject>

// An object of the client that the server may call while one of its methods
// runs. It travels to the server as a callback value (an id on the
// connection); when the server calls it, the connection runs Execute on the
// thread that made the call, which is waiting for the method's answer, and
// sends Execute's answer back before the wait goes on.
class TDBXCallback : public QObject
{
    Q_OBJECT
public:
    explicit TDBXCallback(QObject *owner = nullptr) : QObject(owner) {}

    // Arg is the server's argument; the result goes back to the server. An
    // exception reaches the server as a failed callback.
    virtual QJsonValue Execute(const QJsonValue &Arg) = 0;
};
