/*
 * Tests VerificaDTC and AtualizaDTC of TdmFuncoesGerais on in-memory datasets. Grade makes the
 * screen grid with one row per DTC type and six code fields, Destino makes the empty table of
 * order rows, and Linhas reads that table back as sorted strings so that row order does not
 * matter. Before each slot, init installs a fresh TAplicacao as the global Aplicacao with company
 * 3 and dealership 4, which is where new rows get EMPRESA and REVENDA; cleanup removes it
 * afterwards.
 */
#include "TClientDataSet.h"
#include "TField.h"
#include "TestRegistry.h"
#include "UAplicacao.h"
#include "udmFuncoesGerais.h"

#include <QTest>

#include <memory>

// The diagnostic trouble codes of a workshop order, between the screen's
// grid and the order's rows, on in-memory datasets.

namespace
{

// The grid: one row per type, six codes each.
std::unique_ptr<TClientDataSet> Grade(const QList<QPair<int, QStringList>> &linhas)
{
    auto g = std::make_unique<TClientDataSet>();
    g->CreateField(QStringLiteral("TIPO_DTC"), ftInteger);
    for (int i = 1; i <= 6; ++i)
        g->CreateField(QStringLiteral("DTC%1").arg(i), ftString, 10);
    g->CreateDataSet();
    for (const auto &[tipo, codigos] : linhas) {
        g->Append();
        g->FieldByName("TIPO_DTC")->SetAsInteger(tipo);
        // codigos.value(i) yields an empty string past the end of the list, so {} or {"", "B1000"}
        // fill the remaining codes with empty text.
        for (int i = 0; i < 6; ++i)
            g->FieldByName(QStringLiteral("DTC%1").arg(i + 1))->SetAsString(codigos.value(i));
        g->Post();
    }
    return g;
}

// Empty order table with integer key fields and six code columns; LINHA and SEQUENCIA stay null
// unless the function sets them.
std::unique_ptr<TClientDataSet> Destino()
{
    auto d = std::make_unique<TClientDataSet>();
    for (const char *c : {"EMPRESA", "REVENDA", "NRO_OS", "TIPO_DTC", "LINHA", "SEQUENCIA"})
        d->CreateField(QLatin1String(c), ftInteger);
    for (int i = 1; i <= 6; ++i)
        d->CreateField(QStringLiteral("COD_DTC_%1").arg(i), ftString, 10);
    d->CreateDataSet();
    return d;
}

// Each destination row as "type:os:line:sequence:company.dealership:codes".
QStringList Linhas(TClientDataSet *d)
{
    QStringList r;
    // Walks from First to Eof, leaving the cursor past the end of the dataset.
    for (d->First(); !d->Eof(); d->Next()) {
        QStringList codigos;
        for (int i = 1; i <= 6; ++i)
            codigos << d->FieldByName(QStringLiteral("COD_DTC_%1").arg(i))->AsString();
        auto texto = [&](const char *c) {
            TField *f = d->FieldByName(QLatin1String(c));
            // A null field prints as '-', so an unset LINHA can be told apart from a real value.
            return f->IsNull() ? QStringLiteral("-") : f->AsString();
        };
        r << QStringLiteral("%1:%2:%3:%4:%5.%6:%7")
                 .arg(texto("TIPO_DTC"), texto("NRO_OS"), texto("LINHA"), texto("SEQUENCIA"),
                      texto("EMPRESA"), texto("REVENDA"), codigos.join(u','));
    }
    // Sorting makes the comparison independent of where the function inserted or deleted rows.
    r.sort();
    return r;
}

} // namespace

class TestDTCFuncoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TAplicacao> aplicacao;

