/*
 * Tests the DBX server-method command against a loopback wire server whose handler records every
 * method call and answers a fixed set of test methods. Before each test, init builds a fresh
 * recorder, server and connection. After each test, cleanup destroys them in the reverse order.
 * Each test first builds a prepared command through Command(), sets its input slots, executes it,
 * and then checks two things: what the recorder saw sent and what the command's slots hold
 * afterwards. TTesteClient drives the proxy base's object conversions through the same Eco method,
 * so object ownership can be checked as well.
 */
#include "TDBXCallback.h"
#include "TDBXCommand.h"
#include "TDBXConnection.h"
#include "TDBXError.h"
#include "TDSAdminClient.h"
#include "TestRegistry.h"
#include "WireError.h"
#include "WireServerConnection.h"
#include "WireTestServer.h"

#include <QBuffer>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTest>
#include <QThread>

// The server-method command of the DBX layer against a loopback server that
// speaks the wire protocol: the slots each execution sends, what it reads
// back, failures, and callbacks run while a call waits. The server methods
// here are the test's own, so that every value kind can cross both ways.

namespace
{

// Builds the filter settings for both ends. The server takes them directly and the client receives
// them as the Filters text in Open, so the two sides agree on the cipher and on compressing
// messages above 1024 bytes.
TWireFilterSettings Filters()
{
    TWireFilterSettings s;
    s.Cipher = true;
    s.CipherKey = QStringLiteral("ChaveDeTeste123");
    s.Compression = true;
    s.CompressMoreThan = 1024;
    return s;
}

// Records every call and answers the methods of the test class "TTeste".
struct TRecorder {
    // Guards calls, which the handler appends to and which Last and Count read from the test.
    QMutex mutex;
    QList<TWireMethodCall> calls;

    void operator()(TWireServerConnection &conn, const TWireMessage &message)
    {
        // Anything other than a method call is a protocol error thrown back into the server.
        const auto *call = std::get_if<TWireMethodCall>(&message);
        if (!call)
            throw EWireError(TWireErrorKind::Protocol, QStringLiteral("mensagem inesperada"));
        {
            // The lock covers only the append, so it is not held while the answer is built or
            // sent, including the wait inside CallBack below.
            QMutexLocker lock(&mutex);
            calls.append(*call);
        }
        // Each answer carries one value per signature slot in ordinal order, with the result last.
        // The result slot is included even though the client never sends it.
        TWireMethodAnswer a;
        a.CallId = call->CallId;
        const QList<TWireParam> &p = call->Params;
        // Methods are matched by their full class-dot-method text.
        if (call->Method == QLatin1String("TTeste.Eco")) {
            // (valor): valor — every slot back, the value again as result
            a.Values = {p[0].Value, p[0].Value};
        } else if (call->Method == QLatin1String("TTeste.VarOut")) {
            // (sTexto: string; var iNumero: Integer; out sSaida: string): Boolean
            a.Values = {p[0].Value, TWireValue::FromInt32(p[1].Value.AsInt32() * 10),
                        TWireValue::FromText(QStringLiteral("saída de ") + p[0].Value.AsText()),
                        TWireValue::FromBoolean(true)};
        } else if (call->Method == QLatin1String("TTeste.SemParametros")) {
            a.Values = {TWireValue::FromDouble(2.5)};
        } else if (call->Method == QLatin1String("TTeste.Falha")) {
            // A failed answer carries only the text. The client raises it as TDBXError, and the
            // channel stays usable.
            a.Failed = true;
            a.ErrorText = QStringLiteral("Tabela inexistente: ") + p[0].Value.AsText();
        } else if (call->Method == QLatin1String("TTeste.Pergunta")) {
            // (cbPfMensagem: TDBXCallback; sTexto: string): string — asks the
            // client's callback and answers with what it said
            try {
                // Sends the text wrapped in quotes as a JSON string to the client callback whose
                // id is in slot 0, under the same CallId, and blocks for the reply. The reply's
                // JSON text goes back as the result, which is why the test expects the reply's
                // quotes in the string.
                const TWireValue r = conn.CallBack(call->CallId, p[0].Value.AsCallbackId(),
                                                   TWireValue::FromJsonValue(QStringLiteral("\"") +
                                                                             p[1].Value.AsText() +
                                                                             QStringLiteral("\"")));
                a.Values = {p[0].Value, p[1].Value, TWireValue::FromText(r.AsJsonValue())};
            } catch (const EWireError &e) {
                // A callback failure on the client side arrives here as EWireError and becomes a
                // failed answer rather than a dropped channel.
                a.Failed = true;
                a.ErrorText = QStringLiteral("retorno falhou: ") + e.Message();
            }
        } else if (call->Method == QLatin1String("TTeste.Curto")) {
            a.Values = {}; // fewer values than the method has slots
        } else if (call->Method == QLatin1String("TTeste.Cai")) {
            // Closes without answering, so the waiting client sees the channel closed mid-call.
            conn.Close();
            return;
        } else {
            a.Failed = true;
            a.ErrorText = QStringLiteral("método desconhecido: ") + call->Method;
        }
        conn.Send(a);
    }

