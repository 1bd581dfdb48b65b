/*
 * Checks the SQL that TdmFuncoesGerais::MontaSQLQtdFulfillment builds by running it on a database
 * seeded once in initTestCase. The seed is kCadastros plus the invoices that Semente turns into
 * inserts through Insere. Each linhas row sets only the TArgs fields it varies. Linhas adds the
 * fixed company, subtype "F", year and month, then sorts the returned rows with Ordenadas so they
 * match the expected rows n1 to n22 in any server order. colunas checks the width and some values
 * of one item row, listasRecusadas that non-numeric lists throw before any query, and
 * subtipoCitado that a quote in the subtype matches nothing. No test writes, so all of them share
 * the one seeded database.
 */
#include "ConsultaTeste.h"
#include "FuncoesTeste.h"

#include "TestRegistry.h"
#include "udmFuncoesGerais.h"

#include <QTest>

#include <algorithm>
#include <stdexcept>

// The parts fulfilment movements statement, run on the server over
// invoices of October and November 2026.

namespace
{

// Registry rows the statement joins against: company 1 with dealerships 1 and 2, customer 10,
// group 1 and tax code 1, plus items 7, 8 and 9. Only item 7 has a description, NCM, CEST and a
// dealership row with retained ICMS base 120 and value 21.6. The transaction types are F10
// (subtype F), V21 (subtype V) and NF9 (subtype N). Only dealership 1 has a PEC_PARAMETRO row
// naming NF9 as its fulfilment invoice type.
const char *const kCadastros = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Um');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 1);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 2);
INSERT INTO FAT_CLIENTE (CLIENTE, NOME) VALUES (10, 'Loja virtual');
INSERT INTO PEC_GRUPO (MARCA, GRUPO, DES_GRUPO) VALUES ('VW', 1, 'Motor');
INSERT INTO GER_CODIGO_TRIBUTACAO (EMPRESA, CODIGO_TRIBUTACAO, TIPO_CODIGO, ORIGEM, CODIGO_CST,
  OPERACAO_FISCAL) VALUES (1, 1, 'S', 2, '060', '5405');
INSERT INTO PEC_CLASS_FISCAL (CLASSIFICACAO, COD_SEGMENTO_NCM, CEST) VALUES ('8708', 1, '0107500');
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, DES_ITEM_ESTOQUE, MARCA,
  GRUPO, UNIDADE_MEDIDA, CODIGO_TRIBUTACAO_S, POSICAO_FISCAL, COD_SEGMENTO_NCM, CEST)
  VALUES (1, 7, 'P-7', 'Filtro', 'VW', 1, 'PC', 1, '8708', 1, '0199900');
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, MARCA, GRUPO,
  CODIGO_TRIBUTACAO_S) VALUES (1, 8, 'P-8', 'VW', 1, 1);
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, MARCA, GRUPO,
  CODIGO_TRIBUTACAO_S) VALUES (1, 9, 'P-9', 'VW', 1, 1);
INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE, BASE_ICMS_RETIDO, VAL_ICMS_RETIDO)
  VALUES (1, 1, 7, 120, 21.6);
INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE) VALUES (1, 1, 8);
INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE) VALUES (1, 1, 9);
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES ('F10', 'S', 'F');
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES ('V21', 'S', 'V');
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES ('NF9', 'S', 'N');
INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO) VALUES (1, 1, 5102);
INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO) VALUES (1, 2, 5102);
INSERT INTO PEC_PARAMETRO (EMPRESA, REVENDA, TIPO_TRANSACAO_NFFULFILL) VALUES (1, 1, 'NF9');
)";

