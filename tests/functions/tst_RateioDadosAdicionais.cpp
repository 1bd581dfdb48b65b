/*
 * Builds an in-memory client dataset of item rows with five input columns and four output columns
 * preset to 7, hands it through a data source to RateioDadosAdicionais with contact, origin,
 * company, dealership, document total and quantity mode, then reads the outputs back. init seeds
 * three additional-data rows and creates the modules before every test, and cleanup tears down
 * data source, dataset and fixture in that order. The first test checks the shares and that no
 * dialog appeared. The second makes a chosen Post throw and checks that rows posted before it keep
 * their shares, one error dialog is shown and the dataset is back in browse state.
 */
#include "FuncoesTeste.h"

#include "Exception.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QTest>

// A document's freight, insurance, charges and packing spread over its
// item rows, read from the application server on loopback. Shares are
// compared as cents.

namespace
{

// QUANTIDADE, QTDE, VAL_UNITARIO, VAL_DESCONTO, VAL_TOTAL_NOTA_ITEM.
using TItens = QList<QList<double>>;
// Per row: VAL_FRETE, VAL_SEGURO, VAL_ENCARGOS_FINANCEIROS, VAL_EMBALAGEM.
using TPartes = QList<QList<double>>;

// Itens copies the first five values of each TItens row into these fields by index, so position i
// of a row always lands in kEntradas[i].
const char *const kEntradas[] = {"QUANTIDADE", "QTDE", "VAL_UNITARIO", "VAL_DESCONTO",
                                 "VAL_TOTAL_NOTA_ITEM"};
// This order fixes the column order of every TPartes row, both as Partes reads it back and in the
// expected values.
const char *const kSaidas[] = {"VAL_FRETE", "VAL_SEGURO", "VAL_ENCARGOS_FINANCEIROS",
                               "VAL_EMBALAGEM"};

// What every output field holds before the apportionment.
constexpr double kAntes = 7;

QStringList Centavos(const TPartes &p)
{
    QStringList r;
    for (const auto &linha : p) {
        QStringList l;
        for (double v : linha)
            l << QString::number(v, 'f', 2);
        r << l.join(u' ');
    }
    return r;
}

// Repeats one four-value output row linhas times, for cases where every row ends the same.
TPartes Todas(int linhas, QList<double> valores)
{
    return TPartes(linhas, valores);
}

} // namespace

class TestRateioDadosAdicionais : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;
    std::unique_ptr<TClientDataSet> itens;
    // Holds a raw pointer to itens, which is why cleanup resets it before the dataset.
    std::unique_ptr<TDataSource> fonte;

    // Replaces any earlier dataset; a row shorter than five values gets 0 for the missing inputs,
    // since QList::value returns a default-constructed double out of range.
    void Itens(const TItens &linhas)
    {
        itens = std::make_unique<TClientDataSet>();
        for (const char *c : kEntradas)
            itens->FieldDefs().Add(QLatin1String(c), ftFloat);
        for (const char *c : kSaidas)
            itens->FieldDefs().Add(QLatin1String(c), ftFloat);
        itens->CreateDataSet();
        for (const auto &l : linhas) {
            itens->Append();
            for (int i = 0; i < 5; ++i)
                itens->FieldByName(QLatin1String(kEntradas[i]))->SetAsFloat(l.value(i));
            for (const char *c : kSaidas)
                itens->FieldByName(QLatin1String(c))->SetAsFloat(kAntes);
            itens->Post();
        }
        fonte = std::make_unique<TDataSource>();
        fonte->SetDataSet(itens.get());
    }

    // Moves the dataset's cursor to Eof even though the method is const, because only the pointer
    // is const.
    TPartes Partes() const
    {
        TPartes r;
        for (itens->First(); !itens->Eof(); itens->Next()) {
            QList<double> l;
            for (const char *c : kSaidas)
                l << itens->FieldByName(QLatin1String(c))->AsFloat();
            r << l;
        }
        return r;
    }

