/*
 * Confines a session's SQLite connection: Apply turns on defensive mode, turns off extension
 * loading, lets TGuardaSenhas prepare the connection, then installs Authorize. For each action
 * SQLite checks, Authorize first asks TGuardaSenhas; when that gives an answer it is returned as
 * is. Otherwise Refusal decides, an empty text meaning allowed. A refusal's text is stored on the
 * TSqliteDatabase so the failing statement reports it. TLeituraSenhas keeps a per-thread count
 * that Ativa reads.
 */
#include "TSessionConfinement.h"

#include "TGuardaSenhas.h"
#include "TSqliteDatabase.h"

#include <QByteArray>

#include <sqlite3.h>

namespace
{

const QString kRecusa = QStringLiteral("Instrução recusada pelo servidor de aplicação: ");

// Pragmas that only read a table's structure, whatever their argument (the
// table or index they read). The dialect's catalog views and the server's
// catalog read these through their pragma tables.
bool PragmaDeEstrutura(const QByteArray &nome)
{
    // Compared after lower-casing, so "TABLE_INFO" matches too; any other name falls through to
    // false.
    static const char *const nomes[] = {"table_info", "table_xinfo", "index_list",
                                        "index_info", "index_xinfo", "foreign_key_list"};
    for (const char *n : nomes)
        if (nome == n)
            return true;
    return false;
}

// Pragmas that may be read but never set (they would be set with a value).
bool PragmaSoLeitura(const QByteArray &nome)
{
    return nome == "user_version" || nome == "foreign_keys";
}

QString Refusal(int action, const char *arg1, const char *arg2)
{
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return kRecusa + QStringLiteral("uma sessão não anexa outros arquivos de banco de dados "
                                        "nem copia ou compacta o banco (ATTACH, DETACH, VACUUM).");
    case SQLITE_PRAGMA: {
        // A null name becomes empty, which matches no list entry and so is refused.
        const QByteArray nome = QByteArray(arg1 ? arg1 : "").toLower();
        if (PragmaDeEstrutura(nome) || (PragmaSoLeitura(nome) && !arg2))
            return QString();
        return kRecusa + QStringLiteral("uma sessão não altera nem consulta as configurações do "
                                        "banco (PRAGMA %1).")
                             .arg(QString::fromUtf8(arg1 ? arg1 : ""));
    }
    case SQLITE_READ: {
        // The pragma tables (pragma_table_info...) are the pragmas read as
        // tables: the same list holds.
        const QByteArray tabela = QByteArray(arg1 ? arg1 : "").toLower();
        if (!tabela.startsWith("pragma_"))
            return QString();
        const QByteArray nome = tabela.mid(7);
        if (PragmaDeEstrutura(nome) || PragmaSoLeitura(nome))
            return QString();
        return kRecusa + QStringLiteral("uma sessão não consulta as configurações do banco (%1).")
                             .arg(QString::fromUtf8(arg1));
    }
    case SQLITE_FUNCTION:
        // For a function call, arg2 holds the function's name.
        if (arg2 && QByteArray(arg2).toLower() == "load_extension")
            return kRecusa + QStringLiteral("uma sessão não carrega extensões (load_extension).");
        // It answers the address of a tokenizer in the server's memory.
        if (arg2 && QByteArray(arg2).toLower() == "fts3_tokenizer")
            return kRecusa + QStringLiteral("uma sessão não consulta os analisadores da busca "
                                            "textual (fts3_tokenizer).");
        return QString();
    case SQLITE_REINDEX:
        // Rebuilds every index under the write lock; nothing a client needs.
        return kRecusa + QStringLiteral("uma sessão não reconstrói os índices (REINDEX).");
    // Every schema change, temporary objects included, gets the same refusal text.
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
    case SQLITE_ANALYZE:
        return kRecusa + QStringLiteral("uma sessão não altera o esquema do banco de dados "
                                        "(CREATE, DROP, ALTER).");
    default:
        return QString();
    }
}

// A count rather than a flag, so nested scopes work: when an inner one ends, the outer one still
// keeps Ativa true.
thread_local int tlLeiturasSenha = 0;

int Authorize(void *data, int action, const char *arg1, const char *arg2, const char *,
              const char *inner)
{
    QString why;
    // `data` is the TSqliteDatabase that Apply registered with the authorizer; its current
    // statement text goes to TGuardaSenhas.
    if (const std::optional<int> senha =
            TGuardaSenhas::Autoriza(action, arg1, arg2, inner,
                                    static_cast<TSqliteDatabase *>(data)->StatementText(), &why)) {
        // Any answer other than a deny passes through without a refusal reason.
        if (*senha == SQLITE_DENY)
            static_cast<TSqliteDatabase *>(data)->SetRefusalReason(why);
        return *senha;
    }
    why = Refusal(action, arg1, arg2);
    if (why.isEmpty())
        return SQLITE_OK;
    static_cast<TSqliteDatabase *>(data)->SetRefusalReason(why);
    return SQLITE_DENY;
}

} // namespace

bool TSessionConfinement::Apply(TSqliteDatabase &db, QString *error)
{
    sqlite3 *handle = db.Handle();
    const auto fail = [&](const char *what) {
        if (error)
            *error =
                QStringLiteral("Não foi possível restringir a conexão da sessão (%1): %2")
                    .arg(QLatin1String(what), handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                                     : QStringLiteral("banco fechado"));
        return false;
    };
    if (!handle)
        return fail("banco fechado");
    int on = 0;
    // The output argument reports the setting as it stands after the call; anything but 1 means
    // defensive mode did not take.
    if (sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, &on) != SQLITE_OK || on != 1)
        return fail("modo defensivo");
    // Starts at 1, so a call that leaves it unwritten counts as failure.
    int extensions = 1;
    if (sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, &extensions) !=
            SQLITE_OK ||
        extensions != 0)
        return fail("extensões");
    // On failure, TGuardaSenhas::Apply fills `error` itself, and no authorizer is installed.
    if (!TGuardaSenhas::Apply(db, error))
        return false;
    // The authorizer keeps `db`'s address, so the object must outlive the connection's statements.
    if (sqlite3_set_authorizer(handle, Authorize, &db) != SQLITE_OK)
        return fail("autorizador");
    return true;
}

TLeituraSenhas::TLeituraSenhas()
{
    ++tlLeiturasSenha;
}

TLeituraSenhas::~TLeituraSenhas()
{
    --tlLeiturasSenha;
}

bool TLeituraSenhas::Ativa()
{
    return tlLeiturasSenha > 0;
}
