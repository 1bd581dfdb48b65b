/*
 * Loads a month of parts invoices, workshop-order parts and warehouse stock into the test server.
 * It then runs the SQL built by MontaSQLQtdPecasPertenceTerceiros (stock held for third parties)
 * and by MontaSQLQtdPecasTerceiros (stock in third parties' hands) and compares the rows. Semente
 * and SementeRevenda2 turn TNota and Peca values into INSERT statements, which initTestCase runs
 * once before any test, together with building the period limits inicio and fim. Pertence and
 * Terceiros fix most builder arguments, so each data row varies only the ones under test. Tests
 * that rewrite PEC_PARAMETRO put back 'S30  S31' at their end, because later tests read the same
 * list of transactions that move no stock.
 */
#include "ConsultaTeste.h"
#include "FuncoesTeste.h"

#include "TestRegistry.h"
#include "udmFuncoesGerais.h"

#include <QTest>

#include <algorithm>
#include <stdexcept>

// The parts inventory report statements for stock held for and by third
// parties, run on the server over a month of movements (October 2026).

namespace
{

// Master data shared by every test. Items 7 and 9 are in group 1 and item 8 is in group 2, and
// their dealership 1 stock values (70, 40, 90) feed the warehouse rows and the history condition
// test. Operation 1949 carries the simple-shipment flag and 5949 does not.
// TRANSACOES_NAO_MOVIMENTA is a blank-separated list. Contact 500 of order 77 leads to client 20
// through CAC_CONTATO. Warehouse stock of items 7 and 8 is for month 10, while item 9's is for
// month 9, so it never matches the month asked.
const char *const kCadastros = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Um');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 1);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 2);
INSERT INTO FAT_CLIENTE (CLIENTE, NOME) VALUES (10, 'Terceiro');
INSERT INTO FAT_CLIENTE (CLIENTE, NOME) VALUES (20, 'Oficina');
INSERT INTO FAT_CLIENTE (CLIENTE, NOME) VALUES (30, 'Armazem');
INSERT INTO PEC_GRUPO (MARCA, GRUPO, DES_GRUPO) VALUES ('VW', 1, 'Motor');
INSERT INTO PEC_GRUPO (MARCA, GRUPO, DES_GRUPO) VALUES ('VW', 2, 'Freio');
INSERT INTO GER_CODIGO_TRIBUTACAO (EMPRESA, CODIGO_TRIBUTACAO, TIPO_CODIGO, ORIGEM, CODIGO_CST,
  SUBSTITUICAO) VALUES (1, 1, 'S', 0, '060', 'S');
INSERT INTO PEC_CLASS_FISCAL (CLASSIFICACAO, COD_SEGMENTO_NCM, CEST) VALUES ('8708', 1, '0107500');
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, MARCA, GRUPO,
  CODIGO_TRIBUTACAO_S, POSICAO_FISCAL, COD_SEGMENTO_NCM) VALUES (1, 7, 'P-7', 'VW', 1, 1, '8708', 1);
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, MARCA, GRUPO,
  CODIGO_TRIBUTACAO_S) VALUES (1, 8, 'P-8', 'VW', 2, 1);
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, MARCA, GRUPO,
  CODIGO_TRIBUTACAO_S) VALUES (1, 9, 'P-9', 'VW', 1, 1);
INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE, VAL_ESTOQUE) VALUES (1, 1, 7, 70);
INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE, VAL_ESTOQUE) VALUES (1, 1, 8, 40);
INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE, VAL_ESTOQUE) VALUES (1, 1, 9, 90);
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES ('E10', 'E', 'P');
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES ('S10', 'S', 'P');
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES ('E20', 'E', 'N');
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES ('V21', 'S', 'V');
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES ('S30', 'S', 'N');
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES ('S31', 'S', 'N');
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES ('T40', 'S', 'S');
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES ('E41', 'E', 'D');
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES ('S50', 'S', 'O');
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, TIPO, SUBTIPO_TRANSACAO) VALUES ('E51', 'E', 'O');
INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO, SIMPLES_REMESSA_FCA)
  VALUES (1, 1, 1949, 'S');
INSERT INTO FAT_CODFISCAL_OPERACAO (EMPRESA, REVENDA, CODFISCAL_OPERACAO, SIMPLES_REMESSA_FCA)
  VALUES (1, 1, 5949, 'N');
INSERT INTO PEC_PARAMETRO (EMPRESA, REVENDA, TRANSACOES_NAO_MOVIMENTA) VALUES (1, 1, 'S30  S31');
INSERT INTO PEC_PARAMETRO (EMPRESA, REVENDA, TRANSACOES_NAO_MOVIMENTA) VALUES (1, 2, 'T40');
INSERT INTO OFI_ORDEM_SERVICO (EMPRESA, REVENDA, NRO_OS, CONTATO) VALUES (1, 1, 77, 500);
INSERT INTO OFI_ATENDIMENTO (EMPRESA, REVENDA, CONTATO) VALUES (1, 1, 500);
INSERT INTO CAC_CONTATO (EMPRESA, REVENDA, CONTATO, CLIENTE) VALUES (1, 1, 500, 20);
INSERT INTO PEC_ITEM_ARMAZEM (EMPRESA, REVENDA, ITEM_ESTOQUE, ANO, MES, CLIENTE_ARMAZEM, QUANTIDADE)
  VALUES (1, 1, 7, 2026, 10, 30, 12);
