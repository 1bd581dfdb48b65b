#pragma once

#include "TStringList.h"

#include <QObject>
#include <QPointer>

#include <functional>

class TDataSnapConnection;

// The SQL monitor: while Active and attached to a connection, every line the
// connection traces (each opening, server-method call and provider request)
// is appended to TraceList and OnLogTrace runs right after, with the new line
// last in the list. The list is the application's to edit, save and clear;
// the monitor never trims it.
class TSQLMonitor : public QObject
{
    Q_OBJECT
public:
    using TLogTraceEvent = std::function<void(TSQLMonitor *Sender)>;

    explicit TSQLMonitor(QObject *owner = nullptr);
    ~TSQLMonitor() override;

    TDataSnapConnection *SQLConnection() const { return m_connection; }
    // Attaches to `connection` (nullptr detaches); the previous connection
    // is let go.
    void SetSQLConnection(TDataSnapConnection *connection);
    bool Active() const { return m_active; }
    void SetActive(bool active);

    TStringList &TraceList() { return m_traceList; }
    const TStringList &TraceList() const { return m_traceList; }

    TLogTraceEvent OnLogTrace;

    // A line from the connection: ignored while inactive.
    void AddTrace(const QString &line);

private:
    void Hook();
    void Unhook();

    QPointer<TDataSnapConnection> m_connection;
    bool m_active = false;
    TStringList m_traceList;
};
