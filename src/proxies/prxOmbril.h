#pragma once

// The proxies of the application server's classes, one per server class.
//
// Every proxy follows one calling pattern: one command per server method,
// made and prepared on the method's first call and kept for the proxy's
// life; each call writes every parameter by ordinal (the first declared
// parameter at 0), executes, reads var and out parameters back from the
// ordinals they were written at, and reads the result from the ordinal after
// the last parameter. Nothing is caught here: channel, server and conversion
// failures reach the caller as exceptions (EWireError, TDBXError); failures
// the server handles itself come back as a false result, with the text kept
// for GetMensagemErro.
//
// Value kinds: string as text, Integer as a 32-bit integer, Boolean,
// Double, TDateTime as a date-time, an OleVariant (a client-dataset data
// packet or change log) as a data packet, objects as JSON (see
// TDSAdminClient for who owns them), a dataset as its data packet, a stream
// as its bytes, a callback as a callback value the server may call while
// the method runs.

#include "TDSAdminClient.h"
#include "TDataPacket.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QIODevice;
class QObject;
class TDBXCallback;
class TDBXCommand;
class TDBXConnection;
class TDataSet;
class TSQLConnection;
class TSQLDataSet;
class TStringList;

// ---------------------------------------------------------------------------
// TdmConexaoServer: the session's connection module on the server.
// ---------------------------------------------------------------------------

// Statements, transactions, scalar queries, the session's error text, the
// user's session row and the SQL monitor. Its methods come from the table
// MetodosConexaoServer.h, generated in the build
// (TdmConexaoServerClientMetodos.h, prxOmbrilMetodos.cpp). The module's
// published event handlers and its provider interface are in the table
// too; nothing in the client calls them through the proxy (datasets reach
// providers through their provider connection). ExecutaDMLParam's dataset
// travels as JSON and comes back as a new one, which sdsPfDataset then
// points to; the one passed in stays the caller's.
class TdmConexaoServerClient : public TDSAdminClient
{
public:
    explicit TdmConexaoServerClient(TDBXConnection *ADBXConnection);
    TdmConexaoServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner);
    // Frees the commands made so far, in the order the methods are declared.
    ~TdmConexaoServerClient() override;

#include "TdmConexaoServerClientMetodos.h"

private:
#include "TdmConexaoServerClientComandos.h"
};

// ---------------------------------------------------------------------------
// TAplicacaoServer: the server's copy of the client's session.
// ---------------------------------------------------------------------------

// The session object's values on the server: a setter per session property
// (one call, one value, nothing back), getters for the values the server
// fills in (the database user name of the connection, the NF-e settings),
// and the whole session as one data packet (AtualizaVariaveis). The methods
// of the table MetodosAplicacaoServer.h are generated from it in the build
// (TAplicacaoServerClientMetodos.h, prxOmbrilMetodos.cpp).
class TAplicacaoServerClient : public TDSAdminClient
{
public:
    explicit TAplicacaoServerClient(TDBXConnection *ADBXConnection);
    TAplicacaoServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner);
    // Frees the commands made so far, in the order the methods are declared.
    ~TAplicacaoServerClient() override;

    // The session variables (the rows of the session-packet dataset); the
    // server's Boolean answer, which no caller acts on.
    bool AtualizaVariaveis(const TDataPacket &pcdsAtualiza);
    void EncerraPID(const QString &pID);
    void ExecutaComandoWinAdm(const QString &pComando, const QString &pParametros);

#include "TAplicacaoServerClientMetodos.h"

private:
    std::unique_ptr<TDBXCommand> FAtualizaVariaveisCommand;
    std::unique_ptr<TDBXCommand> FEncerraPIDCommand;
    std::unique_ptr<TDBXCommand> FExecutaComandoWinAdmCommand;
#include "TAplicacaoServerClientComandos.h"
};

// ---------------------------------------------------------------------------
// The general modules' server classes: TdmGeralServer, TdmGeralBDServer and
// TdmFuncoesGeraisServer. Their methods come from the signature tables
// (MetodosGeralServer.h, MetodosGeralBDServer.h, MetodosFuncoesGeraisServer.h)
// that the server declares its methods from too, generated in the build
// (<class>Metodos.h, prxOmbrilMetodos.cpp); each is one command made
// on the method's first call. A dataset argument travels as its data
// packet and stays the caller's; an object as JSON (null when absent).
// ---------------------------------------------------------------------------

// The general module of the session (record numbers, database time,
// permissions, the user's session values...).
class TdmGeralServerClient : public TDSAdminClient
{
public:
    explicit TdmGeralServerClient(TDBXConnection *ADBXConnection);
    TdmGeralServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner);
    // Frees the commands made so far, in the order the methods are declared.
    ~TdmGeralServerClient() override;

#include "TdmGeralServerClientMetodos.h"

private:
#include "TdmGeralServerClientComandos.h"
};

// The server module behind the parts data module.
class TdmGeralBDServerClient : public TDSAdminClient
{
public:
    explicit TdmGeralBDServerClient(TDBXConnection *ADBXConnection);
    TdmGeralBDServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner);
    ~TdmGeralBDServerClient() override;

#include "TdmGeralBDServerClientMetodos.h"

private:
#include "TdmGeralBDServerClientComandos.h"
};

// The general-function module of the session.
class TdmFuncoesGeraisServerClient : public TDSAdminClient
{
public:
    explicit TdmFuncoesGeraisServerClient(TDBXConnection *ADBXConnection);
    TdmFuncoesGeraisServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner);
    ~TdmFuncoesGeraisServerClient() override;

#include "TdmFuncoesGeraisServerClientMetodos.h"

private:
#include "TdmFuncoesGeraisServerClientComandos.h"
};

// The server module of the suite's parts module. This program uses one of
// its methods, the origin price policy that the parts selection's figures
// need (MetodosPecaServer.h).
class TdmPecaServerClient : public TDSAdminClient
{
public:
    explicit TdmPecaServerClient(TDBXConnection *ADBXConnection);
    TdmPecaServerClient(TDBXConnection *ADBXConnection, bool AInstanceOwner);
    ~TdmPecaServerClient() override;

#include "TdmPecaServerClientMetodos.h"

private:
#include "TdmPecaServerClientComandos.h"
};
