/*
 * Installs the trace handler on the connection only while the monitor is both attached and active.
 * It removes the handler when the monitor detaches, deactivates or is destroyed, so a connection
 * does not keep calling a monitor that is gone.
 */
#include "TSQLMonitor.h"

#include "TDataSnapConnection.h"

TSQLMonitor::TSQLMonitor(QObject *owner) : QObject(owner) {}

TSQLMonitor::~TSQLMonitor()
{
    Unhook();
}

void TSQLMonitor::SetSQLConnection(TDataSnapConnection *connection)
{
    // Attaching the same connection again returns early, so the handler is not reinstalled.
    if (connection == m_connection)
        return;
    Unhook();
    m_connection = connection;
    Hook();
}

void TSQLMonitor::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (m_active)
        Hook();
    else
        Unhook();
}

// The connection traces only while someone listens.
void TSQLMonitor::Hook()
{
    if (m_connection && m_active)
        m_connection->SetTraceHandler([this](const QString &line) { AddTrace(line); });
}

void TSQLMonitor::Unhook()
{
    if (m_connection)
        m_connection->SetTraceHandler({});
}

void TSQLMonitor::AddTrace(const QString &line)
{
    if (!m_active)
        return;
    m_traceList.Add(line);
    if (OnLogTrace)
        OnLogTrace(this);
}
