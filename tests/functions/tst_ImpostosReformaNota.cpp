/*
 * Exercises four calls on the real server. GravaMovimentoImpostos turns an item dataset and a
 * TResponse_GeraMovimentoImpostos into an INSERT of a FAT_MOVIMENTO_IMPOSTOS row and hands the
 * statement back. AtualizaGrupoGovernoImpostos updates the government group of existing rows.
 * BuscaIdMovImp draws the next row number, and AtualizarImpostosNaCapaDaNF sums an invoice's rows
 * onto its FAT_MOVIMENTO_CAPA header. Item and Resultado build inputs from defaults that each case
 * overrides, and Literais splits the returned statement so a case can check both the text and the
 * stored row. Triggers in the seed refuse chosen writes so that refusals and the rollback can be
 * observed.
 */
#include "FuncoesTeste.h"

#include "FormatSettings.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TestRegistry.h"
#include "uEmpresaDesenvolvedoraClasses.h"

#include <QTest>

#include <stdexcept>

// One item's CBS, IBS and IS result written as its tax row, the government
// group of a row updated, and an invoice's rows totalled onto its header, on
// the real server with the process's pt_BR format (',' separator).

namespace
{

// Invoices: 5001 series "1" and 5002 series "A'1" take the written rows,
// 5003 the government updates, 5004 the totals, 5005 has no rows; 5998's
// header and 5999's written rows (the program's carry IND_DOACAO) and
// updates are refused by triggers.
const char *const kSemente = R"(
INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL,
                                TIPO_TRANSACAO, CONTADOR, STATUS) VALUES
  (1, 1, 5001, '1', 'V21', 1, 'F'),
  (1, 1, 5002, 'A''1', 'V21', 1, 'F'),
  (1, 1, 5003, '1', 'V21', 1, 'F'),
  (1, 1, 5004, '1', 'V21', 1, 'F'),
  (1, 1, 5005, '1', 'V21', 1, 'F'),
  (1, 1, 5998, '1', 'V21', 1, 'F'),
  (1, 1, 5999, '1', 'V21', 1, 'F');
CREATE TRIGGER TRG_RECUSA_IMPOSTO BEFORE INSERT ON FAT_MOVIMENTO_IMPOSTOS
  WHEN NEW.NUMERO_NOTA_FISCAL = 5999 AND NEW.IND_DOACAO IS NOT NULL
  BEGIN SELECT RAISE(ABORT, 'Linha de imposto recusada pelo teste'); END;
CREATE TRIGGER TRG_RECUSA_GOVERNO BEFORE UPDATE ON FAT_MOVIMENTO_IMPOSTOS
  WHEN NEW.NUMERO_NOTA_FISCAL = 5999
  BEGIN SELECT RAISE(ABORT, 'Grupo de governo recusado pelo teste'); END;
CREATE TRIGGER TRG_RECUSA_CAPA BEFORE UPDATE ON FAT_MOVIMENTO_CAPA
  WHEN OLD.NUMERO_NOTA_FISCAL = 5998
  BEGIN SELECT RAISE(ABORT, 'Capa recusada pelo teste'); END;
)";

// The item row the tax rows are written from: one record with every column
// read, defaults first, then the case's own values.
std::unique_ptr<TClientDataSet> Item(const QVariantMap &valores = {})
{
    // The defaults add up to a reference value of 116.75: VALOR_ITEM 100 + VAL_IPI 10 +
    // VAL_ICMS_RETIDO 5.5 + VAL_FCP_ST 1.25. The services-total cases build on this figure.
    QVariantMap v{{"EMPRESA", 1},
                  {"REVENDA", 1},
                  {"NUMERO_NOTA_FISCAL", 5001},
                  {"SERIE_NOTA_FISCAL", "1"},
                  {"TIPO_TRANSACAO", "V21"},
                  {"CONTADOR", 1},
                  {"ORDEM", 3},
                  {"TIPO", "S"},
                  {"SUBTIPO_TRANSACAO", "N"},
                  {"TOT_SERVICOS", 0.0},
                  {"VALOR_ITEM", 100.0},
                  {"VAL_IPI", 10.0},
                  {"VAL_ICMS_RETIDO", 5.5},
                  {"VAL_FCP_ST", 1.25},
                  {"SOMA_PIS_COFINS", "N"},
                  {"VAL_PIS_ST", 0.65},
                  {"VAL_COFINS_ST", 3.0},
                  {"VAL_ICMS_COMO_DESCONTO", 7.1},
                  {"ICMSDESONERADO_DESCONTADONOTA", "N"},
                  {"CODIGO_LIVROFISCAL", "5102"},
                  {"INDTOT", 1}};
    // An override replaces a default of the same key, and an unknown key adds a column; types are
    // read from the final values, so an override can change a field's type.
    for (auto i = valores.cbegin(); i != valores.cend(); ++i)
        v[i.key()] = i.value();
    auto d = std::make_unique<TClientDataSet>();
    // A QString becomes an ftString of width 20, a double an ftFloat and anything else an
    // ftInteger, so an int override such as INDTOT 0 stays integer.
    for (auto i = v.cbegin(); i != v.cend(); ++i) {
        if (i.value().typeId() == QMetaType::QString)
            d->FieldDefs().Add(i.key(), ftString, 20);
        else if (i.value().typeId() == QMetaType::Double)
            d->FieldDefs().Add(i.key(), ftFloat);
        else
            d->FieldDefs().Add(i.key(), ftInteger);
    }
    // The dataset must be created from its definitions before a record can be appended.
    d->CreateDataSet();
    d->Append();
    for (auto i = v.cbegin(); i != v.cend(); ++i) {
        TField *f = d->FieldByName(i.key());
        // The setter is chosen by the same type test as the field definition, so each value
        // reaches a field of matching type.
        if (i.value().typeId() == QMetaType::QString)
            f->SetAsString(i.value().toString());
        else if (i.value().typeId() == QMetaType::Double)
            f->SetAsFloat(i.value().toDouble());
        else
            f->SetAsInteger(i.value().toInt());
    }
    // Post stores the single record that the writer then reads.
    d->Post();
    return d;
}

