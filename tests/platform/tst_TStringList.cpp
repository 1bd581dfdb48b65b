#include "EListError.h"
#include "TStringList.h"
#include "TestRegistry.h"

#include <QTest>

#include <functional>

class TestTStringList : public QObject
{
    Q_OBJECT
private slots:
    void keepsInsertionOrderAndEditsInPlace()
    {
        TStringList l;
        QCOMPARE(l.Add(QStringLiteral("b")), 0);
        QCOMPARE(l.Add(QStringLiteral("a")), 1);
        l.Insert(0, QStringLiteral("c"));
        l.Insert(3, QStringLiteral("d")); // at Count: appends
        QCOMPARE(l.Items(), (QStringList{"c", "b", "a", "d"}));
        l.Delete(1);
        l.Exchange(0, 2);
        l[1] = QStringLiteral("x");
        l.SetStrings(0, QStringLiteral("y"));
        QCOMPARE(l.Items(), (QStringList{"y", "x", "c"}));
        QCOMPARE(l.Strings(2), QStringLiteral("c"));
        QCOMPARE(l.Count(), 3);
        l.Clear();
        QCOMPARE(l.Count(), 0);
    }

    void positionsOutsideTheListRaise_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("read past end") << 0 << "List index out of bounds (2)";
        QTest::newRow("read negative") << 1 << "List index out of bounds (-1)";
        QTest::newRow("write past end") << 2 << "List index out of bounds (2)";
        QTest::newRow("delete past end") << 3 << "List index out of bounds (2)";
        QTest::newRow("insert beyond count") << 4 << "List index out of bounds (3)";
        QTest::newRow("exchange") << 5 << "List index out of bounds (5)";
        QTest::newRow("name of missing item") << 6 << "List index out of bounds (2)";
    }
    void positionsOutsideTheListRaise()
    {
        QFETCH(int, caso);
        QFETCH(QString, mensagem);
        TStringList l(QStringList{"a", "b"});
        const std::function<void()> acoes[] = {
            [&] { (void)l.Strings(2); },
            [&] { (void)l[-1]; },
            [&] { l.SetStrings(2, QStringLiteral("x")); },
            [&] { l.Delete(2); },
            [&] { l.Insert(3, QStringLiteral("x")); },
            [&] { l.Exchange(0, 5); },
            [&] { (void)l.Names(2); },
        };
        try {
            acoes[caso]();
            QFAIL("no error raised");
        } catch (const EListError &e) {
            QCOMPARE(e.Message(), mensagem);
        }
        QCOMPARE(l.Items(), (QStringList{"a", "b"}));
    }

    void indexOfIgnoresCaseUnlessAsked()
    {
        TStringList l(QStringList{"Alfa", "beta", "ALFA", "Ação"});
        QCOMPARE(l.IndexOf(QStringLiteral("alfa")), 0);
        QCOMPARE(l.IndexOf(QStringLiteral("BETA")), 1);
        QCOMPARE(l.IndexOf(QStringLiteral("AÇÃO")), 3);
        QCOMPARE(l.IndexOf(QStringLiteral("alfa ")), -1);
        l.SetCaseSensitive(true);
        QCOMPARE(l.IndexOf(QStringLiteral("ALFA")), 2);
        QCOMPARE(l.IndexOf(QStringLiteral("alfa")), -1);
    }

    void sortIgnoresCase()
    {
        TStringList l(QStringList{"banana", "cereja", "abacaxi", "Abacate", "Banana"});
        l.Sort();
        QCOMPARE(l.Items(), (QStringList{"Abacate", "abacaxi", "banana", "Banana", "cereja"}));
        l.SetCaseSensitive(true);
        l.Sort();
        QCOMPARE(l.Items(), (QStringList{"Abacate", "Banana", "abacaxi", "banana", "cereja"}));
    }

    void textJoinsWithCrLf()
    {
        QCOMPARE(TStringList(QStringList{"a", "", "b"}).Text(), QStringLiteral("a\r\n\r\nb\r\n"));
        QCOMPARE(TStringList().Text(), QString());
    }

    void setTextSplitsAtEveryLineBreak_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("itens");
        QTest::newRow("CR LF, LF and CR") << "a\r\nb\nc\rd" << QStringList{"a", "b", "c", "d"};
        QTest::newRow("trailing break adds nothing") << "a\r\n" << QStringList{"a"};
        QTest::newRow("empty line kept") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
        QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
        QTest::newRow("only a break") << "\r\n" << QStringList{""};
        QTest::newRow("empty text") << "" << QStringList{};
        QTest::newRow("blanks kept") << " a \n b" << QStringList{" a ", " b"};
    }
    void setTextSplitsAtEveryLineBreak()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, itens);
        TStringList l(QStringList{"old"});
        l.SetText(texto);
        QCOMPARE(l.Items(), itens);
    }

    void commaTextQuotesWhatWouldSplit_data()
    {
        QTest::addColumn<QStringList>("itens");
        QTest::addColumn<QString>("texto");
        QTest::newRow("plain") << QStringList{"a", "b", "c"} << "a,b,c";
        QTest::newRow("blank, quote, comma")
            << QStringList{"a b", "d\"e", "f,g"} << "\"a b\",\"d\"\"e\",\"f,g\"";
        QTest::newRow("empty items not quoted") << QStringList{"a", "", "b", ""} << "a,,b,";
        QTest::newRow("one empty item") << QStringList{""} << "\"\"";
        QTest::newRow("no items") << QStringList{} << "";
        QTest::newRow("control character") << QStringList{"a\tb"} << "\"a\tb\"";
    }
    void commaTextQuotesWhatWouldSplit()
    {
        QFETCH(QStringList, itens);
        QFETCH(QString, texto);
        TStringList l(itens);
        l.SetDelimiter(u';'); // CommaText ignores the list's own delimiter
        QCOMPARE(l.CommaText(), texto);
    }

    void setCommaTextReadsItems_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("itens");
        QTest::newRow("plain") << "a,b,c" << QStringList{"a", "b", "c"};
        QTest::newRow("blanks separate") << "a b,c" << QStringList{"a", "b", "c"};
        QTest::newRow("blanks around items") << "  a  ,  b  " << QStringList{"a", "b"};
        QTest::newRow("quoted with blank and doubled quote")
            << "\"a b\",\"say \"\"hi\"\"\"" << QStringList{"a b", "say \"hi\""};
        QTest::newRow("empty between commas") << "a,,b" << QStringList{"a", "", "b"};
        QTest::newRow("trailing comma") << "a," << QStringList{"a", ""};
        QTest::newRow("trailing comma then blank") << "a, " << QStringList{"a"};
        QTest::newRow("empty text") << "" << QStringList{};
        QTest::newRow("quoted empty") << "\"\"" << QStringList{""};
    }
    void setCommaTextReadsItems()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, itens);
        TStringList l(QStringList{"old"});
        l.SetCommaText(texto);
        QCOMPARE(l.Items(), itens);
    }

    void commaTextRoundTrips()
    {
        const QStringList itens{"x y", "", "a\"b", "c,d", "e"};
        TStringList a(itens);
        TStringList b;
        b.SetCommaText(a.CommaText());
        QCOMPARE(b.Items(), itens);
    }

    void delimitedTextWithOwnDelimiter()
    {
        TStringList l;
        l.SetDelimiter(u';');
        l.SetDelimitedText(QStringLiteral("a b;c"));
        QCOMPARE(l.Items(), (QStringList{"a", "b", "c"}));

        l.SetStrictDelimiter(true);
        l.SetDelimitedText(QStringLiteral(" a b ;c,d"));
        QCOMPARE(l.Items(), (QStringList{" a b ", "c,d"}));
        l.Add(QStringLiteral("e;f"));
        QCOMPARE(l.DelimitedText(), QStringLiteral(" a b ;c,d;\"e;f\""));

        l.SetQuoteChar(u'\'');
        QCOMPARE(l.DelimitedText(), QStringLiteral(" a b ;c,d;'e;f'"));
    }

    void namesAndValues()
    {
        TStringList l(QStringList{"NOME=Ana", "cidade=Recife", "solto", "URL=a=b", "=vazio"});
        QCOMPARE(l.Names(0), QStringLiteral("NOME"));
        QCOMPARE(l.Names(2), QString());
        QCOMPARE(l.Names(4), QString());
        QCOMPARE(l.ValueFromIndex(1), QStringLiteral("Recife"));
        QCOMPARE(l.ValueFromIndex(2), QString());
        QCOMPARE(l.Values(QStringLiteral("nome")), QStringLiteral("Ana"));
        QCOMPARE(l.Values(QStringLiteral("URL")), QStringLiteral("a=b"));
        QCOMPARE(l.Values(QStringLiteral("solto")), QString());
        QCOMPARE(l.IndexOfName(QStringLiteral("CIDADE")), 1);
        QCOMPARE(l.IndexOfName(QStringLiteral("solto")), -1);

        l.SetValues(QStringLiteral("CIDADE"), QStringLiteral("Olinda"));
        l.SetValues(QStringLiteral("novo"), QStringLiteral("1"));
        l.SetValues(QStringLiteral("nome"), QString());
        l.SetValues(QStringLiteral("inexistente"), QString());
        QCOMPARE(l.Items(), (QStringList{"CIDADE=Olinda", "solto", "URL=a=b", "=vazio", "novo=1"}));

        l.SetCaseSensitive(true);
        QCOMPARE(l.Values(QStringLiteral("cidade")), QString());
    }
};

OMBRIL_TEST(TestTStringList)
#include "tst_TStringList.moc"
