#include "TestRegistry.h"
#include "TrocaNotaTeste.h"

#include <QRegularExpression>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <initializer_list>

// The invoice key change, driven as a user drives the screen, against a
// real server over SQLite with foreign keys on.

namespace
{

// A group of columns that names an invoice in a table: company,
// dealership, number, series, transaction type and counter, in that order.
struct TChaveNoEsquema {
    QString Tabela;
    QStringList Colunas;

    QString Nome() const { return Tabela + u'.' + Colunas.last(); }
};

// Every group of columns of the schema that names an invoice. A group is a
// counter column and, with the same prefix and suffix around them, a
// number, a series and a transaction type, and a company and a dealership
// (which may also stand bare, as the row's own). Tables spell the parts in
// several ways ("NUMERO_NOTA_NFENTRADA", "NOTA_FISCAL_REFERENCIAL_ARMAZ",
// "REVENDA_NOTA_FISCAL_E"), so each part is looked for under each of its
// spellings, the longest first. A number and a series without the rest
// never count: suppliers' documents have those too.
QList<TChaveNoEsquema> ChavesDoEsquema(TSqliteDatabase &db)
{
    TSqlResult tabelas;
    db.ExecuteNative(QStringLiteral("select name from sqlite_master where type = 'table' and "
                                    "name not like 'sqlite%' order by name"),
                     {}, &tabelas);
    static const QRegularExpression contador(QStringLiteral("^(.*)CONTADOR(.*)$"));
    QList<TChaveNoEsquema> chaves;
    for (const QVariantList &t : tabelas.Rows) {
        const QString tabela = t.value(0).toString();
        TSqlResult info;
        db.ExecuteNative(
            QStringLiteral("select upper(name) from pragma_table_info(%1)").arg(Sq(tabela)), {},
            &info);
        QStringList colunas;
        for (const QVariantList &c : info.Rows)
            colunas << c.value(0).toString();
        for (const QString &c : colunas) {
            const QRegularExpressionMatch m = contador.match(c);
            if (!m.hasMatch())
                continue;
            const QString antes = m.captured(1), depois = m.captured(2);
            const auto acha = [&](std::initializer_list<const char *> nomes, bool nuaTambem) {
                for (const char *n : nomes)
                    if (colunas.contains(antes + QLatin1String(n) + depois))
                        return antes + QLatin1String(n) + depois;
                if (nuaTambem)
                    for (const char *n : nomes)
                        if (colunas.contains(QLatin1String(n)))
                            return QString::fromLatin1(n);
                return QString();
            };
            const QStringList grupo{
                acha({"EMPRESA_NOTA_FISCAL", "EMPRESA"}, true),
                acha({"REVENDA_NOTA_FISCAL", "REVENDA"}, true),
                acha({"NUMERO_NOTA_FISCAL", "NUMERO_NOTA", "NOTA_FISCAL", "NOTA"}, false),
                acha({"SERIE_NOTA_FISCAL", "SERIE_NOTA", "SERIE"}, false),
                acha({"TIPO_TRANSACAO", "TRANSACAO"}, false),
                c};
            if (!grupo.contains(QString()))
                chaves.append({tabela, grupo});
        }
    }
    return chaves;
}

// "where" the group holds the key given.
QString OndeChave(const TChaveNoEsquema &k, const QString &numero)
{
    return QStringLiteral(" where %1 = 1 and %2 = 1 and %3 = %4 and %5 = '1' and %6 = 'V21' "
                          "and %7 = 1")
        .arg(k.Colunas[0], k.Colunas[1], k.Colunas[2], numero, k.Colunas[3], k.Colunas[4],
             k.Colunas[5]);
}

// A row of `k.Tabela` that holds invoice 100/1/V21 counter 1 in the
// group's columns and, in every other column that must have a value, a
// made-up one of its declared type, different for each row made (`n`).
QString LinhaInventada(TSqliteDatabase &db, const TChaveNoEsquema &k, int n)
{
    TSqlResult info;
    db.ExecuteNative(QStringLiteral("select upper(name), upper(type), \"notnull\", pk from "
                                    "pragma_table_info(%1)")
                         .arg(Sq(k.Tabela)),
                     {}, &info);
    const QStringList chave{QStringLiteral("1"),   QStringLiteral("1"),     QStringLiteral("100"),
                            QStringLiteral("'1'"), QStringLiteral("'V21'"), QStringLiteral("1")};
    static const QRegularExpression tamanho(QStringLiteral("\\((\\d+)(?:,(\\d+))?\\)"));
    QStringList colunas, valores;
    for (const QVariantList &c : info.Rows) {
        const QString nome = c.value(0).toString(), tipo = c.value(1).toString();
        const qsizetype naChave = k.Colunas.indexOf(nome);
        if (naChave < 0 && c.value(2).toInt() == 0 && c.value(3).toInt() == 0)
            continue;
        colunas << nome;
        if (naChave >= 0) {
            valores << chave[naChave];
            continue;
        }
        // Within the declared length or precision.
        const QRegularExpressionMatch m = tamanho.match(tipo);
        const int digitos = m.hasMatch() ? m.captured(1).toInt() - m.captured(2).toInt() : 10;
        const QString numero = QString::number(n);
        const QString valor = numero.size() <= digitos ? numero : QStringLiteral("1");
        valores << (tipo.contains(QLatin1String("CHAR")) || tipo.contains(QLatin1String("TEXT"))
                        ? Sq(numero.size() <= digitos ? numero : QStringLiteral("Z"))
                        : valor);
    }
    return QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
        .arg(k.Tabela, colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
}

} // namespace

class TestTrocaNota : public QObject
{
    Q_OBJECT
    std::unique_ptr<TTrocaNotaTeste> t;

