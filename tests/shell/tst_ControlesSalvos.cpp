/*
 * Checks that a form's control values are saved to GER_DEFAULT and restored from it, going through
 * the main window's menu. Each test builds a QWidget named frmFiltro with a panel "pnl" and named
 * controls inside it. GravaDefault writes one row for the form, and Linhas reads the rows back
 * with their columns joined by '|'. The test then changes the controls and calls RestauraDefault,
 * which must bring the saved values back. The TMenuTeste fixture is created once for the whole
 * class. init empties GER_DEFAULT before every test function and data row, so each check expects
 * exactly one row or none.
 */
#include "DatePicker.h"
#include "EditSelRegistro.h"
#include "MenuTeste.h"
#include "TDBLookupComboBox.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TRadioGroup.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

// A screen's saved control settings through the main window, stored on a
// real server per company, dealership, user and form, and read back.

namespace
{

// Creates a control owned by its Qt parent and gives it an object name; the saved entries are
// keyed by that name, as in "edt||ab|c;;", so every control under test needs one.
template <class T> T *Novo(QWidget *pai, const char *nome)
{
    auto *w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

// One control of each kind on a group box inside the panel, with a value,
// another value, and how it reads.
struct TTipo {
    // Builds the control under the parent it receives, which is the group box in
    // eachKindRoundTrips.
    std::function<QWidget *(QWidget *)> cria;
    std::function<void(QWidget *, int)> poe; // 0: the saved value, 1: another
    // Reduces the control's state to a string that QCOMPARE can check against the data row's
    // expected reading.
    std::function<QString(QWidget *)> le;
};

// A list of three checkable items, all unchecked; the data row expects each item to be saved on
// its own, as clb[0], clb[1] and clb[2].
QListWidget *ListaMarcada(QWidget *pai)
{
    auto *l = Novo<QListWidget>(pai, "clb");
    for (const char *texto : {"A", "B", "C"}) {
        auto *i = new QListWidgetItem(QLatin1String(texto), l);
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        i->setCheckState(Qt::Unchecked);
    }
    return l;
}

// A lookup combo box over its own list: 10 Dez, 20 Vinte, 30 Trinta.
TDBLookupComboBox *Consulta(QWidget *pai)
{
    // The dataset and the data source are constructed with the combo as owner, so their lifetime
    // follows the control.
    auto *c = Novo<TDBLookupComboBox>(pai, "lkpMarca");
    auto *ds = new TDataSet(c);
    ds->FieldDefs().Add(QStringLiteral("CODIGO"), ftInteger);
    ds->FieldDefs().Add(QStringLiteral("NOME"), ftString, 10);
    // The field definitions are added before CreateDataSet, and the rows are appended only after
    // it.
    ds->CreateDataSet();
    for (const auto &[codigo, nome] : {std::pair{10, "Dez"}, {20, "Vinte"}, {30, "Trinta"}}) {
        ds->Append();
        ds->FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(codigo);
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QLatin1String(nome));
        ds->Post();
    }
    auto *fonte = new TDataSource(c);
    fonte->SetDataSet(ds);
    // CODIGO is the stored key and NOME the shown text, so setting key 20 shows "Vinte".
    c->SetKeyField(QStringLiteral("CODIGO"));
    c->SetListField(QStringLiteral("NOME"));
    c->SetListSource(fonte);
    return c;
}

} // namespace

// Registering the metatype is what lets TTipo be a QTest data column through addColumn<TTipo>.
Q_DECLARE_METATYPE(TTipo)

class TestControlesSalvos : public QObject
{
    Q_OBJECT
    std::unique_ptr<TMenuTeste> t;

    // The columns come back in the select's order, so a row reads
    // company|dealership|form|user|counter|configuration, for example
    // "1|1|frmFiltro|20|0|edt||ab|c;;". The configuration may itself contain '|'.
    QStringList Linhas()
    {
        return t->Linhas(QStringLiteral("select EMPRESA, REVENDA, FORMULARIO, USUARIO, CONTADOR, "
                                        "CONFIGURACAO from GER_DEFAULT"));
    }

private slots:
    void initTestCase()
    {
        t = std::make_unique<TMenuTeste>();
        // Motivo supplies the failure text when the fixture cannot start.
        QVERIFY2(t->Inicia(), qPrintable(t->Motivo()));
    }
    void cleanupTestCase() { t.reset(); }
    // Runs before each data row too, so no row saved by an earlier case can be counted in a later
    // one.
    void init() { t->Executa(QStringLiteral("DELETE FROM GER_DEFAULT")); }

