#include "EConvertError.h"
#include "FormatSettings.h"
#include "TStringLista.h"
#include "TestRegistry.h"

#include <QTest>

class TestTStringLista : public QObject
{
    Q_OBJECT
private slots:
    void encontraComparesExactly_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("achou");
        QTest::addColumn<int>("posicao");
        QTest::newRow("first of two equal items") << "10" << true << 0;
        QTest::newRow("same case") << "abc" << true << 2;
        QTest::newRow("other case") << "ABC" << false << -1;
        QTest::newRow("trailing blank") << "10 " << false << -1;
        QTest::newRow("leading blank") << " 10" << true << 4;
        QTest::newRow("absent") << "11" << false << -1;
    }
    void encontraComparesExactly()
    {
        QFETCH(QString, texto);
        QFETCH(bool, achou);
        QFETCH(int, posicao);
        const TStringLista l(QStringList{"10", "Abc", "abc", "10", " 10"});
        int p = 99;
        QCOMPARE(l.Encontra(texto, p), achou);
        QCOMPARE(p, posicao);
    }

    void encontraGrupoMatchesEitherPart_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("achou");
        QTest::addColumn<int>("posicao");
        QTest::newRow("second part") << "01/03/2024" << true << 0;
        QTest::newRow("first part") << "01/02/2024" << true << 0;
        QTest::newRow("blanks in parts ignored") << "202312" << true << 1;
        QTest::newRow("first part of second item") << "202401" << true << 1;
        QTest::newRow("item without hyphen") << "X" << true << 2;
        QTest::newRow("hyphen included") << "01/02/2024-" << false << -1;
        QTest::newRow("other case") << "x" << false << -1;
        QTest::newRow("empty") << "" << false << -1;
    }
    void encontraGrupoMatchesEitherPart()
    {
        QFETCH(QString, texto);
        QFETCH(bool, achou);
        QFETCH(int, posicao);
        const TStringLista l(QStringList{"01/02/2024- 01/03/2024", " 202401 - 202312", "X"});
        int p = 99;
        QCOMPARE(l.EncontraGrupo(texto, p), achou);
        QCOMPARE(p, posicao);
    }

    void carregaDeStringVirgula_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("itens");
        QTest::newRow("quoted items, blanks after commas")
            << "\"A\", \"B\",  C" << QStringList{"A", "B", "C"};
        QTest::newRow("trailing comma") << "1,2," << QStringList{"1", "2", ""};
        QTest::newRow("empty text") << "" << QStringList{""};
        QTest::newRow("only a comma") << "," << QStringList{"", ""};
        QTest::newRow("inner blanks kept") << " a b , \"c d\" " << QStringList{"a b", "c d"};
        QTest::newRow("quotes inside an item dropped") << "x\"y\"z" << QStringList{"xyz"};
    }
    void carregaDeStringVirgula()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, itens);
        TStringLista l(QStringList{"antigo"});
        l.CarregaDeStringVirgula(texto);
        QCOMPARE(l.Items(), itens);
    }

    void carregaDatasGrupo_data()
    {
        QTest::addColumn<QString>("data1");
        QTest::addColumn<QString>("data2");
        QTest::addColumn<QString>("data3");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QStringList>("itens");
        QTest::newRow("three days")
            << "30/01/2024"
            << "01/02/2024"
            << "30/01/2023"
            << "Diario"
            << QStringList{"30/01/2024- 30/01/2023", "31/01/2024- 31/01/2023",
                           "01/02/2024- 01/02/2023"};
        QTest::newRow("leap day against a common year")
            << "28/02/2024"
            << "01/03/2024"
            << "28/02/2023"
            << "Diario"
            << QStringList{"28/02/2024- 28/02/2023", "29/02/2024- 01/03/2023",
                           "01/03/2024- 02/03/2023"};
        QTest::newRow("one day") << "05/05/2024"
                                 << "05/05/2024"
                                 << "01/01/2020"
                                 << "Diario" << QStringList{"05/05/2024- 01/01/2020"};
        QTest::newRow("end before start") << "02/05/2024"
                                          << "01/05/2024"
                                          << "01/01/2020"
                                          << "Diario" << QStringList{};
        QTest::newRow("months across a year")
            << "202311"
            << "202402"
            << "202211"
            << "Mensal"
            << QStringList{"202311- 202211", "202312- 202212", "202401- 202301", "202402- 202302"};
        QTest::newRow("end month before start") << "202402"
                                                << "202401"
                                                << "202301"
                                                << "Mensal" << QStringList{};
        QTest::newRow("last months the calendar has")
            << "999911"
            << "zzzzzz"
            << "202401"
            << "Mensal" << QStringList{"999911- 202401", "999912- 202402"};
        QTest::newRow("start that is no month") << "abc"
                                                << "202401"
                                                << "202301"
                                                << "Mensal" << QStringList{};
    }
    void carregaDatasGrupo()
    {
        QFETCH(QString, data1);
        QFETCH(QString, data2);
        QFETCH(QString, data3);
        QFETCH(QString, periodo);
        QFETCH(QStringList, itens);
        ResetFormatSettings();
        TStringLista l(QStringList{"antigo"});
        l.CarregaDatasGrupo(data1, data2, data3, periodo);
        QCOMPARE(l.Items(), itens);
    }

    void carregaDatasGrupoRefusesTextThatIsNoDate()
    {
        ResetFormatSettings();
        TStringLista l(QStringList{"antigo"});
        QVERIFY_THROWS_EXCEPTION(EConvertError, l.CarregaDatasGrupo(QStringLiteral("01/01/2024"),
                                                                    QStringLiteral("31/02/2024"),
                                                                    QStringLiteral("01/01/2023"),
                                                                    QStringLiteral("Diario")));
        QCOMPARE(l.Count(), 0);
    }

    void convAmPMa()
    {
        TStringLista l(
            QStringList{"202401", "202311- 202212", "abc", "202402-", "202401-202402-x"});
        l.ConvAmPMa();
        QCOMPARE(l.Items(),
                 (QStringList{"01/2024", "11/2023-12/2022", "", "02/2024-", "01/2024-"}));
    }

    void convAmPMaOfMonthlyPairs()
    {
        TStringLista l;
        l.CarregaDatasGrupo(QStringLiteral("202312"), QStringLiteral("202401"),
                            QStringLiteral("202212"), QStringLiteral("Mensal"));
        l.ConvAmPMa();
        QCOMPARE(l.Items(), (QStringList{"12/2023-12/2022", "01/2024-01/2023"}));
    }

    void sortInt_data()
    {
        QTest::addColumn<QStringList>("itens");
        QTest::addColumn<bool>("ordenou");
        QTest::addColumn<QStringList>("depois");
        QTest::newRow("by value, items kept as written")
            << QStringList{"10", " 2", "-3", "7 "} << true << QStringList{"-3", " 2", "7 ", "10"};
        QTest::newRow("numeric, not text order")
            << QStringList{"100", "20", "3"} << true << QStringList{"3", "20", "100"};
        QTest::newRow("sign") << QStringList{"+4", "3"} << true << QStringList{"3", "+4"};
        QTest::newRow("equal values keep their order")
            << QStringList{"2", "02", "1"} << true << QStringList{"1", "2", "02"};
        QTest::newRow("beyond 32 bits") << QStringList{"9000000000", "-9000000000", "0"} << true
                                        << QStringList{"-9000000000", "0", "9000000000"};
        QTest::newRow("one item") << QStringList{"x"} << true << QStringList{"x"};
        QTest::newRow("no items") << QStringList{} << true << QStringList{};
        QTest::newRow("text item: list unchanged")
            << QStringList{"3", "x", "1"} << false << QStringList{"3", "x", "1"};
        QTest::newRow("decimal item: list unchanged")
            << QStringList{"5", "1.5", "1"} << false << QStringList{"5", "1.5", "1"};
        QTest::newRow("empty item: list unchanged")
            << QStringList{"2", "", "1"} << false << QStringList{"2", "", "1"};
        QTest::newRow("beyond 64 bits: list unchanged")
            << QStringList{"2", "99999999999999999999"} << false
            << QStringList{"2", "99999999999999999999"};
    }
    void sortInt()
    {
        QFETCH(QStringList, itens);
        QFETCH(bool, ordenou);
        QFETCH(QStringList, depois);
        TStringLista l(itens);
        QCOMPARE(l.SortInt(), ordenou);
        QCOMPARE(l.Items(), depois);
    }
};

OMBRIL_TEST(TestTStringLista)
#include "tst_TStringLista.moc"