    // Returns a default-constructed call when nothing has been recorded yet.
    TWireMethodCall Last()
    {
        QMutexLocker lock(&mutex);
        return calls.isEmpty() ? TWireMethodCall() : calls.last();
    }
    int Count()
    {
        QMutexLocker lock(&mutex);
        return calls.size();
    }
};

// One shorthand per slot direction; the list given to Prepare is the signature in ordinal order.
// Prepare refuses a result slot placed before an input slot.
TDBXParameterInfo In(TWireKind k)
{
    return {TDBXParameterDirection::In, k};
}
TDBXParameterInfo Var(TWireKind k)
{
    return {TDBXParameterDirection::InOut, k};
}
TDBXParameterInfo Out(TWireKind k)
{
    return {TDBXParameterDirection::Out, k};
}
TDBXParameterInfo Result(TWireKind k)
{
    return {TDBXParameterDirection::ReturnValue, k};
}

// Type and text must be set before Prepare, which validates them together with the signature. The
// command comes back prepared and ready for values.
std::unique_ptr<TDBXCommand> Command(TDBXConnection &conn, const QString &text,
                                     const QList<TDBXParameterInfo> &signature)
{
    auto c = conn.CreateCommand();
    c->SetCommandType(TDBXCommandTypes::DSServerMethod);
    c->SetText(text);
    c->Prepare(signature);
    return c;
}

// Answers a callback with a fixed text and notes the thread it ran on.
class TEcoCallback : public TDBXCallback
{
public:
    // Notes the calling thread and the argument so the test can check both, then answers "resposta
    // a " followed by the argument's string.
    QJsonValue Execute(const QJsonValue &Arg) override
    {
        thread = QThread::currentThread();
        received = Arg;
        return QJsonValue(QStringLiteral("resposta a ") + Arg.toString());
    }
    QThread *thread = nullptr;
    QJsonValue received;
};

// The MEMBER properties and the objectName are what the object conversion is checked to carry
// across.
class TObjetoTeste : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Nome MEMBER Nome)
    Q_PROPERTY(int Quantidade MEMBER Quantidade)
public:
    QString Nome;
    int Quantidade = 0;
};

// A proxy of the test's own, to reach the protected object conversions of
// the proxy base.
class TTesteClient : public TDSAdminClient
{
public:
    using TDSAdminClient::TDSAdminClient;
    // Creates the Eco command on first use and reuses it afterwards. WriteObject puts the object
    // into slot 0 and ReadObject builds a new object from slot 1 after the execution. A null
    // argument comes back as a null object, as the test checks.
    QObject *EcoObjeto(const QObject *objeto)
    {
        if (!FEcoCommand)
            FEcoCommand = MakeCommand(QStringLiteral("TTeste.Eco"),
                                      {In(TWireKind::JsonValue), Result(TWireKind::JsonValue)});
        WriteObject(FEcoCommand->Parameters(0), objeto);
        FEcoCommand->ExecuteUpdate();
        return ReadObject(FEcoCommand.get(), FEcoCommand->Parameters(1));
    }
    // True while the base still holds either converter; the test expects neither after a call.
    bool ConvertersHeld() const { return FMarshal || FUnMarshal; }

private:
    // Created by the first EcoObjeto and destroyed with the client.
    std::unique_ptr<TDBXCommand> FEcoCommand;
};

} // namespace

