/*
 * Runs the general data module against a server seeded with a small T_ITEM table. It checks that
 * session values are read from the server on every call, that forwarders to methods the server
 * does not serve raise the server's text, the libraries list, and how the shared handlers on
 * cdsAux apply, refuse or undo posts and deletes. init takes a TSettingsGuard before the fixture
 * starts, and cleanup drops the fixture before restoring the settings. Triggers in the seed refuse
 * one update and one delete, which gives the refusal tests a server-side error.
 */
#include "DialogResponder.h"
#include "GeralTeste.h"
#include "SettingsGuard.h"

#include "FormatSettings.h"
#include "ListaBibliotecas.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The general data module's forwarders and shared dataset handlers against
// a real server, and the client's part of the libraries list.

namespace
{

// Seed SQL passed to Inicia: two rows and two triggers. RAISE(ABORT) makes the server refuse
// renaming a row to 'recusado' and deleting ID 2.
const char *const kSeed = R"(
CREATE TABLE T_ITEM (
    ID    NUMBER(5)    NOT NULL,
    NOME  VARCHAR2(20),
    CONSTRAINT PK_T_ITEM PRIMARY KEY (ID)
);
INSERT INTO T_ITEM VALUES (1, 'um');
INSERT INTO T_ITEM VALUES (2, 'dois');
CREATE TRIGGER TR_T_ITEM_UPD BEFORE UPDATE ON T_ITEM WHEN NEW.NOME = 'recusado'
BEGIN SELECT RAISE(ABORT, 'nome recusado'); END;
CREATE TRIGGER TR_T_ITEM_DEL BEFORE DELETE ON T_ITEM WHEN OLD.ID = 2
BEGIN SELECT RAISE(ABORT, 'exclusão recusada'); END;
)";

// Writes a one-byte file and sets its modification time, so the libraries list shows a known time.
// It returns false if the file cannot be opened or the time cannot be set.
bool Arquivo(const QString &caminho, const QDateTime &alteradoUtc)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("x");
    f.flush();
    return f.setFileTime(alteradoUtc, QFileDevice::FileModificationTime);
}

} // namespace

class TestGeralEncaminha : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;

    TdmGeral &g() { return *t->geral; }

    // Reopens cdsAux on the two seeded rows ordered by ID, so First is ID 1 and Last is ID 2. The
    // dataset is closed first so the command text can change.
    void AbreItens()
    {
        g().cdsAux->Close();
        g().cdsAux->SetCommandText(QStringLiteral("select ID, NOME from T_ITEM order by ID"));
        g().cdsAux->Open();
    }

    // The format settings a test changes go back when it ends.
    std::optional<TSettingsGuard> configuracoes;