    // Everything under the old key, per table, without its key columns.
    QList<QStringList> ConteudoSemChave(const QString &serie, const QString &contador)
    {
        QList<QStringList> c;
        for (const TTabelaRef &r : TabelasDaNota())
            c << t->SemChave(r, QStringLiteral("100"), serie, QStringLiteral("V21"), contador);
        return c;
    }

private slots:
    void cleanup() { t.reset(); }

    void movesTheInvoiceAndEverythingThatRefersToIt_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("novaSerie");
        QTest::addColumn<QString>("novoContador");
        QTest::newRow("plain series") << "1"
                                      << ""
                                      << "";
        QTest::newRow("series with a quote") << "A'B"
                                             << "X'Y,Z"
                                             << "5";
        QTest::newRow("series with a comma") << "U,1"
                                             << ""
                                             << "3";
    }
    void movesTheInvoiceAndEverythingThatRefersToIt()
    {
        QFETCH(QString, serie);
        QFETCH(QString, novaSerie);
        QFETCH(QString, novoContador);
        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(serie));
        const QString ns = novaSerie.isEmpty() ? serie : novaSerie;
        const QString nc = novoContador.isEmpty() ? QStringLiteral("1") : novoContador;
        const QList<QStringList> antes = ConteudoSemChave(serie, QStringLiteral("1"));
        const QList<QStringList> outroContador = ConteudoSemChave(serie, QStringLiteral("2"));
        // Every table holds something to move.
        for (int i = 0; i < antes.size(); ++i)
            QVERIFY2(!antes[i].isEmpty(), TabelasDaNota()[i].Tabela);
        const int numero = t->ProximoNumeroLog();

        t->DigitaChave(serie);
        TTrocaNotaTeste::Digita(t->tela->edtNovaNota, QStringLiteral("300"));
        TTrocaNotaTeste::Digita(t->tela->edtNovaSerie, novaSerie);
        TTrocaNotaTeste::Digita(t->tela->edtNovoContador, novoContador);
        t->Clica(t->tela->btnGerar);

        QCOMPARE(t->Mensagens(), QStringList{QStringLiteral("Processo Encerrado")});
        QVERIFY(!t->tela->Erro);
        // What was not given of the new key was filled in and stays shown.
        QCOMPARE(t->tela->edtNovaSerie->text(), ns);
        QCOMPARE(t->tela->edtNovaTransacao->text(), QStringLiteral("V21"));
        QCOMPARE(t->tela->edtNovoContador->text(), nc);

        for (int i = 0; i < TabelasDaNota().size(); ++i) {
            const TTabelaRef &r = TabelasDaNota()[i];
            // Every row moved whole, every value exactly as it was...
            QCOMPARE(t->SemChave(r, QStringLiteral("300"), ns, QStringLiteral("V21"), nc),
                     antes[i]);
            // ...nothing is left under the old key...
            QCOMPARE(t->SemChave(r, QStringLiteral("100"), serie, QStringLiteral("V21"),
                                 QStringLiteral("1")),
                     QStringList());
            // ...or under a parking counter, and the other counter is untouched.
            QCOMPARE(t->Valor(QStringLiteral("select count(*) from %1 where %2 in (99999, 99998)")
                                  .arg(QLatin1String(r.Tabela), QLatin1String(r.Contador)))
                         .toInt(),
                     0);
            QCOMPARE(t->SemChave(r, QStringLiteral("100"), serie, QStringLiteral("V21"),
                                 QStringLiteral("2")),
                     outroContador[i]);
        }
        // The invoice that referred to the old key refers to the new one.
        QCOMPARE(t->Linhas(QStringLiteral("select NF_REFERENCIAL_NOTA, NF_REFERENCIAL_SERIE, "
                                          "NF_REFERENCIAL_TRANSACAO, NF_REFERENCIAL_CONTADOR from "
                                          "FAT_MOVIMENTO_CAPA where NUMERO_NOTA_FISCAL = 200")),
                 QStringList{QStringLiteral("300|%1|V21|%2").arg(ns, nc)});
        // One audit record with the four fields, changed or not.
        const QString n = QString::number(numero);
        const QString chave = QStringLiteral("1-1-300-%1-V21-%2-Calunor").arg(ns, nc);
        QCOMPARE(t->Cabecalhos(), QStringList{n + "|3|4|42|A|FAT_MOVIMENTO_CAPA"});
        QCOMPARE(t->Itens(),
                 (QStringList{n + "|NUMERO_NOTA_FISCAL|100|300|" + chave,
                              n + "|SERIE_NOTA_FISCAL|" + serie + "|" + ns + "|" + chave,
                              n + "|TIPO_TRANSACAO|V21|V21|" + chave,
                              n + "|CONTADOR|1|" + nc + "|" + chave}));

