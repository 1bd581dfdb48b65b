/*
 * Tests for the wire protocol's value type and its message codec, run as Qt Test classes.
 * TestWireValue checks that each value's accessors enforce its kind, and what an empty value of
 * each kind holds. TestWireMessageCodec passes values and whole messages through Encode and then
 * Decode and compares the results. It also checks that EncodedSize equals the real encoded length.
 * It then feeds Decode hand-built, truncated and randomly damaged CBOR, and expects either a
 * BadMessage error or the same result that DecodeGeneral gives. The helpers in the anonymous
 * namespace build sample messages, catch error kinds and write raw CBOR; the tests share no state.
 */
#include "TestRegistry.h"
#include "WireError.h"
#include "WireMessageCodec.h"

#include <QCborStreamWriter>
#include <QRandomGenerator>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <limits>
#include <optional>

// Registering these types lets QTest::addColumn and QFETCH carry them through the data-driven
// rows.
Q_DECLARE_METATYPE(TWireValue)
Q_DECLARE_METATYPE(TWireMessage)

namespace
{

// This is the first element of every hand-built message; the no mark and wrong mark rows show that
// Decode refuses a message that does not start with it.
constexpr quint64 Mark = 0x4F6D5731;

// Runs f and returns the kind of the EWireError it throws; exceptions of any other type pass
// straight through to the test.
template <typename F> TWireErrorKind ErrorKindOf(F f)
{
    try {
        f();
    } catch (const EWireError &e) {
        return e.Kind();
    }
    // Reached only when f throws nothing; the out-of-range value TWireErrorKind(-1) signals that,
    // so that comparing it with an expected kind fails.
    return TWireErrorKind(-1);
}

// Encodes the message and decodes the bytes again, so a test sees exactly what a receiver would
// rebuild.
TWireMessage RoundTrip(const TWireMessage &m)
{
    return WireMessageCodec::Decode(WireMessageCodec::Encode(m));
}

// Builds a call with one parameter per direction, including an empty text and an empty Text value;
// the round-trip, truncation and damage tests all reuse it.
TWireMethodCall SampleCall()
{
    TWireMethodCall call;
    call.CallId = 7;
    call.Method = "TdmConexaoServer.ConectaBanco";
    call.Params = {{TWireDirection::In, TWireValue::FromBoolean(true)},
                   {TWireDirection::Var, TWireValue::FromText("")},
                   {TWireDirection::Out, TWireValue::EmptyOf(TWireKind::Text)}};
    return call;
}

// Hand-built CBOR for the malformed cases.
class TCbor
{
public:
    // The writer is bound to bytes here; bytes is declared before w, so it is built first and the
    // pointer is already valid. Every Array needs a matching End before bytes is read.
    TCbor() : w(&bytes) {}
    TCbor &Array(quint64 n)
    {
        w.startArray(n);
        return *this;
    }
    TCbor &End()
    {
        w.endArray();
        return *this;
    }
    TCbor &U(quint64 v)
    {
        w.append(v);
        return *this;
    }
    TCbor &I(qint64 v)
    {
        w.append(v);
        return *this;
    }
    // Text passes through QLatin1String, so the argument is taken byte by byte as Latin-1.
    TCbor &T(const char *v)
    {
        w.append(QLatin1String(v));
        return *this;
    }
    TCbor &B(bool v)
    {
        w.append(v);
        return *this;
    }
    TCbor &Null()
    {
        w.appendNull();
        return *this;
    }
    TCbor &D(double v)
    {
        w.append(v);
        return *this;
    }
    QByteArray bytes;
    QCborStreamWriter w;
};

} // namespace