private slots:
    void init()
    {
        // The document's values: contact 50 of origin "B", and of origin
        // "BL"; 60 "B" holds a value below the cent.
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia(QStringLiteral(
            "INSERT INTO FAT_DADO_ADICIONAL (EMPRESA, REVENDA, CONTATO, ORIGEM, VAL_FRETE,"
            " VAL_SEGURO, VAL_ENCARGOS_FINANCEIROS, VAL_EMBALAGEM) VALUES"
            " (1, 1, 50, 'B', 10, 6, 0.02, 3),"
            " (1, 1, 50, 'BL', 9, null, 0, 0),"
            " (1, 1, 60, 'B', 10.005, 0, 0, 0);")));
        t->CriaModulos();
        // Dialogs raised during setup are dropped so the tests count only what the call under test
        // shows.
        t->dialogos.clear();
    }
    // The data source goes before the dataset it points at, and both before the fixture.
    void cleanup()
    {
        fonte.reset();
        itens.reset();
        t.reset();
    }

    void theValuesAreSpreadOverTheRows_data()
    {
        QTest::addColumn<int>("contato");
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<double>("total");
        QTest::addColumn<TItens>("linhas");
        QTest::addColumn<TPartes>("esperado");

        // Three rows of quantity 1 at 100 against a total of 300, so each row's base is one third.
        const TItens cem3{{1, 1, 100, 0, 0}, {1, 1, 100, 0, 0}, {1, 1, 100, 0, 0}};
        // 10 / 3 = 3.33 each, the cent left goes to the first row; 6 / 3 =
        // 2; 0.02 / 3 = 0.01 each, the cent over comes off the first row;
        // 3 / 3 = 1.
        QTest::newRow("three items of 100")
            << 50 << "B"
            << "Q" << 300.0 << cem3
            << TPartes{{3.34, 2, 0, 1}, {3.33, 2, 0.01, 1}, {3.33, 2, 0.01, 1}};
        // Contact 51 has no seeded row, and every output is expected to be written as 0 rather
        // than left at 7.
        QTest::newRow("no additional data") << 51 << "B"
                                            << "Q" << 300.0 << cem3 << Todas(3, {0, 0, 0, 0});
        // Rows of 100 and 100 against 400 halve the document: 10 -> 5,
        // 6 -> 3, 0.02 -> 0.01, 3 -> 1.5; each row takes half of that, and
        // 0.005 rounds up to a cent on both rows, so the first gives the
        // cent over back.
        QTest::newRow("QL at half the total")
            << 50 << "B"
            << "QL" << 400.0 << TItens{{1, 0, 100, 0, 0}, {2, 0, 50, 0, 0}}
            << TPartes{{2.5, 1.5, 0, 0.75}, {2.5, 1.5, 0.01, 0.75}};
        // Both bases come to zero, 0 × 100 and 1 × 10 less the discount of 10, and then every
        // output is expected to keep its preset 7.
        QTest::newRow("QL with a zero base")
            << 50 << "B"
            << "QL" << 400.0 << TItens{{0, 3, 100, 0, 0}, {1, 3, 10, 10, 0}}
            << Todas(2, {kAntes, kAntes, kAntes, kAntes});
        // The item's invoice total less its discount: 100 and 200.
        QTest::newRow("origin with L")
            << 50 << "BL"
            << "Q" << 300.0 << TItens{{1, 1, 999, 10, 110}, {1, 1, 999, 0, 200}}
            << TPartes{{3, 0, 0, 0}, {6, 0, 0, 0}};
        // QTDE when the text does not begin with Q: 100 and 200.
        QTest::newRow("QTDE") << 50 << "B"
                              << "N" << 300.0 << TItens{{9, 1, 100, 0, 0}, {9, 4, 50, 0, 0}}
                              << TPartes{{3.33, 2, 0.01, 1}, {6.67, 4, 0.01, 2}};
        // 10.005 rounds to 10.01: the residue of 0.005 stays.
        QTest::newRow("residue of 0.005")
            << 60 << "B"
            << "Q" << 100.0 << TItens{{1, 1, 100, 0, 0}} << TPartes{{10.01, 0, 0, 0}};
    }
    void theValuesAreSpreadOverTheRows()
    {
        QFETCH(int, contato);
        QFETCH(QString, origem);
        QFETCH(QString, quantidade);
        QFETCH(double, total);
        QFETCH(TItens, linhas);
        QFETCH(TPartes, esperado);
        Itens(linhas);
        t->funcoes->RateioDadosAdicionais(fonte.get(), contato, origem, u"1"_qs, u"1"_qs, total,
                                          quantidade);
        // An empty dialog list means the call reported no error.
        QVERIFY(t->dialogos.isEmpty());
        QCOMPARE(Centavos(Partes()), Centavos(esperado));
    }

    // falhaNoPost counts Post calls from 1, so 0 never matches and no post is refused.
    void aFailureKeepsTheRowsAlreadyPosted_data()
    {
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<int>("falhaNoPost"); // 0: none
        QTest::addColumn<QString>("erro");
        QTest::addColumn<TPartes>("esperado");
        // The first row shows 3.33 and 0.01 instead of the 3.34 and 0 of the full run, so the
        // first row's cent correction is expected only after every row has posted.
        QTest::newRow("third row refused")
            << u"1"_qs << 3 << u"linha recusada"_qs
            << TPartes{{3.33, 2, 0.01, 1}, {3.33, 2, 0.01, 1}, {kAntes, kAntes, kAntes, kAntes}};
        // The company text is not an integer; the expected message comes from its conversion, and
        // all rows keep 7, so the failure is expected before any row is written.
        QTest::newRow("company not a number")
            << u"1 or 1=1"_qs << 0 << u"'1 or 1=1' não é um valor inteiro válido"_qs
            << Todas(3, {kAntes, kAntes, kAntes, kAntes});
    }
    void aFailureKeepsTheRowsAlreadyPosted()
    {
        QFETCH(QString, empresa);
        QFETCH(int, falhaNoPost);
        QFETCH(QString, erro);
        QFETCH(TPartes, esperado);
        Itens({{1, 1, 100, 0, 0}, {1, 1, 100, 0, 0}, {1, 1, 100, 0, 0}});
        int posts = 0;
        // Runs before each Post, and throwing on the chosen one aborts that post.
        itens->BeforePost = [&](TDataSet *) {
            if (++posts == falhaNoPost)
                throw Exception(u"linha recusada"_qs);
        };
        t->funcoes->RateioDadosAdicionais(fonte.get(), 50, u"B"_qs, empresa, u"1"_qs, 300, u"Q"_qs);
        // The handler captures the locals posts and falhaNoPost by reference, and itens outlives
        // this method, so it must be cleared before returning.
        itens->BeforePost = nullptr;
        // The refused row's edit is expected to be cancelled rather than left in insert or edit
        // state.
        QCOMPARE(itens->State(), dsBrowse);
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos.first().Kind, mtError);
        QCOMPARE(t->dialogos.first().Text,
                 u"Erro ao realizar o rateio dos dados adicionais - "_qs + erro);
        QCOMPARE(Centavos(Partes()), Centavos(esperado));
    }
};

OMBRIL_TEST(TestRateioDadosAdicionais)
#include "tst_RateioDadosAdicionais.moc"
