#include "DBCheckBox.h"
#include "DBEditNumero.h"
#include "DatePicker.h"
#include "DialogResponder.h"
#include "EditNumero.h"
#include "FormatSettings.h"
#include "Login.h"
#include "MenuTeste.h"
#include "MntAmbiente.h"
#include "MntSenha.h"
#include "Sobre.h"
#include "TCalculadora.h"
#include "TClientDataSet.h"
#include "TDBEdit.h"
#include "TDataSet.h"
#include "TDataSnapConnection.h"
#include "TDataSource.h"
#include "TSQLMonitor.h"
#include "TTimer.h"
#include "TestRegistry.h"
#include "Unit1.h"
#include "cxCurrencyCalcEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The main window's commands, signed in as BETO in dealership 1.1, against
// a real server: each fixed command with its row in the menu log, the
// variable items that start outside programs, the menu builder, the
// right-click menu and the About box.

class TestComandosMenu : public QObject
{
    Q_OBJECT
    std::unique_ptr<TMenuTeste> t;

    // The server's clock when the case began, as a Julian day.
    QString inicioCaso;

    // The log rows of a code: user, company, dealership, and whether the
    // time was taken during the case (which midnight may cross; the stamp
    // may lose the second's fraction).
    QStringList Log(int codigo)
    {
        return t->Linhas(QStringLiteral("select USUARIO, EMPRESA, REVENDA, DATAHORA_ACESSO >= %2 - "
                                        "1.0 / 86400 and DATAHORA_ACESSO <= julianday('now', "
                                        "'localtime') from GER_LOG_ACESSO_MENU where MENU = %1")
                             .arg(codigo)
                             .arg(inicioCaso));
    }
    static QStringList UmaVez() { return {QStringLiteral("20|1|1|1")}; }

private slots:
    void init()
    {
        t = std::make_unique<TMenuTeste>();
        QVERIFY2(t->Inicia(QStringLiteral("UPDATE GER_EMPRESA SET ULTIMA_BUSCA_SCRIPT = "
                                          "julianday('2026-03-28 04:17:05') WHERE EMPRESA = 1;")),
                 qPrintable(t->Motivo()));
        QVERIFY(t->menu->Form1());
        t->dialogos.clear();
        const QStringList agora = t->Linhas(QStringLiteral("select julianday('now', 'localtime')"));
        QCOMPARE(agora.size(), 1);
        inicioCaso = agora.first();
    }
    void cleanup() { t.reset(); }

    void childWindowCommands()
    {
        QMdiArea *mdi = t->menu->mdiArea();
        t->menu->ExecutaMenuFixo(983000);
        QCOMPARE(mdi->subWindowList().size(), 1);
        // Tiled, the one window fills the frame...
        QCOMPARE(mdi->subWindowList().first()->geometry(), mdi->viewport()->rect());
        t->menu->ExecutaMenuFixo(982000);
        // ...cascaded, it does not.
        QVERIFY(mdi->subWindowList().first()->geometry() != mdi->viewport()->rect());
        t->menu->ExecutaMenuFixo(984000);
        QCOMPARE(mdi->subWindowList().size(), 0);
        for (int codigo : {983000, 982000, 984000})
            QCOMPARE(Log(codigo), UmaVez());
        QCOMPARE(t->menu->iPbUltimoTagMenu, 984000);
        QVERIFY(t->dialogos.isEmpty());
    }

    void anUnknownCodeIsRefused()
    {
        t->menu->ExecutaMenuFixo(5);
        QCOMPARE(t->Textos(), QStringList{QStringLiteral("Função Inválida. Opção: 5")});
        QCOMPARE(Log(5), UmaVez());
    }

    void aFailedLogStillRunsTheCommand()
    {
        t->Executa(QStringLiteral("CREATE TRIGGER FALHA BEFORE INSERT ON GER_LOG_ACESSO_MENU "
                                  "BEGIN SELECT RAISE(ABORT, 'log recusado'); END;"));
        t->menu->ExecutaMenuFixo(984000);
        QCOMPARE(t->menu->mdiArea()->subWindowList().size(), 0);
        QVERIFY(t->dialogos.isEmpty());
        QCOMPARE(Log(984000), QStringList());
    }

