/*
 * Runs two static helpers of TdmFuncoesGerais over tables of inputs. VaiParaC500 takes a model and
 * a CFOP text and answers true or false. fRetornaModeloNF takes eight inputs and returns the model
 * text to book. Each test slot is paired with a slot of the same name ending in _data, and QtTest
 * runs the pair once per row. QFETCH reads each column by name and declared type, so the names and
 * types passed to addColumn must match the fetches exactly. Rows share no state; each row is one
 * call and one comparison.
 */
#include "TestRegistry.h"
#include "udmFuncoesGerais.h"

#include <QTest>

// The fiscal model code an invoice is booked under, with the test that
// sends a document to the energy-and-utilities register.

class TestModeloNF : public QObject
{
    Q_OBJECT

private slots:
    // Either input alone is enough. A matching CFOP with a non-matching model (55, 1252) expects
    // true, and so does a matching model with a non-matching CFOP (06, 5102). The last row passes
    // "6" against "06" and "125" against "1252" and expects false, so only whole values match, not
    // prefixes or suffixes.
    void vaiParaC500_data()
    {
        // These names and types are what vaiParaC500 fetches; renaming or retyping one here
        // without changing the QFETCH there breaks every row.
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("cfop");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("CFOP 1252") << "55"
                                   << "1252" << true;
        QTest::newRow("model 06") << "06"
                                  << "5102" << true;
        // Both values in this row come from the accepted sets, so it checks the pair together but
        // cannot show which of the two gave the true.
        QTest::newRow("model 66, CFOP 2254") << "66"
                                             << "2254" << true;
        QTest::newRow("neither") << "55"
                                 << "5102" << false;
        // Empty model and empty CFOP expect false, so an empty text never counts as a match.
        QTest::newRow("empty texts") << ""
                                     << "" << false;
        QTest::newRow("part of a code") << "6"
                                        << "125" << false;
    }
    // Runs once per data row; on a mismatch QCOMPARE reports the row name, which is why each row
    // is named for the case it covers.
    void vaiParaC500()
    {
        QFETCH(QString, modelo);
        QFETCH(QString, cfop);
        QFETCH(bool, esperado);
        QCOMPARE(TdmFuncoesGerais::VaiParaC500(modelo, cfop), esperado);
    }