class TestWireValue : public QObject
{
    Q_OBJECT
private slots:
    // Each accessor checks the stored kind and throws a Protocol error for any other. The only
    // widening shown is Int32 read as Int64; Int64 read as Int32 still throws.
    void readingAsAnotherKindThrows()
    {
        QCOMPARE(ErrorKindOf([] { TWireValue::FromInt32(1).AsText(); }), TWireErrorKind::Protocol);
        // A default-constructed value is the null kind, so even reading it as a Boolean throws.
        QCOMPARE(ErrorKindOf([] { TWireValue().AsBoolean(); }), TWireErrorKind::Protocol);
        // JSON is a kind of its own, apart from text, and stream is apart from data packet, even
        // when the content would fit either.
        QCOMPARE(ErrorKindOf([] { TWireValue::FromText("{}").AsJsonValue(); }),
                 TWireErrorKind::Protocol);
        QCOMPARE(ErrorKindOf([] { TWireValue::FromStream("x").AsDataPacket(); }),
                 TWireErrorKind::Protocol);
        QCOMPARE(ErrorKindOf([] { TWireValue::FromInt64(1).AsInt32(); }), TWireErrorKind::Protocol);
        QCOMPARE(TWireValue::FromInt32(-5).AsInt64(), qint64(-5));
    }

    void emptyOfEveryKind()
    {
        // Walks every kind from 0 to WireLastKind inclusive; EmptyOf must keep the kind even
        // though the value holds no content.
        for (quint8 k = 0; k <= WireLastKind; ++k) {
            const TWireValue v = TWireValue::EmptyOf(TWireKind(k));
            QCOMPARE(v.Kind(), TWireKind(k));
        }
        // The empty content is the type's default: a null QString, zero, and an invalid QDateTime.
        QCOMPARE(TWireValue::EmptyOf(TWireKind::Text).AsText(), QString());
        QCOMPARE(TWireValue::EmptyOf(TWireKind::Int32).AsInt32(), 0);
        QVERIFY(!TWireValue::EmptyOf(TWireKind::DateTime).AsDateTime().isValid());
    }
};

