/*
 * Tests SqlShape, which turns a statement into a shape: the text with each literal replaced by a
 * numbered ?n parameter, the literals with their kinds, and a key. shapes checks the text and kind
 * letters for each data row and that fill gives the statement back. It also checks that other
 * values keep the key while another kind changes it; rows with an empty shape must get none. Two
 * more tests run the same statements on two files. On one, the texts repeat; on the other, a
 * numbered comment makes every text new. Stored rows and query answers must be identical.
 */
#include "DatabaseFixture.h"
#include "SqlFailure.h"
#include "SqlShape.h"
#include "TSqliteRow.h"
#include "TestRegistry.h"

#include <QTest>

namespace
{

// Every row of T_FORMA, each value with its storage class and, for a real,
// all of its digits: two files that differ in the last bit of one value
// give different lists.
QStringList rows(TSqliteDatabase &db)
{
    // Uses ExecuteNative so the read goes by SQLite's own rules, not the dialect. On failure it
    // warns and returns an empty list, which makes the later comparison fail unless both files
    // failed the same way.
    TSqlResult r;
    if (const auto failure = SqlFailure([&] {
            db.ExecuteNative(u"select ID, A, typeof(A), B, typeof(B), C, typeof(C) "
                             "from T_FORMA order by ID"_qs,
                             {}, &r);
        })) {
        qWarning("%s", qPrintable(failure->Message()));
        return {};
    }
    QStringList out;
    for (const QVariantList &row : r.Rows) {
        QStringList values;
        // Doubles get 17 significant digits, enough to tell any two distinct doubles apart;
        // everything else uses toString.
        for (const QVariant &v : row)
            values << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                       : v.toString());
        // One string per row, fields joined with |, rows in ID order.
        out << values.join(u'|');
    }
    return out;
}

} // namespace

