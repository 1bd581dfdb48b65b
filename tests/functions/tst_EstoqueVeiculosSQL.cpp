/*
 * Builds the vehicle stock report SQL with TdmFuncoesGerais::MontaSQL and
 * MontaSQLQtdVeicTerceiros, runs it over a seeded dealership on an Oracle server, and compares the
 * rows, the column names and the column order. Texts for the SQL Server and InterBase kinds are
 * not run; they are searched for fragments or checked for strict grouping. TOpcoes holds the
 * arguments, Monta passes them on, Roda runs the text, and Linhas, Campos and Veiculos turn the
 * rows into comparable lists. The module keeps state between calls (sPvOrdem, sPvTipo1,
 * sPbSQLValCustoContabil), so the third-party text is built right after a Monta call whenever its
 * rows or text are checked.
 */
#include "EstoqueVeiculosSeed.h"
#include "FuncoesTeste.h"

#include "TClientDataSet.h"
#include "TField.h"
#include "TestRegistry.h"
#include "TrevaskUtils.h"

#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

// The vehicle stock report SQL run on the real server over a dealership with
// hand-worked movements: the stock at three dates with and without
// movements of the date itself, the current stock, the brand, new/used and
// situation rules, the vehicles in third parties' hands, the proposal
// expressions; the other database kinds' texts; lists that are no lists.

namespace
{

// The last days of January, February and March 2026, the dates the seeded movements are checked
// at.
const QDate kJan = QDate(2026, 1, 31);
const QDate kFev = QDate(2026, 2, 28);
const QDate kMar = QDate(2026, 3, 31);

// The arguments of MontaSQL a case changes; the rest as a plain report asks.
struct TOpcoes {
    // A comma list of dealerships; listasRecusadas shows that an empty or quoted list is refused.
    QString revendas = QStringLiteral("1");
    // The order, from 0 to 3; selecao shows that 7 orders as 0.
    int selecao = 0;
    // As the regras rows show, 0 keeps new vehicles, 1 keeps used ones and 2 keeps both.
    int tipoVeiculo = 2;
    bool situacaoPagar = true;
    // true asks for the stock at data; false asks for the current stock, where data plays no part
    // in the vehicle rules.
    bool datasPassadas = true;
    QDate data = kJan;
    QString tipos, situacoes, categorias, modelos;
    bool ordenar = true;
    bool referencia = true;
    bool despesas = false;
    QString categoriasFora, outrasMarcas, veiculos;
    bool biMarca = false;
    QString marca;
    bool cat42 = false;
    bool servicos = false;
    QString comb, familia;
};

// The outer statement's parts at the commas that stand outside
// parentheses and quotes.
QStringList DivideNoTopo(const QString &texto)
{
    // nivel counts open parentheses and aspas flips at every quote, so a doubled quote inside a
    // text flips twice and leaves the state unchanged. For example, "A, MAX(B, C) X, 'a,b'" gives
    // "A", "MAX(B, C) X" and "'a,b'".
    QStringList partes;
    int nivel = 0;
    bool aspas = false;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'\'')
            aspas = !aspas;
        else if (!aspas && c == u'(')
            ++nivel;
        else if (!aspas && c == u')')
            --nivel;
        else if (!aspas && nivel == 0 && c == u',') {
            partes << texto.mid(inicio, i - inicio).trimmed();
            inicio = i + 1;
        }
    }
    // The last piece is added even when it is empty, so an empty text gives one empty part rather
    // than none.
    partes << texto.mid(inicio).trimmed();
    return partes;
}

