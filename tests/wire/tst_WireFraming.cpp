/*
 * Tests the wire layer: how frames are cut from a byte stream, the PC1 cipher, the JSON text that
 * picks the filters, and how the filters pack and unpack frame payloads. Frames are built with
 * EncodeWireFrame, or byte by byte through Header, and then fed to TWireFrameAssembler in pieces.
 * Compressed and enciphered payloads go through TWireFrameFilter::Pack and Unpack. Memory is
 * counted through TWireMemoryBudget and its TShare objects, which the assembler and Unpack charge
 * as data arrives or inflates. Refusals are checked by the TWireErrorKind they throw: BadFrame for
 * received data, Usage for bad settings or sends.
 */
#include "CompressionBomb.h"
#include "PC1Cipher.h"
#include "TestRegistry.h"
#include "WireError.h"
#include "WireFilterSettings.h"
#include "WireFrame.h"
#include "WireFrameAssembler.h"
#include "WireFrameFilter.h"
#include "WireMemoryBudget.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

namespace
{

// Builds the five header bytes by hand, without EncodeWireFrame, so tests can send headers that no
// valid frame would have: a four-byte big-endian length, then the flag byte. Header(595, 0) gives
// 00 00 02 53 00, since 595 = 2 * 256 + 83.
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

QByteArray RandomBytes(qsizetype n, quint32 seed)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator gen(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (char &c : b)
        c = char(gen.bounded(256));
    return b;
}

// Text that compresses well, like the rows of a data packet.
QByteArray Rows(int count)
{
    QByteArray b;
    for (int i = 0; i < count; ++i)
        b += "CLIENTE-" + QByteArray::number(i % 97) + ";RUA DAS FLORES;SAO PAULO;SP;\n";
    return b;
}

qsizetype DeflatedSize(const QByteArray &data)
{
    // Uses level 9 so the result shows how much redundancy is left in data. compress2 writes the
    // real size back into size, and its return code is not checked.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(out.data()), &size,
              reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), 9);
    return qsizetype(size);
}

TWireFilterSettings Filters(bool cipher, bool compression, const QString &key = "ChaveDeTeste-01")
{
    TWireFilterSettings s;
    s.Cipher = cipher;
    s.CipherKey = key;
    s.Compression = compression;
    return s;
}

// Returns the kind of the EWireError that f throws. When nothing is thrown it returns
// TWireErrorKind(-1), which matches no expected kind, so the QCOMPARE fails. Exceptions of other
// types pass through.
template <typename F> TWireErrorKind ErrorKindOf(F f)
{
    try {
        f();
    } catch (const EWireError &e) {
        return e.Kind();
    }
    return TWireErrorKind(-1);
}

} // namespace

// Tests that cut frames from a byte stream: chunking, size limits, bad headers and charging a
// shared memory budget.
class TestWireFrameAssembler : public QObject
{
    Q_OBJECT
private slots:
    void encodesHeaderBigEndian()
    {
        // A 258-byte payload puts nonzero bytes in two length positions, because 258 = 0x0102; the
        // header is therefore 00 00 01 02 followed by the flag byte.
        const QByteArray bytes = EncodeWireFrame({wffEnciphered, QByteArray(258, 'x')});
        QCOMPARE(bytes.size(), 5 + 258);
        QCOMPARE(bytes.left(5), QByteArray::fromHex("0000010202"));
    }