INSERT INTO PEC_ITEM_ARMAZEM (EMPRESA, REVENDA, ITEM_ESTOQUE, ANO, MES, CLIENTE_ARMAZEM, QUANTIDADE)
  VALUES (1, 1, 8, 2026, 10, 30, 5);
INSERT INTO PEC_ITEM_ARMAZEM (EMPRESA, REVENDA, ITEM_ESTOQUE, ANO, MES, CLIENTE_ARMAZEM, QUANTIDADE)
  VALUES (1, 1, 9, 2026, 9, 30, 4);
)";

// An invoice of company 1, dealership 1, series 1, counter 1 with one
// line of `item` (a part line, or with `livre` a free-description line
// carrying the item's public code).
struct TNota {
    // Written both as the invoice number and in the item line's key, so each TNota needs its own
    // value.
    int numero;
    // A TIPO_TRANSACAO seeded in FAT_TIPO_TRANSACAO; its TIPO and SUBTIPO_TRANSACAO there decide
    // which report branch sees the invoice.
    const char *tipo;
    // ISO text passed to julianday; the expectations depend on whether it falls before, inside or
    // after the month.
    const char *data;
    // 'C' marks the cancelled invoice of note 8, from which no report row is expected.
    const char *status = "F";
    // INTEGRACAO_LIVRO_FISCAL; with 'N' (note 9) the invoice is outside the fiscal books.
    const char *livro = "S";
    // Client 10 is 'Terceiro' in the seed; the workshop invoices use 20, 'Oficina'.
    int cliente = 10;
    // Matched against CONTATO_NF_REMESSA and CONTATO_NF_RETORNO of the OFI_PECA_OS rows.
    int contato = 0;  // 0: none
    // The value later invoices point back to, through originalPT for returns and original for
    // reversals.
    int fatop = 0;    // FATOPERACAO
    // A reversal sets this to the reversed exit's fatop: note 42 holds 2002, the fatop of note 41,
    // and the pair drops out.
    int original = 0; // FATOPERACAO_ORIGINAL
    // FATOPERACAO_ORIGINAL_PT; a return of goods of third parties sets it to the entry's fatop, so
    // note 2 (1001) takes 4 from note 1's 10, leaving 6.
    int originalPT = 0;
    int item = 7;
    int quantidade = 1;
    int valor = 0;
    // 5949 has no simple-shipment flag in the seed; 1949 has it, and that is what lets the E20
    // entry of note 5 count while note 6 does not.
    int cfo = 5949;
    // Writes the line to FAT_MOVIMENTO_DESC_LIVRE with CODIGO_ITEM 'P-<item>' instead of
    // FAT_MOVIMENTO_ITEM with ITEM_ESTOQUE.
    bool livre = false;
};

// Turns 0 into the SQL literal NULL and any other value into its digits, so 0 can never be stored
// through it: Opcional(601) gives "601" and Opcional(0) gives "NULL".
QString Opcional(int n)
{
    return n ? QString::number(n) : QStringLiteral("NULL");
}

// Builds the header row and the single item row of one invoice; both use company 1, dealership 1,
// series '1', counter 1 and ORDEM 1, so invoices differ only by number and transaction type.
QString Insere(const TNota &n)
{
    // The multi-argument arg fills at most nine markers, so this call replaces %1 to %9 and the
    // chained arg replaces %10, the lowest marker left.
    QString s = QStringLiteral(
                    "INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                    "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, STATUS, INTEGRACAO_LIVRO_FISCAL, "
                    "CLIENTE, CONTATO, DTA_ENTRADA_SAIDA, FATOPERACAO, FATOPERACAO_ORIGINAL, "
                    "FATOPERACAO_ORIGINAL_PT) VALUES (1, 1, %1, '1', '%2', 1, '%3', '%4', %5, %6, "
                    "julianday('%7'), %8, %9, %10);\n")
                    .arg(QString::number(n.numero), QLatin1String(n.tipo), QLatin1String(n.status),
                         QLatin1String(n.livro), QString::number(n.cliente), Opcional(n.contato),
                         QLatin1String(n.data), Opcional(n.fatop), Opcional(n.original))
                    .arg(Opcional(n.originalPT));
    // Both line templates use %1 to %6 in the same order, so one final arg call serves either. The
    // free-description form writes the item as 'P-%3', which for item 7 gives 'P-7', its
    // ITEM_ESTOQUE_PUB.
    if (n.livre)
        s += QStringLiteral("INSERT INTO FAT_MOVIMENTO_DESC_LIVRE (EMPRESA, REVENDA, "
                            "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, "
                            "ORDEM, CODIGO_ITEM, QUANTIDADE, VAL_TOTAL_NOTA_ITEM, "
                            "CODFISCAL_OPERACAO) VALUES (1, 1, %1, '1', '%2', 1, 1, 'P-%3', %4, "
                            "%5, %6);\n");
    else
        s += QStringLiteral("INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, "
                            "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, "
                            "ORDEM, ITEM_ESTOQUE, QUANTIDADE, VAL_TOTAL_NOTA_ITEM, "
                            "CODFISCAL_OPERACAO) VALUES (1, 1, %1, '1', '%2', 1, 1, %3, %4, %5, "
                            "%6);\n");
    // The header's markers are already replaced, so these six values land only in the item line
    // appended above.
    return s.arg(QString::number(n.numero), QLatin1String(n.tipo), QString::number(n.item),
                 QString::number(n.quantidade), QString::number(n.valor), QString::number(n.cfo));
}

