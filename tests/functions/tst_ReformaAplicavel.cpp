/*
 * Checks ConsiderarReformaTributaria2025 for the signed-in company 1, dealership 48 on 10/03/2026,
 * set once in initTestCase. Each data row rebuilds the wildcard parameters, the dealership row and
 * its customer 900 through one script, then compares the answer. Rows vary the NFe environment,
 * the customer's Simples flag, presumed profit, tax regime code, a Simples switch parameter and
 * four start dates. Because the script deletes every parameter and the dealership and customer
 * rows first, each row starts from the same state whatever ran before.
 */
#include "FuncoesTeste.h"

#include "TestRegistry.h"

#include <QTest>

// Whether the tax reform applies to the signed-in dealership (company 1,
// dealership 48, a dealership of the test's own so that no other row hangs
// on it) on the processing date (10/03/2026), on the real server.

class TestReformaAplicavel : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

private slots:
    void initTestCase()
    {
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia());
        t->CriaModulos();
        t->aplicacao->SetEmpresa(1);
        t->aplicacao->SetRevenda(48);
        // The processing date equals the first row's optional date, so that row checks that a
        // start date on the day itself counts.
        t->aplicacao->SetDataProcessamento(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    }
    void cleanupTestCase() { t.reset(); }

    void aplicavel_data()
    {
        QTest::addColumn<bool>("revenda");
        // Spliced unquoted into the SQL, so "null" stores NULL rather than text.
        QTest::addColumn<QString>("ambiente"); // SQL literal
        QTest::addColumn<QString>("simples");
        QTest::addColumn<QString>("presumido");
        QTest::addColumn<int>("regime");
        QTest::addColumn<QString>("chaveSimples");
        // Start dates: optional production, optional homologation,
        // mandatory production, mandatory homologation; "" none.
        QTest::addColumn<QStringList>("datas");
        QTest::addColumn<bool>("esperado");
        // Builds the four dates in the order of parametros below; an empty string inserts no
        // parameter.
        const auto d = [](const char *a, const char *b, const char *c, const char *e) {
            return QStringList{QLatin1String(a), QLatin1String(b), QLatin1String(c),
                               QLatin1String(e)};
        };
        QTest::newRow("optional on the processing date")
            << true << "1"
            << "N"
            << "N" << 1 << "" << d("10/03/2026", "", "", "") << true;
        // Optional 01/01 is reached by 10/03, so true although the mandatory 01/12 is not.
        QTest::newRow("optional earlier wins over a later mandatory")
            << true << "1"
            << "N"
            << "N" << 1 << "" << d("01/01/2026", "", "01/12/2026", "") << true;
        // Optional 01/12 is not reached, so false although the mandatory 01/01 is; a present
        // optional date is expected to decide on its own.
        QTest::newRow("optional later wins over an earlier mandatory")
            << true << "1"
            << "N"
            << "N" << 1 << "" << d("01/12/2026", "", "01/01/2026", "") << false;
        QTest::newRow("mandatory only, reached")
            << true << "1"
            << "N"
            << "N" << 1 << "" << d("", "", "01/03/2026", "") << true;
        QTest::newRow("mandatory only, not reached")
            << true << "1"
            << "N"
            << "N" << 1 << "" << d("", "", "11/03/2026", "") << false;
        QTest::newRow("no date") << true << "1"
                                 << "N"
                                 << "N" << 1 << "" << d("", "", "", "") << false;
        // A NULL environment is expected to read the homologation dates: the homologation 01/01
        // gives true while the production 01/12 would not.
        QTest::newRow("environment null: homologation keys")
            << true << "null"
            << "N"
            << "N" << 1 << "" << d("01/12/2026", "01/01/2026", "", "") << true;
        QTest::newRow("environment 2: homologation mandatory")
            << true << "2"
            << "N"
            << "N" << 1 << "" << d("", "", "01/12/2026", "01/01/2026") << true;
        // A Simples customer with no switch gives false even with all four dates reached.
        QTest::newRow("Simples without its switch")
            << true << "1"
            << "S"
            << "N" << 1 << "" << d("01/01/2026", "01/01/2026", "01/01/2026", "01/01/2026") << false;
        QTest::newRow("Simples with its switch")
            << true << "1"
            << "S"
            << "N" << 1 << "S" << d("01/01/2026", "", "", "") << true;
        QTest::newRow("presumed profit") << true << "1"
                                         << "S"
                                         << "S" << 1 << "" << d("01/01/2026", "", "", "") << true;
        QTest::newRow("normal regime") << true << "1"
                                       << "S"
                                       << "N" << 3 << "" << d("01/01/2026", "", "", "") << true;
        // With no dealership row the homologation dates are expected to be read, as with a NULL
        // environment.
        QTest::newRow("no dealership row: homologation")
            << false << "1"
            << "S"
            << "N" << 1 << "" << d("01/12/2026", "01/01/2026", "", "") << true;
    }
    void aplicavel()
    {
        QFETCH(bool, revenda);
        QFETCH(QString, ambiente);
        QFETCH(QString, simples);
        QFETCH(QString, presumido);
        QFETCH(int, regime);
        QFETCH(QString, chaveSimples);
        QFETCH(QStringList, datas);
        QFETCH(bool, esperado);
        // INSERT OR IGNORE lets the company row survive repeated rows without a key clash.
        QString sql =
            QStringLiteral(
                "INSERT OR IGNORE INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Empresa');"
                "DELETE FROM GER_PARAM_CORINGA; DELETE FROM GER_REVENDA WHERE EMPRESA = 1 AND "
                "REVENDA = 48; DELETE FROM FAT_CLIENTE WHERE CLIENTE = 900;"
                "INSERT INTO FAT_CLIENTE (CLIENTE, NOME, ENQUADRADO_NO_SIMPLES) VALUES "
                "(900, 'Revenda', '%1');")
                .arg(simples);
        // Without this row customer 900 still exists but no dealership points at it.
        if (revenda)
            sql += QStringLiteral("INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NFE_AMBIENTE, "
                                  "CLIENTE, LUCRO_PRESUMIDO, COD_REGIME_TRIBUTARIO) VALUES "
                                  "(1, 48, %1, 900, '%2', %3);")
                       .arg(ambiente, presumido)
                       .arg(regime);
        if (!chaveSimples.isEmpty())
            sql += QStringLiteral("INSERT INTO GER_PARAM_CORINGA (PARAMETRO, NIVEL, EMPRESA, "
                                  "REVENDA, VALOR) VALUES ('ENVIA_CBSIBSIS_SIMPLES_NACIONA', "
                                  "'R', 1, 48, '%1');")
                       .arg(chaveSimples);
        // Same order as the d lambda, so datas[i] pairs with parametros[i].
        const char *const parametros[] = {"REFORMA_PROD_FACULTATIVO", "REFORMA_HOM_FACULTATIVO",
                                          "REFORMA_PROD_OBRIGATORIO", "REFORMA_HOM_OBRIGATORIO"};
        for (int i = 0; i < 4; ++i) {
            if (datas[i].isEmpty())
                continue;
            // Mandatory dates are database-wide; optional ones belong to
            // this dealership (a row of dealership 49 must not count).
            const bool facultativo = i < 2;
            sql += QStringLiteral("INSERT INTO GER_PARAM_CORINGA (PARAMETRO, NIVEL, EMPRESA, "
                                  "REVENDA, VALOR) VALUES ('%1', '%2', %3, %4, '%5');")
                       .arg(QLatin1String(parametros[i]),
                            facultativo ? QStringLiteral("R") : QStringLiteral("B"),
                            facultativo ? QStringLiteral("1") : QStringLiteral("0"),
                            facultativo ? QStringLiteral("48") : QStringLiteral("0"), datas[i]);
            // Dealership 49's optional date 01/01/2000 is always reached, so if it were counted,
            // rows such as "optional later wins over an earlier mandatory" would turn true.
            if (facultativo)
                sql += QStringLiteral("INSERT INTO GER_PARAM_CORINGA (PARAMETRO, NIVEL, "
                                      "EMPRESA, REVENDA, VALOR) VALUES ('%1', 'R', 1, 49, "
                                      "'01/01/2000');")
                           .arg(QLatin1String(parametros[i]));
        }
        t->Banco()->ExecuteScript(sql);
        QCOMPARE(t->funcoes->ConsiderarReformaTributaria2025(), esperado);
    }
};

OMBRIL_TEST(TestReformaAplicavel)
#include "tst_ReformaAplicavel.moc"
