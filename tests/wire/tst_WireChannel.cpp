/*
 * Exercises the wire client channel end to end against an in-process test server. The cases cover
 * value kinds, var and out slots, error answers, callbacks from server to client, provider
 * requests, compression and cipher filters, hello checks, frame limits, timeouts and closes.
 * TTestMethods is the server's dispatch, answering each test method by name. TFixture binds it to
 * a TWireTestServer whose filters match what ClientParams announces by default. Raw QTcpSocket
 * peers and TWireSocketIO drive the protocol by hand where a test breaks it on purpose. Two
 * further classes test the server connection and the socket reader directly on one thread, using
 * TDescriptorServer to hand over an accepted descriptor.
 */
#include "TestRegistry.h"
#include "WireClientChannel.h"
#include "WireError.h"
#include "WireFrame.h"
#include "WireServerConnection.h"
#include "WireSocketIO.h"
#include "WireTestServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <zlib.h>

namespace
{

// Shared by the server's filters and, through ToFiltersText, by the client's hello.
// wrongKeyFailsClearly swaps in another key of the same length. The tap test checks that these
// bytes never show on the wire.
const QString ServerKey = QStringLiteral("ChaveServidor01"); // 15 characters, as configured

// These are the server's filter settings, and ClientParams sends the same ones by default so the
// hello is accepted. Payloads over 1024 bytes are compressed. differentFiltersRefused raises the
// threshold or turns compression off to get a refusal.
TWireFilterSettings ServerFilters()
{
    TWireFilterSettings s;
    s.Cipher = true;
    s.CipherKey = ServerKey;
    s.Compression = true;
    s.CompressMoreThan = 1024;
    return s;
}

// Builds the hello parameters in a fixed order. helloCarriesTheParametersInOrder compares the
// server's received list with a fresh call, so order and the non-ASCII values must survive the
// trip. An empty filters string leaves the client without a key.
TWireNameValueList ClientParams(const QString &filters = ServerFilters().ToFiltersText())
{
    return {{"HostName", "127.0.0.1"},
            {"CommunicationProtocol", "tcp/ip"},
            {"Filters", filters},
            {"DSAuthenticationUser", "VORN"},
            {"client_currentuser", QStringLiteral("Usuário desconhecido")},
            {"util_redireciona", QStringLiteral("Não")}};
}

// Each line is about 41 bytes, with only 97 distinct names and the same address. Rows(50000) is
// therefore about 2 MB of text that deflate shrinks well beyond tenfold.
QByteArray Rows(int count)
{
    QByteArray b;
    for (int i = 0; i < count; ++i)
        b += "CLIENTE-" + QByteArray::number(i % 97) + ";RUA DAS FLORES;SAO PAULO;SP;\n";
    return b;
}

// The generator is seeded, so the same n and seed always give the same bytes. Random bytes barely
// compress, which keeps these payloads near their size after the compression filter.
QByteArray RandomBytes(qsizetype n, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (char &c : b)
        c = char(gen.bounded(256));
    return b;
}

// CallId is left at its default. serverRefusesOtherMessagesDuringCallback sets it by hand when
// writing raw messages.
TWireMethodCall Call(const QString &method, QList<TWireParam> params = {})
{
    TWireMethodCall c;
    c.Method = method;
    c.Params = std::move(params);
    return c;
}

TWireParam In(const TWireValue &v)
{
    return {TWireDirection::In, v};
}
TWireParam Var(const TWireValue &v)
{
    return {TWireDirection::Var, v};
}
TWireParam Out(TWireKind k)
{
    // An out slot carries only an empty value of the kind the server is to fill, as in
    // TTeste.VarOut's third parameter.
    return {TWireDirection::Out, TWireValue::EmptyOf(k)};
}

// The server methods the tests call.
struct TTestMethods {
    // TTeste.Espera waits on this for up to 30 s. communicationTimeout releases it after the
    // client's own timeout fires, so the server thread can finish.
    QSemaphore release; // "TTeste.Espera" answers once the test releases it

