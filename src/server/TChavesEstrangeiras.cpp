#include "TChavesEstrangeiras.h"

#include "ESqliteError.h"
#include "SqlTokenizer.h"
#include "TSessionConfinement.h"
#include "TSqliteDatabase.h"

#include <QHash>
#include <QScopeGuard>
#include <QStringList>

#include <sqlite3.h>

#include <vector>

namespace
{

const QString kSavepoint = QStringLiteral("ombril_chaves_estrangeiras");

// The table a statement writes: INSERT or REPLACE ... INTO t, UPDATE [OR
// ...] t, DELETE FROM t (with or without a schema before it; t as a word,
// a quoted name or a 'text'). Empty for any other statement.
QString TabelaEscrita(const QString &sql)
{
    const std::vector<SqlToken> t = SqlTokenizer::tokenize(sql);
    const auto nome = [&](size_t i) {
        const auto ehNome = [&](size_t k) { return k < t.size() && t[k].mayNameTable(); };
        if (!ehNome(i))
            return QString();
        if (i + 2 < t.size() && t[i + 1].kind == SqlToken::Dot && ehNome(i + 2))
            i += 2;
        return t[i].tableName();
    };
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].isWord(u"INSERT") || t[i].isWord(u"REPLACE")) {
            for (size_t j = i + 1; j < t.size() && j <= i + 3; ++j)
                if (t[j].isWord(u"INTO"))
                    return nome(j + 1);
            return QString();
        }
        if (t[i].isWord(u"UPDATE")) {
            const size_t j = i + 1 < t.size() && t[i + 1].isWord(u"OR") ? i + 3 : i + 1;
            return nome(j);
        }
        if (t[i].isWord(u"DELETE"))
            return i + 1 < t.size() && t[i + 1].isWord(u"FROM") ? nome(i + 2) : QString();
    }
    return QString();
}

QString NomeSql(const QString &nome)
{
    return u'"' + QString(nome).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Runs `passo` with the session's confinement lifted, for the pragmas it
// refuses to clients (the deferral of the foreign keys and their check);
// the confinement is put back at once. A connection that cannot be confined
// again is stopped: it runs no statement more.
template <typename F> void SemConfinamento(TSqliteDatabase &db, F &&passo)
{
    sqlite3_set_authorizer(db.Handle(), nullptr, nullptr);
    const auto confina = qScopeGuard([&db] {
        QString why;
        if (!TSessionConfinement::Apply(db, &why))
            db.Interrupt();
    });
    passo();
}

// The rows of `tabelas` that break one of their foreign keys now, each as
// table, rowid, referred table and key number, with how many times it is
// found (a table without rowid has none to tell its rows apart).
QHash<QString, int> Violacoes(TSqliteDatabase &db, const QStringList &tabelas)
{
    QHash<QString, int> v;
    for (const QString &tabela : tabelas) {
        TSqlResult r;
        db.ExecuteNative(QStringLiteral("PRAGMA foreign_key_check(%1)").arg(NomeSql(tabela)), {},
                         &r);
        for (const QVariantList &linha : r.Rows) {
            QStringList chave;
            for (const QVariant &c : linha)
                chave << c.toString();
            ++v[chave.join(u'|')];
        }
    }
    return v;
}

// "TABLE (COLUMNS) não encontra ... em TABLE (COLUMNS)" for key `id` of
// `tabela`; empty when the catalog does not have it.
QString DescreveChave(TSqliteDatabase &db, const QString &tabela, const QString &id)
{
    TSqlResult r;
    db.ExecuteNative(QStringLiteral("select \"from\", \"to\", \"table\" from "
                                    "pragma_foreign_key_list(?1) where id = ?2 order by seq"),
                     {tabela, id.toLongLong()}, &r);
    if (r.Rows.isEmpty())
        return QString();
    const QString referida = r.Rows.first().value(2).toString();
    QStringList de, para;
    for (const QVariantList &linha : r.Rows) {
        de << linha.value(0).toString();
        if (!linha.value(1).isNull())
            para << linha.value(1).toString();
    }
    if (para.size() != de.size()) {
        // A key that names no columns refers to the primary key.
        TSqlResult pk;
        db.ExecuteNative(QStringLiteral("select name from pragma_table_info(?1) where pk > 0 "
                                        "order by pk"),
                         {referida}, &pk);
        para.clear();
        for (const QVariantList &linha : pk.Rows)
            para << linha.value(0).toString();
    }
    return QStringLiteral("%1 (%2) não encontra a linha a que se refere em %3 (%4)")
        .arg(tabela, de.join(QStringLiteral(", ")), referida, para.join(QStringLiteral(", ")));
}

} // namespace

QString TChavesEstrangeiras::Descreve(TSqliteDatabase &db, const QString &sql,
                                      const QVariantList &params)
{
    const QString alvo = TabelaEscrita(sql);
    if (alvo.isEmpty() || !db.IsOpen())
        return QString();
    bool aberto = false;
    const auto desfaz = qScopeGuard([&] {
        try {
            SemConfinamento(db, [&] {
                if (aberto)
                    db.ExecuteConnectionScript(
                        QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(kSavepoint));
                db.ExecuteConnectionScript(QStringLiteral("PRAGMA defer_foreign_keys = OFF"));
            });
        } catch (const ESqliteError &) {
            // Nothing of the statement run here can stay: stop the
            // connection rather than let it go on in a state of our making.
            if (aberto)
                db.Interrupt();
        }
    });
    try {
        // The table written and every table with a key that refers to it
        // (a row taken away or rekeyed from under them).
        TSqlResult r;
        db.ExecuteNative(QStringLiteral("select distinct m.name from sqlite_master m, "
                                        "pragma_foreign_key_list(m.name) f where m.type = "
                                        "'table' and f.\"table\" = ?1 collate nocase"),
                         {alvo}, &r);
        QStringList tabelas{alvo};
        for (const QVariantList &linha : r.Rows)
            if (!tabelas.contains(linha.value(0).toString(), Qt::CaseInsensitive))
                tabelas << linha.value(0).toString();

        QHash<QString, int> antes;
        SemConfinamento(db, [&] {
            db.ExecuteConnectionScript(QStringLiteral("SAVEPOINT %1").arg(kSavepoint));
            aberto = true;
            db.ExecuteConnectionScript(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
            antes = Violacoes(db, tabelas);
        });
        // Confined again, as the client ran it.
        db.Execute(sql, params);
        QHash<QString, int> depois;
        SemConfinamento(db, [&] { depois = Violacoes(db, tabelas); });

        QStringList partes;
        QStringList vistas;
        for (auto v = depois.cbegin(); v != depois.cend(); ++v) {
            if (v.value() <= antes.value(v.key()))
                continue;
            // table|rowid|referred table|key number
            const QStringList c = v.key().split(u'|');
            if (c.size() != 4)
                continue;
            const QString chave = c[0] + u'|' + c[3];
            if (vistas.contains(chave))
                continue;
            vistas << chave;
            const QString parte = DescreveChave(db, c[0], c[3]);
            if (!parte.isEmpty())
                partes << parte;
        }
        partes.sort();
        return partes.join(QStringLiteral("; "));
    } catch (const ESqliteError &) {
        return QString();
    }
}
