#include "TSQLDataSet.h"

#include "TSQLConnection.h"

TSQLDataSet::TSQLDataSet(QObject *owner) : TDataSet(owner)
{
    SetReadOnly(true);
}

void TSQLDataSet::SetCommandText(const QString &text)
{
    m_commandText = text;
    if (m_paramCheck)
        m_params.UpdateFromSQL(text);
}

TSQLConnection *TSQLDataSet::Connection() const
{
    if (!m_connection)
        DatabaseError(QStringLiteral("Conexão SQL não informada"));
    if (!m_connection->Connected())
        m_connection->Open();
    return m_connection;
}

TDataPacket TSQLDataSet::FetchPacket()
{
    if (m_commandText.trimmed().isEmpty())
        DatabaseError(QStringLiteral("Texto do comando SQL não informado"));
    auto cursor = Connection()->OpenCursor(m_commandText, &m_params);
    return cursor->ReadAll();
}

int TSQLDataSet::ExecSQL(bool ExecDirect)
{
    if (m_commandText.trimmed().isEmpty())
        DatabaseError(QStringLiteral("Texto do comando SQL não informado"));
    return Connection()->Execute(m_commandText, ExecDirect ? nullptr : &m_params);
}
