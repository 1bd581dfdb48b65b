#include "EDatabaseError.h"
#include "ServerFixture.h"
#include "TDBXConnection.h"
#include "TDBXError.h"
#include "TDataSnapConnection.h"
#include "TestRegistry.h"
#include "WireConnectionDefaults.h"
#include "WireError.h"
#include "prxOmbril.h"

#include <QTest>

// The connection component with the DataSnap driver against the real
// server: opening with the parameter list, what the server refuses, and the
// DBX connection the proxies are made on.

class TestDataSnapConnection : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServerFixture> m_servidor;

    void Parametros(TDataSnapConnection &c, const QString &senha = SenhaAutenticacaoConfigurada())
    {
        c.Params().Clear();
        c.Params().Add(QStringLiteral("DriverName=DataSnap"));
        c.Params().Add(QStringLiteral("HostName=127.0.0.1"));
        c.Params().Add(QStringLiteral("Port=") + QString::number(m_servidor->Port()));
        c.Params().Add(QStringLiteral("CommunicationProtocol=tcp/ip"));
        c.Params().Add(QStringLiteral("Filters=") + TextoFiltrosConexao());
        c.Params().Add(QStringLiteral("ConnectTimeout=5000"));
        c.Params().Add(QStringLiteral("DSAuthenticationUser=") + UsuarioAutenticacaoConfigurado());
        c.Params().Add(QStringLiteral("DSAuthenticationPassword=") + senha);
        c.Params().Add(QStringLiteral("util_redireciona=Não"));
    }

private slots:
    void init()
    {
        m_servidor = std::make_unique<TServerFixture>();
        QVERIFY(m_servidor->Start());
    }
    void cleanup() { m_servidor.reset(); }

    void opensAndGivesTheDbxConnectionOnlyWhileOpen()
    {
        TDataSnapConnection c;
        Parametros(c);
        int aberturas = 0;
        c.AfterConnect = [&](QObject *Sender) {
            QCOMPARE(Sender, &c);
            ++aberturas;
        };
        QVERIFY(!c.Connected());
        QVERIFY(c.DBXConnection() == nullptr);
        c.Open();
        QVERIFY(c.Connected());
        TDBXConnection *dbx = c.DBXConnection();
        QVERIFY(dbx);
        c.Open(); // already open: nothing
        QCOMPARE(aberturas, 1);

        // A proxy made before a reconnection works after it.
        TdmConexaoServerClient proxy(dbx);
        QVERIFY(!proxy.EmTransacao());
        c.Close();
        QVERIFY(c.DBXConnection() == nullptr);
        QVERIFY_THROWS_EXCEPTION(EWireError, proxy.EmTransacao());
        c.SetConnected(true);
        QCOMPARE(aberturas, 2);
        QCOMPARE(c.DBXConnection(), dbx);
        QVERIFY(!proxy.EmTransacao());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("item"); // replaces the item of that name
        QTest::addColumn<bool>("doServidor");
        QTest::newRow("outro driver") << "Oracle"
                                      << "" << false;
        QTest::newRow("porta inválida") << "DataSnap"
                                        << "Port=abc" << false;
        QTest::newRow("porta fora da faixa") << "DataSnap"
                                             << "Port=70000" << false;
        QTest::newRow("tempo inválido") << "DataSnap"
                                        << "ConnectTimeout=-1" << false;
        QTest::newRow("senha errada") << "DataSnap"
                                      << "DSAuthenticationPassword=errada" << true;
        QTest::newRow("sem usuário") << "DataSnap"
                                     << "DSAuthenticationUser=" << true;
        QTest::newRow("outra chave PC1") << "DataSnap"
                                         << "Filters={\"PC1\":{\"Key\":\"OutraChave12345\"},"
                                            "\"ZLibCompression\":{\"CompressMoreThan\":\"1024\"}}"
                                         << true;
    }
    void refusals()
    {
        QFETCH(QString, driver);
        QFETCH(QString, item);
        QFETCH(bool, doServidor);
        TDataSnapConnection c;
        Parametros(c);
        c.SetDriverName(driver);
        if (!item.isEmpty()) {
            c.Params().SetValues(item.section(u'=', 0, 0), QString());
            c.Params().Add(item);
        }
        bool depoisConectou = false;
        c.AfterConnect = [&](QObject *) { depoisConectou = true; };
        if (doServidor)
            QVERIFY_THROWS_EXCEPTION(EWireError, c.Open());
        else
            QVERIFY_THROWS_EXCEPTION(EDatabaseError, c.Open());
        QVERIFY(!c.Connected());
        QVERIFY(!depoisConectou);
    }

    void statementsAreNotRunOnThisConnection()
    {
        TDataSnapConnection c;
        Parametros(c);
        c.Open();
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, c.ExecuteDirect(QStringLiteral("delete from X")));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, c.StartTransaction());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, c.GetKeyFieldNames(QStringLiteral("X")));
        QVERIFY(!c.InTransaction());
        QVERIFY(c.Connected());
    }
};

OMBRIL_TEST(TestDataSnapConnection)
#include "tst_DataSnapConnection.moc"