// An invoice of company 1, series 1, counter 1 with one line of `item`
// (a part line, or with `livre` a free-description line carrying the
// item's public code).
struct TNota {
    // Invoice number, and with series '1' and counter 1 the key shared by the header and its one
    // line.
    int numero;
    const char *tipo;
    // ISO date text, stored through julianday() in DTA_ENTRADA_SAIDA.
    const char *data;
    // "C" marks the cancelled invoices 5 and 21 in the seed.
    const char *status = "F";
    // Stored as INTEGRACAO_LIVRO_FISCAL; "N" puts the invoice outside the fiscal books.
    const char *livro = "S";
    int revenda = 1;
    int item = 7;
    // Also sets the line total to quantity × 10, so invoice 1 with quantity 2 gets
    // VAL_TOTAL_NOTA_ITEM 20, as colunas expects.
    int quantidade = 1;
    // Written as NULL when 0; free-description lines have no PEDIDO column, so it is not used for
    // them.
    int pedido = 0; // 0: none
    bool livre = false;
};

// Returns the header insert followed by one line insert, each ending in a newline, so Semente can
// join them into a single script.
QString Insere(const TNota &n)
{
    // This first arg call fills every header placeholder, so the line template appended next can
    // number its own placeholders again from %1.
    QString s =
        QStringLiteral("INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, "
                       "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, "
                       "STATUS, INTEGRACAO_LIVRO_FISCAL, CLIENTE, DTA_ENTRADA_SAIDA) "
                       "VALUES (1, %1, %2, '1', '%3', 1, '%4', '%5', 10, "
                       "julianday('%6'));\n")
            .arg(QString::number(n.revenda), QString::number(n.numero), QLatin1String(n.tipo),
                 QLatin1String(n.status), QLatin1String(n.livro), QLatin1String(n.data));
    // A free-description line names its item only by text, 'P-' plus the number (item 8 becomes
    // 'P-8', its ITEM_ESTOQUE_PUB). The statement must resolve that text to an item.
    if (n.livre)
        s += QStringLiteral("INSERT INTO FAT_MOVIMENTO_DESC_LIVRE (EMPRESA, REVENDA, "
                            "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, "
                            "ORDEM, CODIGO_ITEM, QUANTIDADE, VAL_TOTAL_NOTA_ITEM, "
                            "CODFISCAL_OPERACAO) VALUES (1, %1, %2, '1', '%3', 1, 1, 'P-%4', "
                            "%5, %6, 5102);\n");
    else
        s += QStringLiteral("INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, "
                            "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, "
                            "ORDEM, ITEM_ESTOQUE, QUANTIDADE, VAL_TOTAL_NOTA_ITEM, "
                            "CODFISCAL_OPERACAO, PEDIDO) VALUES (1, %1, %2, '1', '%3', 1, 1, %4, "
                            "%5, %6, 5102, %7);\n");
    // Six arguments fill %1 to %6 of either template. In the item-line template %7 survives this
    // call and the next step fills it with the order.
    s = s.arg(QString::number(n.revenda), QString::number(n.numero), QLatin1String(n.tipo),
              QString::number(n.item), QString::number(n.quantidade),
              QString::number(n.quantidade * 10));
    if (!n.livre)
        s = s.arg(n.pedido ? QString::number(n.pedido) : QStringLiteral("NULL"));
    return s;
}

// The whole seed script: the registry rows first, because the invoice lines refer to them, then
// one header and one line per TNota.
QString Semente()
{
    QString s = QString::fromUtf8(kCadastros);
    const TNota notas[] = {
        // Items of the fulfilment subtype 'F': 1 and 3 count (3 after
        // October), 2 is outside the fiscal books, 4 has another subtype,
        // 5 is cancelled, 22 belongs to dealership 2.
        {.numero = 1, .tipo = "F10", .data = "2026-10-05", .quantidade = 2, .pedido = 900},
        {.numero = 2, .tipo = "F10", .data = "2026-10-10", .livro = "N", .item = 8},
        {.numero = 3, .tipo = "F10", .data = "2026-11-20", .item = 9},
        {.numero = 4, .tipo = "V21", .data = "2026-10-06"},
        {.numero = 5, .tipo = "F10", .data = "2026-10-07", .status = "C"},
        {.numero = 22, .tipo = "F10", .data = "2026-10-08", .revenda = 2, .quantidade = 6},
        // Free-description lines: 10 counts although outside the fiscal
        // books; 11 has another subtype.
        {.numero = 10,
         .tipo = "F10",
         .data = "2026-10-11",
         .livro = "N",
         .item = 8,
         .quantidade = 4,
         .livre = true},
        {.numero = 11, .tipo = "V21", .data = "2026-10-12", .livre = true},
        // Fulfilment invoices (the dealership's NF9): 20 counts, 21 is
        // cancelled.
        {.numero = 20,
         .tipo = "NF9",
         .data = "2026-10-12",
         .livro = "N",
         .item = 9,
         .quantidade = 5},
        {.numero = 21, .tipo = "NF9", .data = "2026-10-13", .status = "C", .item = 9},
    };
    // Insere's output for each invoice is appended in array order.
    for (const TNota &n : notas)
        s += Insere(n);
    return s;
}

