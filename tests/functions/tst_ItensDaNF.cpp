/*
 * Checks the SQL that TdmFuncoesGerais::RetornaSQLItensDaNF builds for one invoice's items, keyed
 * by number, series, transaction, kind, company, dealership and counter. A single seed, loaded
 * once for the whole class, holds part, free-text, service and vehicle rows, plus an invoice with
 * the same number in another series. Each kind code (P, L, S, V) is run through the module's
 * cdsAux dataset and its rows compared with hand-worked values. Other tests check that every kind
 * returns the same 48 columns in the same order, that an unknown kind gives an empty string and
 * that quotes in text keys are doubled.
 */
#include "ConsultaTeste.h"
#include "FuncoesTeste.h"

#include "TestRegistry.h"
#include "udmFuncoesGerais.h"

#include <QTest>

// One invoice's item rows for the tax computation, run on the server: each
// kind of item gives the same columns with its own value and taxes.

namespace
{

// Invoice 500, series A'1, transaction V21, counter 1 of company 1,
// dealership 1, with two parts, two free-text lines, two services and a
// vehicle. Invoice 500 of series A holds another part, so the series must
// select.
const char *const kSeed = R"(
INSERT INTO FAT_CLIENTE (CLIENTE, NOME, FISJUR, INDICADOR_IE, PRODUTOR_RURAL,
  PRODUTOR_RURAL_OPT_FOLHAPAG, PRODUTOR_RURAL_SEM_CONTRA_NOTA, EH_MEI)
  VALUES (10, 'Cliente', 'J', 1, 'N', 'N', 'N', 'S');
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO, UTILIZA_VEICULOS,
  UTILIZA_VEICULOS_USADOS) VALUES ('V21', 'S', 'V', 'S', 'N');
INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO,
  CALCULAICMS_NAOGRAVA_NANF, CODIGO_LIVROFISCAL, INDTOT) VALUES (1, 1, 5102, 'S', 3, 1);
INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE, DTA_ENTRADA_SAIDA, TOT_SERVICOS, NF_AJUSTE_ESTORNO)
  VALUES (1, 1, 500, 'A''1', 'V21', 1, 'F', 10, julianday('2026-11-03'), 400, NULL);
INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE) VALUES (1, 1, 500, 'A', 'V21', 1, 'F', 10);
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, POSICAO_FISCAL)
  VALUES (1, 7, 'P-7', '87089990');
INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, CODFISCAL_OPERACAO,
  VAL_TOTAL_NOTA_ITEM, VAL_DESCONTO, VAL_FRETE, VAL_SEGURO, VAL_EMBALAGEM,
  VAL_ENCARGOS_FINANCEIROS, VAL_ICMS, VAL_ICMS_FRETE_SEGURO, VAL_PIS, VAL_COFINS, VAL_IPI)
  VALUES (1, 1, 500, 'A''1', 'V21', 1, 1, 7, 2, 5102,
  200, 10, 5, 3, 2, 1, 36, 1.44, 3.30, 15.20, 12.50);
INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, CODFISCAL_OPERACAO,
  VAL_TOTAL_NOTA_ITEM, VAL_ICMS, VAL_ICMS_COMB_POBREZA, VAL_FCP_OUTROS)
  VALUES (1, 1, 500, 'A''1', 'V21', 1, 2, 7, 1, 5102, 100, 18, 2, 7);
INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, CODFISCAL_OPERACAO,
  VAL_TOTAL_NOTA_ITEM, VAL_ICMS, VAL_FCP_OUTROS)
  VALUES (1, 1, 500, 'A''1', 'V21', 1, 3, 7, 1, 5102, 50, 9, 1.5);
INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, CODFISCAL_OPERACAO,
  VAL_TOTAL_NOTA_ITEM) VALUES (1, 1, 500, 'A', 'V21', 1, 1, 7, 1, 5102, 999);
INSERT INTO OFI_CATEGORIA_SERVICO (EMPRESA, CATEGORIA_SERVICO, COD_NBS) VALUES (1, 3, 114052200);
INSERT INTO FAT_MOVIMENTO_DESC_LIVRE (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORDEM, CODIGO_ITEM, QUANTIDADE, CODFISCAL_OPERACAO,
  VAL_TOTAL_NOTA_ITEM, VAL_DESCONTO, VAL_ISSQN, VAL_PIS, VAL_IPI)
  VALUES (1, 1, 500, 'A''1', 'V21', 1, 1, 'LIVRE-1', 1, 5102, 80, 5, 4, 1.32, NULL);
