/*
 * Checks TTiposControle, which maps an object to a TTipoControle kind and reads and writes the
 * matching value, together with TTextoEstado::Valor. A test-only TControleComposto is registered
 * once in initTestCase, so every later test sees it as EditSelRegistro and reaches its text
 * through the registered Le and Grava. Further tests walk a small form with Componentes and Filhos
 * to fix which named objects count as components and in what order. Others read the HelpKeyword
 * property and look up entries in the name||value;; text that TTextoEstado parses.
 */
#include "TCheckListBox.h"
#include "TClientDataSet.h"
#include "TDBEdit.h"
#include "TDBLookupComboBox.h"
#include "TDataSource.h"
#include "TJvDBLookupEdit.h"
#include "TListBox.h"
#include "TRadioGroup.h"
#include "TTextoEstado.h"
#include "TTiposControle.h"
#include "TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

// Lets TTipoControle serve as a QTest data column and a QFETCH target.
Q_DECLARE_METATYPE(TTipoControle)

namespace
{

// A control of a layer above the platform, as the date picker is: a widget
// made of a line edit and known only once registered.
class TControleComposto : public QWidget
{
    Q_OBJECT
public:
    explicit TControleComposto(QWidget *parent = nullptr) : QWidget(parent)
    {
        // The inner line edit has a name, yet componentsInPreOrder expects it not to be listed, so
        // the walk does not enter a registered control.
        parte = new QLineEdit(this);
        parte->setObjectName(QStringLiteral("parte"));
    }
    QLineEdit *parte;
};

void RegistraComposto()
{
    TTiposControle::TRegistro r;
    r.Classe = "TControleComposto";
    r.Tipo = TTipoControle::EditSelRegistro;
    // Both casts assume o is a TControleComposto, as it is for every call made in this file.
    r.Le = [](const QObject *o) {
        return QVariant(static_cast<const TControleComposto *>(o)->parte->text());
    };
    r.Grava = [](QObject *o, const QVariant &v) {
        static_cast<TControleComposto *>(o)->parte->setText(v.toString());
    };
    TTiposControle::Registra(r);
}

} // namespace

class TestTiposControle : public QObject
{
    Q_OBJECT
private slots:
    // Must run before tipo and registeredValue, which rely on the class already being registered.
    void initTestCase() { RegistraComposto(); }

    void tipo_data()
    {
        using T = TTipoControle;
        // Each row carries a factory rather than an object, so every row builds a fresh instance
        // that tipo owns and deletes.
        QTest::addColumn<std::function<QObject *()>>("cria");
        QTest::addColumn<TTipoControle>("tipo");
        using F = std::function<QObject *()>;
        QTest::newRow("line edit") << F([] { return new QLineEdit; }) << T::Edit;
        QTest::newRow("memo") << F([] { return new QPlainTextEdit; }) << T::Memo;
        QTest::newRow("radio group") << F([] { return new TRadioGroup; }) << T::RadioGroup;
        QTest::newRow("lookup combo")
            << F([] { return new TDBLookupComboBox; }) << T::DBLookupComboBox;
        QTest::newRow("lookup edit") << F([] { return new TJvDBLookupEdit; }) << T::JvDBLookupEdit;
        QTest::newRow("combo") << F([] { return new QComboBox; }) << T::ComboBox;
        QTest::newRow("check box") << F([] { return new QCheckBox; }) << T::CheckBox;
        QTest::newRow("spin") << F([] { return new QSpinBox; }) << T::SpinEdit;
        QTest::newRow("check list") << F([] { return new TCheckListBox; }) << T::CheckListBox;
        QTest::newRow("list") << F([] { return new TListBox; }) << T::ListBox;
        QTest::newRow("client dataset") << F([] { return new TClientDataSet; }) << T::ClientDataSet;
        QTest::newRow("data source") << F([] { return new TDataSource; }) << T::DataSource;
        QTest::newRow("registered")
            << F([] { return new TControleComposto; }) << T::EditSelRegistro;
        // A data-aware edit and a group box have no kind of their own and map to Nenhum.
        QTest::newRow("data-aware edit") << F([] { return new TDBEdit; }) << T::Nenhum;
        QTest::newRow("group box") << F([] { return new QGroupBox; }) << T::Nenhum;
    }
    void tipo()
    {
        QFETCH(std::function<QObject *()>, cria);
        QFETCH(TTipoControle, tipo);
        // Owns the parentless object that the row's factory made.
        std::unique_ptr<QObject> o(cria());
        QCOMPARE(TTiposControle::Tipo(o.get()), tipo);
    }

    void registeredValue()
    {
        TControleComposto c;
        QVERIFY(TTiposControle::Grava(&c, QStringLiteral("abc")));
        QCOMPARE(TTiposControle::Le(&c).toString(), QStringLiteral("abc"));
        QLineEdit plain;
        // Grava refuses a plain QLineEdit: it returns false and leaves the text empty, even though
        // Tipo gives such an object the Edit kind.
        QVERIFY(!TTiposControle::Grava(&plain, QStringLiteral("abc")));
        QCOMPARE(plain.text(), QString());
    }