private slots:
    void init()
    {
        // The guard is created before the fixture so it captures the settings before anything
        // changes them. cleanup undoes the two steps in reverse order.
        configuracoes.emplace();
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
    }
    void cleanup()
    {
        t.reset();
        configuracoes.reset();
    }

    void sessionValuesAreReadFromTheServerEveryTime()
    {
        g().SetsPbSerieNFe(QStringLiteral("1"));
        QCOMPARE(g().sPbSerieNFe(), QStringLiteral("1"));
        // Changed behind the module's back: the next read sees it, so the
        // module keeps no copy.
        g().xPbGeralSC->SetsPbSerieNFe(QStringLiteral("2"));
        QCOMPARE(g().sPbSerieNFe(), QStringLiteral("2"));

        // Each setter is read back through its getter, covering bool, integer and string session
        // values.
        g().SetAtendeLigacao(true);
        g().SetbPbFormularioEhNFe(true);
        g().SetDDDLigacaoTelefonica(11);
        g().SetNroLigacaoTelefonica(987654321);
        g().SetsPbSerieNFeContingencia(QStringLiteral("901"));
        g().SetsPbDepartamentoPromocao(QStringLiteral("OFICINA"));
        QCOMPARE(g().AtendeLigacao(), true);
        QCOMPARE(g().bPbFormularioEhNFe(), true);
        QCOMPARE(g().DDDLigacaoTelefonica(), 11);
        QCOMPARE(g().NroLigacaoTelefonica(), 987654321);
        QCOMPARE(g().sPbSerieNFeContingencia(), QStringLiteral("901"));
        QCOMPARE(g().sPbDepartamentoPromocao(), QStringLiteral("OFICINA"));
    }

    void setaLigacaoTelefonicaWritesBothSessionValues()
    {
        g().SetaLigacaoTelefonica(51, 33334444);
        QCOMPARE(g().DDDLigacaoTelefonica(), 51);
        QCOMPARE(g().NroLigacaoTelefonica(), 33334444);
    }

    void forwardersOfMethodsNotServedRaiseTheServersText()
    {
        // The error text is expected to name the server method as
        // TdmGeralServer.BuscaGerenteUsuario and to say it is not available. QVERIFY2 prints the
        // text if it does not.
        const QString texto = ErroDe([&] { g().BuscaGerenteUsuario(1); });
        QVERIFY2(texto.contains(QStringLiteral("TdmGeralServer.BuscaGerenteUsuario")) &&
                     texto.contains(QStringLiteral("não está disponível")),
                 qPrintable(texto));
        QVERIFY(!ErroDe([&] { g().AchouSchemaNfe(); }).isEmpty());
        // The module goes on working.
        QCOMPARE(g().MonitorAtivo(), false);
    }

    void theLibraryListIsTheServersThenTheClients()
    {
        // The server section must come first and the client section must start on a new line.
        // cliente > 0 rules out the client section being missing (indexOf gives -1) or coming
        // first.
        const QString lista = g().ListaDLL();
        const qsizetype cliente = lista.indexOf(QStringLiteral("DLL pasta Client "));
        QVERIFY2(lista.startsWith(QStringLiteral("DLL pasta Server ")) && cliente > 0 &&
                     lista.at(cliente - 1) == u'\n',
                 qPrintable(lista));
    }

    void theClientListsItsFoldersLibraries()
    {
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        const QDateTime quando(QDate(2026, 1, 15), QTime(8, 30), Qt::UTC);
        QVERIFY(Arquivo(pasta.filePath("a.dll"), quando));
        QVERIFY(Arquivo(pasta.filePath("b.BPL"), quando.addDays(1)));
        // Only .dll and .bpl files, in either case, are listed. The .exe, the hidden .dll and the
        // .dll.txt file must not appear.
        QVERIFY(Arquivo(pasta.filePath("x.exe"), quando));
        QVERIFY(Arquivo(pasta.filePath(".oculta.dll"), quando));
        QVERIFY(Arquivo(pasta.filePath("notas.dll.txt"), quando));
        const QString raiz = pasta.path() + u'/';
        // Expected text: a header line with the folder path, then one name|modification-time line
        // per library, a.dll before b.BPL, each ending in a newline. b.BPL was given a time one
        // day later, so its line shows the next day.
        QCOMPARE(ListaBibliotecasPasta(raiz), QStringLiteral("DLL pasta Client ") + raiz +
                                                  QStringLiteral("\n"
                                                                 "a.dll|15/01/2026 08:30:00\n"
                                                                 "b.BPL|16/01/2026 08:30:00\n"));
        // A folder that cannot be listed gives the first line only.
        QCOMPARE(ListaBibliotecasPasta(raiz + QStringLiteral("nao/existe/")),
                 QStringLiteral("DLL pasta Client ") + raiz + QStringLiteral("nao/existe/\n"));
    }

    // A post on cdsAux is expected to reach the server at once: no pending change remains and the
    // table already holds the new name.
    void aPostIsAppliedAtOnce()
    {
        AbreItens();
        g().cdsAux->Edit();
        g().cdsAux->FieldByName("NOME")->SetAsString(QStringLiteral("um novo"));
        g().cdsAux->Post();
        QCOMPARE(g().cdsAux->ChangeCount(), 0);
        QCOMPARE(t->Valor("select NOME from T_ITEM where ID = 1").toString(),
                 QStringLiteral("um novo"));
    }

    // The update trigger refuses the name. The responder records one dialog, the record goes back
    // to edit with the typed value, and the server row still holds 'um'.
    void aRefusedPostGoesBackToEditWithTheTypedValues()
    {
        AbreItens();
        TDialogResponder usuario;
        g().cdsAux->Edit();
        g().cdsAux->FieldByName("NOME")->SetAsString(QStringLiteral("recusado"));
        g().cdsAux->Post();
        QCOMPARE(usuario.Seen(), 1);
        QCOMPARE(g().cdsAux->State(), dsEdit);
        QCOMPARE(g().cdsAux->FieldByName("NOME")->AsString(), QStringLiteral("recusado"));
        QCOMPARE(t->Valor("select NOME from T_ITEM where ID = 1").toString(), QStringLiteral("um"));
    }

    // Deleting ID 2 fires the refusing trigger, so the row comes back and nothing stays pending.
    // Deleting ID 1 then succeeds and leaves one row on the server.
    void aRefusedDeleteBringsTheRowBack()
    {
        AbreItens();
        TDialogResponder usuario;
        g().cdsAux->Last();
        g().cdsAux->Delete();
        QCOMPARE(usuario.Seen(), 1);
        QCOMPARE(g().cdsAux->RecordCount(), 2);
        QCOMPARE(g().cdsAux->ChangeCount(), 0);
        // An accepted delete is applied at once.
        g().cdsAux->First();
        g().cdsAux->Delete();
        QCOMPARE(g().cdsAux->ChangeCount(), 0);
        QCOMPARE(t->Valor("select count(*) from T_ITEM").toInt(), 1);
    }

    // Cancelling an edit before any post leaves no change log and shows the stored name again.
    void cancellingWithoutPendingChangesDoesNothing()
    {
        AbreItens();
        g().cdsAux->Edit();
        g().cdsAux->FieldByName("NOME")->SetAsString(QStringLiteral("não vai"));
        g().cdsAux->Cancel();
        QCOMPARE(g().cdsAux->ChangeCount(), 0);
        QCOMPARE(g().cdsAux->FieldByName("NOME")->AsString(), QStringLiteral("um"));
        QCOMPARE(g().cdsAux->RecordCount(), 2);
    }
};

// Registers the class with the project's test runner.
OMBRIL_TEST(TestGeralEncaminha)
#include "tst_GeralEncaminha.moc"
