#pragma once

#include "WireMessage.h"
#include <QByteArray>

#include <QByteArray>
#include <QString>
#include <QStringList>

class TServerSession;

// One of the server module's statement datasets ("sdsConsulta", "sdsAux"...)
// behind a provider. Opening runs a query and reads its rows; a dataset
// whose rows fail while they are being read (a row the database refuses)
// stays open, as the platform's datasets do, and then refuses to open again
// ("open dataset") until it is closed (FechaSds). Failures that come before
// any row (a statement the database cannot prepare) leave it closed.
// Opening refuses a statement that gives no columns (an INSERT, UPDATE or
// DELETE) before it runs: the client could not load its answer, would take
// the write for a failure and send it again.
class TServerSqlDataSet
{
public:
    TServerSqlDataSet(TServerSession &session, QString name);

    const QString &Name() const { return m_name; }
    bool Active() const { return m_active; }
    void Close() { m_active = false; }

    // The fields flagged as the key of the next packets (empty: the tables'
    // primary keys).
    void SetKeyFields(const QStringList &fields) { m_keyFields = fields; }
    const QStringList &KeyFields() const { return m_keyFields; }
    // The last command this dataset ran: the table a change log goes to.
    const QString &CommandText() const { return m_commandText; }

    // Runs the command with its parameters and answers its rows as an
    // encoded data packet; closed again after a read. Raises EServerError.
    QByteArray Open(const QString &commandText, const QList<TWireProviderParam> &params);
    // The same for the answer to the call callId, whose rows stream to the
    // client in parts when they outgrow one (see TWirePacketPart): then the
    // packet answered is empty. Raises EServerError; EWireError when the
    // client cannot be reached (the query is stopped and freed first).
    QByteArray Open(const QString &commandText, const QList<TWireProviderParam> &params,
                    qint64 callId);
    // Runs a command that gives no rows. Raises EServerError.
    void Execute(const QString &commandText, const QList<TWireProviderParam> &params);

private:
    void CheckClosed() const;

    TServerSession &m_session;
    QString m_name;
    QStringList m_keyFields;
    QString m_commandText;
    bool m_active = false;
};
