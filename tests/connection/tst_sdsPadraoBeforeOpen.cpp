/*
 * Each slot builds a TAplicacao registered through TAplicacaoGuard with revenda 1, plus a fresh
 * TdmConexao. The statements slot sets the database kind and fills a TSQLDataSet's text and
 * parameters from the table row. It then calls sdsPadraoBeforeOpen directly and compares the
 * rewritten text and the names of the parameters left over. The last slot installs the same hook
 * as BeforeOpen on a SQLite dataset, so it runs on each Open.
 */
#include "AplicacaoGuard.h"
#include "TField.h"
#include "TSQLDataSet.h"
#include "TSQLiteConnection.h"
#include "TestRegistry.h"
#include "UAplicacao.h"
#include "udmConexao.h"

#include <QTemporaryDir>
#include <QTest>

// The before-open hook of statement datasets on a direct connection: the
// statements that go in and come out, worked out by hand from the rules
// (parameters written into the text as quoted literals behind a tag for SQL
// Server, the dialect adapter for every kind).

namespace
{

// "NAME=value" items; a value written "<null>" leaves the parameter empty.
using TParametros = QStringList;

} // namespace

class TestsdsPadraoBeforeOpen : public QObject
{
    Q_OBJECT
    std::unique_ptr<TAplicacao> m_aplicacao;
    // Created after the application it wraps and destroyed before it.
    std::unique_ptr<TAplicacaoGuard> m_guarda;
    std::unique_ptr<TdmConexao> m_dm;

private slots:
    void init()
    {
        m_aplicacao = std::make_unique<TAplicacao>();
        m_guarda = std::make_unique<TAplicacaoGuard>(m_aplicacao.get());
        m_aplicacao->SetRevenda(1);
        // The module is created last, once the guarded application exists, and cleanup destroys it
        // first.
        m_dm = std::make_unique<TdmConexao>();
    }
    void cleanup()
    {
        // Tears down in reverse order of init, so the guard never outlives the application it
        // holds.
        m_dm.reset();
        m_guarda.reset();
        m_aplicacao.reset();
    }

    // In the reopened rows, replacing a quoted old literal leaves two blanks before "and" in the
    // expected text, while a bare old value leaves one. These rows check exactly what is kept
    // around the tag.
    void statements_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<TParametros>("parametros");
        QTest::addColumn<QString>("saida");
        QTest::addColumn<QStringList>("restam"); // parameters left afterwards

