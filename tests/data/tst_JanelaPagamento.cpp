/*
 * Tests the payment window class against fake browser scripts put on a PATH that TPathGuard swaps
 * in for one test and restores when the guard goes. One test follows a window from Abre to the end
 * of its process: the script records its arguments and blocks on a marker file, so the test
 * decides when the process exits. A data-driven test checks which program names found on PATH make
 * Disponivel true. A third checks that with an empty PATH nothing opens.
 */
#include "TJanelaPagamento.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The system's payment window: a browser process of its own on a fresh
// profile, found once it runs and visible while it runs. A small script
// named "chromium" on the path stands in for the browser; it writes its
// arguments and runs until the test lets it end.

namespace
{

// Puts PATH back when it goes.
class TPathGuard
{
public:
    // Saves the current PATH before replacing it, so the destructor restores it even when a failed
    // QVERIFY returns early from the test.
    explicit TPathGuard(const QByteArray &novo) : anterior(qgetenv("PATH"))
    {
        qputenv("PATH", novo);
    }
    ~TPathGuard() { qputenv("PATH", anterior); }
    // Copying is disabled so that a single guard owns the saved PATH and restores it once.
    TPathGuard(const TPathGuard &) = delete;
    TPathGuard &operator=(const TPathGuard &) = delete;

private:
    QByteArray anterior;
};

} // namespace

class TestJanelaPagamento : public QObject
{
    Q_OBJECT

private slots:
    void theWindowLivesAsLongAsItsProcess()
    {
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        const QString argumentos = pasta.filePath(QStringLiteral("argumentos"));
        const QString fecha = pasta.filePath(QStringLiteral("fecha"));
        QFile script(pasta.filePath(QStringLiteral("chromium")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes its arguments one per line under a temporary name and then renames the
        // file, so the test never reads it half written. It then polls every 0.05 s until the
        // 'fecha' file exists.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "for a in \"$@\"; do echo \"$a\"; done > '%1.tmp'\n"
                                    "mv '%1.tmp' '%1'\n"
                                    "while [ ! -e '%2' ]; do sleep 0.05; done\n")
                         .arg(argumentos, fecha)
                         .toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The temporary folder comes first so its script is found before any installed browser.
        // /usr/bin and /bin stay on the path so sh, mv and sleep still resolve inside the script.
        const TPathGuard path(QFile::encodeName(pasta.path()) + ":/usr/bin:/bin");

        TJanelaPagamento janela;
        QVERIFY(!janela.Visivel());
        // Pronta, Encontrada and Visivel are checked at once, with no wait, so Abre must not
        // return true before the process is found.
        QVERIFY(janela.Abre({QStringLiteral("--app=https://web.exemplo/#/x")}));
        QVERIFY(janela.Pronta());
        QVERIFY(janela.Encontrada());
        QVERIFY(janela.Visivel());
        // QTRY retries because the script writes its arguments in its own process, at a time the
        // test cannot control.
        QTRY_VERIFY(QFile::exists(argumentos));
        QFile lidos(argumentos);
        QVERIFY(lidos.open(QIODevice::ReadOnly));
        const QStringList args =
            QString::fromUtf8(lidos.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(args.contains(QStringLiteral("--app=https://web.exemplo/#/x")));
        QString perfil;
        for (const QString &a : args) {
            // '--user-data-dir=' is 16 characters long, so mid(16) leaves only the profile path.
            // If the flag repeats, the last one wins.
            if (a.startsWith(QLatin1String("--user-data-dir=")))
                perfil = a.mid(16);
        }
        QVERIFY(!perfil.isEmpty());
        QVERIFY(QDir(perfil).exists());

        // Creating the marker ends the script's loop, so the process exits. The window gets up to
        // 10 seconds to notice.
        QFile(fecha).open(QIODevice::WriteOnly);
        QTRY_VERIFY_WITH_TIMEOUT(!janela.Visivel(), 10000);
        QVERIFY(!janela.Encontrada());
        // The profile went with its browser.
        QVERIFY(!QDir(perfil).exists());
    }

    // Chromium and Google Chrome under the names their packages install.
    void aBrowserItCanWatch_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<bool>("disponivel");
        // An empty name writes no script, leaving PATH with one empty folder.
        QTest::newRow("none") << "" << false;
        QTest::newRow("another browser") << "firefox" << false;
        QTest::newRow("chromium") << "chromium" << true;
        QTest::newRow("chromium-browser") << "chromium-browser" << true;
        QTest::newRow("google-chrome-stable") << "google-chrome-stable" << true;
        QTest::newRow("google-chrome") << "google-chrome" << true;
    }
    void aBrowserItCanWatch()
    {
        QFETCH(QString, programa);
        QFETCH(bool, disponivel);
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        if (!programa.isEmpty()) {
            QFile script(pasta.filePath(programa));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\n");
            script.close();
            QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // PATH holds only the temporary folder, so the answer depends on nothing but the row's
        // script name.
        const TPathGuard path(QFile::encodeName(pasta.path()));
        TJanelaPagamento janela;
        QCOMPARE(janela.Disponivel(), disponivel);
    }

    void noBrowserStartsNothing()
    {
        QTemporaryDir vazia;
        QVERIFY(vazia.isValid());
        const TPathGuard path(QFile::encodeName(vazia.path()));
        TJanelaPagamento janela;
        // With no browser on PATH, Abre returns false, and the window stays unfound and hidden.
        QVERIFY(!janela.Abre({QStringLiteral("--app=https://web.exemplo/")}));
        QVERIFY(!janela.Encontrada());
        QVERIFY(!janela.Visivel());
    }
};

OMBRIL_TEST(TestJanelaPagamento)
#include "tst_JanelaPagamento.moc"
