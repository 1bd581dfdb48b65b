#include "DataPacketCodec.h"
#include "ServerCalls.h"
#include "ServerFixture.h"
#include "TBcd.h"
#include "TestRegistry.h"
#include "WireSocketIO.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>

// Large answers of the query provider stream ahead of their answer as a run
// of parts, one frame each; small ones keep one frame.

namespace
{

constexpr int kRows = 6000;

// kRows rows whose values follow from their ID; every third has no OBS.
// DOC is good JSON except on the row DOC_RUIM marks.
const char *const kSeed = R"(
CREATE TABLE T_GRANDE (
    ID     NUMBER(9)    NOT NULL,
    NOME   VARCHAR2(40),
    VALOR  NUMBER(15,2),
    DATA   DATE,
    OBS    VARCHAR2(10),
    DOC    VARCHAR2(20),
    CONSTRAINT PK_T_GRANDE PRIMARY KEY (ID)
);
WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 6000)
INSERT INTO T_GRANDE
SELECT I, 'CLIENTE ' || I, I / 4.0, 2460341.5 + I % 400,
       CASE WHEN I % 3 = 0 THEN NULL ELSE 'obs ' || (I % 7) END,
       CASE WHEN I = 5000 THEN '{"a":' ELSE '{"a":' || I || '}' END
FROM N;
CREATE TABLE T_MIL (I NUMBER(9) NOT NULL PRIMARY KEY);
WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1000)
INSERT INTO T_MIL SELECT I FROM N;
)";

const char *const kTodas = "select ID, NOME, VALOR, DATA, OBS from T_GRANDE order by ID";

TWireProviderRequest Consulta(const QString &sql)
{
    TWireProviderRequest r;
    r.ServerClass = QStringLiteral("TdmConexaoServer");
    r.ProviderName = QStringLiteral("dspConsulta");
    r.Operation = TWireProviderOperation::GetPacket;
    r.CommandText = sql;
    return r;
}

// Checks the rows of kTodas from ID `first` on, against the values each ID
// gives: VALOR is ID/4 to the cent, DATA day 2460341.5 (1 February 2024)
// plus ID modulo 400.
void CheckRows(const TDataPacket &p, int first, int count)
{
    QCOMPARE(p.Fields.size(), 5);
    QCOMPARE(p.Fields[0].DataType, ftInteger);
    QCOMPARE(p.Fields[1].DataType, ftString);
    QCOMPARE(p.Fields[2].DataType, ftFMTBcd);
    QCOMPARE(p.Fields[3].DataType, ftDateTime);
    QCOMPARE(p.Fields[4].DataType, ftString);
    QCOMPARE(p.Rows.size(), size_t(count));
    for (int k = 0; k < count; ++k) {
        const int id = first + k;
        const std::vector<QVariant> &v = p.Rows[size_t(k)].Values;
        QCOMPARE(v[0], QVariant(id));
        QCOMPARE(v[1], QVariant(QStringLiteral("CLIENTE %1").arg(id)));
        QCOMPARE(v[2].value<TBcd>(), TBcd::FromMantissa(id * 25, 2));
        QCOMPARE(v[3], QVariant(QDateTime(QDate(2024, 2, 1).addDays(id % 400), QTime(0, 0))));
        if (id % 3 == 0)
            QVERIFY(!v[4].isValid());
        else
            QCOMPARE(v[4], QVariant(QStringLiteral("obs %1").arg(id % 7)));
    }
}

} // namespace

class TestStreamedAnswers : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServerFixture> m_fixture;

    bool Start(qint64 frameLimit)
    {
        m_fixture = std::make_unique<TServerFixture>();
        m_fixture->Options().MaxFrameSize = frameLimit;
        return m_fixture->Seed(QString::fromUtf8(kSeed)) && m_fixture->Start();
    }
    // A channel that refuses any frame over `frameLimit`, so that a part
    // over the server's limit fails the call.
    std::unique_ptr<TWireClientChannel> Channel(qint64 frameLimit)
    {
        auto channel = std::make_unique<TWireClientChannel>(frameLimit);
        channel->Open(QStringLiteral("127.0.0.1"), m_fixture->Port(), m_fixture->HelloParams(),
                      10000);
        return channel;
    }

