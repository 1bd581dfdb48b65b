/*
 * Drives the mail window TfrmCorreio with clicks and keys against a server seeded by
 * TCorreioTeste, then checks the grids, the message states stored on the server and the audit
 * tables. init builds a fresh fixture for every test function and data row. cleanup deletes the
 * window before the fixture, and janela is a QPointer, so a window that closed itself is not
 * deleted a second time. Abre opens the window, Pagina switches tabs by clicking the tab bar, Rec
 * is the inbox dataset, and t->Situacao reads a message's stored state: "N", "L", "E" or "D" in
 * these tests. Dialogs are answered by a TDialogResponder set up before the click that opens them,
 * or by t->resposta for confirmations.
 */
#include "CorreioTeste.h"

#include "Correio.h"
#include "NovaMensagem.h"
#include "TRelatorioCorreio.h"
#include "TestRegistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

// The mail window driven as a user drives it, against a real server.

class TestCorreio : public QObject
{
    Q_OBJECT
    std::unique_ptr<TCorreioTeste> t;
    // QPointer turns null when the window is destroyed; tests such as escapeClosesTheWindow rely
    // on that to prove the window was destroyed and not just hidden.
    QPointer<TfrmCorreio> janela;

    // The inbox's client dataset; its current row, parameters and pending changes are read
    // directly by the tests.
    TClientDataSet *Rec() { return t->geralBD->cdsMensagemRec; }

    // The mail's audit items, and each as "type:field:old>new".
    inline static const QString kRegistrosMensagem =
        QStringLiteral("select count(*) from GER_LOG_CADASTROS C join GER_LOG_CADASTROS_ITENS I on "
                       "I.LOG_CADASTROS = C.LOG_CADASTROS where C.TABELA = 'GER_MENSAGEM'");
    // Joins every audit item for GER_MENSAGEM as "type:field:old>new", separated by commas. A null
    // old value is written as empty, as in "A:SITUACAO_ORIGEM:>E".
    inline static const QString kAuditoriaMensagem = QStringLiteral(
        "select group_concat(C.TIPO_ALTERACAO || ':' || I.CAMPO || ':' || "
        "coalesce(I.VALOR_ANTERIOR, '') || '>' || I.VALOR_ATUAL, ',') from GER_LOG_CADASTROS C "
        "join GER_LOG_CADASTROS_ITENS I on I.LOG_CADASTROS = C.LOG_CADASTROS where C.TABELA = "
        "'GER_MENSAGEM'");

    // The window shown and active, its inbox grid holding the focus.
    void Abre()
    {
        janela = new TfrmCorreio;
        janela->show();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela));
        // Focus reaches the grid only after events are processed, so the check retries until it
        // does.
        QTRY_VERIFY(janela->grdEntrada->hasFocus());
    }

    // Reads the subject of the dataset's current row.
    QString Atual(TDataSet *cds) { return cds->FieldByName(QStringLiteral("ASSUNTO"))->AsString(); }

    void Pagina(int pagina)
    {
        auto *abas = janela->pgeCaixa->findChild<QTabBar *>();
        // Clicks the centre of the tab, as a user would, so the window's own tab-change handling
        // runs instead of a direct setCurrentIndex.
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(pagina).center());
        QCOMPARE(janela->pgeCaixa->currentIndex(), pagina);
    }

