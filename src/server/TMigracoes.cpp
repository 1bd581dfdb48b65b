/*
 * Runs the numbered SQL steps that bring a database file up to this server's schema version. The
 * constructor sorts the steps and records a problem when their numbers are not 1 to n, and
 * DoServidor builds that list once from the embedded resource files. Aplica reads the file's
 * version without a lock and returns early when it is already final. Otherwise it takes BEGIN
 * IMMEDIATE, reads the version again and runs every later step, recording each in GER_DBVERSAO
 * when that table exists. It then sets user_version and commits, rolling back on any failure.
 */
#include "TMigracoes.h"

#include "ESqliteError.h"
#include "TSqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

// The steps' resource lives in this static library; its initializer must be
// referenced or the linker drops it.
static void initMigrationsResource()
{
    Q_INIT_RESOURCE(migrations);
}

namespace
{

// Files written before the steps were numbered carry user_version 2 while
// holding exactly what step 1 makes; GER_DBVERSAO, where every step records
// its number, tells them from a file that ran step 2.
constexpr int kVersaoAntesDosPassos = 2;

// Our own checks carry code -1, which tells them apart from SQLite result codes and from
// ArquivoMaisNovo (-2).
TMigracoes::TResultado Falha(const QString &erro, int codigo = -1)
{
    return {false, erro, codigo};
}

TMigracoes::TResultado FalhaDoBanco(const ESqliteError &e, const QString &contexto)
{
    // An empty context leaves the database text alone; otherwise the text becomes "context: text",
    // and SQLite's code is kept as it is.
    return Falha(contexto.isEmpty() ? e.Message() : contexto + u": "_qs + e.Message(), e.Code());
}

// Runs one step on the database; a failure becomes `falha`, with `contexto`
// in front of the database's text, and the answer false.
template <typename F>
bool Passo(F &&passo, TMigracoes::TResultado &falha, const QString &contexto = QString())
{
    // Only ESqliteError is turned into a result; any other exception leaves Passo.
    try {
        passo();
        return true;
    } catch (const ESqliteError &e) {
        falha = FalhaDoBanco(e, contexto);
        return false;
    }
}

bool TemTabela(TSqliteDatabase &db, const QString &nome)
{
    TSqlResult r;
    db.ExecuteNative(QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE type = 'table' "
                                    "AND name = ?"),
                     {nome}, &r);
    // With no row, the defaults give an invalid value whose toLongLong is 0, so the answer is
    // false.
    return r.Rows.value(0).value(0).toLongLong() > 0;
}

} // namespace

TMigracoes::TMigracoes(QList<TMigracao> migracoes) : m_migracoes(std::move(migracoes))
{
    std::sort(m_migracoes.begin(), m_migracoes.end(),
              [](const TMigracao &a, const TMigracao &b) { return a.Numero < b.Numero; });
    for (qsizetype i = 0; i < m_migracoes.size(); ++i) {
        // Example: numbers 1, 2, 4 expect 3 at i = 2 and find 4; a repeat such as 1, 2, 2 also
        // fails at i = 2.
        if (m_migracoes[i].Numero != i + 1) {
            m_problema = QStringLiteral("os passos de atualização do banco de dados não estão "
                                        "numerados de 1 em diante sem falhas (esperado %1, "
                                        "veio %2).")
                             .arg(i + 1)
                             .arg(m_migracoes[i].Numero);
            break;
        }
    }
}

const TMigracoes &TMigracoes::DoServidor()
{
    // Built once on first use by a function-local static, which C++ initializes once even across
    // threads; every later call returns the same list.
    static const TMigracoes servidor = [] {
        initMigrationsResource();
        static const QRegularExpression nome(QStringLiteral(R"(^(\d{4})_(\w+)\.sql$)"));
        const QDir pasta(QStringLiteral(":/server/migrations"));
        QList<TMigracao> lista;
        for (const QString &arquivo : pasta.entryList(QDir::Files, QDir::Name)) {
            const auto m = nome.match(arquivo);
            QFile f(pasta.filePath(arquivo));
            // A file whose name does not match or that cannot be opened gets -1; sorting puts it
            // first, where 1 is expected, so m_problema is set.
            if (!m.hasMatch() || !f.open(QIODevice::ReadOnly)) {
                // A number no step can have: the list refuses to run.
                lista.append({-1, arquivo, QString()});
                continue;
            }
            // A name like 0003_x.sql gives number 3 (toInt drops the leading zeros) and name x.
            lista.append({m.captured(1).toInt(), m.captured(2), QString::fromUtf8(f.readAll())});
        }
        return TMigracoes(std::move(lista));
    }();
    return servidor;
}