class TestWireMessageCodec : public QObject
{
    Q_OBJECT
private slots:
    // The rows pick the edges of each kind: extreme integers, negative zero, the smallest
    // subnormal, infinity and NaN, a NUL inside text, date-times in each spec plus an invalid one,
    // and both empty and large byte contents.
    void everyValueKindRoundTrips_data()
    {
        QTest::addColumn<TWireValue>("value");
        const QDate day(2024, 2, 29);
        QTest::newRow("null") << TWireValue();
        QTest::newRow("empty text") << TWireValue::FromText("");
        QTest::newRow("unicode text")
            << TWireValue::FromText(QStringLiteral("Ação – número 日本 😀 \"aspas\" \\ \n fim"));
        // The leading NUL checks that the text's length is not taken from a terminator.
        QTest::newRow("text with NUL") << TWireValue::FromText(QString(QChar(0)) + "x");
        QTest::newRow("int32 min") << TWireValue::FromInt32(std::numeric_limits<qint32>::min());
        QTest::newRow("int32 max") << TWireValue::FromInt32(std::numeric_limits<qint32>::max());
        QTest::newRow("int64 min") << TWireValue::FromInt64(std::numeric_limits<qint64>::min());
        QTest::newRow("int64 max") << TWireValue::FromInt64(std::numeric_limits<qint64>::max());
        QTest::newRow("true") << TWireValue::FromBoolean(true);
        QTest::newRow("false") << TWireValue::FromBoolean(false);
        QTest::newRow("double") << TWireValue::FromDouble(1234.5678);
        QTest::newRow("negative zero") << TWireValue::FromDouble(-0.0);
        QTest::newRow("smallest subnormal")
            << TWireValue::FromDouble(std::numeric_limits<double>::denorm_min());
        QTest::newRow("infinity") << TWireValue::FromDouble(
            -std::numeric_limits<double>::infinity());
        QTest::newRow("NaN") << TWireValue::FromDouble(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("local date-time with ms")
            << TWireValue::FromDateTime(QDateTime(day, QTime(23, 59, 59, 999)));
        QTest::newRow("midnight") << TWireValue::FromDateTime(QDateTime(day, QTime(0, 0)));
        QTest::newRow("zero date-time")
            << TWireValue::FromDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        QTest::newRow("UTC date-time")
            << TWireValue::FromDateTime(QDateTime(day, QTime(12, 0, 0, 1), Qt::UTC));
        QTest::newRow("offset date-time")
            << TWireValue::FromDateTime(QDateTime(day, QTime(8, 30), Qt::OffsetFromUTC, -3 * 3600));
        QTest::newRow("invalid date-time") << TWireValue::FromDateTime(QDateTime());
        QTest::newRow("empty data packet") << TWireValue::FromDataPacket(QByteArray());
        // At 3 MiB the length is far past 65535. The i * 31 part repeats every 256 bytes, and i >>
        // 11 shifts that pattern by one for each 2048-byte block, so a block moved to the wrong
        // place changes the bytes.
        QByteArray large(3 * 1024 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < large.size(); ++i)
            large[i] = char(i * 31 + (i >> 11));
        QTest::newRow("large data packet") << TWireValue::FromDataPacket(large);
        QTest::newRow("JSON value") << TWireValue::FromJsonValue(R"({"a":[1,2,null],"b":"ç"})");
        QTest::newRow("empty stream") << TWireValue::FromStream(QByteArray());
        // All 256 byte values in order, so any byte lost or changed in transit shows.
        QTest::newRow("stream with every byte") << TWireValue::FromStream([] {
            QByteArray b;
            for (int i = 0; i < 256; ++i)
                b.append(char(i));
            return b;
        }());
        QTest::newRow("callback id") << TWireValue::FromCallbackId(3);
    }
    void everyValueKindRoundTrips()
    {
        // The value travels as a Var parameter of a call and twice in an answer, covering both
        // messages' value paths; std::get throws if Decode returns another message kind.
        QFETCH(TWireValue, value);
        TWireMethodCall call;
        call.CallId = 1;
        call.Method = "TTeste.Eco";
        call.Params = {{TWireDirection::Var, value}};
        TWireMethodAnswer answer;
        answer.CallId = 1;
        answer.Values = {value, value};

        const auto gotCall = std::get<TWireMethodCall>(RoundTrip(call));
        QCOMPARE(gotCall.Params.size(), 1);
        // The comparison uses TWireValue's operator==; on failure both values are printed in debug
        // form.
        QVERIFY2(gotCall.Params[0].Value == value,
                 qPrintable(gotCall.Params[0].Value.ToDebugText() + " != " + value.ToDebugText()));
        QCOMPARE(gotCall.Params[0].Direction, TWireDirection::Var);
        const auto gotAnswer = std::get<TWireMethodAnswer>(RoundTrip(answer));
        QVERIFY(gotAnswer.Values == answer.Values);
    }

    void dateTimeKeepsWallClockAndSpec()
    {
        // A local-time value must come back with the same date and wall-clock time and still be
        // LocalTime, not turned into UTC or an offset.
        const QDateTime local(QDate(2023, 10, 15), QTime(0, 30, 15, 250));
        const QDateTime got =
            std::get<TWireMethodCall>(
                RoundTrip(TWireMethodCall{
                    1, "X.Y", {{TWireDirection::In, TWireValue::FromDateTime(local)}}}))
                .Params[0]
                .Value.AsDateTime();
        QCOMPARE(got.date(), local.date());
        QCOMPARE(got.time(), local.time());
        QCOMPARE(got.timeSpec(), Qt::LocalTime);

        // For a named zone only the instant and its offset from UTC are compared; the test expects
        // that offset to be minus three hours on this January date.
        const QDateTime zoned(QDate(2023, 1, 15), QTime(9, 0), QTimeZone("America/Sao_Paulo"));
        const QDateTime gotZoned =
            std::get<TWireCallbackRequest>(
                RoundTrip(TWireCallbackRequest{1, 2, TWireValue::FromDateTime(zoned)}))
                .Argument.AsDateTime();
        QCOMPARE(gotZoned.toMSecsSinceEpoch(), zoned.toMSecsSinceEpoch());
        QCOMPARE(gotZoned.offsetFromUtc(), -3 * 3600);
    }

    // Each message kind gets at least one row, with optional parts both present and absent and
    // texts holding non-ASCII characters.
    void everyMessageKindRoundTrips_data()
    {
        QTest::addColumn<TWireMessage>("message");
        QTest::newRow("hello") << TWireMessage(
            TWireHello{{{"HostName", "127.0.0.1"},
                        {"Filters", R"({"PC1":{"Key":"k"}})"},
                        {"client_currentuser", "Usuário desconhecido"},
                        {"util_redireciona", "Não"},
                        {"vazio", ""}}});
        // A hello with no parameters at all checks that an empty list round-trips.
        QTest::newRow("hello without parameters") << TWireMessage(TWireHello{});
        QTest::newRow("hello accepted") << TWireMessage(TWireHelloAnswer{true, ""});
        QTest::newRow("hello refused")
            << TWireMessage(TWireHelloAnswer{false, "Usuário ou senha inválidos"});
        QTest::newRow("method call") << TWireMessage(SampleCall());
        QTest::newRow("method call without parameters")
            << TWireMessage(TWireMethodCall{std::numeric_limits<qint64>::max(), "T.M", {}});
        QTest::newRow("method answer") << TWireMessage(TWireMethodAnswer{
            7,
            {TWireValue(), TWireValue::FromText("ORACLE"), TWireValue::FromBoolean(true)},
            false,
            ""});
        QTest::newRow("method answer with error")
            << TWireMessage(TWireMethodAnswer{8, {}, true, "ORA-00942: tabela não existe"});
        QTest::newRow("callback request") << TWireMessage(
            TWireCallbackRequest{9, 1, TWireValue::FromJsonValue("\"mtError#$#Falhou\"")});
        QTest::newRow("callback answer") << TWireMessage(
            TWireCallbackAnswer{9, 1, TWireValue::FromJsonValue("true"), false, ""});
        QTest::newRow("failed callback answer")
            << TWireMessage(TWireCallbackAnswer{9, 1, TWireValue(), true, "cancelado"});

        TWireProviderRequest get;
        get.CallId = 10;
        get.ServerClass = "TdmConexaoServer";
        get.ProviderName = "dspConsulta";
        get.CommandText = "SELECT 1 FROM DUAL";
        get.Params = {{"EMPRESA", TWireDirection::In, TWireValue::FromInt32(1)},
                      {"NOME", TWireDirection::In, TWireValue()}};
        QTest::newRow("provider get packet") << TWireMessage(get);
        // The copy drops the command text and the parameters; the next row sets an empty string
        // instead, so absent and empty command text are each round-tripped.
        TWireProviderRequest own = get;
        own.CommandText.reset();
        own.Params.clear();
        QTest::newRow("provider request without command text") << TWireMessage(own);
        TWireProviderRequest emptyCommand = own;
        emptyCommand.CommandText = QString();
        QTest::newRow("provider request with empty command text") << TWireMessage(emptyCommand);
        TWireProviderRequest apply = own;
        apply.Operation = TWireProviderOperation::ApplyDelta;
        // The delta holds a zero byte, and the explicit length 4 keeps all four bytes in the
        // QByteArray.
        apply.Delta = QByteArray("\x01\x02\x00\x03", 4);
        // MaxErrors at zero is its lower edge.
        apply.MaxErrors = 0;
        QTest::newRow("provider apply") << TWireMessage(apply);
        TWireProviderRequest execute = own;
        execute.Operation = TWireProviderOperation::Execute;
        execute.Params = {
            {"RESULTADO", TWireDirection::Out, TWireValue::EmptyOf(TWireKind::Double)}};
        QTest::newRow("provider execute") << TWireMessage(execute);

        TWireProviderAnswer packet;
        packet.CallId = 10;
        packet.DataPacket = QByteArray(5000, 'p');
        QTest::newRow("provider packet answer") << TWireMessage(packet);
        TWireProviderAnswer errors;
        errors.CallId = 11;
        // Two row errors with different numbers and texts, together with Aborted and an out
        // parameter, fill every optional part of a provider answer at once.
        errors.RowErrors = {{0, 1, "UNIQUE constraint failed"}, {4, 0, "Registro alterado"}};
        errors.Params = {{"P", TWireDirection::Out, TWireValue::FromInt64(-1)}};
        errors.Aborted = true;
        QTest::newRow("provider row errors") << TWireMessage(errors);
        TWireProviderAnswer failed;
        failed.CallId = 12;
        failed.Failed = true;
        failed.ErrorText = "Provedor desconhecido";
        QTest::newRow("provider failure") << TWireMessage(failed);
        QTest::newRow("close") << TWireMessage(TWireClose{"fim"});
        // Two parts with the same first field: one fills both byte fields, the other has an empty
        // second field and a single 0x80 byte.
        QTest::newRow("first packet part")
            << TWireMessage(TWirePacketPart{13, QByteArray(40, 'h'), 3, QByteArray(3000, 'r')});
        QTest::newRow("later packet part")
            << TWireMessage(TWirePacketPart{13, QByteArray(), 1, QByteArray(1, '\x80')});
    }
    void everyMessageKindRoundTrips()
    {
        QFETCH(TWireMessage, message);
        const TWireMessage got = RoundTrip(message);
        // Comparing the variant index first gives a clearer failure than full equality when Decode
        // returns another kind.
        QCOMPARE(got.index(), message.index());
        QVERIFY2(got == message, qPrintable(WireMessageName(message)));
        // The server reserves memory for an encoding by its counted size.
        QCOMPARE(WireMessageCodec::EncodedSize(message), WireMessageCodec::Encode(message).size());
    }

    // The counted size of a text is that of its UTF-8 form, whatever its
    // characters: one to four bytes each, a lone surrogate one (the
    // question mark it becomes).
    void encodedSizeCountsTextAsUtf8_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("utf8");
        QTest::newRow("ASCII") << QStringLiteral("abc") << 3;
        QTest::newRow("two bytes") << QStringLiteral("ção") << 5;
        QTest::newRow("three bytes") << QStringLiteral("日本") << 6;
        QTest::newRow("four bytes") << QStringLiteral("😀x") << 5;
        QTest::newRow("lone high surrogate") << QString(QChar(0xd83d)) + u'x' << 2;
        QTest::newRow("high surrogate at the end") << u'x' + QString(QChar(0xd83d)) << 2;
        QTest::newRow("lone low surrogate") << QString(QChar(0xde00)) << 1;
        // At 70000 bytes this is the only row past 65535, so it alone needs the longest text head.
        QTest::newRow("long ASCII") << QString(70000, u'a') << 70000;
    }
    void encodedSizeCountsTextAsUtf8()
    {
        QFETCH(QString, text);
        QFETCH(int, utf8);
        const TWireMessage m = TWireMethodAnswer{1, {TWireValue::FromText(text)}, false, ""};
        // bare is the same answer with an empty text, so the difference is the text's UTF-8 bytes
        // plus the head growth. For example ção gives bare + 5 + 0, and long ASCII gives bare +
        // 70000 + 4.
        const qint64 bare = WireMessageCodec::EncodedSize(
            TWireMethodAnswer{1, {TWireValue::FromText(QString())}, false, ""});
        // The text's head grows with its length: one byte up to 23, three
        // up to 65535, five beyond.
        const int head = utf8 < 24 ? 0 : utf8 <= 0xffff ? 2 : 4;
        QCOMPARE(WireMessageCodec::EncodedSize(m), bare + utf8 + head);
        QCOMPARE(WireMessageCodec::EncodedSize(m), WireMessageCodec::Encode(m).size());
    }