private slots:
    void init()
    {
        t = std::make_unique<TCorreioTeste>();
        QVERIFY(t->Prepara());
    }
    void cleanup()
    {
        // Deleting a null QPointer does nothing, so this step also holds when a test has already
        // closed the window.
        delete janela;
        t.reset();
    }

    void theInboxOpensOnTheOldestUnreadAndMarksWhatTheUserVisits()
    {
        Abre();
        QCOMPARE(janela->windowTitle(), QStringLiteral("Correio Eletrônico"));
        QCOMPARE(janela->grdEntrada->Titulos(),
                 (QStringList{"Lida", "Enviado por", "Assunto", "Data Mensagem", "Usuário origem",
                              "Usuário destino"}));
        // The last 30 days before the processing date, oldest first.
        QCOMPARE(Assuntos(janela->grdEntrada), (QStringList{"Lida", "Nova", "Outra nova"}));
        // The list starts with "Lida", which is already read, so the window opens on "Nova", the
        // oldest unread message.
        QCOMPARE(Atual(Rec()), QStringLiteral("Nova"));
        QCOMPARE(janela->mmoMensagem->toPlainText(), QStringLiteral("Oi Ana"));
        // Moving down with the grid focused marks the message read at once.
        QTest::keyClick(janela->grdEntrada, Qt::Key_Down);
        QCOMPARE(Atual(Rec()), QStringLiteral("Outra nova"));
        // The marking happens after the move, so the server state is polled until it becomes "L".
        QTRY_COMPARE(t->Situacao(QStringLiteral("Outra nova")), QStringLiteral("L"));
        QCOMPARE(janela->mmoMensagem->toPlainText(), QStringLiteral("Segunda mensagem"));
        // Moving while the memo has the focus changes nothing.
        janela->mmoMensagem->setFocus();
        QTRY_VERIFY(janela->mmoMensagem->hasFocus());
        // Moves the record with the memo focused; the short wait gives any posted marking time to
        // run, and "Nova" must still be "N".
        Rec()->Locate(QStringLiteral("ASSUNTO"), QStringLiteral("Nova"));
        QTest::qWait(50);
        QCOMPARE(t->Situacao(QStringLiteral("Nova")), QStringLiteral("N"));
        // A click on the row in the inbox grid marks it.
        const QRect celula = janela->grdEntrada->visualRect(janela->grdEntrada->model()->index(
            1, janela->grdEntrada->Modelo()->ColumnOfField(QStringLiteral("ASSUNTO"))));
        QTest::mouseClick(janela->grdEntrada->viewport(), Qt::LeftButton, {}, celula.center());
        QTRY_COMPARE(t->Situacao(QStringLiteral("Nova")), QStringLiteral("L"));
        // The grid shows "S" in the LIDA column for the row that was just clicked.
        QCOMPARE(janela->grdEntrada->Modelo()->RowDisplayText(
                     1, Rec()->FieldByName(QStringLiteral("LIDA"))),
                 QStringLiteral("S"));
    }

    void allMessagesGoBackTo1900()
    {
        Abre();
        // Checking "all" sets the start date to 1900-01-01, which brings in "Antiga", a message
        // older than the 30-day window.
        QTest::mouseClick(janela->ckbTodas, Qt::LeftButton);
        QCOMPARE(Assuntos(janela->grdEntrada),
                 (QStringList{"Antiga", "Lida", "Nova", "Outra nova"}));
        QCOMPARE(Rec()->Params().ParamByName(QStringLiteral("DataIni"))->AsDateTime(),
                 QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
        QTest::mouseClick(janela->ckbTodas, Qt::LeftButton);
        // Unchecking puts back the 30-day start of 2026-02-08, and the list returns to three
        // messages.
        QCOMPARE(Rec()->Params().ParamByName(QStringLiteral("DataIni"))->AsDateTime(),
                 QDateTime(QDate(2026, 2, 8), QTime(0, 0)));
        QCOMPARE(Assuntos(janela->grdEntrada).size(), 3);
    }

    // Each row gives whether the user holds function 342, the answer to the confirmation, and the
    // final state of "No lixo". Only a permitted Yes turns it into "D"; a No, or a disabled
    // button, leaves it "E".
    void deletingMovesThroughTheBoxes_data()
    {
        QTest::addColumn<bool>("permissao");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QString>("final");
        QTest::newRow("permitted, Yes") << true << int(mrYes) << "D";
        QTest::newRow("permitted, No") << true << int(mrNo) << "E";
        QTest::newRow("not permitted") << false << int(mrYes) << "E";
    }

    void deletingMovesThroughTheBoxes()
    {
        QFETCH(bool, permissao);
        QFETCH(int, resposta);
        QFETCH(QString, final);
        // Granting function 342 to user 7 is what enables deleting from the trash.
        if (permissao)
            QVERIFY(t->servidor->Seed(QStringLiteral(
                "INSERT INTO GER_FUNCAO_USUARIO (FUNCAO, USUARIO) VALUES (342, 7);")));
        // The answer every confirmation box will receive; it is set before the window opens.
        t->resposta = TModalResult(resposta);
        Abre();
        // Delete in the inbox: the current message goes to the trash.
        QCOMPARE(Atual(Rec()), QStringLiteral("Nova"));
        QTest::mouseClick(janela->btnExcluir, Qt::LeftButton);
        // Deleting from the inbox asks for nothing and needs no permission: the message just moves
        // to "E".
        QCOMPARE(t->Situacao(QStringLiteral("Nova")), QStringLiteral("E"));
        QVERIFY(!Assuntos(janela->grdEntrada).contains(QStringLiteral("Nova")));
        Pagina(TfrmCorreio::pgLixeira);
        QCOMPARE(Assuntos(janela->grdLixeira), (QStringList{"Nova", "No lixo"}));
        // In the trash the button's caption shows the required function number, 342.
        QCOMPARE(janela->btnExcluir->text(), QStringLiteral("Ex&cluir (342)"));
        QCOMPARE(janela->btnExcluir->isEnabled(), permissao);
        QVERIFY(Rec()->Locate(QStringLiteral("ASSUNTO"), QStringLiteral("No lixo")));
        QTest::mouseClick(janela->btnExcluir, Qt::LeftButton);
        QCOMPARE(t->Situacao(QStringLiteral("No lixo")), final);
        // The confirmation is only recorded when the button was enabled, that is, when permitted.
        if (permissao)
            QCOMPARE(t->Textos().last(),
                     QStringLiteral("Deseja excluir permanentemente esta mensagem?"));
        // Gone from every box, its row kept.
        if (final == QLatin1String("D")) {
            // A "D" message leaves the trash and does not return to the inbox, while its row stays
            // on the server with that state.
            QCOMPARE(Assuntos(janela->grdLixeira), QStringList{"Nova"});
            Pagina(TfrmCorreio::pgEntrada);
            QVERIFY(!Assuntos(janela->grdEntrada).contains(QStringLiteral("No lixo")));
        }
        Pagina(TfrmCorreio::pgEntrada);
        // Back in the inbox the caption loses the number and the button is enabled whatever the
        // permission.
        QCOMPARE(janela->btnExcluir->text(), QStringLiteral("Ex&cluir"));
        QVERIFY(janela->btnExcluir->isEnabled());
    }

    void deletingASentMessageHidesItForTheSenderOnly()
    {
        Abre();
        Pagina(TfrmCorreio::pgEnviados);
        QVERIFY(!janela->btnResponder->isEnabled());
        QCOMPARE(Assuntos(janela->grdEnviados), QStringList{"Enviada"});
        QCOMPARE(janela->grdEnviados->Titulo(1), QStringLiteral("Enviado para"));
        QCOMPARE(janela->mmoMensagem->toPlainText(), QStringLiteral("Para o Caio"));
        QTest::mouseClick(janela->btnExcluir, Qt::LeftButton);
        // Deleting from sent items sets only the sender's column, SITUACAO_ORIGEM, to "E". The
        // recipient's SITUACAO stays "N".
        QCOMPARE(t->Situacao(QStringLiteral("Enviada"), "SITUACAO_ORIGEM"), QStringLiteral("E"));
        QCOMPARE(t->Situacao(QStringLiteral("Enviada")), QStringLiteral("N"));
        QCOMPARE(Assuntos(janela->grdEnviados), QStringList());
    }

    // The composition opened by reply and forward, and what it holds.
    void replyAndForwardFillTheComposition_data()
    {
        QTest::addColumn<QString>("assunto");
        QTest::addColumn<bool>("encaminha");
        QTest::addColumn<QString>("para");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("corpo");
        QTest::newRow("reply, unsigned") << "Nova" << false << "BIA"
                                         << "RESPOSTA: Nova"
                                         << "Oi Ana\nBia Lima\nSegunda, 02/03/2026 10:00:00";
        // The message already carries its sender's signature.
        QTest::newRow("reply, signed") << "Lida" << false << "CAIO"
                                       << "RESPOSTA: Lida"
                                       << "Pode ver a nota?\nCaio Souza\nDomingo, 01/03/2026 "
                                          "09:00:00";
        // Forwarding from the inbox tests the sender's login.
        QTest::newRow("forward") << "Lida" << true << ""
                                 << "ENC.: Lida"
                                 << "Pode ver a nota?\nCaio Souza\nDomingo, 01/03/2026 09:00:00\n"
                                    "Caio Souza\nDomingo, 01/03/2026 09:00:00";
    }

    void replyAndForwardFillTheComposition()
    {
        QFETCH(QString, assunto);
        QFETCH(bool, encaminha);
        QFETCH(QString, para);
        QFETCH(QString, titulo);
        QFETCH(QString, corpo);
        Abre();
        // With the memo focused, moving the record below does not mark it read, as shown in the
        // first test.
        janela->mmoMensagem->setFocus();
        QVERIFY(Rec()->Locate(QStringLiteral("ASSUNTO"), assunto));
        const QDate antes = QDate::currentDate();
        QString visto, assuntoVisto, texto;
        TDialogResponder usuario;
        // The handler copies the composition's fields and cancels, so nothing is sent; Done
        // confirms that the dialog really appeared.
        usuario.Then<TfrmNovaMensagem>([&](TfrmNovaMensagem *d) {
            visto = d->edtPara->text();
            assuntoVisto = d->edtAssunto->text();
            texto = d->mmoMensagem->toPlainText();
            QTest::mouseClick(d->btnCancelar, Qt::LeftButton);
        });
        QTest::mouseClick(encaminha ? janela->btnEncaminhar : janela->btnResponder, Qt::LeftButton);
        QVERIFY(usuario.Done());
        QCOMPARE(visto, para);
        QCOMPARE(assuntoVisto, titulo);
        const QStringList linhas = texto.split(u'\n');
        // Two empty lines, the replying user's name and the moment.
        QCOMPARE(linhas.mid(0, 3), (QStringList{"", "", "Ana Souza"}));
        // The moment of the reply: today, or tomorrow once midnight passed.
        const auto dia = [&](const QDate &d) {
            return linhas.at(3).contains(QStringLiteral(", ") +
                                         d.toString(QStringLiteral("dd/MM/yyyy")));
        };
        QVERIFY2(dia(antes) || dia(QDate::currentDate()), qPrintable(linhas.at(3)));
        QCOMPARE(linhas.at(4), QStringLiteral("-------------- MENSAGEM ORIGINAL --------------"));
        QCOMPARE(linhas.mid(5).join(u'\n'), corpo);
    }

    // A sender whose name is empty: the empty name is never "already
    // there", so the original message gets its signature block.
    void anEmptySenderNameStillSignsTheOriginal_data()
    {
        QTest::addColumn<QString>("assunto");
        QTest::addColumn<bool>("encaminha");
        QTest::addColumn<QString>("para");
        QTest::addColumn<QString>("corpo");
        // Eva (11) has no name: the reply tests her name.
        QTest::newRow("reply, sender without a name") << "Sem nome" << false << "EVA"
                                                      << "Oi\n\nSexta, 06/03/2026 12:00:00";
        // Fred (12) became a user after the user list was read: forwarding
        // from the inbox tests the sender's login, which is not known yet.
        QTest::newRow("forward, sender's login not known yet")
            << "Do Fred" << true << ""
            << "Ola\nFred Alves\nSexta, 06/03/2026 12:30:00";
    }

    void anEmptySenderNameStillSignsTheOriginal()
    {
        QFETCH(QString, assunto);
        QFETCH(bool, encaminha);
        QFETCH(QString, para);
        QFETCH(QString, corpo);
        // Replaces the fixture made by init with one whose Prepara also seeds Eva and her message.
        // The first fixture is destroyed by the assignment.
        t = std::make_unique<TCorreioTeste>();
        QVERIFY(t->Prepara(QStringLiteral(
            "INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME, ATIVO) VALUES (11, 'EVA', NULL, 'S');"
            "INSERT INTO GER_MENSAGEM (DTA_MENSAGEM, USUARIO_ORIGEM, USUARIO_DESTINO, ASSUNTO, "
            "MENSAGEM, SITUACAO) VALUES (julianday('2026-03-06 12:00:00'), 11, 7, 'Sem nome', "
            "'Oi', 'L');")));
        // Fred is seeded after Prepara, so he is missing from the user list read at that point.
        QVERIFY(t->servidor->Seed(QStringLiteral(
            "INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME, ATIVO) VALUES (12, 'FRED', 'Fred "
            "Alves', 'S');"
            "INSERT INTO GER_MENSAGEM (DTA_MENSAGEM, USUARIO_ORIGEM, USUARIO_DESTINO, ASSUNTO, "
            "MENSAGEM, SITUACAO) VALUES (julianday('2026-03-06 12:30:00'), 12, 7, 'Do Fred', "
            "'Ola', 'L');")));
        Abre();
        janela->mmoMensagem->setFocus();
        QVERIFY(Rec()->Locate(QStringLiteral("ASSUNTO"), assunto));
        QString visto, texto;
        TDialogResponder usuario;
        usuario.Then<TfrmNovaMensagem>([&](TfrmNovaMensagem *d) {
            visto = d->edtPara->text();
            texto = d->mmoMensagem->toPlainText();
            QTest::mouseClick(d->btnCancelar, Qt::LeftButton);
        });
        QTest::mouseClick(encaminha ? janela->btnEncaminhar : janela->btnResponder, Qt::LeftButton);
        QVERIFY(usuario.Done());
        QCOMPARE(visto, para);
        const QStringList linhas = texto.split(u'\n');
        QCOMPARE(linhas.at(4), QStringLiteral("-------------- MENSAGEM ORIGINAL --------------"));
        QCOMPARE(linhas.mid(5).join(u'\n'), corpo);
    }

    // A state change the server refuses leaves no audit record of it; once
    // stored, the change has its record.
    void aRefusedStateChangeKeepsNoAuditRecord()
    {
        // The trigger aborts every update of GER_MENSAGEM, so any state change is refused.
        QVERIFY(t->servidor->Seed(
            QStringLiteral("CREATE TRIGGER TR_MENSAGEM_TRAVADA BEFORE UPDATE ON GER_MENSAGEM "
                           "BEGIN SELECT RAISE(ABORT, 'mensagem travada'); END;")));
        const QString registros = QStringLiteral(
            "select count(*) from GER_LOG_CADASTROS C join GER_LOG_CADASTROS_ITENS I on "
            "I.LOG_CADASTROS = C.LOG_CADASTROS where C.TABELA = 'GER_MENSAGEM'");
        Abre();
        QCOMPARE(Atual(Rec()), QStringLiteral("Nova"));
        QTest::mouseClick(janela->btnExcluir, Qt::LeftButton);
        // The refused change leaves the state at "N", writes no audit rows and leaves no
        // transaction open.
        QCOMPARE(t->Situacao(QStringLiteral("Nova")), QStringLiteral("N"));
        QCOMPARE(t->Valor(registros).toInt(), 0);
        QVERIFY(!dmConexao->EmTransacao());
        // The row shows what is stored, nothing of the refused change left
        // to be applied later.
        QCOMPARE(Rec()->State(), dsBrowse);
        QCOMPARE(Rec()->ChangeCount(), 0);
        QCOMPARE(Rec()->FieldByName(QStringLiteral("SITUACAO"))->AsString(), QStringLiteral("N"));
        // Once the cause is gone a change goes through with its record.
        QVERIFY(t->servidor->Seed(QStringLiteral("DROP TRIGGER TR_MENSAGEM_TRAVADA;")));
        Pagina(TfrmCorreio::pgEnviados);
        QTest::mouseClick(janela->btnExcluir, Qt::LeftButton);
        QCOMPARE(t->Situacao(QStringLiteral("Enviada"), "SITUACAO_ORIGEM"), QStringLiteral("E"));
        QCOMPARE(t->Valor(QStringLiteral("select group_concat(C.TIPO_ALTERACAO || ':' || "
                                         "I.CAMPO || ':' || coalesce(I.VALOR_ANTERIOR, '') || "
                                         "'>' || I.VALOR_ATUAL, ',') from GER_LOG_CADASTROS C "
                                         "join GER_LOG_CADASTROS_ITENS I on I.LOG_CADASTROS = "
                                         "C.LOG_CADASTROS where C.TABELA = 'GER_MENSAGEM'"))
                     .toString(),
                 QStringLiteral("A:SITUACAO_ORIGEM:>E"));
        QVERIFY(!dmConexao->EmTransacao());
        // A later change in the inbox stores itself alone.
        Pagina(TfrmCorreio::pgEntrada);
        QVERIFY(Rec()->Locate(QStringLiteral("ASSUNTO"), QStringLiteral("Nova")));
        QTest::mouseClick(janela->btnExcluir, Qt::LeftButton);
        QCOMPARE(t->Situacao(QStringLiteral("Nova")), QStringLiteral("E"));
        // Two items: the one from the sent message and the one from this inbox delete. Nothing
        // from the refused attempt is left over.
        QCOMPARE(t->Valor(registros).toInt(), 2);
        QCOMPARE(Rec()->ChangeCount(), 0);
    }

    // A marking the server refuses leaves the row as it is stored, in
    // browse state: once the cause is gone, the next marking stores only
    // what the user then visits, each change with its record, and never
    // the refused one without its record.
    void aRefusedMarkingLeavesTheRowAsStored()
    {
        // This trigger refuses only updates that set SITUACAO to "L", so marking as read fails and
        // other changes go through.
        QVERIFY(t->servidor->Seed(QStringLiteral(
            "CREATE TRIGGER TR_LEITURA_TRAVADA BEFORE UPDATE ON GER_MENSAGEM WHEN "
            "NEW.SITUACAO = 'L' BEGIN SELECT RAISE(ABORT, 'leitura travada'); END;")));
        Abre();
        QCOMPARE(Atual(Rec()), QStringLiteral("Nova"));
        QTest::keyClick(janela->grdEntrada, Qt::Key_Down);
        QCOMPARE(Atual(Rec()), QStringLiteral("Outra nova"));
        // The marking runs once the move is done.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(t->Situacao(QStringLiteral("Outra nova")), QStringLiteral("N"));
        QCOMPARE(Rec()->State(), dsBrowse);
        QCOMPARE(Rec()->ChangeCount(), 0);
        QCOMPARE(Rec()->FieldByName(QStringLiteral("SITUACAO"))->AsString(), QStringLiteral("N"));
        QCOMPARE(t->Valor(kRegistrosMensagem).toInt(), 0);
        QVERIFY(!dmConexao->EmTransacao());

        QVERIFY(t->servidor->Seed(QStringLiteral("DROP TRIGGER TR_LEITURA_TRAVADA;")));
        // Moving back up marks "Nova". "Outra nova" stays "N" because the refused marking is not
        // retried, and the audit holds only "A:SITUACAO:N>L".
        QTest::keyClick(janela->grdEntrada, Qt::Key_Up);
        QCOMPARE(Atual(Rec()), QStringLiteral("Nova"));
        QTRY_COMPARE(t->Situacao(QStringLiteral("Nova")), QStringLiteral("L"));
        QCOMPARE(t->Situacao(QStringLiteral("Outra nova")), QStringLiteral("N"));
        QCOMPARE(t->Valor(kAuditoriaMensagem).toString(), QStringLiteral("A:SITUACAO:N>L"));
        QCOMPARE(Rec()->ChangeCount(), 0);
    }

    void twoUsersExchangeMail()
    {
        Abre();
        // Ana writes to Bia.
        {
            TDialogResponder ana;
            ana.Then<TfrmNovaMensagem>([&](TfrmNovaMensagem *d) {
                // The recipient is typed as the lowercase login "bia"; the stored row must read
                // "7>8:N", from user 7 to user 8, still unread.
                QTest::keyClicks(d->edtPara, QStringLiteral("bia"));
                QTest::keyClicks(d->edtAssunto, QStringLiteral("Almoco"));
                // Moving to the start puts the typed text before the prefilled signature, which
                // the stored body must follow with "\n\nAna Souza\n".
                d->mmoMensagem->moveCursor(QTextCursor::Start);
                QTest::keyClicks(d->mmoMensagem, QStringLiteral("Vamos as 12h?"));
                QTest::mouseClick(d->btnEnviar, Qt::LeftButton);
            });
            QTest::mouseClick(janela->btnNova, Qt::LeftButton);
            QVERIFY(ana.Done());
        }
        QCOMPARE(t->Valor("select USUARIO_ORIGEM || '>' || USUARIO_DESTINO || ':' || SITUACAO from "
                          "GER_MENSAGEM where ASSUNTO = 'Almoco'")
                     .toString(),
                 QStringLiteral("7>8:N"));
        QVERIFY(t->Valor("select MENSAGEM from GER_MENSAGEM where ASSUNTO = 'Almoco'")
                    .toString()
                    .startsWith(QStringLiteral("Vamos as 12h?\n\nAna Souza\n")));
        // The window is deleted before switching users, so the next Abre builds a new window that
        // reads the other user's mail.
        delete janela;

        // Bia reads it (her processing date is today, so it is in her last
        // 30 days) and replies.
        t->Entra(8, QStringLiteral("Bia Lima"));
        Aplicacao->SetDataProcessamento(QDateTime(QDate::currentDate(), QTime(0, 0)));
        Abre();
        QCOMPARE(Atual(Rec()), QStringLiteral("Almoco"));
        QTest::mouseClick(
            janela->grdEntrada->viewport(), Qt::LeftButton, {},
            janela->grdEntrada->visualRect(janela->grdEntrada->currentIndex()).center());
        QTRY_COMPARE(t->Situacao(QStringLiteral("Almoco")), QStringLiteral("L"));
        {
            TDialogResponder bia;
            bia.Then<TfrmNovaMensagem>([&](TfrmNovaMensagem *d) {
                d->mmoMensagem->moveCursor(QTextCursor::Start);
                QTest::keyClicks(d->mmoMensagem, QStringLiteral("Pode ser."));
                QTest::mouseClick(d->btnEnviar, Qt::LeftButton);
            });
            QTest::mouseClick(janela->btnResponder, Qt::LeftButton);
            QVERIFY(bia.Done());
        }
        // Bia's sent items hold the reply at once.
        Pagina(TfrmCorreio::pgEnviados);
        QCOMPARE(Assuntos(janela->grdEnviados), QStringList{"RESPOSTA: Almoco"});
        delete janela;

        // Ana finds the reply unread and deletes it.
        t->Entra(7, QStringLiteral("Ana Souza"));
        Aplicacao->SetDataProcessamento(QDateTime(QDate::currentDate(), QTime(0, 0)));
        Abre();
        QCOMPARE(Atual(Rec()), QStringLiteral("RESPOSTA: Almoco"));
        // ENVIADOPOR shows the sender's login, not the name.
        QCOMPARE(Rec()->FieldByName(QStringLiteral("ENVIADOPOR"))->AsString(),
                 QStringLiteral("BIA"));
        QTest::mouseClick(janela->btnExcluir, Qt::LeftButton);
        QCOMPARE(t->Situacao(QStringLiteral("RESPOSTA: Almoco")), QStringLiteral("E"));
    }

    void printingPreviewsTheCurrentMessage()
    {
        // Sixty copies of "palavra" separated by single spaces, 479 characters, which is too long
        // for one printed line.
        const QString longa = QStringLiteral("palavra ").repeated(60).trimmed();
        QVERIFY(t->servidor->Seed(
            QStringLiteral("UPDATE GER_MENSAGEM SET MENSAGEM = 'Primeira linha' || char(10) || "
                           "'%1' WHERE ASSUNTO = 'Nova';")
                .arg(longa)));
        Abre();
        TDialogResponder usuario;
        // Rejecting the preview closes it; the report it showed stays available through
        // UltimoRelatorio.
        usuario.Then<QPrintPreviewDialog>([](QPrintPreviewDialog *d) { d->reject(); });
        QTest::mouseClick(janela->btnImprimeEmail, Qt::LeftButton);
        QVERIFY(usuario.Done());
        const TRelatorioCorreio *r = janela->UltimoRelatorio();
        QVERIFY(r);
        QCOMPARE(r->TituloParte, QStringLiteral("Mensagem Recebida"));
        QCOMPARE(r->De, QStringLiteral("Bia Lima"));
        QCOMPARE(r->Para, QStringLiteral("Ana Souza"));
        QCOMPARE(r->Assunto, QStringLiteral("Nova"));
        QCOMPARE(r->EnviadoEm, QStringLiteral("Segunda, 02/03/2026 10:00:00"));
        QCOMPARE(r->NomeEmpresa, QStringLiteral("Matriz"));
        QCOMPARE(r->NomeUsuario, QStringLiteral("Ana Souza"));
        // The long paragraph is wrapped into several rows, each within the
        // text column, and no word is lost or split.
        QCOMPARE(r->Linhas.first(), QStringLiteral("Primeira linha"));
        QVERIFY(r->Linhas.size() > 2);
        // The dataset holds one record per printed line.
        QCOMPARE(janela->cdsMensagem->RecordCount(), r->Linhas.size());
        // Joining the wrapped lines with spaces must give the paragraph back exactly, so no word
        // was lost or split.
        QCOMPARE(r->Linhas.mid(1).join(u' '), longa);
        // Every line except the first and the last must be longer than 20 characters; the last one
        // may be a short remainder.
        for (const QString &l : r->Linhas.mid(1, r->Linhas.size() - 2))
            QVERIFY(l.size() > 20);
        // The same pages go to a PDF file.
        QTemporaryDir pasta;
        QPdfWriter pdf(pasta.filePath(QStringLiteral("mensagem.pdf")));
        // The PDF goes into a temporary directory that is removed when pasta goes out of scope.
        QCOMPARE(r->Imprime(&pdf), 1);
    }

    void printingNothingWarns()
    {
        // Removes every message Ana sent, leaving the sent tab empty.
        QVERIFY(t->servidor->Seed(
            QStringLiteral("DELETE FROM GER_MENSAGEM WHERE USUARIO_ORIGEM = 7;")));
        Abre();
        Pagina(TfrmCorreio::pgEnviados);
        QTest::mouseClick(janela->btnImprimeEmail, Qt::LeftButton);
        // Printing with no current message shows only this warning and builds no report.
        QCOMPARE(t->Textos(), QStringList{"Mensagem a ser impressa não encontrada!"});
        QVERIFY(!janela->UltimoRelatorio());
    }

    void insideTheWorkAreaItsSubWindowGoesWithIt()
    {
        QMdiArea area;
        janela = new TfrmCorreio;
        // The sub-window is tracked with a QPointer so its destruction can be observed.
        QPointer<QMdiSubWindow> sub = area.addSubWindow(janela);
        area.show();
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTest::mouseClick(janela->btnFechar, Qt::LeftButton);
        // Clicking the close button destroys both the sub-window and the form, so both pointers
        // become null and cleanup has nothing to delete.
        QTRY_VERIFY(sub.isNull());
        QVERIFY(janela.isNull());
    }

    void escapeClosesTheWindow()
    {
        Abre();
        // Escape on the grid must destroy the window, not just hide it.
        QTest::keyClick(janela->grdEntrada, Qt::Key_Escape);
        QTRY_VERIFY(janela.isNull());
    }
};

OMBRIL_TEST(TestCorreio)
#include "tst_Correio.moc"
