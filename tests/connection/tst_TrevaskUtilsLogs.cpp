#include "FormatSettings.h"
#include "SettingsGuard.h"
#include "TestRegistry.h"
#include "TrevaskUtils.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace
{

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeAll(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

// Files of the folder named as rotated logs: "Log", 17 digits, ".txt".
QStringList rotated(const QString &dir)
{
    static const QRegularExpression name(R"(^Log\d{17}\.txt$)");
    return QDir(dir).entryList({"Log*.txt"}, QDir::Files, QDir::Name).filter(name);
}

const QRegularExpression kLinhaArquivo(R"(^\[(\d\d/\d\d/\d{4})\] \[(\d\d:\d\d:\d\d)\] : (.*)\r\n$)",
                                       QRegularExpression::DotMatchesEverythingOption);
const QRegularExpression kLinhaLog(R"(^(\d{4}/\d\d/\d\d - \d\d:\d\d:\d\d:\d{3}) : (.*)\r\n$)");

} // namespace

class TestGravaLinhaArquivo : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void init() { QVERIFY(dir.isValid()); }

    void createsMissingFileWithOneLine()
    {
        const QString path = dir.filePath("logeis.txt");
        QFile::remove(path);
        const QDate before = QDate::currentDate();
        const QTime t0 = QTime::currentTime();
        QCOMPARE(GravaLinhaArquivo(path, "primeira"), QStringLiteral("NULL"));
        const QTime t1 = QTime::currentTime();
        const QDate after = QDate::currentDate();

        const QString content = QString::fromUtf8(readAll(path));
        const auto m = kLinhaArquivo.match(content);
        QVERIFY2(m.hasMatch(), qPrintable(content));
        QCOMPARE(m.captured(3), QStringLiteral("primeira"));
        const QDate date = QDate::fromString(m.captured(1), "dd/MM/yyyy");
        QVERIFY(date == before || date == after);
        if (before == after) {
            const QTime time = QTime::fromString(m.captured(2), "HH:mm:ss");
            QVERIFY(time >= QTime(t0.hour(), t0.minute(), t0.second()) && time <= t1);
        }
    }

    void appendsAfterExistingLines()
    {
        const QString path = dir.filePath("log.txt");
        QVERIFY(writeAll(path, "um\r\ndois\r\n"));
        GravaLinhaArquivo(path, "tres");
        GravaLinhaArquivo(path, "quatro");
        const QList<QByteArray> lines = readAll(path).split('\n');
        QCOMPARE(lines.size(), 5); // four lines and the empty rest after the last
        QCOMPARE(lines[0], QByteArray("um\r"));
        QCOMPARE(lines[1], QByteArray("dois\r"));
        QVERIFY(lines[2].endsWith("] : tres\r"));
        QVERIFY(lines[3].endsWith("] : quatro\r"));
        QCOMPARE(lines[4], QByteArray());
    }

    void lastLineWithoutBreakIsEnded()
    {
        const QString path = dir.filePath("sem-quebra.txt");
        QVERIFY(writeAll(path, "antiga"));
        GravaLinhaArquivo(path, "nova");
        const QByteArray content = readAll(path);
        QVERIFY2(content.startsWith("antiga\r\n["), content.constData());
        QVERIFY(content.endsWith("] : nova\r\n"));
    }

    void writesUtf8()
    {
        const QString path = dir.filePath("utf8.txt");
        QFile::remove(path);
        GravaLinhaArquivo(path, QStringLiteral("[Erro 2001] Não foi possível abrir"));
        QVERIFY(readAll(path).endsWith("] : [Erro 2001] N\xc3\xa3o foi poss\xc3\xadvel abrir\r\n"));
    }

    void followsFormatSettings()
    {
        const TSettingsGuard guard;
        FormatSettings().ShortDateFormat = "yyyy-mm-dd";
        FormatSettings().LongTimeFormat = "HH'h'nn";
        const QString path = dir.filePath("formato.txt");
        QFile::remove(path);
        GravaLinhaArquivo(path, "x");
        const QString content = QString::fromUtf8(readAll(path));
        QVERIFY2(QRegularExpression(R"(^\[\d{4}-\d\d-\d\d\] \[\d\dh\d\d\] : x\r\n$)")
                     .match(content)
                     .hasMatch(),
                 qPrintable(content));
    }

    void failureIsSilent_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing folder") << "nao-existe/log.txt";
        QTest::newRow("path is a folder") << ".";
    }
    void failureIsSilent()
    {
        QFETCH(QString, relative);
        const QString path = dir.filePath(relative);
        QString result;
        try {
            result = GravaLinhaArquivo(path, "perdida");
        } catch (...) {
            QFAIL("an exception reached the caller");
        }
        QCOMPARE(result, QStringLiteral("NULL"));
        QVERIFY(!QFileInfo(path).isFile());
    }
};

class TestGravaLog : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> tmp;
    QString path;

    QString dirPath() const { return tmp->path(); }
    QString file(const QString &name) const { return tmp->filePath(name); }

    // The bytes GravaLog writes for prefix "P: " and text "t".
    static constexpr int kLineSize = 25 + 3 + 3 + 1 + 2;

    // Fills the log so that after one more line it has `total` bytes.
    void prefill(qint64 total)
    {
        QByteArray content(total - kLineSize - 1, 'x');
        content += '\n';
        QVERIFY(writeAll(path, content));
    }

    // The format settings a test changes go back when it ends.
    std::optional<TSettingsGuard> configuracoes;