// A result with every group filled, then the case's own values.
std::unique_ptr<TResponse_GeraMovimentoImpostos> Resultado(const QVariantMap &valores = {})
{
    // Every group is filled, and EhNullGrupoRegular is true, so by default the regular group is
    // the only one written as nulls.
    auto r = std::make_unique<TResponse_GeraMovimentoImpostos>();
    r->CstCbsIbs = 0;
    r->CodClassifIbsCbs = 1;
    r->CstIs = 0;
    r->CodClassTribIs = 100001;
    // 116.75 is the same figure that Item's defaults add up to.
    r->VItemRefTrib = 116.75;
    r->BaseCbsIbs = 116.75;
    r->AliquotaCbs = 0.9;
    r->AliquotaEfetivaCbs = 0.9;
    r->ValorCbs = 1.05;
    r->AliquotaIbsEstadual = 0.1;
    r->ValorIbsEstadual = 0.12;
    r->AliquotaIbsMunicipal = 0.05;
    r->ValorIbsMunicipal = 0.06;
    r->BaseIs = 116.75;
    r->AliquotaIs = 1;
    r->ValorIs = 1.17;
    r->EhNullGrupoRegular = true;
    // Overrides are applied by property name, so each key must name a property of the response to
    // reach the value the writer reads.
    for (auto i = valores.cbegin(); i != valores.cend(); ++i)
        r->setProperty(i.key().toLatin1().constData(), i.value());
    return r;
}

// The 72 columns of the insert in their order.
const char *const kColunas =
    "ID_MOV_IMP, EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, "
    "CONTADOR, ORIGEM_DA_TABELA_IMPOSTOS, ORDEM_ITEM, ORDEM_SERVICO, ORDEM_DESC_LIVRE, "
    "ORDEM_VEICULO, ENTRADA_SAIDA, SUBTIPO_TRANSACAO, CST_CBSIBS, CST_IS, COD_CLASSIF_CBSIBS, "
    "COD_CLASSIF_IS, BASE_CBSIBS, ALIQ_IBS_MUNICIPAL, VAL_IBS_MUNICIPAL, ALIQ_IBS_ESTADUAL, "
    "VAL_IBS_ESTADUAL, ALIQ_CBS, VAL_CBS, VAL_IBS_ISENTO, VAL_CBS_ISENTO, BASE_IS, ALIQ_IS, "
    "VAL_IS, REDALIQ_CBS, REDALIQ_IBS_MUN, REDALIQ_IBS_EST, PDIFCBS, VDIFCBS, PDIFIBSUF, "
    "VDIFIBSUF, PDIFIBSMUN, VDIFIBSMUN, PALIQEFET_CBS, PALIQEFET_IBS_UF, PALIQEFET_IBS_MUN, "
    "CST_REG, CLASSTRIB_REG, ALIQIBSUF_REG, VAL_TRIBIBSUF_REG, ALIQIBSMUN_REG, "
    "VAL_TRIBIBSMUN_REG, ALIQCBS_REG, VAL_TRIBCBS_REG, ALIQIBSUF_GOV, VAL_TRIBIBSUF_GOV, "
    "ALIQIBSMUN_GOV, VAL_TRIBIBSMUN_GOV, ALIQCBS_GOV, VAL_TRIBCBS_GOV, ID_CST_IS, "
    "ID_CST_IBSCBS, ID_CST_REGULAR, ID_REFERENCIA_CST, VAL_IBS, VAL_VITEM_REF_TRIB, "
    "COD_CLASSIF_PRESUMIDO, BASE_CRED_PRESUMIDO, PERC_CRED_PRES_IBS, VALOR_CRED_PRES_IBS, "
    "PERC_CRED_PRES_CBS, VALOR_CRED_PRES_CBS, VAL_CBSESTCRED, VAL_IBSESTCRED, "
    "NF_ENTRADA_ESTORNO, IND_DOACAO";

// Column name to value text of an insert statement whose texts hold no
// comma.
QMap<QString, QString> Literais(const QString &sql)
{
    // Both markers are matched with their exact spacing, including the two spaces after VALUES; a
    // statement of any other shape gives an empty map.
    const QString inicio = QStringLiteral("INSERT INTO FAT_MOVIMENTO_IMPOSTOS ( ");
    const QString meio = QStringLiteral(" ) VALUES  (");
    const qsizetype m = sql.indexOf(meio);
    if (!sql.startsWith(inicio) || m < 0 || !sql.endsWith(u')'))
        return {};
    // Columns are split on ", " and values on "," alone, since the values carry no spaces. A text
    // value holding a comma would add a piece and fail the size check.
    const QStringList colunas =
        sql.mid(inicio.size(), m - inicio.size()).split(QStringLiteral(", "));
    // chopped(1) drops the closing parenthesis before the split.
    const QStringList valores = sql.mid(m + meio.size()).chopped(1).split(u',');
    // An empty map on a count mismatch is then reported by the 72-column check.
    if (colunas.size() != valores.size())
        return {};
    QMap<QString, QString> saida;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        saida[colunas[i]] = valores[i];
    return saida;
}

// The full key of invoice 5003 confines the government-group check to that invoice's rows.
const QString kChaveNota5003 =
    QStringLiteral("EMPRESA = 1 AND REVENDA = 1 AND NUMERO_NOTA_FISCAL = 5003 AND "
                   "SERIE_NOTA_FISCAL = '1' AND TIPO_TRANSACAO = 'V21' AND CONTADOR = 1");