private slots:
    void cleanup() { m_fixture.reset(); }

    // Every row, in order and typed, whether the parts are decoded as they
    // come or put together into one packet; a frame limit of a few
    // kilobytes makes many parts.
    void manyPartsGiveEveryRow_data()
    {
        QTest::addColumn<qint64>("frameLimit");
        QTest::addColumn<int>("minimumParts");
        // 6000 rows of about 35 bytes: over 200 KB.
        QTest::newRow("4 KB frames") << qint64(4096) << 40;
        QTest::newRow("64 KB frames") << qint64(65536) << 3;
        QTest::newRow("default limit") << qint64(0) << 3;
    }
    void manyPartsGiveEveryRow()
    {
        QFETCH(qint64, frameLimit);
        QFETCH(int, minimumParts);
        QVERIFY(Start(frameLimit));
        auto channel = Channel(frameLimit > 0 ? frameLimit : WireDefaultMaxFrameSize);

        DataPacketCodec::TPartReader reader;
        int parts = 0;
        int heads = 0;
        const TWireProviderAnswer answer =
            channel->Call(Consulta(QString::fromLatin1(kTodas)), [&](TWirePacketPart &part) {
                ++parts;
                if (!part.Head.isEmpty()) {
                    ++heads;
                    reader.Head(part.Head);
                }
                reader.Rows(part.Rows, part.RowCount);
            });
        QVERIFY2(!answer.Failed, qPrintable(answer.ErrorText));
        QVERIFY(answer.DataPacket.isEmpty());
        QVERIFY2(parts >= minimumParts, qPrintable(QString::number(parts)));
        QCOMPARE(heads, 1);
        CheckRows(reader.Take(), 1, kRows);
        QVERIFY(!QTest::currentTestFailed());

        // Put together, the same packet.
        const TWireProviderAnswer whole = channel->Call(Consulta(QString::fromLatin1(kTodas)));
        QVERIFY2(!whole.Failed, qPrintable(whole.ErrorText));
        CheckRows(DataPacketCodec::Decode(whole.DataPacket), 1, kRows);
    }

    void smallAnswerKeepsOneFrame()
    {
        QVERIFY(Start(4096));
        auto channel = Channel(4096);
        int parts = 0;
        const TWireProviderAnswer answer = channel->Call(
            Consulta(QStringLiteral(
                "select ID, NOME, VALOR, DATA, OBS from T_GRANDE where ID between 7 and 16 "
                "order by ID")),
            [&](TWirePacketPart &) { ++parts; });
        QVERIFY2(!answer.Failed, qPrintable(answer.ErrorText));
        QCOMPARE(parts, 0);
        CheckRows(DataPacketCodec::Decode(answer.DataPacket), 7, 10);
    }

    // A value the columns' declarations do not cover (a text longer than
    // VARCHAR2(10), which the file held before the server kept the declared
    // lengths) after parts went out: the run starts over with the columns
    // typed by their values, and the client ends with one packet.
    void runStartsOverWhenAValueOutgrowsItsColumn()
    {
        QVERIFY(Start(4096));
        QVERIFY(m_fixture->Seed(QStringLiteral("update T_GRANDE set OBS = 'um texto bem mais "
                                               "longo' where ID = 5500")));
        auto channel = Channel(4096);
        int heads = 0;
        DataPacketCodec::TPartReader reader;
        const TWireProviderAnswer answer =
            channel->Call(Consulta(QString::fromLatin1(kTodas)), [&](TWirePacketPart &part) {
                if (!part.Head.isEmpty()) {
                    ++heads;
                    reader.Head(part.Head);
                }
                reader.Rows(part.Rows, part.RowCount);
            });
        QVERIFY2(!answer.Failed, qPrintable(answer.ErrorText));
        QCOMPARE(heads, 2);
        const TDataPacket packet = reader.Take();
        QCOMPARE(packet.Rows.size(), size_t(kRows));
        QCOMPARE(packet.Fields[4].Size, 23);
        QCOMPARE(packet.Rows[5499].Values[4], QVariant(QStringLiteral("um texto bem mais longo")));
        QCOMPARE(packet.Rows[5498].Values[1], QVariant(QStringLiteral("CLIENTE 5499")));
    }

    // A row that fails while the server steps (bad JSON on row 5000) after
    // parts went out: the call fails with the database's text, no rows.
    void errorMidStreamReachesTheClient()
    {
        QVERIFY(Start(4096));
        auto channel = Channel(4096);
        int parts = 0;
        const TWireProviderAnswer answer =
            channel->Call(Consulta(QStringLiteral("select ID, NOME, VALOR, DATA, OBS from T_GRANDE "
                                                  "where json(DOC) is not null order by ID")),
                          [&](TWirePacketPart &) { ++parts; });
        QVERIFY(parts > 1);
        QVERIFY(answer.Failed);
        QVERIFY2(answer.ErrorText.contains(QStringLiteral("JSON"), Qt::CaseInsensitive),
                 qPrintable(answer.ErrorText));
        QVERIFY(answer.DataPacket.isEmpty());
        // The channel is still in step.
        QCOMPARE(SqlInteger(*channel, QStringLiteral("select count(*) from T_GRANDE")), kRows);
    }

    // A client that goes away while a query of a billion rows streams to
    // it: its session stops stepping and ends, others are served meanwhile.
    void clientGoneMidStreamCostsNothingMore()
    {
        QVERIFY(Start(4096));
        auto other = Channel(4096);

        QTcpSocket raw;
        raw.connectToHost(QHostAddress::LocalHost, m_fixture->Port());
        QVERIFY(raw.waitForConnected(5000));
        TWireSocketIO io(raw, 4096);
        io.SetFilters(m_fixture->Options().Filters);
        io.WriteMessage(TWireHello{m_fixture->HelloParams()}, QDeadlineTimer(5000));
        QVERIFY(std::get<TWireHelloAnswer>(io.ReadMessage(QDeadlineTimer(5000))).Accepted);
        TWireProviderRequest request =
            Consulta(QStringLiteral("select A.I, B.I, C.I from T_MIL A, T_MIL B, T_MIL C"));
        request.CallId = 1;
        io.WriteMessage(request, QDeadlineTimer(5000));
        const TWireMessage first = io.ReadMessage(QDeadlineTimer(10000));
        QVERIFY(std::holds_alternative<TWirePacketPart>(first));
        QVERIFY(WaitFor([&] { return m_fixture->Server().LiveSessions() == 2; }));
        raw.abort();

        QVERIFY(WaitFor([&] { return m_fixture->Server().LiveSessions() == 1; }));
        const TWireProviderAnswer answer = other->Call(Consulta(QString::fromLatin1(kTodas)));
        QVERIFY2(!answer.Failed, qPrintable(answer.ErrorText));
        CheckRows(DataPacketCodec::Decode(answer.DataPacket), 1, kRows);
    }
};

OMBRIL_TEST(TestStreamedAnswers)
#include "tst_StreamedAnswers.moc"
