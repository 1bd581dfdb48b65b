/*
 * Drives TfrmNovaMensagem, the new-message dialog, against a TCorreioTeste fixture that is rebuilt
 * for every test and data row. Each test types into the dialog's fields and clicks its buttons. It
 * then checks the GER_MENSAGEM rows, the audit records, the dialogs shown and the dialog's result.
 * The expected rows name the sender as user 7 and BIA and CAIO as users 8 and 9. File dialogs are
 * answered through TFileDialogService, and the user picker through TDialogResponder.
 */
#include "CorreioTeste.h"

#include "NovaMensagem.h"
#include "SelUsuario.h"
#include "TFileDialogService.h"
#include "TestRegistry.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

// The composition of a message: what is checked before storing, the rows
// stored, a send the server refuses, the recipient picker and the text
// files.

class TestNovaMensagem : public QObject
{
    Q_OBJECT
    std::unique_ptr<TCorreioTeste> t;

    // Counts stored message rows with this subject, whatever their recipients. The refused-send
    // test uses it to see that neither row exists, and then that both do.
    int Linhas(const QString &assunto) const
    {
        return t
            ->Valor(QStringLiteral("select count(*) from GER_MENSAGEM where ASSUNTO = '%1'")
                        .arg(assunto))
            .toInt();
    }

    // The audit records of messages, "<type>:<recipient>" in recipient
    // order (the recipient is the last part of the record's key).
    QString Auditoria() const
    {
        // The recipient is the run of digits at the end of the key. rtrim strips those digits, and
        // substr starts just past what is left. For a key "AB12", rtrim leaves "AB" (length 2), so
        // substr from 3 gives "12". distinct keeps one entry per record however many items it has,
        // and coalesce turns "no records" into an empty string.
        return t
            ->Valor(QStringLiteral(
                "select coalesce(group_concat(TIPO_ALTERACAO || ':' || DESTINO, ','), '') from "
                "(select distinct C.LOG_CADASTROS, C.TIPO_ALTERACAO, substr(I.CONTEUDO_CHAVE, "
                "length(rtrim(I.CONTEUDO_CHAVE, '0123456789')) + 1) DESTINO from "
                "GER_LOG_CADASTROS C join GER_LOG_CADASTROS_ITENS I on I.LOG_CADASTROS = "
                "C.LOG_CADASTROS where C.TABELA = 'GER_MENSAGEM' order by DESTINO)"))
            .toString();
    }

private slots:
    // Runs before each test function and before each data row, so no row sees another's messages.
    // If Prepara fails, the test fails here.
    void init()
    {
        t = std::make_unique<TCorreioTeste>();
        QVERIFY(t->Prepara());
    }
    void cleanup() { t.reset(); }

    void sendingStoresOneRowPerRecipient_data()
    {
        QTest::addColumn<QString>("para");
        QTest::addColumn<QString>("assunto");
        QTest::addColumn<QString>("corpo");
        QTest::addColumn<QString>("aviso");
        // Each stored row as "<recipient>:<SITUACAO><SITUACAO_ORIGEM>", in recipient order; empty
        // when nothing is stored.
        QTest::addColumn<QString>("destinos");
        // The audit records: one insert per stored row.
        QTest::addColumn<QString>("auditoria");
        // Logins typed in lower case and with blanks after the comma still match, because the
        // field upper-cases them (checked below).
        QTest::newRow("two known logins") << "bia, caio"
                                          << "Reuniao"
                                          << "Às 10h"
                                          << ""
                                          << "8:N,9:N"
                                          << "I:8,I:9";
        // A login named twice: one row, not a send the table's key refuses.
        QTest::newRow("a login named twice") << "bia,BIA, bia"
                                             << "Reuniao"
                                             << "Às 10h"
                                             << ""
                                             << "8:N"
                                             << "I:8";
        // One unknown login stops the whole send. BIA's row is not stored either, and the message
        // names the unknown login.
        QTest::newRow("one unknown login") << "BIA,ZECA"
                                           << "Reuniao"
                                           << "Às 10h"
                                           << "Usuário não encontrado. [ZECA]."
                                           << ""
                                           << "";
        // The empty name after the trailing comma is looked up too and reported as "[]".
        QTest::newRow("trailing comma") << "BIA,"
                                        << "Reuniao"
                                        << "Às 10h"
                                        << "Usuário não encontrado. []."
                                        << ""
                                        << "";
        // Blank text counts as missing: "  " in Para, " " in the subject and "\n " in the body all
        // give the required-field warning.
        QTest::newRow("no recipient") << "  "
                                      << "Reuniao"
                                      << "Às 10h"
                                      << "Campo requerido não informado. [Para]"
                                      << ""
                                      << "";
        QTest::newRow("no subject") << "BIA"
                                    << " "
                                    << "Às 10h"
                                    << "Campo requerido não informado. [Assunto]"
                                    << ""
                                    << "";
        QTest::newRow("no body") << "BIA"
                                 << "Reuniao"
                                 << "\n "
                                 << "Campo requerido não informado. [Mensagem]"
                                 << ""
                                 << "";
    }