// The header columns and the row columns they total.
const std::pair<const char *, const char *> kSomas[] = {
    {"BASE_CBSIBS", "BASE_CBSIBS"},
    {"VAL_IBS_MUNICIPAL", "VAL_IBS_MUNICIPAL"},
    {"VAL_IBS_ESTADUAL", "VAL_IBS_ESTADUAL"},
    {"VAL_CBS", "VAL_CBS"},
    {"VAL_IBS_ISENTO", "VAL_IBS_ISENTO"},
    {"VAL_CBS_ISENTO", "VAL_CBS_ISENTO"},
    {"BASE_IS", "BASE_IS"},
    {"VAL_IS", "VAL_IS"},
    {"VDIFCBS", "VDIFCBS"},
    {"VDIFIBSUF", "VDIFIBSUF"},
    {"VDIFIBSMUN", "VDIFIBSMUN"},
    {"VAL_TRIBIBSUF_REG", "VAL_TRIBIBSUF_REG"},
    {"VAL_TRIBIBSMUN_REG", "VAL_TRIBIBSMUN_REG"},
    {"VAL_TRIBCBS_REG", "VAL_TRIBCBS_REG"},
    {"VAL_TRIBIBSMUN_GOV", "VAL_TRIBIBSMUN_GOV"},
    {"VAL_TRIBIBSUF_GOV", "VAL_TRIBIBSUF_GOV"},
    {"VAL_TRIBCBS_GOV", "VAL_TRIBCBS_GOV"},
    {"VAL_VNFTOT_REF_TRIB", "VAL_VITEM_REF_TRIB"},
    {"VAL_IBS", "VAL_IBS"},
    {"BASE_CRED_PRESUMIDO", "BASE_CRED_PRESUMIDO"},
    {"VALOR_CRED_PRES_IBS", "VALOR_CRED_PRES_IBS"},
    {"VALOR_CRED_PRES_CBS", "VALOR_CRED_PRES_CBS"},
    {"VAL_CBSESTCRED", "VAL_CBSESTCRED"},
    {"VAL_IBSESTCRED", "VAL_IBSESTCRED"}};

} // namespace

// The fixture is made once, so rows written by one test stay for later ones. Each test works on
// its own invoices, and tests that reuse invoice 5003 or 5005 delete its rows first.
class TestImpostosReformaNota : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

    // Whether the header of invoice n (series "1", V21, counter 1) holds
    // the value a literal gives for a column.
    QString Capa(int nota, const QString &coluna, const QString &literal)
    {
        // IS is used instead of =, so a literal of null matches a NULL column. The column and
        // literal are pasted into the SQL as given, and the count comes back as text: "1" if the
        // header holds the value, "0" otherwise.
        return t
            ->Valor(QStringLiteral("select count(*) from FAT_MOVIMENTO_CAPA where EMPRESA = 1 "
                                   "and REVENDA = 1 and NUMERO_NOTA_FISCAL = %1 and "
                                   "SERIE_NOTA_FISCAL = '1' and TIPO_TRANSACAO = 'V21' and "
                                   "CONTADOR = 1 and %2 IS %3")
                        .arg(nota)
                        .arg(coluna, literal))
            .toString();
    }

    // Invoice 5004 and its key values 1, "1" and "V21" are fixed here, leaving the government
    // fields, the three flags and the used-good indicator to each test.
    bool Capa5004(int servidor, int ente, int operacao, double pct, bool suframa, bool orgao,
                  bool zona, const QString &bem, QString &msg)
    {
        return t->funcoes->AtualizarImpostosNaCapaDaNF(5004, servidor, ente, operacao, 1,
                                                       QStringLiteral("1"), QStringLiteral("V21"),
                                                       pct, suframa, orgao, zona, msg, 1, 1, bem);
    }

