/*
 * Tests reading of "ombril.ini", whose first line holds the server folder, and the
 * TfrmLocalServidor dialog that asks for that folder when the file is missing. GuardaIni clears
 * the ini beside the executable for each test and restores it afterwards. RegistraDialogos records
 * every message box and answers it with mrOk, so tests can count and inspect messages without
 * blocking. TDialogResponder plays the user inside the modal dialog that AbriArqIni opens. Other
 * tests drive a shown dialog directly with QTest keys and clicks.
 */
#include "DialogResponder.h"
#include "LocalServidor.h"
#include "SessaoTeste.h"
#include "TMessageDialogService.h"
#include "TestRegistry.h"
#include "UAplicacao.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>

using namespace sessaoteste;

namespace
{

// "ombril.ini" lives beside the program, here the test executable: the
// guard moves any file already there aside and puts it back afterwards.
class GuardaIni
{
public:
    GuardaIni() : caminho(TAplicacao::CaminhoArquivoIni())
    {
        QFile f(caminho);
        // The file is removed only when it could be read, so its content can be written back by
        // the destructor.
        if (f.exists() && f.open(QIODevice::ReadOnly)) {
            salvo = f.readAll();
            f.close();
            f.remove();
        }
    }
    ~GuardaIni()
    {
        // Whatever the test wrote is removed first. The saved content is rewritten only when there
        // was some, so a file that was absent stays absent.
        QFile::remove(caminho);
        if (salvo)
            EscreveArquivo(caminho, *salvo);
    }
    GuardaIni(const GuardaIni &) = delete;
    GuardaIni &operator=(const GuardaIni &) = delete;

    const QString caminho;

private:
    // The optional tells "no file" apart from an empty file, which must be restored as empty.
    std::optional<QByteArray> salvo;
};

} // namespace

// "ombril.ini" and the "Local Servidor" dialog, driven as a user would.
class TestArquivoIni : public QObject
{
    Q_OBJECT

    QList<TMessageDialog> mostrados;

    TMessageDialogService::ScopedResponder RegistraDialogos()
    {
        // Tests keep the returned responder in a local variable for the whole test.
        return TMessageDialogService::ScopedResponder([this](const TMessageDialog &d) {
            mostrados << d;
            return mrOk;
        });
    }

private slots:
    void init() { mostrados.clear(); }

