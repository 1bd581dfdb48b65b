/*
 * Tests the password change from the data module (TdmSenhaFrm) up to the window (TfrmMntSenha),
 * against a test database seeded for user 7. Each case calls Prepara first. Prepara writes four
 * earlier passwords and the head office's policy, then signs the session in as that user. The
 * cases then read the policy with PreparaSenha, send a TTrocaSenha through TrocaSenha and end with
 * FinalizaMntSenha, or drive the window by calls or keystrokes. The reply, the stored rows and the
 * session's password are checked afterwards. Messages shown to the user pile up in t->Textos() in
 * the order shown, so the dialog cases read them by index or from a count taken earlier.
 */
#include "EntradaTeste.h"

#include "TestRegistry.h"
#include "TrevaskUtils.h"
#include "udmConexao.h"
#include "udmGeral.h"
#include "udmSenhaFrm.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// The password change: the current password checked by the server, the
// policy's strength and history, and what is stored.

class TestTrocaSenha : public QObject
{
    Q_OBJECT
    std::unique_ptr<TEntradaTeste> t;

    // Ana signed in, with four earlier passwords in her history (newest
    // last) and the policy of the head office set as given.
    void Prepara(const QString &criterio)
    {
        // All the seed statements go into one string, which runs together with the policy updates
        // in a single t->Prepara call.
        QString historico;
        const QStringList antigas = {QStringLiteral("Velha.1a"), QStringLiteral("Velha.2a"),
                                     QStringLiteral("Velha.3a"), QStringLiteral("Velha.4a")};
        // Each entry is dated 10 - i days back, so Velha.1a is 10 days old and Velha.4a is 7 days
        // old. The list is written oldest first. Each password is stored through Cript, the same
        // form the history checks below look for.
        for (int i = 0; i < antigas.size(); ++i)
            historico += QStringLiteral("INSERT INTO GER_USUARIO_HISTORICO (USUARIO, DTA_SENHA, "
                                        "SENHA) VALUES (7, julianday('now', '-%1 days'), '%2');")
                             .arg(10 - i)
                             .arg(Cript(antigas.at(i)));
        // A new test entry is made on every call. The previous one, if any, is released here.
        t = std::make_unique<TEntradaTeste>();
        // The criterion goes in as text exactly as the row gives it, so "1.0" reaches the server
        // unchanged. The first-access flag 'S' and a fixed old change date make a stored change
        // visible in both columns.
        QVERIFY(t->Prepara(historico +
                           QStringLiteral("UPDATE GER_REVENDA SET CRITERIO_SEGURANCA_SENHA = '%1', "
                                          "USA_CONTROLE_SENHAS = 'S', NRO_SENHAS_UTILIZADAS = 3 "
                                          "WHERE EMPRESA = 1 AND REVENDA = 1;"
                                          "UPDATE GER_USUARIO SET ALTERA_SENHA_PRIMEIRO_ACESSO = "
                                          "'S', DTA_ULT_TROCA_SENHA = julianday('2020-01-01') "
                                          "WHERE USUARIO = 7;")
                               .arg(criterio)));
        // Signed in by the session's fields, as the sign-in leaves them.
        Aplicacao->SetUsuario(7);
        // The user number here must match the USUARIO = 7 rows seeded above.
        Aplicacao->SetBancoDados(QStringLiteral("ORACLE"));
    }

    // The stored column holds the encrypted form. Decrypting it lets the checks compare against
    // the plain passwords typed in the case.
    QString SenhaGuardada() const
    {
        return DLL_DeCript(
            t->Valor(QStringLiteral("select SENHA from GER_USUARIO where USUARIO = 7")).toString());
    }

    // Today's date when the case began: a date the database wrote during
    // the case lies from it to today (midnight may pass in between).
    QDate inicioCaso;

    // The accepted range is inclusive at both ends. A case that starts late on one day and writes
    // just after midnight still passes, because today is then one day past inicioCaso.
    bool DataDoCaso(const QString &iso) const
    {
        const QDate d = QDate::fromString(iso, Qt::ISODate);
        return d >= inicioCaso && d <= QDate::currentDate();
    }

private slots:
    // The start date is taken before each case runs, so DataDoCaso has its lower bound.
    void init() { inicioCaso = QDate::currentDate(); }
    // Releasing the test entry after each case means the next case's Prepara starts from a new
    // database.
    void cleanup() { t.reset(); }

