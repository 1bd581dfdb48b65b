#pragma once

#include "TClientDataSet.h"
#include "TSQLConnection.h"

#include <QPointer>

#include <memory>

class TSQLDataSet;
class TdmConexaoServerClient;

// How a module's statements reach the database: through the application
// server (tDataSnap) or on a direct database connection (tClientServer).
enum TTecnologia { tDataSnap, tClientServer };

// The data modules' statement dataset. As a client dataset it reads rows
// through its provider; ExecSQL runs its command text as one statement,
// either on the server through the connection module's server class
// (tDataSnap, which every module sets when it binds itself) or on its own
// direct connection (tClientServer, what a new one starts with). The same
// module code thus runs in three-tier and in direct mode.
class TSQLDataSetVorn : public TClientDataSet
{
    Q_OBJECT
public:
    explicit TSQLDataSetVorn(QObject *AOwner = nullptr);
    ~TSQLDataSetVorn() override;

    TTecnologia Tecnologia() const { return FTecnologia; }
    void SetTecnologia(TTecnologia value) { FTecnologia = value; }
    // Not owned. A connection that goes away leaves this empty, and the next
    // ExecSQL then fails with an exception instead of reaching freed memory.
    TSQLConnection *SQLConnection() const { return FSQLConnection; }
    void SetSQLConnection(TSQLConnection *value) { FSQLConnection = value; }

    // Runs CommandText as one statement and answers true, or raises: in
    // tDataSnap mode an exception with the server's error text when the
    // server refuses the statement; channel and database errors pass
    // unchanged. ExecDirect applies to tClientServer only.
    bool ExecSQL(bool ExecDirect = false);

    // tDataSnap: closes and reopens, so pending changes are dropped (the
    // client dataset's own refresh refuses while changes are pending).
    void Refresh() override;

private:
    TTecnologia FTecnologia = tClientServer;
    QPointer<TSQLConnection> FSQLConnection;
    // Valid only during ExecSQL.
    std::unique_ptr<TdmConexaoServerClient> xPbConexaoSC;
    std::unique_ptr<TSQLDataSet> sdsExecutaDML;
};
