/*
 * Runs TdmFuncoesGerais::VerificaNLSLang against a registry file placed in a temporary folder,
 * which a generated ombril.conf names. For every test, init builds a fresh application object,
 * settings guard, folder, conf and registry file. It also installs a responder that records each
 * message dialog, runs the optional aoAvisar hook and answers mrOk. Each test sets the database
 * kind on the application object, calls the check, then compares the recorded dialogs and the
 * exact bytes of the registry file. cleanup releases everything init made.
 */
#include "ERegistryException.h"
#include "SettingsGuard.h"
#include "TMessageDialog.h"
#include "TMessageDialogService.h"
#include "TRegistry.h"
#include "TestRegistry.h"
#include "UAplicacao.h"
#include "udmFuncoesGerais.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The Oracle client language check over a fixture registry file: nested
// client keys under both roots, the warnings answered by the scripted
// dialog service, and the file afterwards.

namespace
{

// Client keys under both roots, written as the registry file writes them
// (so that the file after the check differs only in the rewritten values).
// HOME0 holds an integer, which is no language setting; OUTRO lies outside
// the Oracle roots.
const QByteArray kRegistro = "[SOFTWARE\\ORACLE]\n"
                             "VERSAO=sz:19\n"
                             "[SOFTWARE\\ORACLE\\KEY_OraDb19_home1]\n"
                             "NLS_LANG=sz:BRAZILIAN PORTUGUESE_BRAZIL.WE8MSWIN1252\n"
                             "ORACLE_HOME=sz:C:\\\\oracle\n"
                             "[SOFTWARE\\ORACLE\\KEY_OraDb19_home1\\Interno]\n"
                             "NLS_LANG=sz:PORTUGUESE\n"
                             "[SOFTWARE\\ORACLE\\KEY_OraClient]\n"
                             "NLS_LANG=sz:american_america.we8iso8859p1\n"
                             "[SOFTWARE\\ORACLE\\HOME0]\n"
                             "NLS_LANG=dword:5\n"
                             "[SOFTWARE\\Wow6432Node\\ORACLE\\KEY_Ora32]\n"
                             "NLS_LANG=sz:portuguese_brazil.utf8\n"
                             "[SOFTWARE\\OUTRO]\n"
                             "NLS_LANG=sz:PORTUGUESE\n";

// Builds the exact warning expected for one key: %1 is the key path after HKEY_LOCAL_MACHINE, and
// %2 is the language part of the old value. The text uses \r\n line breaks and accented
// characters, so the comparison is byte for byte.
QString Aviso(const QString &chave, const QString &idioma)
{
    return QStringLiteral("O Registro do Windows HKEY_LOCAL_MACHINE%1 não está com NLS_LANG "
                          "configurado corretamente.\r\n"
                          "Correto : AMERICAN_AMERICA.\"Código Padrão\"\r\n"
                          "Como está : %2.\"Código Padrão\"\r\n"
                          "O Registro será acertado automaticamente!")
        .arg(chave, idioma);
}

} // namespace

class TestNLSLangFuncoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TAplicacao> aplicacao;
    std::unique_ptr<TSettingsGuard> guarda;
    // Owns the folder that holds ombril.conf and reg/registro.ini; QTemporaryDir removes it with
    // its contents when reset in cleanup.
    std::unique_ptr<QTemporaryDir> pasta;
    // Holds the responder installed in init; dialogs are recorded through it, and it is reset last
    // in cleanup.
    std::unique_ptr<TMessageDialogService::ScopedResponder> responde;
    // Optional hook run inside the responder after a dialog is recorded and before mrOk is
    // returned. init clears it for each test, and aFailedWriteReachesTheCaller uses it to change
    // the file system in the middle of the check.
    std::function<void()> aoAvisar;
    QList<TMessageDialog> dialogos;
    QString arquivo;

    // Reads the whole registry file. A file that cannot be opened yields "<missing>", which no
    // expected content equals, so a deleted file fails the comparison instead of reading as empty.
    QByteArray Conteudo()
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void init()
    {
        dialogos.clear();
        aoAvisar = nullptr;
        // Answering mrOk to every dialog lets the check go on past each warning, as a user
        // pressing OK would.
        responde = std::make_unique<TMessageDialogService::ScopedResponder>(
            [this](const TMessageDialog &d) {
                dialogos << d;
                if (aoAvisar)
                    aoAvisar();
                return mrOk;
            });
        aplicacao = std::make_unique<TAplicacao>();
        // Aplicacao is the shared application pointer that the check reads, including the database
        // kind; it points at this test's object until cleanup.
        Aplicacao = aplicacao.get();
        guarda = std::make_unique<TSettingsGuard>();
        pasta = std::make_unique<QTemporaryDir>();
        // The registry file sits in its own subfolder so that one test can delete that folder and
        // make the rewrite fail.
        QVERIFY(QDir(pasta->path()).mkdir("reg"));
        arquivo = pasta->filePath("reg/registro.ini");
        QFile conf(pasta->filePath("ombril.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        // The conf's ArquivoRegistro entry under [Sistema] points at the fixture file, and
        // SetOmbrilSettingsFile makes this conf the one in use.
        conf.write("[Sistema]\nArquivoRegistro=\"" + arquivo.toUtf8() + "\"\n");
        conf.close();
        SetOmbrilSettingsFile(conf.fileName());
        QFile reg(arquivo);
        QVERIFY(reg.open(QIODevice::WriteOnly));
        // reg closes and flushes when it goes out of scope at the end of init, before any test
        // reads the file.
        reg.write(kRegistro);
    }
    void cleanup()
    {
        // The settings guard is released before the temporary folder is removed. The shared
        // pointer is cleared only if it still points at this test's object, and the application
        // object is destroyed after that.
        guarda.reset();
        pasta.reset();
        if (Aplicacao == aplicacao.get())
            Aplicacao = nullptr;
        aplicacao.reset();
        responde.reset();
    }

    // Of the six NLS_LANG values in the fixture, three are expected to be reported. HOME0 holds a
    // dword, KEY_OraClient is already american_america (only the case differs) and OUTRO lies
    // outside the roots. SOFTWARE\ORACLE has no NLS_LANG at all.
    void wrongLanguagesAreToldAndRewrittenKeepingTheCharacterSet()
    {
        aplicacao->SetBancoDados(QStringLiteral("ORACLE"));
        TdmFuncoesGerais::VerificaNLSLang();

        // The walk: each root, then its subkeys in the registry's
        // (alphabetical) order, depth first.
        const QStringList esperados = {
            Aviso("\\SOFTWARE\\ORACLE\\KEY_OraDb19_home1", "BRAZILIAN PORTUGUESE_BRAZIL"),
            Aviso("\\SOFTWARE\\ORACLE\\KEY_OraDb19_home1\\Interno", ""),
            Aviso("\\SOFTWARE\\Wow6432Node\\ORACLE\\KEY_Ora32", "PORTUGUESE_BRAZIL"),
        };
        // Each warning must be a single-button warning dialog with only OK, in the order of the
        // walk.
        QCOMPARE(dialogos.size(), esperados.size());
        for (int i = 0; i < esperados.size(); ++i) {
            QCOMPARE(dialogos[i].Text, esperados[i]);
            QCOMPARE(dialogos[i].Kind, mtWarning);
            QCOMPARE(dialogos[i].Buttons.size(), 1);
            QCOMPARE(dialogos[i].Buttons.first().Button, mbOK);
        }
        // The expected file is the fixture with exactly three values replaced. BRAZILIAN
        // PORTUGUESE_BRAZIL.WE8MSWIN1252 keeps its part after the dot. PORTUGUESE has no dot, so
        // it is reported with an empty language and becomes AMERICAN_AMERICA.PORTUGUESE.
        // portuguese_brazil.utf8 is reported and rewritten in upper case.
        QByteArray depois = kRegistro;
        depois.replace("NLS_LANG=sz:BRAZILIAN PORTUGUESE_BRAZIL.WE8MSWIN1252",
                       "NLS_LANG=sz:AMERICAN_AMERICA.WE8MSWIN1252");
        depois.replace("Interno]\nNLS_LANG=sz:PORTUGUESE",
                       "Interno]\nNLS_LANG=sz:AMERICAN_AMERICA.PORTUGUESE");
        depois.replace("NLS_LANG=sz:portuguese_brazil.utf8", "NLS_LANG=sz:AMERICAN_AMERICA.UTF8");
        QCOMPARE(Conteudo(), depois);

        // A second run finds nothing left to tell.
        dialogos.clear();
        // Running again over the rewritten file shows that every rewritten value is accepted, so
        // one pass is enough.
        TdmFuncoesGerais::VerificaNLSLang();
        QCOMPARE(dialogos.size(), 0);
        QCOMPARE(Conteudo(), depois);
    }

    // Any database kind other than ORACLE, empty included, must show nothing and leave the file
    // byte for byte as written.
    void otherDatabasesReadNothing_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::newRow("SQLSERVER") << "SQLSERVER";
        QTest::newRow("DATASNAP") << "DATASNAP";
        QTest::newRow("empty") << "";
    }
    void otherDatabasesReadNothing()
    {
        QFETCH(QString, banco);
        aplicacao->SetBancoDados(banco);
        TdmFuncoesGerais::VerificaNLSLang();
        QCOMPARE(dialogos.size(), 0);
        QCOMPARE(Conteudo(), kRegistro);
    }

    // A file holding only the Wow6432Node root, with the value on the root key itself, is still
    // checked. So a missing SOFTWARE\ORACLE root does not stop the walk, and a value set directly
    // on a root counts.
    void onlyOneRootIsEnough()
    {
        QFile reg(arquivo);
        QVERIFY(reg.open(QIODevice::WriteOnly));
        reg.write("[SOFTWARE\\Wow6432Node\\ORACLE]\nNLS_LANG=sz:ENGLISH_UNITED KINGDOM.AL32UTF8\n");
        reg.close();
        aplicacao->SetBancoDados(QStringLiteral("ORACLE"));
        TdmFuncoesGerais::VerificaNLSLang();
        QCOMPARE(dialogos.size(), 1);
        QCOMPARE(dialogos.first().Text,
                 Aviso("\\SOFTWARE\\Wow6432Node\\ORACLE", "ENGLISH_UNITED KINGDOM"));
        QCOMPARE(
            Conteudo(),
            QByteArray("[SOFTWARE\\Wow6432Node\\ORACLE]\nNLS_LANG=sz:AMERICAN_AMERICA.AL32UTF8\n"));
    }

    // The folder is removed inside the hook, before the responder returns, so the first rewrite
    // has nowhere to be saved. ERegistryException must reach the caller and end the check, which
    // is why exactly one dialog is recorded.
    void aFailedWriteReachesTheCaller()
    {
        aplicacao->SetBancoDados(QStringLiteral("ORACLE"));
        // The registry's folder goes away while the first warning is up, so
        // the rewrite after it has nowhere to be saved.
        aoAvisar = [this] { QDir(pasta->filePath("reg")).removeRecursively(); };
        QVERIFY_THROWS_EXCEPTION(ERegistryException, TdmFuncoesGerais::VerificaNLSLang());
        QCOMPARE(dialogos.size(), 1);
    }
};

OMBRIL_TEST(TestNLSLangFuncoes)
#include "tst_NLSLangFuncoes.moc"