    // Each row gives a control kind, the configuration text expected in the saved row, and what
    // the control reads after restoring. The formats differ by kind: a memo's "um\ndois" is stored
    // as "um\r\ndois", a checked box as "True" and read as "1", list items are joined with "\r\n"
    // including a trailing one, and a date of 2024-03-05 becomes "05/03/2024".
    void eachKindRoundTrips_data()
    {
        QTest::addColumn<TTipo>("tipo");
        QTest::addColumn<QString>("salvo");
        QTest::addColumn<QString>("lido");
        // The value "ab|c" holds the same '|' used between entry name and value, and it must
        // survive the round trip unchanged.
        QTest::newRow("edit") << TTipo{
                                     [](QWidget *p) { return Novo<QLineEdit>(p, "edt"); },
                                     [](QWidget *w, int v) {
                                         static_cast<QLineEdit *>(w)->setText(
                                             v ? QStringLiteral("x") : QStringLiteral("ab|c"));
                                     },
                                     [](QWidget *w) { return static_cast<QLineEdit *>(w)->text(); }}
                              << "edt||ab|c;;"
                              << "ab|c";
        QTest::newRow("memo") << TTipo{[](QWidget *p) { return Novo<QPlainTextEdit>(p, "mem"); },
                                       [](QWidget *w, int v) {
                                           static_cast<QPlainTextEdit *>(w)->setPlainText(
                                               v ? QStringLiteral("x")
                                                 : QStringLiteral("um\ndois"));
                                       },
                                       [](QWidget *w) {
                                           return static_cast<QPlainTextEdit *>(w)->toPlainText();
                                       }}
                              << "mem||um\r\ndois;;"
                              << "um\ndois";
        QTest::newRow("combo box")
            << TTipo{
                   [](QWidget *p) {
                       auto *c = Novo<QComboBox>(p, "cbx");
                       c->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
                       return c;
                   },
                   [](QWidget *w, int v) {
                       // Index 2 is saved and index 0 is set before restoring, so the restore has
                       // to move the selection.
                       static_cast<QComboBox *>(w)->setCurrentIndex(v ? 0 : 2);
                   },
                   [](QWidget *w) {
                       return QString::number(static_cast<QComboBox *>(w)->currentIndex());
                   }}
            << "cbx||2;;"
            << "2";
        QTest::newRow("check box")
            << TTipo{[](QWidget *p) { return Novo<QCheckBox>(p, "chk"); },
                     [](QWidget *w, int v) { static_cast<QCheckBox *>(w)->setChecked(!v); },
                     [](QWidget *w) {
                         return QString::number(static_cast<QCheckBox *>(w)->isChecked());
                     }}
            << "chk||True;;"
            << "1";
        QTest::newRow("spin box")
            << TTipo{
                   [](QWidget *p) { return Novo<QSpinBox>(p, "spe"); },
                   [](QWidget *w, int v) { static_cast<QSpinBox *>(w)->setValue(v ? 1 : 42); },
                   [](QWidget *w) { return QString::number(static_cast<QSpinBox *>(w)->value()); }}
            << "spe||42;;"
            << "42";
        QTest::newRow("check-list box")
            << TTipo{[](QWidget *p) { return ListaMarcada(p); },
                     [](QWidget *w, int v) {
                         auto *l = static_cast<QListWidget *>(w);
                         // With v = 0 only item 1 is checked, giving "-X-". With v = 1 items 0 and
                         // 2 are checked, giving "X-X". Restoring therefore has to change all
                         // three items.
                         for (int i = 0; i < l->count(); ++i)
                             l->item(i)->setCheckState((i == 1) != bool(v) ? Qt::Checked
                                                                           : Qt::Unchecked);
                     },
                     [](QWidget *w) {
                         auto *l = static_cast<QListWidget *>(w);
                         QString s;
                         for (int i = 0; i < l->count(); ++i)
                             s += l->item(i)->checkState() == Qt::Checked ? u'X' : u'-';
                         return s;
                     }}
            << "clb[0]||False;;clb[1]||True;;clb[2]||False;;"
            << "-X-";
        QTest::newRow("date picker")
            << TTipo{[](QWidget *p) { return Novo<TDatePicker>(p, "dtp"); },
                     [](QWidget *w, int v) {
                         static_cast<TDatePicker *>(w)->SetDate(v ? QDate(2000, 1, 1)
                                                                  : QDate(2024, 3, 5));
                     },
                     [](QWidget *w) { return static_cast<TDatePicker *>(w)->Text(); }}
            << "dtp||05/03/2024;;"
            << "05/03/2024";
        QTest::newRow("list box") << TTipo{[](QWidget *p) { return Novo<QListWidget>(p, "lst"); },
                                           [](QWidget *w, int v) {
                                               auto *l = static_cast<QListWidget *>(w);
                                               // Clearing first makes value 1 replace the items
                                               // with just "z", so only the restore can bring back
                                               // "p,q".
                                               l->clear();
                                               l->addItems(v ? QStringList{QStringLiteral("z")}
                                                             : QStringList{QStringLiteral("p"),
                                                                           QStringLiteral("q")});
                                           },
                                           [](QWidget *w) {
                                               auto *l = static_cast<QListWidget *>(w);
                                               QStringList s;
                                               for (int i = 0; i < l->count(); ++i)
                                                   s << l->item(i)->text();
                                               return s.join(u',');
                                           }}
                                  << "lst||p\r\nq\r\n;;"
                                  << "p,q";
        // One entry for the whole group: its buttons are not controls of
        // the screen.
        QTest::newRow("radio group")
            << TTipo{
                   [](QWidget *p) {
                       auto *r = Novo<TRadioGroup>(p, "rdg");
                       r->SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
                       return r;
                   },
                   [](QWidget *w, int v) {
                       static_cast<TRadioGroup *>(w)->SetItemIndex(v ? 0 : 2);
                   },
                   [](QWidget *w) {
                       return QString::number(static_cast<TRadioGroup *>(w)->ItemIndex());
                   }}
            << "rdg||2;;"
            << "2";
        QTest::newRow("lookup combo box")
            << TTipo{[](QWidget *p) { return Consulta(p); },
                     [](QWidget *w, int v) {
                         // The reading joins key and shown text, "20/Vinte", so the restore must
                         // set the key and the display must follow it.
                         static_cast<TDBLookupComboBox *>(w)->SetKeyValue(v ? 10 : 20);
                     },
                     [](QWidget *w) {
                         auto *c = static_cast<TDBLookupComboBox *>(w);
                         return c->KeyValue().toString() + u'/' + c->currentText();
                     }}
            << "lkpMarca||20;;"
            << "20/Vinte";
        QTest::newRow("record lookup")
            << TTipo{[](QWidget *p) { return Novo<TEditSelRegistro>(p, "esrMarca"); },
                     [](QWidget *w, int v) {
                         // This control has no CommandText, so only its typed text is saved and
                         // restored, with no description looked up.
                         static_cast<TEditSelRegistro *>(w)->SetText(v ? QStringLiteral("X")
                                                                       : QStringLiteral("VW"));
                     },
                     [](QWidget *w) { return static_cast<TEditSelRegistro *>(w)->Text(); }}
            << "esrMarca||VW;;"
            << "VW";
    }
    void eachKindRoundTrips()
    {
        QFETCH(TTipo, tipo);
        QFETCH(QString, salvo);
        QFETCH(QString, lido);
        QWidget form;
        form.setObjectName(QStringLiteral("frmFiltro"));
        // The control sits inside a group box inside the panel, so the save and the restore must
        // also reach controls that are not direct children of pnl.
        auto *pnl = Novo<QWidget>(&form, "pnl");
        auto *grp = Novo<QGroupBox>(pnl, "grp");
        QWidget *w = tipo.cria(grp);
        tipo.poe(w, 0);
        // Passing true writes the current user's row; savingAgainAndDeleting shows that false
        // removes it instead.
        t->menu->GravaDefault(&form, pnl, true);
        QCOMPARE(Linhas(), QStringList{QStringLiteral("1|1|frmFiltro|20|0|") + salvo});
        // The second value differs from the saved one, so a restore that did nothing would fail
        // the comparison below.
        tipo.poe(w, 1);
        t->menu->RestauraDefault(&form, pnl);
        QCOMPARE(tipo.le(w), lido);
    }

