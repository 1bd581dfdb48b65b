#include "ServerCalls.h"
#include "ServerFixture.h"
#include "TDemoData.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"

#include <QTest>

// The demo customers' documents: every customer a demo invoice is issued
// to is a person or a company with its document number.
class TestDemoDataPessoas : public QObject
{
    Q_OBJECT

private slots:
    void everyInvoicedCustomerHasADocument()
    {
        TServerFixture fixture;
        auto db = fixture.OpenDatabase();
        QString error;
        QVERIFY2(TDemoData::Fill(*db, &error), qPrintable(error));
        QCOMPARE(DbValue(*db, QStringLiteral(
                                  "select count(*) from FAT_MOVIMENTO_CAPA C where "
                                  "(select count(*) from FAT_PESSOA_FISICA F where F.CLIENTE = "
                                  "C.CLIENTE and F.CPF > 0) + (select count(*) from "
                                  "FAT_PESSOA_JURIDICA J where J.CLIENTE = C.CLIENTE and J.CGC > "
                                  "0) <> 1")),
                 QVariant(qint64(0)));
    }
};

OMBRIL_TEST(TestDemoDataPessoas)
#include "tst_DemoDataPessoas.moc"