INSERT INTO FAT_MOVIMENTO_DESC_LIVRE (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORDEM, CODIGO_ITEM, QUANTIDADE, CODFISCAL_OPERACAO,
  VAL_TOTAL_NOTA_ITEM, CATEGORIA, VAL_ICMS_COMB_POBREZA)
  VALUES (1, 1, 500, 'A''1', 'V21', 1, 2, 'LIVRE-2', 1, 5102, 60, 3, 0.6);
INSERT INTO OFI_SERVICO (EMPRESA, SERVICO, CATEGORIA_SERVICO) VALUES (1, 40, NULL);
INSERT INTO OFI_SERVICO (EMPRESA, SERVICO, CATEGORIA_SERVICO) VALUES (1, 41, 3);
INSERT INTO FAT_MOVIMENTO_SERVICO (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORDEM, SERVICO, QUANTIDADE, VAL_NOTA_TOTAL, VAL_DESCONTO, VAL_ISSQN,
  VAL_PIS) VALUES (1, 1, 500, 'A''1', 'V21', 1, 1, 40, 1, 300, 30, 13.5, 4.46);
INSERT INTO FAT_MOVIMENTO_SERVICO (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, ORDEM, SERVICO, QUANTIDADE, VAL_NOTA_TOTAL)
  VALUES (1, 1, 500, 'A''1', 'V21', 1, 2, 41, 1, 100);
INSERT INTO VEI_VEICULO (VEICULO, EMPRESA, POSICAO_FISCAL) VALUES (900, 1, '87032310');
INSERT INTO FAT_MOVIMENTO_VEICULO (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
  TIPO_TRANSACAO, CONTADOR, VEICULO, ORDEM, CODFISCAL_OPERACAO, VAL_TOTAL, VAL_DESCONTO,
  VAL_FRETE, VAL_ICMS, VAL_PIS, VAL_COFINS, VAL_FCP_OUTROS, VAL_IPI)
  VALUES (1, 1, 500, 'A''1', 'V21', 1, 900, 1, 5102, 80000, 2000, 500, 9420, 1295.25, 5966,
  100, 4000);
)";

} // namespace

// The seeded database and modules are built once and shared; no test here writes to them, so the
// order of tests doesn't matter.
class TestItensDaNF : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