    // Each row gives the criterion as stored text, the current and new passwords typed, the
    // expected message and whether the change must be stored.
    void aChangeIsCheckedAgainstThePolicy_data()
    {
        QTest::addColumn<QString>("criterio");
        QTest::addColumn<QString>("atual");
        QTest::addColumn<QString>("nova");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("troca");
        // The same success text is expected from every accepted row.
        const QString sucesso = QStringLiteral("Senha alterada com sucesso.");
        // With criterion 0, a current password that differs from the stored one only in letter
        // case is accepted. The rows with 1 or 1.0 refuse the same input.
        QTest::newRow("current typed in other case, no criterion")
            << "0"
            << "SEGREDO1"
            << "Nova.Senha9" << sucesso << true;
        QTest::newRow("wrong current")
            << "0"
            << "Errada1"
            << "Nova.Senha9" << QStringLiteral("Senha atual não é válida.") << false;
        QTest::newRow("current in other case with a criterion")
            << "1"
            << "SEGREDO1"
            << "Nova.Senha9" << QStringLiteral("Senha atual não é válida.") << false;
        // A criterion written with decimals is a criterion on both sides:
        // the server compares the current password in its case, and the
        // client asks for the strength.
        QTest::newRow("current in other case with a criterion written 1.0")
            << "1.0"
            << "SEGREDO1"
            << "Nova.Senha9" << QStringLiteral("Senha atual não é válida.") << false;
        // "abcdefgh" has only lower-case letters. It is refused for medium even though the
        // criterion was written with decimals, because the text is read as a number.
        QTest::newRow("weak where a criterion written 1.0 asks medium")
            << "1.0" << kSenhaTeste << "abcdefgh"
            << QStringLiteral("Nível mínimo de segurança da senha exigido deve ser igual ou "
                              "superior a [Média]")
            << false;
        // A new password made only of spaces counts as blank.
        QTest::newRow("blank new") << "0" << kSenhaTeste << "   "
                                   << QStringLiteral("Senha não pode estar em branco.") << false;
        // Seven characters, three classes: medium.
        QTest::newRow("medium where strong is asked")
            << "2" << kSenhaTeste << "Abcdef1"
            << QStringLiteral("Nível mínimo de segurança da senha exigido deve ser igual ou "
                              "superior a [Forte]")
            << false;
        QTest::newRow("weak where medium is asked")
            << "1" << kSenhaTeste << "abcdefgh"
            << QStringLiteral("Nível mínimo de segurança da senha exigido deve ser igual ou "
                              "superior a [Média]")
            << false;
        // Velha.3a is one of the three newest entries (2a, 3a and 4a), so the limit of 3 refuses
        // it.
        QTest::newRow("the second newest again")
            << "0" << kSenhaTeste << "Velha.3a"
            << QStringLiteral("A nova senha não pode ser igual a uma das últimas [3] senhas já "
                              "utilizadas.")
            << false;
        // Only the three newest count.
        QTest::newRow("the fourth newest again")
            << "0" << kSenhaTeste << "Velha.1a" << sucesso << true;
    }

    // One row's whole path runs here: seed the database, read the policy, send the request, check
    // the reply, then check the stored rows.
    void aChangeIsCheckedAgainstThePolicy()
    {
        QFETCH(QString, criterio);
        QFETCH(QString, atual);
        QFETCH(QString, nova);
        QFETCH(QString, mensagem);
        QFETCH(bool, troca);
        Prepara(criterio);
        TdmSenhaFrm dm;
        // The policy read back must reflect the seeded row. The next three checks prove that
        // before the change is attempted.
        const auto politica = dm.PreparaSenha();
        // The text is turned into a number before comparing, so "0" becomes 0.0 and "1.0" becomes
        // 1.0. Both must match what PreparaSenha parsed.
        QCOMPARE(politica->ForcaSenha, criterio.toDouble());
        QCOMPARE(politica->UsaControleSenhas, QStringLiteral("S"));
        QCOMPARE(politica->NroSenhas, 3.0);
        // The request is filled from the policy just read, as the window does, and the typed
        // passwords are added to it.
        TTrocaSenha pedido;
        pedido.ForcaSenha = politica->ForcaSenha;
        pedido.NroSenhas = politica->NroSenhas;
        pedido.UsaControleSenhas = politica->UsaControleSenhas;
        pedido.SenhaAtual = atual;
        pedido.SenhaNova = nova;
        const auto resposta = dm.TrocaSenha(pedido);
        QCOMPARE(resposta->MensagemErro, mensagem);
        QCOMPARE(resposta->Ok, troca);
        // A stored change must end with action arNone, and a refusal with arRetry, so the window
        // asks again.
        QCOMPARE(resposta->Acao, troca ? arNone : arRetry);
        // The maintenance ends before the stored rows below are read.
        dm.FinalizaMntSenha();
        if (troca) {
            // Stored with the case typed, dated by the database, the first
            // access done, and remembered in the history.
            QCOMPARE(SenhaGuardada(), nova);
            QCOMPARE(t->Valor(QStringLiteral("select ALTERA_SENHA_PRIMEIRO_ACESSO from "
                                             "GER_USUARIO where USUARIO = 7")),
                     QVariant(QStringLiteral("N")));
            const QString data = t->Valor(QStringLiteral("select date(DTA_ULT_TROCA_SENHA) from "
                                                         "GER_USUARIO where USUARIO = 7"))
                                     .toString();
            QVERIFY2(DataDoCaso(data), qPrintable(data));
            // Velha.1a is already in the seeded history, so storing it again leaves two matching
            // rows. Any other new password leaves exactly one.
            QCOMPARE(t->Valor(QStringLiteral("select count(*) from GER_USUARIO_HISTORICO where "
                                             "USUARIO = 7 and SENHA = '%1'")
                                  .arg(Cript(nova)))
                         .toInt(),
                     nova == u"Velha.1a" ? 2 : 1);
        } else {
            // On refusal, both the stored password and the first-access flag must be unchanged.
            QCOMPARE(SenhaGuardada(), kSenhaTeste);
            QCOMPARE(t->Valor(QStringLiteral("select ALTERA_SENHA_PRIMEIRO_ACESSO from "
                                             "GER_USUARIO where USUARIO = 7")),
                     QVariant(QStringLiteral("S")));
        }
    }

