/*
 * Checks reading one value, Grupo/Chave with a default, from the settings file. Each test points
 * the settings at ombril.conf in a temporary directory, removed first so it starts absent, writes
 * INI text there and reads it back. A TSettingsGuard is held from init until cleanup around each
 * test.
 */
#include "OmbrilSettings.h"
#include "SettingsGuard.h"
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class TestOmbrilSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString path;
    // Optional, so init can build a new guard for each test and cleanup can drop it.
    std::optional<TSettingsGuard> guard;

    void write(const QByteArray &content)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        path = dir.filePath(QStringLiteral("ombril.conf"));
        QFile::remove(path);
        guard.emplace();
        SetOmbrilSettingsFile(path);
    }
    void cleanup() { guard.reset(); }

    void defaultFileIsBesideTheProgram()
    {
        // An empty name falls back to ombril.conf in the program's own directory.
        SetOmbrilSettingsFile(QString());
        QCOMPARE(OmbrilSettingsFile(),
                 QDir(QCoreApplication::applicationDirPath()).filePath("ombril.conf"));
    }

    void missingFileGivesDefault()
    {
        QCOMPARE(OmbrilSetting("Grupo/Chave", "padrao"), QStringLiteral("padrao"));
    }

    void values_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        // A key present with an empty value gives "", not the default; only a missing key or group
        // gives the default.
        QTest::newRow("present") << QByteArray("[Grupo]\nChave=valor\n") << "valor";
        QTest::newRow("present but empty") << QByteArray("[Grupo]\nChave=\n") << "";
        QTest::newRow("other key only") << QByteArray("[Grupo]\nOutra=x\n") << "padrao";
        QTest::newRow("other group only") << QByteArray("[Outro]\nChave=x\n") << "padrao";
        // Quotes keep the comma and the blank inside the value; without them, a,b reads back as
        // "a,b".
        QTest::newRow("quoted with comma") << QByteArray("[Grupo]\nChave=\"a, b\"\n") << "a, b";
        QTest::newRow("unquoted list joined") << QByteArray("[Grupo]\nChave=a,b\n") << "a,b";
        QTest::newRow("accents") << QByteArray("[Grupo]\nChave=\"Seguran\xc3\xa7"
                                               "a\"\n")
                                 << QStringLiteral("Segurança");
    }
    void values()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        write(content);
        QCOMPARE(OmbrilSetting("Grupo/Chave", "padrao"), expected);
    }

    void editTakesEffectWithoutRestart()
    {
        write("[Grupo]\nChave=um\n");
        QCOMPARE(OmbrilSetting("Grupo/Chave", "x"), QStringLiteral("um"));
        // Writing the same file again must show on the next read, so values are not kept from an
        // earlier read.
        write("[Grupo]\nChave=dois\n");
        QCOMPARE(OmbrilSetting("Grupo/Chave", "x"), QStringLiteral("dois"));
    }
};

OMBRIL_TEST(TestOmbrilSettings)
#include "tst_OmbrilSettings.moc"
