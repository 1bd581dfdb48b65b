#include "TGuardaSenhas.h"

#include "ESqliteError.h"
#include "TSessionConfinement.h"
#include "TSqliteDatabase.h"

#include <QByteArray>

#include <sqlite3.h>

namespace
{

const QString kRecusa = QStringLiteral("Instrução recusada pelo servidor de aplicação: ");

struct TTabelaGuardada {
    const char *Tabela;
    const char *Gatilho;
};

// The guard triggers are the connection's own (TEMP): a client cannot make
// one of the same name, since a session cannot create triggers at all.
const TTabelaGuardada kTabelas[] = {
    {"GER_USUARIO", "ombril_guarda_senha_usuario"},
    {"GER_USUARIO_HISTORICO", "ombril_guarda_senha_historico"},
};

QString Motivo(const char *tabela)
{
    return kRecusa + QStringLiteral("a senha de um usuário (SENHA de %1) só é gravada pelo "
                                    "servidor, na troca de senha.")
                         .arg(QLatin1String(tabela));
}

bool TabelaGuardada(const char *tabela)
{
    for (const TTabelaGuardada &t : kTabelas)
        if (qstricmp(tabela, t.Tabela) == 0)
            return true;
    return false;
}

bool GatilhoDeGuarda(const char *nome)
{
    for (const TTabelaGuardada &t : kTabelas)
        if (qstricmp(nome, t.Gatilho) == 0)
            return true;
    return false;
}

thread_local int tlGravacoesSenha = 0;

} // namespace

bool TGuardaSenhas::Apply(TSqliteDatabase &db, QString *error)
{
    try {
        for (const TTabelaGuardada &t : kTabelas) {
            TSqlResult r;
            db.ExecuteNative(QStringLiteral("select count(*) from sqlite_master where type = "
                                            "'table' and upper(name) = ?"),
                             {QLatin1String(t.Tabela)}, &r);
            if (r.Rows.value(0).value(0).toLongLong() == 0)
                continue;
            // The message goes inside an SQL text: it holds no quote.
            db.ExecuteConnectionScript(
                QStringLiteral("create temp trigger if not exists %1 before insert on "
                               "main.%2 when NEW.SENHA is not null begin select "
                               "raise(abort, '%3'); end")
                    .arg(QLatin1String(t.Gatilho), QLatin1String(t.Tabela), Motivo(t.Tabela)));
        }
    } catch (const ESqliteError &e) {
        if (error)
            *error = QStringLiteral("Não foi possível proteger as senhas guardadas: %1")
                         .arg(e.Message());
        return false;
    }
    return true;
}

std::optional<int> TGuardaSenhas::Autoriza(int action, const char *table, const char *column,
                                           const char *inner, QString *why)
{
    if (!table || !column || qstricmp(column, "SENHA") != 0 || !TabelaGuardada(table))
        return std::nullopt;
    switch (action) {
    case SQLITE_READ:
        // The guard trigger sees the value a client writes; while the
        // server writes, it sees null and lets the row through.
        if (inner && GatilhoDeGuarda(inner))
            return TGravacaoSenhas::Ativa() ? SQLITE_IGNORE : SQLITE_OK;
        return TLeituraSenhas::Ativa() ? SQLITE_OK : SQLITE_IGNORE;
    case SQLITE_UPDATE:
        if (TGravacaoSenhas::Ativa())
            return SQLITE_OK;
        if (why)
            *why = Motivo(table);
        return SQLITE_DENY;
    default:
        return std::nullopt;
    }
}

TGravacaoSenhas::TGravacaoSenhas()
{
    ++tlGravacoesSenha;
}

TGravacaoSenhas::~TGravacaoSenhas()
{
    --tlGravacoesSenha;
}

bool TGravacaoSenhas::Ativa()
{
    return tlGravacoesSenha > 0;
}
