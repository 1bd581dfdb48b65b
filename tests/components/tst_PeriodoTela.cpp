/*
 * Tests the general data module's period store. It covers saving a period with a status letter and
 * a screen's state, logging which controls changed, restoring that state from the database or a
 * transfer file, storing and fetching an export file, and keeping the tables whole when an insert
 * is refused or two connections take the same period. TTela and TTelaAbas build screens whose
 * Preenche sets a value on every control and whose Valores reads each one back as the user sees
 * it, so a restore is checked by comparing two Valores maps. init gives each test empty period
 * tables, no refusal trigger, a new temporary folder and no recorded dialogs. Every save goes
 * through Salva with 1, 1 and the kIni..kFim range.
 */
#include "../data/GeralTeste.h"
#include "DBGridTrevask.h"
#include "DatePicker.h"
#include "EditSelRegistro.h"
#include "TCheckListBox.h"
#include "TClientDataSet.h"
#include "TDBLookupComboBox.h"
#include "TDataSource.h"
#include "TField.h"
#include "TJanelaAguarde.h"
#include "TJvDBLookupEdit.h"
#include "TListBox.h"
#include "TRadioGroup.h"
#include "TestRegistry.h"
#include "TiposControleComponentes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace
{

// The period range every save and load here uses; a load finds a saved state only when given the
// same pair.
const QDate kIni(2026, 10, 1);
const QDate kFim(2026, 10, 31);

// A screen with one control of each kind the period state knows, and a grid
// over a dataset of two fields.
struct TTela {
    QWidget form;
    QLineEdit *Edit1, *MeuEdit1;
    QPlainTextEdit *memo;
    QComboBox *combo;
    QCheckBox *check;
    QSpinBox *spin;
    TRadioGroup *radio;
    TCheckListBox *clb;
    TListBox *lista;
    TDatePicker *data;
    TEditSelRegistro *sel;
    TDBLookupComboBox *lkc;
    TJvDBLookupEdit *lke;
    TClientDataSet *cdsLista, *cdsItens;
    TDataSource *dsLista, *dsItens;
    TDBGridTrevask *grade;

    // Each control is a child of form, and its object name is the key the saved state uses, as in
    // "edtGeral||geral;;".
    template <class W> W *Cria(const char *nome)
    {
        auto *w = new W(&form);
        w->setObjectName(QLatin1String(nome));
        return w;
    }

    TTela()
    {
        form.setObjectName(QStringLiteral("frmTeste"));
        Edit1 = Cria<QLineEdit>("Edit1");
        // The log shows this property, trimmed, as the field name for Edit1 ("Filial") instead of
        // the object name.
        Edit1->setProperty("HelpKeyword", QStringLiteral(" Filial "));
        MeuEdit1 = Cria<QLineEdit>("MeuEdit1");
        memo = Cria<QPlainTextEdit>("memo");
        combo = Cria<QComboBox>("combo");
        // The log records combo changes by item text, e.g. "Oficina" to "Peças".
        combo->addItems({QStringLiteral("Peças"), QStringLiteral("Oficina")});
        check = Cria<QCheckBox>("check");
        spin = Cria<QSpinBox>("spin");
        spin->setRange(0, 1000);
        radio = Cria<TRadioGroup>("radio");
        radio->SetItems({QStringLiteral("Mensal"), QStringLiteral("Anual")});
        clb = Cria<TCheckListBox>("clb");
        clb->SetItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        lista = Cria<TListBox>("lista");
        data = Cria<TDatePicker>("data");
        sel = Cria<TEditSelRegistro>("sel");
        cdsLista = Cria<TClientDataSet>("cdsLista");
        // cdsLista has CODIGO and NOME and two rows, which serve as the list behind both lookup
        // controls.
        cdsLista->FieldDefs().Add(QStringLiteral("CODIGO"), ftInteger);
        cdsLista->FieldDefs().Add(QStringLiteral("NOME"), ftString, 20);
        cdsLista->CreateDataSet();
        for (const auto &[codigo, nome] :
             QList<QPair<int, QString>>{{1, QStringLiteral("Um")}, {2, QStringLiteral("Dois")}}) {
            cdsLista->Append();
            cdsLista->FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(codigo);
            cdsLista->FieldByName(QStringLiteral("NOME"))->SetAsString(nome);
            cdsLista->Post();
        }
        dsLista = Cria<TDataSource>("dsLista");
        dsLista->SetDataSet(cdsLista);
        lkc = Cria<TDBLookupComboBox>("lkc");
        lke = Cria<TJvDBLookupEdit>("lke");
        // The two lookup classes have the same setters but no shared type here, so each object is
        // cast to whichever one it is.
        for (auto *l : {static_cast<QObject *>(lkc), static_cast<QObject *>(lke)}) {
            if (auto *c = qobject_cast<TDBLookupComboBox *>(l)) {
                c->SetListSource(dsLista);
                c->SetKeyField(QStringLiteral("CODIGO"));
                c->SetListField(QStringLiteral("NOME"));
            } else if (auto *e = qobject_cast<TJvDBLookupEdit *>(l)) {
                e->SetListSource(dsLista);
                e->SetKeyField(QStringLiteral("CODIGO"));
                e->SetListField(QStringLiteral("NOME"));
            }
        }
        // cdsItens feeds the grid, and its rows are saved as a separate state row named after the
        // dataset.
        cdsItens = Cria<TClientDataSet>("cdsItens");
        cdsItens->FieldDefs().Add(QStringLiteral("ITEM"), ftInteger);
        cdsItens->FieldDefs().Add(QStringLiteral("DESCRICAO"), ftString, 30);
        cdsItens->CreateDataSet();
        dsItens = Cria<TDataSource>("dsItens");
        dsItens->SetDataSet(cdsItens);
        grade = Cria<TDBGridTrevask>("grade");
        grade->SetDataSource(dsItens);
    }

    // Gives every control a value different from a new TTela, and adds two rows, so a restore into
    // a new screen shows each value came from the saved state.
    void Preenche()
    {
        Edit1->setText(QStringLiteral("edit"));
        MeuEdit1->setText(QStringLiteral("meu"));
        memo->setPlainText(QStringLiteral("linha 1\nlinha 2"));
        combo->setCurrentIndex(1);
        check->setChecked(true);
        spin->setValue(42);
        radio->SetItemIndex(1);
        clb->SetChecked(0, true);
        clb->SetChecked(2, true);
        lista->SetItems({QStringLiteral("x"), QStringLiteral("y")});
        data->SetDate(QDate(2026, 10, 15));
        sel->SetText(QStringLiteral("1;2"));
        // Key 2 in cdsLista is "Dois", so Valores shows lkc as "2/Dois".
        lkc->SetKeyValue(2);
        lke->SetLookupValue(QStringLiteral("1"));
        for (int i : {7, 8}) {
            cdsItens->Append();
            cdsItens->FieldByName(QStringLiteral("ITEM"))->SetAsInteger(i);
            cdsItens->FieldByName(QStringLiteral("DESCRICAO"))
                ->SetAsString(QStringLiteral("item %1").arg(i));
            cdsItens->Post();
        }
    }

    // name -> value as the user sees it
    QMap<QString, QString> Valores() const
    {
        // clb is read as the indices of its checked items, e.g. 0 and 2 give "0,2"; the dataset
        // loop moves the cursor of cdsItens.
        QStringList itens, checados;
        for (cdsItens->First(); !cdsItens->Eof(); cdsItens->Next())
            itens << cdsItens->FieldByName(QStringLiteral("ITEM"))->AsString() + u':' +
                         cdsItens->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
        for (int i = 0; i < clb->count(); ++i)
            if (clb->Checked(i))
                checados << QString::number(i);
        // The check box reads as "sim" or "não", and both lookups read as key/text, so a key
        // restored without its text shows up as a difference.
        return {{"Edit1", Edit1->text()},
                {"MeuEdit1", MeuEdit1->text()},
                {"memo", memo->toPlainText()},
                {"combo", QString::number(combo->currentIndex())},
                {"check", check->isChecked() ? "sim" : "não"},
                {"spin", QString::number(spin->value())},
                {"radio", QString::number(radio->ItemIndex())},
                {"clb", checados.join(u',')},
                {"lista", lista->Items().join(u',')},
                {"data", data->Date().toString(Qt::ISODate)},
                {"sel", sel->Text()},
                {"lkc", lkc->KeyValue().toString() + u'/' + lkc->Text()},
                {"lke", lke->LookupValue() + u'/' + lke->Text()},
                {"cdsItens", itens.join(u',')}};
    }
};

// A screen whose controls Qt keeps under its own internal objects: a tab
// widget whose second page, not in front, holds a check box and a grid, and
// a scroll area whose content holds an edit and a radio group.
struct TTelaAbas {
    QWidget form;
    QTabWidget *pgc;
    QLineEdit *edtGeral;
    QCheckBox *chkItens;
    TDBGridTrevask *grade;
    QLineEdit *edtRolado;
    TRadioGroup *rdgRolado;
    TClientDataSet *cdsItens;
    TDataSource *dsItens;

    // Static and given a parent, since these controls go under tab pages and scroll content, not
    // under the form itself.
    template <class W> static W *Cria(QWidget *pai, const char *nome)
    {
        auto *w = new W(pai);
        w->setObjectName(QLatin1String(nome));
        return w;
    }

    TTelaAbas()
    {
        form.setObjectName(QStringLiteral("frmAbas"));
        cdsItens = new TClientDataSet(&form);
        cdsItens->setObjectName(QStringLiteral("cdsItens"));
        cdsItens->FieldDefs().Add(QStringLiteral("ITEM"), ftInteger);
        cdsItens->FieldDefs().Add(QStringLiteral("DESCRICAO"), ftString, 30);
        cdsItens->CreateDataSet();
        dsItens = new TDataSource(&form);
        dsItens->setObjectName(QStringLiteral("dsItens"));
        dsItens->SetDataSet(cdsItens);

        pgc = Cria<QTabWidget>(&form, "pgc");
        // Created without a parent; addTab reparents the page into the tab widget's internal
        // stack.
        auto *tabGeral = new QWidget;
        tabGeral->setObjectName(QStringLiteral("tabGeral"));
        pgc->addTab(tabGeral, QStringLiteral("Geral"));
        edtGeral = Cria<QLineEdit>(tabGeral, "edtGeral");
        auto *tabItens = new QWidget;
        tabItens->setObjectName(QStringLiteral("tabItens"));
        pgc->addTab(tabItens, QStringLiteral("Itens"));
        chkItens = Cria<QCheckBox>(tabItens, "chkItens");
        grade = Cria<TDBGridTrevask>(tabItens, "grade");
        grade->SetDataSource(dsItens);
        // The first page is put in front, so the "Itens" page with the check box and grid stays
        // hidden.
        pgc->setCurrentIndex(0);

        auto *scr = Cria<QScrollArea>(&form, "scr");
        auto *pnl = new QWidget;
        pnl->setObjectName(QStringLiteral("pnlRolado"));
        edtRolado = Cria<QLineEdit>(pnl, "edtRolado");
        rdgRolado = Cria<TRadioGroup>(pnl, "rdgRolado");
        rdgRolado->SetItems({QStringLiteral("Sim"), QStringLiteral("Não")});
        // setWidget moves the panel under the scroll area's viewport, so its controls are not the
        // form's direct children either.
        scr->setWidget(pnl);
    }

    void Preenche()
    {
        edtGeral->setText(QStringLiteral("geral"));
        chkItens->setChecked(true);
        edtRolado->setText(QStringLiteral("rolado"));
        rdgRolado->SetItemIndex(1);
        for (int i : {7, 8}) {
            cdsItens->Append();
            cdsItens->FieldByName(QStringLiteral("ITEM"))->SetAsInteger(i);
            cdsItens->FieldByName(QStringLiteral("DESCRICAO"))
                ->SetAsString(QStringLiteral("item %1").arg(i));
            cdsItens->Post();
        }
    }

    QMap<QString, QString> Valores() const
    {
        QStringList itens;
        for (cdsItens->First(); !cdsItens->Eof(); cdsItens->Next())
            itens << cdsItens->FieldByName(QStringLiteral("ITEM"))->AsString() + u':' +
                         cdsItens->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
        return {{"edtGeral", edtGeral->text()},
                {"chkItens", chkItens->isChecked() ? "sim" : "não"},
                {"edtRolado", edtRolado->text()},
                {"rdgRolado", QString::number(rdgRolado->ItemIndex())},
                {"cdsItens", itens.join(u',')}};
    }
};

// The rows of a dataset and its state, as a restore leaves them.
QString LinhasDoDataSet(TDataSet *ds)
{
    QStringList linhas;
    // A dataset that is not browsing is shown as "<estado N>" instead of being walked, so a
    // comparison fails on the state rather than on a half-built row.
    if (ds->State() != dsBrowse)
        return QStringLiteral("<estado %1>").arg(int(ds->State()));
    for (ds->First(); !ds->Eof(); ds->Next())
        linhas << ds->Fields(0)->AsString() + u':' + ds->Fields(1)->AsString();
    return linhas.join(u',');
}

// init deletes from these tables in this order, GER_PERIODO last, and the count checks go over the
// same list.
const QString kTabelas[] = {
    QStringLiteral("GER_PERIODO_MOV_LOG"), QStringLiteral("GER_PERIODO_MOV_CONFTELA"),
    QStringLiteral("GER_PERIODO_MOV_ARQ"), QStringLiteral("GER_PERIODO_MOVIMENTACAO"),
    QStringLiteral("GER_PERIODO")};

} // namespace