// Statements that change rows are run by their shape: the text with a
// parameter for each literal, whose translation and prepared statement are
// kept and whose values are bound. What is stored must be what the written
// statement stores, to the type and the last bit.
class TestSqlShape : public QObject
{
    Q_OBJECT
private slots:
    void shapes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("shape"); // empty: not shaped
        // One character per literal, giving its kind, in the order the literals appear in the
        // text.
        QTest::addColumn<QString>("kinds");
        // A doubled quote stays inside one text literal; parameters are numbered from 1, left to
        // right.
        QTest::newRow("values") << "insert into T (A, B, C) values (1, 'x''y', 2.50)"
                                << "insert into T (A, B, C) values (?1, ?2, ?3)"
                                << "ITR";
        // The minus sign stays in the text as -?1, so only the unsigned number is bound. 1e3 and
        // .5 share one kind letter, which differs from -5's.
        QTest::newRow("update and its key")
            << "UPDATE T SET A = -5, B = 'z' WHERE C = 1e3 AND D = .5"
            << "UPDATE T SET A = -?1, B = ?2 WHERE C = ?3 AND D = ?4"
            << "ITRR";
        QTest::newRow("delete") << "delete from T where A = 7"
                                << "delete from T where A = ?1"
                                << "I";
        QTest::newRow("rows of a query over DUAL")
            << "insert into T (A) select 1 from dual union all select 2 from dual"
            << "insert into T (A) select ?1 from dual union all select ?2 from dual"
            << "II";
        // The empty text '' is left written and not bound; only 'a' becomes ?1.
        QTest::newRow("empty text is null and stays") << "insert into T (A, B) values ('', 'a')"
                                                      << "insert into T (A, B) values ('', ?1)"
                                                      << "T";
        // The 19-digit integer is left in the text while 3 is bound.
        QTest::newRow("nineteen digits stay")
            << "insert into T (A, B) values (1234567890123456789, 3)"
            << "insert into T (A, B) values (1234567890123456789, ?1)"
            << "I";
        // -0.0 is left in the text, which keeps its sign; only 3 is bound.
        QTest::newRow("a real zero stays (its sign)") << "insert into T (A, B) values (-0.0, 3)"
                                                      << "insert into T (A, B) values (-0.0, ?1)"
                                                      << "I";
        // Digits inside a quoted name and inside both comment styles are not literals, and the
        // comments come back unchanged.
        QTest::newRow("names, quoted names and comments keep their digits")
            << "insert into T2 (\"C 1\", A2) /* 5 */ values (4, 'q') -- 6"
            << "insert into T2 (\"C 1\", A2) /* 5 */ values (?1, ?2) -- 6"
            << "IT";
        QTest::newRow("bracketed and backquoted names keep their digits")
            << "insert into [T 2] ([C 1], `A 2`) values (4, 'q')"
            << "insert into [T 2] ([C 1], `A 2`) values (?1, ?2)"
            << "IT";
        // Inside [..] a quote belongs to the name, and `a``b` is one backquoted name with a
        // doubled backquote. That leaves 1, 'c' and 2 as the only literals.
        QTest::newRow("a quote inside a bracketed name is no text")
            << "update [T] set [it's] = 1, `a``b` = 'c' where [A] = 2"
            << "update [T] set [it's] = ?1, `a``b` = ?2 where [A] = ?3"
            << "ITI";
        // SQLite reads a text in a table's place as the table's name.
        QTest::newRow("a table named by a text keeps its name")
            << "insert into 'T' (A) values ('T')"
            << "insert into 'T' (A) values (?1)"
            << "T";
        // Texts in a table's place stay, with or without a schema before them. Only 'b' and the 1
        // of "on 1" are literals, hence TI.
        QTest::newRow("a table named by a text after its schema")
            << "update main.'T' set A = 'b' where B in (select C from 'main'.'U' join 'V' on 1)"
            << "update main.'T' set A = ?1 where B in (select C from 'main'.'U' join 'V' on ?2)"
            << "TI";
        QTest::newRow("a table named by a text in a delete") << "delete from 'T' where A = 'x'"
                                                             << "delete from 'T' where A = ?1"
                                                             << "T";
        // Queries are shaped the same way as statements that change rows.
        QTest::newRow("a query") << "select A from T where B = 'k' and C > 2"
                                 << "select A from T where B = ?1 and C > ?2"
                                 << "TI";
        // A number after ORDER BY here names a column position, so the whole statement is left
        // unshaped, as the empty shape and kinds say.
        QTest::newRow("ORDER BY 1 names a column")
            << "insert into T (A) select 1 from dual order by 1"
            << ""
            << "";
        QTest::newRow("GROUP BY") << "insert into T (A) select 1 from dual group by 1"
                                  << ""
                                  << "";
        // A statement with WITH is not shaped at all.
        QTest::newRow("WITH")
            << "insert into T (A) with c as (select 1 x from dual) select x from c"
            << ""
            << "";
        // A statement that already has its own ? parameter is left unshaped rather than
        // renumbered.
        QTest::newRow("its own parameters") << "insert into T (A, B) values (?, 1)"
                                            << ""
                                            << "";
        // Two statements in one text give no shape.
        QTest::newRow("two statements") << "delete from T where A = 1; delete from U"
                                        << ""
                                        << "";
        // Without a literal there is nothing to bind, so no shape.
        QTest::newRow("no literal") << "delete from T"
                                    << ""
                                    << "";
        // An unterminated text or bracketed name makes the text unreadable as a shape, so none is
        // made.
        QTest::newRow("an unterminated text") << "insert into T (A) values ('abc"
                                              << ""
                                              << "";
        QTest::newRow("an unterminated bracketed name") << "insert into [T (A) values (1)"
                                                        << ""
                                                        << "";
        // These non-ASCII digits are read by SQLite as a name, so they are no literal and no shape
        // results.
        QTest::newRow("digits of another script are a name to SQLite")
            << QStringLiteral("insert into T (A) values (\u0661\u0662)") << ""
            << "";
        // 12abc is no number, so the statement is not shaped.
        QTest::newRow("not a number") << "insert into T (A) values (12abc)"
                                      << ""
                                      << "";
    }
    void shapes()
    {
        QFETCH(QString, sql);
        QFETCH(QString, shape);
        QFETCH(QString, kinds);
        // An empty expected shape means of must return nothing; the failure message then shows
        // whatever text it produced.
        const auto s = SqlShape::of(sql);
        if (shape.isEmpty()) {
            QVERIFY2(!s, qPrintable(s ? s->text : QString()));
            return;
        }
        QVERIFY(s);
        QCOMPARE(s->text, shape);
        QString k;
        for (const SqlShape::Literal &l : s->literals)
            k += QChar(char16_t(l.kind));
        QCOMPARE(k, kinds);
        // The literals written back give the statement again.
        QCOMPARE(SqlShape::fill(s->text, s->literals), sql);
        // Statements that differ only in their values share the key;
        // another kind of value makes another key.
        QString other = sql;
        // Changes only rows containing 'x''y' or -5: another text, or another integer under the
        // same minus sign, must keep the key. For every other row, other equals sql and the check
        // holds trivially.
        other.replace(u"'x''y'"_qs, u"'outra'"_qs).replace(u"-5"_qs, u"-6"_qs);
        QCOMPARE(SqlShape::of(other)->key, s->key);
        // Only the values row has 2.50. Putting a text in its place changes that literal's kind,
        // so the key must differ.
        if (sql.contains(u"2.50"_qs))
            QVERIFY(SqlShape::of(QString(sql).replace(u"2.50"_qs, u"'t'"_qs))->key != s->key);
    }

    void realsAreReadByTheWrappedParameterOnly()
    {
        // Literals in order are 2.5, 3, 'w' and 1e2, numbered 1 to 4.
        const auto s = SqlShape::of(u"update T set A = 2.5, B = 3, C = 'w' where D = 1e2"_qs);
        QVERIFY(s);
        // wrapReals wraps a parameter in F(..) by its number, when that literal is a real. ?1
        // (2.5) and ?4 (1e2) get wrapped, ?2 (3) does not, and the '?1' inside quotes is left as
        // text.
        QCOMPARE(SqlShape::wrapReals(u"UPDATE T SET A = ?1, B = ?2, C = '?1' WHERE D = ?4"_qs,
                                     s->literals, u"F"_qs),
                 u"UPDATE T SET A = F(?1), B = ?2, C = '?1' WHERE D = F(?4)"_qs);
        // textValue drops the outer quotes and turns a doubled quote into one.
        QCOMPARE(SqlShape::textValue(SqlShape::Literal{SqlShape::Kind::Text, u"'O''Brien'"_qs}),
                 u"O'Brien"_qs);
    }

    // The same statements on two files: on one, every shape has been seen
    // and kept, so they run by binding their values; on the other, a
    // comment makes each statement's shape new, so it runs as written.
    void aKeptShapeStoresWhatEachStatementSays()
    {
        // Two separate files: kept receives every text as is, so its shapes repeat; written gets a
        // new comment on each text.
        DatabaseFixture fa, fb;
        auto kept = fa.open();
        auto written = fb.open();
        for (TSqliteDatabase *db : {kept.get(), written.get()})
            VERIFY_SQL(db->ExecuteScript(u"create table T_FORMA (ID INTEGER PRIMARY KEY, A, "
                                         "B VARCHAR2(40), C NUMBER)"_qs));
        // Values where a text, integer or real reading could differ: quoted digits, leading zeros,
        // exponents, a leading dot, a negative real, a value past double range (1e400), and
        // 9007199254740993, which is 2^53 + 1 and so is not exact as a double.
        const QStringList values = {u"'1'"_qs,
                                    u"'abc'"_qs,
                                    u"'O''Brien'"_qs,
                                    u"'ação'"_qs,
                                    u"'0012'"_qs,
                                    u"' '"_qs,
                                    u"7"_qs,
                                    u"-7"_qs,
                                    u"0"_qs,
                                    u"0012"_qs,
                                    u"123456789012345678"_qs,
                                    u"0.1"_qs,
                                    u"1.5000"_qs,
                                    u"33.3333"_qs,
                                    u"1e3"_qs,
                                    u"2.5e-3"_qs,
                                    u".5"_qs,
                                    u"-0.75"_qs,
                                    u"1e400"_qs,
                                    u"0.30000000000000004"_qs,
                                    u"123456789.123456789"_qs,
                                    u"9007199254740993"_qs,
                                    u"9007199254740993.0"_qs,
                                    u"2.2250738585072011e-308"_qs,
                                    u"'1e3'"_qs};
        int id = 0;
        int unique = 0;
        // Runs a statement on both files, the written one with a comment carrying a fresh counter,
        // so its text never repeats. Warns and returns false on the first failure.
        const auto run = [&](const QString &sql) {
            // Braced-list elements are evaluated left to right, so both executions run before
            // either failure is looked at.
            for (const auto &failure : {SqlFailure([&] { kept->Execute(sql); }), SqlFailure([&] {
                                            written->Execute(sql + u" /* %1 */"_qs.arg(++unique));
                                        })})
                if (failure) {
                    qWarning("%s\n  -> %s", qPrintable(sql), qPrintable(failure->Message()));
                    return false;
                }
            return true;
        };
        // Three rounds: each kind of value's shape is seen, then kept, then
        // used.
        for (int round = 0; round < 3; ++round)
            for (const QString &v : values) {
                // IDs never repeat across rounds: 25 values times 3 rounds gives IDs 1 to 75.
                ++id;
                QVERIFY(
                    run(u"insert into T_FORMA (ID, A, B, C) values (%1, %2, %2, %2)"_qs.arg(id).arg(
                        v)));
                // The value appears twice: in A = v || 'x', and in the condition on C, which holds
                // v as stored under C's declared type.
                QVERIFY(
                    run(u"update T_FORMA set A = %2 || 'x' where ID = %1 and C = %2"_qs.arg(id).arg(
                        v)));
                // Every third ID, 25 in all, tries a delete that may or may not match B. At least
                // 50 + 3 rows remain, which is why the check below asks for at least twice the
                // number of values.
                if (id % 3 == 0)
                    QVERIFY(run(u"delete from T_FORMA where ID = %1 and B = %2"_qs.arg(id).arg(v)));
            }
        // A literal where SQLite takes no parameter: the statement runs as
        // written, every time.
        for (int n = 1; n <= 3; ++n) {
            // n.25 sits inside a cast to NUMBER(10, 1); per the comment above, the statement runs
            // as written each time.
            ++id;
            QVERIFY(run(
                u"insert into T_FORMA (ID, C) values (%1, cast(%2.25 as NUMBER(10, 1)))"_qs.arg(id)
                    .arg(n)));
        }
        const QStringList a = rows(*kept);
        QVERIFY2(a.size() >= 2 * values.size(), qPrintable(a.join(u'\n')));
        // Both files must hold the same rows, value for value, with each storage class and every
        // digit of each real.
        QCOMPARE(a, rows(*written));
    }

    // Queries run again with other values: their rows, and their columns'
    // names and types, are those of the query as written, whether it is
    // kept (a literal only in the conditions) or not (a column named after
    // its literal), its rows collected or handed over one by one.
    void aKeptQueryAnswersAsWritten()
    {
        DatabaseFixture fa, fb;
        auto kept = fa.open();
        auto written = fb.open();
        for (TSqliteDatabase *db : {kept.get(), written.get()})
            VERIFY_SQL(db->ExecuteScript(
                u"create table T_CONSULTA (ID INTEGER PRIMARY KEY, NOME VARCHAR2(20), "
                "VALOR NUMBER(10,2), DIA DATE);"
                "insert into T_CONSULTA values (1, 'um', 1.5, 2460000.5);"
                "insert into T_CONSULTA values (2, 'dois', 2.25, 2460001.5);"
                "insert into T_CONSULTA values (3, 'três', 3, 2460002.5);"_qs));
        // Builds one list per run. Rows handed over one by one are rendered by storage class
        // inside the callback. Then come column name:type pairs, then any collected rows. A
        // failure becomes a single line, so both sides still compare.
        const auto answer = [](TSqliteDatabase &db, const QString &sql, bool each) {
            TSqlResult r;
            QStringList out;
            const auto failure = SqlFailure([&] {
                if (!each) {
                    db.Execute(sql, {}, &r);
                    return;
                }
                db.ExecuteEach(sql, {}, r, [&](const TSqliteRow &row) {
                    QStringList values;
                    for (int i = 0; i < r.Columns.size(); ++i)
                        switch (row.StorageOf(i)) {
                        case TSqliteRow::Storage::Null:
                            values << u"null"_qs;
                            break;
                        case TSqliteRow::Storage::Integer:
                            values << QString::number(row.Integer(i));
                            break;
                        case TSqliteRow::Storage::Real:
                            // 17 significant digits, so a real that differs in its last bit shows.
                            values << QString::number(row.Real(i), 'g', 17);
                            break;
                        default:
                            values << QString::fromUtf8(row.Utf8(i));
                        }
                    out << values.join(u'|');
                    return true;
                });
            });
            if (failure)
                return QStringList{u"failed: "_qs + failure->Message()};
            for (const TSqlColumn &c : r.Columns)
                out << c.Name + u':' + QString::number(int(c.Type));
            for (const QVariantList &row : r.Rows) {
                QStringList values;
                for (const QVariant &v : row)
                    values << v.toString();
                out << values.join(u'|');
            }
            return out;
        };
        // The first three keep a shape because their literals are only in conditions. "select %1"
        // and 'x%1' as X name a column after their literal, so per the comment above they run as
        // written.
        const QStringList consultas = {
            u"select * from T_CONSULTA where ID >= %1"_qs,
            u"select NOME, VALOR * 2 as DOBRO, DIA + 1 from T_CONSULTA where NOME <> 'n%1'"_qs,
            u"select count(*) from T_CONSULTA where VALOR > %1.5"_qs,
            u"select %1 from dual"_qs,
            u"select 'x%1' as X, DIA from T_CONSULTA where ID = %1"_qs,
        };
        int unique = 0;
        for (int round = 0; round < 4; ++round)
            for (const QString &consulta : consultas)
                for (const bool each : {false, true}) {
                    // round % 3 + 1 gives 1, 2, 3, 1, so the fourth round repeats the first
                    // round's texts once their shapes have been seen.
                    const QString sql = consulta.arg(round % 3 + 1);
                    QCOMPARE(answer(*kept, sql, each),
                             answer(*written, sql + u" /* %1 */"_qs.arg(++unique), each));
                }
    }
};

OMBRIL_TEST(TestSqlShape)
#include "tst_SqlShape.moc"