// A workshop part of order 77 sent with the invoice of contact `remessa`
// and brought back by the one of `retorno` (0: none).
QString Peca(int lancamento, int item, int quantidade, int preco, const char *situacao, int remessa,
             int retorno)
{
    // Contact 500 is the one of order 77 in the seed. remessa is always written as a number, while
    // retorno goes through Opcional, so 0 stores NULL. The expected rows show VAL_TOTAL_NOTA_ITEM
    // as quantity times price: launch 1 gives 2 × 15 = 30.
    return QStringLiteral("INSERT INTO OFI_PECA_OS (EMPRESA, REVENDA, NRO_OS, CONTATO, "
                          "NRO_LANCAMENTO, ITEM_ESTOQUE, QUANTIDADE, PRECO_UNITARIO, SITUACAO, "
                          "CONTATO_NF_REMESSA, CONTATO_NF_RETORNO) VALUES (1, 1, 77, 500, %1, %2, "
                          "%3, %4, '%5', %6, %7);\n")
        .arg(QString::number(lancamento), QString::number(item), QString::number(quantidade),
             QString::number(preco), QLatin1String(situacao), QString::number(remessa),
             Opcional(retorno));
}

// Master data first, then the invoices in array order, then the parts of order 77, all in one
// script.
QString Semente()
{
    QString s = QString::fromUtf8(kCadastros);
    // Designated initializers name only the fields that differ from TNota's defaults, and C++
    // requires them in declaration order.
    const TNota notas[] = {
        // Goods of third parties: entry 1 of 10 (4 returned by 2), entry 3
        // of 5 (all returned by 4), a simple-shipment entry 5 dated after
        // the month, and entries that do not count (6 an operation without
        // the simple-shipment flag, 7 a sale, 8 cancelled, 9 outside the
        // fiscal books).
        {.numero = 1, .tipo = "E10", .data = "2026-10-05", .fatop = 1001, .quantidade = 10},
        {.numero = 2, .tipo = "S10", .data = "2026-10-20", .originalPT = 1001, .quantidade = 4},
        {.numero = 3,
         .tipo = "E10",
         .data = "2026-10-07",
         .fatop = 1003,
         .item = 8,
         .quantidade = 5},
        {.numero = 4,
         .tipo = "S10",
         .data = "2026-10-25",
         .originalPT = 1003,
         .item = 8,
         .quantidade = 5},
        {.numero = 5,
         .tipo = "E20",
         .data = "2026-11-15",
         .fatop = 1005,
         .item = 9,
         .quantidade = 2,
         .cfo = 1949},
        {.numero = 6, .tipo = "E20", .data = "2026-10-08", .item = 9},
        {.numero = 7, .tipo = "V21", .data = "2026-10-09"},
        {.numero = 8, .tipo = "E10", .data = "2026-10-09", .status = "C"},
        {.numero = 9, .tipo = "E10", .data = "2026-10-09", .livro = "N"},
        // Counter exits written as free description: a return of goods of
        // third parties and a sale.
        {.numero = 10, .tipo = "S10", .data = "2026-10-12", .valor = 10, .livre = true},
        {.numero = 11, .tipo = "V21", .data = "2026-10-13", .livre = true},
        // Workshop sending invoices (contacts 601-606) and returns (702,
        // 703, 705).
        {.numero = 20, .tipo = "S50", .data = "2026-10-10", .cliente = 20, .contato = 601},
        {.numero = 21, .tipo = "S50", .data = "2026-10-12", .cliente = 20, .contato = 602},
        {.numero = 22, .tipo = "S50", .data = "2026-10-14", .cliente = 20, .contato = 603},
        {.numero = 23, .tipo = "S50", .data = "2026-09-20", .cliente = 20, .contato = 604},
        {.numero = 24, .tipo = "S50", .data = "2026-09-22", .cliente = 20, .contato = 605},
        {.numero = 25, .tipo = "S50", .data = "2026-11-10", .cliente = 20, .contato = 606},
        {.numero = 31, .tipo = "E51", .data = "2026-10-20", .cliente = 20, .contato = 702},
        {.numero = 32, .tipo = "E51", .data = "2026-11-05", .cliente = 20, .contato = 703},
        {.numero = 34, .tipo = "E51", .data = "2026-09-30", .cliente = 20, .contato = 705},
        // Exits that move no stock: 40 stands, 41 reversed by 42, 43 after
        // the month; transfers: 50 stands, 51 reversed by 52.
        {.numero = 40,
         .tipo = "S30",
         .data = "2026-10-15",
         .fatop = 2001,
         .quantidade = 3,
         .valor = 45},
        {.numero = 41, .tipo = "S30", .data = "2026-10-16", .fatop = 2002, .item = 8},
        {.numero = 42, .tipo = "E41", .data = "2026-10-17", .original = 2002, .item = 8},
        {.numero = 43,
         .tipo = "S31",
         .data = "2026-11-03",
         .fatop = 2004,
         .item = 9,
         .quantidade = 2,
         .valor = 30},
        {.numero = 50,
         .tipo = "T40",
         .data = "2026-10-22",
         .fatop = 2005,
         .quantidade = 6,
         .valor = 90},
        {.numero = 51, .tipo = "T40", .data = "2026-10-23", .fatop = 2006, .item = 8},
        {.numero = 52, .tipo = "E41", .data = "2026-10-24", .original = 2006, .item = 8},
    };
    // Each TNota adds two statements, header then line.
    for (const TNota &n : notas)
        s += Insere(n);
    // 1 sent in the month, kept; 2 sent and back in the month; 3 sent in
    // the month, back after it; 4 sent before, kept; 5 sent and back before;
    // 6 sent after the month.
    s += Peca(1, 7, 2, 15, "T", 601, 0);
    // Contacts map to invoices by number: sending contact 60k is invoice 19+k and return contact
    // 70k is invoice 29+k, so 702 is note 31, dated inside the month.
    s += Peca(2, 8, 1, 10, "R", 602, 702);
    // Return 703 is note 32, after the month, so with dates launch 3 still counts as out at the
    // month's end.
    s += Peca(3, 9, 3, 20, "R", 603, 703);
    s += Peca(4, 7, 1, 15, "T", 604, 0);
    // Return 705 is note 34, before the month, so launch 5 never shows.
    s += Peca(5, 8, 4, 10, "R", 605, 705);
    // Sending 606 is note 25, after the month, so launch 6 shows only when no dates are given.
    s += Peca(6, 9, 1, 20, "T", 606, 0);
    return s;
}