class TestDBXCommand : public QObject
{
    Q_OBJECT

private:
    // Held in unique_ptrs so that each test gets new instances and cleanup can choose the order
    // they are destroyed in.
    std::unique_ptr<TRecorder> m_recorder;
    std::unique_ptr<TWireTestServer> m_server;
    std::unique_ptr<TDBXConnection> m_conn;

private slots:
    void init()
    {
        m_recorder = std::make_unique<TRecorder>();
        TRecorder *r = m_recorder.get();
        // The handler reaches the recorder through a raw pointer, so the recorder must outlive the
        // server.
        m_server = std::make_unique<TWireTestServer>(
            Filters(), [r](TWireServerConnection &c, const TWireMessage &m) { (*r)(c, m); });
        m_conn = std::make_unique<TDBXConnection>();
        // Connects to whatever port the server took, sending the same filter text so both ends
        // apply the same filters.
        m_conn->Open(QStringLiteral("127.0.0.1"), m_server->Port(),
                     {{QStringLiteral("Filters"), Filters().ToFiltersText()}}, 5000, 10000);
    }
    void cleanup()
    {
        // The connection goes first and the server next, so the recorder is gone only after
        // nothing can call into it.
        m_conn.reset();
        m_server.reset();
        m_recorder.reset();
    }

    // Kinds travel as int in the data table. Null rows exist for packet, JSON and stream kinds,
    // while the text kind only gets an empty string, since text slots refuse null.
    void valueKindsCrossBothWays_data()
    {
        QTest::addColumn<TWireValue>("value");
        QTest::addColumn<int>("kind");
        // A leap day with milliseconds in local time, so the date, the time to the millisecond and
        // the time spec are all checked.
        const QDateTime when(QDate(2024, 2, 29), QTime(23, 59, 58, 123), Qt::LocalTime);
        QTest::newRow("texto") << TWireValue::FromText(QStringLiteral("Número 'três' ção"))
                               << int(TWireKind::Text);
        QTest::newRow("texto vazio") << TWireValue::FromText(QString()) << int(TWireKind::Text);
        // Written as an expression because the literal 2147483648 does not fit in an int.
        QTest::newRow("inteiro mínimo")
            << TWireValue::FromInt32(-2147483647 - 1) << int(TWireKind::Int32);
        QTest::newRow("inteiro máximo")
            << TWireValue::FromInt32(2147483647) << int(TWireKind::Int32);
        QTest::newRow("lógico") << TWireValue::FromBoolean(true) << int(TWireKind::Boolean);
        QTest::newRow("real") << TWireValue::FromDouble(-1234.5678) << int(TWireKind::Double);
        QTest::newRow("data e hora") << TWireValue::FromDateTime(when) << int(TWireKind::DateTime);
        // 5000 bytes, above the 1024-byte compression threshold set in Filters.
        QTest::newRow("pacote de dados")
            << TWireValue::FromDataPacket(QByteArray(5000, '\x07')) << int(TWireKind::DataPacket);
        QTest::newRow("pacote nulo") << TWireValue() << int(TWireKind::DataPacket);
        QTest::newRow("objeto JSON")
            << TWireValue::FromJsonValue(QStringLiteral("{\"type\":\"X\",\"fields\":{}}"))
            << int(TWireKind::JsonValue);
        QTest::newRow("objeto nulo") << TWireValue() << int(TWireKind::JsonValue);
        QTest::newRow("fluxo") << TWireValue::FromStream(QByteArray("\x00\x01\xff", 3))
                               << int(TWireKind::Stream);
        QTest::newRow("fluxo nulo") << TWireValue() << int(TWireKind::Stream);
    }
    void valueKindsCrossBothWays()
    {
        QFETCH(TWireValue, value);
        QFETCH(int, kind);
        const auto k = TWireKind(kind);
        auto c = Command(*m_conn, QStringLiteral("TTeste.Eco"), {In(k), Result(k)});
        c->Parameters(0)->SetWireValue(value);
        c->ExecuteUpdate();

        const TWireMethodCall sent = m_recorder->Last();
        QCOMPARE(sent.Method, QStringLiteral("TTeste.Eco"));
        // The slot list covers only the input, so Params[0] is the value itself.
        QCOMPARE(sent.Params.size(), 1); // the result slot is not sent
        QCOMPARE(sent.Params[0].Direction, TWireDirection::In);
        QCOMPARE(sent.Params[0].Value, value);
        QCOMPARE(c->Parameters(1)->WireValue(), value);
        // A null value sent in must come back null, and a non-null one must not.
        QCOMPARE(c->Parameters(1)->IsNull(), value.IsNull());
    }