private slots:
    void init()
    {
        configuracoes.emplace();
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
    }
    void cleanup() { configuracoes.reset(); }

    void writesStampedLine()
    {
        path = file("LogProcesso.txt");
        const QDateTime t0 = QDateTime::currentDateTime();
        GravaLog(path, "Retorno com Erro : ", "falhou");
        const QDateTime t1 = QDateTime::currentDateTime();
        const QString content = QString::fromUtf8(readAll(path));
        const auto m = kLinhaLog.match(content);
        QVERIFY2(m.hasMatch(), qPrintable(content));
        QCOMPARE(m.captured(2), QStringLiteral("Retorno com Erro : falhou"));
        const QDateTime stamp = QDateTime::fromString(m.captured(1), "yyyy/MM/dd - HH:mm:ss:zzz");
        QVERIFY(stamp.isValid());
        QVERIFY(stamp >= t0 && stamp <= t1);
    }

    void appendsInOrder()
    {
        path = file("LogProcesso.txt");
        GravaLog(path, "A: ", "1");
        GravaLog(path, "B: ", "2");
        const QList<QByteArray> lines = readAll(path).split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith(" : A: 1\r"));
        QVERIFY(lines[1].endsWith(" : B: 2\r"));
        QVERIFY(lines[2].isEmpty());
    }

    // The size after the new line, counted in whole 128-byte blocks, must
    // exceed 500000: 3906 blocks (499968) do not, 3907 (500096) do.
    void rotation_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("renamed");
        QTest::newRow("500000 bytes") << qint64(500000) << false;
        QTest::newRow("500095 bytes, still 3906 blocks") << qint64(500095) << false;
        QTest::newRow("500096 bytes, 3907 blocks") << qint64(500096) << true;
        QTest::newRow("600000 bytes") << qint64(600000) << true;
    }
    void rotation()
    {
        QFETCH(qint64, total);
        QFETCH(bool, renamed);
        path = file("LogProcesso.txt");
        prefill(total);
        const QDateTime t0 = QDateTime::currentDateTime();
        GravaLog(path, "P: ", "t");
        const QDateTime t1 = QDateTime::currentDateTime();

        const QStringList logs = rotated(dirPath());
        if (!renamed) {
            QVERIFY(logs.isEmpty());
            QCOMPARE(QFileInfo(path).size(), total);
            return;
        }
        QVERIFY(!QFile::exists(path));
        QCOMPARE(logs.size(), 1);
        const auto m = QRegularExpression(R"(^Log(\d{17})\.txt$)").match(logs.first());
        QVERIFY2(m.hasMatch(), qPrintable(logs.first()));
        const QDateTime stamp = QDateTime::fromString(m.captured(1), "yyyyMMddHHmmsszzz");
        QVERIFY(stamp >= t0 && stamp <= t1);
        const QByteArray moved = readAll(file(logs.first()));
        QCOMPARE(moved.size(), total);
        QVERIFY(moved.endsWith(" : P: t\r\n"));

        // The next call starts a new file under the old name.
        GravaLog(path, "P: ", "t");
        QCOMPARE(QFileInfo(path).size(), qint64(kLineSize));
        QCOMPARE(rotated(dirPath()).size(), 1);
    }

    void renameOntoExistingNameFailsSilently()
    {
        path = file("LogProcesso.txt");
        prefill(600000);
        // Every name the rotation could choose in the next ten seconds is
        // taken already.
        const QDateTime t0 = QDateTime::currentDateTime();
        for (int ms = 0; ms < 10000; ++ms) {
            const QString name = "Log" + t0.addMSecs(ms).toString("yyyyMMddHHmmsszzz") + ".txt";
            QVERIFY(writeAll(file(name), QByteArray()));
        }
        GravaLog(path, "P: ", "t");
        QVERIFY2(QDateTime::currentDateTime() < t0.addMSecs(10000), "fixture too slow");

        // The log keeps its name and its new line; nothing was overwritten.
        QCOMPARE(QFileInfo(path).size(), qint64(600000));
        QVERIFY(readAll(path).endsWith(" : P: t\r\n"));
        const QStringList logs = rotated(dirPath());
        QCOMPARE(logs.size(), 10000);
        for (const QString &name : logs)
            QCOMPARE(QFileInfo(file(name)).size(), qint64(0));

        // A later call, with the names free again, renames it.
        for (const QString &name : logs)
            QFile::remove(file(name));
        GravaLog(path, "P: ", "t");
        QVERIFY(!QFile::exists(path));
        QCOMPARE(rotated(dirPath()).size(), 1);
    }

    void failureIsSilent_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing folder") << "nao-existe/LogProcesso.txt";
        QTest::newRow("path is a folder") << ".";
        QTest::newRow("empty name") << "";
    }
    void failureIsSilent()
    {
        QFETCH(QString, relative);
        const QString target = relative.isEmpty() ? QString() : file(relative);
        try {
            GravaLog(target, "P: ", "perdida");
        } catch (...) {
            QFAIL("an exception reached the caller");
        }
        QVERIFY(target.isEmpty() || !QFileInfo(target).isFile());
        QVERIFY(rotated(dirPath()).isEmpty());
    }
};

OMBRIL_TEST(TestGravaLinhaArquivo)
OMBRIL_TEST(TestGravaLog)
#include "tst_TrevaskUtilsLogs.moc"
