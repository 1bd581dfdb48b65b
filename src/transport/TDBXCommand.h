#pragma once

#include "TDBXParameter.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QObject;
class TDBXConnection;

namespace TDBXCommandTypes
{
inline const QString DSServerMethod = QStringLiteral("DataSnap.ServerMethod");
}

// One server method made callable: its command type and text
// ("Class.Method"), prepared with the method's slots, then executed as
// often as needed. Each execution sends every slot by ordinal (out slots
// with their kind's empty value), waits for the answer and fills the var,
// out and result slots from it. A failure the server reports raises
// TDBXError with its text; a channel failure raises EWireError. Either way
// the command stays prepared for the next call.
class TDBXCommand
{
public:
    ~TDBXCommand();
    TDBXCommand(const TDBXCommand &) = delete;
    TDBXCommand &operator=(const TDBXCommand &) = delete;

    const QString &CommandType() const { return m_commandType; }
    void SetCommandType(const QString &type) { m_commandType = type; }
    const QString &Text() const { return m_text; }
    void SetText(const QString &text) { m_text = text; }

    // The method's slots in ordinal order, its result (when it has one)
    // last. Refuses another command type than a server method, a text that
    // is not "Class.Method", a result that is not last.
    void Prepare(const QList<TDBXParameterInfo> &signature);
    bool IsPrepared() const { return m_prepared; }

    int ParameterCount() const { return int(m_parameters.size()); }
    // Throws TDBXError for an ordinal the method does not have.
    TDBXParameter *Parameters(int ordinal) const;

    void ExecuteUpdate();

    // An object the command hands out in owner mode: kept until the next
    // execution or the command's end.
    void KeepObject(std::unique_ptr<QObject> object);

    TDBXConnection *Connection() const { return m_connection; }

private:
    friend class TDBXConnection;
    explicit TDBXCommand(TDBXConnection *connection);

    TDBXConnection *m_connection;
    QString m_commandType;
    QString m_text;
    bool m_prepared = false;
    std::vector<std::unique_ptr<TDBXParameter>> m_parameters;
    std::vector<std::unique_ptr<QObject>> m_kept;
};