        // Pressed again with the same texts: the new key is taken now.
        const QStringList depois = t->Foto();
        t->Clica(t->tela->btnGerar);
        QCOMPARE(t->Mensagens(),
                 QStringList{QStringLiteral("Nova Nota fiscal informada já existe.")});
        QCOMPARE(t->Foto(), depois);
    }

    // The writes of a key change, as the server's trace holds them, in
    // their order: each as its verb, its table and the counter test that
    // ends its condition. The free-text lines move with the parked rows and
    // once more after them, and a second time before the parking for a
    // series with a comma; the relation tables move once more before the
    // old header goes.
    void theWritesRunInTheirOrder_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::newRow("plain series") << "1";
        QTest::newRow("series with a comma") << "U,1";
    }
    void theWritesRunInTheirOrder()
    {
        QFETCH(QString, serie);
        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(serie));
        t->conexao->HabilitaMonitor(true);
        t->DigitaChave(serie);
        TTrocaNotaTeste::Digita(t->tela->edtNovaNota, QStringLiteral("300"));
        t->Clica(t->tela->btnGerar);
        QCOMPARE(t->Mensagens(), QStringList{QStringLiteral("Processo Encerrado")});

        static const QRegularExpression escrita(
            QStringLiteral(R"(^(update|delete from)\s+(\w+)\s.*\s(\w+)\s*=\s*(\d+)\s*$)"),
            QRegularExpression::CaseInsensitiveOption |
                QRegularExpression::DotMatchesEverythingOption);
        QStringList feitas;
        for (const QString &sql : t->Comandos(QString())) {
            const QRegularExpressionMatch m = escrita.match(sql);
            if (!m.hasMatch() ||
                m.captured(2).startsWith(QLatin1String("GER_"), Qt::CaseInsensitive))
                continue;
            feitas << QStringLiteral("%1 %2 %3=%4")
                          .arg(m.captured(1).toLower(), m.captured(2).toLower(),
                               m.captured(3).toLower(), m.captured(4));
        }

        QStringList esperadas;
        const auto muda = [&](const char *tabela, const char *coluna, int contador) {
            esperadas << QStringLiteral("update %1 %2=%3")
                             .arg(QLatin1String(tabela), QLatin1String(coluna))
                             .arg(contador);
        };
        const auto apaga = [&](const char *tabela, int contador) {
            esperadas << QStringLiteral("delete from %1 contador=%2")
                             .arg(QLatin1String(tabela))
                             .arg(contador);
        };
        const char *const referencias[] = {
            "vwb_pedido_recebido",         "vei_retorno",
            "ofi_ficha_locacao",           "loc_contrato_movimento",
            "cmc_movimento_requisicao",    "vwb_pedido_terceiro",
            "vwb_pedido_pendente",         "fat_movimento_nfe",
            "fat_movimento_nfe_historico", "fat_nfe_evento",
            "fat_movimento_impostos",      "vei_pedido",
            "gma_relacao_pedido_nota",     "gma_relacao_solicitacao_nota",
            "fat_notas_vendedor",          "ofi_ficha_movimento"};
        const char *const maisReferencias[] = {"vwb_pedido",
                                               "vei_ficha_individual_veiculo",
                                               "vwb_venda_normal_nf",
                                               "vei_nota_frete",
                                               "fca_nfse",
                                               "fat_parametros_importacao_xml",
                                               "toy_recebimento_nfe",
                                               "jun_movimento_estoque",
                                               "sis_log_detalhado",
                                               "pec_mov_gest_descarte"};
        const char *const veiculo[] = {"contador_nfentrada", "contador_nfsaida",
                                       "contador_nffrete"};
        const std::pair<const char *, const char *> outras[] = {
            {"pec_armazenagem", "contador"},
            {"pec_peca_duas_tributacoes", "contador"},
            {"fat_movimento_item_referencia", "contador"},
            {"fat_movimento_item_referencia", "ref_contador"},
            {"ofi_orcamento_maistrib", "contador_e"},
            {"ofi_peca_os_maistrib", "contador_e"},
            {"pec_peca_balcao", "contador_e"},
            {"fat_movimento_item", "contador_referencial_armaz"},
            {"ofi_peca_os", "contador_referencial_armaz"},
            {"pec_peca_balcao", "contador_referencial_armaz"}};
        // Everything that points at the invoice, to the parking counter.
        for (const char *r : referencias)
            muda(r, "contador", 1);
        for (const char *c : veiculo)
            muda("vei_veiculo", c, 1);
        for (const char *r : maisReferencias)
            muda(r, "contador", 1);
        for (const auto &[tabela, coluna] : outras)
            muda(tabela, coluna, 1);
        // The new header and the invoice's own rows.
        muda("fat_movimento_capa", "contador", 99998);
        muda("fat_movimento_item", "contador", 1);
        if (serie.contains(u','))
            muda("fat_movimento_desc_livre", "contador", 1);
        muda("fat_movimento_veiculo", "contador", 1);
        muda("fat_movimento_servico", "contador", 1);
        // Invoice 200's reference, cleared and set again.
        muda("fat_movimento_capa", "contador", 1);
        muda("fat_movimento_capa", "contador", 1);
        muda("gma_relacao_pedido_nota", "contador", 1);
        muda("gma_relacao_solicitacao_nota", "contador", 1);
        // What was parked, to the new key.
        for (const char *r :
             {"ofi_ficha_locacao", "loc_contrato_movimento", "cmc_movimento_requisicao",
              "vwb_pedido_recebido", "vwb_pedido_terceiro", "vei_retorno", "vwb_pedido_pendente",
              "fat_movimento_nfe", "fat_movimento_nfe_historico", "fat_nfe_evento", "vei_pedido",
              "fat_notas_vendedor", "ofi_ficha_movimento"})
            muda(r, "contador", 99999);
        for (const char *c : veiculo)
            muda("vei_veiculo", c, 99999);
        for (const char *r : maisReferencias)
            muda(r, "contador", 99999);
        muda("fat_movimento_desc_livre", "contador", 1);
        muda("fat_movimento_impostos", "contador", 99999);
        muda("gma_relacao_pedido_nota", "contador", 99999);
        muda("gma_relacao_solicitacao_nota", "contador", 99999);
        muda("fat_movimento_desc_livre", "contador", 1);
        for (const auto &[tabela, coluna] : outras)
            muda(tabela, coluna, 99999);
        // The parked copies, the relation tables once more, the old header.
        for (const char *c :
             {"fat_movimento_desc_livre", "fat_movimento_item", "fat_movimento_veiculo",
              "fat_movimento_servico", "fat_movimento_capa"})
            apaga(c, 99999);
        muda("gma_relacao_pedido_nota", "contador", 1);
        muda("gma_relacao_solicitacao_nota", "contador", 1);
        apaga("fat_movimento_capa", 1);
        QCOMPARE(feitas, esperadas);
    }

    // The header's numbers go into its copies as the shortest text that
    // reads back as the same number: a decimal column of the database keeps
    // what it is written, and 10.289999999999999 is not 10.29 there.
    void headerNumbersAreCopiedInTheirShortestForm()
    {
        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(QStringLiteral("1"),
                          QStringLiteral("UPDATE FAT_MOVIMENTO_CAPA SET FATOR = 10.29 WHERE "
                                         "NUMERO_NOTA_FISCAL = 100;")));
        t->conexao->HabilitaMonitor(true);
        t->DigitaChave(QStringLiteral("1"));
        TTrocaNotaTeste::Digita(t->tela->edtNovaNota, QStringLiteral("300"));
        t->Clica(t->tela->btnGerar);
        QCOMPARE(t->Mensagens(), QStringList{QStringLiteral("Processo Encerrado")});

        const QStringList copias = t->Comandos(QStringLiteral("insert into fat_movimento_capa "));
        QCOMPARE(copias.size(), 2); // parked and new
        // FATOR (FLOAT, kept as given) ends the column list; PESO_LIQUIDO
        // (1.2345) stands before it.
        static const QRegularExpression fim(QStringLiteral(R"(, 1\.2345, 10\.29\)$)"));
        static const QRegularExpression longo(QStringLiteral(R"(\d\.\d{15,})"));
        for (const QString &sql : copias) {
            QVERIFY2(fim.match(sql).hasMatch(), qPrintable(sql.right(120)));
            QVERIFY2(!longo.match(sql).hasMatch(), qPrintable(sql.right(300)));
        }
        QCOMPARE(t->Valor(QStringLiteral("select FATOR from FAT_MOVIMENTO_CAPA where "
                                         "NUMERO_NOTA_FISCAL = 300"))
                     .toDouble(),
                 10.29);
    }

    // A new key that a foreign key refuses: the change goes back whole and
    // the user is told which reference would have been left without its
    // row.
    void aNewKeyAForeignKeyRefusesIsNamed()
    {
        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(QStringLiteral("1")));
        const QStringList antes = t->Foto();
        t->DigitaChave(QStringLiteral("1"));
        // No such transaction type: the stored-goods sale cannot follow.
        TTrocaNotaTeste::Digita(t->tela->edtNovaTransacao, QStringLiteral("X99"));
        t->Clica(t->tela->btnGerar);
        QCOMPARE(t->Mensagens(),
                 (QStringList{QStringLiteral("Erro ao efetuar troca: FOREIGN KEY constraint "
                                             "failed: PEC_ARMAZENAGEM (TIPO_TRANSACAO) não "
                                             "encontra a linha a que se refere em "
                                             "FAT_TIPO_TRANSACAO (TIPO_TRANSACAO)"),
                              QStringLiteral("Processo Encerrado")}));
        QVERIFY(t->tela->Erro);
        QCOMPARE(t->Foto(), antes);
        QVERIFY(!t->conexao->EmTransacao());
    }

    // Every table of the migrated schema whose rows name an invoice by its
    // key follows the invoice, so a table added later cannot be forgotten.
    // Each group of key columns gets a row of its own pointing at the
    // invoice (beside the seeded ones), and none may be left behind.
    void everyTableThatCarriesAnInvoiceKeyMoves()
    {
        // Groups the change leaves alone on purpose, as "TABLE.COUNTER
        // COLUMN", with the reason. None today.
        static const QList<QPair<QString, QString>> deixadas;

        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(QStringLiteral("1")));
        auto db = t->Banco();
        const QList<TChaveNoEsquema> chaves = ChavesDoEsquema(*db);
        QStringList nomes;
        for (const TChaveNoEsquema &k : chaves)
            nomes << k.Nome();
        // The walk finds each spelling of a key, and no number with a
        // series alone or a counter alone.
        for (const char *k :
             {"FAT_MOVIMENTO_CAPA.CONTADOR", "FAT_MOVIMENTO_CAPA.NF_REFERENCIAL_CONTADOR",
              "VEI_VEICULO.CONTADOR_NFENTRADA", "VEI_PEDIDO.CONTADOR", "PEC_PECA_BALCAO.CONTADOR_E",
              "OFI_PECA_OS.CONTADOR_REFERENCIAL_ARMAZ",
              "FAT_MOVIMENTO_ITEM_REFERENCIA.REF_CONTADOR"})
            QVERIFY2(nomes.contains(QLatin1String(k)), k);
        QVERIFY(!nomes.contains(QStringLiteral("FAT_MEIOSPAGAMENTO_TITULO.CONTADOR_FORMPAG")));
        QVERIFY(!nomes.contains(QStringLiteral("GER_AGENDAMENTO.CONTADOR")));
        const auto vei = std::find_if(chaves.begin(), chaves.end(), [](const TChaveNoEsquema &k) {
            return k.Nome() == u"VEI_PEDIDO.CONTADOR";
        });
        QCOMPARE(vei->Colunas[1], QStringLiteral("REVENDA_NOTA_FISCAL"));
        QStringList deixar;
        for (const auto &[nome, motivo] : deixadas) {
            QVERIFY2(nomes.contains(nome),
                     qPrintable(nome + QStringLiteral(" is no invoice key any more")));
            QVERIFY2(!motivo.isEmpty(), qPrintable(nome));
            deixar << nome;
        }

        // Foreign keys off on this connection only: the made-up rows need no
        // customer or item of their own, and the change touches only their
        // key columns.
        db->ExecuteNative(QStringLiteral("PRAGMA foreign_keys = OFF"));
        int n = 700;
        for (const TChaveNoEsquema &k : chaves)
            if (!deixar.contains(k.Nome()))
                db->ExecuteNative(LinhaInventada(*db, k, ++n));
        QHash<QString, int> antes;
        for (const TChaveNoEsquema &k : chaves) {
            const int linhas =
                t->Valor(QStringLiteral("select count(*) from ") + k.Tabela + OndeChave(k, "100"))
                    .toInt();
            QVERIFY2(linhas > 0 || deixar.contains(k.Nome()), qPrintable(k.Nome()));
            antes.insert(k.Nome(), linhas);
        }

        t->DigitaChave(QStringLiteral("1"));
        TTrocaNotaTeste::Digita(t->tela->edtNovaNota, QStringLiteral("300"));
        t->Clica(t->tela->btnGerar);
        QCOMPARE(t->Mensagens(), QStringList{QStringLiteral("Processo Encerrado")});

        for (const TChaveNoEsquema &k : chaves) {
            if (deixar.contains(k.Nome()))
                continue;
            const QString conta = QStringLiteral("select count(*) from ") + k.Tabela;
            QVERIFY2(t->Valor(conta + OndeChave(k, "100")).toInt() == 0,
                     qPrintable(k.Nome() + QStringLiteral(" still points at the old key")));
            QVERIFY2(t->Valor(conta + OndeChave(k, "300")).toInt() == antes.value(k.Nome()),
                     qPrintable(k.Nome() + QStringLiteral(" did not reach the new key whole")));
        }
    }

    // The parking copies of an invoice's lines go in the form the session's
    // kind of database accepts: Oracle a query over DUAL, SQL Server rows
    // after VALUES, a few rows a statement; any other kind one row a
    // statement. Each row carries its own values either way.
    void copiesGoInTheFormOfEachDatabaseKind_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("inicioLinhas");
        QTest::addColumn<QString>("entreLinhas");
        QTest::addColumn<QString>("fimLinhas");
        QTest::addColumn<int>("comandos");
        QTest::newRow("Oracle") << "ORACLE"
                                << " select "
                                << " from dual union all select "
                                << " from dual" << 2;
        QTest::newRow("SQL Server") << "SQLSERVER"
                                    << " values ("
                                    << "), ("
                                    << ")" << 2;
        QTest::newRow("another kind") << "INTERBASE"
                                      << " values ("
                                      << ""
                                      << ")" << 12;
    }
    void copiesGoInTheFormOfEachDatabaseKind()
    {
        QFETCH(QString, banco);
        QFETCH(QString, inicioLinhas);
        QFETCH(QString, entreLinhas);
        QFETCH(QString, fimLinhas);
        QFETCH(int, comandos);
        t = std::make_unique<TTrocaNotaTeste>();
        // Without dates, whose literals differ from kind to kind.
        QVERIFY(t->Inicia(QStringLiteral("1"),
                          QStringLiteral("UPDATE FAT_MOVIMENTO_CAPA SET DTA_DOCUMENTO = NULL;")));
        t->aplicacao->SetBancoDados(banco);
        t->conexao->HabilitaMonitor(true);
        t->DigitaChave(QStringLiteral("1"));
        TTrocaNotaTeste::Digita(t->tela->edtNovaNota, QStringLiteral("300"));
        t->Clica(t->tela->btnGerar);
        QCOMPARE(t->Mensagens(), QStringList{QStringLiteral("Processo Encerrado")});

        QStringList campos;
        for (const QString &c :
             t->Linhas(QStringLiteral("select name from pragma_table_info('FAT_MOVIMENTO_ITEM')")))
            campos << c;
        const QString inicio = QStringLiteral("insert into fat_movimento_item (%1)")
                                   .arg(campos.join(QStringLiteral(", ")));
        const QStringList copias = t->Comandos(QStringLiteral("insert into fat_movimento_item "));
        QCOMPARE(copias.size(), comandos);
        QStringList linhas;
        for (const QString &sql : copias) {
            QVERIFY2(sql.startsWith(inicio + inicioLinhas) && sql.endsWith(fimLinhas),
                     qPrintable(sql.left(300)));
            const QString meio =
                sql.mid(inicio.size() + inicioLinhas.size(),
                        sql.size() - inicio.size() - inicioLinhas.size() - fimLinhas.size());
            linhas << (entreLinhas.isEmpty() ? QStringList{meio} : meio.split(entreLinhas));
        }
        // The twelve items parked in order, each with its own line number.
        QCOMPARE(linhas.size(), 12);
        for (int i = 0; i < linhas.size(); ++i)
            QVERIFY2(linhas[i].startsWith(
                         QStringLiteral("1, 1, 100, '1', 'V21', 99999, %1, 1000, ").arg(i + 1)),
                     qPrintable(linhas[i]));
        // No other kind is sent Oracle's form.
        if (banco != u"ORACLE")
            for (const QString &sql : t->Comandos(QStringLiteral("insert into ")))
                QVERIFY2(!sql.contains(QLatin1String(" from dual"), Qt::CaseInsensitive),
                         qPrintable(sql.left(300)));
        QCOMPARE(t->Valor(QStringLiteral("select count(*) from FAT_MOVIMENTO_ITEM where "
                                         "NUMERO_NOTA_FISCAL = 300"))
                     .toInt(),
                 12);
    }

    void aFailureAnywhereLeavesEveryTableAsItWas_data()
    {
        QTest::addColumn<QString>("gatilho");
        QTest::addColumn<QString>("erro");
        // Early: the parking copy of an item.
        QTest::newRow("item copy")
            << "CREATE TRIGGER FALHA BEFORE INSERT ON FAT_MOVIMENTO_ITEM WHEN NEW.CONTADOR = 99999 "
               "BEGIN SELECT RAISE(ABORT, 'copia do item recusada'); END;"
            << "copia do item recusada";
        // Middle: a referring table moved to the new key.
        QTest::newRow("referring row moved")
            << "CREATE TRIGGER FALHA BEFORE UPDATE ON VWB_PEDIDO_TERCEIRO WHEN "
               "NEW.NUMERO_NOTA_FISCAL "
               "= 300 BEGIN SELECT RAISE(ABORT, 'pedido de terceiro recusado'); END;"
            << "pedido de terceiro recusado";
        // A part tied to the invoice as its incoming line.
        QTest::newRow("counter part moved")
            << "CREATE TRIGGER FALHA BEFORE UPDATE ON PEC_PECA_BALCAO WHEN "
               "NEW.NUMERO_NOTA_FISCAL_E "
               "= 300 BEGIN SELECT RAISE(ABORT, 'peca de balcao recusada'); END;"
            << "peca de balcao recusada";
        // The audit record, written after the header moved.
        QTest::newRow("audit record")
            << "CREATE TRIGGER FALHA BEFORE INSERT ON GER_LOG_CADASTROS_ITENS WHEN NEW.CAMPO = "
               "'CONTADOR' BEGIN SELECT RAISE(ABORT, 'auditoria recusada'); END;"
            << "auditoria recusada";
        // The final delete of the old header.
        QTest::newRow("final delete")
            << "CREATE TRIGGER FALHA BEFORE DELETE ON FAT_MOVIMENTO_CAPA WHEN OLD.CONTADOR = 1 AND "
               "OLD.NUMERO_NOTA_FISCAL = 100 BEGIN SELECT RAISE(ABORT, 'exclusao recusada'); END;"
            << "exclusao recusada";
        // Statements that succeed without touching the header: the count
        // after them catches it.
        QTest::newRow("header move touching nothing")
            << "CREATE TRIGGER FALHA BEFORE UPDATE ON FAT_MOVIMENTO_CAPA WHEN OLD.CONTADOR = 99998 "
               "BEGIN SELECT RAISE(IGNORE); END;"
            << "não foi movida";
        QTest::newRow("final delete touching nothing")
            << "CREATE TRIGGER FALHA BEFORE DELETE ON FAT_MOVIMENTO_CAPA WHEN OLD.CONTADOR = 1 AND "
               "OLD.NUMERO_NOTA_FISCAL = 100 BEGIN SELECT RAISE(IGNORE); END;"
            << "não foi excluída";
    }
    void aFailureAnywhereLeavesEveryTableAsItWas()
    {
        QFETCH(QString, gatilho);
        QFETCH(QString, erro);
        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(QStringLiteral("1"), gatilho));
        const QStringList antes = t->Foto();

        t->DigitaChave(QStringLiteral("1"));
        TTrocaNotaTeste::Digita(t->tela->edtNovaNota, QStringLiteral("300"));
        t->Clica(t->tela->btnGerar);

        const QStringList m = t->Mensagens();
        QCOMPARE(m.size(), 2);
        QVERIFY2(m[0].startsWith(QStringLiteral("Erro ao efetuar troca: ")) && m[0].contains(erro),
                 qPrintable(m[0]));
        QCOMPARE(m[1], QStringLiteral("Processo Encerrado"));
        QVERIFY(t->tela->Erro);
        QCOMPARE(t->Foto(), antes);
        QVERIFY(!t->conexao->EmTransacao());
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QStringList>("chave"); // number, series, type, counter
        QTest::addColumn<QStringList>("nova");  // number, series, type, counter
        QTest::addColumn<QString>("mensagem");
        const QString todos = QStringLiteral("Todos os dados da nota devem ser informados.");
        QTest::newRow("no series")
            << QStringList{"100", "", "V21", "1"} << QStringList{"300", "", "", ""} << todos;
        QTest::newRow("no counter")
            << QStringList{"100", "1", "V21", ""} << QStringList{"300", "", "", ""} << todos;
        QTest::newRow("nothing new")
            << QStringList{"100", "1", "V21", "1"} << QStringList{"", "", "", ""}
            << QStringLiteral("Nova Nota, Série, Transação ou Contador devem ser informados.");
        QTest::newRow("same key") << QStringList{"100", "1", "V21", "1"}
                                  << QStringList{"", "", "", "1"}
                                  << QStringLiteral("Nova Nota fiscal informada já existe.");
        // The new key is taken by an invoice of any status.
        QTest::newRow("taken by a cancelled invoice")
            << QStringList{"100", "1", "V21", "1"} << QStringList{"150", "", "", ""}
            << QStringLiteral("Nova Nota fiscal informada já existe.");
        QTest::newRow("cancelled invoice")
            << QStringList{"150", "1", "V21", "1"} << QStringList{"301", "", "", ""}
            << QStringLiteral("Nota fiscal informada não encontrada.");
        QTest::newRow("no such invoice")
            << QStringList{"100", "1", "V21", "7"} << QStringList{"301", "", "", ""}
            << QStringLiteral("Nota fiscal informada não encontrada.");
        const QString reservado =
            QStringLiteral("Os contadores 99999 e 99998 são reservados para a troca e não podem "
                           "ser usados.");
        QTest::newRow("new counter 99999")
            << QStringList{"100", "1", "V21", "1"} << QStringList{"", "", "", "99999"} << reservado;
        QTest::newRow("new counter 99998")
            << QStringList{"100", "1", "V21", "1"} << QStringList{"", "", "", "99998"} << reservado;
        QTest::newRow("current counter 99999") << QStringList{"100", "1", "V21", "99999"}
                                               << QStringList{"300", "", "", ""} << reservado;
    }
    void refusalsWriteNothing()
    {
        QFETCH(QStringList, chave);
        QFETCH(QStringList, nova);
        QFETCH(QString, mensagem);
        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(QStringLiteral("1"),
                          QStringLiteral("INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, "
                                         "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, "
                                         "CONTADOR, STATUS) VALUES (1, 1, 150, '1', 'V21', 1, "
                                         "'C');")));
        const QStringList antes = t->Foto();
        t->DigitaChave(chave[1], chave[3], chave[0], chave[2]);
        TTrocaNotaTeste::Digita(t->tela->edtNovaNota, nova[0]);
        TTrocaNotaTeste::Digita(t->tela->edtNovaSerie, nova[1]);
        TTrocaNotaTeste::Digita(t->tela->edtNovaTransacao, nova[2]);
        TTrocaNotaTeste::Digita(t->tela->edtNovoContador, nova[3]);
        t->Clica(t->tela->btnGerar);
        QCOMPARE(t->Mensagens(), QStringList{mensagem});
        QCOMPARE(t->Foto(), antes);
        QVERIFY(!t->conexao->EmTransacao());
    }

    // A number of digits that no integer holds is named as too large, not
    // taken for a missing value; nothing is written.
    void aNumberTooLargeIsNamed_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        const QString vinte = QStringLiteral("12345678901234567890");
        QTest::newRow("new number, 20 digits")
            << "edtNovaNota" << vinte
            << QStringLiteral("O número informado em \"Nova Nota Fiscal\" é grande demais.");
        QTest::newRow("new number, just past the largest integer")
            << "edtNovaNota"
            << "9223372036854775808"
            << QStringLiteral("O número informado em \"Nova Nota Fiscal\" é grande demais.");
        QTest::newRow("new counter")
            << "edtNovoContador" << vinte
            << QStringLiteral("O número informado em \"Novo Contador\" é grande demais.");
        QTest::newRow("current number")
            << "edtNota" << vinte
            << QStringLiteral("O número informado em \"Nota Fiscal\" é grande demais.");
        QTest::newRow("company") << "edtEmpresa" << vinte
                                 << QStringLiteral(
                                        "O número informado em \"Empresa\" é grande demais.");
    }
    void aNumberTooLargeIsNamed()
    {
        QFETCH(QString, edit);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(QStringLiteral("1")));
        const QStringList antes = t->Foto();
        t->DigitaChave(QStringLiteral("1"));
        TTrocaNotaTeste::Digita(t->tela->edtNovaNota, QStringLiteral("300"));
        auto *e = t->tela->findChild<QLineEdit *>(edit);
        QVERIFY(e);
        TTrocaNotaTeste::Digita(e, texto);
        QCOMPARE(e->text(), texto);
        t->Clica(t->tela->btnGerar);
        QCOMPARE(t->Mensagens(), QStringList{mensagem});
        QCOMPARE(t->Foto(), antes);
        QVERIFY(!t->conexao->EmTransacao());
    }

    void editsTakeWhatTheUserMayType()
    {
        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(QStringLiteral("1")));
        TTrocaNotaTeste::Digita(t->tela->edtNota, QStringLiteral("1a2-3"));
        QCOMPARE(t->tela->edtNota->text(), QStringLiteral("123"));
        TTrocaNotaTeste::Digita(t->tela->edtTransacao, QStringLiteral("v2a"));
        QCOMPARE(t->tela->edtTransacao->text(), QStringLiteral("V2A"));
        TTrocaNotaTeste::Digita(t->tela->edtNovaTransacao, QStringLiteral("s21"));
        QCOMPARE(t->tela->edtNovaTransacao->text(), QStringLiteral("S21"));
        TTrocaNotaTeste::Digita(t->tela->edtSerie, QStringLiteral("u,1'"));
        QCOMPARE(t->tela->edtSerie->text(), QStringLiteral("u,1'"));
        TTrocaNotaTeste::Digita(t->tela->edtContato, QStringLiteral("x7"));
        QCOMPARE(t->tela->edtContato->text(), QStringLiteral("7"));
        // "Sair" closes and frees the screen.
        QTest::mouseClick(t->tela->btnSair, Qt::LeftButton);
        QTRY_VERIFY(t->tela.isNull());
    }

    // Another session renumbers the same invoice while this one waits for
    // the write lock: this one then finds the invoice gone and changes
    // nothing; no key is doubled and nothing is left parked.
    void twoSessionsRenumberingTheSameInvoice()
    {
        t = std::make_unique<TTrocaNotaTeste>();
        QVERIFY(t->Inicia(QStringLiteral("1")));
        QSemaphore travado;
        QString erroOutra;
        std::unique_ptr<QThread> outra(QThread::create([&] {
            auto db = t->Banco();
            const auto executa = [&](const QString &sql) {
                if (!erroOutra.isEmpty())
                    return;
                try {
                    db->ExecuteNative(sql);
                } catch (const std::exception &e) {
                    erroOutra = sql + u' ' + QString::fromUtf8(e.what());
                }
            };
            executa(QStringLiteral("BEGIN IMMEDIATE"));
            executa(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
            travado.release();
            // Gives this session's click time to reach the lock.
            QThread::msleep(300);
            for (const TTabelaRef &r : TabelasDaNota())
                executa(QStringLiteral("update %1 set %2 = 400 where %2 = 100 and %3 = 1")
                            .arg(QLatin1String(r.Tabela), QLatin1String(r.Numero),
                                 QLatin1String(r.Contador)));
            executa(QStringLiteral("update FAT_MOVIMENTO_CAPA set NF_REFERENCIAL_NOTA = 400 where "
                                   "NF_REFERENCIAL_NOTA = 100"));
            executa(QStringLiteral("COMMIT"));
        }));
        outra->start();
        QVERIFY(travado.tryAcquire(1, 10000));

        t->DigitaChave(QStringLiteral("1"));
        TTrocaNotaTeste::Digita(t->tela->edtNovaNota, QStringLiteral("300"));
        t->Clica(t->tela->btnGerar);
        QVERIFY(outra->wait(20000));
        QVERIFY2(erroOutra.isEmpty(), qPrintable(erroOutra));

        QCOMPARE(t->Mensagens(),
                 QStringList{QStringLiteral("Nota fiscal informada não encontrada.")});
        QCOMPARE(t->Linhas(QStringLiteral("select NUMERO_NOTA_FISCAL, CONTADOR from "
                                          "FAT_MOVIMENTO_CAPA where NUMERO_NOTA_FISCAL in (100, "
                                          "300, 400) order by 1, 2")),
                 (QStringList{"100|2", "400|1"}));
        QCOMPARE(t->Valor(QStringLiteral("select count(*) from FAT_MOVIMENTO_ITEM where CONTADOR "
                                         "in (99999, 99998) or NUMERO_NOTA_FISCAL = 300"))
                     .toInt(),
                 0);
        QCOMPARE(t->Cabecalhos(), QStringList());
    }
};

OMBRIL_TEST(TestTrocaNota)
#include "tst_TrocaNota.moc"