    // Only the first line is taken, with CR LF or LF dropped. Blanks are kept. An empty file gives
    // an empty folder without opening the dialog.
    void iniExistente_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("CR LF") << QByteArray("/srv/dms\r\nsegunda\r\n") << "/srv/dms";
        QTest::newRow("LF") << QByteArray("/srv/dms\nsegunda\n") << "/srv/dms";
        QTest::newRow("no line end") << QByteArray("/srv/dms") << "/srv/dms";
        QTest::newRow("blanks kept") << QByteArray(" /srv/dms \r\n") << " /srv/dms ";
        QTest::newRow("empty file") << QByteArray() << "";
    }
    void iniExistente()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, esperado);
        AmbienteSessao ambiente;
        GuardaIni ini;
        const auto dialogos = RegistraDialogos();
        QVERIFY(EscreveArquivo(ini.caminho, conteudo));

        TAplicacao aplicacao;
        QVERIFY(aplicacao.AbriArqIni());
        QCOMPARE(aplicacao.LocalServidor(), esperado);
        QVERIFY(mostrados.isEmpty());
        // Reading leaves the file's bytes unchanged.
        QCOMPARE(LeArquivo(ini.caminho), conteudo);
    }

    // The user types a folder that holds the connection file and presses
    // OK: the folder is taken as typed and written to a new "ombril.ini".
    void iniAusenteUsuarioInforma()
    {
        AmbienteSessao ambiente;
        GuardaIni ini;
        const auto dialogos = RegistraDialogos();
        // The dialog accepts only a folder that holds ConexaoCliente.dat, so the file is written
        // before the dialog opens.
        QVERIFY(
            EscreveArquivo(ambiente.Caminho("ConexaoCliente.dat"), "[BANCODADOS]=DATASNAP\r\n"));

        TDialogResponder usuario;
        // The action runs when the dialog appears. Done() below checks that it ran.
        usuario.Then<TfrmLocalServidor>([&](TfrmLocalServidor *d) {
            QTest::keyClicks(d->edtLocalServidor, ambiente.Pasta());
            QTest::mouseClick(d->btnOk, Qt::LeftButton);
        });
        TAplicacao aplicacao;
        QVERIFY(aplicacao.AbriArqIni());
        QVERIFY(usuario.Done());
        QCOMPARE(aplicacao.LocalServidor(), ambiente.Pasta());
        // The folder is written followed by CR LF.
        QCOMPARE(LeArquivo(ini.caminho), ambiente.Pasta().toUtf8() + "\r\n");
        QVERIFY(mostrados.isEmpty());

        // The next start reads what was written.
        TAplicacao seguinte;
        QVERIFY(seguinte.AbriArqIni());
        QCOMPARE(seguinte.LocalServidor(), ambiente.Pasta());
    }

    void iniAusenteUsuarioCancela_data()
    {
        // oculto selects SetOcultoEIS. When it is set, the error goes to logeis.txt instead of a
        // message box. tecla chooses Escape over the Cancelar button.
        QTest::addColumn<bool>("oculto");
        QTest::addColumn<bool>("tecla");
        QTest::newRow("Cancelar, message box") << false << false;
        QTest::newRow("Escape, message box") << false << true;
        QTest::newRow("Cancelar, hidden: logeis.txt") << true << false;
    }
    void iniAusenteUsuarioCancela()
    {
        QFETCH(bool, oculto);
        QFETCH(bool, tecla);
        AmbienteSessao ambiente;
        GuardaIni ini;
        const auto dialogos = RegistraDialogos();

        TDialogResponder usuario;
        usuario.Then<TfrmLocalServidor>([&](TfrmLocalServidor *d) {
            if (tecla)
                QTest::keyClick(d->edtLocalServidor, Qt::Key_Escape);
            else
                QTest::mouseClick(d->btnCancelar, Qt::LeftButton);
        });
        TAplicacao aplicacao;
        aplicacao.SetOcultoEIS(oculto);
        // Cancelling makes AbriArqIni return false, and no ini is created.
        QVERIFY(!aplicacao.AbriArqIni());
        QVERIFY(usuario.Done());
        QVERIFY(!QFileInfo::exists(ini.caminho));

        // The path appears in the message with native separators.
        const QString esperado =
            QStringLiteral("[Erro 2001] Não foi possível abrir o arquivo [%1].")
                .arg(QDir::toNativeSeparators(ini.caminho));
        if (oculto) {
            QVERIFY(mostrados.isEmpty());
            // Only the end of the log line is checked: " : ", the message and CR LF.
            QVERIFY(LeArquivo(ambiente.Caminho("logeis.txt"))
                        .endsWith(" : " + esperado.toUtf8() + "\r\n"));
        } else {
            QCOMPARE(mostrados.size(), 1);
            QCOMPARE(mostrados.first().Text, esperado);
            QCOMPARE(mostrados.first().Kind, mtError);
            QVERIFY(!QFileInfo::exists(ambiente.Caminho("logeis.txt")));
        }
    }

    void aparenciaDoDialogo()
    {
        TfrmLocalServidor dialogo;
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
        QCOMPARE(dialogo.windowTitle(), QStringLiteral("Local Servidor"));
        QCOMPARE(dialogo.lblLocalServidor->text(), QStringLiteral("Informe o caminho do servidor"));
        QCOMPARE(dialogo.btnOk->text(), QStringLiteral("OK"));
        QCOMPARE(dialogo.btnCancelar->text(), QStringLiteral("Cancelar"));
        // OK is the default button yet starts disabled while the edit is empty. Focus starts in
        // the edit, and the size is fixed.
        QVERIFY(dialogo.btnOk->isDefault());
        QVERIFY(!dialogo.btnOk->isEnabled());
        QCOMPARE(QApplication::focusWidget(), dialogo.edtLocalServidor);
        QCOMPARE(dialogo.minimumSize(), dialogo.maximumSize());
    }

    // OK is offered exactly for a text that is not blank.
    void botaoOkSegueOTexto()
    {
        TfrmLocalServidor dialogo;
        dialogo.show();
        QTest::keyClicks(dialogo.edtLocalServidor, "   ");
        QVERIFY(!dialogo.btnOk->isEnabled());
        QTest::keyClicks(dialogo.edtLocalServidor, "x");
        QVERIFY(dialogo.btnOk->isEnabled());
        QTest::keyClick(dialogo.edtLocalServidor, Qt::Key_Backspace);
        QVERIFY(!dialogo.btnOk->isEnabled());
    }

    // A folder without the connection file is refused with a warning and
    // the dialog stays open; the corrected folder is then accepted.
    void pastaInvalidaMantemDialogo()
    {
        AmbienteSessao ambiente;
        const auto dialogos = RegistraDialogos();
        TfrmLocalServidor dialogo;
        dialogo.show();
        QTest::keyClicks(dialogo.edtLocalServidor, ambiente.Caminho("vazia"));
        QTest::mouseClick(dialogo.btnOk, Qt::LeftButton);

        QCOMPARE(mostrados.size(), 1);
        QCOMPARE(
            mostrados.first().Text,
            QStringLiteral("Caminho inválido. Arquivo [ConexaoCliente.dat] não foi encontrado."));
        QCOMPARE(mostrados.first().Kind, mtWarning);
        QCOMPARE(mostrados.first().Buttons.size(), 1);
        QVERIFY(dialogo.isVisible());
        // While the dialog stays open its result is still Rejected. Return below triggers the
        // default OK button.
        QCOMPARE(dialogo.result(), int(QDialog::Rejected));

        QVERIFY(EscreveArquivo(ambiente.Caminho("ConexaoCliente.dat"), "[BANCODADOS]=X\n"));
        dialogo.edtLocalServidor->clear();
        QTest::keyClicks(dialogo.edtLocalServidor, ambiente.Pasta());
        QTest::keyClick(dialogo.edtLocalServidor, Qt::Key_Return);
        QVERIFY(!dialogo.isVisible());
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QCOMPARE(mostrados.size(), 1);
    }

    // The dialog looks for the very file the reader opens: another spelling
    // of its name does not pass.
    void nomeDoArquivoComoOLeitorAbre()
    {
        AmbienteSessao ambiente;
        const auto dialogos = RegistraDialogos();
        // The file is created with a lowercase first letter. On a case-insensitive file system it
        // would also match "ConexaoCliente.dat", so the test is skipped there.
        QVERIFY(EscreveArquivo(ambiente.Caminho("conexaoCliente.dat"), "[BANCODADOS]=X\n"));
        if (QFileInfo::exists(ambiente.Caminho("ConexaoCliente.dat")))
            QSKIP("file system does not tell cases apart");

        TfrmLocalServidor dialogo;
        dialogo.show();
        QTest::keyClicks(dialogo.edtLocalServidor, ambiente.Pasta());
        QTest::mouseClick(dialogo.btnOk, Qt::LeftButton);
        QCOMPARE(mostrados.size(), 1);
        QVERIFY(dialogo.isVisible());

        TAplicacao aplicacao;
        aplicacao.SetLocalServidor(ambiente.Pasta());
        // AbriArqDat refuses the same folder and shows a second message.
        QVERIFY(!aplicacao.AbriArqDat());
        QCOMPARE(mostrados.size(), 2);
    }
};

OMBRIL_TEST(TestArquivoIni)
#include "tst_LocalServidor.moc"