    void operator()(TWireServerConnection &conn, const TWireMessage &message)
    {
        // Provider requests are answered by Provide. Every other message must be a method call, or
        // the handler throws a Protocol error.
        if (const auto *request = std::get_if<TWireProviderRequest>(&message)) {
            conn.Send(Provide(*request));
            return;
        }
        const auto *call = std::get_if<TWireMethodCall>(&message);
        if (!call)
            throw EWireError(TWireErrorKind::Protocol, "mensagem inesperada");
        TWireMethodAnswer a;
        a.CallId = call->CallId;
        const QList<TWireParam> &p = call->Params;
        // Echoes every parameter's value in order, then appends the parameter count. An answer
        // therefore has one value more than the call had parameters, and a call with none answers
        // just 0.
        if (call->Method == "TTeste.Eco") {
            for (const auto &param : p)
                a.Values.append(param.Value);
            a.Values.append(TWireValue::FromInt32(qint32(p.size())));
        } else if (call->Method == "TTeste.VarOut") {
            // (sTexto: string; var iNumero: Integer; out sSaida: string;
            //  var tData: TDateTime): Boolean
            a.Values = {TWireValue(), TWireValue::FromInt32(p[1].Value.AsInt32() + 1),
                        TWireValue::FromText("saída: " + p[0].Value.AsText()),
                        TWireValue::FromDateTime(p[3].Value.AsDateTime().addDays(1).addMSecs(1)),
                        TWireValue::FromBoolean(true)};
        } else if (call->Method == "TTeste.Erro") {
            // A failed answer is still sent as an ordinary answer. The client gets Failed and the
            // text, and the connection stays open.
            a.Failed = true;
            a.ErrorText = "Falha no servidor: " + p[0].Value.AsText();
        } else if (call->Method == "TTeste.Pergunta" || call->Method == "TTeste.DuasPerguntas") {
            try {
                // p[0] must hold a callback id and p[1] the argument. CallBack blocks until the
                // client answers, and it carries the CallId of the call still in progress.
                const qint32 id = p[0].Value.AsCallbackId();
                TWireValue v = conn.CallBack(call->CallId, id, p[1].Value);
                // DuasPerguntas asks a second time with "dois" and joins both answers with "+". A
                // handler that upper-cases its input thus gives UM+DOIS.
                if (call->Method == "TTeste.DuasPerguntas")
                    v = TWireValue::FromText(
                        v.AsText() + "+" +
                        conn.CallBack(call->CallId, id, TWireValue::FromText("dois")).AsText());
                a.Values = {TWireValue(), TWireValue(), v};
            } catch (const EWireError &e) {
                // Only a failure the client reported as Remote becomes a failed answer carrying
                // the client's text. Any other error kind is rethrown out of the handler.
                if (e.Kind() != TWireErrorKind::Remote)
                    throw;
                a.Failed = true;
                a.ErrorText = "Retorno falhou: " + e.Message();
            }
        } else if (call->Method == "TTeste.Grande") {
            // Answers a random stream of the requested size. frameLimitOnBothSides asks for 200000
            // bytes to go past its 64 KiB client limit.
            a.Values = {TWireValue::FromStream(RandomBytes(p[0].Value.AsInt32(), 3))};
        } else if (call->Method == "TTeste.Espera") {
            // The 30 s cap keeps the server thread from hanging if a test never releases the
            // semaphore.
            release.tryAcquire(1, 30000);
            a.Values = {TWireValue::FromBoolean(true)};
        } else if (call->Method == "TTeste.Fecha") {
            // Closes without sending any answer, so the client sees the peer vanish mid-call.
            conn.Close();
            return;
        } else {
            // An unknown method name gets a failed answer naming it, rather than an exception.
            a.Failed = true;
            a.ErrorText = "Método desconhecido: " + call->Method;
        }
        conn.Send(a);
    }

    // Fakes the provider operations from the request alone, so each test can see that the
    // request's fields reached the server intact.
    static TWireProviderAnswer Provide(const TWireProviderRequest &r)
    {
        TWireProviderAnswer a;
        a.CallId = r.CallId;
        switch (r.Operation) {
        case TWireProviderOperation::GetPacket:
            // Describes the request instead of returning rows. It gives class and provider, then
            // the command text or a placeholder when none was sent, then the parameter count. An
            // empty request gives "TdmConexaoServer.dspConsulta: <comando próprio> / 0
            // parâmetros".
            a.DataPacket = (r.ServerClass + "." + r.ProviderName + ": " +
                            r.CommandText.value_or("<comando próprio>") + " / " +
                            QString::number(r.Params.size()) + " parâmetros")
                               .toUtf8();
            break;
        case TWireProviderOperation::ApplyDelta:
            // A delta containing "ruim" yields two row errors, for rows 1 and 3. The second has
            // error code 0.
            if (r.Delta.contains("ruim"))
                a.RowErrors = {{1, 19, "UNIQUE constraint failed: " + r.ProviderName},
                               {3, 0, "Registro alterado por outro usuário"}};
            // MaxErrors 0 keeps only the first error, while -1 keeps both, as providerRequests
            // checks.
            if (r.MaxErrors == 0 && !a.RowErrors.isEmpty())
                a.RowErrors.resize(1);
            break;
        case TWireProviderOperation::GetParams:
        case TWireProviderOperation::Execute:
            // Parameters come back in their order. Every Out parameter is filled with 42.5, and
            // the others are returned as sent.
            a.Params = r.Params;
            for (auto &param : a.Params)
                if (param.Direction == TWireDirection::Out)
                    param.Value = TWireValue::FromDouble(42.5);
            break;
        }
        return a;
    }
};

struct TFixture {
    // Declared before server, so it is built first and destroyed last. The handler the server
    // holds reaches it through this.
    TTestMethods methods;
    TWireTestServer server;

    explicit TFixture(const TWireFilterSettings &filters = ServerFilters(),
                      qint64 maxFrameSize = WireDefaultMaxFrameSize)
        : server(
              filters, [this](TWireServerConnection &c, const TWireMessage &m) { methods(c, m); },
              maxFrameSize)
    {
    }
};

// Runs f and returns the EWireError it throws. When nothing is thrown it returns kind -1, which no
// test expects, so the following comparison fails. Other exception types are not caught.
template <typename F> EWireError ErrorOf(F f)
{
    try {
        f();
    } catch (const EWireError &e) {
        return e;
    }
    return EWireError(TWireErrorKind(-1), "nenhum erro");
}

// A raw peer for the tests that break the protocol on purpose.
std::unique_ptr<QTcpSocket> RawConnect(quint16 port)
{
    auto s = std::make_unique<QTcpSocket>();
    s->connectToHost(QHostAddress::LocalHost, port);
    // Gives null when the connection is not made within 5 s. Callers check this with QVERIFY
    // before using the socket.
    if (!s->waitForConnected(5000))
        return nullptr;
    return s;
}

bool ServerDrops(QTcpSocket &s)
{
    // A socket already unconnected counts as dropped at once. Otherwise it waits up to 10 s for
    // the server to close, and false means the server kept the connection.
    return s.state() == QAbstractSocket::UnconnectedState || s.waitForDisconnected(10000);
}

} // namespace