// Dealership 2, apart from the month above: an entry of goods of third
// parties of an item without a group description or a tax code (60); exits
// that move no stock, one at the final instant of October (61), one on the
// 30th (62), one outside the fiscal books (63); a transfer outside the
// fiscal books (64).
QString SementeRevenda2()
{
    // Dealership 2 rows carry a date with a time of day, which the final-instant case needs.
    // FATOPERACAO is 3000 plus the number (60 gives 3060), and the line always uses operation
    // 5949.
    const auto nota = [](int numero, const char *tipo, const char *data, const char *livro,
                         int item, int quantidade, int valor) {
        return QStringLiteral(
                   "INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                   "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, STATUS, INTEGRACAO_LIVRO_FISCAL, "
                   "CLIENTE, DTA_ENTRADA_SAIDA, FATOPERACAO) VALUES (1, 2, %1, '1', '%2', 1, 'F', "
                   "'%3', 10, TO_DATE('%4','DD/MM/YYYY HH24:MI:SS'), %5);\n"
                   "INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                   "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, QUANTIDADE, "
                   "VAL_TOTAL_NOTA_ITEM, CODFISCAL_OPERACAO) VALUES (1, 2, %1, '1', '%2', 1, 1, "
                   "%6, %7, %8, 5949);\n")
            .arg(QString::number(numero), QLatin1String(tipo), QLatin1String(livro),
                 QLatin1String(data), QString::number(3000 + numero), QString::number(item),
                 QString::number(quantidade), QString::number(valor));
    };
    // Item 6 is in group 3, which has no PEC_GRUPO row, and it has no CODIGO_TRIBUTACAO_S.
    return QStringLiteral("INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, ITEM_ESTOQUE_PUB, "
                          "MARCA, GRUPO) VALUES (1, 6, 'P-6', 'VW', 3);\n") +
           nota(60, "E10", "06/10/2026 00:00:00", "S", 6, 3, 0) +
           nota(61, "S30", "31/10/2026 23:59:59", "S", 7, 1, 10) +
           nota(62, "S30", "30/10/2026 08:00:00", "S", 7, 2, 20) +
           nota(63, "S30", "18/10/2026 08:00:00", "N", 8, 1, 10) +
           nota(64, "T40", "26/10/2026 08:00:00", "N", 9, 4, 60);
}

// Sorts rows by their cells joined with '|' as text, so "10|…" comes before "2|…". Both query rows
// and expected rows pass through it, so only the set of rows is compared.
QList<QStringList> Ordenadas(QList<QStringList> linhas)
{
    std::sort(linhas.begin(), linhas.end(), [](const QStringList &a, const QStringList &b) {
        return a.join(u'|') < b.join(u'|');
    });
    return linhas;
}

} // namespace

