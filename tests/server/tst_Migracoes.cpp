/*
 * Tests the numbered schema steps that `TSqliteDatabase` applies when it opens a file. Helpers
 * read a file's whole content natively: its `user_version`, its `sqlite_master` entries and every
 * row of every table. This lets a before-and-after comparison catch any change. Older files are
 * built by opening with a leading part of the server's steps, or by running the first step's
 * script alone. `PreencheTodasAsTabelas` then gives every empty table a row that upgrades must
 * keep. The tests cover the step list's numbering, upgrades that keep rows, two data-moving steps,
 * refusal of a newer file, and rollback of a failed run.
 */
#include "DatabaseFixture.h"
#include "SqlFailure.h"
#include "TMigracoes.h"
#include "TOmbrilServer.h"
#include "TestRegistry.h"

#include <QTest>

namespace
{

// Opens a file as it stands, without creating or updating the schema, so a file can be read or
// prepared without changing it.
TSqliteDatabase::Options SemEsquema()
{
    TSqliteDatabase::Options o;
    o.CreateSchema = false;
    return o;
}

// Opens with `passos` instead of the server's own steps. Only a pointer is kept, so `passos` must
// outlive the open.
TSqliteDatabase::Options ComPassos(const TMigracoes &passos)
{
    TSqliteDatabase::Options o;
    o.Migracoes = &passos;
    return o;
}

// Everything a file holds: its version, its schema and every row of every
// table, read without the dialect layer.
struct TConteudo {
    // -1 until read; otherwise the file's `user_version`.
    qint64 Versao = -1;
    QList<QVariantList> Esquema;
    QMap<QString, QList<QVariantList>> Linhas;
    // The defaulted equality lets one `QCOMPARE` check version, schema and all rows together.
    bool operator==(const TConteudo &) const = default;
};

QList<QVariantList> Nativo(TSqliteDatabase &db, const QString &sql)
{
    TSqlResult r;
    // A failing query is only warned about. Whatever rows `r` holds are returned, so the failure
    // shows up as a content mismatch rather than stopping the helper.
    if (const auto failure = SqlFailure([&] { db.ExecuteNative(sql, {}, &r); }))
        qWarning("%s\n  -> %s", qPrintable(sql), qPrintable(failure->Message()));
    return r.Rows;
}

TConteudo Conteudo(TSqliteDatabase &db)
{
    TConteudo c;
    c.Versao = Nativo(db, u"PRAGMA user_version"_qs).value(0).value(0).toLongLong();
    // Ordered by type and name, so two files with the same schema compare equal whatever order it
    // was created in.
    c.Esquema = Nativo(db, u"SELECT type, name, tbl_name, sql FROM main.sqlite_master "
                           "ORDER BY type, name"_qs);
    for (const QVariantList &t : Nativo(db, u"SELECT name FROM main.sqlite_master WHERE type = "
                                            "'table' ORDER BY name"_qs)) {
        const QString tabela = t.value(0).toString();
        // Rows come in rowid order, roughly insertion order, so the same rows always compare in
        // the same order.
        c.Linhas.insert(tabela, Nativo(db, u"SELECT * FROM \"%1\" ORDER BY rowid"_qs.arg(tabela)));
    }
    return c;
}

TConteudo ConteudoDoArquivo(const QString &arquivo)
{
    TSqliteDatabase db;
    // Opening without a schema keeps reading from upgrading the file; a failed open only warns and
    // reads whatever the handle gives.
    if (const auto failure = SqlFailure([&] { db.Open(arquivo, SemEsquema()); }))
        qWarning("%s", qPrintable(failure->Message()));
    return Conteudo(db);
}

// The server's first step alone, as a file made before any later one.
bool ArquivoDoPrimeiroPasso(const QString &arquivo)
{
    // A step list holding only the server's first step, so the file ends at version 1, as
    // `aFailedStepLeavesTheFileAsItWas` checks.
    const TMigracoes primeiro({TMigracoes::DoServidor().Lista().first()});
    TSqliteDatabase db;
    if (const auto failure = SqlFailure([&] { db.Open(arquivo, ComPassos(primeiro)); })) {
        qWarning("%s", qPrintable(failure->Message()));
        return false;
    }
    return true;
}

// One row in every empty table: whole numbers 1, texts "A", dates one fixed
// day, so that every foreign key (company 1, dealership 1, invoice 1 "A"
// "A" 1...) finds its row. Written with the keys off, in any order, and
// checked afterwards.
bool PreencheTodasAsTabelas(const QString &arquivo)
{
    TSqliteDatabase db;
    if (SqlFailure([&] {
            db.Open(arquivo, SemEsquema());
            // With foreign keys off, tables can be filled in name order whatever their
            // dependencies. The check at the end catches any reference left unmatched.
            db.ExecuteScript(u"PRAGMA foreign_keys = OFF"_qs);
        }))
        return false;
    for (const QVariantList &t : Nativo(db, u"SELECT name FROM main.sqlite_master WHERE type = "
                                            "'table' ORDER BY name"_qs)) {
        const QString tabela = t.value(0).toString();
        // Tables that already hold a row, such as rows the steps insert themselves, are left as
        // they are.
        if (!Nativo(db, u"SELECT 1 FROM \"%1\" LIMIT 1"_qs.arg(tabela)).isEmpty())
            continue;
        QStringList colunas;
        QVariantList valores;
        for (const QVariantList &c :
             Nativo(db, u"SELECT name, type FROM pragma_table_info('%1')"_qs.arg(tabela))) {
            colunas << u"\"%1\""_qs.arg(c.value(0).toString());
            // The declared column type picks the value: 1 for integers, 1.5 for reals, a fixed
            // number for dates, and "A" for everything else.
            switch (TSqliteDatabase::TypeOfDeclared(c.value(1).toString())) {
            case TSqlType::Integer:
                valores << 1;
                break;
            case TSqlType::Real:
                valores << 1.5;
                break;
            case TSqlType::DateTime:
                valores << 2460000.5;
                break;
            default:
                valores << u"A"_qs;
            }
        }
        // One "?" placeholder per column, for example "?, ?, ?" for three columns.
        const QString marcas = QStringList(QList<QString>(colunas.size(), u"?"_qs)).join(u", ");
        if (const auto failure = SqlFailure([&] {
                db.ExecuteNative(u"INSERT INTO \"%1\" (%2) VALUES (%3)"_qs.arg(
                                     tabela, colunas.join(u", "), marcas),
                                 valores);
            })) {
            qWarning("%s: %s", qPrintable(tabela), qPrintable(failure->Message()));
            return false;
        }
    }
    // `foreign_key_check` lists each row whose referenced row is missing. The fill succeeds only
    // if none are.
    const auto orfaos = Nativo(db, u"PRAGMA foreign_key_check"_qs);
    if (!orfaos.isEmpty())
        qWarning("foreign keys without their row: %d", int(orfaos.size()));
    return orfaos.isEmpty();
}

} // namespace

