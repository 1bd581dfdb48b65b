/*
 * Checks TdmFuncoesGerais::Krovan_ObtemValorContaNegativa, which reads an account value from one
 * of three optional sources and returns it as a negative amount. Contas builds the in-memory
 * account datasets that the slots pass in, either directly or behind a TDataSource. The first
 * table shows the order of precedence (client dataset, then data source, then edit box), and shows
 * that a source that is given but lacks the account yields 0 rather than falling back. The second
 * slot checks where the dataset cursor is left.
 */
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TestRegistry.h"
#include "udmFuncoesGerais.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

// An account's value shown as a negative amount, from an edit box or the
// rows of an account dataset.

namespace
{

// Builds a fresh CODIGO/VALOR dataset with one posted row per pair, in list order; the caller owns
// it.
std::unique_ptr<TClientDataSet> Contas(const QList<std::pair<QString, double>> &linhas)
{
    auto d = std::make_unique<TClientDataSet>();
    d->FieldDefs().Add(QStringLiteral("CODIGO"), ftString, 20);
    d->FieldDefs().Add(QStringLiteral("VALOR"), ftFloat);
    d->CreateDataSet();
    for (const auto &[codigo, valor] : linhas) {
        d->Append();
        d->FieldByName(QStringLiteral("CODIGO"))->SetAsString(codigo);
        d->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(valor);
        d->Post();
    }
    return d;
}

} // namespace

class TestContaNegativa : public QObject
{
    Q_OBJECT

private slots:
    void valor_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("comFonte");
        QTest::addColumn<bool>("comCds");
        QTest::addColumn<QString>("conta");
        QTest::addColumn<double>("esperado");
        QTest::newRow("edit 150") << "150" << false << false << "" << -150.0;
        // An already negative -20 stays -20 and is not flipped back to positive.
        QTest::newRow("edit -20") << "-20" << false << false << "" << -20.0;
        // Text that is not a number gives 0.
        QTest::newRow("edit abc") << "abc" << false << false << "" << 0.0;
        QTest::newRow("data source, found") << "" << true << false << "1.1" << -40.0;
        QTest::newRow("data source, negative") << "" << true << false << "2.1" << -15.0;
        // Once a data source is given, the edit's 150 is ignored even though 9.9 is missing from
        // the source.
        QTest::newRow("data source, missing") << "150" << true << false << "9.9" << 0.0;
        // a.1 does not find A.1, so the code lookup is case-sensitive.
        QTest::newRow("case counts") << "" << true << false << "a.1" << 0.0;
        // The client dataset's 300 for 1.1 wins over both the source's 40 and the edit.
        QTest::newRow("client dataset replaces the source")
            << "150" << true << true << "1.1" << -300.0;
        // 2.1 exists only in the source, yet once the client dataset is given the result is 0.
        QTest::newRow("client dataset, missing") << "" << true << true << "2.1" << 0.0;
    }
    void valor()
    {
        QFETCH(QString, texto);
        QFETCH(bool, comFonte);
        QFETCH(bool, comCds);
        QFETCH(QString, conta);
        QFETCH(double, esperado);
        QLineEdit edit(texto);
        auto fonte = Contas({{"1.1", 40}, {"2.1", -15}, {"A.1", 8}});
        auto cds = Contas({{"1.1", 300}});
        TDataSource dts;
        dts.SetDataSet(fonte.get());
        // An empty text passes a null edit. The source dataset is built for every row but is
        // handed over only when comFonte is set.
        const double valor = TdmFuncoesGerais::Krovan_ObtemValorContaNegativa(
            texto.isEmpty() ? nullptr : &edit, comFonte ? &dts : nullptr, conta,
            comCds ? cds.get() : nullptr);
        QCOMPARE(valor, esperado);
    }

    // A missing account leaves the caller's grid on the row it showed; a
    // found one becomes the current row.
    void theCursorStaysUnlessTheAccountIsFound_data()
    {
        QTest::addColumn<bool>("pelaFonte");
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("linhaFinal");
        QTest::newRow("data source, missing") << true << "9.9"
                                              << "2.1";
        QTest::newRow("data source, found") << true << "A.1"
                                            << "A.1";
        QTest::newRow("client dataset, missing") << false << "9.9"
                                                 << "2.1";
        QTest::newRow("client dataset, found") << false << "1.1"
                                               << "1.1";
    }
    void theCursorStaysUnlessTheAccountIsFound()
    {
        QFETCH(bool, pelaFonte);
        QFETCH(QString, conta);
        QFETCH(QString, linhaFinal);
        auto contas = Contas({{"1.1", 40}, {"2.1", -15}, {"A.1", 8}});
        // Puts the cursor on 2.1 first, so a failed lookup has a known row to leave it on.
        QVERIFY(contas->Locate(QStringLiteral("CODIGO"), QStringLiteral("2.1")));
        TDataSource dts;
        dts.SetDataSet(contas.get());
        // The same dataset goes in either behind the TDataSource or directly as the client
        // dataset, never both at once.
        TdmFuncoesGerais::Krovan_ObtemValorContaNegativa(nullptr, pelaFonte ? &dts : nullptr, conta,
                                                         pelaFonte ? nullptr : contas.get());
        QCOMPARE(contas->FieldByName(QStringLiteral("CODIGO"))->AsString(), linhaFinal);
        // In every case the cursor ends on a row and not past the end.
        QVERIFY(!contas->Eof());
    }
};

OMBRIL_TEST(TestContaNegativa)
#include "tst_ContaNegativa.moc"