    void assemblesWhateverTheChunking_data()
    {
        QTest::addColumn<int>("chunk");
        QTest::newRow("byte by byte") << 1;
        QTest::newRow("two") << 2;
        QTest::newRow("seven") << 7;
        QTest::newRow("across headers") << 4099;
        // A chunk of 0 is turned into the full stream length below, so the whole stream goes in
        // one Append.
        QTest::newRow("all at once") << 0;
    }
    void assemblesWhateverTheChunking()
    {
        QFETCH(int, chunk);
        // Covers a short payload, an empty payload that carries a flag, and a large random one.
        // The stream is 7 + 5 + 9005 = 9017 bytes.
        const QList<TWireFrame> frames = {
            {0, QByteArray("um")}, {wffCompressed, QByteArray()}, {3, RandomBytes(9000, 1)}};
        QByteArray stream;
        for (const auto &f : frames)
            stream += EncodeWireFrame(f);
        if (chunk == 0)
            chunk = int(stream.size());

        TWireFrameAssembler assembler(1 << 20);
        QList<TWireFrame> got;
        // mid gives a shorter last piece. Next is drained after each Append because one piece may
        // finish several frames or none.
        for (qsizetype pos = 0; pos < stream.size(); pos += chunk) {
            assembler.Append(stream.mid(pos, chunk));
            TWireFrame f;
            while (assembler.Next(f))
                got.append(f);
        }
        QCOMPARE(got.size(), frames.size());
        for (int i = 0; i < frames.size(); ++i) {
            QCOMPARE(got[i].Flags, frames[i].Flags);
            QCOMPARE(got[i].Payload, frames[i].Payload);
        }
        // No bytes may be left buffered once every frame has been taken.
        QCOMPARE(assembler.Buffered(), 0);
    }

    // Two connections on one budget: a frame is charged in full when its
    // header comes, so the one that would overdraw the budget is refused
    // before any of its payload is stored; what a frame held comes back
    // once it is released, and all of it when the connection goes.
    void framesInFlightShareOneBudget()
    {
        TWireMemoryBudget budget(1000);
        auto shareA = std::make_unique<TWireMemoryBudget::TShare>(&budget);
        TWireMemoryBudget::TShare shareB(&budget);
        TWireFrameAssembler a(10000);
        TWireFrameAssembler b(10000);
        a.SetBudgetShare(shareA.get());
        b.SetBudgetShare(&shareB);
        TWireFrame frame;

        // Only 10 payload bytes have arrived, yet the full 5 + 595 = 600 is charged as soon as the
        // header is read.
        a.Append(Header(595, 0) + QByteArray(10, 'a'));
        QVERIFY(!a.Next(frame));
        QCOMPARE(budget.Held(), 600);
        // A header alone charges 5 + 395 = 400, which brings the total to the limit of 1000.
        b.Append(Header(395, 0));
        QVERIFY(!b.Next(frame));
        QCOMPARE(budget.Held(), 1000);

        TWireFrameAssembler c(10000);
        TWireMemoryBudget::TShare shareC(&budget);
        c.SetBudgetShare(&shareC);
        try {
            // Even a one-byte frame needs 6 more bytes, which the budget does not have. The
            // refusal must leave the amount held unchanged.
            c.Append(Header(1, 0));
            c.Next(frame);
            QFAIL("a frame past the budget was taken");
        } catch (const EWireError &e) {
            QCOMPARE(e.Kind(), TWireErrorKind::BadFrame);
            QVERIFY2(e.Message().contains(QStringLiteral("memória")), qPrintable(e.Message()));
        }
        QCOMPARE(budget.Held(), 1000);

        b.Append(QByteArray(395, 'b'));
        QVERIFY(b.Next(frame));
        QCOMPARE(frame.Payload, QByteArray(395, 'b'));
        // The 5 header bytes are given back when the frame is handed over, but the payload stays
        // charged until Release.
        QCOMPARE(budget.Held(), 600 + 395); // the reader still holds the payload
        b.Release();
        QCOMPARE(budget.Held(), 600);
        // Destroying a share gives back everything its assembler held, including the unfinished
        // 600-byte frame.
        shareA.reset();
        QCOMPARE(budget.Held(), 0);
        QCOMPARE(budget.Peak(), 1000);
    }

    void lengthAtTheLimitIsAccepted()
    {
        // The limit is inclusive: a 100-byte payload passes a limit of 100, while 101 is refused
        // in the next test.
        TWireFrameAssembler assembler(100);
        assembler.Append(EncodeWireFrame({0, QByteArray(100, 'a')}));
        TWireFrame f;
        QVERIFY(assembler.Next(f));
        QCOMPARE(f.Payload.size(), 100);
    }