// The numbered steps of the server's schema: an old file brought up to date
// with every row kept, a newer one refused, a failed step that leaves the
// file as it was.
class TestMigracoes : public QObject
{
    Q_OBJECT

private slots:
    void theServersStepsAreNumberedInOrder()
    {
        const TMigracoes &passos = TMigracoes::DoServidor();
        // The server needs at least two steps, numbered 1, 2, 3… with no gap and no empty script.
        QVERIFY(passos.VersaoFinal() >= 2);
        for (qsizetype i = 0; i < passos.Lista().size(); ++i) {
            QCOMPARE(passos.Lista()[i].Numero, int(i + 1));
            QVERIFY(!passos.Lista()[i].Script.trimmed().isEmpty());
        }
    }

    void aListWithAGapIsRefused_data()
    {
        QTest::addColumn<QList<int>>("numeros");
        QTest::newRow("gap") << QList<int>{1, 3};
        QTest::newRow("repeat") << QList<int>{1, 1, 2};
        QTest::newRow("not from 1") << QList<int>{2, 3};
    }
    void aListWithAGapIsRefused()
    {
        QFETCH(QList<int>, numeros);
        QList<TMigracoes::TMigracao> lista;
        for (int n : numeros)
            lista.append({n, u"passo"_qs, u"CREATE TABLE T%1 (A INTEGER)"_qs.arg(lista.size())});
        DatabaseFixture f;
        TSqliteDatabase db;
        VERIFY_SQL(db.Open(f.file(), SemEsquema()));
        const TMigracoes passos(lista);
        const TMigracoes::TResultado r = passos.Aplica(db);
        QVERIFY(!r.Ok);
        QVERIFY2(r.Erro.contains(u"numerados"_qs), qPrintable(r.Erro));
        // The list is refused before any step runs, so the file has no schema at all.
        QCOMPARE(Conteudo(db).Esquema.size(), 0);
    }