// Row order from the query is not fixed, so both results and expectations pass through here. Rows
// compare by their cells joined with '|', as text, so "X|10|…" sorts before "X|3|…".
QList<QStringList> Ordenadas(QList<QStringList> linhas)
{
    std::sort(linhas.begin(), linhas.end(), [](const QStringList &a, const QStringList &b) {
        return a.join(u'|') < b.join(u'|');
    });
    return linhas;
}

// TIP, NUMERO_NOTA_FISCAL, ITEM_ESTOQUE, QUANTIDADE, PEDIDO of a row.
using TLinhas = QList<QStringList>;
// Expected rows. TIP is "X" for item and free-description lines and "S" for the NF9 fulfilment
// invoice. n10 reports item 8, resolved from the free text 'P-8'. A line stored with PEDIDO NULL
// is expected as "null", and only invoice 1 carries order 900.
const QStringList n1{"X", "1", "7", "2", "900"}, n3{"X", "3", "9", "1", "null"},
    n10{"X", "10", "8", "4", "null"}, n20{"S", "20", "9", "5", "null"},
    n22{"X", "22", "7", "6", "null"};

// The arguments a case changes; the rest as the statement's callers
// leave them.
struct TArgs {
    // Dealership list text. Only whole numbers separated by commas are accepted (see
    // listasRecusadas).
    QString revendas = QStringLiteral("1");
    // A single item; 0 means none. When set it takes precedence over pItem and uItem.
    int item = 0;
    // When true, Linhas passes the 1 October start bound, and fim likewise passes the 31 October
    // end bound. With only fim set, no date condition applies.
    bool inicio = false;
    bool fim = false;
    // Extra table text. anoMes only takes effect when this is not empty.
    QString tabela{};
    QString pecas{};
    QString anoMes{};
    // Lower and upper item bounds, inclusive, with 0 meaning no bound: pItem 8 keeps items 8 and
    // 9, and uItem 8 keeps 7 and 8.
    int pItem = 0;
    int uItem = 0;
};

} // namespace

// Lets TArgs travel in a QTest data column. TLinhas is a plain QList<QStringList>.
Q_DECLARE_METATYPE(TArgs)

class TestFulfillment : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;
    // SQL texts of the October bounds, built once in initTestCase and passed only when a case sets
    // TArgs::inicio or TArgs::fim.
    QString inicio, fim;

    TdmFuncoesGerais &f() { return *t->funcoes; }

    // Builds the statement for company 1 and subtype "F" with year 2026 and month 10, then reads
    // the five compared columns of every row. The default case still returns n3 of November, so
    // year and month by themselves do not filter these rows.
    TLinhas Linhas(const TArgs &a)
    {
        const QString sql = f().MontaSQLQtdFulfillment(
            1, a.revendas, a.item, a.inicio ? inicio : QString(), a.fim ? fim : QString(),
            QStringLiteral("F"), a.tabela, a.pecas, a.anoMes, 2026, 10, a.pItem, a.uItem);
        return Ordenadas(
            LinhasConsulta(f().cdsAux, sql,
                           {"TIP", "NUMERO_NOTA_FISCAL", "ITEM_ESTOQUE", "QUANTIDADE", "PEDIDO"}));
    }