private slots:
    void init()
    {
        aplicacao = std::make_unique<TAplicacao>();
        // The expected strings' 3.4 comes from these values, read through the global when
        // AtualizaDTC fills a new row.
        Aplicacao = aplicacao.get();
        aplicacao->SetEmpresa(3);
        aplicacao->SetRevenda(4);
    }
    void cleanup()
    {
        // Clears the global only if it still points here, so it is never left pointing at the
        // object reset on the next line.
        if (Aplicacao == aplicacao.get())
            Aplicacao = nullptr;
        aplicacao.reset();
    }

    void verificaDTC_data()
    {
        QTest::addColumn<int>("tipoComCodigo");
        QTest::addColumn<bool>("esperado");
        // Seven grid rows are built, one per type, with P0300 only in the sixth code of type
        // tipoComCodigo. Types 1, 2, 3 and 6 give true; 4, 5 and 7 give false; 0 puts the code in
        // no row.
        for (int tipo : {1, 2, 3, 6})
            QTest::addRow("type %d with a code", tipo) << tipo << true;
        for (int tipo : {4, 5, 7})
            QTest::addRow("type %d with a code", tipo) << tipo << false;
        QTest::newRow("no code at all") << 0 << false;
    }
    void verificaDTC()
    {
        QFETCH(int, tipoComCodigo);
        QFETCH(bool, esperado);
        QList<QPair<int, QStringList>> linhas;
        for (int tipo = 1; tipo <= 7; ++tipo)
            linhas << qMakePair(tipo, tipo == tipoComCodigo
                                          ? QStringList{"", "", "", "", "", "P0300"}
                                          : QStringList{});
        auto g = Grade(linhas);
        // The cursor starts on the last row. Afterwards it is at Eof when the result is true and
        // back on type 1 when it is false, so the function moves the cursor itself.
        g->Last();
        QCOMPARE(TdmFuncoesGerais::VerificaDTC(g.get()), esperado);
        if (esperado) {
            QVERIFY(g->Eof());
        } else {
            QVERIFY(!g->Eof());
            QCOMPARE(g->FieldByName("TIPO_DTC")->AsInteger(), 1);
        }
    }

    void atualizaDTC_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("novaLinha");
        QTest::newRow("with a line number") << 2 << "2:1";
        // -1 leaves the new row's LINHA and SEQUENCIA null; 2 sets LINHA to 2 and SEQUENCIA to 1.
        QTest::newRow("without a line number") << -1 << "-:-";
    }
    void atualizaDTC()
    {
        QFETCH(int, linha);
        QFETCH(QString, novaLinha);
        auto destino = Destino();
        // Types 1 and 4 already on the order.
        for (int tipo : {1, 4}) {
            destino->Append();
            destino->FieldByName("EMPRESA")->SetAsInteger(3);
            destino->FieldByName("REVENDA")->SetAsInteger(4);
            destino->FieldByName("NRO_OS")->SetAsInteger(70);
            destino->FieldByName("TIPO_DTC")->SetAsInteger(tipo);
            destino->FieldByName("COD_DTC_1")->SetAsString("OLD");
            destino->Post();
        }
        auto g = Grade({{1, {"P0101", "", "", "", "", "P0106"}}, // overwritten
                        {2, {"", "B1000"}},                      // new
                        {3, {}},                                 // empty, not there: skipped
                        {4, {}}});                               // emptied: deleted
        g->Last();
        // On order 70, type 1's OLD codes are replaced while its null LINHA and SEQUENCIA stay
        // null, type 2 is added, type 3 adds nothing and type 4's row is removed, so two rows
        // remain.
        TdmFuncoesGerais::AtualizaDTC(g.get(), destino.get(), 70, linha);
        QCOMPARE(Linhas(destino.get()), (QStringList{"1:70:-:-:3.4:P0101,,,,,P0106",
                                                     "2:70:" + novaLinha + ":3.4:,B1000,,,,"}));
        // The grid ends on its first row, type 1, and not past the end.
        QVERIFY(!g->Eof());
        QCOMPARE(g->FieldByName("TIPO_DTC")->AsInteger(), 1);
    }
};

OMBRIL_TEST(TestDTCFuncoes)
#include "tst_DTCFuncoes.moc"
