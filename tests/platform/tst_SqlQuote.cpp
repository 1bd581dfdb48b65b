#include "SqlQuote.h"
#include "TestRegistry.h"

#include <QTest>

class TestSqlQuote : public QObject
{
    Q_OBJECT
private slots:
    void quotedStr_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "''";
        QTest::newRow("plain") << "abc"
                               << "'abc'";
        QTest::newRow("inner quote") << "O'Brien"
                                     << "'O''Brien'";
        QTest::newRow("only quotes") << "''"
                                     << "''''''";
        QTest::newRow("break-out attempt") << "x'; delete from t; --"
                                           << "'x''; delete from t; --'";
        QTest::newRow("blanks and accents kept")
            << QStringLiteral(" São ") << QStringLiteral("' São '");
        QTest::newRow("double quote untouched") << "a\"b"
                                                << "'a\"b'";
    }
    void quotedStr()
    {
        QFETCH(QString, valor);
        QFETCH(QString, expected);
        QCOMPARE(QuotedStr(valor), expected);
    }
};

OMBRIL_TEST(TestSqlQuote)
#include "tst_SqlQuote.moc"