private slots:
    void initTestCase()
    {
        t = std::make_unique<TFuncoesTeste>();
        // The seed is read as UTF-8; if it fails, Qt skips every test, because the triggers and
        // headers are needed by all of them.
        QVERIFY(t->IniciaNaMatriz(QString::fromUtf8(kSemente)));
    }
    void cleanupTestCase() { t.reset(); }
    // Resetting the format before each test keeps one test's settings from reaching the next.
    void init() { ResetFormatSettings(); }
    // The statements are built with '.', and the process keeps its ','.
    void cleanup() { QCOMPARE(FormatSettings().DecimalSeparator, QChar(u',')); }

    // Each row gives an origin letter, overrides for Item and Resultado, and the literals expected
    // per column: texts with their quotes, absent values as null.
    void valoresDaLinha_data()
    {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QVariantMap>("item");
        QTest::addColumn<QVariantMap>("resultado");
        QTest::addColumn<QVariantMap>("esperado");
        // N is the literal text the statement uses for an absent value, and "IS null" then checks
        // it against the stored row.
        const QString N = QStringLiteral("null");
        // Of the four order columns, only the one the origin selects gets the item's ORDEM of 3.
        const auto ordens = [&](const QString &i, const QString &s, const QString &d,
                                const QString &v) {
            return QVariantMap{{"ORDEM_ITEM", i},
                               {"ORDEM_SERVICO", s},
                               {"ORDEM_DESC_LIVRE", d},
                               {"ORDEM_VEICULO", v}};
        };
        // The origin letter itself is always stored, quoted, in ORIGEM_DA_TABELA_IMPOSTOS.
        auto comOrigem = [&](QVariantMap m, const char *o) {
            m[QStringLiteral("ORIGEM_DA_TABELA_IMPOSTOS")] = QStringLiteral("'%1'").arg(o);
            return m;
        };
        // Both B and P place the order in ORDEM_ITEM.
        QTest::newRow("origin B: item order")
            << "B" << QVariantMap() << QVariantMap() << comOrigem(ordens("3", N, N, N), "B");
        QTest::newRow("origin P: item order")
            << "P" << QVariantMap() << QVariantMap() << comOrigem(ordens("3", N, N, N), "P");
        QTest::newRow("origin S: service order")
            << "S" << QVariantMap() << QVariantMap() << comOrigem(ordens(N, "3", N, N), "S");
        QTest::newRow("origin D: free description order")
            << "D" << QVariantMap() << QVariantMap() << comOrigem(ordens(N, N, "3", N), "D");
        QTest::newRow("origin V: vehicle order")
            << "V" << QVariantMap() << QVariantMap() << comOrigem(ordens(N, N, N, "3"), "V");
        // An unknown letter is still stored as the origin but fills no order column.
        QTest::newRow("another origin: no order")
            << "X" << QVariantMap() << QVariantMap() << comOrigem(ordens(N, N, N, N), "X");

        // With EhNullGrupoIs set, the whole IS group is null, even the CST 2 and class 200001
        // given.
        QTest::newRow("no IS group")
            << "B" << QVariantMap()
            << QVariantMap{{"EhNullGrupoIs", true}, {"CstIs", 2},        {"CodClassTribIs", 200001},
                           {"BaseIs", 0.0},         {"AliquotaIs", 0.0}, {"ValorIs", 0.0}}
            << QVariantMap{{"CST_IS", N},
                           {"COD_CLASSIF_IS", N},
                           {"BASE_IS", N},
                           {"ALIQ_IS", N},
                           {"VAL_IS", N}};
        // Money is rounded half up to two places, so 1.505 is written 1.51; the rate 1.5 gets two
        // decimals as 1.50.
        QTest::newRow("IS group, money rounding") << "B" << QVariantMap()
                                                  << QVariantMap{{"CstIs", 0},
                                                                 {"CodClassTribIs", 100001},
                                                                 {"BaseIs", 100.0},
                                                                 {"AliquotaIs", 1.5},
                                                                 {"ValorIs", 1.505}}
                                                  << QVariantMap{{"CST_IS", "0"},
                                                                 {"COD_CLASSIF_IS", "100001"},
                                                                 {"BASE_IS", "100.00"},
                                                                 {"ALIQ_IS", "1.50"},
                                                                 {"VAL_IS", "1.51"}};
        // A zero base and rate and a negative IS value are written as null, while the CST of 0
        // still appears as 0.
        QTest::newRow("IS group with zero values")
            << "B" << QVariantMap()
            << QVariantMap{{"BaseIs", 0.0}, {"AliquotaIs", 0.0}, {"ValorIs", -1.0}}
            << QVariantMap{{"CST_IS", "0"}, {"BASE_IS", N}, {"ALIQ_IS", N}, {"VAL_IS", N}};
        // Effective rates take four decimals, so 0.12345 becomes 0.1235 and 0.5 becomes 0.5000,
        // and a zero effective rate is null.
        QTest::newRow("effective rates") << "B" << QVariantMap()
                                         << QVariantMap{{"AliquotaEfetivaCbs", 0.0},
                                                        {"AliquotaEfetivaIbsEstadual", 0.12345},
                                                        {"AliquotaEfetivaIbsMunicipal", 0.5}}
                                         << QVariantMap{{"PALIQEFET_CBS", N},
                                                        {"PALIQEFET_IBS_UF", "0.1235"},
                                                        {"PALIQEFET_IBS_MUN", "0.5000"}};
        // The municipal IBS rate gets three decimals (0.1005 becomes 0.101), while the state IBS
        // and CBS rates get two (0.105 becomes 0.11, 0.9 becomes 0.90).
        QTest::newRow("municipal rate three decimals, state two")
            << "B" << QVariantMap()
            << QVariantMap{{"AliquotaIbsMunicipal", 0.1005},
                           {"AliquotaIbsEstadual", 0.105},
                           {"AliquotaCbs", 0.9}}
            << QVariantMap{{"ALIQ_IBS_MUNICIPAL", "0.101"},
                           {"ALIQ_IBS_ESTADUAL", "0.11"},
                           {"ALIQ_CBS", "0.90"}};
        // The negative 2.675 rounds away from zero to -2.68, and VAL_IBS totals the state and
        // municipal IBS: 1.115 and 0.12 give 1.24.
        QTest::newRow("money rule, IBS total") << "B" << QVariantMap()
                                               << QVariantMap{{"ValorCbs", 5.005},
                                                              {"ValorCbsIsento", -2.675},
                                                              {"ValorIbsEstadual", 1.115},
                                                              {"ValorIbsMunicipal", 0.12}}
                                               << QVariantMap{{"VAL_CBS", "5.01"},
                                                              {"VAL_CBS_ISENTO", "-2.68"},
                                                              {"VAL_IBS_ESTADUAL", "1.12"},
                                                              {"VAL_IBS_MUNICIPAL", "0.12"},
                                                              {"VAL_IBS", "1.24"}};
        // With EhNullGrupoRegular false the regular group is written, but its zero tax value still
        // becomes null.
        QTest::newRow("regular group") << "B" << QVariantMap()
                                       << QVariantMap{{"EhNullGrupoRegular", false},
                                                      {"CstReg", 550},
                                                      {"ClassifTribReg", 550001},
                                                      {"AliquotaIbsUfReg", 0.1},
                                                      {"TribIbsUfReg", 0.0}}
                                       << QVariantMap{{"CST_REG", "550"},
                                                      {"CLASSTRIB_REG", "550001"},
                                                      {"ALIQIBSUF_REG", "0.10"},
                                                      {"VAL_TRIBIBSUF_REG", N}};
        // CstReg and ClassifTribReg are dropped while EhNullGrupoRegular keeps Resultado's default
        // of true.
        QTest::newRow("no regular group")
            << "B" << QVariantMap() << QVariantMap{{"CstReg", 550}, {"ClassifTribReg", 550001}}
            << QVariantMap{{"CST_REG", N}, {"CLASSTRIB_REG", N}};
        // Identifiers 0 and -1 become null while 11 stays. Texts are quoted with each inner quote
        // doubled, so 7' becomes '7''' and 43'nota becomes '43''nota'.
        QTest::newRow("identifiers and texts") << "B" << QVariantMap()
                                               << QVariantMap{{"IdCstIs", 0},
                                                              {"IdCstIbsCbs", 11},
                                                              {"IdCstIbsCbsReg", -1},
                                                              {"IdReferenciaCst", "7'"},
                                                              {"CodClassifPresumido", 2},
                                                              {"LogNFChave", "43'nota"}}
                                               << QVariantMap{{"ID_CST_IS", N},
                                                              {"ID_CST_IBSCBS", "11"},
                                                              {"ID_CST_REGULAR", N},
                                                              {"ID_REFERENCIA_CST", "'7'''"},
                                                              {"COD_CLASSIF_PRESUMIDO", "2"},
                                                              {"NF_ENTRADA_ESTORNO", "'43''nota'"}};
        // Left unset, the reference id, the log key and the presumed-credit classification are all
        // written as null.
        QTest::newRow("empty texts") << "B" << QVariantMap() << QVariantMap()
                                     << QVariantMap{{"ID_REFERENCIA_CST", N},
                                                    {"NF_ENTRADA_ESTORNO", N},
                                                    {"COD_CLASSIF_PRESUMIDO", N}};
        // The series A'1 of invoice 5002 has its quote doubled inside the literal, and the stored
        // row carries the plain series.
        QTest::newRow("series holding a quote")
            << "B" << QVariantMap{{"NUMERO_NOTA_FISCAL", 5002}, {"SERIE_NOTA_FISCAL", "A'1"}}
            << QVariantMap() << QVariantMap{{"SERIE_NOTA_FISCAL", "'A''1'"}};

        // IND_DOACAO is 1 for classification 410003 or 410026, for fiscal-book code 5910 or 6910,
        // or for INDTOT 0. The defaults (class 1, code 5102, INDTOT 1) give 0.
        QTest::newRow("donation: classification 410003")
            << "B" << QVariantMap() << QVariantMap{{"CodClassifIbsCbs", 410003}}
            << QVariantMap{{"IND_DOACAO", "1"}, {"COD_CLASSIF_CBSIBS", "410003"}};
        QTest::newRow("donation: classification 410026")
            << "B" << QVariantMap() << QVariantMap{{"CodClassifIbsCbs", 410026}}
            << QVariantMap{{"IND_DOACAO", "1"}};
        QTest::newRow("donation: operation 5910")
            << "B" << QVariantMap{{"CODIGO_LIVROFISCAL", "5910"}} << QVariantMap()
            << QVariantMap{{"IND_DOACAO", "1"}};
        QTest::newRow("donation: operation 6910")
            << "B" << QVariantMap{{"CODIGO_LIVROFISCAL", "6910"}} << QVariantMap()
            << QVariantMap{{"IND_DOACAO", "1"}};
        QTest::newRow("donation: INDTOT 0") << "B" << QVariantMap{{"INDTOT", 0}} << QVariantMap()
                                            << QVariantMap{{"IND_DOACAO", "1"}};
        QTest::newRow("no donation")
            << "B" << QVariantMap() << QVariantMap() << QVariantMap{{"IND_DOACAO", "0"}};

        // Without a services total, the result's VItemRefTrib is used, rounded: 123.455 becomes
        // 123.46.
        QTest::newRow("reference: no services total")
            << "B" << QVariantMap() << QVariantMap{{"VItemRefTrib", 123.455}}
            << QVariantMap{{"VAL_VITEM_REF_TRIB", "123.46"}};
        // With a services total, the item's values give 116.75 and the result's 1.0 is ignored.
        QTest::newRow("reference: services total, item values")
            << "B" << QVariantMap{{"TOT_SERVICOS", 50.0}} << QVariantMap{{"VItemRefTrib", 1.0}}
            << QVariantMap{{"VAL_VITEM_REF_TRIB", "116.75"}};
        // Adding PIS ST 0.65 and COFINS ST 3.00 to 116.75 gives 120.40.
        QTest::newRow("reference: PIS and COFINS added")
            << "B" << QVariantMap{{"TOT_SERVICOS", 50.0}, {"SOMA_PIS_COFINS", "S"}} << QVariantMap()
            << QVariantMap{{"VAL_VITEM_REF_TRIB", "120.40"}};
        // The 7.10 of ICMS given as a discount comes off: 116.75 - 7.10 = 109.65.
        QTest::newRow("reference: discounted ICMS taken off")
            << "B" << QVariantMap{{"TOT_SERVICOS", 50.0}, {"ICMSDESONERADO_DESCONTADONOTA", "S"}}
            << QVariantMap() << QVariantMap{{"VAL_VITEM_REF_TRIB", "109.65"}};
        // 116.75 + 3.65 - 7.10 = 113.30.
        QTest::newRow("reference: both")
            << "B"
            << QVariantMap{{"TOT_SERVICOS", 50.0},
                           {"SOMA_PIS_COFINS", "S"},
                           {"ICMSDESONERADO_DESCONTADONOTA", "S"}}
            << QVariantMap() << QVariantMap{{"VAL_VITEM_REF_TRIB", "113.30"}};
    }
    // Each expected value is checked twice: as the text of the statement and
    // as what the database holds in the new row.
    void valoresDaLinha()
    {
        QFETCH(QString, origem);
        QFETCH(QVariantMap, item);
        QFETCH(QVariantMap, resultado);
        QFETCH(QVariantMap, esperado);
        auto ds = Item(item);
        auto r = Resultado(resultado);
        QString sql;
        // The call both runs the insert and returns its text in sql, which lets one case check the
        // text and the stored row.
        t->funcoes->GravaMovimentoImpostos(ds.get(), *r, origem, sql);
        const QMap<QString, QString> literais = Literais(sql);
        // 72 pairs means the statement has the expected shape and every column of kColunas got a
        // value.
        QCOMPARE(literais.size(), 72);
        // The row's own ID_MOV_IMP picks it out among the rows that earlier cases wrote to invoice
        // 5001.
        const QString id = literais.value(QStringLiteral("ID_MOV_IMP"));
        for (auto i = esperado.cbegin(); i != esperado.cend(); ++i) {
            QCOMPARE(literais.value(i.key()), i.value().toString());
            // The expected literal is pasted after IS, so a quoted text matches the stored text,
            // null matches NULL and a number compares as a number.
            QCOMPARE(t->Valor(QStringLiteral("select count(*) from FAT_MOVIMENTO_IMPOSTOS "
                                             "where ID_MOV_IMP = %1 and %2 IS %3")
                                  .arg(id, i.key(), i.value().toString()))
                         .toString(),
                     QStringLiteral("1"));
        }
    }

    // The whole statement of one row, as handed back.
    void instrucao()
    {
        auto ds = Item();
        // Only the reference id "9" and the CBS/IBS id 12 are set beyond the defaults, so the
        // other identifiers and texts appear as null.
        auto r = Resultado({{"IdReferenciaCst", "9"}, {"IdCstIbsCbs", 12}});
        QString sql;
        t->funcoes->GravaMovimentoImpostos(ds.get(), *r, QStringLiteral("S"), sql);
        const QString id = Literais(sql).value(QStringLiteral("ID_MOV_IMP"));
        QVERIFY(!id.isEmpty());
        // Reading it: origin S puts order 3 in ORDEM_SERVICO, and ENTRADA_SAIDA is the item's TIPO
        // 'S'. The municipal rate is 0.050, the exempt values are 0.00 rather than null, VAL_IBS
        // is 0.12 + 0.06 = 0.18, and the regular and government groups are null.
        const QString valores =
            id + QStringLiteral(",1,1,5001,'1','V21',1,'S',null,3,null,null,'S','N',0,0,1,100001,"
                                "116.75,0.050,0.06,0.10,0.12,0.90,1.05,0.00,0.00,116.75,1.00,1.17,"
                                "null,null,null,null,null,null,null,null,null,0.9000,null,null,"
                                "null,null,null,null,null,null,null,null,null,null,null,null,null,"
                                "null,null,12,null,'9',0.18,116.75,null,0.00,0.00,0.00,0.00,0.00,"
                                "0.00,0.00,null,0");
        // Comparing the whole text pins the column order, the spacing and every literal at once.
        QCOMPARE(sql, QStringLiteral("INSERT INTO FAT_MOVIMENTO_IMPOSTOS ( ") +
                          QLatin1String(kColunas) + QStringLiteral(" ) VALUES  (") + valores +
                          u')');
    }

    // Rows written before at the next numbers are skipped and the
    // numerator moves past them; two rows of one transaction differ.
    void identificador()
    {
        {
            auto db = t->Banco();
            // The numerator points at 900 while rows 900 and 901 already exist under invoice 5005.
            db->ExecuteScript(QStringLiteral(
                "DELETE FROM GER_NUMERADOR WHERE TABELA = 'FAT_MOVIMENTO_IMPOSTOS';"
                "INSERT INTO GER_NUMERADOR (EMPRESA, REVENDA, TABELA, NUMERADOR, "
                "PROXIMO_NUMERO) VALUES (1, 1, 'FAT_MOVIMENTO_IMPOSTOS', 'ID_MOV_IMP', 900);"
                "INSERT INTO FAT_MOVIMENTO_IMPOSTOS (ID_MOV_IMP, EMPRESA, REVENDA, "
                "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR) VALUES "
                "(900, 1, 1, 5005, '1', 'V21', 1), (901, 1, 1, 5005, '1', 'V21', 1);"));
        }
        // BuscaIdMovImp passes over both taken numbers, answers 902 and leaves 903 as the next
        // number.
        QCOMPARE(t->funcoes->BuscaIdMovImp(), QStringLiteral("902"));
        QCOMPARE(t->Valor(QStringLiteral("select PROXIMO_NUMERO from GER_NUMERADOR where "
                                         "TABELA = 'FAT_MOVIMENTO_IMPOSTOS' and EMPRESA = 1 "
                                         "and REVENDA = 1"))
                     .toString(),
                 QStringLiteral("903"));
        // Both writes share one transaction, so the second must see the numerator that the first
        // moved.
        QVERIFY(t->conexao->IniciaTransacao());
        auto ds = Item();
        auto r = Resultado();
        QString a, b;
        t->funcoes->GravaMovimentoImpostos(ds.get(), *r, QStringLiteral("B"), a);
        t->funcoes->GravaMovimentoImpostos(ds.get(), *r, QStringLiteral("B"), b);
        QVERIFY(t->conexao->ComitaTransacao());
        // Each write draws its own number, so the two rows get 903 and 904.
        QCOMPARE(Literais(a).value(QStringLiteral("ID_MOV_IMP")), QStringLiteral("903"));
        QCOMPARE(Literais(b).value(QStringLiteral("ID_MOV_IMP")), QStringLiteral("904"));
        {
            auto db = t->Banco();
            // Invoice 5005 is left without rows again for the tests that follow.
            db->ExecuteScript(QStringLiteral(
                "DELETE FROM FAT_MOVIMENTO_IMPOSTOS WHERE NUMERO_NOTA_FISCAL = 5005;"));
        }
    }

    // Only the row of the origin's order column changes; another origin
    // has no order condition.
    void grupoGoverno_data()
    {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("coluna");
        // alteradas is how many rows of the whole table end up holding the new government values.
        QTest::addColumn<int>("alteradas");
        QTest::newRow("B") << "B"
                           << "ORDEM_ITEM" << 1;
        QTest::newRow("P") << "P"
                           << "ORDEM_ITEM" << 1;
        QTest::newRow("S") << "S"
                           << "ORDEM_SERVICO" << 1;
        QTest::newRow("D") << "D"
                           << "ORDEM_DESC_LIVRE" << 1;
        QTest::newRow("V") << "V"
                           << "ORDEM_VEICULO" << 1;
        // Here the origin is X and the decoy origin is B. The origin and invoice conditions still
        // hold but the order condition is dropped, so both X rows of invoice 5003 change.
        QTest::newRow("another origin") << "X"
                                        << "ORDEM_ITEM" << 2;
    }
    void grupoGoverno()
    {
        QFETCH(QString, origem);
        QFETCH(QString, coluna);
        QFETCH(int, alteradas);
        // Orders 3 (the item's) and 4 of the origin, and order 3 of
        // another origin and of another invoice.
        {
            // The other origin gives a decoy row that differs from the tested origin alone.
            const QString outra = origem == u"B" ? QStringLiteral("P") : QStringLiteral("B");
            const QString cols = QStringLiteral("EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                                                "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, "
                                                "ORIGEM_DA_TABELA_IMPOSTOS, %1, "
                                                "VAL_VITEM_REF_TRIB, ALIQIBSUF_GOV")
                                     .arg(coluna);
            auto db = t->Banco();
            // Every row starts with ALIQIBSUF_GOV 9, so only a row the update reaches can match
            // the new values.
            db->ExecuteScript(
                QStringLiteral("DELETE FROM FAT_MOVIMENTO_IMPOSTOS WHERE NUMERO_NOTA_FISCAL IN "
                               "(5003, 5005);"
                               "INSERT INTO FAT_MOVIMENTO_IMPOSTOS (%1) VALUES "
                               "(1, 1, 5003, '1', 'V21', 1, '%2', 3, 1, 9),"
                               "(1, 1, 5003, '1', 'V21', 1, '%2', 4, 1, 9),"
                               "(1, 1, 5003, '1', 'V21', 1, '%3', 3, 1, 9),"
                               "(1, 1, 5005, '1', 'V21', 1, '%2', 3, 1, 9);")
                    .arg(cols, origem, outra));
        }
        // The item is order 3 of invoice 5003, since Item's default ORDEM is 3.
        auto ds = Item({{"NUMERO_NOTA_FISCAL", 5003}});
        // 12.345 and 0.055 check the money rounding (12.35 and 0.06), and the zero UF rate is
        // stored as 0, not null.
        auto r = Resultado({{"VItemRefTrib", 80.5},
                            {"AliquotaIbsUfGov", 0.0},
                            {"TribIbsUfGov", 12.345},
                            {"AliquotaIbsMunGov", 0.1},
                            {"TribIbsMunGov", 0.055},
                            {"AliquotaCbsGov", 0.9},
                            {"TribCbsGov", 2.0}});
        QString sql;
        t->funcoes->AtualizaGrupoGovernoImpostos(ds.get(), *r, origem, sql);
        // The statement begins with a lowercase update.
        QVERIFY(sql.startsWith(QStringLiteral("update FAT_MOVIMENTO_IMPOSTOS set ")));
        const QString novos =
            QStringLiteral("ALIQIBSUF_GOV IS 0 AND VAL_TRIBIBSUF_GOV IS 12.35 AND "
                           "ALIQIBSMUN_GOV IS 0.1 AND VAL_TRIBIBSMUN_GOV IS 0.06 AND "
                           "ALIQCBS_GOV IS 0.9 AND VAL_TRIBCBS_GOV IS 2 AND "
                           "VAL_VITEM_REF_TRIB IS 80.5");
        // Exactly one row holds the key, the origin, order 3 and all the new values: the item's
        // own row.
        QCOMPARE(t->Valor(QStringLiteral("select count(*) from FAT_MOVIMENTO_IMPOSTOS where ") +
                          kChaveNota5003 + QStringLiteral(" AND ORIGEM_DA_TABELA_IMPOSTOS = '") +
                          origem + QStringLiteral("' AND %1 = 3 AND ").arg(coluna) + novos)
                     .toInt(),
                 1);
        // Over the whole table, a known origin changes only its one row; order 4, the other origin
        // and invoice 5005 keep ALIQIBSUF_GOV 9.
        QCOMPARE(
            t->Valor(QStringLiteral("select count(*) from FAT_MOVIMENTO_IMPOSTOS where ") + novos)
                .toInt(),
            alteradas);
    }

    // The header holds the sums of three rows, each written in the general
    // form, with the government data.
    void totaisDaCapa()
    {
        {
            // Column n of kSomas gets n, 0.1 and 0.2 across three rows of invoice 5004, so its
            // header total should read n.3.
            QStringList cols, um, dois, tres;
            int n = 0;
            for (const auto &[capa, linha] : kSomas) {
                Q_UNUSED(capa);
                ++n;
                cols << QLatin1String(linha);
                um << QStringLiteral("0.1");
                dois << QStringLiteral("0.2");
                tres << QString::number(n);
            }
            // Filling %1 with the column list leaves %2, which each row's values then fill.
            const QString ins =
                QStringLiteral("INSERT INTO FAT_MOVIMENTO_IMPOSTOS (EMPRESA, REVENDA, "
                               "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, "
                               "CONTADOR, %1) VALUES (1, 1, 5004, '1', 'V21', 1, %2);")
                    .arg(cols.join(u','));
            auto db = t->Banco();
            // n + 0.1 + 0.2 in binary is not the double nearest n.3 for
            // most n: only the general form reads n.3.
            db->ExecuteScript(ins.arg(tres.join(u',')) + ins.arg(um.join(u',')) +
                              ins.arg(dois.join(u',')));
        }
        QString msg;
        // Server 2, entity 3, operation 1 and 12.5 % are passed, with SUFRAMA and free zone set,
        // public body not, and a used-good indicator of 1.
        QVERIFY(Capa5004(2, 3, 1, 12.5, true, false, true, QStringLiteral("1"), msg));
        QCOMPARE(msg, QString());
        int n = 0;
        for (const auto &[capa, linha] : kSomas) {
            Q_UNUSED(linha);
            ++n;
            // QVERIFY2 names the header column whose total failed.
            QVERIFY2(Capa(5004, QLatin1String(capa), QStringLiteral("%1.3").arg(n)) == u"1", capa);
        }
        // The three booleans are stored as 'S' or 'N'.
        QCOMPARE(Capa(5004, QStringLiteral("EH_SUFRAMA"), QStringLiteral("'S'")), u"1");
        QCOMPARE(Capa(5004, QStringLiteral("EH_ORGAO_PUBLICO"), QStringLiteral("'N'")), u"1");
        QCOMPARE(Capa(5004, QStringLiteral("EH_ZONA_FRANCA"), QStringLiteral("'S'")), u"1");
    }

    void totaisSemLinhas()
    {
        // Invoice 5005 is emptied so the totals run over no rows.
        t->Banco()->ExecuteScript(
            QStringLiteral("DELETE FROM FAT_MOVIMENTO_IMPOSTOS WHERE NUMERO_NOTA_FISCAL = 5005;"));
        QString msg;
        QVERIFY(t->funcoes->AtualizarImpostosNaCapaDaNF(5005, 0, 0, 0, 1, QStringLiteral("1"),
                                                        QStringLiteral("V21"), 0, false, false,
                                                        false, msg, 1, 1, QStringLiteral("null")));
        // With no rows, every total is 0 rather than NULL; IS 0 would not match a NULL.
        for (const auto &[capa, linha] : kSomas) {
            Q_UNUSED(linha);
            QVERIFY2(Capa(5005, QLatin1String(capa), QStringLiteral("0")) == u"1", capa);
        }
    }

    void dadosDeGoverno_data()
    {
        QTest::addColumn<int>("servidor");
        QTest::addColumn<int>("ente");
        QTest::addColumn<int>("operacao");
        QTest::addColumn<double>("pct");
        QTest::addColumn<QString>("bem");
        QTest::addColumn<QString>("esperadoServidor");
        QTest::addColumn<QString>("esperadoEnte");
        QTest::addColumn<QString>("esperadoOperacao");
        QTest::addColumn<QString>("esperadoPct");
        // Each row pairs kept and dropped values. The server is kept for 0, 1 and 4 and null for 5
        // and -1. The entity is kept for 1 to 4 and null for 0 and 5. The operation is kept for 1
        // and 2 and null for 0 and 3. The percentage is stored as given, 0 included.
        QTest::newRow("server 5, entity 1, operation 3") << 5 << 1 << 3 << 12.5 << "null"
                                                         << "null"
                                                         << "1"
                                                         << "null"
                                                         << "12.5";
        QTest::newRow("server -1, entity 2, operation 1") << -1 << 2 << 1 << 0.0 << "1"
                                                          << "null"
                                                          << "2"
                                                          << "1"
                                                          << "0";
        QTest::newRow("server 0, entity 3, operation 2") << 0 << 3 << 2 << 33.3333 << "1"
                                                         << "0"
                                                         << "3"
                                                         << "2"
                                                         << "33.3333";
        QTest::newRow("server 4, entity 4, operation 0") << 4 << 4 << 0 << 1.0 << "null"
                                                         << "4"
                                                         << "4"
                                                         << "null"
                                                         << "1";
        QTest::newRow("entity 0") << 1 << 0 << 1 << 1.0 << "1"
                                  << "1"
                                  << "null"
                                  << "1"
                                  << "1";
        QTest::newRow("entity 5") << 1 << 5 << 1 << 1.0 << "1"
                                  << "1"
                                  << "null"
                                  << "1"
                                  << "1";
    }
    void dadosDeGoverno()
    {
        QFETCH(int, servidor);
        QFETCH(int, ente);
        QFETCH(int, operacao);
        QFETCH(double, pct);
        QFETCH(QString, bem);
        QFETCH(QString, esperadoServidor);
        QFETCH(QString, esperadoEnte);
        QFETCH(QString, esperadoOperacao);
        QFETCH(QString, esperadoPct);
        QString msg;
        // Public body is set while SUFRAMA and free zone are cleared, the reverse of totaisDaCapa,
        // so the flags show they are rewritten on each call.
        QVERIFY(Capa5004(servidor, ente, operacao, pct, false, true, false, bem, msg));
        QCOMPARE(Capa(5004, QStringLiteral("SERVIDOR_PUBLICO"), esperadoServidor), u"1");
        QCOMPARE(Capa(5004, QStringLiteral("TIPO_ENTIDADE_GOVERNO"), esperadoEnte), u"1");
        QCOMPARE(Capa(5004, QStringLiteral("TIPO_OPERACAO_GOVERNO"), esperadoOperacao), u"1");
        QCOMPARE(Capa(5004, QStringLiteral("PCT_REDUCAO_GOVERNO"), esperadoPct), u"1");
        // bem is compared as given, so 1 checks the number and null checks NULL.
        QCOMPARE(Capa(5004, QStringLiteral("IND_BEM_MOVEL_USADO"), bem), u"1");
        QCOMPARE(Capa(5004, QStringLiteral("EH_SUFRAMA"), QStringLiteral("'N'")), u"1");
        QCOMPARE(Capa(5004, QStringLiteral("EH_ORGAO_PUBLICO"), QStringLiteral("'S'")), u"1");
    }

    // The used-movable-good indicator enters the statement as it stands:
    // only its two values pass, and nothing is written otherwise.
    void indicadorBemMovelRecusado()
    {
        QString msg;
        // The call throws instead of answering false, which is why msg stays empty.
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            Capa5004(0, 1, 1, 1, false, false, false, QStringLiteral("1, EH_SUFRAMA = 'X'"), msg));
        QCOMPARE(msg, QString());
        // EH_SUFRAMA never took 'X', so the extra assignment in the text did not reach the header.
        QCOMPARE(Capa(5004, QStringLiteral("EH_SUFRAMA"), QStringLiteral("'X'")), u"0");
    }

    // A refused insert or update raises the refusal's text.
    void recusas_data()
    {
        QTest::addColumn<bool>("insere");
        QTest::addColumn<QString>("texto");
        QTest::newRow("insert") << true << "Linha de imposto recusada pelo teste";
        QTest::newRow("government update") << false << "Grupo de governo recusado pelo teste";
    }
    void recusas()
    {
        QFETCH(bool, insere);
        QFETCH(QString, texto);
        // A row of invoice 5999, origin B, order 3 is written first so the update reaches a row;
        // it has no IND_DOACAO, so the insert trigger lets it through.
        if (!insere) {
            auto db = t->Banco();
            db->ExecuteScript(QStringLiteral(
                "INSERT INTO FAT_MOVIMENTO_IMPOSTOS (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ORIGEM_DA_TABELA_IMPOSTOS, "
                "ORDEM_ITEM) VALUES (1, 1, 5999, '1', 'V21', 1, 'B', 3);"));
        }
        auto ds = Item({{"NUMERO_NOTA_FISCAL", 5999}});
        auto r = Resultado();
        QString sql;
        // The error text raised by either call must hold the trigger's message.
        const QString erro = ErroDe([&] {
            if (insere)
                t->funcoes->GravaMovimentoImpostos(ds.get(), *r, QStringLiteral("B"), sql);
            else
                t->funcoes->AtualizaGrupoGovernoImpostos(ds.get(), *r, QStringLiteral("B"), sql);
        });
        QVERIFY2(erro.contains(texto), qPrintable(erro));
        // sql is filled even when the write is refused, so the caller still has the statement that
        // failed.
        QVERIFY(!sql.isEmpty());
    }

    // A refused header update rolls the caller's transaction back (the row
    // written in it goes too) and answers false with the message.
    void capaRecusada()
    {
        // The caller opens the transaction, and the row written inside it must go with the
        // rollback.
        QVERIFY(t->conexao->IniciaTransacao());
        auto ds = Item({{"NUMERO_NOTA_FISCAL", 5998}});
        auto r = Resultado();
        QString sql;
        // The row for 5998 passes, since the insert trigger refuses only invoice 5999.
        t->funcoes->GravaMovimentoImpostos(ds.get(), *r, QStringLiteral("B"), sql);
        QString msg;
        // Updating the header of 5998 fires TRG_RECUSA_CAPA.
        QVERIFY(!t->funcoes->AtualizarImpostosNaCapaDaNF(5998, 0, 1, 1, 1, QStringLiteral("1"),
                                                         QStringLiteral("V21"), 0, false, false,
                                                         false, msg, 1, 1, QStringLiteral("null")));
        QCOMPARE(msg, QStringLiteral("[Erro 2133] Erro ao gravar a capa da nota fiscal."));
        // The call ends the caller's transaction itself, so none is open afterwards.
        QVERIFY(!t->conexao->EmTransacao());
        QCOMPARE(t->Valor(QStringLiteral("select count(*) from FAT_MOVIMENTO_IMPOSTOS where "
                                         "NUMERO_NOTA_FISCAL = 5998"))
                     .toInt(),
                 0);
    }
};

OMBRIL_TEST(TestImpostosReformaNota)
#include "tst_ImpostosReformaNota.moc"