class TestWireChannel : public QObject
{
    Q_OBJECT
private slots:
    void everyValueKindCrossesAndBack()
    {
        TFixture f;
        TWireClientChannel channel;
        channel.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);
        // One value of each kind plus edge cases: null, empty text, text outside the Basic
        // Multilingual Plane, the qint32 minimum and qint64 maximum, and an invalid QDateTime.
        // Empty and large data packets and streams are included too. Together they cross every
        // encoding path both ways.
        const QList<TWireValue> values = {
            TWireValue(),
            TWireValue::FromText(""),
            TWireValue::FromText(QStringLiteral("Número da NF: série ÚNICA – 日本 😀")),
            TWireValue::FromInt32(std::numeric_limits<qint32>::min()),
            TWireValue::FromInt64(std::numeric_limits<qint64>::max()),
            TWireValue::FromBoolean(true),
            TWireValue::FromDouble(-1234567.891),
            TWireValue::FromDateTime(QDateTime(QDate(2026, 3, 28), QTime(4, 17, 59, 987))),
            TWireValue::FromDateTime(QDateTime()),
            TWireValue::FromDataPacket(QByteArray()),
            TWireValue::FromDataPacket(Rows(40000)),
            TWireValue::FromJsonValue(R"({"EMPRESA":1,"NOME":"Revenda São João"})"),
            TWireValue::FromStream(QByteArray()),
            TWireValue::FromStream(RandomBytes(3 * 1024 * 1024, 11)),
            TWireValue::FromCallbackId(1),
        };
        QList<TWireParam> params;
        // Var direction makes each value travel to the server and come back.
        for (const auto &v : values)
            params.append(Var(v));
        const TWireMethodAnswer answer = channel.Call(Call("TTeste.Eco", params));
        QVERIFY(!answer.Failed);
        // Eco appends the parameter count, so the answer holds one slot more than was sent.
        QCOMPARE(answer.Values.size(), values.size() + 1);
        for (int i = 0; i < values.size(); ++i)
            QVERIFY2(answer.Values[i] == values[i],
                     qPrintable(QString("slot %1: %2 != %3")
                                    .arg(i)
                                    .arg(answer.Values[i].ToDebugText(), values[i].ToDebugText())));
        QCOMPARE(answer.Values.last().AsInt32(), values.size());
    }

    // Var and out slots come back at the ordinals they were written at,
    // the result right after the last parameter.
    void varAndOutSlots()
    {
        TFixture f;
        TWireClientChannel channel;
        channel.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);
        // 23:59:59.998 on the last day of the year plus one day and one millisecond gives
        // 23:59:59.999 on the next day. The date crosses a year, and the milliseconds must
        // survive.
        const QDateTime when(QDate(2024, 12, 31), QTime(23, 59, 59, 998));
        const TWireMethodAnswer a = channel.Call(
            Call("TTeste.VarOut", {In(TWireValue::FromText("nota")), Var(TWireValue::FromInt32(41)),
                                   Out(TWireKind::Text), Var(TWireValue::FromDateTime(when))}));
        // Slot 0 is the In parameter and holds an empty value. Slots 1 to 3 are the var and out
        // ones at their ordinals, and slot 4 is the Boolean result. The 41 sent in slot 1 comes
        // back as 42.
        QCOMPARE(a.Values.size(), 5);
        QCOMPARE(a.Values[1].AsInt32(), 42);
        QCOMPARE(a.Values[2].AsText(), QStringLiteral("saída: nota"));
        QCOMPARE(a.Values[3].AsDateTime(), QDateTime(QDate(2025, 1, 1), QTime(23, 59, 59, 999)));
        QCOMPARE(a.Values[4].AsBoolean(), true);
    }

    void errorAnswerKeepsChannelOpen()
    {
        TFixture f;
        TWireClientChannel channel;
        channel.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);
        const TWireMethodAnswer a =
            channel.Call(Call("TTeste.Erro", {In(TWireValue::FromText("ORA-00001"))}));
        QVERIFY(a.Failed);
        QCOMPARE(a.ErrorText, QStringLiteral("Falha no servidor: ORA-00001"));
        // A failed answer must not close the channel, and the next call must work as usual.
        QVERIFY(channel.IsOpen());
        QCOMPARE(channel.Call(Call("TTeste.Eco")).Values.value(0).AsInt32(), 0);
    }

    void callbackRoundTripDuringCall()
    {
        TFixture f;
        TWireClientChannel channel;
        channel.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);
        QList<QPair<qint32, TWireValue>> seen;
        QThread *handlerThread = nullptr;
        // The handler records the id, the argument and the thread it ran on. The test then
        // requires that it ran on the calling thread.
        channel.SetCallbackHandler([&](qint32 id, const TWireValue &arg) {
            seen.append({id, arg});
            handlerThread = QThread::currentThread();
            return TWireValue::FromJsonValue("true");
        });
        const TWireValue question =
            TWireValue::FromJsonValue("\"mtConfirmation#$#Confirma a troca?\"");
        const TWireMethodAnswer a = channel.Call(
            Call("TTeste.Pergunta", {In(TWireValue::FromCallbackId(5)), In(question)}));
        QVERIFY2(!a.Failed, qPrintable(a.ErrorText));
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].first, 5);
        QVERIFY(seen[0].second == question);
        QCOMPARE(handlerThread, QThread::currentThread());
        // The server puts the callback's answer in slot 2 of its answer.
        QVERIFY(a.Values.value(2) == TWireValue::FromJsonValue("true"));
    }

    void severalCallbacksInOneCall()
    {
        TFixture f;
        TWireClientChannel channel;
        channel.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);
        QStringList seen;
        channel.SetCallbackHandler([&](qint32, const TWireValue &arg) {
            seen.append(arg.AsText());
            return TWireValue::FromText(arg.AsText().toUpper());
        });
        const TWireMethodAnswer a =
            channel.Call(Call("TTeste.DuasPerguntas",
                              {In(TWireValue::FromCallbackId(1)), In(TWireValue::FromText("um"))}));
        QCOMPARE(seen, QStringList({"um", "dois"}));
        QCOMPARE(a.Values.value(2).AsText(), QStringLiteral("UM+DOIS"));
    }

    // A callback's dialog runs an event loop of its own on the calling
    // thread; the channel must come out of it in step.
    void callbackMayRunAnEventLoop()
    {
        TFixture f;
        TWireClientChannel channel;
        channel.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);
        // Runs a nested loop that a zero timer quits at once. Three calls in a row show the
        // channel stays in step after each one.
        channel.SetCallbackHandler([](qint32, const TWireValue &) {
            QEventLoop loop;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            loop.exec();
            return TWireValue::FromText("ok");
        });
        for (int i = 0; i < 3; ++i)
            QCOMPARE(channel
                         .Call(Call("TTeste.Pergunta", {In(TWireValue::FromCallbackId(1)),
                                                        In(TWireValue::FromText("?"))}))
                         .Values.value(2)
                         .AsText(),
                     QStringLiteral("ok"));
    }

    void callbackFailuresReachTheServer_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("expected");
        QTest::newRow("handler throws") << 0 << "Retorno falhou: cancelado pelo usuário";
        // This row sets no handler at all.
        QTest::newRow("no handler")
            << 1 << "Retorno falhou: O cliente não atende retornos de chamada.";
        QTest::newRow("server call inside the callback")
            << 2
            << "Retorno falhou: Não é possível chamar o servidor durante um retorno de chamada do "
               "próprio servidor.";
    }
    void callbackFailuresReachTheServer()
    {
        QFETCH(int, how);
        QFETCH(QString, expected);
        TFixture f;
        TWireClientChannel channel;
        channel.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);
        if (how == 0)
            channel.SetCallbackHandler([](qint32, const TWireValue &) -> TWireValue {
                throw std::runtime_error("cancelado pelo usuário");
            });
        // A handler that calls the server through the channel must be refused. The refusal reaches
        // the server as the callback's failure text.
        if (how == 2)
            channel.SetCallbackHandler([&](qint32, const TWireValue &) {
                return channel.Call(Call("TTeste.Eco")).Values.value(0);
            });
        const TWireMethodAnswer a = channel.Call(Call(
            "TTeste.Pergunta", {In(TWireValue::FromCallbackId(1)), In(TWireValue::FromText("?"))}));
        QVERIFY(a.Failed);
        QCOMPARE(a.ErrorText, expected);
        QVERIFY(channel.IsOpen());
        // Eco with no parameters answers only the count, showing the channel still works after the
        // failed callback.
        QCOMPARE(channel.Call(Call("TTeste.Eco")).Values.size(), 1);
    }

    void channelClosedInsideCallback()
    {
        TFixture f;
        TWireClientChannel channel;
        channel.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);
        // Closing from inside the handler must end the outer call with NotConnected instead of
        // hanging. The server must also see the connection end.
        channel.SetCallbackHandler([&](qint32, const TWireValue &) {
            channel.Close();
            return TWireValue();
        });
        const EWireError e = ErrorOf([&] {
            channel.Call(Call("TTeste.Pergunta",
                              {In(TWireValue::FromCallbackId(1)), In(TWireValue::FromText("?"))}));
        });
        QCOMPARE(e.Kind(), TWireErrorKind::NotConnected);
        QVERIFY(!channel.IsOpen());
        QTRY_COMPARE(f.server.ConnectionsEnded(), 1);
    }

    // The caller's thread blocks in the socket: nothing else of its event
    // loop runs during a call.
    void callRunsNoEventLoop()
    {
        TFixture f;
        TWireClientChannel channel;
        channel.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);
        bool fired = false;
        // A zero-delay timer would fire on the next event-loop turn. It must still be pending
        // after the call and fire only when QTRY_VERIFY spins the loop.
        QTimer::singleShot(0, [&] { fired = true; });
        // 200000 random bytes barely compress, so the round trip needs more than one socket wait.
        channel.Call(Call("TTeste.Eco", {In(TWireValue::FromStream(RandomBytes(200000, 5)))}));
        QVERIFY(!fired);
        QTRY_VERIFY(fired);
    }

    void providerRequests()
    {
        TFixture f;
        TWireClientChannel channel;
        channel.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);

        // Operation is left at its default, which the describing answer shows is GetPacket.
        TWireProviderRequest get;
        get.ServerClass = "TdmConexaoServer";
        get.ProviderName = "dspConsulta";
        get.CommandText = "SELECT * FROM GER_USUARIO WHERE USUARIO = :USUARIO";
        get.Params = {{"USUARIO", TWireDirection::In, TWireValue::FromInt32(7)}};
        TWireProviderAnswer a = channel.Call(get);
        QVERIFY(!a.Failed);
        QCOMPARE(QString::fromUtf8(a.DataPacket),
                 QStringLiteral("TdmConexaoServer.dspConsulta: SELECT * FROM GER_USUARIO WHERE "
                                "USUARIO = :USUARIO / 1 parâmetros"));

        // With no command text and no parameters, the server answers with its placeholder and a
        // count of 0.
        get.CommandText.reset();
        get.Params.clear();
        a = channel.Call(get);
        QCOMPARE(QString::fromUtf8(a.DataPacket),
                 QStringLiteral("TdmConexaoServer.dspConsulta: <comando próprio> / 0 parâmetros"));

        TWireProviderRequest apply;
        apply.ServerClass = "TdmConexaoServer";
        apply.ProviderName = "dspTransacao";
        apply.Operation = TWireProviderOperation::ApplyDelta;
        apply.Delta = "delta ruim";
        // -1 keeps every row error, while the 0 set below keeps one.
        apply.MaxErrors = -1;
        a = channel.Call(apply);
        QCOMPARE(a.RowErrors.size(), 2);
        QCOMPARE(a.RowErrors[0].Row, 1);
        QCOMPARE(a.RowErrors[0].ErrorCode, 19);
        QCOMPARE(a.RowErrors[0].Message, QStringLiteral("UNIQUE constraint failed: dspTransacao"));
        QCOMPARE(a.RowErrors[1].Row, 3);
        apply.MaxErrors = 0;
        QCOMPARE(channel.Call(apply).RowErrors.size(), 1);

        TWireProviderRequest execute;
        execute.ServerClass = "TdmConexaoServer";
        execute.ProviderName = "dspExecutaDMLParamDS";
        execute.Operation = TWireProviderOperation::Execute;
        // B is an Out parameter sent as an empty Double. The server fills it with 42.5 and keeps
        // its name.
        execute.Params = {{"A", TWireDirection::In, TWireValue::FromText("x")},
                          {"B", TWireDirection::Out, TWireValue::EmptyOf(TWireKind::Double)}};
        a = channel.Call(execute);
        QCOMPARE(a.Params.size(), 2);
        QCOMPARE(a.Params[0].Value.AsText(), QStringLiteral("x"));
        QCOMPARE(a.Params[1].Name, QStringLiteral("B"));
        QCOMPARE(a.Params[1].Value.AsDouble(), 42.5);
    }

    // What crosses the wire: a large payload goes deflated and enciphered,
    // nothing of it (nor the key in the hello) can be read, and the bytes
    // do not compress any further.
    void largePayloadIsCompressedAndEnciphered()
    {
        TFixture f;
        // The channel connects to the tap instead of the server. The tap forwards to the server
        // and keeps every byte the client sends.
        TWireTap tap(f.server.Port());
        TWireClientChannel channel;
        channel.Open("127.0.0.1", tap.Port(), ClientParams(), 5000);
        const QByteArray payload = Rows(50000);
        const TWireMethodAnswer a =
            channel.Call(Call("TTeste.Eco", {In(TWireValue::FromDataPacket(payload))}));
        QCOMPARE(a.Values.value(0).AsDataPacket(), payload);
        channel.Close();

        const QByteArray wire = tap.ClientBytes();
        QVERIFY(!wire.isEmpty());
        // Under a tenth of about 2 MB of text means the payload was compressed before it was
        // enciphered.
        QVERIFY2(wire.size() < payload.size() / 10,
                 qPrintable(QString("%1 bytes on the wire").arg(wire.size())));
        QVERIFY(!wire.contains("CLIENTE"));
        QVERIFY(!wire.contains("FLORES"));
        QVERIFY(!wire.contains("TTeste.Eco"));
        // Neither the key nor the hello's parameter names appear on the wire, so the hello is
        // enciphered too.
        QVERIFY(!wire.contains(ServerKey.toUtf8()));
        QVERIFY(!wire.contains("client_currentuser"));
        // Recompressing the captured bytes at zlib level 9 must save under 3%. For 1000 bytes on
        // the wire, for instance, the result must exceed 970.
        uLongf size = compressBound(uLong(wire.size()));
        QByteArray again(qsizetype(size), Qt::Uninitialized);
        QCOMPARE(compress2(reinterpret_cast<Bytef *>(again.data()), &size,
                           reinterpret_cast<const Bytef *>(wire.constData()), uLong(wire.size()),
                           9),
                 Z_OK);
        QVERIFY2(qsizetype(size) > wire.size() * 97 / 100,
                 qPrintable(QString("%1 -> %2").arg(wire.size()).arg(size)));
    }

    void helloCarriesTheParametersInOrder()
    {
        TFixture f;
        TWireClientChannel channel;
        channel.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);
        channel.Close();
        // The server records hellos on its own thread, so the count is polled.
        QTRY_COMPARE(f.server.Hellos().size(), 1);
        QCOMPARE(f.server.Hellos()[0].Params, ClientParams());
    }

    void wrongKeyFailsClearly()
    {
        TFixture f;
        TWireFilterSettings other = ServerFilters();
        // A different key of the same 15-character length as the server's, so only its content
        // differs.
        other.CipherKey = "OutraChave-0001";
        TWireClientChannel channel;
        const EWireError e = ErrorOf([&] {
            channel.Open("127.0.0.1", f.server.Port(), ClientParams(other.ToFiltersText()), 5000);
        });
        // Any of these three kinds is accepted from the failed hello answer, but the message must
        // name PC1.
        QVERIFY2(e.Kind() == TWireErrorKind::Closed || e.Kind() == TWireErrorKind::BadFrame ||
                     e.Kind() == TWireErrorKind::BadMessage,
                 qPrintable(e.Message()));
        QVERIFY2(e.Message().contains("PC1"), qPrintable(e.Message()));
        QVERIFY(!channel.IsOpen());
        // The server side fails to read the hello under its own key.
        QTRY_VERIFY(f.server.HasError(TWireErrorKind::BadMessage));
    }

    void differentFiltersRefused_data()
    {
        QTest::addColumn<QString>("filters");
        QTest::addColumn<int>("kind");
        TWireFilterSettings threshold = ServerFilters();
        threshold.CompressMoreThan = 2048;
        QTest::newRow("other threshold")
            << threshold.ToFiltersText() << int(TWireErrorKind::Refused);
        TWireFilterSettings noZip = ServerFilters();
        noZip.Compression = false;
        QTest::newRow("no compression") << noZip.ToFiltersText() << int(TWireErrorKind::Refused);
        // Without a key the hello goes out plain, which the server refuses
        // to read at all.
        QTest::newRow("no filters") << QString() << int(TWireErrorKind::Closed);
    }
    // A refusal must say it concerns the filters. A client without filters instead sees the server
    // close the connection.
    void differentFiltersRefused()
    {
        QFETCH(QString, filters);
        QFETCH(int, kind);
        TFixture f;
        TWireClientChannel channel;
        const EWireError e = ErrorOf(
            [&] { channel.Open("127.0.0.1", f.server.Port(), ClientParams(filters), 5000); });
        QCOMPARE(int(e.Kind()), kind);
        if (e.Kind() == TWireErrorKind::Refused)
            QVERIFY2(e.Message().contains("filtros"), qPrintable(e.Message()));
        QVERIFY(!channel.IsOpen());
    }

    void helloRefusedWithServersText()
    {
        TFixture f;
        // An empty string accepts the hello, and any other text refuses it. The client reports the
        // refusal after its own prefix.
        f.server.SetHelloCheck([](const TWireHello &h) {
            return h.Value("DSAuthenticationPassword") == "segredo-de-teste-17"
                       ? QString()
                       : QStringLiteral("Usuário ou senha de autenticação inválidos.");
        });
        TWireClientChannel channel;
        const EWireError e =
            ErrorOf([&] { channel.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000); });
        QCOMPARE(e.Kind(), TWireErrorKind::Refused);
        QCOMPARE(e.Message(), QStringLiteral("O servidor recusou a conexão: Usuário ou senha de "
                                             "autenticação inválidos."));
        QVERIFY(!channel.IsOpen());
        // A refused open leaves the channel closed, so calls fail with NotConnected.
        QCOMPARE(ErrorOf([&] { channel.Call(Call("TTeste.Eco")); }).Kind(),
                 TWireErrorKind::NotConnected);

        // Appending the password passes the check. The same channel object then opens after its
        // earlier refusal.
        TWireNameValueList params = ClientParams();
        params.append(qMakePair(QStringLiteral("DSAuthenticationPassword"),
                                QStringLiteral("segredo-de-teste-17")));
        channel.Open("127.0.0.1", f.server.Port(), params, 5000);
        QVERIFY(channel.IsOpen());
    }

    // Garbage and broken frames end their own connection only: a channel
    // that was open before goes on working, and new ones are accepted.
    void badPeersDoNotDisturbOthers()
    {
        TFixture f;
        TWireClientChannel good;
        good.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);

        auto text = RawConnect(f.server.Port());
        QVERIFY(text);
        // Plain HTTP text is not a frame.
        text->write("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
        QVERIFY(ServerDrops(*text));

        auto plain = RawConnect(f.server.Port());
        QVERIFY(plain);
        // A frame with flags 0 carries its payload plainly, and the enciphering server drops it.
        plain->write(EncodeWireFrame({0, "sem cifra"}));
        QVERIFY(ServerDrops(*plain));

        auto noise = RawConnect(f.server.Port());
        QVERIFY(noise);
        // The enciphered flag is set, but random content cannot be deciphered into a message.
        noise->write(EncodeWireFrame({wffEnciphered, RandomBytes(300, 9)}));
        QVERIFY(ServerDrops(*noise));

        auto cut = RawConnect(f.server.Port());
        QVERIFY(cut);
        // Only 30 bytes of the frame are sent before the close, so the stream ends mid-frame.
        cut->write(EncodeWireFrame({wffEnciphered, RandomBytes(100, 4)}).left(30));
        cut->waitForBytesWritten(5000);
        cut->disconnectFromHost();

        // Between them, the bad peers must raise each of these three kinds. Which peer raises
        // which is not pinned down.
        QTRY_VERIFY(f.server.HasError(TWireErrorKind::BadFrame));
        QTRY_VERIFY(f.server.HasError(TWireErrorKind::BadMessage));
        QTRY_VERIFY(f.server.HasError(TWireErrorKind::Closed));

        QCOMPARE(good.Call(Call("TTeste.Eco", {In(TWireValue::FromText("ainda aqui"))}))
                     .Values.value(0)
                     .AsText(),
                 QStringLiteral("ainda aqui"));
        TWireClientChannel later;
        later.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);
        QVERIFY(!later.Call(Call("TTeste.Eco")).Failed);
    }

    // A header announcing 4 GiB is refused on sight: the server drops the
    // connection without waiting for (or making room for) the payload.
    void oversizedLengthRefusedOnSight()
    {
        TFixture f;
        auto raw = RawConnect(f.server.Port());
        QVERIFY(raw);
        // The error message must state the announced length, which the loop below looks for as
        // 0xFFFFFFF0.
        raw->write(QByteArray::fromHex("FFFFFFF002"));
        QVERIFY(ServerDrops(*raw));
        QTRY_VERIFY(f.server.HasError(TWireErrorKind::BadFrame));
        bool statesLimit = false;
        for (const auto &e : f.server.Errors())
            statesLimit |= e.Message.contains(QString::number(0xFFFFFFF0u));
        QVERIFY(statesLimit);
    }

    void frameLimitOnBothSides()
    {
        TFixture f;
        // The 64 KiB frame limit applies to this channel only, and the server keeps its default.
        TWireClientChannel channel(64 * 1024);
        channel.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);
        // Refused before anything is written: the channel stays usable.
        const EWireError tooBig = ErrorOf([&] {
            // 100000 random bytes stay above 64 KiB after compression. The call is refused as
            // Usage before anything is written, so the channel stays usable.
            channel.Call(Call("TTeste.Eco", {In(TWireValue::FromStream(RandomBytes(100000, 1)))}));
        });
        QCOMPARE(tooBig.Kind(), TWireErrorKind::Usage);
        QVERIFY(channel.IsOpen());
        // A 1000-byte answer fits within the limit.
        QCOMPARE(channel.Call(Call("TTeste.Grande", {In(TWireValue::FromInt32(1000))}))
                     .Values.value(0)
                     .AsStream()
                     .size(),
                 1000);
        // An answer over this channel's limit ends the channel.
        const EWireError answer = ErrorOf(
            [&] { channel.Call(Call("TTeste.Grande", {In(TWireValue::FromInt32(200000))})); });
        // A 200000-byte random answer exceeds the limit on arrival, so the channel closes with
        // BadFrame.
        QCOMPARE(answer.Kind(), TWireErrorKind::BadFrame);
        QVERIFY(!channel.IsOpen());
    }

    void communicationTimeout()
    {
        TFixture f;
        TWireClientChannel channel;
        channel.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);
        // The timeout is 200 ms, far below the up to 30 s that TTeste.Espera waits.
        channel.SetCommunicationTimeout(200);
        const EWireError e = ErrorOf([&] { channel.Call(Call("TTeste.Espera")); });
        // Lets the server thread finish its wait once the client has already given up.
        f.methods.release.release();
        QCOMPARE(e.Kind(), TWireErrorKind::Timeout);
        // A timeout closes the channel, and later calls fail with NotConnected.
        QVERIFY(!channel.IsOpen());
        QCOMPARE(ErrorOf([&] { channel.Call(Call("TTeste.Eco")); }).Kind(),
                 TWireErrorKind::NotConnected);
    }

    void serverGoneDuringCall()
    {
        TFixture f;
        TWireClientChannel channel;
        channel.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);
        // The server closes without answering, which reaches the client as Closed.
        const EWireError e = ErrorOf([&] { channel.Call(Call("TTeste.Fecha")); });
        QCOMPARE(e.Kind(), TWireErrorKind::Closed);
        QVERIFY(!channel.IsOpen());
    }

    void connectFailure()
    {
        // Listening on port 0 takes a free port, and the probe closes at the end of the block.
        // Nothing is then listening on that port.
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        TWireClientChannel channel;
        const EWireError e =
            ErrorOf([&] { channel.Open("127.0.0.1", port, ClientParams(), 5000); });
        QCOMPARE(e.Kind(), TWireErrorKind::ConnectFailed);
        // The connect error must name the port it tried.
        QVERIFY(e.Message().contains(QString::number(port)));
    }

    void closeSaysGoodbye()
    {
        TFixture f;
        {
            // Leaving the block destroys the channel. Its close must end the connection on the
            // server without any recorded error.
            TWireClientChannel channel;
            channel.Open("127.0.0.1", f.server.Port(), ClientParams(), 5000);
            channel.Call(Call("TTeste.Eco"));
        }
        QTRY_COMPARE(f.server.ConnectionsEnded(), 1);
        QVERIFY(f.server.Errors().isEmpty());
    }

    // The server waits for the callback's answer only: anything else the
    // client sends meanwhile is a protocol error on that connection.
    void serverRefusesOtherMessagesDuringCallback()
    {
        TFixture f;
        auto socket = RawConnect(f.server.Port());
        QVERIFY(socket);
        TWireSocketIO io(*socket);
        io.SetFilters(ServerFilters());
        const QDeadlineTimer deadline(10000);
        io.WriteMessage(TWireHello{ClientParams()}, deadline);
        // The raw client shares the server's filters, so the hello is read and accepted.
        QVERIFY(std::get<TWireHelloAnswer>(io.ReadMessage(deadline)).Accepted);
        TWireMethodCall call = Call(
            "TTeste.Pergunta", {In(TWireValue::FromCallbackId(2)), In(TWireValue::FromText("?"))});
        // CallId 1 is the call the callback request must refer to.
        call.CallId = 1;
        io.WriteMessage(call, deadline);
        const auto request = std::get<TWireCallbackRequest>(io.ReadMessage(deadline));
        QCOMPARE(request.CallId, qint64(1));
        QCOMPARE(request.CallbackId, 2);
        // A second call while the server awaits the callback's answer breaks the protocol, and the
        // server drops the connection.
        call.CallId = 2;
        io.WriteMessage(call, deadline);
        QVERIFY(ServerDrops(*socket));
        QTRY_VERIFY(f.server.HasError(TWireErrorKind::Protocol));
    }
};