    // Three clicks each add one message: a wrong current password, a confirmation that does not
    // match, and finally a correct change. Each message is checked at its position in t->Textos().
    void theDialogKeepsTheNewPasswordOnlyOnceStored()
    {
        Prepara(QStringLiteral("0"));
        // The session's password is set first, so a refused change can be shown to leave it alone.
        Aplicacao->SetsPbSenhaUsuario(kSenhaTeste);
        TfrmMntSenha janela;
        janela.FormShow();
        // A refused change leaves the session's password as it was.
        janela.edtSenhaAtual->setText(QStringLiteral("Errada1"));
        janela.edtNovaSenha->setText(QStringLiteral("Nova.Senha9"));
        janela.edtConfirmacao->setText(QStringLiteral("Nova.Senha9"));
        janela.btnOkClick();
        QCOMPARE(t->Textos().value(0), QStringLiteral("Senha atual não é válida."));
        QCOMPARE(Aplicacao->sPbSenhaUsuario(), kSenhaTeste);
        // The current password is still wrong here, yet the mismatch message is the one recorded.
        // So the confirmation is checked before any server check.
        janela.edtConfirmacao->setText(QStringLiteral("Outra.Senha9"));
        janela.btnOkClick();
        QCOMPARE(t->Textos().value(1),
                 QStringLiteral("\"Senha\" e \"Confirma senha\" devem ser iguais."));
        janela.edtSenhaAtual->setText(kSenhaTeste);
        janela.edtConfirmacao->setText(QStringLiteral("Nova.Senha9"));
        janela.btnOkClick();
        QCOMPARE(t->Textos().value(2), QStringLiteral("Senha alterada com sucesso."));
        QCOMPARE(Aplicacao->sPbSenhaUsuario(), QStringLiteral("Nova.Senha9"));
        // The dialog reports Accepted only after the successful third click.
        QCOMPARE(janela.result(), int(QDialog::Accepted));
    }