private slots:
    void initTestCase()
    {
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
    }
    void cleanupTestCase() { t.reset(); }

    // Hand-worked: VALOR_ITEM is the total less the discount plus freight,
    // insurance, packing and financial charges (services: total less
    // discount); VAL_IMPOSTOS adds ICMS, PIS, COFINS and the kind's other
    // taxes, with the poverty fund taken from VAL_ICMS_COMB_POBREZA, else
    // VAL_FCP_OUTROS, else 0.
    void eachKindGivesItsValueAndTaxes_data()
    {
        QTest::addColumn<QString>("tipo");
        // Expected values are compared as text, with null written as "null"; where a part has IPI,
        // VAL_IPI and VAL_IPI_1 both show it, and where it is null, VAL_IPI is null while
        // VAL_IPI_1 is 0.
        QTest::addColumn<QList<QStringList>>("linhas");
        // ORDEM, CODIGO_ITEM, VALOR_ITEM, VAL_IMPOSTOS, POSICAO_FISCAL,
        // NBS_SERVICO, VAL_IPI, VAL_IPI_1, CALCULAICMS_NAOGRAVA_NANF, EH_MEI
        QTest::newRow("parts, with and without poverty-fund values")
            << "P"
            << QList<QStringList>{
                   // 200-10+5+3+2+1; 36+1.44+3.30+15.20 with no fund value
                   {"1", "7", "201", "55.94", "87089990", "0", "12.5", "12.5", "S", "S"},
                   // 18 + the fund's own 2 (FCP_OUTROS 7 not taken)
                   {"2", "7", "100", "20", "87089990", "0", "null", "0", "S", "S"},
                   // 9 + FCP_OUTROS 1.5 when the fund's own is null
                   {"3", "7", "50", "10.5", "87089990", "0", "null", "0", "S", "S"}};
        QTest::newRow("free text, code or category")
            << "L"
            << QList<QStringList>{
                   // 80-5; ISSQN 4 + PIS 1.32; no code, no category row: 0
                   {"1", "LIVRE-1", "75", "5.32", "null", "0", "null", "0", "S", "S"},
                   // the category's code when the line has none
                   {"2", "LIVRE-2", "60", "0.6", "null", "114052200", "null", "0", "S", "S"}};
        // Service 41 has no ISSQN or PIS, so its taxes are 0, and its category 3 supplies the NBS
        // code. Services show 'N' for CALCULAICMS_NAOGRAVA_NANF, where the other kinds show 'S'
        // from fiscal operation 5102.
        QTest::newRow("services, with and without category")
            << "S"
            << QList<QStringList>{// 300-30; ISSQN 13.5 + PIS 4.46; no category: null
                                  {"1", "40", "270", "17.96", "0", "null", "0", "0", "N", "S"},
                                  {"2", "41", "100", "0", "0", "114052200", "0", "0", "N", "S"}};
        // POSICAO_FISCAL comes from vehicle 900's own row, and both IPI columns carry the
        // vehicle's 4000.
        QTest::newRow("vehicle") << "V"
                                 << QList<QStringList>{// 80000-2000+500; 9420+1295.25+5966+100
                                                       {"1", "900", "78500", "16781.25", "87032310",
                                                        "0", "4000", "4000", "S", "S"}};
    }
    void eachKindGivesItsValueAndTaxes()
    {
        QFETCH(QString, tipo);
        QFETCH(QList<QStringList>, linhas);
        // Asking for series A'1 must leave out the series A invoice, whose part has a total of
        // 999; a 999 row here would mean the series did not select.
        const QString sql = TdmFuncoesGerais::RetornaSQLItensDaNF(
                                500, QStringLiteral("A'1"), QStringLiteral("V21"), tipo, 1, 1, 1) +
                            QStringLiteral(" order by 4");
        QCOMPARE(LinhasConsulta(t->funcoes->cdsAux, sql,
                                {"ORDEM", "CODIGO_ITEM", "VALOR_ITEM", "VAL_IMPOSTOS",
                                 "POSICAO_FISCAL", "NBS_SERVICO", "VAL_IPI", "VAL_IPI_1",
                                 "CALCULAICMS_NAOGRAVA_NANF", "EH_MEI"}),
                 linhas);
    }

    // Each kind reuses cdsAux, which is closed before its command text changes; the first kind's
    // field names become the reference for the other three.
    void everyKindHasTheSameColumns()
    {
        QStringList nomes;
        for (const char *tipo : {"P", "L", "S", "V"}) {
            TClientDataSet *cds = t->funcoes->cdsAux;
            cds->Close();
            cds->SetCommandText(TdmFuncoesGerais::RetornaSQLItensDaNF(
                500, QStringLiteral("A'1"), QStringLiteral("V21"), QLatin1String(tipo), 1, 1, 1));
            cds->Open();
            if (nomes.isEmpty())
                nomes = cds->FieldNames();
            else
                QCOMPARE(cds->FieldNames(), nomes);
            cds->Close();
        }
        // The checked positions pin the layout: VAL_IMPOSTOS at index 7 followed by
        // POSICAO_FISCAL, VAL_IPI and NBS_SERVICO, VAL_IPI_1 at 29, and EH_MEI last of the 48.
        QCOMPARE(nomes.size(), 48);
        QCOMPARE(nomes.mid(7, 4),
                 (QStringList{"VAL_IMPOSTOS", "POSICAO_FISCAL", "VAL_IPI", "NBS_SERVICO"}));
        QCOMPARE(nomes.at(29), QStringLiteral("VAL_IPI_1"));
        QCOMPARE(nomes.last(), QStringLiteral("EH_MEI"));
    }

    void anotherKindBuildsNothing()
    {
        // A kind outside P, L, S and V yields an empty string, not SQL.
        QCOMPARE(TdmFuncoesGerais::RetornaSQLItensDaNF(
                     500, QStringLiteral("A"), QStringLiteral("V21"), QStringLiteral("X"), 1, 1, 1),
                 QString());
    }

    void theSeriesIsQuotedInTheCondition()
    {
        const QString sql = TdmFuncoesGerais::RetornaSQLItensDaNF(
            500, QStringLiteral("A'1"), QStringLiteral("V'21"), QStringLiteral("P"), 1, 1, 1);
        // Each single quote is doubled inside the literal, so A'1 becomes 'A''1' and V'21 becomes
        // 'V''21' in the FMI condition.
        QVERIFY(sql.contains(QStringLiteral("FMI.SERIE_NOTA_FISCAL = 'A''1'")));
        QVERIFY(sql.contains(QStringLiteral("FMI.TIPO_TRANSACAO = 'V''21'")));
    }
};

OMBRIL_TEST(TestItensDaNF)
#include "tst_ItensDaNF.moc"