private slots:
    // Runs once for the class. Every case reads the same seeded database, so no case may change
    // it.
    void initTestCase()
    {
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->IniciaNaMatriz(Semente()));
        // doBeginDay and doEndDay make the bounds cover the whole first and last day, so an
        // invoice on 31 October still counts.
        inicio = TdmFuncoesGerais::DateTimeToSQLDateTime(QDateTime(QDate(2026, 10, 1), QTime()),
                                                         doBeginDay);
        fim = TdmFuncoesGerais::DateTimeToSQLDateTime(QDateTime(QDate(2026, 10, 31), QTime()),
                                                      doEndDay);
    }
    void cleanupTestCase() { t.reset(); }

    // Trace of the default row: n1 (F10 line in the books), n3 (F10 line, November), n10 (free
    // line, counted although out of the books) and n20 (NF9 invoice). Invoices 2, 4, 5, 11, 21 and
    // 22 are left out. Each other row changes one argument and drops rows accordingly: with both
    // dates, n3 (20 November) falls outside October.
    void linhas_data()
    {
        QTest::addColumn<TArgs>("args");
        QTest::addColumn<TLinhas>("esperado");
        QTest::newRow("all three branches") << TArgs{} << Ordenadas({n1, n3, n10, n20});
        QTest::newRow("two dealerships")
            << TArgs{.revendas = QStringLiteral("1, 2")} << Ordenadas({n1, n3, n10, n20, n22});
        QTest::newRow("one item") << TArgs{.item = 9} << Ordenadas({n3, n20});
        QTest::newRow("one item wins over the bounds")
            << TArgs{.item = 7, .pItem = 8} << Ordenadas({n1});
        QTest::newRow("lower bound") << TArgs{.pItem = 8} << Ordenadas({n3, n10, n20});
        QTest::newRow("upper bound") << TArgs{.uItem = 8} << Ordenadas({n1, n10});
        QTest::newRow("both bounds") << TArgs{.pItem = 8, .uItem = 8} << Ordenadas({n10});
        QTest::newRow("item list") << TArgs{.pecas = QStringLiteral("7,8")} << Ordenadas({n1, n10});
        QTest::newRow("both dates: up to the final one")
            << TArgs{.inicio = true, .fim = true} << Ordenadas({n1, n10, n20});
        QTest::newRow("only the final date: no date condition")
            << TArgs{.fim = true} << Ordenadas({n1, n3, n10, n20});
        QTest::newRow("period condition without a table is ignored")
            << TArgs{.anoMes = QStringLiteral(" and FMC.NUMERO_NOTA_FISCAL = 3")}
            << Ordenadas({n1, n3, n10, n20});
        // With a table given, the extra condition "NUMERO_NOTA_FISCAL = 3" limits only the
        // item-line branch, keeping n3 and dropping n1. n10 and n20 come from the other branches
        // and stay.
        QTest::newRow("period condition with a table: first branch only")
            << TArgs{.tabela = QStringLiteral(" PEC_ITEM_REVENDA PIR "),
                     .anoMes = QStringLiteral(" and FMC.NUMERO_NOTA_FISCAL = 3")}
            << Ordenadas({n3, n10, n20});
    }
    // Compares sorted result rows with the row's sorted expectation.
    void linhas()
    {
        QFETCH(TArgs, args);
        QFETCH(TLinhas, esperado);
        QCOMPARE(Linhas(args), esperado);
    }

    // The 39 columns of an invoice item row, from the header, the line,
    // the item, its dealership row, group, customer and tax code.
    void colunas()
    {
        // Item 7 of dealership 1 with no dates and year, month and bounds 0. Only invoice 1
        // matches: invoice 4 is V21, invoice 5 is cancelled and invoice 22 is in dealership 2.
        const QString sql = f().MontaSQLQtdFulfillment(1, QStringLiteral("1"), 7, QString(),
                                                       QString(), QStringLiteral("F"), QString(),
                                                       QString(), QString(), 0, 0, 0, 0);
        // The dataset is opened directly because LinhasConsulta reads only the named columns, and
        // the check here is the statement's full width.
        TClientDataSet *cds = f().cdsAux;
        cds->Close();
        cds->SetCommandText(sql);
        cds->Open();
        QCOMPARE(cds->FieldCount(), 39);
        cds->Close();
        // A subset of the 39 columns, in the order their values are listed below.
        const QStringList nomes{"TIP",
                                "REVENDA",
                                "TIPO_TRANSACAO",
                                "TIPO_TRANSACAO_1",
                                "BASE_ICMS_RETIDO",
                                "VAL_ICMS_RETIDO",
                                "QUANTIDADE_1",
                                "TIPO",
                                "QUANTIDADE_TOTAL",
                                "NOME",
                                "DES_GRUPO",
                                "NUMERO_NOTA_FISCAL_1",
                                "CLIENTE",
                                "DES_ITEM_ESTOQUE",
                                "VAL_TOTAL_NOTA_ITEM",
                                "CLIENTE_NF",
                                "CEST",
                                "CEST_ITEM",
                                "ORIGEM_CST",
                                "CODIGO_CST",
                                "OPERACAO_FISCAL",
                                "REVENDA_1"};
        const TLinhas linhas = LinhasConsulta(cds, sql, nomes);
        // Traced values: BASE 120 and VAL 21.6 come from PEC_ITEM_REVENDA, and VAL_TOTAL_NOTA_ITEM
        // 20 is quantity 2 × 10. CEST 0107500 comes from the fiscal class, while CEST_ITEM 0199900
        // is the item's own. ORIGEM_CST 2, CODIGO_CST 060 and OPERACAO_FISCAL 5405 come from tax
        // code 1.
        QCOMPARE(linhas, TLinhas({{"X",  "1", "F10",          "F10",     "120", "21.6", "2",
                                   "S",  "2", "Loja virtual", "Motor",   "1",   "10",   "Filtro",
                                   "20", "0", "0107500",      "0199900", "2",   "060",  "5405",
                                   "1"}}));
    }

    // Only whole numbers reach the dealership and item lists.
    void listasRecusadas_data()
    {
        // The first row carries SQL text inside the dealership list. An empty dealership list is
        // refused as well, and the last row has a non-number in the item list.
        QTest::addColumn<QString>("revendas");
        QTest::addColumn<QString>("pecas");
        QTest::newRow("dealership text") << "1) or (1=1"
                                         << "";
        QTest::newRow("empty dealership list") << ""
                                               << "";
        QTest::newRow("item text") << "1"
                                   << "7,x";
    }
    void listasRecusadas()
    {
        QFETCH(QString, revendas);
        QFETCH(QString, pecas);
        // The exception must come while the text is built, so no statement is ever run.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 f().MontaSQLQtdFulfillment(1, revendas, 0, QString(), QString(),
                                                            QStringLiteral("F"), QString(), pecas,
                                                            QString(), 0, 0, 0, 0));
    }

    // The subtype is a value: a quote in it cannot widen the statement.
    void subtipoCitado()
    {
        // No transaction type has this subtype, so the item and free-description branches return
        // nothing. n20 still appears because the NF9 branch takes its type from the dealership
        // parameter, not from the subtype.
        const QString sql = f().MontaSQLQtdFulfillment(1, QStringLiteral("1"), 0, QString(),
                                                       QString(), QStringLiteral("F' or 'a'='a"),
                                                       QString(), QString(), QString(), 0, 0, 0, 0);
        QCOMPARE(Ordenadas(LinhasConsulta(
                     f().cdsAux, sql,
                     {"TIP", "NUMERO_NOTA_FISCAL", "ITEM_ESTOQUE", "QUANTIDADE", "PEDIDO"})),
                 TLinhas({n20}));
    }
};

OMBRIL_TEST(TestFulfillment)
#include "tst_Fulfillment.moc"