    // The first eight columns follow the parameter order of fRetornaModeloNF (series, model, NF-e
    // key, NFS-e key, CFOP, services amount, caller, layout); the last column holds the expected
    // model text.
    void modelo_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("nfe");
        QTest::addColumn<QString>("nfse");
        QTest::addColumn<QString>("cfop");
        QTest::addColumn<double>("servicos");
        QTest::addColumn<QString>("chamadoDe");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("esperado");
        // Rows that pass this caller name take the bookkeeping rules; rows with "" or "Outro" show
        // that other callers take different results from the same inputs.
        const QString sped = QStringLiteral("SpedFiscal");
        // Series ECF gives "2D" even though a model, both keys, CFOP 1252 and a positive services
        // amount are all present, so the series decides before every other input.
        QTest::newRow("ECF series") << "ECF"
                                    << "55"
                                    << "CHAVE"
                                    << "NFSE"
                                    << "1252" << 10.0 << sped << "17"
                                    << "2D";
        // Under SpedFiscal with layout 16, model 65 is kept even when an NF-e key is present.
        QTest::newRow("65, bookkeeping") << "1"
                                         << "65"
                                         << "CHAVE"
                                         << ""
                                         << "5102" << 0.0 << sped << "16"
                                         << "65";
        // Outside SpedFiscal, model 59 is kept even with an NFS-e key and a positive services
        // amount, inputs that give SERVICO in other rows.
        QTest::newRow("59, other caller") << "1"
                                          << "59"
                                          << "CHAVE"
                                          << "NFSE"
                                          << "5102" << 10.0 << ""
                                          << ""
                                          << "59";
        // The three rows for model 62 turn on layout and key: layout 17 keeps 62, layout 16 with
        // an NF-e key gives 55, and layout 16 without a key keeps 62.
        QTest::newRow("62, layout 17") << "1"
                                       << "62"
                                       << "CHAVE"
                                       << ""
                                       << "5102" << 0.0 << sped << "17"
                                       << "62";
        QTest::newRow("62, layout 16, NF-e key") << "1"
                                                 << "62"
                                                 << "CHAVE"
                                                 << ""
                                                 << "5102" << 0.0 << sped << "16"
                                                 << "55";
        QTest::newRow("62, layout 16, no key") << "1"
                                               << "62"
                                               << ""
                                               << ""
                                               << "5102" << 0.0 << sped << "16"
                                               << "62";
        QTest::newRow("21, bookkeeping") << "1"
                                         << "21"
                                         << "CHAVE"
                                         << ""
                                         << "5102" << 0.0 << sped << "16"
                                         << "21";
        // Under SpedFiscal, an empty model with an NFS-e key and positive services gives "01", not
        // the SERVICO that the same kind of inputs give with an empty caller further down.
        QTest::newRow("empty model, bookkeeping, no key") << "1"
                                                          << ""
                                                          << ""
                                                          << "NFSE"
                                                          << "5102" << 10.0 << sped << "17"
                                                          << "01";
        // The two model 01 rows differ only in the services amount: 0.0 keeps 01 and 10.0 gives
        // SERVICO, so a positive amount is enough even without an NFS-e key.
        QTest::newRow("01, services 0") << "1"
                                        << "01"
                                        << ""
                                        << ""
                                        << "5102" << 0.0 << ""
                                        << ""
                                        << "01";
        QTest::newRow("01, services above 0") << "1"
                                              << "01"
                                              << ""
                                              << ""
                                              << "5102" << 10.0 << ""
                                              << ""
                                              << "SERVICO";
        // An NFS-e key alone, with an empty model and zero services, also gives SERVICO.
        QTest::newRow("NFS-e key") << "1"
                                   << ""
                                   << ""
                                   << "NFSE"
                                   << "5102" << 0.0 << ""
                                   << ""
                                   << "SERVICO";
        // CFOP 2303 keeps 01 even with the positive services amount that turns model 01 into
        // SERVICO in the row above.
        QTest::newRow("CFOP 2303 keeps the model") << "1"
                                                   << "01"
                                                   << "CHAVE"
                                                   << ""
                                                   << "2303" << 10.0 << ""
                                                   << ""
                                                   << "01";
        // Outside SpedFiscal, an empty model with an NF-e key gives 55.
        QTest::newRow("empty model, NF-e key") << "1"
                                               << ""
                                               << "CHAVE"
                                               << ""
                                               << "5102" << 0.0 << ""
                                               << ""
                                               << "55";
        // Model 06, which VaiParaC500 accepts in the rows above, keeps its value with an NF-e key,
        // unlike the empty model just before, which becomes 55.
        QTest::newRow("06 kept by the register test") << "1"
                                                      << "06"
                                                      << "CHAVE"
                                                      << ""
                                                      << "5102" << 0.0 << ""
                                                      << ""
                                                      << "06";
        // Model 57 is likewise kept when an NF-e key is present.
        QTest::newRow("57, transport list") << "1"
                                            << "57"
                                            << "CHAVE"
                                            << ""
                                            << "5102" << 0.0 << ""
                                            << ""
                                            << "57";
        // With the caller "Outro", an empty model plus an NFS-e key and positive services gives
        // "01". The same kind of inputs give SERVICO with an empty caller, so an unknown caller
        // name does not behave like an empty one.
        QTest::newRow("other caller, empty model") << "1"
                                                   << ""
                                                   << ""
                                                   << "NFSE"
                                                   << "5102" << 10.0 << "Outro"
                                                   << ""
                                                   << "01";
    }
    // One call per row with all eight fetched values; the result is compared as text, so "01" and
    // "1" count as different answers.
    void modelo()
    {
        QFETCH(QString, serie);
        QFETCH(QString, modelo);
        QFETCH(QString, nfe);
        QFETCH(QString, nfse);
        QFETCH(QString, cfop);
        QFETCH(double, servicos);
        QFETCH(QString, chamadoDe);
        QFETCH(QString, layout);
        QFETCH(QString, esperado);
        QCOMPARE(TdmFuncoesGerais::fRetornaModeloNF(serie, modelo, nfe, nfse, cfop, servicos,
                                                    chamadoDe, layout),
                 esperado);
    }
};

// The moc include below is needed because a Q_OBJECT class is declared in this .cpp file itself.
OMBRIL_TEST(TestModeloNF)
#include "tst_ModeloNF.moc"