    // A key typed and accepted in a record lookup comes back with its
    // description, found among the lookup's rows on the server.
    void aRecordLookupComesBackWithItsDescription()
    {
        // Gives the lookup two keys with descriptions on the server, so the label can be checked
        // for each.
        t->Executa(QStringLiteral("INSERT INTO GER_MARCA (MARCA, DES_MARCA) VALUES "
                                  "('VW', 'Volkswagen'), ('FI', 'Fiat')"));
        QWidget form;
        form.setObjectName(QStringLiteral("frmFiltro"));
        // The layout places the panel and a second edit in one shown window, so focus can leave
        // the lookup and make it accept the typed key.
        auto *layout = new QVBoxLayout(&form);
        auto *pnl = Novo<QWidget>(&form, "pnl");
        auto *esr = Novo<TEditSelRegistro>(pnl, "esrMarca");
        esr->CommandText = QStringLiteral("select MARCA, DES_MARCA from GER_MARCA order by MARCA");
        esr->SetFieldIndex(QStringLiteral("MARCA"));
        esr->SetFieldLabel(QStringLiteral("DES_MARCA"));
        auto *outro = Novo<QLineEdit>(&form, "edtFora");
        layout->addWidget(pnl);
        layout->addWidget(outro);
        form.show();
        // Focus moves only inside an active window, so the test waits for activation before
        // typing.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The number of dialogs before typing; the final check requires that neither accepting a
        // key nor restoring opened one.
        const qsizetype dialogos = t->dialogos.size();
        // Selecting all first makes the new key replace the previous one; moving focus to outro
        // afterwards is what accepts the key.
        const auto digita = [&](const QString &chave) {
            esr->Edit()->setFocus();
            esr->Edit()->selectAll();
            QTest::keyClicks(esr->Edit(), chave);
            outro->setFocus();
        };
        digita(QStringLiteral("VW"));
        QCOMPARE(esr->LabelCaption(), QStringLiteral("Volkswagen"));
        t->menu->GravaDefault(&form, pnl, true);
        // Only the key "VW" is saved, not its description.
        QCOMPARE(Linhas(), QStringList{QStringLiteral("1|1|frmFiltro|20|0|esrMarca||VW;;")});
        digita(QStringLiteral("FI"));
        QCOMPARE(esr->LabelCaption(), QStringLiteral("Fiat"));
        // The description comes back with the restored key, so the restore looks it up on the
        // server and fills both LabelCaption and Rotulo's text.
        t->menu->RestauraDefault(&form, pnl);
        QCOMPARE(esr->Text(), QStringLiteral("VW"));
        QCOMPARE(esr->Edit()->text(), QStringLiteral("VW"));
        QCOMPARE(esr->LabelCaption(), QStringLiteral("Volkswagen"));
        QCOMPARE(esr->Rotulo()->text(), QStringLiteral("Volkswagen"));
        QCOMPARE(t->dialogos.size(), dialogos);
    }