    // Every proper prefix of a message is refused, never misread.
    void everyTruncationRefused()
    {
        // A provider request with a nested parameter array, a date-time and a delta, so the cuts
        // also fall inside nested containers, not only at the top level.
        TWireProviderRequest request;
        request.CallId = 3;
        request.ServerClass = "TdmConexaoServer";
        request.ProviderName = "dspConsulta";
        request.CommandText = "SELECT * FROM GER_USUARIO";
        request.Params = {{"A", TWireDirection::In,
                           TWireValue::FromDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4)))}};
        request.Delta = "delta";
        for (const TWireMessage &m : {TWireMessage(SampleCall()), TWireMessage(request)}) {
            const QByteArray bytes = WireMessageCodec::Encode(m);
            // n runs from 0 to one less than the full length, so the empty input is tried and the
            // complete message is not.
            for (qsizetype n = 0; n < bytes.size(); ++n)
                QVERIFY2(ErrorKindOf([&] { WireMessageCodec::Decode(bytes.left(n)); }) ==
                             TWireErrorKind::BadMessage,
                         qPrintable(QString("prefix of %1 bytes").arg(n)));
        }
    }

    void malformedRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Writes a call [mark, 2, 1, "T.M", [param]] and leaves the single parameter to the row;
        // the two Ends close the list and then the message. The rows vary one part of a parameter
        // shaped like [0, 1, "x"].
        const auto call = [](auto &&param) {
            TCbor c;
            c.Array(5).U(Mark).U(2).I(1).T("T.M").Array(1);
            param(c);
            c.End().End();
            return c.bytes;
        };
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not an array") << TCbor().T("olá").bytes;
        // A valid Close followed by one zero byte: Decode must consume exactly the whole input.
        QTest::newRow("trailing bytes")
            << WireMessageCodec::Encode(TWireClose{}) + QByteArray(1, 0);
        // From here to the wrong-type row, each case alters one part of the Close shape [mark, 8,
        // text]: the mark, the kind, the field count or the field's type.
        QTest::newRow("no mark") << TCbor().Array(3).U(8).T("x").U(0).End().bytes;
        QTest::newRow("wrong mark") << TCbor().Array(3).U(Mark + 1).U(8).T("x").End().bytes;
        QTest::newRow("unknown message kind") << TCbor().Array(3).U(Mark).U(9).T("x").End().bytes;
        QTest::newRow("too few fields") << TCbor().Array(2).U(Mark).U(8).End().bytes;
        QTest::newRow("too many fields") << TCbor().Array(4).U(Mark).U(8).T("x").T("y").End().bytes;
        QTest::newRow("field of the wrong type") << TCbor().Array(3).U(Mark).U(8).U(1).End().bytes;
        // An indefinite-length array is refused, though an indefinite text inside a definite array
        // is read (see otherValidFormsRead).
        QTest::newRow("indefinite array") << [] {
            TCbor c;
            c.w.startArray();
            c.U(Mark).U(8).T("x").End();
            return c.bytes;
        }();
        // 0x9B opens an array whose count follows in eight bytes, here 2^62, yet only the mark
        // follows; Decode must refuse it.
        QTest::newRow("huge element count")
            << QByteArray::fromHex("9B4000000000000000") + TCbor().U(Mark).bytes;
        QTest::newRow("hello with odd parameter list")
            << TCbor().Array(3).U(Mark).U(0).Array(1).T("Filters").End().End().bytes;
        QTest::newRow("unknown value kind")
            << call([](TCbor &c) { c.Array(3).U(0).U(11).Null().End(); });
        QTest::newRow("unknown direction")
            << call([](TCbor &c) { c.Array(3).U(3).U(1).T("x").End(); });
        // 1 << 31 is 2147483648, one above the qint32 maximum; the next row is one below the
        // minimum.
        QTest::newRow("int32 over its range")
            << call([](TCbor &c) { c.Array(3).U(0).U(2).I(qint64(1) << 31).End(); });
        QTest::newRow("int32 under its range")
            << call([](TCbor &c) { c.Array(3).U(0).U(2).I(-(qint64(1) << 31) - 1).End(); });
        QTest::newRow("int64 over its range")
            << call([](TCbor &c) { c.Array(3).U(0).U(3).U(quint64(1) << 63).End(); });
        QTest::newRow("int64 under its range") << call([](TCbor &c) {
            c.w.startArray(3);
            c.U(0).U(3);
            // QCborNegativeInteger(n) encodes -n, so 2^63 | 1 gives -(2^63 + 1), one below the
            // qint64 minimum, which no qint64 can hold.
            c.w.append(QCborNegativeInteger(quint64(1) << 63 | 1));
            c.End();
        });
        QTest::newRow("text kind with a number")
            << call([](TCbor &c) { c.Array(3).U(0).U(1).U(5).End(); });
        QTest::newRow("null kind with content")
            << call([](TCbor &c) { c.Array(3).U(0).U(0).T("x").End(); });
        QTest::newRow("double kind with an integer")
            << call([](TCbor &c) { c.Array(3).U(0).U(5).U(1).End(); });
        QTest::newRow("Boolean kind with null")
            << call([](TCbor &c) { c.Array(3).U(0).U(4).Null().End(); });
        QTest::newRow("text that is not UTF-8") << call([](TCbor &c) {
            c.Array(3).U(0).U(1);
            c.w.appendTextString("\xc3\x28", 2);
            c.End();
        });
        QTest::newRow("bytes kind with text")
            << call([](TCbor &c) { c.Array(3).U(0).U(9).T("x").End(); });
        QTest::newRow("parameter with extra element")
            << call([](TCbor &c) { c.Array(4).U(0).U(1).T("x").T("y").End(); });
        QTest::newRow("date-time past the end of the day") << call([](TCbor &c) {
            // The date-time is a four-element array; here the second element, 86400000 ms, is
            // exactly 24 hours, the first value past the end of the day.
            c.Array(3).U(0).U(6).Array(4).I(2460000).I(86400000).U(0).I(0).End().End();
        });
        QTest::newRow("date-time with unknown spec") << call(
            [](TCbor &c) { c.Array(3).U(0).U(6).Array(4).I(2460000).I(0).U(3).I(0).End().End(); });
        QTest::newRow("date-time with absurd offset") << call([](TCbor &c) {
            // Under spec 2, an offset of 100000 seconds is almost 28 hours.
            c.Array(3).U(0).U(6).Array(4).I(2460000).I(0).U(2).I(100000).End().End();
        });
        QTest::newRow("date-time with three parts") << call(
            [](TCbor &c) { c.Array(3).U(0).U(6).Array(3).I(2460000).I(0).U(0).End().End(); });
        QTest::newRow("unknown provider operation") << [] {
            TCbor c;
            // A ten-field provider request with operation 4; the writer's QByteArray overload then
            // writes an empty byte string, which TCbor has no method for.
            c.Array(10).U(Mark).U(6).I(1).T("S").T("P").U(4).Null().Array(0).End();
            c.w.append(QByteArray());
            c.I(-1).End();
            return c.bytes;
        }();
    }
    void malformedRefused()
    {
        // Every row must fail with BadMessage and a non-empty message; if Decode returns normally,
        // QFAIL ends the test.
        QFETCH(QByteArray, bytes);
        try {
            WireMessageCodec::Decode(bytes);
            QFAIL("malformed message accepted");
        } catch (const EWireError &e) {
            QCOMPARE(e.Kind(), TWireErrorKind::BadMessage);
            QVERIFY(!e.Message().isEmpty());
        }
    }

    void wrongMarkSuggestsTheKey()
    {
        try {
            // With 1 where the mark belongs, the error text must name PC1.
            WireMessageCodec::Decode(TCbor().Array(3).U(1).U(8).T("x").End().bytes);
            QFAIL("accepted");
        } catch (const EWireError &e) {
            QVERIFY2(e.Message().contains("PC1"), qPrintable(e.Message()));
        }
    }

    // Forms the encoder never writes are still read, as the general reader
    // reads them.
    void otherValidFormsRead()
    {
        // [mark, 8 (close), "x"] with the kind in a longer head than needed
        // and the text as an indefinite string of two chunks.
        const QByteArray bytes = QByteArray::fromHex("831a4f6d573118087f6178627979ff");
        // The two chunks, x and yy, join into the reason xyy.
        const TWireMessage m = WireMessageCodec::Decode(bytes);
        QVERIFY(std::holds_alternative<TWireClose>(m));
        QCOMPARE(std::get<TWireClose>(m).Reason, QStringLiteral("xyy"));
    }

    // Random damage to valid messages: every result is a message or a
    // refusal, never a crash or another exception (the sanitizer build
    // watches the memory side), and the same as the general reader's.
    void damagedMessagesReadAsTheGeneralReaderReadsThem()
    {
        // The seeds cover a call, a provider answer with every optional list filled, and an answer
        // of mixed value kinds that includes an offset date-time.
        TWireProviderAnswer answer;
        answer.CallId = 5;
        answer.DataPacket = "pacote";
        answer.Params = {{"X", TWireDirection::Var, TWireValue::FromText("valor")}};
        answer.RowErrors = {{1, 2, "erro"}};
        TWireMethodAnswer values;
        values.CallId = 9;
        values.Values = {TWireValue::FromText(QStringLiteral("Não há cliente nº 3")),
                         TWireValue::FromDouble(-2.5), TWireValue::FromInt64(-(qint64(1) << 40)),
                         TWireValue::FromDateTime(QDateTime(QDate(2026, 12, 15), QTime(9, 52),
                                                            Qt::OffsetFromUTC, -3 * 3600))};
        const QList<QByteArray> seeds = {WireMessageCodec::Encode(SampleCall()),
                                         WireMessageCodec::Encode(answer),
                                         WireMessageCodec::Encode(values)};
        // Undamaged seeds come first: both readers must agree on intact input before any damage is
        // compared.
        for (const QByteArray &seed : seeds)
            QVERIFY(WireMessageCodec::Decode(seed) == WireMessageCodec::DecodeGeneral(seed));
        // A fixed seed makes every run damage the same bytes, so a failure repeats.
        QRandomGenerator gen(20240601);
        int refused = 0, read = 0;
        for (int round = 0; round < 6000; ++round) {
            QByteArray bytes = seeds[round % seeds.size()];
            // One to three overwrites at random positions; a write may hit a position already
            // changed or repeat the old byte, so some rounds leave the seed unchanged.
            const int edits = 1 + int(gen.bounded(3));
            for (int e = 0; e < edits; ++e)
                bytes[gen.bounded(int(bytes.size()))] = char(gen.bounded(256));
            // general stays empty when DecodeGeneral refuses the input; any other exception type
            // escapes and fails the test.
            std::optional<TWireMessage> general;
            try {
                general = WireMessageCodec::DecodeGeneral(bytes);
            } catch (const EWireError &e) {
                QCOMPARE(e.Kind(), TWireErrorKind::BadMessage);
            }
            try {
                const TWireMessage m = WireMessageCodec::Decode(bytes);
                // Decode may accept only what DecodeGeneral accepted, with an equal result; the
                // input's hex is the failure message.
                QVERIFY2(general && m == *general, bytes.toHex().constData());
                ++read;
            } catch (const EWireError &e) {
                QCOMPARE(e.Kind(), TWireErrorKind::BadMessage);
                QVERIFY2(!general, bytes.toHex().constData());
                ++refused;
            }
        }
        // Both outcomes must occur, or the damage exercised only one path.
        QVERIFY(refused > 0);
        QVERIFY(read > 0);
    }
};

OMBRIL_TEST(TestWireValue)
OMBRIL_TEST(TestWireMessageCodec)
#include "tst_WireMessages.moc"
