/*
 * Builds the SQL that seeds one invoice under two counters, with every row that points at it, and
 * drives the invoice screen against that data. TabelasDaNota lists each table and column set that
 * holds an invoice key. SeedNota and SeedItemArmazenagem return INSERT text that
 * TTrocaNotaTeste::Inicia joins, after two header column additions, and hands to IniciaLog before
 * it opens the form. Inicia must run before any helper that reaches the form through `tela`. The
 * rest types into the form's edits, clicks its buttons, collects dialog texts, dumps whole tables,
 * reads the SQL trace files and lists a table's rows without their key columns, so that states
 * before and after an action can be compared.
 */
#pragma once

#include "../connection/LogTeste.h"
#include "Unit1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <memory>

// The invoice screen on a real server: the program's start-up as far as the
// audit needs it (TLogTeste), one issued invoice 1-1-100/<series>/V21
// counter 1 with twelve items, a free-text line, a vehicle and a service,
// beside it counter 2 of the same number, and a row pointing at each of the
// two counters in every table that refers to an invoice; invoice 200
// refers to counter 1 through its NF_REFERENCIAL_ columns.

// A table that refers to an invoice, with the columns that hold the key.
struct TTabelaRef {
    // Name of the table that holds the reference.
    const char *Tabela;
    // Column names for the invoice number, series, transaction and counter, in the same order as
    // the key text `k` built in SeedNota.
    const char *Numero, *Serie, *Transacao, *Contador;
};

