#include "ServerCalls.h"
#include "ServerFixture.h"
#include "TDemoData.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"

#include <QTest>

// The demo's internal mail: the everyday users have mail to read, some of
// it new, within the mail window's default 30 days, and look for new mail
// every few minutes.
class TestDemoDataCorreio : public QObject
{
    Q_OBJECT

private slots:
    void theEverydayUsersHaveMail()
    {
        TServerFixture fixture;
        auto db = fixture.OpenDatabase();
        QString error;
        QVERIFY2(TDemoData::Fill(*db, &error), qPrintable(error));
        // FATURISTA (2) has unread mail from both other users.
        QCOMPARE(DbValue(*db, QStringLiteral("select count(distinct USUARIO_ORIGEM) from "
                                             "GER_MENSAGEM where USUARIO_DESTINO = 2 and "
                                             "SITUACAO = 'N'")),
                 QVariant(qint64(2)));
        for (int usuario : {1, 2, 3})
            QVERIFY2(DbValue(*db, QStringLiteral("select count(*) from GER_MENSAGEM where "
                                                 "(USUARIO_DESTINO = %1 or USUARIO_ORIGEM = %1) "
                                                 "and DTA_MENSAGEM >= julianday('now', "
                                                 "'localtime', '-30 days')")
                                      .arg(usuario))
                             .toLongLong() > 0,
                     qPrintable(QString::number(usuario)));
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from GER_USUARIO where USUARIO in "
                                             "(1, 2, 3) and INTERVALO_MSG > 0")),
                 QVariant(qint64(3)));
    }
};

OMBRIL_TEST(TestDemoDataCorreio)
#include "tst_DemoDataCorreio.moc"
