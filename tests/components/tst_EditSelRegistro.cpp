/*
 * Exercises TEditSelRegistro, a lookup control made of a key edit, a finder button and a
 * description label, against a test database seeded with menus, groups and brands. init sets the
 * global defaults that new controls read and installs a responder that records every message
 * dialog; cleanup undoes them, freeing the connection last. Tela puts one control in its own
 * window and counts its before- and after-find callbacks. The tests drive that control by typing,
 * pasting, leaving, switching windows and clicking the finder button. The seed holds keys with a
 * quote, a semicolon and a comma, plus one brand flagged INATIVO_CONSULTAS.
 */
#include "../connection/ConexaoTeste.h"
#include "BuscaTeste.h"
#include "ComponentesTeste.h"
#include "DialogResponder.h"
#include "EditSelRegistro.h"
#include "FindRegistro.h"
#include "TDSProviderConnection.h"
#include "TField.h"
#include "TMessageDialogService.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"
#include "TrevaskUtils.h"
#include "UVariaveis.h"
#include "cxDBGridTrevask.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace
{

// Menu 5 is of type M and menu 6 of type C, and SI is the flagged brand. The doubled quote in SQL
// stores the key D'A, which, like X;Y and A,B, tests how a selected key is written into the
// selection text.
const char *const kSemente =
    "INSERT INTO GER_MENU (MENU, DES_MENU, TIPO_TELA) VALUES (0, 'Sem menu', 'M');"
    "INSERT INTO GER_MENU (MENU, DES_MENU, TIPO_TELA) VALUES (5, 'Cadastro de Marcas', 'M');"
    "INSERT INTO GER_MENU (MENU, DES_MENU, TIPO_TELA) VALUES (6, 'Consulta de Marcas', 'C');"
    "INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO) VALUES (1, 'Um');"
    "INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO) VALUES (12, 'Doze');"
    "INSERT INTO GER_MARCA (MARCA, DES_MARCA) VALUES ('ABC', 'Marca ABC');"
    "INSERT INTO GER_MARCA (MARCA, DES_MARCA) VALUES ('VW', 'Volkswagen');"
    "INSERT INTO GER_MARCA (MARCA, DES_MARCA, INATIVO_CONSULTAS) VALUES ('SI', 'Simca', 'S');"
    "INSERT INTO GER_MARCA (MARCA, DES_MARCA) VALUES ('D''A', 'D''Ambrosio');"
    "INSERT INTO GER_MARCA (MARCA, DES_MARCA) VALUES ('X;Y', 'Ponto e virgula');"
    "INSERT INTO GER_MARCA (MARCA, DES_MARCA) VALUES ('A,B', 'Virgula');";

// Both statements put the key first and the description second and order by key, so row order is
// fixed for the finder and the counts.
const char *const kMarcas = "select MARCA, DES_MARCA from GER_MARCA order by MARCA";
const char *const kGrupos = "select GRUPO, DES_GRUPO from GER_GRUPO order by GRUPO";

} // namespace

class TestEditSelRegistro : public QObject
{
    Q_OBJECT

    std::unique_ptr<TConexaoTeste> m_con;
    // Texts of every message dialog shown during the current test, filled by the responder that
    // init installs.
    QStringList m_dialogos;
    std::unique_ptr<TMessageDialogService::ScopedResponder> m_responder;

    // A lookup control over a statement, keyed by its first field and
    // described by its second, in a window of its own.
    struct Tela {
        // Created without a parent and handed to TelaTeste; Tela keeps only this pointer to it.
        TEditSelRegistro *c;
        std::unique_ptr<TelaTeste> tela;
        // antes counts OnBeforeFind calls and depois counts OnAfterFind calls. The callbacks
        // capture this, so a Tela must stay where it was built.
        int antes = 0, depois = 0;