// Built once, on the first call, through a function-local static, and shared by every later call.
// A table may appear more than once, once per column set: VEI_VEICULO three times, and
// FAT_MOVIMENTO_ITEM, FAT_MOVIMENTO_ITEM_REFERENCIA and PEC_PECA_BALCAO twice each.
inline const QList<TTabelaRef> &TabelasDaNota()
{
    static const QList<TTabelaRef> tabelas = [] {
        QList<TTabelaRef> t;
        // The 31 tables that name the invoice through the plain NUMERO_NOTA_FISCAL,
        // SERIE_NOTA_FISCAL, TIPO_TRANSACAO and CONTADOR columns.
        for (const char *nome : {"FAT_MOVIMENTO_CAPA",
                                 "FAT_MOVIMENTO_ITEM",
                                 "FAT_MOVIMENTO_DESC_LIVRE",
                                 "FAT_MOVIMENTO_VEICULO",
                                 "FAT_MOVIMENTO_SERVICO",
                                 "VWB_PEDIDO_RECEBIDO",
                                 "VEI_RETORNO",
                                 "OFI_FICHA_LOCACAO",
                                 "LOC_CONTRATO_MOVIMENTO",
                                 "CMC_MOVIMENTO_REQUISICAO",
                                 "VWB_PEDIDO_TERCEIRO",
                                 "VWB_PEDIDO_PENDENTE",
                                 "FAT_MOVIMENTO_NFE",
                                 "FAT_MOVIMENTO_NFE_HISTORICO",
                                 "FAT_NFE_EVENTO",
                                 "FAT_MOVIMENTO_IMPOSTOS",
                                 "VEI_PEDIDO",
                                 "GMA_RELACAO_PEDIDO_NOTA",
                                 "GMA_RELACAO_SOLICITACAO_NOTA",
                                 "FAT_NOTAS_VENDEDOR",
                                 "OFI_FICHA_MOVIMENTO",
                                 "VWB_PEDIDO",
                                 "VEI_FICHA_INDIVIDUAL_VEICULO",
                                 "VWB_VENDA_NORMAL_NF",
                                 "VEI_NOTA_FRETE",
                                 "FCA_NFSE",
                                 "FAT_PARAMETROS_IMPORTACAO_XML",
                                 "TOY_RECEBIMENTO_NFE",
                                 "JUN_MOVIMENTO_ESTOQUE",
                                 "SIS_LOG_DETALHADO",
                                 "PEC_MOV_GEST_DESCARTE"})
            t.append(
                {nome, "NUMERO_NOTA_FISCAL", "SERIE_NOTA_FISCAL", "TIPO_TRANSACAO", "CONTADOR"});
        // VEI_VEICULO refers to invoices through three separate column groups (entry, exit,
        // freight), so each group is its own entry.
        t.append({"VEI_VEICULO", "NUMERO_NOTA_NFENTRADA", "SERIE_NOTA_NFENTRADA",
                  "TIPO_TRANSACAO_NFENTRADA", "CONTADOR_NFENTRADA"});
        t.append({"VEI_VEICULO", "NUMERO_NOTA_NFSAIDA", "SERIE_NOTA_FISCAL_NFSAIDA",
                  "TIPO_TRANSACAO_NFSAIDA", "CONTADOR_NFSAIDA"});
        t.append({"VEI_VEICULO", "NUMERO_NOTA_FISCAL_NFFRETE", "SERIE_NOTA_FISCAL_NFFRETE",
                  "TIPO_TRANSACAO_NFFRETE", "CONTADOR_NFFRETE"});
        // Stored-goods sales, lines of parts under two taxations and the
        // item references to them, and what points at those.
        for (const char *nome :
             {"PEC_ARMAZENAGEM", "PEC_PECA_DUAS_TRIBUTACOES", "FAT_MOVIMENTO_ITEM_REFERENCIA"})
            t.append(
                {nome, "NUMERO_NOTA_FISCAL", "SERIE_NOTA_FISCAL", "TIPO_TRANSACAO", "CONTADOR"});
        // The same table as the previous loop, now through its REF_ columns, which point at the
        // referenced invoice rather than the row's own.
        t.append({"FAT_MOVIMENTO_ITEM_REFERENCIA", "REF_NUMERO_NOTA_FISCAL",
                  "REF_SERIE_NOTA_FISCAL", "REF_TIPO_TRANSACAO", "REF_CONTADOR"});
        // Tables whose invoice columns carry the _E suffix.
        for (const char *nome :
             {"OFI_ORCAMENTO_MAISTRIB", "OFI_PECA_OS_MAISTRIB", "PEC_PECA_BALCAO"})
            t.append({nome, "NUMERO_NOTA_FISCAL_E", "SERIE_NOTA_FISCAL_E", "TIPO_TRANSACAO_E",
                      "CONTADOR_E"});
        // Rows that name a stored-goods sale through the *_REFERENCIAL_ARMAZ columns.
        for (const char *nome : {"FAT_MOVIMENTO_ITEM", "OFI_PECA_OS", "PEC_PECA_BALCAO"})
            t.append({nome, "NOTA_FISCAL_REFERENCIAL_ARMAZ", "SERIE_REFERENCIAL_ARMAZ",
                      "TRANSACAO_REFERENCIAL_ARMAZ", "CONTADOR_REFERENCIAL_ARMAZ"});
        return t;
    }();
    return tabelas;
}