    void sendingStoresOneRowPerRecipient()
    {
        QFETCH(QString, para);
        QFETCH(QString, assunto);
        QFETCH(QString, corpo);
        QFETCH(QString, aviso);
        QFETCH(QString, destinos);
        QFETCH(QString, auditoria);
        TfrmNovaMensagem d;
        d.show();
        // keyClicks types through the edit itself, so the upper-casing checked next is done by the
        // field as the user types.
        QTest::keyClicks(d.edtPara, para);
        QCOMPARE(d.edtPara->text(), para.toUpper());
        QTest::keyClicks(d.edtAssunto, assunto);
        d.mmoMensagem->setPlainText(corpo);
        // antes and depois read the database clock just before and after the click, so they
        // bracket the moment the rows are stamped with.
        const auto antes =
            t->Valor(QStringLiteral("select julianday('now', 'localtime')")).toDouble();
        QTest::mouseClick(d.btnEnviar, Qt::LeftButton);
        const auto depois =
            t->Valor(QStringLiteral("select julianday('now', 'localtime')")).toDouble();
        QCOMPARE(t->Textos(), aviso.isEmpty() ? QStringList() : QStringList{aviso});
        // A refused send leaves the dialog with result 0, meaning it was never closed; only a send
        // that stored its rows accepts it.
        QCOMPARE(d.result(), aviso.isEmpty() ? int(QDialog::Accepted) : 0);
        QCOMPARE(t->Valor(QStringLiteral("select coalesce(group_concat(USUARIO_DESTINO || ':' || "
                                         "SITUACAO || coalesce(SITUACAO_ORIGEM, ''), ','), '') "
                                         "from (select * from GER_MENSAGEM where ASSUNTO = "
                                         "'Reuniao' and USUARIO_ORIGEM = 7 and MENSAGEM = '%1' "
                                         "order by USUARIO_DESTINO)")
                              .arg(corpo))
                     .toString(),
                 destinos);
        if (!destinos.isEmpty()) {
            // Both rows carry the same moment, the database's, to the second.
            QCOMPARE(t->Valor("select count(distinct DTA_MENSAGEM) from GER_MENSAGEM where ASSUNTO "
                              "= 'Reuniao'")
                         .toInt(),
                     1);
            const double quando =
                t->Valor(
                     "select julianday(DTA_MENSAGEM) from GER_MENSAGEM where ASSUNTO = 'Reuniao'")
                    .toDouble();
            // Seconds are cut off when the row is stamped, so the stored time may fall up to one
            // second, 1/86400 of a day, before antes. For example, antes at 10:00:00.6 is stored
            // as 10:00:00.
            QVERIFY(quando >= antes - 1.0 / 86400 && quando <= depois);
        }
        // After either outcome the dataset behind the send keeps no unapplied changes.
        QCOMPARE(t->geralBD->cdsMensagemEnv->ChangeCount(), 0);
        // One insert record per stored row, none for a send refused.
        QCOMPARE(Auditoria(), auditoria);
    }