        explicit Tela(const QString &sql, const QString &indice = QStringLiteral("MARCA"),
                      const QString &rotulo = QStringLiteral("DES_MARCA"))
        {
            c = new TEditSelRegistro;
            c->CommandText = sql;
            c->SetFieldIndex(indice);
            c->SetFieldLabel(rotulo);
            c->OnBeforeFind = [this](QObject *) { ++antes; };
            c->OnAfterFind = [this](QObject *) { ++depois; };
            tela = std::make_unique<TelaTeste>(c);
        }
        // Enters the key edit, which loads the rows on demand.
        void Entra()
        {
            // Moving the focus away first makes setFocus a real entry into the key edit, even if
            // the edit already had the focus.
            tela->Sai();
            c->Edit()->setFocus();
        }
    };

private slots:
    void init()
    {
        // Each test gets a freshly seeded database, so rows changed through Seed in one test never
        // reach the next.
        m_con = std::make_unique<TConexaoTeste>();
        QVERIFY(m_con->Inicia(QLatin1String(kSemente)));
        // Controls read these defaults when they are created, as criacao shows for Tecnologia and
        // RemoteServer, so they are set before any Tela is built.
        TecnologiaPadrao = QStringLiteral("DATASNAP");
        ProviderConexaoPadrao = m_con->conexao->DSProviderdmConexao;
        BancoDadosPadrao = QStringLiteral("ORACLE");
        // A fresh screen-type cache and menu 0 give every test the same start, which tipoTela and
        // pesquisaInativos depend on.
        CacheTipoTelaPadrao = TCacheTipoTela();
        MenuAtivoUtils = 0;
        m_dialogos.clear();
        // Every message dialog is answered OK and recorded, so tests compare m_dialogos instead of
        // facing a modal window.
        m_responder = std::make_unique<TMessageDialogService::ScopedResponder>(
            [this](const TMessageDialog &d) {
                m_dialogos << d.Text;
                return mrOk;
            });
    }
    void cleanup()
    {
        // The responder goes first and the connection last; ProviderConexaoPadrao points into
        // m_con, so it is cleared before m_con is freed.
        m_responder.reset();
        TecnologiaPadrao.clear();
        ProviderConexaoPadrao = nullptr;
        BancoDadosPadrao.clear();
        CacheTipoTelaPadrao = TCacheTipoTela();
        MenuAtivoUtils = 0;
        m_con.reset();
    }

    void criacao()
    {
        TEditSelRegistro c;
        // In the default layout the edit starts at x 1 and is 42 wide, the button sits at 45, two
        // pixels past the edit, and the label at 70, two past the button, ending at x 287.
        QCOMPARE(c.size(), QSize(299, 23));
        QCOMPARE(c.Edit()->geometry(), QRect(1, 0, 42, 22));
        QCOMPARE(c.Botao()->geometry(), QRect(45, 0, 23, 22));
        QCOMPARE(c.Rotulo()->geometry(), QRect(70, 0, 217, 22));
        QCOMPARE(c.Caption(), QStringLiteral("Selecione um Registro"));
        QCOMPARE(c.MensagemInvalido, QStringLiteral("Registro não encontrado!"));
        QCOMPARE(c.Tecnologia, QStringLiteral("DATASNAP"));
        QCOMPARE(c.RemoteServer.data(), ProviderConexaoPadrao);
        QVERIFY(!c.Botao()->icon().isNull());
        // A wider edit pushes the button and the label right.
        c.SetEditWidth(60);
        // Worked numbers: the edit now spans 1 to 61, the button moves to 61+2 = 63, and the label
        // to 63+23+2 = 88 with width 287-88 = 199, so its right edge stays at 287.
        QCOMPARE(c.Edit()->width(), 60);
        QCOMPARE(c.Botao()->x(), 63);
        QCOMPARE(c.Rotulo()->geometry(), QRect(88, 0, 199, 22));
        // Resizing the control gives the label the rest of its width.
        c.resize(400, 23);
        c.show();
        // The label fills from 88 to the new width: 400-88 = 312.
        QCOMPARE(c.Rotulo()->width(), 312);
        // Disabling the control reaches both the inner edit and the button.
        c.SetEnabled(false);
        QVERIFY(!c.Edit()->isEnabled() && !c.Botao()->isEnabled());
        c.SetCampoChave(QStringLiteral("Código"));
        // The key field name loses its accent: Código is kept as Codigo.
        QCOMPARE(c.CampoChave(), QStringLiteral("Codigo"));
    }