        const QString S = QStringLiteral("SQLSERVER");
        QTest::newRow("Oracle: only the adapter, parameters stay")
            << "ORACLE"
            << "select * from T where A = :A" << TParametros{"A=1"}
            << "select * from T where A = :A" << QStringList{"A"};
        QTest::newRow("blank and closing parenthesis after the name")
            << S << "select * from T where A = :A and B in (:B)" << TParametros{"A=x", "B=5"}
            << "select * from T where A = /*A*/'x' and B in (/*B*/'5')" << QStringList{};
        QTest::newRow("a quote in the value is doubled")
            << S << "update T set N = :N where A = 1" << TParametros{"N=O'Brien"}
            << "update T set N = /*N*/'O''Brien' where A = 1" << QStringList{};
        // Every quote in the value is doubled, so x' or '1'='1 stays inside a single literal.
        QTest::newRow("a quote cannot end the literal early")
            << S << "select * from T where N = :N" << TParametros{"N=x' or '1'='1"}
            << "select * from T where N = /*N*/'x'' or ''1''=''1'" << QStringList{};
        QTest::newRow("the name is found in any case")
            << S << "select * from T where A = :a and B = :b" << TParametros{"A=1", "B=2"}
            << "select * from T where A = /*A*/'1' and B = /*B*/'2'" << QStringList{};
        QTest::newRow("line feeds become blanks, a parameter at the end is found")
            << S << "select *\nfrom T\nwhere A = :A" << TParametros{"A=7"}
            << "select * from T where A = /*A*/'7'" << QStringList{};
        // Only parameters that receive a value are inlined and removed. B has no value, so its
        // marker and its entry in Params both remain.
        QTest::newRow("an empty value is not inlined")
            << S << "select * from T where A = :A and B = :B" << TParametros{"A=1", "B=<null>"}
            << "select * from T where A = /*A*/'1' and B = :B" << QStringList{"B"};
        QTest::newRow("nothing inlined: the parameters stay")
            << S << "select * from T where B = :B" << TParametros{"B=<null>"}
            << "select * from T where B = :B" << QStringList{"B"};
        QTest::newRow("reopened: the old quoted value is replaced")
            << S << "select * from T where A = /*A*/'1' and C = 2" << TParametros{"A=2"}
            << "select * from T where A = /*A*/'2'  and C = 2" << QStringList{};
        QTest::newRow("reopened: an old value without quotes")
            << S << "select * from T where A = /*A*/5 and C = 2" << TParametros{"A=7"}
            << "select * from T where A = /*A*/'7' and C = 2" << QStringList{};
        QTest::newRow("reopened: an old value with doubled quotes and blanks")
            << S << "select * from T where A = /*A*/'O''Brien da Silva' and C = 2"
            << TParametros{"A=X"} << "select * from T where A = /*A*/'X'  and C = 2"
            << QStringList{};
        // Nowhere to put the value; storing the text then drops the
        // parameter, which has no marker in it.
        QTest::newRow("reopened: the tag is absent, the text stays")
            << S << "select * from T" << TParametros{"A=1"} << "select * from T" << QStringList{};
        // After inlining, the adapter's own SQL Server rewrite still applies, turning "SUM (V)"
        // into "SUM(V)".
        QTest::newRow("SQL Server rewrites of the adapter follow")
            << S << "select SUM (V) from T where A = :A" << TParametros{"A=1"}
            << "select SUM(V) from T where A = /*A*/'1'" << QStringList{};
    }
    void statements()
    {
        QFETCH(QString, banco);
        QFETCH(QString, entrada);
        QFETCH(TParametros, parametros);
        QFETCH(QString, saida);
        QFETCH(QStringList, restam);

        m_aplicacao->SetBancoDados(banco);
        TSQLDataSet sds;
        sds.SetCommandText(entrada);
        for (const QString &p : parametros) {
            // section(u'=', 1) keeps everything after the first '=', so the value x' or '1'='1
            // keeps its own '=' characters.
            const QString nome = p.section(u'=', 0, 0);
            const QString valor = p.section(u'=', 1);
            // SetCommandText may already have created the parameter from a marker. In the reopened
            // rows there is no marker, so the parameter is added by hand.
            TParam *param = sds.Params().FindParam(nome);
            if (!param)
                param = sds.Params().Add(nome);
            param->SetName(nome); // as the test spells it, whatever the text's case
            // "<null>" leaves the parameter without a value, which the hook treats as nothing to
            // inline.
            if (valor != QLatin1String("<null>"))
                param->SetAsString(valor);
        }

        m_dm->sdsPadraoBeforeOpen(&sds);
        QCOMPARE(sds.CommandText(), saida);
        QStringList nomes;
        for (int i = 0; i < sds.Params().Count(); ++i)
            nomes << sds.Params()[i]->Name();
        QCOMPARE(nomes, restam);
    }

    void hookRunsBeforeADirectDataSetOpens()
    {
        QTemporaryDir dir;
        TSQLiteConnection direta;
        direta.SetDatabase(dir.filePath(QStringLiteral("d.db")));
        direta.Open();
        direta.ExecuteDirect(QStringLiteral("create table T (A integer, B text)"));
        direta.ExecuteDirect(QStringLiteral("insert into T values (1, 'um'), (2, 'dois')"));

        m_aplicacao->SetBancoDados(QStringLiteral("SQLSERVER"));
        TSQLDataSet sds;
        sds.SetSQLConnection(&direta);
        sds.SetCommandText(QStringLiteral("select B from T where A = :A"));
        sds.Params().ParamByName(QStringLiteral("A"))->SetAsInteger(2);
        TdmConexao *dm = m_dm.get();
        // The lambda captures the module pointer; m_dm lives until cleanup, beyond this dataset's
        // lifetime.
        sds.BeforeOpen = [dm](TDataSet *d) { dm->sdsPadraoBeforeOpen(d); };
        sds.Open();
        QCOMPARE(sds.CommandText(), QStringLiteral("select B from T where A = /*A*/'2'"));
        QCOMPARE(sds.RecordCount(), 1);
        QCOMPARE(sds.FieldByName(QStringLiteral("B"))->AsString(), QStringLiteral("dois"));

        // Opened again with a new value: the value behind the tag changes.
        sds.Close();
        sds.Params().Add(QStringLiteral("A"))->SetAsInteger(1);
        sds.Open();
        QCOMPARE(sds.CommandText(), QStringLiteral("select B from T where A = /*A*/'1'"));
        QCOMPARE(sds.FieldByName(QStringLiteral("B"))->AsString(), QStringLiteral("um"));
    }
};

OMBRIL_TEST(TestsdsPadraoBeforeOpen)
#include "tst_sdsPadraoBeforeOpen.moc"