    void typedAccessorsReadWhatWasWritten()
    {
        auto c = Command(*m_conn, QStringLiteral("TTeste.Eco"),
                         {In(TWireKind::Stream), Result(TWireKind::Stream)});
        QBuffer source;
        source.setData("cabeçalho|corpo");
        source.open(QIODevice::ReadOnly);
        // Reads past the header so that SetStream takes the device at its current position.
        source.read(QByteArray("cabeçalho|").size()); // only what remains is sent
        c->Parameters(0)->SetStream(&source);
        c->ExecuteUpdate();
        QVERIFY(source.isOpen()); // the caller's stream is left alone

        // Owned by the command, so QPointer is used to see its deletion. The owned stream is read
        // from the start, just like the one handed over below.
        QPointer<QIODevice> kept = c->Parameters(1)->GetStream(true);
        QVERIFY(kept);
        QCOMPARE(kept->readAll(), QByteArray("corpo"));
        // Asking with false hands ownership to the caller, and that stream also starts at the
        // beginning.
        std::unique_ptr<QIODevice> mine(c->Parameters(1)->GetStream(false));
        QCOMPARE(mine->readAll(), QByteArray("corpo"));

        // The kept stream lives until the next execution; the caller's one
        // outlives it.
        c->ExecuteUpdate();
        QVERIFY(kept.isNull());
        QVERIFY(mine->isOpen());
    }

    void varAndOutSlotsByOrdinal()
    {
        auto c = Command(*m_conn, QStringLiteral("TTeste.VarOut"),
                         {In(TWireKind::Text), Var(TWireKind::Int32), Out(TWireKind::Text),
                          Result(TWireKind::Boolean)});
        c->Parameters(0)->SetWideString(QStringLiteral("abc"));
        c->Parameters(1)->SetInt32(7);
        c->ExecuteUpdate();

        const TWireMethodCall sent = m_recorder->Last();
        QCOMPARE(sent.Params.size(), 3);
        QCOMPARE(sent.Params[1].Direction, TWireDirection::Var);
        QCOMPARE(sent.Params[1].Value, TWireValue::FromInt32(7));
        QCOMPARE(sent.Params[2].Direction, TWireDirection::Out);
        // The Out slot is sent even though the caller set nothing.
        QCOMPARE(sent.Params[2].Value, TWireValue::FromText(QString())); // the kind's empty value

        QCOMPARE(c->Parameters(1)->GetInt32(), 70);
        QCOMPARE(c->Parameters(2)->GetWideString(), QStringLiteral("saída de abc"));
        // Ordinal 3 is the result slot after the three declared parameters.
        QCOMPARE(c->Parameters(3)->GetBoolean(), true);

        // A second call writes over the first call's values.
        c->Parameters(0)->SetWideString(QStringLiteral("xy"));
        c->Parameters(1)->SetInt32(2);
        c->ExecuteUpdate();
        QCOMPARE(m_recorder->Last().Params[0].Value, TWireValue::FromText(QStringLiteral("xy")));
        QCOMPARE(c->Parameters(1)->GetInt32(), 20);
        QCOMPARE(c->Parameters(2)->GetWideString(), QStringLiteral("saída de xy"));
    }

    void resultAloneIsOrdinalZero()
    {
        auto c =
            Command(*m_conn, QStringLiteral("TTeste.SemParametros"), {Result(TWireKind::Double)});
        c->ExecuteUpdate();
        // Nothing is sent, yet the result still sits at ordinal 0.
        QCOMPARE(m_recorder->Last().Params.size(), 0);
        QCOMPARE(c->Parameters(0)->GetDouble(), 2.5);
    }

    void serverFailureRaisesItsTextAndKeepsTheCommand()
    {
        auto c = Command(*m_conn, QStringLiteral("TTeste.Falha"),
                         {In(TWireKind::Text), Result(TWireKind::Boolean)});
        c->Parameters(0)->SetWideString(QStringLiteral("GER_X"));
        try {
            c->ExecuteUpdate();
            QFAIL("no exception");
        } catch (const TDBXError &e) {
            QCOMPARE(e.Message(), QStringLiteral("Tabela inexistente: GER_X"));
        }
        // A failed execution leaves the command prepared, so it can be run again without a new
        // Prepare.
        QVERIFY(c->IsPrepared());
        QVERIFY(m_conn->IsOpen()); // a reported failure leaves the channel usable
        // A second call on the same connection proves the channel still carries traffic.
        auto eco = Command(*m_conn, QStringLiteral("TTeste.Eco"),
                           {In(TWireKind::Int32), Result(TWireKind::Int32)});
        eco->Parameters(0)->SetInt32(5);
        eco->ExecuteUpdate();
        QCOMPARE(eco->Parameters(1)->GetInt32(), 5);
    }

