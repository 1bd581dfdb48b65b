/*
 * Drives two dialogs of the general-function module through their buttons, the way a user would,
 * and checks what each call returns or leaves behind: the drop-down input box and the grid of
 * functions. Each test queues a handler on a TDialogResponder before making the call that opens
 * the dialog. The handler checks the widgets, texts and layout and then clicks a button, and
 * r.Done() must hold once the call returns. Before every test function, init seeds GER_FUNCAO with
 * functions 1 to 40 and builds the modules; cleanup drops them, so f() is usable only between the
 * two.
 */
#include "DialogResponder.h"
#include "FuncoesTeste.h"

#include "TestRegistry.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <stdexcept>

// The module's run-time dialogs driven as a user drives them, under the
// offscreen platform: the drop-down input box and the list of functions
// (over a real server's GER_FUNCAO).

namespace
{

// Searches the window's children at any depth and returns the first push button whose text matches
// exactly, or nullptr when none does; the callers look up "OK" and "Cancelar".
QPushButton *Botao(QWidget *janela, const QString &texto)
{
    for (QPushButton *b : janela->findChildren<QPushButton *>())
        if (b->text() == texto)
            return b;
    return nullptr;
}

} // namespace

class TestDialogosFuncoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

    // Dereferences the fixture, so it is valid only while t holds one, between init and cleanup.
    TdmFuncoesGerais &f() { return *t->funcoes; }