    void componentsInPreOrder()
    {
        QWidget form;
        auto *grupo = new QGroupBox(&form);
        grupo->setObjectName(QStringLiteral("grupo"));
        auto *edt1 = new QLineEdit(grupo);
        edt1->setObjectName(QStringLiteral("edt1"));
        new QLineEdit(grupo); // unnamed: not a component
        auto *composto = new TControleComposto(&form);
        composto->setObjectName(QStringLiteral("composto"));
        auto *spin = new QSpinBox(&form); // holds Qt's own named line edit
        spin->setObjectName(QStringLiteral("spin"));
        auto *radio = new TRadioGroup(&form);
        radio->setObjectName(QStringLiteral("radio"));
        // Whatever SetItems adds inside the radio group must not show in the list either.
        radio->SetItems({QStringLiteral("A")});
        auto *fonte = new TDataSource(&form);
        fonte->setObjectName(QStringLiteral("fonte"));
        QStringList nomes;
        for (QObject *o : TTiposControle::Componentes(&form))
            nomes << o->objectName();
        // Pre-order: the group comes before its child edt1, which comes before the group's next
        // sibling. The non-widget data source is listed too, in creation order.
        QCOMPARE(nomes, (QStringList{"grupo", "edt1", "composto", "spin", "radio", "fonte"}));
    }

    // Qt holds a tab widget's pages and a scroll area's content under
    // internal objects of its own; they are the screen's all the same, a
    // page that is not in front included. The tab bar and the scroll bars
    // are not.
    void tabPagesAndScrolledContentAreComponents()
    {
        QWidget form;
        auto *abas = new QTabWidget(&form);
        abas->setObjectName(QStringLiteral("pgcFiltros"));
        for (const char *nome : {"tabUm", "tabDois"}) {
            // Pages are made without a parent; addTab reparents them into the tab widget.
            auto *pagina = new QWidget;
            pagina->setObjectName(QLatin1String(nome));
            abas->addTab(pagina, QLatin1String(nome));
            auto *edit = new QLineEdit(pagina);
            edit->setObjectName(QLatin1String(nome) + QStringLiteral("Edit"));
        }
        abas->setCurrentIndex(0);
        auto *rolagem = new QScrollArea(&form);
        rolagem->setObjectName(QStringLiteral("scrFiltros"));
        // setWidget places the content under the scroll area's viewport rather than directly under
        // the scroll area.
        auto *conteudo = new QWidget;
        conteudo->setObjectName(QStringLiteral("pnlRolado"));
        auto *spin = new QSpinBox(conteudo);
        spin->setObjectName(QStringLiteral("spnRolado"));
        rolagem->setWidget(conteudo);
        auto *depois = new QLineEdit(&form);
        depois->setObjectName(QStringLiteral("edtDepois"));
        QStringList nomes;
        for (QObject *o : TTiposControle::Componentes(&form))
            nomes << o->objectName();
        // Each page is followed at once by its own edit, and the scrolled panel by its spin box,
        // before the walk moves on to the next sibling. tabDois is listed even though tab 0 is the
        // current one.
        QCOMPARE(nomes, (QStringList{"pgcFiltros", "tabUm", "tabUmEdit", "tabDois", "tabDoisEdit",
                                     "scrFiltros", "pnlRolado", "spnRolado", "edtDepois"}));
        // The walk of one container gives the pages in their tab order.
        abas->tabBar()->moveTab(1, 0);
        QStringList paginas;
        for (QObject *o : TTiposControle::Filhos(abas))
            paginas << o->objectName();
        QCOMPARE(paginas, (QStringList{"tabDois", "tabUm"}));
    }

    void helpKeyword()
    {
        QLineEdit e;
        // With no HelpKeyword property set, the result is an empty string.
        QCOMPARE(TTiposControle::HelpKeyword(&e), QString());
        e.setProperty("HelpKeyword", QStringLiteral("  Filial "));
        // The property's value comes back trimmed of surrounding blanks.
        QCOMPARE(TTiposControle::HelpKeyword(&e), QStringLiteral("Filial"));
    }

    void valor_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("achou");
        // Entries take the form name||value and each ends with ;;.
        QTest::newRow("second of two") << "a||1;;Edit1||x;;"
                                       << "Edit1"
                                       << "x" << true;
        QTest::newRow("first") << "Edit1||x;;b||2;;"
                               << "Edit1"
                               << "x" << true;
        // Names match only as a whole: the Edit1 at the end of MeuEdit1 is not an entry for Edit1.
        QTest::newRow("inside a longer name") << "MeuEdit1||y;;"
                                              << "Edit1"
                                              << "" << false;
        QTest::newRow("longer name first") << "MeuEdit1||y;;Edit1||x;;"
                                           << "Edit1"
                                           << "x" << true;
        // Here Edit1 follows a || and so belongs to a's value; it is not taken as a name.
        QTest::newRow("inside a value") << "a||Edit1||z;;"
                                        << "Edit1"
                                        << "" << false;
        // The entry is found but its value is empty, so the result is an empty but non-null
        // string.
        QTest::newRow("empty value") << "Edit1||;;"
                                     << "Edit1"
                                     << "" << true;
        // Without a closing ;; the value runs to the end of the text.
        QTest::newRow("no closing mark") << "Edit1||x"
                                         << "Edit1"
                                         << "x" << true;
        QTest::newRow("no entry") << "a||1;;"
                                  << "Edit1"
                                  << "" << false;
        // Bracketed item names are matched as plain text.
        QTest::newRow("item entry") << "clb[0]||True;;clb[1]||False;;"
                                    << "clb[1]"
                                    << "False" << true;
    }
    void valor()
    {
        QFETCH(QString, config);
        QFETCH(QString, nome);
        QFETCH(QString, valor);
        QFETCH(bool, achou);
        const QString v = TTextoEstado::Valor(config, nome);
        QCOMPARE(v, valor);
        // achou is checked through isNull, because a found empty value and a missing entry both
        // compare equal to the empty string.
        QCOMPARE(!v.isNull(), achou);
    }
};

OMBRIL_TEST(TestTiposControle)
#include "tst_TiposControle.moc"