// Keeps the fixture and the period limits for the whole run; each _data slot feeds the test slot
// of the same name.
class TestPecasTerceiros : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;
    // Server date-time texts for the start of the month's first day and the end of its last, built
    // once in initTestCase and passed only when a helper's datas is true.
    QString inicio, fim;

    // The fixture's function module, whose builders and cdsAux every test uses.
    TdmFuncoesGerais &f() { return *t->funcoes; }

    // NUMERO_NOTA_FISCAL, ITEM_ESTOQUE, signed QUANTIDADE, the second
    // QUANTIDADE and QUANTIDADE_TOTAL, in movement-date order.
    QList<QStringList> Pertence(bool datas, const QString &mostrar, const QString &grupos,
                                int pItem, int uItem, bool balcao, int item = 0,
                                const QString &pecas = QString())
    {
        // Company 1, dealership text "1" and brand VW. The two empty strings after uItem are the
        // table and history condition that theHistoryConditionGoesWithItsTable fills.
        const QString sql = f().MontaSQLQtdPecasPertenceTerceiros(
            1, QStringLiteral("1"), item, datas ? inicio : QString(), datas ? fim : QString(),
            mostrar, grupos, QStringLiteral("VW"), pItem, uItem, QString(), QString(), pecas,
            balcao);
        return LinhasConsulta(f().cdsAux, sql,
                              {"NUMERO_NOTA_FISCAL", "ITEM_ESTOQUE", "QUANTIDADE", "QUANTIDADE_1",
                               "QUANTIDADE_TOTAL"});
    }

    // ITEM_ESTOQUE, NRO_OS, TIPO_TRANSACAO, QUANTIDADE, NUMERO_NOTA_FISCAL,
    // VAL_TOTAL_NOTA_ITEM, CLIENTE_NF, NOME, sorted. The empty texts of the
    // branches without an order or a transaction read back as null, as the
    // Oracle dialect has them.
    QList<QStringList> Terceiros(bool datas, bool transf, const QString &revendas = "1",
                                 const QString &grupos = QString(), int uItem = 0, int item = 0)
    {
        // Unlike Pertence, this passes the brand quoted ('VW'), and the empty string right after
        // it is the table slot. Year and month are fixed, which picks the warehouse stock of month
        // 10 whatever datas is.
        const QString sql = f().MontaSQLQtdPecasTerceiros(
            1, revendas, item, datas ? inicio : QString(), datas ? fim : QString(), grupos,
            QStringLiteral("'VW'"), QString(), QString(), 2026, 10, transf, 0, uItem, QString());
        // Rows come back sorted by Ordenadas, so expectations are compared as sets.
        return Ordenadas(
            LinhasConsulta(f().cdsAux, sql,
                           {"ITEM_ESTOQUE", "NRO_OS", "TIPO_TRANSACAO", "QUANTIDADE",
                            "NUMERO_NOTA_FISCAL", "VAL_TOTAL_NOTA_ITEM", "CLIENTE_NF", "NOME"}));
    }