// The server end used directly on one thread: a listener that hands over the
// accepted descriptor, and a raw client taking turns with it.
class TDescriptorServer : public QTcpServer
{
public:
    // The last accepted descriptor, or -1 until one arrives.
    qintptr Descriptor = -1;

protected:
    // Keeps only the descriptor and creates no socket object. The test can then give it to
    // TWireServerConnection or wrap it in its own QTcpSocket.
    void incomingConnection(qintptr d) override { Descriptor = d; }
};

class TestWireServerConnection : public QObject
{
    Q_OBJECT
private slots:
    void pullModelWithTimeoutAndStop()
    {
        TDescriptorServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
        auto socket = RawConnect(listener.serverPort());
        QVERIFY(socket);
        QVERIFY(listener.waitForNewConnection(5000));
        // Takes over the accepted descriptor directly, with no thread or event loop of its own.
        TWireServerConnection server(listener.Descriptor, ServerFilters());
        QCOMPARE(server.PeerAddress(), QStringLiteral("127.0.0.1"));

        TWireSocketIO client(*socket);
        client.SetFilters(ServerFilters());
        const QDeadlineTimer deadline(10000);
        client.WriteMessage(TWireHello{ClientParams()}, deadline);
        // ReadHello returns the hello, and its parameters can be looked up by name.
        QCOMPARE(server.ReadHello(5000).Value("DSAuthenticationUser"), QStringLiteral("VORN"));
        server.AnswerHello(true);
        QVERIFY(std::get<TWireHelloAnswer>(client.ReadMessage(deadline)).Accepted);

        // Nothing sent: the wait ends at its timeout with no message.
        QElapsedTimer waited;
        waited.start();
        // With nothing sent, the read gives no message after the 150 ms wait. 140 ms leaves room
        // for timer granularity.
        QVERIFY(!server.ReadMessage(150));
        QVERIFY(waited.elapsed() >= 140);

        client.WriteMessage(Call("TTeste.Eco"), deadline);
        const auto message = server.ReadMessage(5000);
        QVERIFY(message && std::holds_alternative<TWireMethodCall>(*message));

        // After a stop request reads give up at once, and a callback that
        // cannot be answered any more fails instead of blocking the thread.
        server.RequestStop();
        // -1 would wait without limit, but after RequestStop the read returns at once with no
        // message.
        QVERIFY(!server.ReadMessage(-1));
        QCOMPARE(ErrorOf([&] { server.CallBack(1, 1, TWireValue()); }).Kind(),
                 TWireErrorKind::Closed);
    }