// A text as an SQLite literal.
inline QString Sq(const QString &s)
{
    // Works on a copy, so the caller's string is left as it is. Each single quote is doubled and
    // the result wrapped in quotes: O'Neil becomes 'O''Neil'.
    return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The rows of the invoice and of everything that refers to it, for the
// invoice 100 of series `serie` and counter `contador`; `id` keeps the
// referring rows of different counters apart.
inline QString SeedNota(const QString &serie, int contador, int id)
{
    const QString s = Sq(serie);
    // The four key values in column order. For example, series "A" and counter 2 give 100, 'A',
    // 'V21', 2. Every INSERT below puts this text where the four key columns stand.
    const QString k = QStringLiteral("100, %1, 'V21', %2").arg(s).arg(contador);
    QString sql;
    // Values that a comma-joined or two-decimal copy would spoil: a text
    // with a comma, a quote and a line break, four decimals, a date-time.
    sql += QStringLiteral(
               "INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
               "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE, CONTATO, OPERACAO, "
               "MODALIDADE, DTA_DOCUMENTO, TOT_SERVICOS, NFE_CHAVE_ACESSO, PESO_LIQUIDO, FATOR) "
               "VALUES (1, 1, %1, 'F', 501, 1, 5102, 'VN', julianday('2026-01-05 10:30:15'), "
               "10.25, 'a, b ''c''' || char(10) || 'd', 1.2345, 0.1);\n")
               .arg(k);
    // ORDEM runs 1 to 12. Each row gets `k`, then the order, then the same stock item, quantity
    // and price.
    for (int ordem = 1; ordem <= 12; ++ordem) // more than one batch of copies
        sql +=
            QStringLiteral("INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                           "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, "
                           "QUANTIDADE, PRECO_UNITARIO) VALUES (1, 1, %1, %2, 1000, 1.2345, "
                           "33.3333);\n")
                .arg(k)
                .arg(ordem);
    // The free-text line carries CR LF and double quotes. Only the vehicle row takes the second
    // argument, 7000 + id, so the two counters' vehicles differ (7001 and 7002).
    sql +=
        QStringLiteral("INSERT INTO FAT_MOVIMENTO_DESC_LIVRE (EMPRESA, REVENDA, "
                       "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ORDEM, "
                       "DESCRICAO, QUANTIDADE) VALUES (1, 1, %1, 1, 'Tapete, \"luxo\" ''A''' || "
                       "char(13) || char(10) || 'x', 0.0001);\n"
                       "INSERT INTO FAT_MOVIMENTO_VEICULO (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                       "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, VEICULO, VAL_CUSTO, "
                       "VAL_VENDA) VALUES (1, 1, %1, %2, 82000.5, 95500);\n"
                       "INSERT INTO FAT_MOVIMENTO_SERVICO (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                       "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ORDEM, SERVICO, DESCRICAO, "
                       "VAL_SERVICO) VALUES (1, 1, %1, 1, 31, 'Revisão', 350.75);\n")
            .arg(k)
            .arg(7000 + id);
    // Each referring table's own key columns, with their values. A %1 in Valores becomes `id`, so
    // counter 1 and counter 2 rows get different own keys. For example, LOC_CONTRATO_MOVIMENTO
    // with id 2 gets CONTRATO 2, SEQUENCIA 1.
    const struct {
        const char *Tabela, *Proprias, *Valores;
    } refs[] = {{"VWB_PEDIDO_RECEBIDO", "PEDIDO", "%1"},
                {"VEI_RETORNO", "RETORNO", "%1"},
                {"OFI_FICHA_LOCACAO", "FICHA_LOCACAO", "%1"},
                {"LOC_CONTRATO_MOVIMENTO", "CONTRATO, SEQUENCIA", "%1, 1"},
                {"CMC_MOVIMENTO_REQUISICAO", "REQUISICAO", "%1"},
                {"VWB_PEDIDO_TERCEIRO", "PEDIDO", "%1"},
                {"VWB_PEDIDO_PENDENTE", "PEDIDO", "%1"},
                {"FAT_MOVIMENTO_NFE", "CHAVE_ACESSO", "'chave %1'"},
                {"FAT_MOVIMENTO_NFE_HISTORICO", "SEQUENCIA, MENSAGEM", "1, 'a, b'"},
                {"FAT_NFE_EVENTO", "SEQUENCIA_EVENTO", "1"},
                {"FAT_MOVIMENTO_IMPOSTOS", "IMPOSTO, VAL_IMPOSTO", "'ICMS', 12.34"},
                {"GMA_RELACAO_PEDIDO_NOTA", "PEDIDO", "%1"},
                {"GMA_RELACAO_SOLICITACAO_NOTA", "SOLICITACAO", "%1"},
                {"FAT_NOTAS_VENDEDOR", "VENDEDOR", "%1"},
                {"OFI_FICHA_MOVIMENTO", "FICHA, SEQUENCIA", "%1, 1"},
                {"VWB_PEDIDO", "PEDIDO", "%1"},
                {"VEI_FICHA_INDIVIDUAL_VEICULO", "FICHA", "%1"},
                {"VWB_VENDA_NORMAL_NF", "PEDIDO", "%1"},
                {"VEI_NOTA_FRETE", "NOTA_FRETE", "%1"},
                {"FCA_NFSE", "NUMERO_NFSE", "%1"},
                {"FAT_PARAMETROS_IMPORTACAO_XML", "IMPORTACAO", "%1"},
                {"TOY_RECEBIMENTO_NFE", "RECEBIMENTO", "%1"},
                {"JUN_MOVIMENTO_ESTOQUE", "MOVIMENTO", "%1"},
                {"SIS_LOG_DETALHADO", "LOG_DETALHADO", "%1"},
                {"PEC_MOV_GEST_DESCARTE", "MOVIMENTO", "%1"}};
    // Arguments fill the table name, its own columns, its own values, and then the invoice key
    // `k`.
    for (const auto &r : refs)
        sql +=
            QStringLiteral("INSERT INTO %1 (EMPRESA, REVENDA, %2, NUMERO_NOTA_FISCAL, "
                           "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR) VALUES (1, 1, %3, %4);\n")
                .arg(QLatin1String(r.Tabela), QLatin1String(r.Proprias),
                     QString::fromLatin1(r.Valores).arg(id), k);
    // The order sits in store 2 while its REVENDA_NOTA_FISCAL names store 1. The invoice's store
    // is therefore its own column here, not the row's REVENDA.
    sql += QStringLiteral("INSERT INTO VEI_PEDIDO (EMPRESA, REVENDA, PEDIDO, REVENDA_NOTA_FISCAL, "
                          "NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR) VALUES "
                          "(1, 2, %1, 1, %2);\n")
               .arg(id)
               .arg(k);
    // One vehicle bought, one sold and one carried on this invoice.
    const char *grupos[] = {"NFENTRADA|NUMERO_NOTA_NFENTRADA|SERIE_NOTA_NFENTRADA|TIPO_TRANSACAO_"
                            "NFENTRADA|CONTADOR_NFENTRADA",
                            "NFSAIDA|NUMERO_NOTA_NFSAIDA|SERIE_NOTA_FISCAL_NFSAIDA|TIPO_TRANSACAO_"
                            "NFSAIDA|CONTADOR_NFSAIDA",
                            "NFFRETE|NUMERO_NOTA_FISCAL_NFFRETE|SERIE_NOTA_FISCAL_NFFRETE|TIPO_"
                            "TRANSACAO_NFFRETE|CONTADOR_NFFRETE"};
    // Pre-incremented inside the loop, so vehicles get id*10 + 1 to + 3. With id 2 they are 21, 22
    // and 23, and the two counters never collide.
    int veiculo = id * 10;
    for (const char *g : grupos) {
        // Field 0 is the suffix of the EMPRESA_/REVENDA_ columns. Fields 1 to 4 are the key
        // columns in the order of `k`.
        const QStringList c = QString::fromLatin1(g).split(u'|');
        sql += QStringLiteral("INSERT INTO VEI_VEICULO (VEICULO, EMPRESA_%1, REVENDA_%1, %2, %3, "
                              "%4, %5) VALUES (%6, 1, 1, %7);\n")
                   .arg(c[0], c[1], c[2], c[3], c[4], QString::number(++veiculo), k);
    }
    // The invoice as a stored-goods sale and as the incoming line of a part
    // under two taxations, its item's reference to another invoice's line,
    // and the workshop and counter parts that point at it through those.
    const QString item = QString::number(5000 + id);
    // Placeholders: %1 is the key, %2 the stock item, %3 the id. The first reference row has this
    // invoice's order 1 pointing at invoice 900 series '9'. The second has invoice 200, order
    // `id`, pointing back at this invoice through the REF_ columns.
    sql += QStringLiteral(
               "INSERT INTO PEC_ARMAZENAGEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
               "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ITEM_ESTOQUE, DTA_VENDA, "
               "QTDE_VENDIDA, CLIENTE) VALUES (1, 1, %1, %2, julianday('2026-01-05 10:30:15'), "
               "2.5, 501);\n"
               "INSERT INTO PEC_PECA_DUAS_TRIBUTACOES (EMPRESA, REVENDA, ITEM_ESTOQUE, "
               "OPERACAO_ENTRADA_SAIDA, NUMERO_NOTA_FISCAL, SERIE_NOTA_FISCAL, TIPO_TRANSACAO, "
               "CONTADOR, ORDEM_ITEM_NF, QTDE_NOTA, QTDE_SALDO, STATUS) VALUES (1, 1, %2, 'E', "
               "%1, 1, 3, 1.5, 'F');\n"
               "INSERT INTO FAT_MOVIMENTO_ITEM_REFERENCIA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
               "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ORDEM, REF_EMPRESA, REF_REVENDA, "
               "REF_NUMERO_NOTA_FISCAL, REF_SERIE_NOTA_FISCAL, REF_TIPO_TRANSACAO, REF_CONTADOR, "
               "REF_ORDEM, REF_ITEM_NF) VALUES (1, 1, %1, 1, 1, 1, 900, '9', 'E11', 1, 1, %2);\n"
               "INSERT INTO FAT_MOVIMENTO_ITEM_REFERENCIA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
               "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ORDEM, REF_EMPRESA, REF_REVENDA, "
               "REF_NUMERO_NOTA_FISCAL, REF_SERIE_NOTA_FISCAL, REF_TIPO_TRANSACAO, REF_CONTADOR, "
               "REF_ORDEM, REF_ITEM_NF) VALUES (1, 1, 200, '1', 'E11', 1, %3, 1, 1, %1, 1, %2);\n")
               .arg(k, item, QString::number(id));
    // Same insert for both tables. Only the number column differs: NRO_OS for
    // OFI_PECA_OS_MAISTRIB, NRO_ORCAMENTO otherwise, with `id` as its value.
    for (const char *tabela : {"OFI_ORCAMENTO_MAISTRIB", "OFI_PECA_OS_MAISTRIB"})
        sql +=
            QStringLiteral("INSERT INTO %1 (EMPRESA, REVENDA, %2, NRO_LANCAMENTO, CONTATO, "
                           "NRO_SOLICITACAO, EMPRESA_NOTA_FISCAL_E, REVENDA_NOTA_FISCAL_E, "
                           "NUMERO_NOTA_FISCAL_E, SERIE_NOTA_FISCAL_E, TIPO_TRANSACAO_E, "
                           "CONTADOR_E, ORDEM_ITEM_NF_E) VALUES (1, 1, %3, 1, 1, 1, 1, 1, %4, "
                           "1);\n")
                .arg(QLatin1String(tabela),
                     QLatin1String(qstrcmp(tabela, "OFI_PECA_OS_MAISTRIB") == 0 ? "NRO_OS"
                                                                                : "NRO_ORCAMENTO"),
                     QString::number(id), k);
    // Two counter-sale rows: one through the _E columns, one through the stored-goods columns. The
    // second's ATENDE_BALCAO is "1" followed by the id (11 for id 1, 12 for id 2), so it never
    // equals the first row's.
    sql += QStringLiteral(
               "INSERT INTO PEC_PECA_BALCAO (EMPRESA, REVENDA, ATENDE_BALCAO, ITEM_ESTOQUE, "
               "QUANTIDADE, EMPRESA_NOTA_FISCAL_E, REVENDA_NOTA_FISCAL_E, NUMERO_NOTA_FISCAL_E, "
               "SERIE_NOTA_FISCAL_E, TIPO_TRANSACAO_E, CONTADOR_E, ORDEM_ITEM_NF_E) VALUES (1, 1, "
               "%3, %2, 1.25, 1, 1, %1, 1);\n"
               "INSERT INTO PEC_PECA_BALCAO (EMPRESA, REVENDA, ATENDE_BALCAO, ITEM_ESTOQUE, "
               "QUANTIDADE, EMPRESA_REFERENCIAL_ARMAZ, REVENDA_REFERENCIAL_ARMAZ, "
               "NOTA_FISCAL_REFERENCIAL_ARMAZ, SERIE_REFERENCIAL_ARMAZ, "
               "TRANSACAO_REFERENCIAL_ARMAZ, CONTADOR_REFERENCIAL_ARMAZ) VALUES (1, 1, 1%3, %2, "
               "0.5, 1, 1, %1);\n"
               "INSERT INTO OFI_PECA_OS (EMPRESA, REVENDA, NRO_OS, CONTATO, NRO_LANCAMENTO, "
               "ITEM_ESTOQUE, QUANTIDADE, EMPRESA_REFERENCIAL_ARMAZ, REVENDA_REFERENCIAL_ARMAZ, "
               "NOTA_FISCAL_REFERENCIAL_ARMAZ, SERIE_REFERENCIAL_ARMAZ, "
               "TRANSACAO_REFERENCIAL_ARMAZ, CONTADOR_REFERENCIAL_ARMAZ) VALUES (1, 1, %3, 1, 1, "
               "%2, 2, 1, 1, %1);\n")
               .arg(k, item, QString::number(id));
    return sql;
}

// An item of invoice 200 delivered out of the stored-goods sale of invoice
// 100 under `contador`.
inline QString SeedItemArmazenagem(const QString &serie, int contador)
{
    // Invoice 200 counter 1, with order equal to `contador` and stock item 5000 + `contador`,
    // pointing at invoice 100/serie/V21 under that same counter.
    return QStringLiteral("INSERT INTO FAT_MOVIMENTO_ITEM (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                          "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, ORDEM, ITEM_ESTOQUE, "
                          "QUANTIDADE, EMPRESA_REFERENCIAL_ARMAZ, REVENDA_REFERENCIAL_ARMAZ, "
                          "NOTA_FISCAL_REFERENCIAL_ARMAZ, SERIE_REFERENCIAL_ARMAZ, "
                          "TRANSACAO_REFERENCIAL_ARMAZ, CONTADOR_REFERENCIAL_ARMAZ) VALUES (1, 1, "
                          "200, '1', 'E11', 1, %1, %2, 1, 1, 1, 100, %3, 'V21', %1);\n")
        .arg(QString::number(contador), QString::number(5000 + contador), Sq(serie));
}

// Fixture for one screen test. `tela` is a QPointer, so it reads null if the form was destroyed
// elsewhere.
struct TTrocaNotaTeste : TLogTeste {
    QPointer<TForm1> tela;

    // The invoice under `serie`, its counter 2, invoice 200 referring to
    // counter 1, and a contact 2 of the same customer and 3 of another.
    bool Inicia(const QString &serie, const QString &extra = QString())
    {
        // The series as a quoted literal, for invoice 200's NF_REFERENCIAL_SERIE.
        const QString s = Sq(serie);
        // Header columns with more than two decimals and without a scale,
        // as a real header may have them.
        const QString seed =
            QStringLiteral("ALTER TABLE FAT_MOVIMENTO_CAPA ADD COLUMN PESO_LIQUIDO NUMBER(15,4);\n"
                           "ALTER TABLE FAT_MOVIMENTO_CAPA ADD COLUMN FATOR FLOAT;\n"
                           "INSERT OR IGNORE INTO FAT_CLIENTE (CLIENTE) VALUES (501);\n"
                           "INSERT OR IGNORE INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO) VALUES "
                           "('V21');\n") +
            SeedNota(serie, 1, 1) + SeedNota(serie, 2, 2) +
            QStringLiteral(
                "INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE, "
                "NF_REFERENCIAL_NOTA, NF_REFERENCIAL_SERIE, NF_REFERENCIAL_TRANSACAO, "
                "NF_REFERENCIAL_CONTADOR) VALUES (1, 1, 200, '1', 'E11', 1, 'F', 501, 100, %1, "
                "'V21', 1);\n"
                "INSERT INTO CAC_CONTATO (EMPRESA, REVENDA, CONTATO, CLIENTE, NOME) VALUES "
                "(1, 1, 1, 501, 'Um'), (1, 1, 2, 501, 'Dois'), (1, 1, 3, 502, 'Tres');\n")
                .arg(s) +
            SeedItemArmazenagem(serie, 1) + SeedItemArmazenagem(serie, 2) + extra;
        // On a failed start no form is made, and `tela` stays null.
        if (!IniciaLog(seed))
            return false;
        // Created only after the database holds the seed, so the form opens on the seeded data.
        tela = new TForm1;
        tela->show();
        return true;
    }

    // Deleting a null QPointer's data is a no-op, so a failed Inicia or a form closed and
    // destroyed during the test is handled.
    ~TTrocaNotaTeste() override { delete tela.data(); }

    // Types into an edit as the user does (the edit's own checks apply).
    static void Digita(QLineEdit *e, const QString &texto)
    {
        // Cleared first so the typed text replaces the old one. Focus is set so the key events go
        // through the edit as they would for the user.
        e->clear();
        e->setFocus();
        QTest::keyClicks(e, texto);
    }

    // The current key of the screen, typed.
    void DigitaChave(const QString &serie, const QString &contador = QStringLiteral("1"),
                     const QString &nota = QStringLiteral("100"),
                     const QString &transacao = QStringLiteral("V21"))
    {
        // Fills the key fields in screen order: company, store, number, series, transaction,
        // counter.
        Digita(tela->edtEmpresa, QStringLiteral("1"));
        Digita(tela->edtRevenda, QStringLiteral("1"));
        Digita(tela->edtNota, nota);
        Digita(tela->edtSerie, serie);
        Digita(tela->edtTransacao, transacao);
        Digita(tela->edtContador, contador);
    }

    void Clica(QPushButton *b)
    {
        // Emptied before the click, so Mensagens returns only the dialogs this click raised.
        dialogos.clear();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QStringList Mensagens() const
    {
        QStringList m;
        for (const TMessageDialog &d : dialogos)
            m << d.Text;
        return m;
    }

    // Every user table of the database, row by row, each value with its
    // storage type, so that two dumps are equal only when every table is
    // byte for byte the same.
    QStringList Foto() const
    {
        // Table names sorted, so two dumps list tables in the same order.
        auto db = Banco();
        TSqlResult tabelas;
        db->ExecuteNative(QStringLiteral("select name from sqlite_master where type = 'table' and "
                                         "name not like 'sqlite%' order by name"),
                          {}, &tabelas);
        QStringList foto;
        for (const QVariantList &t : tabelas.Rows) {
            const QString nome = t.value(0).toString();
            TSqlResult r;
            // Ordering by rowid gives a stable row order. A WITHOUT ROWID table makes that query
            // throw, and the fallback reads it in whatever order the engine returns.
            try {
                db->ExecuteNative(QStringLiteral("select * from \"%1\" order by rowid").arg(nome),
                                  {}, &r);
            } catch (const std::exception &) {
                // A table without rowid.
                db->ExecuteNative(QStringLiteral("select * from \"%1\"").arg(nome), {}, &r);
            }
            // Each row is prefixed with its table name, so equal rows in different tables stay
            // distinct.
            for (const QVariantList &linha : r.Rows)
                foto << nome + u':' + Linha(linha);
        }
        return foto;
    }

    // The statements this session's SQL trace holds (the monitor on) that
    // begin with `inicio` (case ignored), in the order they ran.
    QStringList Comandos(const QString &inicio) const
    {
        // Searches the folders named monitor-* beside the database file, and in each the files
        // named monitor_*.txt.
        const QDir base = QFileInfo(servidor->DatabaseFile()).dir();
        QStringList comandos;
        for (const QString &sessao : base.entryList({QStringLiteral("monitor-*")}, QDir::Dirs)) {
            const QDir pasta(base.filePath(sessao));
            for (const QString &nome : pasta.entryList({QStringLiteral("monitor_*.txt")})) {
                QFile f(pasta.filePath(nome));
                // A file that cannot be opened is skipped rather than failing the call.
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                for (const QString &linha : QString::fromUtf8(f.readAll()).split(u'\n')) {
                    // The statement is the text after the first " -  " (space, dash, two spaces).
                    // A line without that marker gives an empty text.
                    const qsizetype marca = linha.indexOf(QStringLiteral(" -  "));
                    const QString sql = marca < 0 ? QString() : linha.mid(marca + 4);
                    if (sql.startsWith(inicio, Qt::CaseInsensitive))
                        comandos << sql;
                }
            }
        }
        return comandos;
    }

    static QString Linha(const QVariantList &linha)
    {
        // Every value is prefixed with its type name, so 1 as an integer and "1" as text differ. A
        // null prints as <null>. Doubles print with 17 significant digits, so values differing in
        // the last bits never print alike.
        QStringList v;
        for (const QVariant &x : linha)
            v << (x.isNull() ? QStringLiteral("<null>")
                  : x.typeId() == QMetaType::Double
                      ? QStringLiteral("r:") + QString::number(x.toDouble(), 'g', 17)
                      : QString::fromLatin1(x.typeName()) + u':' + x.toString());
        return v.join(u'|');
    }

    // The rows of `t` under the invoice key given, without the key's four
    // columns, in rowid order.
    QStringList SemChave(const TTabelaRef &t, const QString &numero, const QString &serie,
                         const QString &transacao, const QString &contador) const
    {
        // Number and counter go into the query as given. Series and transaction are quoted through
        // Sq.
        auto db = Banco();
        TSqlResult r;
        try {
            db->ExecuteNative(QStringLiteral("select * from %1 where %2 = %3 and %4 = %5 and %6 "
                                             "= %7 and %8 = %9 order by rowid")
                                  .arg(QLatin1String(t.Tabela), QLatin1String(t.Numero), numero,
                                       QLatin1String(t.Serie), Sq(serie),
                                       QLatin1String(t.Transacao), Sq(transacao),
                                       QLatin1String(t.Contador), contador),
                              {}, &r);
        } catch (const std::exception &e) {
            // A failed query becomes a one-element list holding the error, so a comparison fails
            // and shows the message instead of throwing out of the test.
            return {QStringLiteral("<%1>").arg(QString::fromUtf8(e.what()))};
        }
        QStringList linhas;
        for (const QVariantList &row : r.Rows) {
            QVariantList v;
            for (int i = 0; i < row.size(); ++i) {
                // Key columns are dropped by case-insensitive name. Rows under counter 1 and
                // counter 2 then compare equal whenever everything else matches.
                const QString c = r.Columns[i].Name;
                if (c.compare(QLatin1String(t.Numero), Qt::CaseInsensitive) != 0 &&
                    c.compare(QLatin1String(t.Serie), Qt::CaseInsensitive) != 0 &&
                    c.compare(QLatin1String(t.Transacao), Qt::CaseInsensitive) != 0 &&
                    c.compare(QLatin1String(t.Contador), Qt::CaseInsensitive) != 0)
                    v << row[i];
            }
            linhas << Linha(v);
        }
        return linhas;
    }
};