    void aNewFileRecordsEveryStep()
    {
        DatabaseFixture f;
        auto db = f.open();
        QVERIFY(db->IsOpen());
        const int final = TMigracoes::DoServidor().VersaoFinal();
        // A new file opened through the fixture is brought to the final version at once.
        QCOMPARE(db->SchemaVersion(), final);
        QList<QVariantList> versoes;
        for (int n = 1; n <= final; ++n)
            versoes.append({QString::number(n), u"S"_qs});
        // `VERSAO` is compared as text, so "0 + VERSAO" orders it numerically, putting "10" after
        // "9". Each step must have a row marked "S".
        QCOMPARE(
            query(*db, u"select VERSAO, ATUALIZADO from GER_DBVERSAO order by 0 + VERSAO"_qs).Rows,
            versoes);
    }

    void anOlderFileIsBroughtUpToDateWithEveryRow_data()
    {
        QTest::addColumn<bool>("anteriorAosPassos");
        QTest::newRow("made by the first step") << false;
        // The server before numbered steps ran the first step's script alone,
        // which leaves user_version 2.
        QTest::newRow("made before numbered steps") << true;
    }
    void anOlderFileIsBroughtUpToDateWithEveryRow()
    {
        QFETCH(bool, anteriorAosPassos);
        DatabaseFixture antigo;
        if (anteriorAosPassos) {
            TSqliteDatabase db;
            VERIFY_SQL(db.Open(antigo.file(), SemEsquema()));
            VERIFY_SQL(db.ExecuteScript(TMigracoes::DoServidor().Lista().first().Script));
            QCOMPARE(db.SchemaVersion(), 2);
        } else {
            QVERIFY(ArquivoDoPrimeiroPasso(antigo.file()));
        }
        // The fill gives every table a row, so the comparison below checks that every table's rows
        // survive.
        QVERIFY(PreencheTodasAsTabelas(antigo.file()));
        const TConteudo antes = ConteudoDoArquivo(antigo.file());
        for (auto it = antes.Linhas.cbegin(); it != antes.Linhas.cend(); ++it)
            QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));

        // Opened through the fixture as the server opens it, which applies the missing steps. The
        // handle is then released before the file is read again.
        auto db = antigo.open(); // as the server opens it
        QVERIFY2(db->IsOpen(), qPrintable(antigo.openFailure()));
        db.reset();
        const TConteudo depois = ConteudoDoArquivo(antigo.file());

        // Every row kept; the version table gains the later steps only.
        // Columns that later steps add come after the old ones.
        for (auto it = antes.Linhas.cbegin(); it != antes.Linhas.cend(); ++it) {
            // The version table is skipped here because it gains rows; it is checked separately
            // below.
            if (it.key() == u"GER_DBVERSAO")
                continue;
            QList<QVariantList> mantidas = depois.Linhas.value(it.key());
            for (QVariantList &linha : mantidas)
                linha = linha.mid(0, it.value().value(0).size());
            QCOMPARE(mantidas, it.value());
        }
        const QList<QVariantList> versoes = depois.Linhas.value(u"GER_DBVERSAO"_qs);
        for (const QVariantList &v : antes.Linhas.value(u"GER_DBVERSAO"_qs))
            QVERIFY(versoes.contains(v));

        // The schema is the one a new file gets.
        DatabaseFixture novo;
        QVERIFY(novo.open()->IsOpen());
        const TConteudo atual = ConteudoDoArquivo(novo.file());
        QCOMPARE(depois.Versao, atual.Versao);
        QCOMPARE(depois.Esquema, atual.Esquema);
        QCOMPARE(versoes.size(), atual.Linhas.value(u"GER_DBVERSAO"_qs).size());
    }

    // A grid's saved columns are keyed by their position: a file made
    // before keeps every row, each grid's positions as they were, and a
    // grid whose positions were missing or repeated numbered from 0 in
    // their order; afterwards two columns on one field, or without a field,
    // are kept apart.
    void aGridsSavedColumnsComeOverKeyedByPosition()
    {
        // Every step before the one that changes the key.
        QList<TMigracoes::TMigracao> antes;
        for (const TMigracoes::TMigracao &m : TMigracoes::DoServidor().Lista()) {
            // Stops at the named step. The `QVERIFY` below fails if the name is not in the list.
            if (m.Nome == u"usuario_grid_posicao")
                break;
            antes << m;
        }
        QVERIFY(antes.size() < TMigracoes::DoServidor().Lista().size());
        const TMigracoes passosAntes(antes);
        DatabaseFixture arquivo;
        {
            TSqliteDatabase db;
            VERIFY_SQL(db.Open(arquivo.file(), ComPassos(passosAntes)));
            // FRMA has distinct positions 1, 0 and 5. FRMB repeats position 1 and leaves one
            // position null.
            VERIFY_SQL(db.ExecuteScript(QStringLiteral(
                "INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (7, 'ANA');"
                "INSERT INTO GER_USUARIO_GRID VALUES (7, 'FRMA', 'GRD', 'NOME', 1, 90, 'N', "
                "'Nome');"
                "INSERT INTO GER_USUARIO_GRID VALUES (7, 'FRMA', 'GRD', 'CODIGO', 0, 40, 'S', "
                "'Cód');"
                "INSERT INTO GER_USUARIO_GRID VALUES (7, 'FRMA', 'GRD', 'VALOR', 5, 60, 'N', "
                "'Valor');"
                "INSERT INTO GER_USUARIO_GRID VALUES (7, 'FRMB', 'GRD', 'NOME', 1, 90, 'N', 'B1');"
                "INSERT INTO GER_USUARIO_GRID VALUES (7, 'FRMB', 'GRD', 'CODIGO', 1, 40, 'N', "
                "'B2');"
                "INSERT INTO GER_USUARIO_GRID VALUES (7, 'FRMB', 'GRD', 'VALOR', NULL, 60, 'N', "
                "'B3');")));
        }
        auto db = arquivo.open();
        QVERIFY2(db->IsOpen(), qPrintable(arquivo.openFailure()));
        QStringList linhas;
        for (const QVariantList &l :
             query(*db, QStringLiteral("SELECT NOME_UNIT, POSICAO, NOME_CAMPO, LARGURA, "
                                       "TITULO_CAMPO FROM GER_USUARIO_GRID ORDER BY NOME_UNIT, "
                                       "POSICAO"))
                 .Rows) {
            QStringList campos;
            for (const QVariant &v : l)
                campos << v.toString();
            linhas << campos.join(u' ');
        }
        // FRMA keeps 0, 1 and 5 as they were; FRMB is renumbered 0, 1, 2.
        QCOMPARE(linhas, QStringList({"FRMA 0 CODIGO 40 Cód", "FRMA 1 NOME 90 Nome",
                                      "FRMA 5 VALOR 60 Valor", "FRMB 0 CODIGO 40 B2",
                                      "FRMB 1 NOME 90 B1", "FRMB 2 VALOR 60 B3"}));
        // A second `NOME` column at position 2 and two columns with no field at positions 3 and 4
        // must be accepted. Only the position keeps columns apart, which gives FRMA six rows.
        VERIFY_SQL(db->ExecuteNative(
            QStringLiteral("INSERT INTO GER_USUARIO_GRID (USUARIO, NOME_UNIT, NOME_GRID, "
                           "NOME_CAMPO, POSICAO) VALUES (7, 'FRMA', 'GRD', 'NOME', 2), (7, "
                           "'FRMA', 'GRD', NULL, 3), (7, 'FRMA', 'GRD', NULL, 4)")));
        QCOMPARE(query(*db, QStringLiteral("SELECT count(*) FROM GER_USUARIO_GRID WHERE "
                                           "NOME_UNIT = 'FRMA'"))
                     .Rows.value(0)
                     .value(0)
                     .toInt(),
                 6);
    }

    // A workshop request keeps one number: a file made before keeps every
    // request and part, with the number only the retired column held, and
    // the retired column is gone.
    void aWorkshopRequestKeepsItsNumberInOneColumn()
    {
        QList<TMigracoes::TMigracao> antes;
        for (const TMigracoes::TMigracao &m : TMigracoes::DoServidor().Lista()) {
            if (m.Nome == u"solicitacao_oficina_numero")
                break;
            antes << m;
        }
        QVERIFY(antes.size() < TMigracoes::DoServidor().Lista().size());
        const TMigracoes passosAntes(antes);
        DatabaseFixture arquivo;
        {
            TSqliteDatabase db;
            VERIFY_SQL(db.Open(arquivo.file(), ComPassos(passosAntes)));
            // Request 1 has its number only in the retired `SOLICITACAO` column; request 2 has
            // number 7 in both. Part rows refer to requests through one column or both.
            VERIFY_SQL(db.ExecuteScript(QStringLiteral(
                "INSERT INTO OFI_SOLICITACAO (EMPRESA, REVENDA, CONTATO, SOLICITACAO,"
                " NRO_SOLICITACAO, TIPO_SERVICO_OS, DES_SOLICITACAO) VALUES"
                " (1, 1, 500, 1, NULL, 'M', NULL), (1, 1, 500, 2, 7, 'X', 'REVISAO');"
                "INSERT INTO OFI_PECA_OS (EMPRESA, REVENDA, NRO_OS, CONTATO, NRO_LANCAMENTO,"
                " ITEM_ESTOQUE, SOLICITACAO, NRO_SOLICITACAO) VALUES (1, 1, 900, 500, 1, 40, 1,"
                " NULL), (1, 1, 900, 500, 2, 40, 2, 7);"
                "INSERT INTO OFI_PECA_SOLICITADA (EMPRESA, REVENDA, CONTATO, NRO_LANCAMENTO,"
                " SOLICITACAO, NRO_SOLICITACAO) VALUES (1, 1, 500, 1, 1, NULL),"
                " (1, 1, 500, 2, NULL, 3);")));
        }
        auto db = arquivo.open();
        QVERIFY2(db->IsOpen(), qPrintable(arquivo.openFailure()));
        const auto linhas = [&](const char *sql) {
            QStringList r;
            for (const QVariantList &l : query(*db, QLatin1String(sql)).Rows) {
                QStringList campos;
                for (const QVariant &v : l)
                    campos << (v.isNull() ? QStringLiteral("-") : v.toString());
                r << campos.join(u' ');
            }
            return r;
        };
        QCOMPARE(linhas("SELECT CONTATO, NRO_SOLICITACAO, TIPO_SERVICO_OS, DES_SOLICITACAO"
                        " FROM OFI_SOLICITACAO ORDER BY NRO_SOLICITACAO"),
                 QStringList({"500 1 M -", "500 7 X REVISAO"}));
        QCOMPARE(linhas("SELECT NRO_LANCAMENTO, NRO_SOLICITACAO FROM OFI_PECA_OS"
                        " ORDER BY NRO_LANCAMENTO"),
                 QStringList({"1 1", "2 7"}));
        QCOMPARE(linhas("SELECT NRO_LANCAMENTO, NRO_SOLICITACAO FROM OFI_PECA_SOLICITADA"
                        " ORDER BY NRO_LANCAMENTO"),
                 QStringList({"1 1", "2 3"}));
        // One count per table, each 0, confirms the retired column was dropped from all three.
        QCOMPARE(linhas("SELECT count(*) FROM pragma_table_info('OFI_SOLICITACAO')"
                        " WHERE name = 'SOLICITACAO' UNION ALL"
                        " SELECT count(*) FROM pragma_table_info('OFI_PECA_OS')"
                        " WHERE name = 'SOLICITACAO' UNION ALL"
                        " SELECT count(*) FROM pragma_table_info('OFI_PECA_SOLICITADA')"
                        " WHERE name = 'SOLICITACAO'"),
                 QStringList({"0", "0", "0"}));
        // The request's number is its key now.
        QVERIFY(SqlFailure([&] {
            // A second request 7 for company 1, dealership 1, contact 500 must now be rejected as
            // a duplicate key.
            db->ExecuteNative(
                QStringLiteral("INSERT INTO OFI_SOLICITACAO (EMPRESA, REVENDA, CONTATO,"
                               " NRO_SOLICITACAO) VALUES (1, 1, 500, 7)"));
        }));
    }

    void aFileOfANewerServerIsRefused()
    {
        DatabaseFixture f;
        QVERIFY(f.open()->IsOpen());
        const int acima = TMigracoes::DoServidor().VersaoFinal() + 1;
        {
            TSqliteDatabase db;
            VERIFY_SQL(db.Open(f.file(), SemEsquema()));
            // Raising `user_version` one past the final step makes the file look as if a newer
            // server made it.
            VERIFY_SQL(db.ExecuteScript(u"PRAGMA user_version = %1"_qs.arg(acima)));
        }
        const TConteudo antes = ConteudoDoArquivo(f.file());

        TSqliteDatabase db;
        const auto falha = SqlFailure([&] { db.Open(f.file()); });
        // The open must fail, leave the handle closed, name the version in its message and carry
        // the `ArquivoMaisNovo` code.
        QVERIFY(falha);
        QVERIFY(!db.IsOpen());
        const QString porque = falha->Message();
        QVERIFY2(porque.contains(u"versão %1, mais nova"_qs.arg(acima)), qPrintable(porque));
        QCOMPARE(falha->Code(), TMigracoes::ArquivoMaisNovo);

        // An application server started on it says the same and serves none.
        TServerOptions opcoes;
        opcoes.DatabaseFile = f.file();
        opcoes.Port = 0;
        TOmbrilServer servidor(opcoes);
        QString erro;
        // Start must fail with the same message, and `Port()` must stay 0.
        QVERIFY(!servidor.Start(&erro));
        QCOMPARE(erro, porque);
        QCOMPARE(servidor.Port(), quint16(0));

        // Neither refusal may change anything in the file.
        QCOMPARE(ConteudoDoArquivo(f.file()), antes);
    }

    void aFailedStepLeavesTheFileAsItWas()
    {
        // Step 2 creates an index that the file already has under its name.
        DatabaseFixture f;
        QVERIFY(ArquivoDoPrimeiroPasso(f.file()));
        QVERIFY(PreencheTodasAsTabelas(f.file()));
        {
            TSqliteDatabase db;
            VERIFY_SQL(db.Open(f.file(), SemEsquema()));
            // An index already taking the name step 2 uses makes step 2 fail.
            VERIFY_SQL(db.ExecuteScript(u"CREATE INDEX IX_GER_USUARIO_REVENDA_VENDEDOR ON "
                                        "GER_USUARIO_REVENDA (USUARIO)"_qs));
        }
        const TConteudo antes = ConteudoDoArquivo(f.file());
        // The file stands at version 1 before the open that should upgrade it.
        QCOMPARE(antes.Versao, 1);

        auto db = f.open();
        QVERIFY(!db->IsOpen());
        const QString porque = f.openFailure();
        QVERIFY2(porque.contains(u"passo 2"_qs), qPrintable(porque));
        QVERIFY2(porque.contains(u"IX_GER_USUARIO_REVENDA_VENDEDOR already exists"_qs),
                 qPrintable(porque));
        // After the failure the file, including the rows from the fill, is exactly as it was.
        QCOMPARE(ConteudoDoArquivo(f.file()), antes);
    }

    void aFailedStepUndoesTheWholeRun()
    {
        // Steps 1 and 2 succeed and 3 fails: the file keeps none of them.
        const TMigracoes passos({
            {1, u"um"_qs, u"CREATE TABLE UM (A INTEGER); INSERT INTO UM VALUES (1);"_qs},
            {2, u"dois"_qs, u"CREATE TABLE DOIS (B INTEGER);"_qs},
            {3, u"tres"_qs, u"INSERT INTO DOIS VALUES (2); INSERT INTO NAO_EXISTE VALUES (3);"_qs},
        });
        DatabaseFixture f;
        TSqliteDatabase db;
        const auto falha = SqlFailure([&] { db.Open(f.file(), ComPassos(passos)); });
        QVERIFY(falha);
        QVERIFY2(falha->Message().contains(u"passo 3 (tres)"_qs), qPrintable(falha->Message()));
        const TConteudo depois = ConteudoDoArquivo(f.file());
        // Version 0 and an empty schema show that the successful steps 1 and 2 were undone as
        // well.
        QCOMPARE(depois.Versao, 0);
        QCOMPARE(depois.Esquema.size(), 0);

        // Mended, the same list brings the file to its version.
        const TMigracoes corrigidos({passos.Lista()[0],
                                     passos.Lista()[1],
                                     {3, u"tres"_qs, u"INSERT INTO DOIS VALUES (2);"_qs}});
        // The same `db` object, after the failed open, can open the file again with the corrected
        // list.
        VERIFY_SQL(db.Open(f.file(), ComPassos(corrigidos)));
        QCOMPARE(db.SchemaVersion(), 3);
        QCOMPARE(Nativo(db, u"SELECT (SELECT A FROM UM), (SELECT B FROM DOIS)"_qs),
                 (QList<QVariantList>{{qint64(1), qint64(2)}}));
    }
};

OMBRIL_TEST(TestMigracoes)
#include "tst_Migracoes.moc"