    // The header alone must be enough to refuse: the payload is never
    // waited for, let alone stored.
    void refusesBadHeaderAtOnce_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("one over the limit") << Header(101, 0) << qint64(100);
        // The five bytes alone must lead to a refusal, whether the fault is in the length field or
        // in the flag byte.
        QTest::newRow("4 GiB against the default")
            << Header(0xFFFFFFFFu, 0) << WireDefaultMaxFrameSize;
        QTest::newRow("text of another protocol") << QByteArray("GET /") << WireDefaultMaxFrameSize;
        QTest::newRow("unknown flag") << Header(3, 0x80) << WireDefaultMaxFrameSize;
        QTest::newRow("known and unknown flags") << Header(3, 0x07) << WireDefaultMaxFrameSize;
    }
    void refusesBadHeaderAtOnce()
    {
        QFETCH(QByteArray, header);
        QFETCH(qint64, limit);
        TWireFrameAssembler assembler(limit);
        TWireFrame f;
        // Four bytes hold only the length; the flag byte is still needed to judge the header.
        assembler.Append(header.left(4));
        QVERIFY(!assembler.Next(f)); // four bytes cannot be judged yet
        assembler.Append(header.mid(4));
        QCOMPARE(ErrorKindOf([&] { assembler.Next(f); }), TWireErrorKind::BadFrame);
        // A refused header breaks the assembler and drops its buffer, so the refused payload is
        // never kept.
        QVERIFY(assembler.Broken());
        QCOMPARE(assembler.Buffered(), 0);
        // Framing is lost for good: even a valid frame after it is refused.
        assembler.Append(EncodeWireFrame({0, QByteArray("ok")}));
        QCOMPARE(ErrorKindOf([&] { assembler.Next(f); }), TWireErrorKind::BadFrame);
    }

    void errorTextStatesTheLimit()
    {
        TWireFrameAssembler assembler(1000);
        assembler.Append(Header(5000, 0));
        TWireFrame f;
        try {
            assembler.Next(f);
            QFAIL("oversized frame accepted");
        } catch (const EWireError &e) {
            // The message must name both the declared length and the limit.
            QVERIFY2(e.Message().contains("5000") && e.Message().contains("1000"),
                     qPrintable(e.Message()));
        }
    }
};