    void helloMustComeFirst()
    {
        TDescriptorServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
        auto socket = RawConnect(listener.serverPort());
        QVERIFY(socket);
        QVERIFY(listener.waitForNewConnection(5000));
        TWireServerConnection server(listener.Descriptor, ServerFilters());
        TWireSocketIO client(*socket);
        client.SetFilters(ServerFilters());
        client.WriteMessage(Call("TTeste.Eco"), QDeadlineTimer(10000));
        // A method call arriving before the hello is a Protocol error.
        QCOMPARE(ErrorOf([&] { server.ReadHello(5000); }).Kind(), TWireErrorKind::Protocol);
    }
};

// A reader finds bytes in two places: what Qt has already taken into its
// buffer (an event loop ran, or an earlier wait read ahead) and what is
// still in the socket. Frames come out whole and in order however they are
// split between the two, and the end of the stream is still seen.
class TestWireSocketIO : public QObject
{
    Q_OBJECT
private slots:
    void framesSplitBetweenQtAndTheSocketStayInOrder_data()
    {
        QTest::addColumn<int>("payload"); // bytes of each of three frames
        QTest::addColumn<int>("early");   // bytes in Qt's buffer before the read
        // With 40-byte payloads each encoded frame takes 45 bytes here. So 3 splits the first
        // header, 67 is one frame plus 22 bytes of the second, and 3 * 45 covers all three.
        QTest::newRow("nothing early") << 40 << 0;
        QTest::newRow("a header split") << 40 << 3;
        QTest::newRow("a frame and a half") << 40 << 67;
        QTest::newRow("every frame") << 40 << 3 * 45;
        QTest::newRow("large frames, part of the first") << 100000 << 70000;
        QTest::newRow("large frames, into the second") << 100000 << 150000;
    }
    void framesSplitBetweenQtAndTheSocketStayInOrder()
    {
        QFETCH(int, payload);
        QFETCH(int, early);
        TDescriptorServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
        auto reader = RawConnect(listener.serverPort());
        QVERIFY(reader);
        QVERIFY(listener.waitForNewConnection(5000));
        QTcpSocket writer;
        // The writer takes the accepted end, so both ends live on this thread.
        QVERIFY(writer.setSocketDescriptor(listener.Descriptor));
        // Blocks until every byte has left the writer, so the reader's waits below see all of it.
        const auto send = [&](const QByteArray &bytes) {
            writer.write(bytes);
            while (writer.bytesToWrite() > 0)
                QVERIFY(writer.waitForBytesWritten(5000));
        };

        QList<QByteArray> payloads;
        QByteArray stream;
        for (int i = 0; i < 3; ++i) {
            payloads << RandomBytes(payload, quint32(i + 1));
            stream += EncodeWireFrame(TWireFrame{0, payloads.last()});
        }
        // Waits until Qt's buffer holds at least the early bytes. They sit there before
        // TWireSocketIO starts reading.
        if (early > 0) {
            send(stream.left(early));
            while (reader->bytesAvailable() < early)
                QVERIFY(reader->waitForReadyRead(5000));
        }
        send(stream.mid(early));

        // Built after the early bytes arrived, so it must take them from Qt's buffer before
        // reading the socket.
        TWireSocketIO io(*reader);
        for (const QByteArray &expected : payloads) {
            const auto frame = io.TryReadFrame(QDeadlineTimer(10000));
            QVERIFY(frame);
            QCOMPARE(frame->Payload.size(), expected.size());
            QVERIFY(frame->Payload == expected);
        }
        // Nothing more: the wait ends with no frame, and the stream is still
        // usable; then the peer goes away, which is reported as such.
        QVERIFY(!io.TryReadFrame(QDeadlineTimer(30)));
        send(EncodeWireFrame(TWireFrame{0, "depois"}));
        QCOMPARE(io.TryReadFrame(QDeadlineTimer(10000))->Payload, QByteArray("depois"));
        writer.disconnectFromHost();
        // After the writer disconnects, the next read reports Closed instead of returning no
        // frame.
        QCOMPARE(ErrorOf([&] { io.TryReadFrame(QDeadlineTimer(10000)); }).Kind(),
                 TWireErrorKind::Closed);
    }
};

// Registers the three test classes of this file with the test runner.
OMBRIL_TEST(TestWireChannel)
OMBRIL_TEST(TestWireServerConnection)
OMBRIL_TEST(TestWireSocketIO)
#include "tst_WireChannel.moc"