int TMigracoes::VersaoDoArquivo(TSqliteDatabase &db, TResultado &r) const
{
    int versao = -1;
    const bool lida = Passo(
        [&] {
            TSqlResult v;
            db.ExecuteNative(QStringLiteral("PRAGMA user_version"), {}, &v);
            versao = v.Rows.value(0).value(0).toInt();
            // Only version 2 is ambiguous; any other value is taken as it stands.
            if (versao != kVersaoAntesDosPassos)
                return;
            TSqlResult versoes;
            if (TemTabela(db, QStringLiteral("GER_DBVERSAO")))
                db.ExecuteNative(QStringLiteral("SELECT VERSAO FROM GER_DBVERSAO"), {}, &versoes);
            // Exactly one row holding 1 marks a file written before the steps were numbered: it
            // counts as version 1, so step 2 still runs. Rows for 1 and 2, or no table at all,
            // leave it at 2.
            if (versoes.Rows.size() == 1 &&
                versoes.Rows.first().value(0).toString().trimmed() == u"1")
                versao = 1;
        },
        r, QStringLiteral("a versão do banco de dados não pôde ser lida"));
    // -1 means `r` holds the failure, so callers test for a negative version.
    return lida ? versao : -1;
}

TMigracoes::TResultado TMigracoes::Aplica(TSqliteDatabase &db) const
{
    // A misnumbered list refuses every database before touching it.
    if (!m_problema.isEmpty())
        return Falha(m_problema);
    if (db.InTransaction())
        return Falha(QStringLiteral("o banco de dados não pode ser atualizado dentro de uma "
                                    "transação."));

    const auto anotada = [&db]() -> int {
        try {
            TSqlResult v;
            db.ExecuteNative(QStringLiteral("PRAGMA user_version"), {}, &v);
            return v.Rows.value(0).value(0).toInt();
        } catch (const ESqliteError &) {
            return -1;
        }
    };
    const auto novoDemais = [this](int versao) {
        return Falha(QStringLiteral("o banco de dados está na versão %1, mais nova que a versão "
                                    "%2 que este servidor de aplicação atende: ele foi atualizado "
                                    "por um servidor mais novo. Use um servidor de aplicação desta "
                                    "versão ou mais novo.")
                         .arg(versao)
                         .arg(VersaoFinal()),
                     ArquivoMaisNovo);
    };

    // Without the lock first: a current file, the usual case, takes none.
    TResultado r;
    int versao = VersaoDoArquivo(db, r);
    if (versao < 0)
        return r;
    if (versao > VersaoFinal())
        return novoDemais(versao);
    // The usual case: both readings equal VersaoFinal, and `r` is still Ok, so success returns
    // without a lock.
    if (versao == VersaoFinal() && anotada() == versao)
        return r;

    TResultado falha;
    // No transaction is open yet, so this failure returns directly, without a rollback.
    if (!Passo([&] { db.ExecuteScript(QStringLiteral("BEGIN IMMEDIATE")); }, falha))
        return falha;
    const auto desfaz = [&db](TResultado falha) {
        // What failed is what the caller hears of; a failed rollback adds
        // nothing to it, and closing the connection undoes the rest.
        try {
            db.ExecuteScript(QStringLiteral("ROLLBACK"));
        } catch (const ESqliteError &) {
        }
        return falha;
    };
    // Another session may have brought the file up to date meanwhile.
    versao = VersaoDoArquivo(db, r);
    if (versao < 0)
        return desfaz(r);
    if (versao > VersaoFinal())
        return desfaz(novoDemais(versao));
    // Brought current by another session meanwhile: the empty transaction is rolled back and the
    // Ok result `r` is returned.
    if (versao == VersaoFinal() && anotada() == versao)
        return desfaz(r);

    for (const TMigracao &m : m_migracoes) {
        // Example: a file at version 3 with steps 1 to 5 runs only 4 and 5.
        if (m.Numero <= versao)
            continue;
        // The context names the version before the run, since the rollback returns the file to it.
        if (!Passo([&] { db.ExecuteScript(m.Script); }, falha,
                   QStringLiteral("o passo %1 (%2) da atualização do banco de dados falhou e o "
                                  "banco ficou como estava, na versão %3")
                       .arg(m.Numero)
                       .arg(m.Nome)
                       .arg(versao)))
            return desfaz(falha);
        if (!Passo(
                [&] {
                    // Steps before the one that creates GER_DBVERSAO leave no row there; NOT
                    // EXISTS keeps a number a step already inserted from going in twice.
                    if (TemTabela(db, QStringLiteral("GER_DBVERSAO")))
                        db.ExecuteNative(QStringLiteral("INSERT INTO GER_DBVERSAO (VERSAO, "
                                                        "ATUALIZADO) SELECT ?1, 'S' WHERE NOT "
                                                        "EXISTS (SELECT 1 FROM GER_DBVERSAO "
                                                        "WHERE VERSAO = ?1)"),
                                         {QString::number(m.Numero)});
                },
                falha,
                QStringLiteral("a versão %1 do banco de dados não pôde ser anotada").arg(m.Numero)))
            return desfaz(falha);
    }
    // The pragma takes no parameter; the number is ours.
    if (!Passo(
            [&] {
                // Written inside the transaction, so a later rollback keeps the old value as well.
                db.ExecuteScript(QStringLiteral("PRAGMA user_version = %1").arg(VersaoFinal()));
            },
            falha, QStringLiteral("a versão do banco de dados não pôde ser anotada")))
        return desfaz(falha);
    // A failed commit also goes through the rollback, so no transaction is left open.
    if (!Passo([&] { db.ExecuteScript(QStringLiteral("COMMIT")); }, falha))
        return desfaz(falha);
    // `r` is the Ok result left by the second version read.
    return r;
}
