#pragma once

#include "TSqlResult.h"
#include "TSqliteDatabase.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One application server as the redirection service knows it.
struct TServidorRegistrado {
    QString Programa; // the kind of server ("AUXILIAR" for this program's)
    QString Host;
    QString Porta;
    QString Status;         // "A" serving, "I" not answering or stopped
    double MemUso = 0;      // memory in use on its machine, percent
    qint64 MemPrograma = 0; // the server process's resident memory, KB
    QDateTime Atualizacao;  // when it last answered
};

// The redirection service's list of application servers: one table in the
// service's own database file (which holds nothing else), one row per
// program, host and port. Each session of the service opens its own
// connection, as the application server does.
class TBancoRedirecionador
{
public:
    static inline const QString Tabela = QStringLiteral("REDIRECIONA_SERVIDOR");

    // Opens the file, creating it and the table when missing. Raises
    // EServerError when it cannot.
    TBancoRedirecionador(const QString &arquivo, int busyTimeoutMs);

    // Adds the server or, when its program, host and port are known,
    // replaces what is known of it. Raises EServerError for a value that
    // does not fit (empty program or host, a port that is no port, a
    // status other than "A" or "I").
    void Registra(const TServidorRegistrado &servidor);
    QList<TServidorRegistrado> Servidores();
    // The list as the client's server list reads it: PROGRAM, HOSTNAME,
    // PORT, STATUS, MEM_USAGE, MEM_PROGRAM, LAST_UPDATE.
    TSqlResult Lista();
    // A server that did not answer: only its status changes.
    void MarcaInativo(const TServidorRegistrado &servidor);

    TSqliteDatabase &Banco() { return m_db; }

private:
    void Executa(const QString &sql, const QVariantList &params = {}, TSqlResult *result = nullptr);

    TSqliteDatabase m_db;
};