    void dialogCommands_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::newRow("password change") << 14000;
        QTest::newRow("working environment") << 11000;
    }
    void dialogCommands()
    {
        QFETCH(int, codigo);
        bool viu = false;
        if (codigo == 14000)
            TMenuTeste::QuandoAbrir<TfrmMntSenha>([&viu](TfrmMntSenha *d) {
                viu = true;
                QTest::mouseClick(d->btnCancelar, Qt::LeftButton);
            });
        else
            TMenuTeste::QuandoAbrir<TfrmMntAmbiente>([&viu](TfrmMntAmbiente *d) {
                viu = true;
                QTest::mouseClick(d->btnCancelar, Qt::LeftButton);
            });
        t->menu->ExecutaMenuFixo(codigo);
        QVERIFY(viu);
        QCOMPARE(Log(codigo), UmaVez());
        // A cancelled environment change keeps the environment.
        QCOMPARE(Aplicacao->Revenda(), 1);
    }

    // The window shows the session's processing date, the day BETO signed
    // in, and CAIO may not choose another one: confirmed after a midnight
    // that passed since, the sign-in is refused and the program ends, as
    // it must. The case then starts again, on the new day.
    void signingInAgainReopensTheScreen()
    {
        for (int vez = 0;; ++vez) {
            t->menu->mdiArea()->closeAllSubWindows();
            QTRY_VERIFY(!t->menu->Form1());
            QDate mostrada;
            TMenuTeste::QuandoAbrir<TfrmLogin>([&mostrada](TfrmLogin *d) {
                d->edtUsuario->clear();
                d->edtSenha->clear();
                QTest::keyClicks(d->edtUsuario, QStringLiteral("CAIO"));
                QTest::keyClicks(d->edtSenha, kSenhaMenu);
                mostrada = d->dtpData->Date();
                QTest::keyClick(d->edtSenha, Qt::Key_Return);
            });
            const qsizetype antes = t->dialogos.size();
            t->menu->ExecutaMenuFixo(12000);
            if (vez > 0 || Aplicacao->Usuario() == 21 ||
                !RecusadaAposMeiaNoite(t->dialogos, mostrada, antes))
                break;
            init();
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(Aplicacao->Usuario(), 21);
        QVERIFY(t->menu->Form1());
        QCOMPARE(t->menu->painel[1]->text(), QStringLiteral("Usuário: CAIO"));
        // The new user polls at his own interval: none.
        QVERIFY(!t->menu->tmrIntervaloMsg->Enabled());
        QCOMPARE(Log(12000), UmaVez());
    }

    void closingEndsTheMainWindow()
    {
        QVERIFY(t->menu->isVisible());
        t->menu->ExecutaMenuFixo(19000);
        QVERIFY(!t->menu->isVisible());
        QCOMPARE(Log(19000), UmaVez());
    }

    void theAboutBox_data()
    {
        QTest::addColumn<bool>("bibliotecaInvalida");
        QTest::newRow("no module library") << false;
        QTest::newRow("a file that is no library") << true;
    }
    void theAboutBox()
    {
        QFETCH(bool, bibliotecaInvalida);
        QTemporaryDir libs;
        const QByteArray anterior = qgetenv("LD_LIBRARY_PATH");
        if (bibliotecaInvalida) {
            QFile f(libs.filePath(QStringLiteral("libVornDmsNfeDb.so")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a library");
        }
        qputenv("LD_LIBRARY_PATH", libs.path().toUtf8());
        t->menu->ExecutaMenuFixo(999000);
        qputenv("LD_LIBRARY_PATH", anterior);
        auto *sobre = t->Tela<TFrmSobre>();
        QVERIFY(sobre);
        QCOMPARE(sobre->lblVerPrograma->text(), QStringLiteral("Programa versão: 5.19"));
        QCOMPARE(sobre->lblDtaComp->text(),
                 QStringLiteral("Data de compilação: 28/03/2026 - 04:17"));
        QCOMPARE(sobre->lblDriverConexao->text(),
                 QStringLiteral("Driver da conexão: ") + Aplicacao->DriverBanco());
        QCOMPARE(sobre->lblUltimaBuscaScript->text(),
                 QStringLiteral("Última busca atualização BD: 28/03/2026 04:17:05"));
        QCOMPARE(sobre->Label4->text(), QStringLiteral("Aplicativo 3 camadas"));
        QCOMPARE(sobre->PageControl1->currentWidget(), sobre->tabBanco);
        QStringList linhas;
        TClientDataSet *m = sobre->cdsModulos;
        for (m->First(); !m->Eof(); m->Next())
            linhas << m->FieldByName(QStringLiteral("MODULO"))->AsString() + u'|' +
                          m->FieldByName(QStringLiteral("VERSAO"))->AsString() + u'|' +
                          m->FieldByName(QStringLiteral("DTA_BUILD"))->AsString();
        const QString db = bibliotecaInvalida ? QStringLiteral("ND|ND") : QStringLiteral("|");
        QCOMPARE(linhas, (QStringList{"VornDmsNfeCon.dll||", "VornDmsNfeDb.dll|" + db,
                                      "VornDmsNfeDanfe.dll||", "VornDmsNfseCon.dll||",
                                      "VornDmsNfseDb.dll||", "VornDmsNfseImp.dll||"}));
        QCOMPARE(sobre->grdModulos->model()->rowCount(), 6);

        // Run again, the box already open comes forward: still one.
        t->menu->ExecutaMenuFixo(999000);
        int caixas = 0;
        for (QWidget *w : t->Telas())
            caixas += qobject_cast<TFrmSobre *>(w) != nullptr;
        QCOMPARE(caixas, 1);
        QCOMPARE(Log(999000).size(), 2);

        // OK closes and frees it; the next command makes a new one.
        QPointer<TFrmSobre> velho(sobre);
        QTest::mouseClick(sobre->Button1, Qt::LeftButton);
        QTRY_VERIFY(velho.isNull());
        QVERIFY(!t->Tela<TFrmSobre>());
    }

    void variableItemsStartTheirProgram()
    {
        // A program that writes its arguments and the password it finds in
        // its environment.
        const QString saida = t->pasta.filePath(QStringLiteral("saida.txt"));
        const QString script = t->pasta.filePath(QStringLiteral("programa.sh"));
        {
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" \"$OMBRIL_SENHA\" > "
                                   "'%1.tmp'\nmv '%1.tmp' '%1'\n")
                        .arg(saida)
                        .toUtf8());
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        t->Executa(QStringLiteral("INSERT INTO GER_MENU (MENU, DES_MENU, TIPO, PROGRAMA, "
                                  "PARAMETROS) VALUES (500, 'Programa', 'V', '%1', "
                                  "'a \"b c\" ;rm'), (40001, 'Com senha', 'V', '%1', 'x'), "
                                  "(501, 'Sumido', 'V', '/nao/existe', '')")
                       .arg(script));
        QAction item;
        item.setData(500);
        t->menu->mniItemVariavelClick(&item);
        QTRY_VERIFY(QFile::exists(saida));
        {
            QFile f(saida);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Each parameter one argument; nothing reaches a shell.
            QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("3|a|b c|;rm||"));
        }
        QFile::remove(saida);

        // The password goes in the environment, never on the command line.
        item.setData(40001);
        t->menu->mniItemVariavelClick(&item);
        QTRY_VERIFY(QFile::exists(saida));
        {
            QFile f(saida);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("1|BETO|%1|").arg(kSenhaMenu));
        }
        QVERIFY(t->dialogos.isEmpty());

        item.setData(501);
        t->menu->mniItemVariavelClick(&item);
        item.setData(502);
        t->menu->mniItemVariavelClick(&item);
        QCOMPARE(t->Textos(),
                 (QStringList{QStringLiteral("[Erro 2014] Programa não encontrado no Diretório: "
                                             "[/nao/existe]. \nAcesse: Configuração > Cadastros "
                                             "> Menus/Usuários > Manutenção de Menus.\nEncontre "
                                             "a aplicação desejada e Ajuste o diretório "
                                             "correspondente à localização correta do "
                                             "programa."),
                              QStringLiteral("[Erro 2013] Programa não foi encontrado.")}));
    }

    void theMenuBuilder()
    {
        // Two separators before the first item are dropped; codes outside
        // the builder's ranges are skipped.
        t->Executa(QStringLiteral(
            "INSERT INTO GER_MENU (MENU, DES_MENU, MENU_PAI, ATIVO, TIPO) VALUES "
            "(979999, '-', NULL, 'S', 'F'), (980001, '-', NULL, 'S', 'F'), "
            "(980002, 'Janelas', NULL, 'S', 'F'), (980003, 'Inativo', NULL, 'N', 'F'), "
            "(5000, 'Fora', NULL, 'S', 'F'), (983000, 'Lado a lado', 980002, 'S', 'F'), "
            "(984000, 'Fechar todas', 980002, 'S', 'F');"));
        QMenuBar *barra = t->menu->menuBar();
        t->menu->MontaSubMenu(nullptr);
        QStringList topo;
        for (QAction *a : barra->actions())
            topo << a->text();
        QCOMPARE(topo, QStringList{QStringLiteral("Janelas")});
        QAction *janelas = barra->actions().first();
        QCOMPARE(janelas->objectName(), QStringLiteral("mni980002"));
        // Its first child came with it; the rest when it is opened.
        QVERIFY(janelas->menu());
        QCOMPARE(janelas->menu()->actions().size(), 1);
        t->menu->MenuPrincipalHighlighted(janelas);
        QStringList filhos;
        for (QAction *a : janelas->menu()->actions())
            filhos << a->text();
        QCOMPARE(filhos,
                 (QStringList{QStringLiteral("Lado a lado"), QStringLiteral("Fechar todas")}));
        // Opened again: nothing doubles.
        t->menu->MenuPrincipalHighlighted(janelas);
        QCOMPARE(janelas->menu()->actions().size(), 2);

        // A fixed item runs its command; its hint shows its code.
        QAction *fechar = janelas->menu()->actions().last();
        t->menu->DisplayHint(fechar->property("Hint").toString());
        QCOMPARE(t->menu->painel[2]->text(), QStringLiteral("984000"));
        t->menu->DisplayHint(QStringLiteral("Outra coisa"));
        QCOMPARE(t->menu->painel[2]->text(), QString());
        fechar->trigger();
        QCOMPARE(t->menu->mdiArea()->subWindowList().size(), 0);
        QCOMPARE(Log(984000), UmaVez());
    }

    // The invoice screen opens centred on the main window, the first time
    // and when it is opened again.
    void theInvoiceScreenOpensCentredOnTheMainWindow()
    {
        const auto centrada = [this] {
            auto *sub = qobject_cast<QMdiSubWindow *>(t->menu->Form1()->parentWidget());
            if (!sub)
                return false;
            const QPoint tela = sub->mapToGlobal(sub->rect().center());
            const QPoint principal = t->menu->mapToGlobal(t->menu->rect().center());
            return (tela - principal).manhattanLength() <= 2;
        };
        QTRY_VERIFY(centrada());
        t->menu->mdiArea()->closeAllSubWindows();
        QTRY_VERIFY(!t->menu->Form1());
        t->menu->Abretelaprograma1->trigger();
        QVERIFY(t->menu->Form1());
        QTRY_VERIFY(centrada());
    }

    // The read-only switch of a screen's controls: switched off, nothing
    // the user does changes a data-aware edit, a numeric edit on a field or
    // on its own, or a money edit (typing, the calculator, Esc and Delete);
    // switched on again, they all take typing.
    void theReadOnlySwitch()
    {
        TDataSet dados;
        dados.FieldDefs().Add(QStringLiteral("NOME"), ftString, 10);
        dados.FieldDefs().Add(QStringLiteral("VALOR"), ftFloat);
        dados.CreateDataSet();
        dados.Append();
        dados.FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("ANA"));
        dados.FieldByName(QStringLiteral("VALOR"))->SetAsFloat(12.5);
        dados.Post();
        dados.MergeChangeLog();
        TDataSource fonte;
        fonte.SetDataSet(&dados);

        auto *tela = new QWidget;
        auto *layout = new QVBoxLayout(tela);
        auto *nome = new TDBEdit(tela);
        nome->SetDataSource(&fonte);
        nome->SetDataField(QStringLiteral("NOME"));
        auto *valor = new TDBEditNumero(tela);
        valor->SetMascaraEdicao(QStringLiteral("##0.00"));
        valor->SetDataSource(&fonte);
        valor->SetDataField(QStringLiteral("VALOR"));
        auto *numero = new TEditNumero(tela);
        numero->SetMascaraEdicao(QStringLiteral("##0"));
        numero->SetText(QStringLiteral("7"));
        auto *moeda = new TcxMoedaEdit(tela);
        moeda->SetValue(3);
        auto *outro = new QLineEdit(tela);
        for (QWidget *w : {static_cast<QWidget *>(nome), static_cast<QWidget *>(valor),
                           static_cast<QWidget *>(numero), static_cast<QWidget *>(moeda),
                           static_cast<QWidget *>(outro)})
            layout->addWidget(w);
        QMdiSubWindow *janela = t->menu->mdiArea()->addSubWindow(tela);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->show();
        t->menu->mdiArea()->setActiveSubWindow(janela);
        QApplication::setActiveWindow(t->menu.get());
        QVERIFY(QTest::qWaitForWindowActive(t->menu.get()));

        TDialogResponder usuario;
        usuario.Always<TCalculadora>([](TCalculadora *c) {
            QTest::keyClicks(c, QStringLiteral("8"));
            QTest::keyClick(c, Qt::Key_Return);
        });
        const QList<QLineEdit *> edits{nome, valor, numero, moeda};
        const auto textos = [&] {
            QStringList r;
            for (QLineEdit *e : edits)
                r << e->text();
            return r;
        };
        const auto mexe = [&](QLineEdit *e) {
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("9"));
            QTest::keyClick(e, Qt::Key_Control);
            QTest::keyClick(e, Qt::Key_Control);
            QTest::keyClick(e, Qt::Key_Escape);
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClick(e, '+');
            QCoreApplication::sendPostedEvents();
            outro->setFocus();
        };

        // Each shown once as it is left, before the switch.
        for (QLineEdit *e : edits)
            e->setFocus();
        outro->setFocus();
        const QStringList antes = textos();
        TfrmMenu::HabilitaDesabilitaCampos(tela, false);
        for (QLineEdit *e : edits)
            mexe(e);
        QCOMPARE(textos(), antes);
        QCOMPARE(usuario.Seen(), 0);
        QCOMPARE(dados.State(), dsBrowse);
        QCOMPARE(dados.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("ANA"));
        QCOMPARE(dados.FieldByName(QStringLiteral("VALOR"))->AsFloat(), 12.5);
        QCOMPARE(moeda->Value(), 3.0);
        QVERIFY(t->dialogos.isEmpty());

        TfrmMenu::HabilitaDesabilitaCampos(tela, true);
        for (QLineEdit *e : edits) {
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("4"));
            QCoreApplication::sendPostedEvents();
        }
        outro->setFocus();
        QCOMPARE(dados.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("4"));
        QCOMPARE(dados.FieldByName(QStringLiteral("VALOR"))->AsFloat(), 4.0);
        QCOMPARE(numero->ValorFloat(), 4.0);
        QCOMPARE(moeda->Value(), 0.04);
        QVERIFY(t->dialogos.isEmpty());
        janela->close();
    }

    // The invoice screen's frame offers the system menu and minimise, not
    // maximise: a double click on its title does not maximise it, while
    // it can still be minimised and closed.
    void theInvoiceScreensFrameCannotBeMaximised()
    {
        auto *sub = qobject_cast<QMdiSubWindow *>(t->menu->Form1()->parentWidget());
        QVERIFY(sub);
        QTRY_VERIFY(sub->isVisible());
        const Qt::WindowFlags flags = sub->windowFlags();
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        const QSize antes = sub->size();
        // The middle of the title bar, above the screen it frames.
        const QPoint titulo(sub->width() / 2, sub->widget()->y() / 2);
        QVERIFY(titulo.y() > 0);
        // The pointer comes over the title first: that is where a double
        // click acts on the frame.
        {
            QMouseEvent sobre(QEvent::MouseMove, QPointF(titulo), sub->mapToGlobal(QPointF(titulo)),
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(sub, &sobre);
        }
        QTest::mouseDClick(sub, Qt::LeftButton, {}, titulo);
        QCoreApplication::processEvents();
        QVERIFY(!sub->isMaximized());
        QCOMPARE(sub->size(), antes);
        sub->showMinimized();
        QVERIFY(sub->isMinimized());
        sub->close();
        QTRY_VERIFY(!t->menu->Form1());
    }

    // A maximised child window does not pass its state on: the invoice
    // screen opened after a maximised mail window or About box comes up in
    // its own frame, at its own size.
    void theInvoiceFrameStaysAsMadeAfterAMaximisedWindow_data()
    {
        QTest::addColumn<bool>("correio"); // else the About box
        QTest::newRow("mail window") << true;
        QTest::newRow("About box") << false;
    }
    void theInvoiceFrameStaysAsMadeAfterAMaximisedWindow()
    {
        QFETCH(bool, correio);
        QMdiArea *mdi = t->menu->mdiArea();
        auto *nota = qobject_cast<QMdiSubWindow *>(t->menu->Form1()->parentWidget());
        QVERIFY(nota);
        QApplication::setActiveWindow(t->menu.get());
        QVERIFY(QTest::qWaitForWindowActive(t->menu.get()));
        QTRY_VERIFY(nota->isVisible());
        const QSize tamanho = nota->size();
        nota->close();
        QTRY_VERIFY(!t->menu->Form1());

        if (correio)
            t->menu->ExibeCorreio(nullptr);
        else
            t->menu->ExecutaMenuFixo(999000);
        QCOMPARE(mdi->subWindowList().size(), 1);
        QMdiSubWindow *outra = mdi->subWindowList().first();
        QTRY_COMPARE(mdi->activeSubWindow(), outra);
        outra->showMaximized();
        QVERIFY(outra->isMaximized());

        t->menu->Abretelaprograma1->trigger();
        QVERIFY(t->menu->Form1());
        nota = qobject_cast<QMdiSubWindow *>(t->menu->Form1()->parentWidget());
        QTRY_COMPARE(mdi->activeSubWindow(), nota);
        QCoreApplication::processEvents();
        QVERIFY(!nota->isMaximized());
        QCOMPARE(nota->size(), tamanho);
        QVERIFY(t->dialogos.isEmpty());
        mdi->closeAllSubWindows();
    }

    // The read-only switch holds the check boxes and combo boxes too: with
    // the focus on one, neither the keyboard nor the mouse changes it, and
    // a data-aware check box leaves its field as it is. Switched on again,
    // the data-aware box takes the keyboard and writes its field.
    void theReadOnlySwitchHoldsCheckAndComboBoxes()
    {
        TDataSet dados;
        dados.FieldDefs().Add(QStringLiteral("ATIVO"), ftString, 1);
        dados.CreateDataSet();
        dados.Append();
        dados.FieldByName(QStringLiteral("ATIVO"))->SetAsString(QStringLiteral("S"));
        dados.Post();
        dados.MergeChangeLog();
        TDataSource fonte;
        fonte.SetDataSet(&dados);

        auto *tela = new QWidget;
        auto *layout = new QVBoxLayout(tela);
        auto *ativo = new TDBCheckBox(tela);
        ativo->setText(QStringLiteral("Ativo"));
        ativo->ValueChecked = QStringLiteral("S");
        ativo->ValueUnchecked = QStringLiteral("N");
        ativo->SetDataSource(&fonte);
        ativo->SetDataField(QStringLiteral("ATIVO"));
        auto *marca = new QCheckBox(QStringLiteral("Marca"), tela);
        auto *lista = new QComboBox(tela);
        lista->addItems({QStringLiteral("um"), QStringLiteral("dois")});
        auto *outro = new QLineEdit(tela);
        for (QWidget *w : {static_cast<QWidget *>(ativo), static_cast<QWidget *>(marca),
                           static_cast<QWidget *>(lista), static_cast<QWidget *>(outro)})
            layout->addWidget(w);
        QMdiSubWindow *janela = t->menu->mdiArea()->addSubWindow(tela);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->show();
        t->menu->mdiArea()->setActiveSubWindow(janela);
        QApplication::setActiveWindow(t->menu.get());
        QVERIFY(QTest::qWaitForWindowActive(t->menu.get()));
        QCOMPARE(ativo->checkState(), Qt::Checked);

        // A key goes where the user's key goes: to the widget with the
        // focus, or to the window when none has it.
        const auto tecla = [&](Qt::Key k) {
            QWidget *alvo = QApplication::focusWidget();
            QTest::keyClick(alvo ? alvo : t->menu.get(), k);
            QCoreApplication::sendPostedEvents();
        };
        const auto mexe = [&](QWidget *w, Qt::Key k) {
            w->setFocus();
            QTRY_VERIFY(w->hasFocus());
            TfrmMenu::HabilitaDesabilitaCampos(tela, false);
            tecla(k);
            // The click reaches the main window at the box's place, and
            // goes on to whatever takes the mouse there.
            QTest::mouseClick(w->window(), Qt::LeftButton, {},
                              w->mapTo(w->window(), QPoint(8, w->height() / 2)));
            QCoreApplication::sendPostedEvents();
            TfrmMenu::HabilitaDesabilitaCampos(tela, true);
        };
        mexe(ativo, Qt::Key_Space);
        QCOMPARE(ativo->checkState(), Qt::Checked);
        QCOMPARE(dados.State(), dsBrowse);
        QCOMPARE(dados.FieldByName(QStringLiteral("ATIVO"))->AsString(), QStringLiteral("S"));
        mexe(marca, Qt::Key_Space);
        QVERIFY(!marca->isChecked());
        mexe(lista, Qt::Key_Down);
        QCOMPARE(lista->currentIndex(), 0);
        QVERIFY(t->dialogos.isEmpty());

        ativo->setFocus();
        QTRY_VERIFY(ativo->hasFocus());
        tecla(Qt::Key_Space);
        QCOMPARE(ativo->checkState(), Qt::Unchecked);
        QCOMPARE(dados.FieldByName(QStringLiteral("ATIVO"))->AsString(), QStringLiteral("N"));
        janela->close();
    }

    void theRightClickMenu()
    {
        QAction *monitor = t->menu->MonitordeSQLmonitortxt1;
        TSQLMonitor *m = dmConexao->SQLMonitor1;
        monitor->trigger();
        QVERIFY(monitor->isChecked());
        QVERIFY(m->Active());
        QCOMPARE(m->SQLConnection(), dmConexao->SQLConnection);
        QVERIFY(t->menu->tmrMonitorando->Enabled());
        QCOMPARE(t->menu->painel[0]->text(), QStringLiteral("Monitor"));
        monitor->trigger();
        QVERIFY(!m->Active());
        QVERIFY(!m->SQLConnection());
        QVERIFY(!t->menu->tmrMonitorando->Enabled());
        QCOMPARE(t->menu->painel[0]->text(), DateToStr(Aplicacao->DataProcessamento().date()));

        // The invoice screen: the one open comes forward, else a new one.
        TForm1 *tela = t->menu->Form1();
        t->menu->Abretelaprograma1->trigger();
        QCOMPARE(t->menu->Form1(), tela);
        QCOMPARE(t->menu->mdiArea()->subWindowList().size(), 1);
        t->menu->mdiArea()->closeAllSubWindows();
        t->menu->Abretelaprograma1->trigger();
        QVERIFY(t->menu->Form1());
        QCOMPARE(t->menu->mdiArea()->subWindowList().size(), 1);
    }
};

OMBRIL_TEST(TestComandosMenu)
#include "tst_ComandosMenu.moc"
