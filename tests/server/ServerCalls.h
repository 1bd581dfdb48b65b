#pragma once

#include "ServerFixture.h"
#include "SqlFailure.h"
#include "TSqliteDatabase.h"
#include "WireClientChannel.h"
#include "WireMessage.h"

#include <QDeadlineTimer>
#include <QThread>

#include <functional>

// Calls of TdmConexaoServer as the client's proxy makes them: in slots in
// declaration order, the answer's values by ordinal, the result last.
inline TWireMethodAnswer CallConexao(TWireClientChannel &channel, const QString &method,
                                     const QList<TWireValue> &in = {})
{
    return channel.Call(
        TServerFixture::MethodCall(QStringLiteral("TdmConexaoServer.") + method, in));
}

inline TWireValue Text(const QString &s)
{
    return TWireValue::FromText(s);
}

// The result of a call that must not fail: the last value (a method without
// result gives a null value); a failed call gives a text that says so.
inline TWireValue Result(const TWireMethodAnswer &answer)
{
    if (answer.Failed)
        return TWireValue::FromText(QStringLiteral("<falhou: %1>").arg(answer.ErrorText));
    return answer.Values.isEmpty() ? TWireValue() : answer.Values.last();
}

inline bool Dml(TWireClientChannel &channel, const QString &sql)
{
    return Result(CallConexao(channel, QStringLiteral("ExecutaDML"),
                              {Text(sql), TWireValue::FromBoolean(false)})) ==
           TWireValue::FromBoolean(true);
}

inline QString MensagemErro(TWireClientChannel &channel)
{
    const TWireMethodAnswer a = CallConexao(channel, QStringLiteral("GetMensagemErro"));
    return a.Failed ? QStringLiteral("<falhou: %1>").arg(a.ErrorText) : a.Values.last().AsText();
}

inline qint32 SqlInteger(TWireClientChannel &channel, const QString &sql)
{
    const TWireMethodAnswer a =
        CallConexao(channel, QStringLiteral("ExecutaSQLInteger"), {Text(sql)});
    return a.Failed ? qint32(-999999) : a.Values.last().AsInt32();
}

// Polls `done` until it holds or the deadline passes.
inline bool WaitFor(const std::function<bool()> &done, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

// One value of a query on the test's own connection.
inline QVariant DbValue(TSqliteDatabase &db, const QString &sql)
{
    TSqlResult r;
    if (const auto failure = SqlFailure([&] { db.Execute(sql, {}, &r); }))
        return QVariant(QStringLiteral("<%1>").arg(failure->Message()));
    if (r.Rows.isEmpty())
        return QVariant(QStringLiteral("<>"));
    return r.Rows.first().value(0);
}