    void digitacao_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<bool>("colar");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("rotulo");
        // GRUPO is numeric, so the letter in a typed 12a is refused and 12 finds Doze, while a
        // pasted 1a2 keeps only the 1 before the letter.
        QTest::newRow("12a gives 12") << kGrupos << "12a" << false << "12"
                                      << "Doze";
        QTest::newRow("pasting 1a2 gives 1") << kGrupos << "1a2" << true << "1"
                                             << "Um";
        // A comma stays in the numeric key edit but matches no group, so the label stays empty.
        QTest::newRow("a comma is not found") << kGrupos << "," << false << ","
                                              << "";
        QTest::newRow("a text key") << kMarcas << "VW" << false << "VW"
                                    << "Volkswagen";
        // MARCA is a text key and the lookup keeps case, so vw does not match VW.
        QTest::newRow("a text key with letters kept") << kMarcas << "vw" << false << "vw"
                                                      << "";
    }
    void digitacao()
    {
        QFETCH(QString, sql);
        QFETCH(QString, teclas);
        QFETCH(bool, colar);
        QFETCH(QString, edit);
        QFETCH(QString, rotulo);
        // Only the group statement uses GRUPO and DES_GRUPO; every other row uses the brand
        // fields.
        const bool grupo = sql == QLatin1String(kGrupos);
        Tela t(sql, grupo ? QStringLiteral("GRUPO") : QStringLiteral("MARCA"),
               grupo ? QStringLiteral("DES_GRUPO") : QStringLiteral("DES_MARCA"));
        QVERIFY(t.tela->Ativa());
        t.Entra();
        // Entering loads the rows, after which the key type follows the key field: text for MARCA,
        // not for GRUPO.
        QCOMPARE(t.c->ChaveTipoString(), !grupo);
        if (colar) {
            QGuiApplication::clipboard()->setText(teclas);
            QTest::keyClick(t.c->Edit(), Qt::Key_V, Qt::ControlModifier);
        } else {
            Digita(t.c->Edit(), teclas);
        }
        QCOMPARE(t.c->Edit()->text(), edit);
        QCOMPARE(t.c->Rotulo()->text(), rotulo);
        // Typing does not accept the key.
        QCOMPARE(t.c->LabelCaption(), QString());
        QVERIFY(m_dialogos.isEmpty());
    }

    void saida_data()
    {
        QTest::addColumn<bool>("libera");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QStringList>("dialogos");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<int>("achados");
        // Found: leaving accepts VW and fires OnAfterFind once. Not found: the MensagemInvalido
        // text is shown and the key and label are cleared. With LiberaInvalidos, ZZ is kept
        // silently. Neither not-found case fires OnAfterFind.
        QTest::newRow("found") << false << "VW" << QStringList{} << "VW"
                               << "Volkswagen" << 1;
        QTest::newRow("not found") << false << "ZZ" << QStringList{"Registro não encontrado!"} << ""
                                   << "" << 0;
        QTest::newRow("not found, accepted") << true << "ZZ" << QStringList{} << "ZZ"
                                             << "" << 0;
    }
    void saida()
    {
        QFETCH(bool, libera);
        QFETCH(QString, teclas);
        QFETCH(QStringList, dialogos);
        QFETCH(QString, texto);
        QFETCH(QString, rotulo);
        QFETCH(int, achados);
        Tela t{QLatin1String(kMarcas)};
        t.c->LiberaInvalidos = libera;
        QVERIFY(t.tela->Ativa());
        t.Entra();
        Digita(t.c->Edit(), teclas);
        t.tela->Sai();
        QCOMPARE(m_dialogos, dialogos);
        QCOMPARE(t.c->Text(), texto);
        QCOMPARE(t.c->Edit()->text(), texto);
        QCOMPARE(t.c->LabelCaption(), rotulo);
        QCOMPARE(t.c->Rotulo()->text(), rotulo);
        // The focus is polled with QTRY_COMPARE because it may come back only after queued events
        // run.
        QCOMPARE(t.depois, achados);
        // A refused key takes the focus back to the edit.
        if (!dialogos.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget(), t.c->Edit());
    }

    // Right-clicking to paste the rest of a key, or switching to another
    // window, does not leave the key edit: the half-typed key is neither
    // refused nor cleared.
    void menuDeContextoEOutraJanela()
    {
        Tela t{QLatin1String(kMarcas)};
        QVERIFY(t.tela->Ativa());
        t.Entra();
        Digita(t.c->Edit(), QStringLiteral("V"));
        QGuiApplication::clipboard()->setText(QStringLiteral("W"));
        const QPoint ponto = t.c->Edit()->rect().center();
        // A right click does not open the context menu on every platform, so the event is sent
        // directly when no popup appeared.
        QTest::mouseClick(t.c->Edit(), Qt::RightButton, {}, ponto);
        if (!QApplication::activePopupWidget()) {
            QContextMenuEvent e(QContextMenuEvent::Mouse, ponto, t.c->Edit()->mapToGlobal(ponto));
            QApplication::sendEvent(t.c->Edit(), &e);
        }
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // Opening the menu takes the focus without counting as leaving the edit: no message, and
        // the half key V is still there.
        QCOMPARE(m_dialogos, QStringList{});
        QCOMPARE(t.c->Edit()->text(), QStringLiteral("V"));
        QAction *colar = nullptr;
        // The action's text may carry an & mnemonic marker, which is removed before matching
        // Paste.
        for (QAction *a : menu->actions())
            if (a->text().remove(u'&').startsWith(QLatin1String("Paste")))
                colar = a;
        QVERIFY(colar);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(colar).center());
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Pasting completes the key, and the label finds Volkswagen while the edit still has the
        // focus.
        QCOMPARE(t.c->Edit()->text(), QStringLiteral("VW"));
        QCOMPARE(t.c->Rotulo()->text(), QStringLiteral("Volkswagen"));

        // Activating another window and coming back must not count as leaving either: no message
        // and no after-find call.
        QWidget outra;
        outra.show();
        QApplication::setActiveWindow(&outra);
        QVERIFY(QTest::qWaitForWindowActive(&outra));
        QApplication::setActiveWindow(&t.tela->janela);
        QVERIFY(t.tela->Ativa());
        QCOMPARE(m_dialogos, QStringList{});
        QCOMPARE(t.depois, 0);

        // Only this real exit accepts VW and fires OnAfterFind once.
        t.tela->Sai();
        QCOMPARE(m_dialogos, QStringList{});
        QCOMPARE(t.c->Text(), QStringLiteral("VW"));
        QCOMPARE(t.c->LabelCaption(), QStringLiteral("Volkswagen"));
        QCOMPARE(t.depois, 1);
    }

    // In capitals only, pasted text goes in upper-cased as typed text does.
    void somenteMaiusculas_data()
    {
        QTest::addColumn<bool>("colar");
        QTest::newRow("typed") << false;
        QTest::newRow("pasted") << true;
    }
    void somenteMaiusculas()
    {
        QFETCH(bool, colar);
        Tela t{QLatin1String(kMarcas)};
        t.c->SomenteMaiusculas = true;
        // Open loads the rows before the edit is entered.
        t.c->Open();
        QVERIFY(t.tela->Ativa());
        t.Entra();
        if (colar) {
            QGuiApplication::clipboard()->setText(QStringLiteral("vw"));
            QTest::keyClick(t.c->Edit(), Qt::Key_V, Qt::ControlModifier);
        } else {
            Digita(t.c->Edit(), QStringLiteral("vw"));
        }
        QCOMPARE(t.c->Edit()->text(), QStringLiteral("VW"));
        QCOMPARE(t.c->Rotulo()->text(), QStringLiteral("Volkswagen"));
        t.tela->Sai();
        QCOMPARE(t.c->Text(), QStringLiteral("VW"));
        QCOMPARE(m_dialogos, QStringList{});
        // Back to normal case, the edit takes letters as they come.
        t.c->SomenteMaiusculas = false;
        t.c->Open();
        t.Entra();
        // selectAll makes the typed vw replace the accepted VW.
        t.c->Edit()->selectAll();
        Digita(t.c->Edit(), QStringLiteral("vw"));
        QCOMPARE(t.c->Edit()->text(), QStringLiteral("vw"));
    }

    void semComando()
    {
        Tela t{QString()};
        QVERIFY(t.tela->Ativa());
        t.Entra();
        Digita(t.c->Edit(), QStringLiteral("VW"));
        // Without a statement, the before-find callback still runs at least three times, for
        // entering and the two keys. The rows stay inactive and no label is found, and leaving
        // clears the text without any message.
        QVERIFY(t.antes >= 3);
        QVERIFY(!t.c->Registros()->Active());
        QCOMPARE(t.c->Rotulo()->text(), QString());
        t.tela->Sai();
        QVERIFY(m_dialogos.isEmpty());
        QCOMPARE(t.c->Text(), QString());
    }

    void recargaSoAposClose()
    {
        Tela t(QLatin1String(kGrupos), QStringLiteral("GRUPO"), QStringLiteral("DES_GRUPO"));
        QVERIFY(t.tela->Ativa());
        t.Entra();
        // The deletion comes after entering has loaded the rows, so typing 12 still finds Doze
        // among those loaded rows.
        QVERIFY(m_con->servidor->Seed(QStringLiteral("DELETE FROM GER_GRUPO WHERE GRUPO = 12")));
        Digita(t.c->Edit(), QStringLiteral("12"));
        QCOMPARE(t.c->Rotulo()->text(), QStringLiteral("Doze"));
        // Close drops the loaded rows; the next key reloads them, now without 12, so 12 is not
        // found and only group 1 remains.
        t.c->Close();
        Digita(t.c->Edit(), QStringLiteral("\b"));
        Digita(t.c->Edit(), QStringLiteral("2"));
        QCOMPARE(t.c->Rotulo()->text(), QString());
        QCOMPARE(t.c->Registros()->RecordCount(), 1);
        // A new statement reloads too.
        t.c->CommandText = QStringLiteral("select GRUPO, DES_GRUPO from GER_GRUPO where GRUPO = 1");
        QVERIFY(m_con->servidor->Seed(QStringLiteral("INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO) "
                                                     "VALUES (2, 'Dois')")));
        // The old statement would now return groups 1 and 2, so a count of 1 shows the reload used
        // the new statement limited to group 1.
        Digita(t.c->Edit(), QStringLiteral("\b"));
        QCOMPARE(t.c->Registros()->RecordCount(), 1);
    }

    void escreveTexto()
    {
        Tela t{QLatin1String(kMarcas)};
        QVERIFY(t.tela->Ativa());
        // Writing the text runs the change handling, which loads the rows.
        t.c->SetText(QStringLiteral("ABC"));
        QCOMPARE(t.c->Text(), QStringLiteral("ABC"));
        QCOMPARE(t.c->LabelCaption(), QStringLiteral("Marca ABC"));
        QCOMPARE(t.c->Rotulo()->text(), QStringLiteral("Marca ABC"));
        // A key the rows lack is written without a word.
        t.c->SetText(QStringLiteral("ZZ"));
        QCOMPARE(t.c->Text(), QStringLiteral("ZZ"));
        QCOMPARE(t.c->LabelCaption(), QString());
        QVERIFY(m_dialogos.isEmpty());
    }

    void copiaPropriedades()
    {
        TEditSelRegistro origem, destino, vazio;
        origem.CommandText = QLatin1String(kMarcas);
        origem.SetFieldIndex(QStringLiteral("MARCA"));
        origem.SetFieldLabel(QStringLiteral("DES_MARCA"));
        // The column's title, size and key flag reach Titulo, Tamanho and CampoChave, and its mask
        // is given as 0.
        origem.Columns().Add(QStringLiteral("Marca"), 5, QStringLiteral("0"), true);
        origem.SetCaption(QStringLiteral("Marcas"));
        // The copy takes the statement, the key and label fields and the columns; the copied
        // column's mask comes out empty and the caption stays at its default.
        destino.CopiaPropriedades(&origem);
        QCOMPARE(destino.CommandText, origem.CommandText);
        QCOMPARE(destino.FieldIndex(), QStringLiteral("MARCA"));
        QCOMPARE(destino.FieldLabel(), QStringLiteral("DES_MARCA"));
        QCOMPARE(destino.Columns().Count(), 1);
        QCOMPARE(destino.Columns().Items(0)->Titulo, QStringLiteral("Marca"));
        QCOMPARE(destino.Columns().Items(0)->Tamanho, 5);
        QVERIFY(destino.Columns().Items(0)->CampoChave);
        QCOMPARE(destino.Columns().Items(0)->Mascara, QString());
        QCOMPARE(destino.Caption(), QStringLiteral("Selecione um Registro"));
        // From a control without a statement nothing changes.
        destino.CopiaPropriedades(&vazio);
        QCOMPARE(destino.CommandText, origem.CommandText);
        QCOMPARE(destino.Columns().Count(), 1);
    }

    // Menu 0 with the start cache asks nothing (menu 0's row says "M" and
    // is not read); "M" hides the flagged row; a menu without a row shows
    // it, the second time as well.
    void tipoTela()
    {
        Tela t{QLatin1String(kMarcas)};
        QVERIFY(t.tela->Ativa());
        const struct {
            int menu;
            int linhas;
        } passos[] = {{0, 6}, {5, 5}, {99, 6}, {99, 6}, {6, 6}, {5, 5}};
        for (const auto &p : passos) {
            MenuAtivoUtils = p.menu;
            // Close drops the loaded rows, so Entra reloads them under the new menu, and the
            // shared cache then holds that menu.
            t.c->Close();
            t.Entra();
            QCOMPARE(t.c->Registros()->RecordCount(), p.linhas);
            QCOMPARE(CacheTipoTelaPadrao.Menu, p.menu);
        }
    }

    void pesquisa_data()
    {
        QTest::addColumn<int>("colunas"); // 0 none, 1 key first, 2 both flagged
        QTest::addColumn<QString>("escolha");
        QTest::addColumn<QString>("selecionados");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("ABC") << 1 << "ABC"
                             << "'ABC'"
                             << "Marca ABC";
        QTest::newRow("a key with a quote") << 1 << "D'A"
                                            << "'D'A'"
                                            << "D'Ambrosio";
        QTest::newRow("a key with a semicolon") << 1 << "X;Y"
                                                << "'X;Y'"
                                                << "Ponto e virgula";
        // The selection text does not escape separators: the comma splits
        // it, but the edit still takes the chosen row's own key.
        QTest::newRow("a key with a comma") << 1 << "A,B"
                                            << "'A','B'"
                                            << "Virgula";
        QTest::newRow("two flagged columns") << 2 << "VW"
                                             << "'VW'"
                                             << "Volkswagen";
        QTest::newRow("no columns") << 0 << "VW"
                                    << "'VW'"
                                    << "Volkswagen";
    }
    void pesquisa()
    {
        QFETCH(int, colunas);
        QFETCH(QString, escolha);
        QFETCH(QString, selecionados);
        QFETCH(QString, rotulo);
        Tela t{QLatin1String(kMarcas)};
        if (colunas > 0) {
            // Código is the key column, and Descrição is flagged as key too only when colunas is
            // 2.
            t.c->Columns().Add(QStringLiteral("Código"), 6, QString(), true);
            t.c->Columns().Add(QStringLiteral("Descrição"), 30, QString(), colunas == 2);
        }
        t.c->SetCaption(QStringLiteral("Marcas"));
        QVERIFY(t.tela->Ativa());
        // With columns, the key field name is the key column's title without its accent; without
        // columns it is the statement's own field name.
        const QString campo = colunas > 0 ? QStringLiteral("Codigo") : QStringLiteral("MARCA");
        TDialogResponder r;
        QStringList titulos;
        r.Then<TfrmFindRegistro>([&](TfrmFindRegistro *f) {
            titulos << f->windowTitle();
            for (int i = 0; i < f->cxgrdbtblvwConsulta->ColumnCount(); ++i)
                if (f->cxgrdbtblvwConsulta->Columns(i)->Visible())
                    titulos << f->cxgrdbtblvwConsulta->Columns(i)->Caption();
            if (ClicaLinha(f->cxgrdbtblvwConsulta, campo, escolha))
                QTest::mouseClick(f->btnOk, Qt::LeftButton);
        });
        // The button opens the finder. Its title is the caption, and its visible column captions
        // are the column titles, or the field names when no columns exist.
        QTest::mouseClick(t.c->Botao(), Qt::LeftButton);
        QVERIFY(r.Done());
        const QStringList esperados = colunas > 0 ? QStringList{"Marcas", "Código", "Descrição"}
                                                  : QStringList{"Marcas", "MARCA", "DES_MARCA"};
        QCOMPARE(titulos, esperados);
        QCOMPARE(t.c->CampoChave(), campo);
        // Selecionados quotes the chosen key without doubling inner quotes, so D'A gives 'D'A'.
        QCOMPARE(t.c->Selecionados, selecionados);
        QCOMPARE(t.c->Edit()->text(), escolha);
        QCOMPARE(t.c->Text(), escolha);
        QCOMPARE(t.c->LabelCaption(), rotulo);
        QCOMPARE(t.depois, 1);
        QVERIFY(m_dialogos.isEmpty());
    }

    // Cancelling the finder leaves the earlier selection, its description and the typed key as
    // they were.
    void pesquisaCancelada()
    {
        Tela t{QLatin1String(kMarcas)};
        t.c->Columns().Add(QStringLiteral("Marca"), 6, QString(), true);
        t.c->Columns().Add(QStringLiteral("Nome"), 30, QString(), false);
        QVERIFY(t.tela->Ativa());
        t.Entra();
        Digita(t.c->Edit(), QStringLiteral("VW"));
        t.c->Selecionados = QStringLiteral("'ANTES'");
        t.c->DescSelecionados = QStringLiteral("antes");
        TDialogResponder r;
        r.Then<TfrmFindRegistro>([&](TfrmFindRegistro *f) {
            ClicaLinha(f->cxgrdbtblvwConsulta, QStringLiteral("Marca"), QStringLiteral("ABC"));
            QTest::mouseClick(f->btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(t.c->Botao(), Qt::LeftButton);
        QVERIFY(r.Done());
        QCOMPARE(t.c->Selecionados, QStringLiteral("'ANTES'"));
        QCOMPARE(t.c->DescSelecionados, QStringLiteral("antes"));
        QCOMPARE(t.c->Edit()->text(), QStringLiteral("VW"));
    }

    // The finder shows what the control loaded: the flagged row only off
    // maintenance screens.
    void pesquisaInativos_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<bool>("simca");
        QTest::newRow("maintenance screen") << 5 << false;
        QTest::newRow("other screen") << 6 << true;
    }
    void pesquisaInativos()
    {
        QFETCH(int, menu);
        QFETCH(bool, simca);
        // The menu is set before the control is built, so its rows load under that screen type.
        MenuAtivoUtils = menu;
        Tela t{QLatin1String(kMarcas)};
        t.c->Columns().Add(QStringLiteral("Marca"), 6, QString(), true);
        t.c->Columns().Add(QStringLiteral("Nome"), 30, QString(), false);
        QVERIFY(t.tela->Ativa());
        TDialogResponder r;
        QStringList marcas;
        r.Then<TfrmFindRegistro>([&](TfrmFindRegistro *f) {
            TcxGridDBTableView *v = f->cxgrdbtblvwConsulta;
            for (int i = 0; i < v->ShownRowCount(); ++i)
                marcas << v->ShownText(i, v->ColumnByFieldName(QStringLiteral("Marca")));
            QTest::mouseClick(f->btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(t.c->Botao(), Qt::LeftButton);
        QVERIFY(r.Done());
        QCOMPARE(marcas.contains(QStringLiteral("SI")), simca);
        // The finder shows all six brands, or five when SI is hidden.
        QCOMPARE(marcas.size(), simca ? 6 : 5);
    }

    void jsonPropriedades()
    {
        TEditSelRegistro c;
        c.SetCaption(QStringLiteral("Marcas"));
        c.SetFieldIndex(QStringLiteral("MARCA"));
        c.SetFieldLabel(QStringLiteral("DES_MARCA"));
        // The setters are mirrored as Qt properties named fCaption, fFieldIndex and fFieldLabel,
        // and fListaRegsitros only has to exist.
        QCOMPARE(c.property("fCaption").toString(), QStringLiteral("Marcas"));
        QCOMPARE(c.property("fFieldIndex").toString(), QStringLiteral("MARCA"));
        QCOMPARE(c.property("fFieldLabel").toString(), QStringLiteral("DES_MARCA"));
        QVERIFY(c.property("fListaRegsitros").isValid());
    }
};

// The Q_OBJECT class is declared in this source file, so its moc output is included after the test
// is registered.
OMBRIL_TEST(TestEditSelRegistro)
#include "tst_EditSelRegistro.moc"