    void answerOfTheWrongShapeIsRefused()
    {
        auto shortAnswer = Command(*m_conn, QStringLiteral("TTeste.Curto"),
                                   {In(TWireKind::Text), Result(TWireKind::Text)});
        // The server answered with no values, but the signature expects two.
        QVERIFY_THROWS_EXCEPTION(TDBXError, shortAnswer->ExecuteUpdate());

        // The server echoes a text where this side expects an integer.
        auto wrongKind = Command(*m_conn, QStringLiteral("TTeste.Eco"),
                                 {In(TWireKind::Text), Result(TWireKind::Int32)});
        wrongKind->Parameters(0)->SetWideString(QStringLiteral("1"));
        QVERIFY_THROWS_EXCEPTION(TDBXError, wrongKind->ExecuteUpdate());
    }

    // A closed channel raises EWireError, not TDBXError. After it, the connection reports closed
    // and any later execution on the command fails the same way.
    void channelFailureRaisesWireError()
    {
        auto c = Command(*m_conn, QStringLiteral("TTeste.Cai"), {Result(TWireKind::Boolean)});
        try {
            c->ExecuteUpdate();
            QFAIL("no exception");
        } catch (const EWireError &e) {
            QCOMPARE(e.Kind(), TWireErrorKind::Closed);
        }
        QVERIFY(!m_conn->IsOpen());
        QVERIFY_THROWS_EXCEPTION(EWireError, c->ExecuteUpdate());
    }

    void misuseIsRefused()
    {
        auto c = m_conn->CreateCommand();
        c->SetText(QStringLiteral("TTeste.Eco"));
        // Only the server-method type can be prepared.
        c->SetCommandType(QStringLiteral("Dbx.SQL"));
        QVERIFY_THROWS_EXCEPTION(TDBXError, c->Prepare({}));
        c->SetCommandType(TDBXCommandTypes::DSServerMethod);
        // Execution before a successful Prepare is refused.
        QVERIFY_THROWS_EXCEPTION(TDBXError, c->ExecuteUpdate()); // not prepared
        // Texts without a dot, with an empty method name, with text after the method, and empty
        // are each refused.
        for (const QString &bad : {QStringLiteral("Eco"), QStringLiteral("TTeste."),
                                   QStringLiteral("TTeste.Eco; drop"), QString()}) {
            c->SetText(bad);
            QVERIFY_THROWS_EXCEPTION(TDBXError, c->Prepare({}));
        }
        c->SetText(QStringLiteral("TTeste.Eco"));
        // A result slot placed ahead of an input is refused.
        QVERIFY_THROWS_EXCEPTION(TDBXError,
                                 c->Prepare({Result(TWireKind::Text), In(TWireKind::Text)}));
        c->Prepare({In(TWireKind::Text), Result(TWireKind::Text)});
        // There are only ordinals 0 and 1.
        QVERIFY_THROWS_EXCEPTION(TDBXError, c->Parameters(2));
        // The slot's kind is Text, so typed access of any other kind is refused, writes and reads
        // alike.
        QVERIFY_THROWS_EXCEPTION(TDBXError, c->Parameters(0)->SetInt32(1));
        QVERIFY_THROWS_EXCEPTION(TDBXError, c->Parameters(0)->SetNull()); // texts are never null
        QVERIFY_THROWS_EXCEPTION(TDBXError, c->Parameters(0)->GetBoolean());
        // Every refusal above happens on the client, before anything is sent.
        QCOMPARE(m_recorder->Count(), 0); // nothing of this reached the server
    }