    void savingAgainAndDeleting()
    {
        QWidget form;
        form.setObjectName(QStringLiteral("frmFiltro"));
        auto *pnl = Novo<QWidget>(&form, "pnl");
        auto *edt = Novo<QLineEdit>(pnl, "edtIni");
        auto *chk = Novo<QCheckBox>(pnl, "chkAtivo");
        edt->setText(QStringLiteral("01"));
        chk->setChecked(true);
        // The entries appear in the order the two controls were created here: edtIni first, then
        // chkAtivo.
        t->menu->GravaDefault(&form, pnl, true);
        QCOMPARE(Linhas(),
                 QStringList{QStringLiteral("1|1|frmFiltro|20|0|edtIni||01;;chkAtivo||True;;")});
        // One row per form: saved again, it is replaced.
        edt->setText(QStringLiteral("02"));
        t->menu->GravaDefault(&form, pnl, true);
        QCOMPARE(Linhas(),
                 QStringList{QStringLiteral("1|1|frmFiltro|20|0|edtIni||02;;chkAtivo||True;;")});
        // Another user's row is his own.
        t->Executa(QStringLiteral("INSERT INTO GER_DEFAULT VALUES (1, 1, 'frmFiltro', 21, 0, "
                                  "'edtIni||99;;')"));
        edt->setText(QStringLiteral("x"));
        // The restore takes user 20's "02", not the "99" from user 21's row.
        t->menu->RestauraDefault(&form, pnl);
        QCOMPARE(edt->text(), QStringLiteral("02"));
        // With false, the current user's row is deleted and user 21's row stays.
        t->menu->GravaDefault(&form, pnl, false);
        QCOMPARE(t->Linhas(QStringLiteral("select USUARIO from GER_DEFAULT")),
                 QStringList{QStringLiteral("21")});
        // Nothing saved: restoring changes nothing.
        t->menu->RestauraDefault(&form, pnl);
        QCOMPARE(edt->text(), QStringLiteral("02"));
    }
};

OMBRIL_TEST(TestControlesSalvos)
#include "tst_ControlesSalvos.moc"