// Tests the PC1 stream cipher against fixed outputs, across split calls, key padding and key
// length rules.
class TestPC1Cipher : public QObject
{
    Q_OBJECT
private slots:
    // Expected bytes worked out with an independent transcription of the
    // published cipher description (16-bit registers, key padded with zero
    // bytes), not with this implementation: scripts/known-answers/pc1.py
    // produces them again.
    void knownAnswers_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        QTest::newRow("16-byte key") << QByteArray("abcdefghijklmnop") << QByteArray("Hello, PC1!")
                                     << QByteArray::fromHex("16ab8bb9c685cd27c972c9");
        QTest::newRow("15-character key, padded")
            << QByteArray("Ombril-Chave-01") << QByteArray(8, '\0')
            << QByteArray::fromHex("4d3199114b7cc6bf");
        QTest::newRow("one-byte key")
            << QByteArray("k") << QByteArray("abc") << QByteArray::fromHex("3566f0");
    }
    void knownAnswers()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        // Fresh cipher objects are used for each direction because the cipher carries state from
        // one call to the next.
        QByteArray data = plain;
        TPC1Cipher(key).Encipher(data);
        QCOMPARE(data.toHex(), cipher.toHex());
        TPC1Cipher(key).Decipher(data);
        QCOMPARE(data, plain);
    }

    // A long stream walks the key through many of its states; the cipher
    // keeps its state from one call to the next, so pieces give the same
    // bytes as the whole.
    void longStreamKnownAnswer()
    {
        QByteArray plain(1000, Qt::Uninitialized);
        // Each byte is (7i + 3) mod 256: i = 0 gives 3, and i = 40 gives 283 mod 256 = 27.
        for (int i = 0; i < plain.size(); ++i)
            plain[i] = char((i * 7 + 3) & 0xff);
        QByteArray whole = plain;
        TPC1Cipher("Ombril-Chave-01").Encipher(whole);
        QCOMPARE(whole.left(16).toHex(), QByteArray("4e864b1ec2d119e56901f34c67607ef7"));
        QCOMPARE(QCryptographicHash::hash(whole, QCryptographicHash::Sha256).toHex(),
                 QByteArray("c759b0fea1c0a96a0c74ff73b5a09052332e4d8b14850c6c91c59ad524be9e4b"));
        QByteArray pieces = plain;
        TPC1Cipher cipher("Ombril-Chave-01");
        // The pieces 1 + 499 + 500 cover the 1000 bytes, with the first piece only one byte long.
        cipher.Encipher(pieces.data(), 1);
        cipher.Encipher(pieces.data() + 1, 499);
        cipher.Encipher(pieces.data() + 500, 500);
        QCOMPARE(pieces, whole);
        TPC1Cipher back("Ombril-Chave-01");
        // Deciphering uses a different split, 333 + 667, and must still give back the plain text.
        back.Decipher(pieces.data(), 333);
        back.Decipher(pieces.data() + 333, 667);
        QCOMPARE(pieces, plain);
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("64 KiB") << 65536;
    }
    void roundTrip()
    {
        QFETCH(int, size);
        const QByteArray plain = RandomBytes(size, 7);
        QByteArray data = plain;
        TPC1Cipher("Ombril-Chave-01").Encipher(data);
        // A changed ciphertext is only required above 16 bytes. The empty and one-byte rows check
        // the round trip alone.
        if (size > 16)
            QVERIFY(data != plain);
        TPC1Cipher("Ombril-Chave-01").Decipher(data);
        QCOMPARE(data, plain);
    }

    void shortKeyEqualsZeroPaddedKey()
    {
        QByteArray a("mensagem"), b("mensagem");
        TPC1Cipher("abc").Encipher(a);
        // 3 key bytes plus 13 zeros make the full 16 bytes.
        TPC1Cipher(QByteArray("abc") + QByteArray(13, '\0')).Encipher(b);
        QCOMPARE(a, b);
    }

    // Each plaintext byte is folded into the key, so a change shows from
    // its position on and never before it.
    void plaintextFeedsTheKeystream()
    {
        QByteArray a(64, 'a'), b(64, 'a');
        b[20] = 'b';
        TPC1Cipher("chave").Encipher(a);
        TPC1Cipher("chave").Encipher(b);
        QCOMPARE(a.left(20), b.left(20));
        QVERIFY(a[20] != b[20]);
        int differing = 0;
        // After the change there are 43 later positions, and more than 30 of them must differ.
        for (int i = 21; i < 64; ++i)
            differing += a[i] != b[i];
        QVERIFY2(differing > 30, qPrintable(QString::number(differing)));
    }

    void wrongKeyDoesNotDecipher()
    {
        QByteArray data("SELECT * FROM GER_USUARIO");
        TPC1Cipher("chave-certa").Encipher(data);
        TPC1Cipher("chave-errada").Decipher(data);
        QVERIFY(!data.contains("GER_USUARIO"));
    }

    void keyOverSixteenBytesRefused()
    {
        // A 17-byte key is a caller error (Usage), not a frame error, and it is raised in the
        // constructor.
        QCOMPARE(ErrorKindOf([] { TPC1Cipher c(QByteArray(17, 'k')); }), TWireErrorKind::Usage);
    }
};

