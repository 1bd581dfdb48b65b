#include "ServerCalls.h"
#include "ServerFixture.h"
#include "TDemoData.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"

#include <QTest>

// The demo's NF-e web-service set: every demo dealership reaches a set
// through its NFE_UF_NORMAL, and each of the four demo states has its key code, its
// set and a fallback body for events.
class TestDemoDataNFeEventos : public QObject
{
    Q_OBJECT

private slots:
    void everyDealershipAndStateReachesASet()
    {
        TServerFixture fixture;
        auto db = fixture.OpenDatabase();
        QString error;
        QVERIFY2(TDemoData::Fill(*db, &error), qPrintable(error));
        QVERIFY(DbValue(*db, QStringLiteral("select count(*) from GER_REVENDA")).toLongLong() > 0);
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from GER_REVENDA REV where not "
                                             "exists (select 1 from GER_NFE_WEBSERVICE WEB "
                                             "where WEB.WS_UF = REV.NFE_UF_NORMAL)")),
                 QVariant(qint64(0)));
        QVERIFY(DbValue(*db, QStringLiteral("select count(*) from GER_ESTADO")).toLongLong() > 0);
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from GER_ESTADO ES where ES.UF in "
                                             "('RS', 'PR', 'SC', 'SP') and (ES.COD_UF is null or "
                                             "ES.ORGAO_RECEPCAO_EVENTO_NFE is null or not exists "
                                             "(select 1 from GER_NFE_WEBSERVICE WEB where "
                                             "WEB.WS_UF = ES.WS_UF))")),
                 QVariant(qint64(0)));
        // RS's key code, the first two digits of its access keys.
        QCOMPARE(DbValue(*db, QStringLiteral("select COD_UF from GER_ESTADO where UF = 'RS'")),
                 QVariant(qint64(43)));
    }
};

OMBRIL_TEST(TestDemoDataNFeEventos)
#include "tst_DemoDataNFeEventos.moc"
