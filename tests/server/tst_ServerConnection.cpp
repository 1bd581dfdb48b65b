/*
 * Checks what the server does with a connection outside ordinary calls: the hello and its
 * refusals, method and provider lookup by exact name, argument checks against declared parameters,
 * methods refused by category, malformed byte streams, stray messages, and stop. init() creates
 * and starts a fresh fixture for every test, and cleanup() destroys it. Most tests end by using
 * the same, another or a new session, to show that a failure ended only the offending call or
 * connection. Raw QTcpSocket plus TWireSocketIO is used wherever a test must send bytes or
 * messages a normal channel would not.
 */
#include "ServerCalls.h"
#include "ServerFixture.h"
#include "TestRegistry.h"
#include "WireConnectionDefaults.h"
#include "WireError.h"
#include "WireFrameFilter.h"
#include "WireMessageCodec.h"
#include "WireSocketIO.h"

#include <QTcpSocket>
#include <QTest>

namespace
{

// Takes the list by value and removes every pair whose name is listed. For example, removing the
// user and password names yields a hello with neither.
TWireNameValueList Without(TWireNameValueList params, const QStringList &names)
{
    params.removeIf([&](const auto &p) { return names.contains(p.first); });
    return params;
}

// Replaces the value of every pair with that name. If no pair has the name, the list comes back
// unchanged; nothing is added.
TWireNameValueList With(TWireNameValueList params, const QString &name, const QString &value)
{
    for (auto &p : params)
        if (p.first == name)
            p.second = value;
    return params;
}

// Builds a 5-byte frame header: the length as 4 big-endian bytes, then the flags byte. For
// example, Header(4, 0x80) gives 00 00 00 04 80.
QByteArray Header(quint32 length, quint8 flags)
{
    QByteArray h(5, '\0');
    h[0] = char(length >> 24);
    h[1] = char(length >> 16);
    h[2] = char(length >> 8);
    h[3] = char(length);
    h[4] = char(flags);
    return h;
}

} // namespace

// What the server does with a connection before and around the calls: the
// hello, unknown names, and streams that are not the protocol.
class TestServerConnection : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServerFixture> m_fixture;