    void aRefusedSendShowsWhyAndStaysOpen()
    {
        // The trigger refuses inserts only for recipient 9 (CAIO). BIA's row would go in, so the
        // checks below show the whole send is undone.
        QVERIFY(t->servidor->Seed(
            QStringLiteral("CREATE TRIGGER TR_MENSAGEM_CAIO BEFORE INSERT ON GER_MENSAGEM WHEN "
                           "NEW.USUARIO_DESTINO "
                           "= 9 BEGIN SELECT RAISE(ABORT, 'caixa do Caio cheia'); END;")));
        TfrmNovaMensagem d;
        d.show();
        d.edtPara->setText(QStringLiteral("BIA,CAIO"));
        d.edtAssunto->setText(QStringLiteral("Recusada"));
        d.mmoMensagem->setPlainText(QStringLiteral("Texto"));
        QTest::mouseClick(d.btnEnviar, Qt::LeftButton);
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos.first().Kind, mtError);
        QVERIFY2(t->dialogos.first().Text.contains(QStringLiteral("caixa do Caio cheia")),
                 qPrintable(t->dialogos.first().Text));
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), 0);
        // Not even Bia's row is stored, nor an audit record of either, and
        // nothing stays pending.
        QCOMPARE(Linhas(QStringLiteral("Recusada")), 0);
        QCOMPARE(Auditoria(), QString());
        QCOMPARE(t->geralBD->cdsMensagemEnv->ChangeCount(), 0);
        // No transaction is left open after the refusal, so the second click below starts with a
        // clean connection.
        QVERIFY(!dmConexao->EmTransacao());
        // Once the cause is gone the same dialog sends, each row with its
        // record.
        QVERIFY(t->servidor->Seed(QStringLiteral("DROP TRIGGER TR_MENSAGEM_CAIO;")));
        // Clicking again, with the same fields and the trigger now dropped, sends the same
        // message.
        QTest::mouseClick(d.btnEnviar, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(Linhas(QStringLiteral("Recusada")), 2);
        QCOMPARE(Auditoria(), QStringLiteral("I:8,I:9"));
        QVERIFY(!dmConexao->EmTransacao());
    }

    void thePickerFillsTheRecipients()
    {
        TfrmNovaMensagem d;
        d.show();
        TDialogResponder usuario;
        // The responder answers the next TfrmSelUsuario that opens. Done confirms that the picker
        // was really opened and handled.
        usuario.Then<TfrmSelUsuario>([](TfrmSelUsuario *s) {
            QTest::mouseClick(s->btnMarcaTodos, Qt::LeftButton);
            QTest::mouseClick(s->btnOk, Qt::LeftButton);
        });
        QTest::mouseClick(d.btnPara, Qt::LeftButton);
        QVERIFY(usuario.Done());
        // The active users, sorted, joined by "," with none at the end.
        QCOMPARE(d.edtPara->text(), QStringLiteral("ANA,BIA,CAIO"));
        // After picking, focus moves to the subject. Focus cannot be checked while the window is
        // not active, so that case is let through.
        QTRY_VERIFY(d.edtAssunto->hasFocus() || !d.isActiveWindow());
        // A cancelled picker changes nothing.
        TDialogResponder cancela;
        cancela.Then<TfrmSelUsuario>([](TfrmSelUsuario *s) {
            QTest::mouseClick(s->btnMarcaTodos, Qt::LeftButton);
            QTest::mouseClick(s->btnCancelar, Qt::LeftButton);
        });
        d.edtPara->setText(QStringLiteral("BIA"));
        QTest::mouseClick(d.btnPara, Qt::LeftButton);
        QCOMPARE(d.edtPara->text(), QStringLiteral("BIA"));
    }

    void theBodyIsSavedAndOpenedAsAFile()
    {
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("recado"));
        QList<TFileDialogRequest> pedidos;
        // Every save and open dialog gets the same path, with no extension, and each request is
        // recorded for the checks at the end.
        TFileDialogService::ScopedResponder escolhe([&](const TFileDialogRequest &r) {
            pedidos << r;
            return std::optional<QString>(arquivo);
        });
        TfrmNovaMensagem d;
        d.show();
        d.mmoMensagem->setPlainText(QStringLiteral("Linha um\nAção dois"));
        QTest::mouseClick(d.btnSalvar, Qt::LeftButton);
        // The saved file gets ".txt" added to the chosen name. That is the default extension the
        // open request is checked for below.
        QFile f(arquivo + QStringLiteral(".txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file has CRLF line ends and a final line break, and each accented letter takes a
        // single byte.
        QCOMPARE(f.readAll(), QByteArray("Linha um\r\nA\xe7\xe3o dois\r\n"));
        d.mmoMensagem->clear();
        QTest::mouseClick(d.btnAbrir, Qt::LeftButton);
        // Reading the file back gives the text with LF line ends and the final break that saving
        // added.
        QCOMPARE(d.mmoMensagem->toPlainText(), QStringLiteral("Linha um\nAção dois\n"));
        QCOMPARE(pedidos.size(), 2);
        QCOMPARE(pedidos.at(0).Kind, TFileDialogRequest::Save);
        QCOMPARE(pedidos.at(0).Title, QStringLiteral("Salvar"));
        QCOMPARE(pedidos.at(1).Kind, TFileDialogRequest::Open);
        QCOMPARE(pedidos.at(1).Title, QStringLiteral("Abrir"));
        QCOMPARE(pedidos.at(1).DefaultExt, QStringLiteral("txt"));
    }

    void cancellingADialogChangesNothing()
    {
        // An empty optional is how the service reports a cancelled file dialog.
        TFileDialogService::ScopedResponder cancela(
            [](const TFileDialogRequest &) { return std::optional<QString>(); });
        TfrmNovaMensagem d;
        d.show();
        d.mmoMensagem->setPlainText(QStringLiteral("Fica"));
        QTest::mouseClick(d.btnAbrir, Qt::LeftButton);
        QCOMPARE(d.mmoMensagem->toPlainText(), QStringLiteral("Fica"));
        QTest::mouseClick(d.btnCancelar, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // Six is the number of messages the fixture starts with, so cancelling stored nothing.
        QCOMPARE(t->Valor("select count(*) from GER_MENSAGEM").toInt(), 6);
    }
};

OMBRIL_TEST(TestNovaMensagem)
#include "tst_NovaMensagem.moc"
