#include "TGuardaSenhas.h"

#include "ESqliteError.h"
#include "SqlTokenizer.h"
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

QString MotivoIdentidade()
{
    return kRecusa + QStringLiteral("o número e o login de um usuário (USUARIO e LOGIN de "
                                    "GER_USUARIO) não mudam: a senha guardada na linha "
                                    "passaria a outro usuário.");
}

QString MotivoLinha()
{
    return kRecusa + QStringLiteral("a linha de um usuário (o ROWID de GER_USUARIO) não muda: a "
                                    "senha guardada na linha passaria a outro usuário.");
}

QString MotivoSubstituicao()
{
    return kRecusa + QStringLiteral("GER_USUARIO não é gravada em forma que substitua linhas "
                                    "(REPLACE, OR REPLACE, ON CONFLICT ... DO UPDATE): a senha "
                                    "guardada na linha passaria a outro usuário.");
}

QString MotivoHistorico()
{
    return kRecusa + QStringLiteral("o histórico de senhas (GER_USUARIO_HISTORICO) só é gravado "
                                    "pelo servidor, na troca de senha.");
}

// A user's number and login stay with the row: a statement may write them
// only with the values they already hold (a row written back whole, its
// key among its columns). Only a row's values tell a move from that, so a
// trigger of the connection checks them; the message holds no quote.
const char *const kGatilhoIdentidade = "ombril_guarda_identidade_usuario";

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
    return qstricmp(nome, kGatilhoIdentidade) == 0;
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
            if (qstricmp(t.Tabela, "GER_USUARIO") == 0)
                db.ExecuteConnectionScript(
                    QStringLiteral("create temp trigger if not exists %1 before update of "
                                   "USUARIO, LOGIN on main.GER_USUARIO when NEW.USUARIO is not "
                                   "OLD.USUARIO or NEW.LOGIN is not OLD.LOGIN begin select "
                                   "raise(abort, '%2'); end")
                        .arg(QLatin1String(kGatilhoIdentidade), MotivoIdentidade()));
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
                                           const char *inner, const QString &statement,
                                           QString *why)
{
    if (!table || !TabelaGuardada(table))
        return std::nullopt;
    const bool historico = qstricmp(table, "GER_USUARIO_HISTORICO") == 0;
    const bool senha = column && qstricmp(column, "SENHA") == 0;
    const auto recusa = [why](const QString &motivo) {
        if (why)
            *why = motivo;
        return SQLITE_DENY;
    };
    switch (action) {
    case SQLITE_READ:
        // The guard triggers see the values a client writes; while the
        // server writes, they see null and let the row through.
        if (inner && GatilhoDeGuarda(inner))
            return TGravacaoSenhas::Ativa() ? SQLITE_IGNORE : SQLITE_OK;
        if (!senha)
            return std::nullopt;
        return TLeituraSenhas::Ativa() ? SQLITE_OK : SQLITE_IGNORE;
    case SQLITE_UPDATE:
        if (TGravacaoSenhas::Ativa())
            return SQLITE_OK;
        if (historico)
            return recusa(MotivoHistorico());
        if (senha)
            return recusa(Motivo(table));
        // The connection's own triggers (a client makes none) write a row's
        // values back in their declared form, the number it already had.
        // A number or login written with the value it holds moves nothing;
        // the identity trigger refuses any other. A form that replaces rows
        // could move the row onto another one's before the trigger looks.
        if (!inner && column &&
            (qstricmp(column, "USUARIO") == 0 || qstricmp(column, "LOGIN") == 0) &&
            SubstituiLinhas(statement))
            return recusa(MotivoIdentidade());
        // The authorizer names the row id "ROWID" however the statement
        // spells it (rowid, oid, _rowid_).
        if (!inner && column && qstricmp(column, "ROWID") == 0)
            return recusa(MotivoLinha());
        if (SubstituiLinhas(statement))
            return recusa(MotivoSubstituicao());
        return std::nullopt;
    case SQLITE_INSERT:
    case SQLITE_DELETE:
        if (TGravacaoSenhas::Ativa())
            return SQLITE_OK;
        if (historico)
            return recusa(MotivoHistorico());
        if (action == SQLITE_INSERT && SubstituiLinhas(statement))
            return recusa(MotivoSubstituicao());
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

bool TGuardaSenhas::SubstituiLinhas(QStringView statement)
{
    if (!statement.contains(u"REPLACE", Qt::CaseInsensitive) &&
        !statement.contains(u"CONFLICT", Qt::CaseInsensitive))
        return false;
    // REPLACE not followed by "(" is the conflict clause (REPLACE INTO, OR
    // REPLACE), not the function; DO UPDATE is only ever an upsert's.
    enum class Antes { Nada, Replace, Do } antes = Antes::Nada;
    bool substitui = false;
    SqlTokenizer::scan(statement, [&](SqlToken::Kind kind, qsizetype begin, qsizetype end) {
        const QStringView texto = statement.sliced(begin, end - begin);
        const bool palavra = kind == SqlToken::Word;
        if ((antes == Antes::Replace && kind != SqlToken::OpenParen) ||
            (antes == Antes::Do && palavra && texto.compare(u"UPDATE", Qt::CaseInsensitive) == 0)) {
            substitui = true;
            return false;
        }
        antes = Antes::Nada;
        if (palavra && texto.compare(u"REPLACE", Qt::CaseInsensitive) == 0)
            antes = Antes::Replace;
        else if (palavra && texto.compare(u"DO", Qt::CaseInsensitive) == 0)
            antes = Antes::Do;
        return true;
    });
    return substitui;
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
