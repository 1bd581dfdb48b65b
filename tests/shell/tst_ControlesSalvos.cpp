#include "DatePicker.h"
#include "MenuTeste.h"
#include "TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>

// A screen's saved control settings through the main window, stored on a
// real server per company, dealership, user and form, and read back.

namespace
{

template <class T> T *Novo(QWidget *pai, const char *nome)
{
    auto *w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

// One control of each kind on a group box inside the panel, with a value,
// another value, and how it reads.
struct TTipo {
    std::function<QWidget *(QWidget *)> cria;
    std::function<void(QWidget *, int)> poe; // 0: the saved value, 1: another
    std::function<QString(QWidget *)> le;
};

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

} // namespace

Q_DECLARE_METATYPE(TTipo)

class TestControlesSalvos : public QObject
{
    Q_OBJECT
    std::unique_ptr<TMenuTeste> t;

    QStringList Linhas()
    {
        return t->Linhas(QStringLiteral("select EMPRESA, REVENDA, FORMULARIO, USUARIO, CONTADOR, "
                                        "CONFIGURACAO from GER_DEFAULT"));
    }

private slots:
    void initTestCase()
    {
        t = std::make_unique<TMenuTeste>();
        QVERIFY(t->Inicia());
    }
    void cleanupTestCase() { t.reset(); }
    void init() { t->Executa(QStringLiteral("DELETE FROM GER_DEFAULT")); }

    void eachKindRoundTrips_data()
    {
        QTest::addColumn<TTipo>("tipo");
        QTest::addColumn<QString>("salvo");
        QTest::addColumn<QString>("lido");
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
    }
    void eachKindRoundTrips()
    {
        QFETCH(TTipo, tipo);
        QFETCH(QString, salvo);
        QFETCH(QString, lido);
        QWidget form;
        form.setObjectName(QStringLiteral("frmFiltro"));
        auto *pnl = Novo<QWidget>(&form, "pnl");
        auto *grp = Novo<QGroupBox>(pnl, "grp");
        QWidget *w = tipo.cria(grp);
        tipo.poe(w, 0);
        t->menu->GravaDefault(&form, pnl, true);
        QCOMPARE(Linhas(), QStringList{QStringLiteral("1|1|frmFiltro|20|0|") + salvo});
        tipo.poe(w, 1);
        t->menu->RestauraDefault(&form, pnl);
        QCOMPARE(tipo.le(w), lido);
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
        t->menu->RestauraDefault(&form, pnl);
        QCOMPARE(edt->text(), QStringLiteral("02"));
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