private slots:
    void init()
    {
        m_fixture = std::make_unique<TServerFixture>();
        QVERIFY(m_fixture->Start());
    }
    void cleanup() { m_fixture.reset(); }

    // After the session ends, the log must name the computer, user and version sent in the hello,
    // and must contain neither the default password nor the default filter key.
    void helloAcceptedAndLoggedWithoutSecrets()
    {
        auto channel = m_fixture->Connect();
        QVERIFY(channel->IsOpen());
        QCOMPARE(Result(CallConexao(*channel, QStringLiteral("EmTransacao"))),
                 TWireValue::FromBoolean(false));
        channel->Close();
        // Waiting for zero live sessions ensures the session's end has been handled before the log
        // is read.
        QVERIFY(WaitFor([&] { return m_fixture->Server().LiveSessions() == 0; }));
        const QString log = m_fixture->LogLines().join(u'\n');
        QVERIFY2(log.contains(QStringLiteral("computador ESTACAO-TESTE")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("usuário tester")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("OMBRIL_01.01")), qPrintable(log));
        QVERIFY(!log.contains(QLatin1String(kSenhaAutenticacaoPadrao)));
        QVERIFY(!log.contains(QLatin1String(kChavePC1Padrao)));
    }

    // Each row starts from a valid hello and changes it in one way, paired with text the refusal
    // must contain. A missing pair gives a different message from a missing or wrong single value.
    // The extra-character row shows the password is compared in full, not by prefix. Different
    // filter settings are refused as well.
    void helloRefused_data()
    {
        QTest::addColumn<TWireNameValueList>("params");
        QTest::addColumn<QString>("reason");
        const TWireNameValueList ok = TServerFixture::HelloParamsFor(0);
        const QStringList pair{QStringLiteral("DSAuthenticationUser"),
                               QStringLiteral("DSAuthenticationPassword")};
        QTest::newRow("pair missing") << Without(ok, pair) << "não informou";
        QTest::newRow("pair and redirection flag missing")
            << Without(ok, pair + QStringList{QStringLiteral("util_redireciona")})
            << "não informou";
        QTest::newRow("password missing")
            << Without(ok, {QStringLiteral("DSAuthenticationPassword")}) << "inválidos";
        QTest::newRow("wrong password") << With(ok, QStringLiteral("DSAuthenticationPassword"),
                                                QStringLiteral("Aut3nt1c@Ombril!8"))
                                        << "inválidos";
        QTest::newRow("password with a character more")
            << With(ok, QStringLiteral("DSAuthenticationPassword"),
                    QLatin1String(kSenhaAutenticacaoPadrao) + QStringLiteral("x"))
            << "inválidos";
        QTest::newRow("wrong user")
            << With(ok, QStringLiteral("DSAuthenticationUser"), QStringLiteral("vorn"))
            << "inválidos";
        QTest::newRow("other compression threshold")
            << With(ok, QStringLiteral("Filters"),
                    QStringLiteral("{\"PC1\":{\"Key\":\"%1\"},\"ZLibCompression\":"
                                   "{\"CompressMoreThan\":\"2048\"}}")
                        .arg(QLatin1String(kChavePC1Padrao)))
            << "filtros";
    }
    // Connect must throw with kind Refused, and a fresh connection afterwards must still be
    // served.
    void helloRefused()
    {
        QFETCH(TWireNameValueList, params);
        QFETCH(QString, reason);
        try {
            m_fixture->Connect(params);
            QFAIL("the hello was accepted");
        } catch (const EWireError &e) {
            QCOMPARE(e.Kind(), TWireErrorKind::Refused);
            QVERIFY2(e.Message().contains(reason), qPrintable(e.Message()));
        }
        // A refused client leaves the server serving others.
        auto other = m_fixture->Connect();
        QCOMPARE(Result(CallConexao(*other, QStringLiteral("EmTransacao"))),
                 TWireValue::FromBoolean(false));
    }

    // Only that some wire error is thrown is checked, not its kind. The session opened afterwards
    // with the fixture's own key must still connect.
    void otherPc1KeyCannotTalk()
    {
        const QString otherKey = QStringLiteral("OutraChave12345");
        const QString filters =
            QStringLiteral("{\"PC1\":{\"Key\":\"%1\"},\"ZLibCompression\":{\"CompressMoreThan\":"
                           "\"1024\"}}")
                .arg(otherKey);
        QVERIFY_THROWS_EXCEPTION(
            EWireError,
            m_fixture->Connect(With(m_fixture->HelloParams(), QStringLiteral("Filters"), filters)));
        auto other = m_fixture->Connect();
        QVERIFY(other->IsOpen());
    }

    // Lookup is case-sensitive for both the class and the method. The message echoes the part that
    // was not found. A name missing either part produces a message showing the expected
    // Classe.Método form instead.
    void unknownNamesRefusedByExactName_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("reason");
        QTest::newRow("method in another case") << "TdmConexaoServer.executadml"
                                                << "TdmConexaoServer.executadml";
        QTest::newRow("no such method") << "TdmConexaoServer.Nada"
                                        << "TdmConexaoServer.Nada";
        QTest::newRow("class in another case") << "tdmconexaoserver.ExecutaDML"
                                               << "tdmconexaoserver";
        QTest::newRow("no such class") << "TdmNadaServer.ExecutaDML"
                                       << "TdmNadaServer";
        QTest::newRow("no class") << "ExecutaDML"
                                  << "Classe.Método";
        QTest::newRow("no method") << "TdmConexaoServer."
                                   << "Classe.Método";
    }
    // The arguments are a well-formed ExecutaDML pair, so the failure can come only from the name.
    // EmTransacao afterwards shows the session is still usable and no transaction was started.
    void unknownNamesRefusedByExactName()
    {
        QFETCH(QString, method);
        QFETCH(QString, reason);
        auto channel = m_fixture->Connect();
        const TWireMethodAnswer a = channel->Call(
            TServerFixture::MethodCall(method, {Text(QStringLiteral("insert into X values (1)")),
                                                TWireValue::FromBoolean(false)}));
        QVERIFY(a.Failed);
        QVERIFY2(a.ErrorText.contains(reason), qPrintable(a.ErrorText));
        // Nothing else happened, and the session goes on.
        QCOMPARE(Result(CallConexao(*channel, QStringLiteral("EmTransacao"))),
                 TWireValue::FromBoolean(false));
    }

    // "too few" passes one argument where the declaration expects 2. "wrong kind" passes an
    // integer as the first argument, and the message must name its index and parameter.
    void slotsCheckedAgainstTheDeclaration_data()
    {
        QTest::addColumn<QList<TWireValue>>("in");
        QTest::addColumn<QString>("reason");
        QTest::newRow("too few") << QList<TWireValue>{Text(QStringLiteral("select 1 from dual"))}
                                 << "espera 2";
        QTest::newRow("wrong kind")
            << QList<TWireValue>{TWireValue::FromInt32(1), TWireValue::FromBoolean(false)}
            << "parâmetro 0 (sPfComando)";
    }
    void slotsCheckedAgainstTheDeclaration()
    {
        QFETCH(QList<TWireValue>, in);
        QFETCH(QString, reason);
        auto channel = m_fixture->Connect();
        const TWireMethodAnswer a = CallConexao(*channel, QStringLiteral("ExecutaDML"), in);
        QVERIFY(a.Failed);
        QVERIFY2(a.ErrorText.contains(reason), qPrintable(a.ErrorText));
    }

    // Methods that exist but may not be called remotely, each with the text naming why.
    void refusedMethodsSayWhy_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("reason");
        QTest::newRow("connection object") << "SQLConnection"
                                           << "não está disponível";
        QTest::newRow("component argument") << "SetaConexao"
                                            << "não está disponível";
        QTest::newRow("connection list") << "RemoveListaConexao"
                                         << "não está disponível";
        QTest::newRow("database id") << "RetornaIDBD"
                                     << "não está disponível";
        QTest::newRow("general database id") << "RetornaIDGeralBD"
                                             << "não está disponível";
        QTest::newRow("event handler") << "DSServerModuleCreate"
                                       << "tratador de evento";
        QTest::newRow("timer handler") << "tmrMemoriaTimer"
                                       << "tratador de evento";
        QTest::newRow("provider interface") << "AS_GetRecords"
                                            << "requisições de provedor";
    }
    void refusedMethodsSayWhy()
    {
        QFETCH(QString, method);
        QFETCH(QString, reason);
        auto channel = m_fixture->Connect();
        // With no slots, and with the slot a proxy sends (an absent object).
        for (const QList<TWireValue> &in : {QList<TWireValue>{}, QList<TWireValue>{TWireValue()}}) {
            const TWireMethodAnswer a = CallConexao(*channel, method, in);
            QVERIFY(a.Failed);
            QVERIFY2(a.ErrorText.contains(reason), qPrintable(a.ErrorText));
        }
    }

    // An unknown provider on a known class, then a known provider name on an unknown class; each
    // error must name the part that was not found.
    void unknownProviderRefused()
    {
        auto channel = m_fixture->Connect();
        TWireProviderRequest r;
        r.ServerClass = QStringLiteral("TdmConexaoServer");
        r.ProviderName = QStringLiteral("dspNada");
        const TWireProviderAnswer a = channel->Call(r);
        QVERIFY(a.Failed);
        QVERIFY2(a.ErrorText.contains(QStringLiteral("dspNada")), qPrintable(a.ErrorText));
        r.ServerClass = QStringLiteral("TdmNadaServer");
        r.ProviderName = QStringLiteral("dspConsulta");
        const TWireProviderAnswer b = channel->Call(r);
        QVERIFY(b.Failed);
        QVERIFY2(b.ErrorText.contains(QStringLiteral("TdmNadaServer")), qPrintable(b.ErrorText));
    }

    // Streams that are not the protocol end their own connection and no
    // other: a client connected before goes on, and a new one gets in.
    void badStreamsSurvived_data()
    {
        // helloFirst sends a valid hello before the bad bytes. closeAfter makes the client abort
        // right after writing instead of waiting for the server to drop it.
        QTest::addColumn<bool>("helloFirst");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("closeAfter");
        QTest::newRow("text before the hello")
            << false << QByteArray("GET / HTTP/1.1\r\n\r\n") << false;
        // 0x7fffffff is used here only as a length far above anything the server will accept; 64
        // bytes follow it.
        QTest::newRow("length over the limit")
            << false << Header(0x7fffffffu, 0x02) + QByteArray(64, 'x') << false;
        QTest::newRow("unknown flag bits") << true << Header(4, 0x80) + QByteArray("abcd") << false;
        QTest::newRow("truncated frame, then gone")
            << true << Header(100, 0x02) + QByteArray(10, 'y') << true;
        QTest::newRow("random payload after the hello")
            << true << Header(32, 0x02) + QByteArray(32, '\x5a') << false;
        QTest::newRow("half a header, then gone") << true << QByteArray("\x00\x00", 2) << true;
    }
    void badStreamsSurvived()
    {
        QFETCH(bool, helloFirst);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, closeAfter);
        m_fixture->Server(); // started in init()
        // `before` connects and T_SOBREVIVE is seeded ahead of the bad stream, so the end of the
        // test can show that an existing session and the database survive it.
        auto before = m_fixture->Connect();
        QVERIFY(m_fixture->Seed(QStringLiteral("create table T_SOBREVIVE (N number(5))")));

        QTcpSocket raw;
        raw.connectToHost(QHostAddress::LocalHost, m_fixture->Port());
        QVERIFY(raw.waitForConnected(5000));
        TWireSocketIO io(raw);
        // The same filters the server uses, so the hello frames can be encoded and decoded.
        io.SetFilters(m_fixture->Options().Filters);
        if (helloFirst) {
            io.WriteMessage(TWireHello{m_fixture->HelloParams()}, QDeadlineTimer(5000));
            const TWireMessage answer = io.ReadMessage(QDeadlineTimer(5000));
            QVERIFY(std::get<TWireHelloAnswer>(answer).Accepted);
        }
        raw.write(bytes);
        QVERIFY(raw.waitForBytesWritten(5000));
        if (closeAfter) {
            raw.abort();
        } else {
            // The server drops the connection, saying why when it can.
            QVERIFY(WaitFor([&] {
                // waitForReadyRead lets the socket process incoming data and the close, so state()
                // can turn unconnected; each poll waits up to 50 ms.
                raw.waitForReadyRead(50);
                return raw.state() == QAbstractSocket::UnconnectedState;
            }));
        }
        // One live session means the bad connection's session is gone and `before` remains.
        QVERIFY(WaitFor([&] { return m_fixture->Server().LiveSessions() == 1; }));

        QVERIFY(Dml(*before, QStringLiteral("insert into T_SOBREVIVE values (1)")));
        auto after = m_fixture->Connect();
        QCOMPARE(SqlInteger(*after, QStringLiteral("select count(*) from T_SOBREVIVE")), 1);
    }

    // After a valid hello, a header announcing a huge length must be answered with a close message
    // whose reason is not empty, rather than a silent drop.
    void badFrameAnsweredWithReason()
    {
        QTcpSocket raw;
        raw.connectToHost(QHostAddress::LocalHost, m_fixture->Port());
        QVERIFY(raw.waitForConnected(5000));
        TWireSocketIO io(raw);
        io.SetFilters(m_fixture->Options().Filters);
        io.WriteMessage(TWireHello{m_fixture->HelloParams()}, QDeadlineTimer(5000));
        QVERIFY(std::get<TWireHelloAnswer>(io.ReadMessage(QDeadlineTimer(5000))).Accepted);
        raw.write(Header(0x7fffffffu, 0x02));
        const TWireMessage m = io.ReadMessage(QDeadlineTimer(5000));
        const auto *close = std::get_if<TWireClose>(&m);
        QVERIFY(close);
        QVERIFY2(!close->Reason.isEmpty(), "no reason given");
    }

    // A callback answer that no call asked for makes the server send a close on that connection
    // only, and the other session keeps working.
    void strayMessageEndsOnlyThatSession()
    {
        auto other = m_fixture->Connect();
        QTcpSocket raw;
        raw.connectToHost(QHostAddress::LocalHost, m_fixture->Port());
        QVERIFY(raw.waitForConnected(5000));
        TWireSocketIO io(raw);
        io.SetFilters(m_fixture->Options().Filters);
        io.WriteMessage(TWireHello{m_fixture->HelloParams()}, QDeadlineTimer(5000));
        QVERIFY(std::get<TWireHelloAnswer>(io.ReadMessage(QDeadlineTimer(5000))).Accepted);
        // 7 and 1 are arbitrary values; no callback is outstanding on this session.
        io.WriteMessage(TWireCallbackAnswer{7, 1, TWireValue(), false, QString()},
                        QDeadlineTimer(5000));
        const TWireMessage m = io.ReadMessage(QDeadlineTimer(5000));
        QVERIFY(std::holds_alternative<TWireClose>(m));
        QCOMPARE(Result(CallConexao(*other, QStringLiteral("EmTransacao"))),
                 TWireValue::FromBoolean(false));
    }

    // Stop with an open transaction must leave no live sessions once it returns, and the insert
    // must be missing from the file, so it was rolled back rather than committed.
    void stopEndsSessionsAndRollsBack()
    {
        QVERIFY(m_fixture->Seed(QStringLiteral("create table T_PARADA (N number(5))")));
        auto channel = m_fixture->Connect();
        QCOMPARE(Result(CallConexao(*channel, QStringLiteral("IniciaTransacao"))),
                 TWireValue::FromBoolean(true));
        QVERIFY(Dml(*channel, QStringLiteral("insert into T_PARADA values (1)")));
        m_fixture->Stop();
        QCOMPARE(m_fixture->Server().LiveSessions(), 0);
        auto db = m_fixture->OpenDatabase();
        QCOMPARE(DbValue(*db, QStringLiteral("select count(*) from T_PARADA")),
                 QVariant(qint64(0)));
    }
};

OMBRIL_TEST(TestServerConnection)
#include "tst_ServerConnection.moc"
