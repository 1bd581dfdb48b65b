/*
 * Checks ExportaFiltro, which writes one NOME_CAMPO and VALOR_CAMPO row into cdsParametrosRel for
 * each control inside the given panel that carries a HelpKeyword. The expected rows show which
 * controls are skipped: hidden, uncaptioned, empty or unchosen ones, and those outside the panel.
 * They also show how each control kind renders its value. One shared TFuncoesTeste is built for
 * the whole class, and format settings are reset before each test so dates render the same way.
 */
#include "../functions/FuncoesTeste.h"
#include "DBCheckBox.h"
#include "DatePicker.h"
#include "FormatSettings.h"
#include "TCheckListBox.h"
#include "TClientDataSet.h"
#include "TDBLookupComboBox.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TJvDBLookupEdit.h"
#include "TListBox.h"
#include "TRadioGroup.h"
#include "TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

// The report's filter rows: a panel of controls, as a user filled it,
// turned into caption-value rows.

namespace
{

// Reads every row of the dataset as "caption=value". It leaves the cursor at Eof.
QStringList Parametros(TClientDataSet *c)
{
    QStringList r;
    for (c->First(); !c->Eof(); c->Next())
        r << c->FieldByName(QStringLiteral("NOME_CAMPO"))->AsString() + u'=' +
                 c->FieldByName(QStringLiteral("VALOR_CAMPO"))->AsString();
    return r;
}

} // namespace

class TestFiltroRelatorio : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;
    // Reaches the functions module owned by the fixture. It is only valid between initTestCase and
    // cleanupTestCase.
    TdmFuncoesGerais &f() { return *t->funcoes; }