    void callbackRunsOnTheCallingThreadWhileTheCallWaits()
    {
        TEcoCallback callback;
        auto c = Command(*m_conn, QStringLiteral("TTeste.Pergunta"),
                         {In(TWireKind::CallbackId), In(TWireKind::Text), Result(TWireKind::Text)});
        c->Parameters(0)->SetCallbackValue(&callback);
        c->Parameters(1)->SetWideString(QStringLiteral("confirma?"));
        c->ExecuteUpdate();

        // The callback ran on the test's own thread, so the blocked ExecuteUpdate must be the one
        // servicing the server's request.
        QCOMPARE(callback.thread, QThread::currentThread());
        QCOMPARE(callback.received, QJsonValue(QStringLiteral("confirma?")));
        // Quoted because the server returns the callback's reply as JSON text.
        QCOMPARE(c->Parameters(2)->GetWideString(), QStringLiteral("\"resposta a confirma?\""));

        // The same callback keeps its id on the connection.
        const qint32 first = m_recorder->Last().Params[0].Value.AsCallbackId();
        c->ExecuteUpdate();
        QCOMPARE(m_recorder->Last().Params[0].Value.AsCallbackId(), first);
    }

    void destroyedCallbackAnswersTheServerWithAFailure()
    {
        auto callback = std::make_unique<TEcoCallback>();
        auto c = Command(*m_conn, QStringLiteral("TTeste.Pergunta"),
                         {In(TWireKind::CallbackId), In(TWireKind::Text), Result(TWireKind::Text)});
        c->Parameters(0)->SetCallbackValue(callback.get());
        c->Parameters(1)->SetWideString(QStringLiteral("x"));
        // Destroyed after being set, so the id sent still names a callback that no longer exists.
        callback.reset();
        try {
            c->ExecuteUpdate();
            QFAIL("no exception");
        } catch (const TDBXError &e) {
            // The prefix comes from the recorder's catch, which shows the failure went back to the
            // server and was answered normally.
            QVERIFY2(e.Message().startsWith(QStringLiteral("retorno falhou: ")),
                     qPrintable(e.Message()));
        }
        // Unlike a closed channel, this failure leaves the connection open.
        QVERIFY(m_conn->IsOpen());
    }

    void proxyBaseRefusesAnAbsentConnection()
    {
        // The null connection is refused with the same message whether or not the client would own
        // instances.
        for (const bool dono : {true, false}) {
            try {
                TTesteClient semConexao(nullptr, dono);
                QFAIL("no exception");
            } catch (const TDBXError &e) {
                QCOMPARE(
                    e.Message(),
                    QStringLiteral(
                        "Connection cannot be nil.  Make sure the connection has been opened."));
            }
        }
        // The one-argument form is refused too, and its owner flag defaults to true, as owner
        // shows.
        QVERIFY_THROWS_EXCEPTION(TDBXError, TTesteClient(nullptr));
        TTesteClient owner(m_conn.get());
        QVERIFY(owner.InstanceOwner());
        QVERIFY(!TTesteClient(m_conn.get(), false).InstanceOwner());
    }

    void objectsCrossAsJsonAndReturnedOnesFollowTheOwnerRule()
    {
        TObjetoTeste objeto;
        objeto.setObjectName(QStringLiteral("objeto1"));
        objeto.Nome = QStringLiteral("Peça");
        objeto.Quantidade = 3;

        TTesteClient owner(m_conn.get());
        QPointer<QObject> back = owner.EcoObjeto(&objeto);
        // Checked right after a call, when the object has already crossed both ways.
        QVERIFY(!owner.ConvertersHeld());
        QVERIFY(back);
        QCOMPARE(back->objectName(), QStringLiteral("objeto1"));
        QCOMPARE(back->property("Nome").toString(), QStringLiteral("Peça"));
        QCOMPARE(back->property("Quantidade").toInt(), 3);
        // Writing the object leaves the argument untouched.
        QCOMPARE(objeto.Nome, QStringLiteral("Peça")); // the argument stays usable

        // Owner mode: the returned object lives until the method runs again.
        QVERIFY(owner.EcoObjeto(nullptr) == nullptr);
        QVERIFY(back.isNull());

        TTesteClient notOwner(m_conn.get(), false);
        // Not-owner mode hands the returned object to the caller, so a later call must not delete
        // it.
        std::unique_ptr<QObject> mine(notOwner.EcoObjeto(&objeto));
        QVERIFY(mine);
        notOwner.EcoObjeto(nullptr);
        QCOMPARE(mine->property("Quantidade").toInt(), 3);
    }
};

OMBRIL_TEST(TestDBXCommand)
#include "tst_DBXCommand.moc"