// Tests reading and writing the JSON text that turns the PC1 cipher and zlib compression on, with
// its key and threshold.
class TestWireFilterSettings : public QObject
{
    Q_OBJECT
private slots:
    void parses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cipher");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("compression");
        QTest::addColumn<qint64>("threshold");
        QTest::newRow("connection parameter")
            << R"({"PC1":{"Key":"Ombril-Chave-01"},"ZLibCompression":{"CompressMoreThan":"1024"}})"
            << true << "Ombril-Chave-01" << true << qint64(1024);
        // Even when compression is off, the threshold reads as its default of 1024.
        QTest::newRow("empty text: no filter") << "" << false << "" << false << qint64(1024);
        QTest::newRow("empty object: no filter") << "{}" << false << "" << false << qint64(1024);
        QTest::newRow("compression only, default threshold")
            << R"({"ZLibCompression":{}})" << false << "" << true << qint64(1024);
        QTest::newRow("threshold as a number") << R"({"ZLibCompression":{"CompressMoreThan":2048}})"
                                               << false << "" << true << qint64(2048);
        QTest::newRow("cipher only, 16 bytes of UTF-8 key")
            << R"({"PC1":{"Key":"çççççççç"}})" << true << "çççççççç" << false << qint64(1024);
    }
    void parses()
    {
        QFETCH(QString, text);
        QFETCH(bool, cipher);
        QFETCH(QString, key);
        QFETCH(bool, compression);
        QFETCH(qint64, threshold);
        const TWireFilterSettings s = TWireFilterSettings::FromFiltersText(text);
        QCOMPARE(s.Cipher, cipher);
        QCOMPARE(s.CipherKey, key);
        QCOMPARE(s.Compression, compression);
        QCOMPARE(s.CompressMoreThan, threshold);
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not JSON") << "PC1=abc";
        QTest::newRow("an array") << R"([{"PC1":{"Key":"a"}}])";
        QTest::newRow("unknown filter") << R"({"PC1":{"Key":"a"},"Base64":{}})";
        QTest::newRow("filter not an object") << R"({"PC1":"abc"})";
        QTest::newRow("PC1 without key") << R"({"PC1":{}})";
        QTest::newRow("PC1 with empty key") << R"({"PC1":{"Key":""}})";
        QTest::newRow("key of 17 bytes") << R"({"PC1":{"Key":"12345678901234567"}})";
        // Nine ç are 18 UTF-8 bytes, so this key is refused even though it has only 9 characters.
        QTest::newRow("key of 9 characters, 18 bytes") << R"({"PC1":{"Key":"ççççççççç"}})";
        QTest::newRow("negative threshold") << R"({"ZLibCompression":{"CompressMoreThan":"-1"}})";
        QTest::newRow("threshold not a number")
            << R"({"ZLibCompression":{"CompressMoreThan":"muito"}})";
        QTest::newRow("fractional threshold") << R"({"ZLibCompression":{"CompressMoreThan":10.5}})";
    }
    void refuses()
    {
        QFETCH(QString, text);
        // Every malformed text is refused as Usage, which keeps it apart from BadFrame, the kind
        // used for received data.
        QCOMPARE(ErrorKindOf([&] { TWireFilterSettings::FromFiltersText(text); }),
                 TWireErrorKind::Usage);
    }

    void writesTheParameterText()
    {
        TWireFilterSettings s;
        s.Cipher = true;
        s.CipherKey = "Ombril-Chave-01";
        s.Compression = true;
        // The threshold is written as a string, even at its default of 1024. The text must also
        // read back to equal settings.
        QCOMPARE(
            s.ToFiltersText(),
            QString(
                R"({"PC1":{"Key":"Ombril-Chave-01"},"ZLibCompression":{"CompressMoreThan":"1024"}})"));
        QCOMPARE(TWireFilterSettings::FromFiltersText(s.ToFiltersText()), s);
        // Settings with no filter give an empty text.
        QCOMPARE(TWireFilterSettings().ToFiltersText(), QString());
    }
};