class TestPeriodoTela : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;
    std::unique_ptr<QTemporaryDir> pasta;

    // Rows of a query, each with its columns joined by "|", as in "A|spin|42|43".
    QStringList Linhas(const QString &sql) const { return t->Linhas(sql); }
    int Conta(const QString &tabela) const
    {
        return t->Valor(QStringLiteral("select count(*) from ") + tabela).toInt();
    }
    // The status letter goes first. A null form saves no screen state, arquivo names a file to
    // store with the movement, and menu defaults to 7.
    void Salva(const QString &letra, QWidget *form, const QString &arquivo = QString(),
               int menu = 7)
    {
        dmGeral->SalvaPeriodo(1, 1, menu, kIni, kFim, letra, form, arquivo, true);
    }
    // True if a TJanelaAguarde top-level window is still showing; after a save or load none may be
    // left open.
    static bool JanelaVisivel()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TJanelaAguarde *>(w) && w->isVisible())
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        // Registers the control types before the data modules are created.
        RegistraTiposControleComponentes();
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia());
        t->CriaModulos();
        // User 5 is what the movement rows must carry in USUARIO.
        t->aplicacao->SetUsuario(5);
    }
    void init()
    {
        auto db = t->Banco();
        for (const QString &tabela : kTabelas)
            db->Execute(QStringLiteral("delete from ") + tabela);
        // Drops the refusal trigger a previous test may have left, so each test starts with
        // inserts allowed.
        db->Execute(QStringLiteral("drop trigger if exists TRG_RECUSA_MOV"));
        // Replacing the pointer deletes the previous temporary folder with its files.
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
        t->dialogos.clear();
    }
    void cleanupTestCase() { t.reset(); }

    void twoScreenSavesLogTheChangedControls()
    {
        TTela tela;
        tela.Preenche();
        // The first save of a period has nothing earlier to compare with, so it writes no log
        // rows.
        Salva(QStringLiteral("G"), &tela.form);
        QVERIFY(!JanelaVisivel());
        // Id of the first movement, used below to check that its saved state was removed.
        const int primeiro =
            t->Valor(QStringLiteral("select max(ID) from GER_PERIODO_MOVIMENTACAO")).toInt();
        QCOMPARE(Conta(QStringLiteral("GER_PERIODO_MOV_LOG")), 0);

        // Six controls change, and the log lists them in control order, not in the order they were
        // changed: spin, set last, comes before radio.
        tela.Edit1->setText(QStringLiteral("outro"));
        tela.combo->setCurrentIndex(0);
        tela.check->setChecked(false);
        tela.radio->SetItemIndex(0);
        tela.clb->SetChecked(1, true);
        tela.spin->setValue(43);
        Salva(QStringLiteral("G"), &tela.form);

        // Each change is a TIPO A row; check boxes log Marcado/Desmarcado, and a check list item
        // logs as "clb Item: B".
        QCOMPARE(Linhas(QStringLiteral("select TIPO, CAMPO, VALOR_ANTERIOR, VALOR_ATUAL from "
                                       "GER_PERIODO_MOV_LOG order by ID")),
                 (QStringList{"A|Filial|edit|outro", "A|combo|Oficina|Peças",
                              "A|check|Marcado|Desmarcado", "A|spin|42|43", "A|radio|Anual|Mensal",
                              "A|clb Item: B|Desmarcado|Marcado"}));
        // The period row itself holds status A while both movements carry G and user 5.
        QCOMPARE(Linhas(QStringLiteral("select STATUS from GER_PERIODO")), QStringList{"A"});
        QCOMPARE(Linhas(QStringLiteral(
                     "select STATUS, USUARIO from GER_PERIODO_MOVIMENTACAO order by ID")),
                 (QStringList{"G|5", "G|5"}));
        // Only the newest movement keeps a state: its control text and the grid's rows.
        QCOMPARE(t->Valor(QStringLiteral("select count(*) from GER_PERIODO_MOV_CONFTELA where "
                                         "ID_PERIODO_MOVIMENTACAO = %1")
                              .arg(primeiro))
                     .toInt(),
                 0);
        // The newest movement holds two state rows: C for cdsItens and T, with an empty field, for
        // the controls.
        QCOMPARE(
            Linhas(QStringLiteral("select TIPO, CAMPO from GER_PERIODO_MOV_CONFTELA order by ID")),
            (QStringList{"C|cdsItens", "T|"}));
    }

    void restoreGivesBackEveryValue()
    {
        TTela antes;
        antes.Preenche();
        Salva(QStringLiteral("G"), &antes.form);
        const QMap<QString, QString> esperado = antes.Valores();

        // depois gets different values before the load, so each one must be overwritten, e.g.
        // lista's "velho" becomes "x,y".
        TTela depois;
        depois.Edit1->setText(QStringLiteral("nada"));
        depois.lista->SetItems({QStringLiteral("velho")});
        // The call returns the object name of the last control it restored, "lke" here.
        QCOMPARE(dmGeral->CarregaConfTelaPeriodo(1, 1, 7, kIni, kFim, &depois.form),
                 QStringLiteral("lke"));
        QCOMPARE(depois.Valores(), esperado);

        TTela ext;
        // The Ext load must give the same values; its return is not used.
        dmGeral->CarregaConfTelaPeriodoExt(1, 1, 7, kIni, kFim, &ext.form);
        QCOMPARE(ext.Valores(), esperado);
        // Nothing saved for another menu.
        TTela vazia;
        // Menu 8 has no saved state, so the load returns an empty string.
        QCOMPARE(dmGeral->CarregaConfTelaPeriodo(1, 1, 8, kIni, kFim, &vazia.form), QString());
    }

    // A state written by hand: the values a control cannot take.
    void restoreOfOddValues_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QString>("valor");
        // An empty radio value leaves index 0, an empty spin value keeps 42, and the impossible
        // date is skipped, leaving 15 October. Only items 0 and 2 stay checked, and CR LF in the
        // memo comes back as "\n".
        QTest::newRow("empty radio value") << "radio"
                                           << "0";
        QTest::newRow("empty spin value keeps") << "spin"
                                                << "42";
        QTest::newRow("bad date ignored") << "data"
                                          << "2026-10-15";
        QTest::newRow("only items 0 and 2") << "clb"
                                            << "0,2";
        QTest::newRow("memo line breaks") << "memo"
                                          << "a\nb";
        // Edit1 has no entry of its own; it is set to "antes" before the load and must end empty,
        // not take MeuEdit1's "x".
        QTest::newRow("MeuEdit1 does not feed Edit1") << "Edit1"
                                                      << "";
        QTest::newRow("MeuEdit1 has its own") << "MeuEdit1"
                                              << "x";
    }
    void restoreOfOddValues()
    {
        QFETCH(QString, controle);
        QFETCH(QString, valor);
        TTela tela;
        tela.Preenche();
        // The radio index is set to 1 before the save, so the empty radio value must move it to 0.
        tela.radio->SetItemIndex(1);
        Salva(QStringLiteral("G"), &tela.form);
        auto db = t->Banco();
        // Replaces the saved T state with hand-written entries: MeuEdit1 x, empty radio and spin,
        // an impossible date, the three clb items, and a memo with CR LF.
        db->Execute(QStringLiteral("update GER_PERIODO_MOV_CONFTELA set CONFIGURACAO = "
                                   "'MeuEdit1||x;;radio||;;spin||;;data||31/02/2026;;"
                                   "clb[0]||True;;clb[1]||False;;clb[2]||True;;memo||a' || "
                                   "char(13) || char(10) || 'b;;' where TIPO = 'T'"));
        tela.Edit1->setText(QStringLiteral("antes"));
        tela.memo->setPlainText(QStringLiteral("antes"));
        // The check list is changed before the load, so the restore has to set each of its three
        // items.
        tela.clb->SetChecked(0, false);
        tela.clb->SetChecked(1, true);
        dmGeral->CarregaConfTelaPeriodoExt(1, 1, 7, kIni, kFim, &tela.form);
        QCOMPARE(tela.Valores().value(controle), valor);
    }

    // Controls on a tab page that is not in front and in a scroll area are
    // the screen's: saved, logged and restored by every road, and so is the
    // grid on the hidden page.
    void controlsOnTabPagesAndInScrollAreas()
    {
        TTelaAbas antes;
        antes.Preenche();
        Salva(QStringLiteral("G"), &antes.form);
        // Controls on the hidden page and in the scroll area are saved in creation order as
        // name||value;;, with a check box as True. The grid is not among them; its rows go in the
        // C row.
        QCOMPARE(t->Valor(QStringLiteral(
                              "select CONFIGURACAO from GER_PERIODO_MOV_CONFTELA where TIPO = 'T'"))
                     .toString(),
                 QStringLiteral("edtGeral||geral;;chkItens||True;;edtRolado||rolado;;"
                                "rdgRolado||1;;"));
        QCOMPARE(
            Linhas(QStringLiteral("select TIPO, CAMPO from GER_PERIODO_MOV_CONFTELA order by ID")),
            (QStringList{"C|cdsItens", "T|"}));

        antes.chkItens->setChecked(false);
        antes.rdgRolado->SetItemIndex(0);
        Salva(QStringLiteral("G"), &antes.form);
        // Only the two changed controls are logged, and the radio is logged by captions, "Não" to
        // "Sim".
        QCOMPARE(Linhas(QStringLiteral("select CAMPO, VALOR_ANTERIOR, VALOR_ATUAL from "
                                       "GER_PERIODO_MOV_LOG order by ID")),
                 (QStringList{"chkItens|Marcado|Desmarcado", "rdgRolado|Não|Sim"}));
        const QMap<QString, QString> esperado = antes.Valores();

        TTelaAbas periodo;
        // The last control restored is rdgRolado.
        QCOMPARE(dmGeral->CarregaConfTelaPeriodo(1, 1, 7, kIni, kFim, &periodo.form),
                 QStringLiteral("rdgRolado"));
        QCOMPARE(periodo.Valores(), esperado);

        TTelaAbas ext;
        dmGeral->CarregaConfTelaPeriodoExt(1, 1, 7, kIni, kFim, &ext.form);
        QCOMPARE(ext.Valores(), esperado);

        const QString arquivo = pasta->filePath(QStringLiteral("abas.cfg"));
        // GravaConfig writes the saved state to a file, and CarregaConfig reads it into a new
        // screen, a third way to restore.
        dmGeral->GravaConfig(arquivo, 1, 1, 7, kIni, kFim, &antes.form, false, false);
        TTelaAbas doArquivo;
        dmGeral->CarregaConfig(arquivo, &doArquivo.form, false);
        QCOMPARE(doArquivo.Valores(), esperado);
    }

    // A grid over a closed dataset has no rows to keep: the save goes on
    // without a row of its data.
    void aGridOverAClosedDatasetKeepsNoRows()
    {
        TTelaAbas tela;
        tela.Preenche();
        tela.cdsItens->Close();
        // ErroDe runs the lambda and returns the error's message; the empty result shows the save
        // raised no error.
        QCOMPARE(ErroDe([&] { Salva(QStringLiteral("G"), &tela.form); }), QString());
        // Only the T row is written; a closed dataset gives no C row.
        QCOMPARE(
            Linhas(QStringLiteral("select TIPO, CAMPO from GER_PERIODO_MOV_CONFTELA order by ID")),
            QStringList{"T|"});
    }

    // A saved radio index the group no longer has is skipped, as a combo
    // box's is: the controls after it are restored all the same.
    void aRadioIndexTheGroupLacksIsSkipped()
    {
        TTela tela;
        tela.Preenche();
        Salva(QStringLiteral("G"), &tela.form);
        auto db = t->Banco();
        // Index 5 is out of range for the two-item radio, and 9 for the two-item combo; lke's key
        // 2 is valid and comes last.
        db->Execute(QStringLiteral("update GER_PERIODO_MOV_CONFTELA set CONFIGURACAO = "
                                   "'radio||5;;combo||9;;lke||2;;' where TIPO = 'T'"));
        QString ultimo;
        QCOMPARE(ErroDe([&] {
                     ultimo = dmGeral->CarregaConfTelaPeriodo(1, 1, 7, kIni, kFim, &tela.form);
                 }),
                 QString());
        QCOMPARE(ultimo, QStringLiteral("lke"));
        // The radio and combo keep index 1 from Preenche, while lke, after them, is still
        // restored.
        QCOMPARE(tela.radio->ItemIndex(), 1);
        QCOMPARE(tela.combo->currentIndex(), 1);
        QCOMPARE(tela.lke->LookupValue(), QStringLiteral("2"));
    }

    // Saved rows that do not fit their dataset leave it as it was, whole and
    // browsing, by every road of the restore: never emptied with a
    // half-built row that a later Post would write.
    void rowsThatDoNotFitLeaveTheDatasetAsItWas()
    {
        TTelaAbas antes;
        antes.Preenche();
        Salva(QStringLiteral("G"), &antes.form);
        const QString arquivo = pasta->filePath(QStringLiteral("ruim.cfg"));
        auto db = t->Banco();
        // The C state gets two rows, and the second has "dez" where the integer item goes.
        db->Execute(QStringLiteral(
            "update GER_PERIODO_MOV_CONFTELA set CONFIGURACAO = '[{\"item\":9,\"descricao\":"
            "\"nove\"},{\"item\":\"dez\",\"descricao\":\"x\"}]' where TIPO = 'C'"));
        // The file is written after the update, so the file load meets the same rows.
        dmGeral->GravaConfig(arquivo, 1, 1, 7, kIni, kFim, &antes.form, false, false);
        QVERIFY(QFile::exists(arquivo));

        // Three ways to load: the database, the Ext variant and the file.
        const QList<std::function<void(QWidget *)>> caminhos{
            [](QWidget *f) { dmGeral->CarregaConfTelaPeriodo(1, 1, 7, kIni, kFim, f); },
            [](QWidget *f) { dmGeral->CarregaConfTelaPeriodoExt(1, 1, 7, kIni, kFim, f); },
            [&](QWidget *f) { dmGeral->CarregaConfig(arquivo, f, false); },
        };
        for (const auto &carrega : caminhos) {
            TTelaAbas tela;
            tela.Preenche();
            // Merging the change log makes the two appended rows count as unchanged, so
            // ChangeCount 0 afterwards shows the load left no pending change.
            tela.cdsItens->MergeChangeLog();
            // edtGeral is cleared, so its restored "geral" below shows the controls were loaded
            // despite the rows that failed.
            tela.edtGeral->clear();
            carrega(&tela.form);
            QCOMPARE(LinhasDoDataSet(tela.cdsItens), QStringLiteral("7:item 7,8:item 8"));
            QCOMPARE(tela.cdsItens->ChangeCount(), 0);
            // The dataset's controls must not be left disabled after the load gives up on the
            // rows.
            QVERIFY(!tela.cdsItens->ControlsDisabled());
            // The controls were restored all the same.
            QCOMPARE(tela.edtGeral->text(), QStringLiteral("geral"));
        }
    }

    void statusOnlySaveOfAMissingPeriodWritesNothing()
    {
        // Status A with no saved period and no form writes nothing in any of the five tables.
        Salva(QStringLiteral("A"), nullptr);
        QVERIFY(!JanelaVisivel());
        for (const QString &tabela : kTabelas)
            QCOMPARE(Conta(tabela), 0);
        // Status X does not create a period either.
        Salva(QStringLiteral("X"), nullptr);
        QCOMPARE(Conta(QStringLiteral("GER_PERIODO")), 0);
    }

    void exportFileIsStoredAndFetchedBack()
    {
        const QString origem = pasta->filePath(QStringLiteral("exporta.txt"));
        QFile f(origem);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The content has CR LF and control bytes, so only a byte-exact round trip passes.
        f.write("conteudo\r\n\x01\x02");
        f.close();
        Salva(QStringLiteral("F"), nullptr, origem);
        QCOMPARE(dmGeral->BuscaSituacaoPeriodo(1, 1, 7, kIni, kFim), QStringLiteral("F"));
        QDir().mkpath(pasta->filePath(QStringLiteral("destino")));
        const QString destino = pasta->filePath(QStringLiteral("destino"));
        const QString esperado = destino + QStringLiteral("/exporta.txt");
        // Returns the path written: the folder, "/", and the stored file name.
        QCOMPARE(dmGeral->BaixaArquivoPeriodo(1, 1, 7, kIni, kFim, destino), esperado);
        QFile lido(esperado);
        QVERIFY(lido.open(QIODevice::ReadOnly));
        QCOMPARE(lido.readAll(), QByteArray("conteudo\r\n\x01\x02"));
        lido.close();
        QFile::remove(esperado);
        // The movement id, read as double because that overload of BaixaArquivoPeriodo takes one.
        const double movimento =
            t->Valor(QStringLiteral("select ID_PERIODO_MOVIMENTACAO from GER_PERIODO_MOV_ARQ"))
                .toDouble();
        // A folder already ending in "/" gives the same path, without a doubled separator.
        QCOMPARE(dmGeral->BaixaArquivoPeriodo(movimento, destino + u'/'), esperado);
        QVERIFY(QFile::exists(esperado));
        // A blank folder gives an empty result.
        QCOMPARE(dmGeral->BaixaArquivoPeriodo(movimento, QStringLiteral("  ")), QString());

        auto db = t->Banco();
        // A stored name that leads out of the folder is refused: the result is empty and no file
        // appears one level up.
        db->Execute(QStringLiteral("update GER_PERIODO_MOV_ARQ set NOME_ARQUIVO = '../x'"));
        QCOMPARE(dmGeral->BaixaArquivoPeriodo(1, 1, 7, kIni, kFim, destino), QString());
        QVERIFY(!QFile::exists(pasta->filePath(QStringLiteral("x"))));

        // A cancelled period is seen by the status query only.
        Salva(QStringLiteral("C"), nullptr);
        QCOMPARE(dmGeral->BuscaSituacaoPeriodo(1, 1, 7, kIni, kFim), QStringLiteral("C"));
        QCOMPARE(dmGeral->BaixaArquivoPeriodo(1, 1, 7, kIni, kFim, destino), QString());
    }

    void aRefusedMovementLeavesEveryTableAsItWas()
    {
        TTela tela;
        tela.Preenche();
        Salva(QStringLiteral("G"), &tela.form);
        QMap<QString, int> antes;
        for (const QString &tabela : kTabelas)
            antes[tabela] = Conta(tabela);
        auto db = t->Banco();
        // The trigger aborts every insert into the movement table with this message.
        db->Execute(QStringLiteral("create trigger TRG_RECUSA_MOV before insert on "
                                   "GER_PERIODO_MOVIMENTACAO begin select raise(abort, "
                                   "'movimento recusado'); end"));
        tela.Edit1->setText(QStringLiteral("mudou"));
        const QString erro = ErroDe([&] { Salva(QStringLiteral("G"), &tela.form); });
        // The save's error carries the database's message.
        QVERIFY2(erro.contains(QLatin1String("movimento recusado")), qPrintable(erro));
        QVERIFY(!JanelaVisivel());
        // The save must not leave a transaction open after a refusal.
        QVERIFY(!t->conexao->EmTransacao());
        for (const QString &tabela : kTabelas)
            QCOMPARE(Conta(tabela), antes[tabela]);
        // A new period is not left behind without its movement either.
        QVERIFY(!ErroDe([&] { Salva(QStringLiteral("F"), nullptr, QString(), 9); }).isEmpty());
        QCOMPARE(Conta(QStringLiteral("GER_PERIODO")), antes[QStringLiteral("GER_PERIODO")]);
    }

    // Inside the caller's transaction a refused save undoes itself alone:
    // the new period goes with its refused movement, while the caller's
    // earlier work stays in the transaction the caller still ends.
    void aRefusedSaveInsideTheCallersTransactionUndoesItselfAlone()
    {
        // The trigger refuses every movement insert, as in the previous test.
        auto db = t->Banco();
        db->Execute(QStringLiteral("create trigger TRG_RECUSA_MOV before insert on "
                                   "GER_PERIODO_MOVIMENTACAO begin select raise(abort, "
                                   "'movimento recusado'); end"));
        // Releases the database handle before the transaction is begun on the connection.
        db.reset();
        QVERIFY(t->conexao->IniciaTransacao());
        // The caller's own insert, a period row with ID 900 for menu 8, made inside the open
        // transaction.
        QVERIFY(t->conexao->ExecutaDML(
            QStringLiteral("insert into GER_PERIODO (ID, EMPRESA, REVENDA, MENU, DATA_INICIO, "
                           "DATA_FIM, STATUS) values (900, 1, 1, 8, julianday('2026-01-01'), "
                           "julianday('2026-01-31'), 'A')")));
        const QString erro = ErroDe([&] { Salva(QStringLiteral("F"), nullptr, QString(), 9); });
        QVERIFY2(erro.contains(QLatin1String("movimento recusado")), qPrintable(erro));
        QVERIFY(!JanelaVisivel());
        // The caller's transaction is still open after the refusal, and the caller commits it.
        QVERIFY(t->conexao->EmTransacao());
        QVERIFY(t->conexao->ComitaTransacao());
        // Only the caller's row is left, and no movement.
        QCOMPARE(Linhas(QStringLiteral("select ID, MENU from GER_PERIODO")),
                 QStringList{QStringLiteral("900|8")});
        QCOMPARE(Conta(QStringLiteral("GER_PERIODO_MOVIMENTACAO")), 0);
    }

    void twoSessionsSavingTheSameNewPeriod()
    {
        // A second application and connection, joined to the same server port as this one.
        auto outraSessao = std::make_unique<TAplicacao>();
        auto outra = std::make_unique<TdmConexao>();
        ConectaComoPrograma(*outra, *outraSessao, t->servidor->Port());
        // Confirms the global connection is this test's before it is swapped.
        QCOMPARE(dmConexao, t->conexao.get());
        QVERIFY(outra->IniciaTransacao());
        TTela tela;
        // The other station saves inside its open transaction...
        dmConexao = outra.get();
        const QString erroOutra = ErroDe([&] { Salva(QStringLiteral("G"), &tela.form); });
        dmConexao = t->conexao.get();
        QVERIFY2(erroOutra.isEmpty(), qPrintable(erroOutra));
        // ...and this one, at the same moment, takes the same numbers.
        const QString erro = ErroDe([&] { Salva(QStringLiteral("G"), &tela.form); });
        QVERIFY(!erro.isEmpty());
        QVERIFY(outra->ComitaTransacao());
        // After the other commits, its save alone stands: one period, one movement and two state
        // rows, T and C.
        QCOMPARE(Conta(QStringLiteral("GER_PERIODO")), 1);
        QCOMPARE(Conta(QStringLiteral("GER_PERIODO_MOVIMENTACAO")), 1);
        QCOMPARE(Conta(QStringLiteral("GER_PERIODO_MOV_CONFTELA")), 2);
        outra.reset();
    }

    void transferFileRoundTrip()
    {
        TTela antes;
        antes.Preenche();
        // Non-ASCII text that Windows-1252 can hold, checked byte by byte in the file below.
        antes.MeuEdit1->setText(QStringLiteral("ação €"));
        Salva(QStringLiteral("G"), &antes.form);
        // A menu 8 save, so the export can be seen to remove menu 7's states only.
        Salva(QStringLiteral("G"), &antes.form, QString(), 8);
        const QString arquivo = pasta->filePath(QStringLiteral("tela.cfg"));

        // No saved state: no file.
        dmGeral->GravaConfig(arquivo, 1, 1, 9, kIni, kFim, &antes.form, true, false);
        QVERIFY(!QFile::exists(arquivo));

        dmGeral->GravaConfig(arquivo, 1, 1, 7, kIni, kFim, &antes.form, true, true);
        QVERIFY(!JanelaVisivel());
        QCOMPARE(t->dialogos.size(), 0);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        // The file starts with the form's name in brackets, followed by CR LF.
        QVERIFY(bytes.startsWith("[frmTeste]\r\n"));
        // A memo line break is written as "$|#" within the control entry.
        QVERIFY(bytes.contains("memo||linha 1$|#linha 2;;"));
        // "ação €" fits Windows-1252: no byte order mark.
        QVERIFY(bytes.contains("MeuEdit1||a\xe7\xe3o \x80;;"));
        // The dataset's rows follow on their own line as "cdsItens=[...".
        QVERIFY(bytes.contains("\r\ncdsItens=["));
        // The states of menu 7 are gone, menu 8's stay.
        QCOMPARE(Conta(QStringLiteral("GER_PERIODO_MOV_CONFTELA")), 2);

        TTela depois;
        // The file restores every value, although the menu 7 states are gone from the database.
        dmGeral->CarregaConfig(arquivo, &depois.form, true);
        QVERIFY(!JanelaVisivel());
        QCOMPARE(depois.Valores(), antes.Valores());

        // A character outside the code page makes the file UTF-8 with a mark.
        antes.MeuEdit1->setText(QStringLiteral("日本"));
        Salva(QStringLiteral("G"), &antes.form);
        // Saved again first, so the state holds the new text before it is written to the file.
        dmGeral->GravaConfig(arquivo, 1, 1, 7, kIni, kFim, &antes.form, false, false);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("\xEF\xBB\xBF[frmTeste]"));
        f.close();
        TTela utf8;
        dmGeral->CarregaConfig(arquivo, &utf8.form, false);
        QCOMPARE(utf8.MeuEdit1->text(), QStringLiteral("日本"));
        // A missing file does nothing.
        dmGeral->CarregaConfig(pasta->filePath(QStringLiteral("nenhum.cfg")), &utf8.form, false);
        QCOMPARE(utf8.MeuEdit1->text(), QStringLiteral("日本"));
    }
};

OMBRIL_TEST(TestPeriodoTela)
#include "tst_PeriodoTela.moc"