// Where `palavra` (an SQL keyword with blanks around it) first stands
// outside parentheses and quotes at or after `de`; -1 when it does not.
qsizetype NoTopo(const QString &sql, const QString &palavra, qsizetype de = 0)
{
    int nivel = 0;
    bool aspas = false;
    // The scan always starts at 0 even when de is later, so parentheses and quotes before de still
    // count toward nesting; only the match itself waits for i >= de.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'\'')
            aspas = !aspas;
        else if (!aspas && c == u'(')
            ++nivel;
        else if (!aspas && c == u')')
            --nivel;
        else if (!aspas && nivel == 0 && i >= de &&
                 QStringView(sql).mid(i).startsWith(palavra, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// Whether the first parenthesis of `expressao` closes at its last character.
bool FechaNoFim(const QString &expressao)
{
    int nivel = 0;
    bool aspas = false;
    // The scan starts at the first parenthesis. With none, indexOf gives -1, the loop never runs
    // and the answer is false. "MAX(A)" closes at its last character and gives true; "MAX(A) + B"
    // closes at index 5 of 10 and gives false, as does an unclosed one.
    for (qsizetype i = expressao.indexOf(u'('); i >= 0 && i < expressao.size(); ++i) {
        const QChar c = expressao[i];
        if (c == u'\'')
            aspas = !aspas;
        else if (!aspas && c == u'(')
            ++nivel;
        else if (!aspas && c == u')' && --nivel == 0)
            return i == expressao.size() - 1;
    }
    return false;
}

// What a strict GROUP BY (Oracle, SQL Server) refuses in the outer
// statement: each column of the outer row (aliases `externos`) that the
// select list reads outside an aggregate, in a subquery or not, and the
// GROUP BY does not name.
QStringList ForaDoAgrupamento(const QString &sql, const QStringList &externos)
{
    // simplified() turns every run of blanks and line breaks into one blank, so the single-blank
    // keywords below match however the text was laid out.
    const QString s = sql.simplified();
    const qsizetype de = NoTopo(s, QStringLiteral(" FROM "));
    const qsizetype grupo = NoTopo(s, QStringLiteral(" GROUP BY "));
    if (!s.startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive) || de < 0 || grupo < 0)
        return {QStringLiteral("<no grouped SELECT>")};
    // The GROUP BY list ends at a top-level ORDER BY or at the end of the text; 10 is the length
    // of " GROUP BY ".
    qsizetype fimGrupo = NoTopo(s, QStringLiteral(" ORDER BY "), grupo);
    if (fimGrupo < 0)
        fimGrupo = s.size();
    const QStringList agrupadas = DivideNoTopo(s.mid(grupo + 10, fimGrupo - grupo - 10));
    // Strips a trailing alias, so "MAX(X) DADOS" leaves "MAX(X)". A bare "VV.VEICULO" has no blank
    // before its last name and is kept whole.
    static const QRegularExpression apelido(QStringLiteral("^(.*[^\\s])\\s+[A-Z_][A-Z0-9_]*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression agregado(QStringLiteral("^(MAX|MIN|SUM|COUNT)\\s*\\("),
                                             QRegularExpression::CaseInsensitiveOption);
    // Matches ALIAS.COLUMN for the outer aliases only; VV.CHASSI is found when VV is among
    // externos, while columns of subquery aliases such as MCT are ignored.
    const QRegularExpression coluna(
        QStringLiteral("\\b(%1)\\.[A-Z_][A-Z0-9_]*\\b").arg(externos.join(u'|')));
    QStringList fora;
    // 7 skips "SELECT ", and the select list ends at the top-level FROM.
    for (const QString &item : DivideNoTopo(s.mid(7, de - 7))) {
        const QRegularExpressionMatch a = apelido.match(item);
        const QString expressao = a.hasMatch() ? a.captured(1) : item;
        // An item that the GROUP BY names word for word is grouped as a whole, whatever it reads.
        if (agrupadas.contains(expressao))
            continue;
        // An aggregate over the whole expression reads the rows, not the group.
        if (agregado.match(expressao).hasMatch() && FechaNoFim(expressao))
            continue;
        // Any other item must read only grouped outer columns, inside a subquery or not, and each
        // offender is reported once. With VV outer, "SELECT VV.A, VV.C FROM T VV GROUP BY VV.A"
        // gives ["VV.C"].
        for (auto m = coluna.globalMatch(expressao); m.hasNext();) {
            const QString c = m.next().captured(0);
            if (!agrupadas.contains(c) && !fora.contains(c))
                fora << c;
        }
    }
    return fora;
}

} // namespace

class TestEstoqueVeiculosSQL : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

    TdmFuncoesGerais &f() { return *t->funcoes; }

    QString Monta(const TOpcoes &o)
    {
        // The first argument (1) and the sixth (false) are the same in every case; everything else
        // comes from TOpcoes.
        return f().MontaSQL(1, o.revendas, o.selecao, o.tipoVeiculo, o.situacaoPagar, false,
                            o.datasPassadas, o.data, o.tipos, o.situacoes, o.categorias, o.modelos,
                            o.ordenar, o.referencia, o.despesas, o.categoriasFora, o.outrasMarcas,
                            o.veiculos, o.biMarca, o.marca, o.cat42, o.servicos, o.comb, o.familia);
    }

    // The query's rows on the server; the test fails when it does not run.
    std::unique_ptr<TClientDataSet> Roda(const QString &sql)
    {
        // RetornaDataset fills cds and reports success. On failure the server's message and the
        // text go to the log, and an empty pointer comes back for the caller's QVERIFY(r) to fail
        // on; on success the pointer owns the dataset.
        TClientDataSet *cds = nullptr;
        const bool ok = dmConexao->RetornaDataset(cds, sql);
        if (!ok)
            qWarning("%s\n%s", qPrintable(dmConexao->GetMensagemErro()), qPrintable(sql));
        return std::unique_ptr<TClientDataSet>(ok ? cds : nullptr);
    }

    // "vehicle TIPO cost CFOP [payment situation]" per row, by vehicle (the
    // order is checked on its own).
    static QStringList Linhas(TClientDataSet *cds)
    {
        QStringList r;
        // The cost is printed with two decimals and the payment situation is trimmed of padding,
        // giving, for example, "1 E 50000.00 1102 [Pend.]". A plain text sort is enough, since the
        // seeded vehicles are numbered with one digit.
        for (cds->First(); !cds->Eof(); cds->Next())
            r << QStringLiteral("%1 %2 %3 %4 [%5]")
                     .arg(cds->FieldByName(QStringLiteral("VEICULO"))->AsString(),
                          cds->FieldByName(QStringLiteral("TIPO"))->AsString(),
                          QString::number(
                              cds->FieldByName(QStringLiteral("VAL_CUSTO_CONTABIL"))->AsFloat(),
                              'f', 2),
                          cds->FieldByName(QStringLiteral("CFOP_ENTRADA"))->AsString(),
                          cds->FieldByName(QStringLiteral("SITUACAO_PAGAR"))->AsString().trimmed());
        r.sort();
        return r;
    }

    static QStringList Campos(TClientDataSet *cds)
    {
        QStringList r;
        // Names come in the dataset's column order, which is what lets colunas check both the
        // order and the numeric suffixes of repeated names.
        for (int i = 0; i < cds->FieldCount(); ++i)
            r << cds->Fields(i)->FieldName();
        return r;
    }

    static QStringList Veiculos(TClientDataSet *cds)
    {
        QStringList r;
        // Kept in query order, unlike Linhas, so regras and selecao can compare orderings.
        for (cds->First(); !cds->Eof(); cds->Next())
            r << cds->FieldByName(QStringLiteral("VEICULO"))->AsString();
        return r;
    }

private slots:
    void initTestCase()
    {
        // One fixture serves the whole class because the tests only read the server. The check
        // below requires Oracle to be the kind in force, since only that kind's text is run; the
        // tests for other kinds switch for one build and then put it back.
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->IniciaNaMatriz(QString::fromUtf8(kSeedEstoqueVeiculos)));
        QCOMPARE(t->aplicacao->BancoDados(), QStringLiteral("ORACLE"));
    }
    void cleanupTestCase() { t.reset(); }

    void estoqueNaData_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<bool>("cat42");
        QTest::addColumn<bool>("despesas");
        QTest::addColumn<QStringList>("esperado");
        // Vehicle 1 paid 30000 of 50000 by the end of January, the rest on
        // 10 February; vehicle 2 paid on 6 January. Vehicle 4 entered on
        // 31 January at 15:30, cost 30000 on its line (31000 on the
        // vehicle), adjustments -1000 (an entry, 20 Feb) and +300 (an exit,
        // 10 Mar). Vehicle 5's 'EV' sale and vehicle 9's cancelled entry do
        // not count. Vehicle 6 has consignment invoices of 8 Jan (14000) and
        // 15 Mar, its normal entry on 5 Feb (cost 0, total 15000), freight
        // 700 (6 Feb) and 100 (20 Mar): in February a consignment invoice
        // follows, so its cost is 14000 + 15000 + 700; in March 16000 + 800.
        // Vehicle 3 came back on 31 March; vehicle 9 entered on 28 February.
        QTest::newRow("January") << kJan << false << false
                                 << QStringList{
                                        "1 E 50000.00 1102 [Pend.]", "2 E 40000.00 1102 [Pago]",
                                        "3 E 20000.00 1202 []",      "4 E 30000.00 1102 []",
                                        "5 E 45000.00 1102 []",      "8 E 25000.00 1202 []"};
        // cat42 leaves out what moved on the date itself: vehicle 4 entered on 31 January, so it
        // drops from January's stock.
        QTest::newRow("January, cat42")
            << kJan << true << false
            << QStringList{"1 E 50000.00 1102 [Pend.]", "2 E 40000.00 1102 [Pago]",
                           "3 E 20000.00 1202 []", "5 E 45000.00 1102 []", "8 E 25000.00 1202 []"};
        // Vehicles whose last movement by the date is an exit still come back, with TIPO S.
        // Vehicle 4's -1000 adjustment of 20 February gives 30000 - 1000 = 29000.
        QTest::newRow("February") << kFev << false << false
                                  << QStringList{
                                         "1 E 50000.00 1102 [Pago]", "2 S 40000.00 1102 [Pago]",
                                         "3 S 20000.00 1202 []",     "4 E 29000.00 1102 []",
                                         "5 E 45000.00 1102 []",     "6 E 29700.00 1202 []",
                                         "8 S 25000.00 1202 []",     "9 E 33000.00 1102 []"};
        // Vehicle 9 entered on 28 February, the date itself, so it is the only row missing
        // compared with the plain February case.
        QTest::newRow("February, cat42")
            << kFev << true << false
            << QStringList{"1 E 50000.00 1102 [Pago]", "2 S 40000.00 1102 [Pago]",
                           "3 S 20000.00 1202 []",     "4 E 29000.00 1102 []",
                           "5 E 45000.00 1102 []",     "6 E 29700.00 1202 []",
                           "8 S 25000.00 1202 []"};
        // Expenses up to the date: +500 ('-', 1 Feb) -200 ('+', 15 Jan),
        // the 999 not in the accounting cost.
        QTest::newRow("February, expenses")
            << kFev << false << true
            << QStringList{"1 E 50000.00 1102 [Pago]", "2 S 40000.00 1102 [Pago]",
                           "3 S 20000.00 1202 []",     "4 E 29300.00 1102 []",
                           "5 E 45000.00 1102 []",     "6 E 29700.00 1202 []",
                           "8 S 25000.00 1202 []",     "9 E 33000.00 1102 []"};
        // With expenses, February gives 29000 + 500 - 200 = 29300 for vehicle 4. In January the
        // +500 of 1 February is still in the future, so only -200 applies: 30000 - 200 = 29800.
        QTest::newRow("January, expenses")
            << kJan << false << true
            << QStringList{"1 E 50000.00 1102 [Pend.]", "2 E 40000.00 1102 [Pago]",
                           "3 E 20000.00 1202 []",      "4 E 29800.00 1102 []",
                           "5 E 45000.00 1102 []",      "8 E 25000.00 1202 []"};
        // March adds the +300 exit adjustment of 10 March: 29000 + 300 = 29300.
        QTest::newRow("March") << kMar << false << false
                               << QStringList{
                                      "1 E 50000.00 1102 [Pago]", "2 S 40000.00 1102 [Pago]",
                                      "3 E 20000.00 1202 []",     "4 E 29300.00 1102 []",
                                      "5 E 45000.00 1102 []",     "6 E 16800.00 1202 []",
                                      "8 S 25000.00 1202 []",     "9 E 33000.00 1102 []"};
        // Vehicle 3's return on 31 March falls on the date itself, so here it stays S where plain
        // March shows E.
        QTest::newRow("March, cat42")
            << kMar << true << false
            << QStringList{"1 E 50000.00 1102 [Pago]", "2 S 40000.00 1102 [Pago]",
                           "3 S 20000.00 1202 []",     "4 E 29300.00 1102 []",
                           "5 E 45000.00 1102 []",     "6 E 16800.00 1202 []",
                           "8 S 25000.00 1202 []",     "9 E 33000.00 1102 []"};
    }
    void estoqueNaData()
    {
        QFETCH(QDate, data);
        QFETCH(bool, cat42);
        QFETCH(bool, despesas);
        QFETCH(QStringList, esperado);
        TOpcoes o;
        o.data = data;
        o.cat42 = cat42;
        o.despesas = despesas;
        // Every other argument keeps the defaults of a plain report at a date.
        const auto r = Roda(Monta(o));
        QVERIFY(r);
        QCOMPARE(Linhas(r.get()), esperado);
    }

    void estoqueNaDataColunas()
    {
        TOpcoes o;
        o.data = kFev;
        const auto r = Roda(Monta(o));
        QVERIFY(r);
        // Locate moves the cursor to the vehicle's row, and the FieldByName reads that follow read
        // that row.
        QVERIFY(r->Locate(QStringLiteral("VEICULO"), 2));
        // The last movement: the sale of 15 February, invoice 110.
        QCOMPARE(r->FieldByName(QStringLiteral("DADOS"))->AsString(),
                 QStringLiteral("2026/02/15S110"));
        QCOMPARE(r->FieldByName(QStringLiteral("QUEBRA_REVENDA"))->AsInteger(), 1);
        QCOMPARE(r->FieldByName(QStringLiteral("DES_MODELO"))->AsString(),
                 QStringLiteral("Modelo P208"));
        QVERIFY(r->Locate(QStringLiteral("VEICULO"), 1));
        // No NCM segment reads as segment 1.
        QCOMPARE(r->FieldByName(QStringLiteral("CEST"))->AsString(), QStringLiteral("0105000"));
        // A plain stock report marks its rows with 0 in INDICA_PROPRIEDADE.
        QCOMPARE(r->FieldByName(QStringLiteral("INDICA_PROPRIEDADE"))->AsInteger(), 0);
    }

    // The stock at a date groups by vehicle: every column it shows is an
    // aggregate or reads only grouped columns, as Oracle and SQL Server
    // demand (the server here would take it either way).
    void estoqueNaDataAgrupamentoEstrito_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<int>("selecao");
        QTest::addColumn<bool>("situacaoPagar");
        // 3 kinds × 4 orders × 2 settings gives 24 rows. The text is only analysed, never run, so
        // the other kinds need no server of their own.
        for (const char *banco : {"ORACLE", "SQLSERVER", "INTERBASE"})
            for (int selecao = 0; selecao <= 3; ++selecao)
                for (bool situacao : {false, true})
                    QTest::addRow("%s, order %d%s", banco, selecao,
                                  situacao ? ", payment situation" : "")
                        << QString::fromLatin1(banco) << selecao << situacao;
    }
    void estoqueNaDataAgrupamentoEstrito()
    {
        QFETCH(QString, banco);
        QFETCH(int, selecao);
        QFETCH(bool, situacaoPagar);
        const QString antes = t->aplicacao->BancoDados();
        t->aplicacao->SetBancoDados(banco);
        TOpcoes o;
        o.data = kFev;
        o.selecao = selecao;
        o.situacaoPagar = situacaoPagar;
        QString sql;
        // The build runs through ErroDe, and the error text it yields must be empty; it is checked
        // only after the kind has been put back.
        const QString erro = ErroDe([&] { sql = Monta(o); });
        // The kind is restored before any QCOMPARE, because a failing QCOMPARE returns from the
        // function and would otherwise leave the kind switched for the tests that follow.
        t->aplicacao->SetBancoDados(antes);
        QCOMPARE(erro, QString());
        // Only columns under these eight aliases are checked; a column read under any other alias
        // passes unnoticed.
        QCOMPARE(ForaDoAgrupamento(sql, {QStringLiteral("VV"), QStringLiteral("MV"),
                                         QStringLiteral("MC"), QStringLiteral("MO"),
                                         QStringLiteral("VF"), QStringLiteral("TT"),
                                         QStringLiteral("AJST"), QStringLiteral("OFI")}),
                 QStringList());
    }

    void estoqueAtual_data()
    {
        QTest::addColumn<bool>("servicos");
        QTest::addColumn<QStringList>("esperado");
        // Situation 1 of dealership 1; no reference date for payments.
        QTest::newRow("plain") << false
                               << QStringList{"1 E 50000.00 1102 [Pago]", "3 E 20000.00 1202 []",
                                              "4 E 31000.00 1102 []",     "5 E 45000.00 1102 []",
                                              "6 E 16000.00 1202 []",     "9 E 33000.00 1102 []"};
        // Order 900's internal service (2 x 150) after vehicle 1's entry.
        QTest::newRow("without services")
            << true << QStringList{"1 E 49700.00 1102 [Pago]", "3 E 20000.00 1202 []",
                                   "4 E 31000.00 1102 []",     "5 E 45000.00 1102 []",
                                   "6 E 16000.00 1202 []",     "9 E 33000.00 1102 []"};
    }
    void estoqueAtual()
    {
        QFETCH(bool, servicos);
        QFETCH(QStringList, esperado);
        TOpcoes o;
        // The current stock with no reference date, limited to situation 1; vehicles 2 and 8 are
        // not part of it.
        o.datasPassadas = false;
        o.referencia = false;
        o.situacoes = QStringLiteral("1");
        // With servicos on, order 900's internal service comes off vehicle 1: 50000 - 2 × 150 =
        // 49700.
        o.servicos = servicos;
        const auto r = Roda(Monta(o));
        QVERIFY(r);
        QCOMPARE(Linhas(r.get()), esperado);
        // Without a date, DADOS is vehicle 6's entry: the date, E and invoice 113.
        QVERIFY(r->Locate(QStringLiteral("VEICULO"), 6));
        QCOMPARE(r->FieldByName(QStringLiteral("DADOS"))->AsString(),
                 QStringLiteral("2026/02/05E113"));
    }

    void regras_data()
    {
        QTest::addColumn<bool>("datasPassadas");
        QTest::addColumn<QString>("outrasMarcas");
        QTest::addColumn<bool>("biMarca");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<int>("tipoVeiculo");
        QTest::addColumn<QString>("situacoes");
        QTest::addColumn<QString>("veiculos");
        QTest::addColumn<QString>("revendas");
        QTest::addColumn<QStringList>("esperado");
        // Current stock of situations 1 to 3: vehicles 1 and 4 of brand
        // CITR (the dealership's), 2, 5 and 8 PEUG, 3, 6 and 9 OUTR; new
        // 1, 2, 4, 5, 9.
        const QString todas = QStringLiteral("1, 2, 3");
        QTest::newRow("no brand rule")
            << false << "" << false << "" << 2 << todas << ""
            << "1" << QStringList{"1", "2", "4", "5", "9", "3", "6", "8"};
        // outrasMarcas "N" keeps the dealership's own brand CITR, and "S" keeps every other brand.
        QTest::newRow("own brand") << false << "N" << false << "" << 2 << todas << ""
                                   << "1" << QStringList{"1", "4"};
        QTest::newRow("other brands") << false << "S" << false << "" << 2 << todas << ""
                                      << "1" << QStringList{"2", "5", "9", "3", "6", "8"};
        QTest::newRow("CITR") << false << "" << true << "CITR" << 2 << todas << ""
                              << "1" << QStringList{"1", "4"};
        // A _OUTROS brand adds the OUTR vehicles 3, 6 and 9 to the brand's own vehicles.
        QTest::newRow("CITR_OUTROS") << false << "" << true << "CITR_OUTROS" << 2 << todas << ""
                                     << "1" << QStringList{"1", "4", "9", "3", "6"};
        QTest::newRow("PEUG") << false << "" << true << "PEUG" << 2 << todas << ""
                              << "1" << QStringList{"2", "5", "8"};
        QTest::newRow("PEUG_OUTROS") << false << "" << true << "PEUG_OUTROS" << 2 << todas << ""
                                     << "1" << QStringList{"2", "5", "9", "3", "6", "8"};
        // marca takes effect only with biMarca on; with it off, every brand comes back.
        QTest::newRow("two-brand rule off")
            << false << "" << false << "PEUG" << 2 << todas << ""
            << "1" << QStringList{"1", "2", "4", "5", "9", "3", "6", "8"};
        QTest::newRow("new") << false << "" << false << "" << 0 << todas << ""
                             << "1" << QStringList{"1", "2", "4", "5", "9"};
        QTest::newRow("used") << false << "" << false << "" << 1 << todas << ""
                              << "1" << QStringList{"3", "6", "8"};
        // Dealership 2 contributes vehicle 7; situation 1 and new vehicles only leave 2 and 8 out.
        QTest::newRow("both dealerships") << false << "" << false << "" << 0 << "1"
                                          << ""
                                          << "1,2" << QStringList{"1", "4", "5", "9", "7"};
        // At the end of February: situation 1 alone, then with a vehicle
        // list, which sets the situations aside.
        QTest::newRow("at a date, situation") << true << "" << false << "" << 2 << "1"
                                              << ""
                                              << "1" << QStringList{"1", "4", "5", "9", "3", "6"};
        QTest::newRow("at a date, situation and vehicles") << true << "" << false << "" << 2 << "1"
                                                           << "2, 8"
                                                           << "1" << QStringList{"2", "8"};
        // An empty situation list at a date sets no situation rule, so only the own-brand rule
        // narrows the rows to 1 and 4.
        QTest::newRow("at a date, own brand") << true << "N" << false << "" << 2 << ""
                                              << ""
                                              << "1" << QStringList{"1", "4"};
    }
    void regras()
    {
        QFETCH(bool, datasPassadas);
        QFETCH(QString, outrasMarcas);
        QFETCH(bool, biMarca);
        QFETCH(QString, marca);
        QFETCH(int, tipoVeiculo);
        QFETCH(QString, situacoes);
        QFETCH(QString, veiculos);
        QFETCH(QString, revendas);
        QFETCH(QStringList, esperado);
        TOpcoes o;
        o.datasPassadas = datasPassadas;
        // The date matters only in the rows that set datasPassadas.
        o.data = kFev;
        o.outrasMarcas = outrasMarcas;
        o.biMarca = biMarca;
        o.marca = marca;
        o.tipoVeiculo = tipoVeiculo;
        o.situacoes = situacoes;
        o.veiculos = veiculos;
        o.revendas = revendas;
        const auto r = Roda(Monta(o));
        QVERIFY(r);
        QCOMPARE(Veiculos(r.get()), esperado);
    }

    void selecao_data()
    {
        QTest::addColumn<int>("selecao");
        QTest::addColumn<QStringList>("esperado");
        // New before used ('N' < 'U'), then the vehicle; 3 orders by the
        // situation first.
        QTest::newRow("0") << 0 << QStringList{"1", "2", "4", "5", "9", "3", "6", "8"};
        // Order 3 sorts by situation first, which puts 2 and 8 last, after the used vehicles.
        QTest::newRow("3") << 3 << QStringList{"1", "4", "5", "9", "3", "6", "2", "8"};
        QTest::newRow("outside, as 0") << 7 << QStringList{"1", "2", "4", "5", "9", "3", "6", "8"};
    }
    void selecao()
    {
        QFETCH(int, selecao);
        QFETCH(QStringList, esperado);
        // A stock at a date by entry date leaves columns of its own
        // header alias behind; the next call must not take them.
        TOpcoes antes;
        antes.selecao = 2;
        // Only the state this call leaves in the module matters here; its text is discarded.
        Monta(antes);
        TOpcoes o;
        o.datasPassadas = false;
        o.situacoes = QStringLiteral("1,2,3");
        o.selecao = selecao;
        const auto r = Roda(Monta(o));
        QVERIFY(r);
        QCOMPARE(Veiculos(r.get()), esperado);
    }

    void terceiros_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("indica");
        QTest::addColumn<QStringList>("esperado");
        // Vehicle 8 went to a third party on 12 February.
        QTest::newRow("January") << kJan << "0" << QStringList{};
        QTest::newRow("February") << kFev << "0" << QStringList{"8 S 25000.00 1202 []"};
        QTest::newRow("February, by processing time")
            << kFev << "1" << QStringList{"8 S 25000.00 1202 []"};
        QTest::newRow("March") << kMar << "0" << QStringList{"8 S 25000.00 1202 []"};
    }
    void terceiros()
    {
        QFETCH(QDate, data);
        QFETCH(QString, indica);
        QFETCH(QStringList, esperado);
        TOpcoes o;
        o.data = data;
        // The stock call at the same date comes first, so the module holds the at-a-date form when
        // the third-party text is built.
        Monta(o);
        const QString sql =
            f().MontaSQLQtdVeicTerceiros(1, QStringLiteral("1"), QStringLiteral("'R01'"),
                                         DataPSql(QStringLiteral("ORACLE"), data), QString(),
                                         QString(), QString(), indica, QString());
        const auto r = Roda(sql);
        QVERIFY(r);
        QCOMPARE(Linhas(r.get()), esperado);
        // The flag passed in comes back unchanged on vehicle 8's row.
        if (!esperado.isEmpty())
            QCOMPARE(r->FieldByName(QStringLiteral("INDICA_PROPRIEDADE"))->AsString(), indica);
    }

    // Every column of each form comes back from the server, in the order
    // of the report's layout: a name listed twice (DADOS of the entry
    // document and of the last movement, the company and dealership of the
    // order columns and of the movement) comes back with a numeric suffix,
    // as a data packet names a repeated column. The third-party query
    // follows the form of the stock call before it.
    void colunas_data()
    {
        QTest::addColumn<bool>("datasPassadas");
        QTest::addColumn<bool>("terceiros");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QStringList>("valores");
        const QStringList ordemNaData{"EMPRESA", "REVENDA",        "NOVO_USADO",      "VEICULO",
                                      "CHASSI",  "POSICAO_FISCAL", "COD_SEGMENTO_NCM"};
        const QStringList ordemAtual{"EMPRESA", "REVENDA_ORIGEM", "NOVO_USADO",      "VEICULO",
                                     "CHASSI",  "POSICAO_FISCAL", "COD_SEGMENTO_NCM"};
        const QStringList comeco{"INDICA_PROPRIEDADE"};
        const QStringList quebraCest{"QUEBRA_EMPRESA", "QUEBRA_REVENDA",    "CEST",
                                     "CEST_ITEM",      "IDENTIFICACAO",     "DES_MODELO",
                                     "FORMULA",        "CATEGORIA_VEICULO", "MODELO"};
        const QStringList movimento{"DTA_ENTRADA_SAIDA",
                                    "TIPO_TRANSACAO",
                                    "EMPRESA_1",
                                    "REVENDA",
                                    "CLIENTE",
                                    "OPERACAO",
                                    "VAL_BASE_ICMS_RETIDO",
                                    "VAL_ICMS_RETIDO",
                                    "BC_OPER_PROPRIA",
                                    "FORMULA",
                                    "CATEGORIA_VEICULO",
                                    "NUMERO_NOTA_FISCAL",
                                    "ORIGEM_CST",
                                    "CODIGO_CST",
                                    "OPERACAO_FISCAL",
                                    "IDENTIFICACAO",
                                    "SITUACAO_PAGAR",
                                    "CEST_ITEM",
                                    "CEST",
                                    "VAL_CUSTO_CONTABIL",
                                    "CFOP_ENTRADA"};
        // At a date the order columns begin with the movement's company
        // and dealership, which the plain columns name again.
        QStringList movimentoNaData = movimento;
        // movimento[3] is the movement's REVENDA. At a date ordemNaData already holds a REVENDA,
        // so this one arrives as REVENDA_1.
        movimentoNaData[3] = QStringLiteral("REVENDA_1");
        // Each valores entry is FIELD=value, read on vehicle 8's row and trimmed.
        QTest::newRow("stock at a date") << true << false
                                         << comeco + ordemNaData + quebraCest +
                                                QStringList{"SITUACAO_PAGAR", "VAL_CUSTO_CONTABIL",
                                                            "CFOP_ENTRADA", "DADOS", "TIPO"}
                                         << QStringList{"DADOS=2026/02/12S114", "TIPO=S"};
        // The entry document and the entry date: vehicle 8 came in on
        // invoice 108.
        QTest::newRow("current stock")
            << false << false
            << comeco + ordemAtual + quebraCest + QStringList{"VAL_CUSTO_CONTABIL",
                                                              "CFOP_ENTRADA",
                                                              "SITUACAO_PAGAR",
                                                              "DADOS",
                                                              "DADOS_1",
                                                              "TIPO"}
            << QStringList{"DADOS=2026/01/03E108", "DADOS_1=2026/01/03E108", "TIPO=E"};
        // Vehicle 8 went to a third party on 12 February with invoice 114,
        // of dealership 1; its tax code gives origin 0, CST 00.
        QTest::newRow("third parties after a stock at a date")
            << true << true
            << comeco + ordemNaData + movimentoNaData + QStringList{"DES_MODELO", "DADOS", "TIPO"}
            << QStringList{"EMPRESA=1", "EMPRESA_1=1",  "REVENDA_1=1",   "DADOS=2026/02/12S114",
                           "TIPO=S",    "ORIGEM_CST=0", "CODIGO_CST=00", "OPERACAO_FISCAL=5102"};
        QTest::newRow("third parties after the current stock")
            << false << true
            << comeco + ordemAtual + movimento +
                   QStringList{"DADOS", "DES_MODELO", "DADOS_1", "TIPO"}
            << QStringList{"REVENDA_ORIGEM=1",       "REVENDA=1", "DADOS=2026/01/03E108",
                           "DADOS_1=2026/02/12S114", "TIPO=S",    "CODIGO_CST=00"};
    }
    void colunas()
    {
        QFETCH(bool, datasPassadas);
        QFETCH(bool, terceiros);
        QFETCH(QStringList, campos);
        QFETCH(QStringList, valores);
        TOpcoes o;
        o.data = kFev;
        o.datasPassadas = datasPassadas;
        // At a date there is no situation rule. The current stock takes situation 3, which has to
        // hold vehicle 8 for the Locate below to succeed.
        o.situacoes = datasPassadas ? QString() : QStringLiteral("3");
        QString sql = Monta(o);
        // Monta has already run with the same options, so the third-party text takes its form from
        // it.
        if (terceiros)
            sql =
                f().MontaSQLQtdVeicTerceiros(1, QStringLiteral("1"), QStringLiteral("'R01'"),
                                             DataPSql(QStringLiteral("ORACLE"), kFev), QString(),
                                             QString(), QString(), QStringLiteral("0"), QString());
        const auto r = Roda(sql);
        QVERIFY(r);
        QCOMPARE(Campos(r.get()), campos);
        QVERIFY(r->Locate(QStringLiteral("VEICULO"), 8));
        for (const QString &v : valores) {
            const QString campo = v.section(u'=', 0, 0);
            // section(u'=', 0, 0) keeps the part before the first =, so "DADOS=2026/02/12S114"
            // gives DADOS. Padding is trimmed from the value before the compare.
            QCOMPARE(campo + u'=' + r->FieldByName(campo)->AsString().trimmed(), v);
        }
    }

    void expressoes_data()
    {
        QTest::addColumn<int>("proposta");
        QTest::addColumn<QList<double>>("esperado");
        // Proposal 70 reads vehicle 1's costing: lines 1 (1000/1100, total
        // and accounting +, gross -, margin -), 2 (type B '(' 200/210,
        // gross +, margin +), 3 (50/55, total -, margin +), 4 (inactive
        // 7/8, total +, gross +, margin -), 5 (type C 30/33, total +,
        // margin +). Proposal 71 its frozen lines 1 (900/950), 3 (40/45)
        // and 4 (5/6).
        QTest::newRow("current costing")
            << 70 << QList<double>{1180, 1288, 210 - 1100, 55 - 1108, 60000};
        QTest::newRow("frozen costing") << 71 << QList<double>{860, 905, -950, 45 - 956, 61000};
    }
    void expressoes()
    {
        QFETCH(int, proposta);
        QFETCH(QList<double>, esperado);
        const QStringList expressoes{
            TdmFuncoesGerais::MontaSQLValorCustoHistorico(QStringLiteral("PP"),
                                                          QStringLiteral("VV")),
            TdmFuncoesGerais::MontaSQLValorCustoPresente(QStringLiteral("PP"),
                                                         QStringLiteral("VV")),
            TdmFuncoesGerais::MontaSQLValorLucroBruto(QStringLiteral("PP"), QStringLiteral("VV")),
            TdmFuncoesGerais::MontaSQLValorLucroGerencial(QStringLiteral("PP"),
                                                          QStringLiteral("VV")),
            TdmFuncoesGerais::MontaSQLValorPresenteVenda(QStringLiteral("PP"),
                                                         QStringLiteral("VV"))};
        // Each expression is set into a query that joins proposal PP to its vehicle VV, the
        // aliases the expressions were built for. QCOMPARE on doubles compares with a relative
        // tolerance.
        for (int i = 0; i < expressoes.size(); ++i)
            QCOMPARE(dmConexao->ExecutaSQLFloat(
                         QStringLiteral("SELECT %1 FROM VEI_PROPOSTA PP JOIN VEI_VEICULO VV "
                                        "ON VV.EMPRESA = PP.EMPRESA_VEICULO AND VV.VEICULO = "
                                        "PP.VEICULO WHERE PP.EMPRESA = 1 AND PP.REVENDA = 1 "
                                        "AND PP.PROPOSTA = %2")
                             .arg(expressoes[i])
                             .arg(proposta)),
                     esperado[i]);
    }

    void outrosBancos_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<bool>("datasPassadas");
        QTest::addColumn<QStringList>("trechos");
        // For 28 February the text compares with < '20260301', the next day, so movements at any
        // time on the 28th still count.
        QTest::newRow("SQL Server, at a date")
            << "SQLSERVER" << true
            << QStringList{"MAX(convert(varchar, MC.DTA_ENTRADA_SAIDA, 111) + TT.TIPO + "
                           "CAST(MC.NUMERO_NOTA_FISCAL AS VARCHAR(10))) DADOS, TT.TIPO",
                           "MC.DTA_ENTRADA_SAIDA < '20260301'",
                           "C1.DTA_ENTRADA_SAIDA >= '20260301'",
                           "JOIN FAT_MOVIMENTO_CAPA MC ON MV.EMPRESA = MC.EMPRESA",
                           "ORDER BY EMPRESA, REVENDA, NOVO_USADO, VEICULO, CHASSI, "
                           "POSICAO_FISCAL, COD_SEGMENTO_NCM, CEST"};
        // Rows that begin with "sPvTipo1:" can only be matched by the text that outrosBancos
        // appends after the built statement.
        QTest::newRow("SQL Server, current")
            << "SQLSERVER" << false
            << QStringList{"THEN convert(varchar, VV.DTA_ENTRADA, 111) + 'E' + "
                           "CAST(VV.NUMERO_NOTA_NFENTRADA AS VARCHAR(10)) ELSE (SELECT "
                           "MAX(convert(varchar, MCT.DTA_ENTRADA_SAIDA, 111) + 'E' + "
                           "CAST(MCT.NUMERO_NOTA_FISCAL AS VARCHAR(10)))",
                           "sPvTipo1: convert(varchar, VV.DTA_ENTRADA, 111) + 'E' + "
                           "CAST(VV.NUMERO_NOTA_NFENTRADA AS VARCHAR(10)) DADOS, 'E' TIPO",
                           "WHERE VV.EMPRESA = 1 AND VV.REVENDA_ORIGEM IN (1)",
                           // Both DADOS columns: the entry document and the entry date.
                           "END) DADOS, convert(varchar, VV.DTA_ENTRADA, 111) + 'E' + "
                           "CAST(VV.NUMERO_NOTA_NFENTRADA AS VARCHAR(10)) DADOS, 'E' TIPO FROM ",
                           "ORDER BY EMPRESA, REVENDA_ORIGEM, NOVO_USADO, VEICULO, CHASSI, "
                           "POSICAO_FISCAL, COD_SEGMENTO_NCM, CEST"};
        // InterBase also joins the service sheet on the chassis, and the second movement alias MC2
        // is bounded by the same next-day limit.
        QTest::newRow("InterBase, at a date")
            << "INTERBASE" << true
            << QStringList{
                   "MAX(CAST(MC.DTA_ENTRADA_SAIDA AS DATE)||TT.TIPO||MC.NUMERO_NOTA_FISCAL) "
                   "DADOS, TT.TIPO",
                   "MC2.DTA_ENTRADA_SAIDA < '20260301'",
                   "LEFT JOIN OFI_FICHA_SEGUIMENTO OFI ON OFI.CHASSI = VV.CHASSI"};
        // The payment situation is bounded by payment dates before the day after the date.
        QTest::newRow("InterBase, current")
            << "INTERBASE" << false
            << QStringList{"sPvTipo1: CAST(VV.DTA_ENTRADA AS DATE)||'E'||VV.NUMERO_NOTA_NFENTRADA "
                           "DADOS, 'E' TIPO",
                           "THEN CAST(VV.DTA_ENTRADA AS DATE)||'E'||VV.NUMERO_NOTA_NFENTRADA ELSE",
                           "FP.DTA_PAGAMENTO < '20260301'"};
    }
    void outrosBancos()
    {
        QFETCH(QString, banco);
        QFETCH(bool, datasPassadas);
        QFETCH(QStringList, trechos);
        const QString antes = t->aplicacao->BancoDados();
        // Every row is built under a kind other than Oracle and then put back, so none of these
        // texts is ever run.
        t->aplicacao->SetBancoDados(banco);
        TOpcoes o;
        o.datasPassadas = datasPassadas;
        o.data = kFev;
        QString sql;
        const QString erro = ErroDe([&] { sql = Monta(o); });
        t->aplicacao->SetBancoDados(antes);
        QCOMPARE(erro, QString());
        // The entry-date piece stays in the module for the third-party
        // query.
        sql += QStringLiteral(" sPvTipo1: ") + f().sPvTipo1;
        // The marker " sPvTipo1: " appended above lets the fragments that begin with it find that
        // field's text alone. The fragments are written with single blanks, so each run of
        // whitespace is reduced to one before the search.
        static const QRegularExpression brancos(QStringLiteral("\\s+"));
        sql.replace(brancos, QStringLiteral(" "));
        for (const QString &trecho : trechos)
            QVERIFY2(sql.contains(trecho), qPrintable(trecho));
    }

    void terceirosOutrosBancos_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("indica");
        QTest::addColumn<QString>("chave");
        QTest::newRow("SQL Server") << "SQLSERVER"
                                    << "0"
                                    << "convert(varchar, MC.DTA_ENTRADA_SAIDA, 111) + TT.TIPO + "
                                       "CAST(MC.OPERACAO AS VARCHAR(10)) = (SELECT MAX(convert("
                                       "varchar, FMC1.DTA_ENTRADA_SAIDA, 111) + TT1.TIPO + "
                                       "CAST(FMC1.OPERACAO AS VARCHAR(10)) )";
        QTest::newRow("InterBase") << "INTERBASE"
                                   << "0"
                                   << "CAST(MC.DTA_ENTRADA_SAIDA AS DATE)||TT.TIPO||MC.OPERACAO = "
                                      "(SELECT MAX(CAST(FMC1.DTA_ENTRADA_SAIDA AS DATE)||TT1.TIPO||"
                                      "FMC1.OPERACAO )";
        // With flag 1 only the movement key is required; the MAX subquery is checked only in the
        // flag 0 rows.
        QTest::newRow("InterBase, 1") << "INTERBASE"
                                      << "1"
                                      << "CAST(MC.DTA_ENTRADA_SAIDA AS DATE)||TT.TIPO||MC.OPERACAO";
    }
    void terceirosOutrosBancos()
    {
        QFETCH(QString, banco);
        QFETCH(QString, indica);
        QFETCH(QString, chave);
        const QString antes = t->aplicacao->BancoDados();
        t->aplicacao->SetBancoDados(banco);
        QString sql;
        const QString erro = ErroDe([&] {
            TOpcoes o;
            o.data = kFev;
            Monta(o);
            // The date is given in the '20260228' form. This passes under SQL Server and
            // InterBase, while under Oracle terceirosRecusa refuses it.
            sql = f().MontaSQLQtdVeicTerceiros(1, QStringLiteral("1"), QStringLiteral("'R01'"),
                                               QStringLiteral("'20260228'"), QString(), QString(),
                                               QString(), indica, QString());
        });
        t->aplicacao->SetBancoDados(antes);
        QCOMPARE(erro, QString());
        static const QRegularExpression brancos(QStringLiteral("\\s+"));
        sql.replace(brancos, QStringLiteral(" "));
        QVERIFY2(sql.contains(chave), qPrintable(sql));
        // 28 February becomes the bound < '20260301' here as well.
        QVERIFY(sql.contains(QStringLiteral("MC.DTA_ENTRADA_SAIDA < '20260301'")));
        // The tax code is joined, not left-joined: a line shows its CST.
        QVERIFY2(sql.contains(QStringLiteral(" JOIN GER_CODIGO_TRIBUTACAO GCT ON GCT.EMPRESA = "
                                             "VV.EMPRESA AND GCT.CODIGO_TRIBUTACAO = "
                                             "VV.CODTRIBUTACAO_VEICULO")),
                 qPrintable(sql));
        // The join must not also appear as a LEFT JOIN.
        QVERIFY2(!sql.contains(QStringLiteral("LEFT JOIN GER_CODIGO_TRIBUTACAO")), qPrintable(sql));
    }

    void listasRecusadas_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("lista");
        // Each row spoils one list, and the others keep the defaults that build without error.
        QTest::newRow("quote ending a text") << "tipos"
                                             << "'E01' or '1'='1'";
        QTest::newRow("quote after a word") << "tipos"
                                            << "E01' or '1'='1";
        QTest::newRow("unclosed text") << "tipos"
                                       << "'E01";
        QTest::newRow("word") << "situacoes"
                              << "1) or (1=1";
        QTest::newRow("bare word") << "modelos"
                                   << "C3";
        QTest::newRow("subquery") << "veiculos"
                                  << "select VEICULO from VEI_VEICULO";
        QTest::newRow("trailing comma") << "familia"
                                        << "1,";
        // Numbers and texts may not share one list.
        QTest::newRow("mixed kinds") << "comb"
                                     << "1,'G'";
        QTest::newRow("dealership text") << "revendas"
                                         << "'1'";
        // An empty dealership list is refused, whereas the other lists may be empty, as in every
        // default call.
        QTest::newRow("no dealership") << "revendas"
                                       << "";
        QTest::newRow("comment") << "categorias"
                                 << "1 -- x";
    }
    void listasRecusadas()
    {
        QFETCH(QString, campo);
        QFETCH(QString, lista);
        TOpcoes o;
        // The first call, at a date with the defaults, leaves the state that the refused call must
        // not disturb. The refused call asks for another form (current stock, order 3), so any
        // state it wrote would differ from this one.
        Monta(o);
        const QString ordemAntes = f().sPvOrdem;
        const QString custoAntes = f().sPbSQLValCustoContabil;
        o.datasPassadas = false;
        o.selecao = 3;
        // Only the named list is spoilt; any other name, as in the comment row, falls to
        // categorias.
        if (campo == QLatin1String("tipos"))
            o.tipos = lista;
        else if (campo == QLatin1String("situacoes"))
            o.situacoes = lista;
        else if (campo == QLatin1String("modelos"))
            o.modelos = lista;
        else if (campo == QLatin1String("veiculos"))
            o.veiculos = lista;
        else if (campo == QLatin1String("familia"))
            o.familia = lista;
        else if (campo == QLatin1String("comb"))
            o.comb = lista;
        else if (campo == QLatin1String("revendas"))
            o.revendas = lista;
        else
            o.categorias = lista;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Monta(o));
        // Nothing of the refused call stays in the module.
        QCOMPARE(f().sPvOrdem, ordemAntes);
        // The accounting-cost text must also be the one the earlier call left.
        QCOMPARE(f().sPbSQLValCustoContabil, custoAntes);
    }

    void listasAceitas()
    {
        // Texts with a doubled quote and blanks, numbers with a sign: the
        // values are written again, so the text runs and finds nothing.
        TOpcoes o;
        o.datasPassadas = false;
        // Blanks around items are allowed, and 'O''NEIL' is one text that holds a quote.
        o.modelos = QStringLiteral(" 'C3' , 'O''NEIL' ");
        // -1 is taken as a number together with its sign.
        o.categorias = QStringLiteral("10, -1");
        const auto r = Roda(Monta(o));
        QVERIFY(r);
        QCOMPARE(Veiculos(r.get()), (QStringList{"1", "4"}));
        // Models in groups of at most 995: the 996th falls in a second list.
        QStringList muitos;
        // 'M0' to 'M994' fill the first group of 995 exactly.
        for (int i = 0; i < 995; ++i)
            muitos << QStringLiteral("'M%1'").arg(i);
        // 'UNO' is the 996th value, so vehicles 9, 3 and 6 come back only if the second group is
        // part of the condition.
        muitos << QStringLiteral("'UNO'");
        TOpcoes g;
        g.data = kFev;
        g.modelos = muitos.join(u',');
        const auto rg = Roda(Monta(g));
        QVERIFY(rg);
        QCOMPARE(Veiculos(rg.get()), (QStringList{"9", "3", "6"}));
    }

    void terceirosRecusa_data()
    {
        QTest::addColumn<QString>("transacoes");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("indica");
        // Each row spoils one argument, with Oracle in force.
        QTest::newRow("date condition") << "'R01'"
                                        << "TO_DATE('28/02/2026','DD/MM/YYYY') or 1=1"
                                        << "0";
        // The form that SQL Server and InterBase accept is refused under Oracle.
        QTest::newRow("other kind's date") << "'R01'"
                                           << "'20260228'"
                                           << "0";
        // 31 February is not a date.
        QTest::newRow("no date") << "'R01'"
                                 << "TO_DATE('31/02/2026','DD/MM/YYYY')"
                                 << "0";
        QTest::newRow("flag") << "'R01'"
                              << "TO_DATE('28/02/2026','DD/MM/YYYY')"
                              << "1 X";
        QTest::newRow("transactions") << "'R01') or ('1'='1"
                                      << "TO_DATE('28/02/2026','DD/MM/YYYY')"
                                      << "0";
    }
    void terceirosRecusa()
    {
        QFETCH(QString, transacoes);
        QFETCH(QString, data);
        QFETCH(QString, indica);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 f().MontaSQLQtdVeicTerceiros(1, QStringLiteral("1"), transacoes,
                                                              data, QString(), QString(), QString(),
                                                              indica, QString()));
    }

    void aliasesRecusados()
    {
        // An alias must be a bare name; an expression in either alias, or a parenthesis, is
        // refused.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 TdmFuncoesGerais::MontaSQLValorCustoHistorico(
                                     QStringLiteral("PP"), QStringLiteral("VV.X = 1 OR VV")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 TdmFuncoesGerais::MontaSQLValorPresenteVenda(
                                     QStringLiteral("PP)"), QStringLiteral("VV")));
        // A plain pair of aliases gives the proposal's value, else the vehicle's, else 0.
        QCOMPARE(TdmFuncoesGerais::MontaSQLValorPresenteVenda(QStringLiteral("PP"),
                                                              QStringLiteral("VV")),
                 QStringLiteral("COALESCE(PP.VAL_PRESENTE_VENDA, VV.VAL_PRESENTE_VENDA, 0)"));
    }
};

OMBRIL_TEST(TestEstoqueVeiculosSQL)
#include "tst_EstoqueVeiculosSQL.moc"