    // The user changes the password in the window as at the keyboard: the
    // server stores it. The client's own writes of a stored password, the
    // dataset's included, are refused first.
    void theWindowChangesThePasswordThroughTheServer()
    {
        // First, three client-side writes of the stored password must fail and leave the stored
        // value as it was. Then the real change goes through the window.
        Prepara(QStringLiteral("0"));
        Aplicacao->SetsPbSenhaUsuario(kSenhaTeste);
        const QString guardada = Cript(kSenhaTeste);
        const QString intrusa = Cript(QStringLiteral("Invasor.99"));
        QCOMPARE(
            t->Valor(QStringLiteral("select SENHA from GER_USUARIO where USUARIO = 7")).toString(),
            guardada);
        // ExecutaDML must return false both for a direct update of the password and for an insert
        // into its history.
        QVERIFY(!dmConexao->ExecutaDML(
            QStringLiteral("update GER_USUARIO set SENHA = '%1' where USUARIO = 7").arg(intrusa)));
        QVERIFY(!dmConexao->ExecutaDML(
            QStringLiteral("insert into GER_USUARIO_HISTORICO (USUARIO, DTA_SENHA, SENHA) "
                           "values (7, sysdate, '%1')")
                .arg(intrusa)));
        {
            // The block limits the data module's life. It is destroyed before the window below
            // opens.
            TdmSenhaFrm dm;
            dm.PreparaSenha();
            TClientDataSet *cds = dmGeral->cdsUsuarioConAlt;
            QVERIFY(cds->Locate(QStringLiteral("USUARIO"), 7));
            TField *senha = cds->FieldByName(QStringLiteral("SENHA"));
            // The field is widened before editing, so its declared size does not cut off the
            // encrypted value set next.
            senha->SetSize(200);
            cds->Edit();
            senha->SetAsString(intrusa);
            cds->Post();
            // The server refuses the row: one error, nothing stored.
            QCOMPARE(cds->ApplyUpdates(0), 1);
            // Cancelling drops the refused edit still held in the dataset before the maintenance
            // is closed.
            cds->CancelUpdates();
            dm.FinalizaMntSenha();
        }
        QCOMPARE(
            t->Valor(QStringLiteral("select SENHA from GER_USUARIO where USUARIO = 7")).toString(),
            guardada);
        // Messages already shown are counted, so the check below sees only what the window adds.
        const qsizetype avisos = t->Textos().size();

        TfrmMntSenha janela;
        janela.show();
        // Real keystrokes and a mouse click go through the window's own signal handling, not
        // through direct calls.
        QTest::keyClicks(janela.edtSenhaAtual, kSenhaTeste);
        QTest::keyClicks(janela.edtNovaSenha, QStringLiteral("Nova.Senha9"));
        QTest::keyClicks(janela.edtConfirmacao, QStringLiteral("Nova.Senha9"));
        QTest::mouseClick(janela.btnOk, Qt::LeftButton);
        QCOMPARE(t->Textos().mid(avisos),
                 QStringList{QStringLiteral("Senha alterada com sucesso.")});
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(SenhaGuardada(), QStringLiteral("Nova.Senha9"));
        QCOMPARE(t->Valor(QStringLiteral("select count(*) from GER_USUARIO_HISTORICO where "
                                         "USUARIO = 7 and SENHA = '%1'")
                              .arg(Cript(QStringLiteral("Nova.Senha9"))))
                     .toInt(),
                 1);
        // The change date and the first-access flag are read as one string, such as "YYYY-MM-DDN".
        // chopped(1) then leaves only the date.
        const QString dataEPrimeiro =
            t->Valor(QStringLiteral("select date(DTA_ULT_TROCA_SENHA) || ALTERA_SENHA_"
                                    "PRIMEIRO_ACESSO from GER_USUARIO where USUARIO = 7"))
                .toString();
        QVERIFY2(dataEPrimeiro.endsWith(u'N') && DataDoCaso(dataEPrimeiro.chopped(1)),
                 qPrintable(dataEPrimeiro));
        QCOMPARE(Aplicacao->sPbSenhaUsuario(), QStringLiteral("Nova.Senha9"));
        // The user signs in with it from now on.
        QVERIFY(dmGeral->ValidaSenhaUsuario(7, QStringLiteral("Nova.Senha9")));
    }

    // Each row gives the typed password, which of the three panels must be visible, and the text
    // expected on the highest visible one.
    void theStrengthShowsWhileTyping_data()
    {
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("fraca");
        QTest::addColumn<bool>("media");
        QTest::addColumn<bool>("forte");
        QTest::addColumn<QString>("texto");
        // With nothing typed, no panel is visible. The expected text is then the weak panel's
        // text, which must be empty.
        QTest::newRow("empty") << "" << false << false << false << "";
        QTest::newRow("weak") << "abc" << true << false << false << "Fraca";
        QTest::newRow("medium") << "Abcdef1" << true << true << false << "Media";
        QTest::newRow("strong") << "Abcdef1!" << true << true << true << "Forte";
    }

    void theStrengthShowsWhileTyping()
    {
        QFETCH(QString, senha);
        QFETCH(bool, fraca);
        QFETCH(bool, media);
        QFETCH(bool, forte);
        QFETCH(QString, texto);
        Prepara(QStringLiteral("0"));
        TfrmMntSenha janela;
        janela.show();
        QTest::keyClicks(janela.edtNovaSenha, senha);
        QCOMPARE(janela.pnlFraca->isVisible(), fraca);
        QCOMPARE(janela.pnlMedia->isVisible(), media);
        QCOMPARE(janela.pnlForte->isVisible(), forte);
        // The shown text comes from the highest visible panel. The strong panel is checked first,
        // then the medium one, then the weak one.
        const QString mostrado = forte   ? janela.pnlForte->text()
                                 : media ? janela.pnlMedia->text()
                                         : janela.pnlFraca->text();
        QCOMPARE(mostrado, texto);
        // The window is closed without a change, so nothing is stored.
        janela.reject();
    }
};

OMBRIL_TEST(TestTrocaSenha)
#include "tst_TrocaSenha.moc"