private slots:
    void initTestCase()
    {
        t = std::make_unique<TFuncoesTeste>();
        // CriaModulos runs only after Inicia succeeded; a failed QVERIFY returns first.
        QVERIFY(t->Inicia());
        t->CriaModulos();
    }
    void cleanupTestCase() { t.reset(); }
    // Resets format settings so the date row renders as dd/MM/yyyy in "15/03/2024".
    void init() { ResetFormatSettings(); }

    void exportaFiltroListsFilledControls()
    {
        QWidget form;
        auto *painel = new QWidget(&form);
        // Sets the caption that ExportaFiltro reads from HelpKeyword; a null caption leaves the
        // control without one. It returns the widget so calls like setVisible can chain.
        auto ajuda = [](QWidget *w, const char *caption) {
            if (caption)
                w->setProperty("HelpKeyword", QString::fromUtf8(caption));
            return w;
        };
        auto *cliente = new QLineEdit(QStringLiteral("Ana"), painel);
        ajuda(cliente, "Cliente");
        auto *oculto = new QLineEdit(QStringLiteral("x"), painel);
        // Hidden, so no "Oculto" row is expected.
        ajuda(oculto, "Oculto")->setVisible(false);
        // No HelpKeyword, so no row even though it has text.
        new QLineEdit(QStringLiteral("sem ajuda"), painel);
        // Captioned but empty, so no "Vazio" row is expected.
        ajuda(new QLineEdit(painel), "Vazio");
        // No item chosen, so this row carries ": Nenhum item selecionado".
        auto *situacao = new TRadioGroup(painel);
        situacao->SetItems({QStringLiteral("Aberto"), QStringLiteral("Fechado")});
        ajuda(situacao, "Situação");
        auto *ordem = new TRadioGroup(painel);
        ordem->SetItems({QStringLiteral("Nome"), QStringLiteral("Código")});
        ordem->SetItemIndex(1);
        ajuda(ordem, "Ordem");
        // In-memory source for both lookup controls: key 1 maps to Ana and key 2 to Bia.
        TDataSet pessoas;
        pessoas.FieldDefs().Add(QStringLiteral("COD"), ftInteger);
        pessoas.FieldDefs().Add(QStringLiteral("NOME"), ftString, 20);
        pessoas.CreateDataSet();
        for (const auto &[cod, nome] : {std::pair{1, "Ana"}, std::pair{2, "Bia"}}) {
            pessoas.Append();
            pessoas.Fields(0)->SetAsInteger(cod);
            pessoas.Fields(1)->SetAsString(QLatin1String(nome));
            pessoas.Post();
        }
        TDataSource fontePessoas;
        fontePessoas.SetDataSet(&pessoas);
        auto *vendedor = new TDBLookupComboBox(painel);
        vendedor->SetListSource(&fontePessoas);
        vendedor->SetKeyField(QStringLiteral("COD"));
        vendedor->SetListField(QStringLiteral("NOME"));
        // Key 2 shows as "Vendedor=Bia", the list field's text rather than the key.
        vendedor->SetKeyValue(2);
        ajuda(vendedor, "Vendedor");
        auto *gerente = new TJvDBLookupEdit(painel);
        gerente->SetListSource(&fontePessoas);
        gerente->SetKeyField(QStringLiteral("COD"));
        gerente->SetListField(QStringLiteral("NOME"));
        gerente->SetLookupValue(QStringLiteral("1"));
        ajuda(gerente, "Gerente");
        // A lookup with no key chosen gives no row, unlike the radio group.
        ajuda(new TDBLookupComboBox(painel), "Sem escolha");
        auto *modelos = new TListBox(painel);
        modelos->SetItems({QStringLiteral("Uno"), QStringLiteral("Palio")});
        ajuda(modelos, "Modelos");
        auto *ativos = new QCheckBox(painel);
        ativos->setChecked(true);
        ajuda(ativos, "Só ativos");
        // An unchecked box still exports, as "False".
        auto *inativos = new QCheckBox(painel);
        ajuda(inativos, "Inativos");
        auto *dias = new QSpinBox(painel);
        dias->setRange(0, 999);
        dias->setValue(30);
        ajuda(dias, "Dias");
        auto *data = new TDatePicker(painel);
        data->SetDate(QDate(2024, 3, 15));
        ajuda(data, "Data inicial");
        // Nothing is selected, yet the expected row lists both items joined by CRLF, the same as
        // the TListBox.
        auto *revendas = new QListWidget(painel);
        revendas->addItems({QStringLiteral("1"), QStringLiteral("2")});
        ajuda(revendas, "Revendas");
        // The LF inside the text comes out as CRLF.
        auto *obs = new QPlainTextEdit(QStringLiteral("a\nb"), painel);
        ajuda(obs, "Obs");
        // Combos nested inside a group box within the panel are still found.
        auto *grupo = new QGroupBox(painel);
        auto *tipo = new QComboBox(grupo);
        tipo->addItems({QStringLiteral("Novo"), QStringLiteral("Usado")});
        tipo->setCurrentIndex(1);
        ajuda(tipo, "Tipo");
        // Editable with no items, the typed "Fiat" matches nothing, so the row is the no-selection
        // text.
        auto *marca = new QComboBox(grupo);
        marca->setEditable(true);
        marca->setEditText(QStringLiteral("Fiat"));
        ajuda(marca, "Marca");
        // A data-aware check box gives no row.
        ajuda(new TDBCheckBox(painel), "Dado");
        // Outside the panel: not a filter of this report.
        ajuda(new QLineEdit(QStringLiteral("fora"), &form), "Fora");

        f().ExportaFiltro(&form, painel);
        QStringList linhas = Parametros(f().cdsParametrosRel);
        // Both lists are sorted, so the order in which controls are visited is not asserted.
        linhas.sort();
        QStringList esperado{
            QStringLiteral("Cliente=Ana"),
            QStringLiteral("Data inicial=15/03/2024"),
            QStringLiteral("Dias=30"),
            QStringLiteral("Inativos=False"),
            QStringLiteral("Marca=: Nenhum item selecionado"),
            QStringLiteral("Obs=a\r\nb"),
            QStringLiteral("Revendas=1\r\n2"),
            QStringLiteral("Ordem=Código"),
            QStringLiteral("Situação=: Nenhum item selecionado"),
            QStringLiteral("Vendedor=Bia"),
            QStringLiteral("Gerente=Ana"),
            QStringLiteral("Modelos=Uno\r\nPalio"),
            QStringLiteral("Só ativos=True"),
            QStringLiteral("Tipo=Usado"),
        };
        esperado.sort();
        QCOMPARE(linhas, esperado);

        // Run again, the rows start over.
        cliente->clear();
        f().ExportaFiltro(&form, painel);
        QVERIFY(!Parametros(f().cdsParametrosRel).contains(QStringLiteral("Cliente=Ana")));
        QCOMPARE(Parametros(f().cdsParametrosRel).size(), esperado.size() - 1);
    }

    // A combo box gives its selected item, or ": Nenhum item selecionado";
    // a text typed into an editable one selects the item that has it.
    void exportaFiltroComboBox_data()
    {
        QTest::addColumn<bool>("editavel");
        QTest::addColumn<QStringList>("itens");
        // -1 leaves no item current.
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("digitado"); // typed over the whole text; null for nothing
        QTest::addColumn<QStringList>("linhas");
        const QStringList tipos{"Novo", "Usado"};
        QTest::newRow("list, an item chosen")
            << false << tipos << 1 << QString() << QStringList{"Tipo=Usado"};
        QTest::newRow("list, nothing chosen") << false << tipos << -1 << QString() << QStringList{};
        QTest::newRow("editable, an item chosen")
            << true << tipos << 1 << QString() << QStringList{"Tipo=Usado"};
        QTest::newRow("editable, another text over the chosen item")
            << true << tipos << 1 << "Semi" << QStringList{"Tipo=: Nenhum item selecionado"};
        QTest::newRow("editable, an item's text typed")
            << true << tipos << -1 << "Usado" << QStringList{"Tipo=Usado"};
        QTest::newRow("editable without items, a text typed")
            << true << QStringList{} << -1 << "Fiat"
            << QStringList{"Tipo=: Nenhum item selecionado"};
    }
    void exportaFiltroComboBox()
    {
        QFETCH(bool, editavel);
        QFETCH(QStringList, itens);
        QFETCH(int, indice);
        QFETCH(QString, digitado);
        QFETCH(QStringList, linhas);
        QWidget form;
        auto *painel = new QWidget(&form);
        auto *tipo = new QComboBox(painel);
        tipo->setEditable(editavel);
        tipo->addItems(itens);
        tipo->setCurrentIndex(indice);
        tipo->setProperty("HelpKeyword", QStringLiteral("Tipo"));
        // The window must be exposed for the key clicks to reach the line edit.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (!digitado.isNull()) {
            // Select all first so the typed keys replace the current text rather than append to
            // it.
            tipo->lineEdit()->selectAll();
            QTest::keyClicks(tipo->lineEdit(), digitado);
            // Confirms the typing took effect before exporting.
            QCOMPARE(tipo->currentText(), digitado);
        }
        f().ExportaFiltro(&form, painel);
        QCOMPARE(Parametros(f().cdsParametrosRel), linhas);
    }

    void exportaFiltroCheckList_data()
    {
        // Tick state of the items A, B, C and D, in that order.
        QTest::addColumn<QList<bool>>("marcados"); // A, B, C, D
        QTest::addColumn<QStringList>("linhas");
        // Only the first ticked item's row carries the caption; each further item gets a single
        // space as its caption.
        QTest::newRow("A, B and C")
            << QList<bool>{true, true, true, false} << QStringList{"Lojas=A", " =B", " =C"};
        QTest::newRow("B and D") << QList<bool>{false, true, false, true}
                                 << QStringList{"Lojas=B", " =D"};
        QTest::newRow("only C") << QList<bool>{false, false, true, false} << QStringList{"Lojas=C"};
        QTest::newRow("none") << QList<bool>{false, false, false, false} << QStringList{};
    }
    void exportaFiltroCheckList()
    {
        QFETCH(QList<bool>, marcados);
        QFETCH(QStringList, linhas);
        QWidget form;
        auto *painel = new QWidget(&form);
        auto *lista = new TCheckListBox(painel);
        lista->SetItems({"A", "B", "C", "D"});
        for (int i = 0; i < 4; ++i)
            lista->SetChecked(i, marcados[i]);
        lista->setProperty("HelpKeyword", QStringLiteral("Lojas"));
        f().ExportaFiltro(&form, painel);
        QCOMPARE(Parametros(f().cdsParametrosRel), linhas);
    }
};

OMBRIL_TEST(TestFiltroRelatorio)
#include "tst_FiltroRelatorio.moc"
