#include "CborAppender.h"
#include "TestRegistry.h"

#include <QCborStreamWriter>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

Q_DECLARE_METATYPE(std::function<void(TCborAppender &, QCborStreamWriter &)>)

// The appender must write byte for byte what a general CBOR writer writes
// for the same items: both ends of the wire and stored packets read it.
class TestCborAppender : public QObject
{
    Q_OBJECT
    using TWrite = std::function<void(TCborAppender &, QCborStreamWriter &)>;

private slots:
    void sameBytesAsAGeneralWriter_data()
    {
        QTest::addColumn<TWrite>("write");
        const auto integer = [](qint64 v) {
            return TWrite([v](TCborAppender &a, QCborStreamWriter &w) {
                a.Integer(v);
                w.append(v);
            });
        };
        const qint64 edges[] = {0,
                                23,
                                24,
                                255,
                                256,
                                65535,
                                65536,
                                0xffffffffLL,
                                0x100000000LL,
                                std::numeric_limits<qint64>::max(),
                                -1,
                                -24,
                                -25,
                                -256,
                                -257,
                                -65537,
                                std::numeric_limits<qint64>::min()};
        for (qint64 v : edges)
            QTest::addRow("integer %lld", static_cast<long long>(v)) << integer(v);
        QTest::newRow("unsigned beyond qint64")
            << TWrite([](TCborAppender &a, QCborStreamWriter &w) {
                   a.Unsigned(std::numeric_limits<quint64>::max());
                   w.append(std::numeric_limits<quint64>::max());
               });
        for (double d : {0.0, -0.0, 1.5, -10.26, 1e300, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()})
            QTest::addRow("double %g", d) << TWrite([d](TCborAppender &a, QCborStreamWriter &w) {
                a.Double(d);
                w.append(d);
            });
        const auto text = [](const QString &t) {
            return TWrite([t](TCborAppender &a, QCborStreamWriter &w) {
                a.Text(QStringView(t));
                w.append(QStringView(t));
            });
        };
        QTest::newRow("empty text") << text(QString());
        QTest::newRow("ascii text") << text(QStringLiteral("TdmConexaoServer.VerificaAtividade"));
        QTest::newRow("accented text") << text(QStringLiteral("Não há conexão: ação"));
        QTest::newRow("text beyond the plane") << text(QString::fromUtf8("nota \xF0\x9F\x9A\x97"));
        QTest::newRow("a lone surrogate") << text(QString(QChar(0xd800)) + QStringLiteral("x"));
        QTest::newRow("text of 300 characters") << text(QString(300, u'a'));
        QTest::newRow("utf-8 text") << TWrite([](TCborAppender &a, QCborStreamWriter &w) {
            const QByteArray u = QStringLiteral("série").toUtf8();
            a.Text(QByteArrayView(u));
            w.appendTextString(u.constData(), u.size());
        });
        QTest::newRow("bytes") << TWrite([](TCborAppender &a, QCborStreamWriter &w) {
            const QByteArray b(70000, '\x01');
            a.Bytes(b);
            w.append(b);
        });
        QTest::newRow("empty bytes") << TWrite([](TCborAppender &a, QCborStreamWriter &w) {
            a.Bytes(QByteArray());
            w.append(QByteArray());
        });
        QTest::newRow("simple values") << TWrite([](TCborAppender &a, QCborStreamWriter &w) {
            a.Bool(true);
            a.Bool(false);
            a.Null();
            a.Undefined();
            w.append(true);
            w.append(false);
            w.appendNull();
            w.appendUndefined();
        });
        QTest::newRow("nested arrays and a tag")
            << TWrite([](TCborAppender &a, QCborStreamWriter &w) {
                   a.Array(2);
                   a.Tag(4);
                   a.Array(2);
                   a.Integer(-2);
                   a.Integer(1026);
                   a.Array(1000);
                   w.startArray(2);
                   w.append(QCborTag(4));
                   w.startArray(2);
                   w.append(qint64(-2));
                   w.append(qint64(1026));
                   w.endArray();
                   w.startArray(1000);
                   for (int i = 0; i < 1000; ++i) {
                       a.Integer(i);
                       w.append(qint64(i));
                   }
                   w.endArray();
                   w.endArray();
               });
    }
    void sameBytesAsAGeneralWriter()
    {
        QFETCH(TWrite, write);
        QByteArray mine("prefix"), general;
        {
            // A small grain makes the buffer grow several times.
            TCborAppender a(mine, 8);
            QCborStreamWriter w(&general);
            write(a, w);
        }
        QCOMPARE(mine.mid(6).toHex(), general.toHex());
        QVERIFY(mine.startsWith("prefix"));
    }
};

OMBRIL_TEST(TestCborAppender)
#include "tst_CborAppender.moc"