// Tests packing and unpacking payloads through compression and the cipher, and the limits and
// budget charges that apply on each side.
class TestWireFrameFilter : public QObject
{
    Q_OBJECT
private slots:
    // "larger than 1024": a payload of exactly the threshold stays as is.
    void compressesOnlyAboveThreshold_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("compressed");
        QTest::newRow("1024") << 1024 << false;
        QTest::newRow("1025") << 1025 << true;
        QTest::newRow("small") << 10 << false;
    }
    void compressesOnlyAboveThreshold()
    {
        QFETCH(int, size);
        QFETCH(bool, compressed);
        const TWireFrameFilter filter(Filters(false, true));
        // Rows(100) is 3987 bytes (rows are 39 or 40 bytes), so left(size) gives exactly size
        // bytes.
        const QByteArray payload = Rows(100).left(size);
        const TWireFrame frame = filter.Pack(payload);
        QCOMPARE(bool(frame.Flags & wffCompressed), compressed);
        QCOMPARE(bool(frame.Flags & wffEnciphered), false);
        if (compressed)
            QVERIFY(frame.Payload.size() < payload.size());
        else
            QCOMPARE(frame.Payload, payload);
        // Unpack must give back the payload whether or not the frame was compressed.
        QCOMPARE(filter.Unpack(frame), payload);
    }

    void roundTripsEveryCombination_data()
    {
        QTest::addColumn<bool>("cipher");
        QTest::addColumn<bool>("compression");
        QTest::newRow("none") << false << false;
        QTest::newRow("cipher") << true << false;
        QTest::newRow("compression") << false << true;
        QTest::newRow("both") << true << true;
    }
    void roundTripsEveryCombination()
    {
        QFETCH(bool, cipher);
        QFETCH(bool, compression);
        const TWireFrameFilter filter(Filters(cipher, compression));
        // The three payloads are empty, one byte, and Rows(2000), which is well above the
        // compression threshold.
        for (const QByteArray &payload : {QByteArray(), QByteArray("x"), Rows(2000)}) {
            const TWireFrame frame = filter.Pack(payload);
            QCOMPARE(bool(frame.Flags & wffEnciphered), cipher);
            QCOMPARE(filter.Unpack(frame), payload);
        }
    }

    // What goes out of a filtered connection shows nothing of the payload
    // and, being deflated and then enciphered, does not compress again.
    void filteredBytesHidePayload()
    {
        const QByteArray payload = Rows(20000);
        const TWireFrame frame = TWireFrameFilter(Filters(true, true)).Pack(payload);
        // The packed payload must be under a tenth of the input.
        QVERIFY(frame.Payload.size() < payload.size() / 10);
        QVERIFY(!frame.Payload.contains("CLIENTE"));
        QVERIFY(!frame.Payload.contains("FLORES"));
        // Deflating the packed bytes again at level 9 must keep at least 98% of their size.
        // Enciphered output should look random.
        QVERIFY2(
            DeflatedSize(frame.Payload) > frame.Payload.size() * 98 / 100,
            qPrintable(
                QString("%1 -> %2").arg(frame.Payload.size()).arg(DeflatedSize(frame.Payload))));
    }

    // Frames are independent: each one starts the cipher afresh, so the
    // same payload enciphers the same way whatever came before it.
    void eachFrameStartsAFreshCipher()
    {
        const TWireFrameFilter filter(Filters(true, false));
        // Pack works on a const filter. The same payload must give the same bytes whatever was
        // packed in between.
        const TWireFrame first = filter.Pack("mensagem");
        filter.Pack("outra coisa no meio");
        QCOMPARE(filter.Pack("mensagem").Payload, first.Payload);
    }

    void refusesFramesThatBreakTheFilters_data()
    {
        QTest::addColumn<bool>("senderCipher");
        QTest::addColumn<bool>("receiverCipher");
        QTest::newRow("plain frame to a keyed receiver") << false << true;
        QTest::newRow("enciphered frame to a receiver without key") << true << false;
    }
    void refusesFramesThatBreakTheFilters()
    {
        QFETCH(bool, senderCipher);
        QFETCH(bool, receiverCipher);
        // "abc" is under the threshold, so the frame differs from what the receiver expects only
        // in the cipher flag.
        const TWireFrame frame = TWireFrameFilter(Filters(senderCipher, false)).Pack("abc");
        QCOMPARE(
            ErrorKindOf([&] { TWireFrameFilter(Filters(receiverCipher, false)).Unpack(frame); }),
            TWireErrorKind::BadFrame);
    }

    void wrongKeyGivesNoPlainText()
    {
        // The 7-byte payload is not compressed, so a wrong key gives wrong bytes and no error.
        // Rows(200) is compressed, so a wrong key breaks the zlib stream.
        const TWireFrame small = TWireFrameFilter(Filters(true, true, "chave-um")).Pack("pequeno");
        QVERIFY(TWireFrameFilter(Filters(true, true, "chave-dois")).Unpack(small) != "pequeno");
        // A compressed frame deciphered with the wrong key is no zlib stream.
        const TWireFrame big = TWireFrameFilter(Filters(true, true, "chave-um")).Pack(Rows(200));
        QCOMPARE(
            ErrorKindOf([&] { TWireFrameFilter(Filters(true, true, "chave-dois")).Unpack(big); }),
            TWireErrorKind::BadFrame);
    }

    // The inflated size is checked against the limit before inflating: a
    // small frame cannot make the receiver allocate a huge buffer.
    void refusesInflatedSizeOverLimit()
    {
        // 1 MiB of zeros is packed under a 16 MiB limit and shrinks below 8192 bytes. A receiver
        // limited to 65536 must refuse the frame from its declared size.
        const TWireFrame frame =
            TWireFrameFilter(Filters(false, true), 1 << 24).Pack(QByteArray(1 << 20, '\0'));
        QVERIFY(frame.Payload.size() < 8192);
        const TWireFrameFilter small(Filters(false, true), 65536);
        QCOMPARE(ErrorKindOf([&] { small.Unpack(frame); }), TWireErrorKind::BadFrame);

        // Keeps the deflate stream but replaces the four-byte size prefix with a value near the
        // 32-bit maximum.
        TWireFrame huge{wffCompressed, QByteArray::fromHex("FFFFFFF0") + frame.Payload.mid(4)};
        QCOMPARE(ErrorKindOf([&] { TWireFrameFilter(Filters(false, true)).Unpack(huge); }),
                 TWireErrorKind::BadFrame);
    }

    void refusesCorruptCompressedFrames_data()
    {
        QTest::addColumn<int>("what");
        QTest::newRow("declared size too small") << 0;
        QTest::newRow("declared size too large") << 1;
        QTest::newRow("stream cut short") << 2;
        QTest::newRow("bytes after the stream") << 3;
        QTest::newRow("no size prefix") << 4;
        QTest::newRow("stream bytes flipped") << 5;
    }
    void refusesCorruptCompressedFrames()
    {
        QFETCH(int, what);
        const TWireFrameFilter filter(Filters(false, true));
        // A compressed payload is the four-byte big-endian size of the original followed by the
        // zlib stream, as the test below checks. setSize overwrites that prefix in place.
        TWireFrame frame = filter.Pack(Rows(300));
        const quint32 size = quint32(Rows(300).size());
        auto setSize = [&](quint32 s) { qToBigEndian<quint32>(s, frame.Payload.data()); };
        switch (what) {
        case 0:
            setSize(size - 1);
            break;
        case 1:
            setSize(size + 1);
            break;
        case 2:
            frame.Payload.chop(10);
            break;
        case 3:
            frame.Payload.append("lixo");
            break;
        case 4:
            // Three bytes cannot hold even the four-byte size prefix.
            frame.Payload = frame.Payload.left(3);
            break;
        case 5:
            // Bytes 10 to 19 lie past the prefix, inside the zlib stream.
            for (int i = 10; i < 20; ++i)
                frame.Payload[i] = char(~frame.Payload[i]);
            break;
        }
        QCOMPARE(ErrorKindOf([&] { filter.Unpack(frame); }), TWireErrorKind::BadFrame);
        // The thread's inflater is reset after the refusal: the next good
        // frame comes through.
        QCOMPARE(filter.Unpack(filter.Pack(Rows(300))), Rows(300));
    }

    // Each thread keeps its deflater and inflater from frame to frame: every
    // frame is still the very stream a new deflater writes, whatever came
    // before it, and gives its payload back; also after the thread has
    // given its streams back.
    void keptStreamsWriteWhatNewOnesWould()
    {
        const TWireFrameFilter filter(Filters(false, true));
        QByteArray random(5000, Qt::Uninitialized);
        QRandomGenerator gen(7);
        for (char &c : random)
            c = char(gen.bounded(256));
        // Every payload here is above the threshold: Rows(30) is 1190 bytes and the random block
        // is 5000, so all four are compressed.
        const QList<QByteArray> payloads = {Rows(2000), random, Rows(30), Rows(2000)};
        for (int pass = 0; pass < 2; ++pass) {
            for (const QByteArray &payload : payloads) {
                const TWireFrame frame = filter.Pack(payload);
                uLongf size = compressBound(uLong(payload.size()));
                QByteArray fresh(qsizetype(size), Qt::Uninitialized);
                // A one-shot compress2 at Z_BEST_SPEED shows what a new deflater writes. The frame
                // must match it byte for byte after the size prefix.
                QCOMPARE(compress2(reinterpret_cast<Bytef *>(fresh.data()), &size,
                                   reinterpret_cast<const Bytef *>(payload.constData()),
                                   uLong(payload.size()), Z_BEST_SPEED),
                         Z_OK);
                fresh.truncate(qsizetype(size));
                QVERIFY(frame.Payload.mid(4) == fresh);
                QCOMPARE(filter.Unpack(frame), payload);
            }
            // The second pass runs after the thread's streams have been released, so streams built
            // again must write the same bytes.
            WireFilterReleaseThreadMemory();
        }
    }

    // A stream that inflates past what it announced is stopped as soon as
    // the output reaches the announced size: memory never goes past it.
    void inflationStopsAtTheAnnouncedSize()
    {
        const qint64 limit = 1 << 20;
        // The announced size equals the frame limit, so the check made before inflating passes.
        // Only stopping at the announced size can refuse this frame.
        const TWireFrame bomb{wffCompressed, ZeroBomb(qint64(256) << 20, quint32(limit))};
        QVERIFY(bomb.Payload.size() < 512 * 1024);
        // The 64 MiB budget is far above the limit, so the budget cannot be what refuses the
        // frame. The peak shows how much memory inflation reached.
        TWireMemoryBudget budget(qint64(64) << 20);
        {
            TWireMemoryBudget::TShare share(&budget);
            QCOMPARE(ErrorKindOf([&] {
                         TWireFrameFilter(Filters(false, true), limit).Unpack(bomb, &share);
                     }),
                     TWireErrorKind::BadFrame);
            QVERIFY2(budget.Peak() <= limit, qPrintable(QString::number(budget.Peak())));
        }
        // Once the share is destroyed, everything charged during inflation has been given back.
        QCOMPARE(budget.Held(), 0);
    }

    // Inflation is charged as it grows: a frame within the frame limit but
    // beyond what the budget has left is refused, and the budget is never
    // overdrawn.
    void inflationChargedToTheBudget_data()
    {
        QTest::addColumn<qint64>("budgetBytes");
        QTest::addColumn<bool>("fits");
        QTest::newRow("room for it") << qint64(5) << true;
        QTest::newRow("no room") << qint64(3) << false;
    }
    void inflationChargedToTheBudget()
    {
        QFETCH(qint64, budgetBytes);
        QFETCH(bool, fits);
        // The frame inflates to 4 MiB, which is the size it announces. The 16 MiB frame limit
        // allows it, so only the budget decides: 5 MiB leaves room and 3 MiB does not.
        const quint32 size = 4 << 20;
        const TWireFrame frame{wffCompressed, ZeroBomb(size, size)};
        TWireMemoryBudget budget(budgetBytes << 20);
        TWireMemoryBudget::TShare share(&budget);
        const TWireFrameFilter filter(Filters(false, true), qint64(16) << 20);
        if (fits) {
            QCOMPARE(filter.Unpack(frame, &share), QByteArray(size, '\0'));
            // The inflated output stays charged to the share after Unpack returns.
            QVERIFY(share.Size() >= size);
        } else {
            QCOMPARE(ErrorKindOf([&] { filter.Unpack(frame, &share); }), TWireErrorKind::BadFrame);
        }
        // Whether the frame fits or not, the peak must never pass the budget's limit.
        QVERIFY(budget.Peak() <= budget.Limit());
    }

    void refusesToSendOverTheLimit()
    {
        // With the cipher only, the payload keeps its length. A 1000-byte payload passes the limit
        // of 1000, while 1001 is refused on the sending side as Usage.
        const TWireFrameFilter filter(Filters(true, false), 1000);
        QCOMPARE(ErrorKindOf([&] { filter.Pack(QByteArray(1001, 'a')); }), TWireErrorKind::Usage);
        QCOMPARE(filter.Pack(QByteArray(1000, 'a')).Payload.size(), 1000);
    }
};

// Each test class is handed to OMBRIL_TEST. The moc include that follows is needed because these
// Q_OBJECT classes are declared in this .cpp file.
OMBRIL_TEST(TestWireFrameAssembler)
OMBRIL_TEST(TestPC1Cipher)
OMBRIL_TEST(TestWireFilterSettings)
OMBRIL_TEST(TestWireFrameFilter)
#include "tst_WireFraming.moc"
