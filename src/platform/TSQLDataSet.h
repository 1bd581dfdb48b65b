#pragma once

#include "TDataSet.h"
#include "TParams.h"

#include <QPointer>

class TSQLConnection;

// A statement with typed parameters on a TSQLConnection. Opening runs the
// command text and holds its rows (read-only); ExecSQL runs a statement that
// returns no rows. With ParamCheck (the default) setting the command text
// makes Params the ":NAME" markers of the text, keeping the type and value
// of parameters of the same name.
class TSQLDataSet : public TDataSet
{
    Q_OBJECT
public:
    explicit TSQLDataSet(QObject *owner = nullptr);

    TSQLConnection *SQLConnection() const { return m_connection; }
    void SetSQLConnection(TSQLConnection *connection) { m_connection = connection; }
    const QString &CommandText() const { return m_commandText; }
    void SetCommandText(const QString &text);
    TParams &Params() { return m_params; }
    const TParams &Params() const { return m_params; }
    bool ParamCheck() const { return m_paramCheck; }
    void SetParamCheck(bool check) { m_paramCheck = check; }
    // Kept for the client's code; the connection always reports columns.
    bool GetMetadata() const { return m_getMetadata; }
    void SetGetMetadata(bool get) { m_getMetadata = get; }

    // Runs the command text; ExecDirect runs it without parameters. Answers
    // the rows changed.
    int ExecSQL(bool ExecDirect = false);

protected:
    TDataPacket FetchPacket() override;

private:
    TSQLConnection *Connection() const;

    QPointer<TSQLConnection> m_connection;
    QString m_commandText;
    TParams m_params;
    bool m_paramCheck = true;
    bool m_getMetadata = true;
};