private slots:
    // Seeds both dealerships in one script; every other test relies on this data.
    void initTestCase()
    {
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->IniciaNaMatriz(Semente() + SementeRevenda2()));
        // doBeginDay and doEndDay pick the day's start and end. With these limits note 62 on the
        // 30th counts, but note 61, at 23:59:59 on the 31st, does not
        // (exitsAndTransfersOfTheMonth).
        inicio = TdmFuncoesGerais::DateTimeToSQLDateTime(QDateTime(QDate(2026, 10, 1), QTime()),
                                                         doBeginDay);
        fim = TdmFuncoesGerais::DateTimeToSQLDateTime(QDateTime(QDate(2026, 10, 31), QTime()),
                                                      doEndDay);
    }
    // Drops the fixture after the last test.
    void cleanupTestCase() { t.reset(); }

    // Rows are expected in movement-date order. mostrar 'P' keeps only entries still held, grupos
    // and pItem filter only under 'P', and balcao adds counter exits written as free description.
    void partsOfThirdParties_data()
    {
        QTest::addColumn<bool>("datas");
        QTest::addColumn<QString>("mostrar");
        QTest::addColumn<QString>("grupos");
        QTest::addColumn<int>("pItem");
        QTest::addColumn<bool>("balcao");
        QTest::addColumn<QList<QStringList>>("linhas");
        // Without 'P' the three quantity columns agree and exits are negative: note 2 returns 4 of
        // item 7, hence -4. Notes 6 to 9 never appear: an entry whose operation lacks the
        // simple-shipment flag, a sale, a cancelled invoice and one outside the fiscal books.
        const QStringList e1{"1", "7", "10", "10", "10"}, e3{"3", "8", "5", "5", "5"},
            s2{"2", "7", "-4", "-4", "-4"}, s4{"4", "8", "-5", "-5", "-5"},
            e5{"5", "9", "2", "2", "2"}, b10{"10", "7", "-1", "-1", "-1"};
        // With no dates, entry 5, dated after the month, is included.
        QTest::newRow("every movement")
            << false << ""
            << "" << 0 << false << QList<QStringList>{e1, e3, s2, s4, e5};
        // With dates, entry 5 drops, and the other rows all fall inside the month.
        QTest::newRow("up to the final date")
            << true << ""
            << "" << 0 << false << QList<QStringList>{e1, e3, s2, s4};
        // Group 2 together with first item 9 would leave no row if applied; the full list shows
        // both are ignored without 'P'.
        QTest::newRow("groups and range only with P")
            << false << ""
            << "2" << 9 << false << QList<QStringList>{e1, e3, s2, s4, e5};
        // Entry 1 still holds 10 - 4; entry 3 is all returned.
        QTest::newRow("P: what is still held")
            << false << "P"
            << "" << 0 << false << QList<QStringList>{{"1", "7", "10", "6", "10"}, e5};
        // Dates drop entry 5, leaving entry 1 with 6 of its 10 still held.
        QTest::newRow("P with dates")
            << true << "P"
            << "" << 0 << false << QList<QStringList>{{"1", "7", "10", "6", "10"}};
        // Group 1 holds items 7 and 9. Item 8 is fully returned and drops anyway, so the rows
        // match the ungrouped 'P' case.
        QTest::newRow("P with a group")
            << false << "P"
            << "1" << 0 << false << QList<QStringList>{{"1", "7", "10", "6", "10"}, e5};
        // Items from 8 upward: item 8 is all returned, so only entry 5 of item 9 stays.
        QTest::newRow("P from item 8") << false << "P"
                                       << "" << 8 << false << QList<QStringList>{e5};
        // The free-description exit, note 10 of item 7, comes in as -1 in its date place between
        // the entries and the returns; the free-description sale, note 11, stays out.
        QTest::newRow("with the counter")
            << true << ""
            << "" << 0 << true << QList<QStringList>{e1, e3, b10, s2, s4};
    }
    // A last item of 0 leaves the item range open at the top in every row.
    void partsOfThirdParties()
    {
        QFETCH(bool, datas);
        QFETCH(QString, mostrar);
        QFETCH(QString, grupos);
        QFETCH(int, pItem);
        QFETCH(bool, balcao);
        QFETCH(QList<QStringList>, linhas);
        QCOMPARE(Pertence(datas, mostrar, grupos, pItem, 0, balcao), linhas);
    }

    // Item 7 alone, with the counter, gives entry 1, counter exit 10 and return 2 in date order.
    // The list "8,9" in pecas keeps only items 8 and 9.
    void anItemOrAnItemList()
    {
        QCOMPARE(Pertence(false, QString(), QString(), 0, 0, true, 7),
                 (QList<QStringList>{{"1", "7", "10", "10", "10"},
                                     {"10", "7", "-1", "-1", "-1"},
                                     {"2", "7", "-4", "-4", "-4"}}));
        QCOMPARE(Pertence(false, QString(), QString(), 0, 0, false, 0, QStringLiteral("8,9")),
                 (QList<QStringList>{{"3", "8", "5", "5", "5"},
                                     {"4", "8", "-5", "-5", "-5"},
                                     {"5", "9", "2", "2", "2"}}));
    }

    // The history table and its condition go in together; the condition names PIR, the alias the
    // table text brings.
    void theHistoryConditionGoesWithItsTable()
    {
        const auto linhas = [&](const QString &tabela) {
            return LinhasConsulta(f().cdsAux,
                                  f().MontaSQLQtdPecasPertenceTerceiros(
                                      1, QStringLiteral("1"), 0, QString(), QString(), QString(),
                                      QString(), QString(), 0, 0, tabela,
                                      QStringLiteral(" and PIR.VAL_ESTOQUE > 50"), QString(),
                                      false),
                                  {"NUMERO_NOTA_FISCAL"});
        };
        // Item 8 holds 40 of stock value: its invoices drop out.
        QCOMPARE(linhas(QStringLiteral("PEC_ITEM_REVENDA PIR")),
                 (QList<QStringList>{{"1"}, {"2"}, {"5"}}));
        // Without the table, the condition has no effect: all five movements of the first test
        // come back.
        QCOMPARE(linhas(QString()).size(), 5);
    }

    // Hand-worked: workshop parts sent in the month and not back by its
    // end (1, and 3 back only in November), or sent before and not back
    // (4); the exit that moved no stock (40); the transfer (50); the
    // warehouse stock of October (items 7 and 8).
    void partsInThirdPartiesHands_data()
    {
        QTest::addColumn<bool>("datas");
        QTest::addColumn<bool>("transf");
        QTest::addColumn<QString>("grupos");
        QTest::addColumn<int>("uItem");
        QTest::addColumn<QList<QStringList>>("linhas");
        // Workshop parts carry order 77, the sending invoice, quantity times price and client 20.
        // Exits and transfers carry no order, client 0 and the invoice client's name. Warehouse
        // rows carry neither order nor transaction, invoice 0, the item's stock value and client
        // 30.
        const QStringList os1{"7", "77", "S50", "2", "20", "30", "20", "Oficina"},
            os3{"9", "77", "S50", "3", "22", "60", "20", "Oficina"},
            os4{"7", "77", "S50", "1", "23", "15", "20", "Oficina"},
            os6{"9", "77", "S50", "1", "25", "20", "20", "Oficina"},
            n40{"7", "null", "S30", "3", "40", "45", "0", "Terceiro"},
            n43{"9", "null", "S31", "2", "43", "30", "0", "Terceiro"},
            t50{"7", "null", "T40", "6", "50", "90", "0", "Terceiro"},
            a7{"7", "null", "null", "12", "0", "70", "30", "Armazem"},
            a8{"8", "null", "null", "5", "0", "40", "30", "Armazem"};
        // Left out: 41 and 51, reversed by 42 and 52; 43 and launch 6, after the month; launches 2
        // and 5, returned by its end.
        QTest::newRow("the month with transfers")
            << true << true << "" << 0 << Ordenadas({os1, os3, os4, n40, t50, a7, a8});
        // transf false drops only transfer 50.
        QTest::newRow("the month without transfers")
            << true << false << "" << 0 << Ordenadas({os1, os3, os4, n40, a7, a8});
        // Without dates: the workshop parts still out ('T') and every exit
        // that moved no stock.
        QTest::newRow("no dates") << false << false << "" << 0
                                  << Ordenadas({os1, os4, os6, n40, n43, a7, a8});
        // Group 2 is item 8 alone, whose exits are all reversed or returned, so only its warehouse
        // stock is left.
        QTest::newRow("a group") << true << true << "2" << 0 << QList<QStringList>{a8};
        // Items up to 8 drop item 9's launch 3.
        QTest::newRow("up to item 8")
            << true << true << "" << 8 << Ordenadas({os1, os4, n40, t50, a7, a8});
    }
    void partsInThirdPartiesHands()
    {
        QFETCH(bool, datas);
        QFETCH(bool, transf);
        QFETCH(QString, grupos);
        QFETCH(int, uItem);
        QFETCH(QList<QStringList>, linhas);
        QCOMPARE(Terceiros(datas, transf, QStringLiteral("1"), grupos, uItem), linhas);
    }

    // A part held for a third party shows even when its group has no
    // description or its tax code is missing.
    void partsOfThirdPartiesWithoutGroupOrTaxCode()
    {
        // Dealership 2 with the month limits and no 'P'. Item 6 has no group row and no tax code,
        // so those columns read back null while the row itself stays.
        const QString sql = f().MontaSQLQtdPecasPertenceTerceiros(
            1, QStringLiteral("2"), 0, inicio, fim, QString(), QString(), QString(), 0, 0,
            QString(), QString(), QString(), false);
        QCOMPARE(LinhasConsulta(f().cdsAux, sql,
                                {"NUMERO_NOTA_FISCAL", "ITEM_ESTOQUE", "QUANTIDADE",
                                 "QUANTIDADE_TOTAL", "DES_GRUPO", "CODIGO_CST"}),
                 (QList<QStringList>{{"60", "6", "3", "3", "null", "null"}}));
    }

    // Exits that move no stock count when dated before the final instant
    // and feeding the fiscal books; transfers count whether they feed the
    // books or not.
    void exitsAndTransfersOfTheMonth_data()
    {
        QTest::addColumn<bool>("datas");
        QTest::addColumn<bool>("transf");
        QTest::addColumn<QList<QStringList>>("linhas");
        // Dealership 2 rows. Note 63 is outside the fiscal books and never shows, and 64 shows
        // only when transfers are asked for.
        const QStringList n61{"7", "null", "S30", "1", "61", "10", "0", "Terceiro"},
            n62{"7", "null", "S30", "2", "62", "20", "0", "Terceiro"},
            t64{"9", "null", "T40", "4", "64", "60", "0", "Terceiro"};
        // Note 61, at the month's final instant, falls outside fim.
        QTest::newRow("the month with transfers") << true << true << Ordenadas({n62, t64});
        QTest::newRow("the month without transfers") << true << false << Ordenadas({n62});
        // With no dates note 61 comes back, while 63 still stays out.
        QTest::newRow("no dates") << false << true << Ordenadas({n61, n62, t64});
    }
    void exitsAndTransfersOfTheMonth()
    {
        QFETCH(bool, datas);
        QFETCH(bool, transf);
        QFETCH(QList<QStringList>, linhas);
        // The list of transactions that move no stock comes from the session dealership, here 1
        // ('S30  S31'), which is why dealership 2's S30 exits count.
        t->aplicacao->SetRevenda(1);
        QCOMPARE(Terceiros(datas, transf, QStringLiteral("2")), linhas);
    }

    // ObtemTransacoesNaoConsiderar splits the blank-separated parameter, double blanks included,
    // and quotes each word. TransacoesFora keeps the list the last build used.
    void theTransactionListFollowsArgumentsAndSession()
    {
        t->aplicacao->SetRevenda(1);
        QCOMPARE(f().ObtemTransacoesNaoConsiderar(), QStringLiteral("'S30','S31'"));
        Terceiros(true, false);
        QCOMPARE(f().TransacoesFora(), QStringLiteral("'S30','S31'"));

        // Emptied on the server: the same arguments keep the list read ...
        auto db = t->Banco();
        db->Execute(QStringLiteral("update PEC_PARAMETRO set TRANSACOES_NAO_MOVIMENTA = NULL "
                                   "where EMPRESA = 1 and REVENDA = 1"));
        Terceiros(true, false);
        QCOMPARE(f().TransacoesFora(), QStringLiteral("'S30','S31'"));
        // ... another dealership text reads it again, and its branch goes.
        const auto semRamo = Terceiros(true, false, QStringLiteral("1,2"));
        QCOMPARE(f().TransacoesFora(), QString());
        QCOMPARE(f().RevendaA(), QStringLiteral("1,2"));
        // With no list, the non-moving branch is gone and no S30 row appears. That leaves launches
        // 1, 3 and 4 and the two warehouse rows, five in all.
        QVERIFY(std::none_of(semRamo.begin(), semRamo.end(),
                             [](const QStringList &l) { return l.at(2) == u"S30"; }));
        QCOMPARE(semRamo.size(), 5);

        // Another session dealership with the same arguments reads its own.
        t->aplicacao->SetRevenda(2);
        Terceiros(true, false, QStringLiteral("1,2"));
        QCOMPARE(f().TransacoesFora(), QStringLiteral("'T40'"));
        t->aplicacao->SetRevenda(1);
        // Restores the seed value for the tests that follow.
        db->Execute(QStringLiteral("update PEC_PARAMETRO set TRANSACOES_NAO_MOVIMENTA = 'S30  S31' "
                                   "where EMPRESA = 1 and REVENDA = 1"));
    }

    // A quote inside a word is doubled, so X'Y becomes 'X''Y'; the seed value is restored
    // afterwards.
    void aWordWithAQuoteIsQuoted()
    {
        auto db = t->Banco();
        db->Execute(QStringLiteral("update PEC_PARAMETRO set TRANSACOES_NAO_MOVIMENTA = "
                                   "'S30 X''Y' where EMPRESA = 1 and REVENDA = 1"));
        QCOMPARE(f().ObtemTransacoesNaoConsiderar(), QStringLiteral("'S30','X''Y'"));
        db->Execute(QStringLiteral("update PEC_PARAMETRO set TRANSACOES_NAO_MOVIMENTA = 'S30  S31' "
                                   "where EMPRESA = 1 and REVENDA = 1"));
    }

    // Refused before the transaction list is read (the dealership text
    // asked for last stays).
    void textThatIsNoListOrDateIsRefused_data()
    {
        QTest::addColumn<QString>("revendas");
        QTest::addColumn<QString>("grupos");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("pecas");
        // A well-formed date literal. Each row has exactly one bad argument, and the rest are this
        // literal, empty texts and dealership "3".
        const QString ok = QStringLiteral("TO_DATE('31/10/2026','DD/MM/YYYY')");
        QTest::newRow("a word in the dealerships") << "1) or (1=1"
                                                   << "" << ok << ""
                                                   << "";
        QTest::newRow("a quote in the dealerships") << "1,'2'"
                                                    << "" << ok << ""
                                                    << "";
        // An empty dealership text is refused as well.
        QTest::newRow("no dealership") << ""
                                       << "" << ok << ""
                                       << "";
        QTest::newRow("a word in the groups") << "3"
                                              << "1,x" << ok << ""
                                              << "";
        QTest::newRow("a date that is no literal") << "3"
                                                   << ""
                                                   << "31/10/2026"
                                                   << ""
                                                   << "";
        // Day 31 of month 2 has the literal's shape but names no real day.
        QTest::newRow("a literal that is no date") << "3"
                                                   << ""
                                                   << "TO_DATE('31/02/2026','DD/MM/YYYY')"
                                                   << ""
                                                   << "";
        QTest::newRow("a literal with more after it") << "3"
                                                      << "" << ok + " or 1=1"
                                                      << ""
                                                      << "";
        // A table text holding more than a table and its alias.
        QTest::newRow("a table that is no table") << "3"
                                                  << "" << ok << "PEC_ITEM_REVENDA PIR where 1=1 --"
                                                  << "";
        QTest::newRow("a word in the items") << "3"
                                             << "" << ok << ""
                                             << "7,x";
    }
    void textThatIsNoListOrDateIsRefused()
    {
        QFETCH(QString, revendas);
        QFETCH(QString, grupos);
        QFETCH(QString, data);
        QFETCH(QString, tabela);
        QFETCH(QString, pecas);
        // Sets RevendaA to "1", so a refused call that changed it would show.
        Terceiros(true, false);
        const QString antes = f().RevendaA();
        // Both builders must throw std::invalid_argument for every row.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 f().MontaSQLQtdPecasTerceiros(1, revendas, 0, inicio, data, grupos,
                                                               QString(), tabela, QString(), 2026,
                                                               10, false, 0, 0, pecas));
        QCOMPARE(f().RevendaA(), antes);
        // With 'P' this builder applies the group list too (see partsOfThirdParties_data), so the
        // group rows are checked here as well.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 f().MontaSQLQtdPecasPertenceTerceiros(
                                     1, revendas, 0, inicio, data, QStringLiteral("P"), grupos,
                                     QString(), 0, 0, tabela, QString(), pecas, false));
    }
};

OMBRIL_TEST(TestPecasTerceiros)
#include "tst_PecasTerceiros.moc"
