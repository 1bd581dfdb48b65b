#include "EDatabaseError.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TSQLDataSet.h"
#include "TSQLiteConnection.h"
#include "TStringLista.h"
#include "TestRegistry.h"

#include <QTemporaryDir>
#include <QTest>

namespace
{

// A SQLite file with VENDA (ID, NOME, GRUPO) and a query over it in ID order.
struct Consulta {
    QTemporaryDir dir;
    QObject owner;
    TSQLiteConnection *conn = nullptr;
    TSQLDataSet *sds = nullptr;

    // Each row is "NOME|GRUPO"; "~" stands for a null NOME.
    explicit Consulta(const QStringList &linhas)
    {
        conn = new TSQLiteConnection(&owner);
        conn->SetDatabase(dir.filePath(QStringLiteral("carga.db")));
        conn->Open();
        conn->ExecuteDirect(QStringLiteral(
            "create table VENDA (ID INTEGER primary key, NOME VARCHAR(20), GRUPO VARCHAR(5))"));
        int id = 0;
        for (const QString &linha : linhas) {
            const QStringList partes = linha.split(u'|');
            const QString nome = partes.at(0) == QStringLiteral("~") ? QStringLiteral("null")
                                                                     : u'\'' + partes.at(0) + u'\'';
            conn->ExecuteDirect(QStringLiteral("insert into VENDA values (%1, %2, '%3')")
                                    .arg(++id)
                                    .arg(nome, partes.value(1)));
        }
        sds = new TSQLDataSet(&owner);
        sds->SetSQLConnection(conn);
        sds->SetCommandText(QStringLiteral("select ID, NOME, GRUPO from VENDA order by ID"));
        sds->Open();
    }
};

} // namespace

class TestTStringListaCarga : public QObject
{
    Q_OBJECT
private slots:
    void carregaQueryKeepsFirstAppearances_data()
    {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("distinct in order of first row")
            << QStringList{"b|X", "a|Y", "b|X", "a|Y", "c|Z"} << 1 << QStringList{"b", "a", "c"};
        QTest::newRow("case and blanks make other texts")
            << QStringList{"a|X", "A|X", " a|X", "a|X"} << 1 << QStringList{"a", "A", " a"};
        QTest::newRow("null reads as empty, once")
            << QStringList{"~|X", "a|X", "~|X", "|X"} << 1 << QStringList{"", "a"};
        QTest::newRow("other column")
            << QStringList{"a|X", "b|Y", "c|X"} << 2 << QStringList{"X", "Y"};
        QTest::newRow("numbers as texts")
            << QStringList{"a|X", "b|Y", "c|X"} << 0 << QStringList{"1", "2", "3"};
        QTest::newRow("empty query gives one empty item") << QStringList{} << 1 << QStringList{""};
        QTest::newRow("column count is past the last column")
            << QStringList{"a|X"} << 3 << QStringList{};
        QTest::newRow("far past the last column") << QStringList{"a|X"} << 50 << QStringList{};
    }
    void carregaQueryKeepsFirstAppearances()
    {
        QFETCH(QStringList, linhas);
        QFETCH(int, campo);
        QFETCH(QStringList, esperado);
        Consulta c(linhas);
        TStringLista l(QStringList{"antigo"});
        l.CarregaQuery(c.sds, campo);
        QCOMPARE(l.Items(), esperado);
    }

    void carregaQueryRaisesTheDatasetsErrors()
    {
        Consulta c({"a|X"});
        TStringLista l;
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, l.CarregaQuery(c.sds, -1));
        // A closed dataset with fields of its own cannot be walked.
        TClientDataSet cds;
        cds.CreateField(QStringLiteral("NOME"), ftString, 10);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, l.CarregaDataSet(&cds, 0));
    }

    // Any dataset: a client dataset filled here, walked in its current
    // order and through its filter.
    void carregaDataSetWalksTheShownRows()
    {
        TClientDataSet cds;
        cds.FieldDefs().Add(QStringLiteral("CODIGO"), ftInteger);
        cds.FieldDefs().Add(QStringLiteral("UF"), ftString, 2);
        cds.CreateDataSet();
        const QList<std::pair<int, QString>> linhas = {
            {3, "SP"}, {1, "RJ"}, {2, "SP"}, {4, "MG"}, {5, "RJ"}};
        for (const auto &[codigo, uf] : linhas) {
            cds.Append();
            cds.FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(codigo);
            cds.FieldByName(QStringLiteral("UF"))->SetAsString(uf);
            cds.Post();
        }
        TStringLista l;
        l.CarregaDataSet(&cds, 1);
        QCOMPARE(l.Items(), (QStringList{"SP", "RJ", "MG"}));

        cds.SetIndexFieldNames(QStringLiteral("CODIGO"));
        l.CarregaDataSet(&cds, 1);
        QCOMPARE(l.Items(), (QStringList{"RJ", "SP", "MG"}));

        cds.SetFilter(QStringLiteral("CODIGO > 3"));
        cds.SetFiltered(true);
        l.CarregaDataSet(&cds, 1);
        QCOMPARE(l.Items(), (QStringList{"MG", "RJ"}));
    }

    void carregaQueryGrupoPivots_data()
    {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("groups side by side")
            << QStringList{"a1|A", "b1|B", "a2|A", "b2|B", "b3|B", "c1|C"} << ";"
            << QStringList{"a1;b1;c1", "a2;b2", "b3"};
        QTest::newRow("longer separator")
            << QStringList{"a1|A", "b1|B"} << " | " << QStringList{"a1 | b1"};
        // The first group leaves its empty texts out; later groups place
        // every row, an empty one included.
        QTest::newRow("empty texts")
            << QStringList{"|A", "a2|A", "b1|B", "|B"} << ";" << QStringList{"a2;b1", ""};
        QTest::newRow("null of the first group left out")
            << QStringList{"~|A", "a2|A", "~|B"} << ";" << QStringList{"a2;"};
        QTest::newRow("one group") << QStringList{"x|A", "y|A"} << ";" << QStringList{"x", "y"};
        QTest::newRow("no rows") << QStringList{} << ";" << QStringList{};
    }
    void carregaQueryGrupoPivots()
    {
        QFETCH(QStringList, linhas);
        QFETCH(QString, separador);
        QFETCH(QStringList, esperado);
        Consulta c(linhas);
        TStringLista l(QStringList{"antigo"});
        l.CarregaQueryGrupo(c.sds, 1, 2, separador);
        QCOMPARE(l.Items(), esperado);
    }

    void carregaQueryGrupoColumnsOutOfRange()
    {
        Consulta c({"a1|A", "b1|B"});
        TStringLista l(QStringList{"antigo"});
        l.CarregaQueryGrupo(c.sds, 3, 2, QStringLiteral(";"));
        QCOMPARE(l.Count(), 0);
        l.Add(QStringLiteral("antigo"));
        l.CarregaQueryGrupo(c.sds, 1, 3, QStringLiteral(";"));
        QCOMPARE(l.Count(), 0);
    }
};

OMBRIL_TEST(TestTStringListaCarga)
#include "tst_TStringListaCarga.moc"