private slots:
    void init()
    {
        // Functions 1 to 40, "Função n" each.
        QString seed;
        // One text of 40 INSERT statements; i = 3, for instance, adds (3, 'Função 3').
        // functionList relies on this description pattern when it expects "Função " followed by
        // the number.
        for (int i = 1; i <= 40; ++i)
            seed +=
                u"INSERT INTO GER_FUNCAO (FUNCAO, DES_FUNCAO) VALUES (%1, 'Função %1');"_qs.arg(i);
        // Qt Test calls init before each test function and each data row, so every row gets a
        // fixture of its own.
        t = std::make_unique<TFuncoesTeste>();
        // A failing QVERIFY returns from init at once, so CriaModulos runs only over a seeded
        // server.
        QVERIFY(t->Inicia(seed));
        t->CriaModulos();
    }
    void cleanup() { t.reset(); }

    void inputComboBox_data()
    {
        // selecao goes in as the current value; inicial is the index the list must show on opening
        // (-1 for none); escolhe is the index picked before the click (-2 leaves the list as it
        // opened); depois is the value the call must leave behind.
        QTest::addColumn<QString>("selecao");
        QTest::addColumn<int>("inicial");
        QTest::addColumn<int>("escolhe");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QString>("depois");
        QTest::newRow("present, OK on another") << "Gasolina" << 1 << 2 << "OK" << true << "Diesel";
        QTest::newRow("present, OK as it is")
            << "Gasolina" << 1 << -2 << "OK" << true << "Gasolina";
        // Elétrico is none of the three items, so the list opens with nothing current, and picking
        // index 0 yields Álcool.
        QTest::newRow("absent opens with none")
            << "Elétrico" << -1 << 0 << "OK" << true << "Álcool";
        // With no current item and no pick, OK hands back an empty value.
        QTest::newRow("absent, OK without a choice")
            << "Elétrico" << -1 << -2 << "OK" << true << "";
        QTest::newRow("cancel keeps the selection")
            << "Gasolina" << 1 << 2 << "Cancelar" << false << "Gasolina";
        QTest::newRow("cancel keeps an absent one")
            << "Elétrico" << -1 << 0 << "Cancelar" << false << "Elétrico";
        // Matching is case-sensitive: gasolina matches no item, so the list opens with none
        // current and Cancel leaves the text as it was passed.
        QTest::newRow("case counts") << "gasolina" << -1 << -2 << "Cancelar" << false << "gasolina";
    }
    void inputComboBox()
    {
        QFETCH(QString, selecao);
        QFETCH(int, inicial);
        QFETCH(int, escolhe);
        QFETCH(QString, botao);
        QFETCH(bool, resultado);
        QFETCH(QString, depois);
        const QString prompt =
            u"Escolha o combustível do veículo que será cadastrado nesta proposta de venda"_qs;
        // The handler has to be queued before InputComboBox opens the dialog it answers.
        TDialogResponder r;
        r.Then<QDialog>([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), u"Combustível"_qs);
            auto *rotulo = d->findChild<QLabel *>();
            auto *lista = d->findChild<QComboBox *>();
            QPushButton *ok = Botao(d, u"OK"_qs);
            QPushButton *cancelar = Botao(d, u"Cancelar"_qs);
            QVERIFY(rotulo && lista && ok && cancelar);
            QCOMPARE(rotulo->text(), prompt);
            QVERIFY(!lista->isEditable());
            QCOMPARE(lista->count(), 3);
            QCOMPARE(lista->itemText(0), u"Álcool"_qs);
            QCOMPARE(lista->currentIndex(), inicial);
            QVERIFY(ok->isDefault());
            // The layout's fixed gaps: the list 5 pixels under the prompt,
            // at its left; the buttons 15 under the list, side by side and
            // alike; the form 13 below them.
            QCOMPARE(lista->x(), rotulo->x());
            // geometry().bottom() is the last pixel row the label covers, so +1 is the first free
            // row and +5 is the gap. A label at y 10 that is 20 high ends at 29, which puts the
            // list at 35.
            QCOMPARE(lista->y(), rotulo->geometry().bottom() + 1 + 5);
            QCOMPARE(ok->y(), lista->geometry().bottom() + 1 + 15);
            QCOMPARE(cancelar->y(), ok->y());
            QCOMPARE(cancelar->size(), ok->size());
            QVERIFY(cancelar->x() > ok->geometry().right());
            QCOMPARE(d->height(), ok->geometry().bottom() + 1 + 13);
            QCOMPARE(lista->width(), rotulo->width());
            QVERIFY(d->width() > lista->geometry().right());
            // A negative escolhe keeps whatever index the list opened with.
            if (escolhe >= 0)
                lista->setCurrentIndex(escolhe);
            QTest::mouseClick(botao == u"OK" ? ok : cancelar, Qt::LeftButton);
        });
        // valor works both ways: it carries the current selection in and the answer out, and
        // Cancel must leave it exactly as it was passed.
        QString valor = selecao;
        const bool ok = f().InputComboBox(u"Combustível"_qs, prompt,
                                          {u"Álcool"_qs, u"Gasolina"_qs, u"Diesel"_qs}, valor);
        QVERIFY(r.Done());
        QCOMPARE(ok, resultado);
        QCOMPARE(valor, depois);
    }

    void functionList_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QStringList>("funcoes");
        // The client height: 25 a row and twice the button panel, or 400
        // where that is more (0: below the cap).
        QTest::addColumn<int>("teto");
        // Blanks and order in the list do not matter; the grid comes back sorted by number.
        QTest::newRow("three, listed out of order") << "7, 2,5" << QStringList{"2", "5", "7"} << 0;
        QTest::newRow("one") << "12" << QStringList{"12"} << 0;
        // 99 lies outside the seeded 1 to 40, so only function 3 gets a row.
        QTest::newRow("an unknown one among them") << "3,99" << QStringList{"3"} << 0;
        QString trinta;
        QStringList esperadas;
        for (int i = 1; i <= 30; ++i) {
            trinta += QString::number(i) + u',';
            esperadas << QString::number(i);
        }
        trinta.chop(1);
        // Thirty rows at 25 each already make 750 before the panel is added, well past the 400
        // cap.
        QTest::newRow("thirty") << trinta << esperadas << 400;
    }
    void functionList()
    {
        QFETCH(QString, lista);
        QFETCH(QStringList, funcoes);
        QFETCH(int, teto);
        TDialogResponder r;
        r.Then<QDialog>([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), u"Funções"_qs);
            auto *grade = d->findChild<QTableWidget *>();
            auto *painel = d->findChild<QWidget *>(u"Painel"_qs);
            QVERIFY(grade && painel);
            QCOMPARE(grade->horizontalHeaderItem(0)->text(), u"Função"_qs);
            QCOMPARE(grade->horizontalHeaderItem(1)->text(), u"Descrição"_qs);
            QCOMPARE(grade->rowCount(), funcoes.size());
            for (int i = 0; i < funcoes.size(); ++i) {
                QCOMPARE(grade->item(i, 0)->text(), funcoes[i]);
                QCOMPARE(grade->item(i, 1)->text(), u"Função "_qs + funcoes[i]);
            }
            QCOMPARE(grade->editTriggers(), QAbstractItemView::NoEditTriggers);
            QCOMPARE(grade->selectionBehavior(), QAbstractItemView::SelectRows);
            QVERIFY(!(grade->focusPolicy() & Qt::TabFocus));
            QCOMPARE(d->width(), 500);
            // For three rows the expected height is 3 × 25 = 75 plus twice the panel's height.
            QCOMPARE(d->height(), teto ? teto : int(funcoes.size()) * 25 + 2 * painel->height());
            QTest::mouseClick(Botao(d, u"OK"_qs), Qt::LeftButton);
        });
        f().MostraGrigFuncoes(lista, u"Funções"_qs);
        QVERIFY(r.Done());
    }

    void aListThatIsNotNumbersShowsNothing()
    {
        // The refusal must come as std::invalid_argument, and the responder must see no dialog at
        // all.
        TDialogResponder r(2000);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 f().MostraGrigFuncoes(u"1) or (1=1"_qs, u"Funções"_qs));
        QCOMPARE(r.Seen(), 0);
    }
};

OMBRIL_TEST(TestDialogosFuncoes)
#include "tst_DialogosFuncoes.moc"
