/*
 * Tests the manual audit-record builder TLogManual against a live database prepared by TLogTeste.
 * Each test fills the builder's field, old-value and new-value lists, calls GravaLogManualmente,
 * then reads the header and item rows back through the fixture as pipe-joined strings. The seed
 * script adds triggers that abort chosen inserts, so refusal paths can be driven, and a one-row
 * table used to check that quoted texts are stored and not run. Each test gets a fresh fixture in
 * init, released in cleanup. A second class checks the builder's lists and its JSON round trip
 * without the database.
 */
#include "EListError.h"
#include "LogManual.h"
#include "LogTeste.h"
#include "TestRegistry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// The audit record of a change made with plain statements, written through
// the general data module's numbering and clock to a real server.

namespace
{

// Fails the statement that would write an item of the field FALHA, and the
// header of the table RECUSADA.
const char *const kSeedRecusas = R"(
CREATE TRIGGER LOG_ITEM_RECUSADO BEFORE INSERT ON GER_LOG_CADASTROS_ITENS
WHEN NEW.CAMPO = 'FALHA'
BEGIN SELECT RAISE(ABORT, 'item de auditoria recusado'); END;
CREATE TRIGGER LOG_CABECALHO_RECUSADO BEFORE INSERT ON GER_LOG_CADASTROS
WHEN NEW.TABELA = 'RECUSADA'
BEGIN SELECT RAISE(ABORT, 'cabecalho de auditoria recusado'); END;
CREATE TABLE T_NOTA (ID NUMBER(5) NOT NULL PRIMARY KEY, SERIE VARCHAR2(3));
INSERT INTO T_NOTA (ID, SERIE) VALUES (1, 'A');
)";

// Appends the three lists position by position without checking that they have equal lengths; that
// check is left to GravaLogManualmente, as the short-list test relies on.
void Preenche(TLogManual &log, const QStringList &campos, const QStringList &anteriores,
              const QStringList &novos)
{
    for (const QString &c : campos)
        log.Campo()->Add(c);
    for (const QString &v : anteriores)
        log.valorAnt()->Add(v);
    for (const QString &v : novos)
        log.valorNovo()->Add(v);
}

} // namespace

// Database-backed cases; t is the fixture that opens the connection, seeds it and reads the log
// tables back, recreated for every test.
class TestLogManual : public QObject
{
    Q_OBJECT
    std::unique_ptr<TLogTeste> t;

private slots:
    void init()
    {
        t = std::make_unique<TLogTeste>();
        // Installs the two refusal triggers and T_NOTA with its single row for every test; QVERIFY
        // stops the test here if the script fails.
        QVERIFY(t->IniciaLog(QString::fromUtf8(kSeedRecusas)));
    }
    void cleanup() { t.reset(); }

    void writesOneHeaderAndEveryFieldInListOrder()
    {
        // Peeking does not consume a number, as nothingToWrite shows by reading the same value
        // twice, so the record must take exactly this value and the next peek must give numero +
        // 1.
        const int numero = t->ProximoNumeroLog();
        // A two-second margin on either side of the call bounds the database timestamp checked at
        // the end and absorbs rounding to whole seconds.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
        TLogManual log;
        log.SetTabela(QStringLiteral("FAT_MOVIMENTO_CAPA"));
        log.SettipoAlteracao(QStringLiteral("A"));
        log.SetconteudoChave(QStringLiteral("3-4-100-U-NT-1-Calunor"));
        // Nothing is compared: an unchanged field is written too.
        Preenche(log, {"NUMERO_NOTA_FISCAL", "SERIE_NOTA_FISCAL", "CONTADOR"}, {"99", "U", "1"},
                 {"100", "U", "2"});
        QVERIFY(log.GravaLogManualmente());
        const QDateTime depois = QDateTime::currentDateTime().addSecs(2);

        const QString n = QString::number(numero);
        // Header as number|company|dealership|user|type|table; the builder has no setters for
        // company, dealership or user, so 3, 4 and 42 come from the session the fixture sets up.
        QCOMPARE(t->Cabecalhos(), QStringList{n + "|3|4|42|A|FAT_MOVIMENTO_CAPA"});
        // Items as number|field|old|new|key, one per list position and in list order, each
        // repeating the key text.
        QCOMPARE(t->Itens(), (QStringList{n + "|NUMERO_NOTA_FISCAL|99|100|3-4-100-U-NT-1-Calunor",
                                          n + "|SERIE_NOTA_FISCAL|U|U|3-4-100-U-NT-1-Calunor",
                                          n + "|CONTADOR|1|2|3-4-100-U-NT-1-Calunor"}));
        // One number per record, whatever the working company.
        QCOMPARE(t->ProximoNumeroLog(), numero + 1);
        // The database's time (the session has no hour difference).
        const QDateTime quando =
            t->Valor(QStringLiteral("select DTA_ALTERACAO from GER_LOG_CADASTROS")).toDateTime();
        QVERIFY2(quando >= antes && quando <= depois, qPrintable(quando.toString(Qt::ISODate)));
    }

    // Three empty records: no table name, no field, and an empty first field, which stops the
    // record even though B follows it.
    void nothingToWrite_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QStringList>("campos");
        QTest::newRow("no table") << QString() << QStringList{"A"};
        QTest::newRow("no field") << QStringLiteral("T") << QStringList{};
        QTest::newRow("empty first field") << QStringLiteral("T") << QStringList{"", "B"};
    }
    void nothingToWrite()
    {
        QFETCH(QString, tabela);
        QFETCH(QStringList, campos);
        const int numero = t->ProximoNumeroLog();
        TLogManual log;
        log.SetTabela(tabela);
        log.SettipoAlteracao(QStringLiteral("A"));
        Preenche(log, campos, QStringList(campos.size(), "x"), QStringList(campos.size(), "y"));
        // An empty record still reports true: the result means nothing failed, not that something
        // was written.
        QVERIFY(log.GravaLogManualmente());
        QCOMPARE(t->Cabecalhos(), QStringList());
        QCOMPARE(t->Itens(), QStringList());
        // No record, no number.
        QCOMPARE(t->ProximoNumeroLog(), numero);
    }

    void textsReachTheTablesAsGiven()
    {
        TLogManual log;
        // Quotes in table, key and values, and a new value shaped like a statement, must reach the
        // item and header unchanged while T_NOTA keeps its one row.
        log.SetTabela(QStringLiteral("T_NOTA'S"));
        log.SettipoAlteracao(QStringLiteral("A"));
        log.SetconteudoChave(QStringLiteral("1-O'Brien"));
        Preenche(log, {"OBS"}, {"d'Ávila"}, {"'; drop table T_NOTA; --"});
        QVERIFY(log.GravaLogManualmente());
        const QStringList itens = t->Itens();
        QCOMPARE(itens.size(), 1);
        QVERIFY2(itens.first().endsWith("|OBS|d'Ávila|'; drop table T_NOTA; --|1-O'Brien"),
                 qPrintable(itens.first()));
        QVERIFY2(t->Cabecalhos().value(0).endsWith(u"|A|T_NOTA'S"),
                 qPrintable(t->Cabecalhos().value(0)));
        QCOMPARE(t->Valor(QStringLiteral("select count(*) from T_NOTA")).toInt(), 1);
    }

    void insideATransactionTheRecordAndItsNumberFollowIt_data()
    {
        QTest::addColumn<bool>("comita");
        QTest::newRow("rollback") << false;
        QTest::newRow("commit") << true;
    }
    void insideATransactionTheRecordAndItsNumberFollowIt()
    {
        QFETCH(bool, comita);
        const int numero = t->ProximoNumeroLog();
        // The transaction is opened on the connection the builder writes through, so the record
        // joins it instead of being committed on its own.
        QVERIFY(t->conexao->IniciaTransacao());
        QVERIFY(
            t->conexao->ExecutaDML(QStringLiteral("update T_NOTA set SERIE = 'B' where ID = 1")));
        TLogManual log;
        log.SetTabela(QStringLiteral("T_NOTA"));
        log.SettipoAlteracao(QStringLiteral("A"));
        log.SetconteudoChave(QStringLiteral("1"));
        Preenche(log, {"SERIE"}, {"A"}, {"B"});
        QVERIFY(log.GravaLogManualmente());
        // Commit or rollback by data row; either call must succeed before the counts are read.
        QVERIFY(comita ? t->conexao->ComitaTransacao() : t->conexao->RollbackTransacao());

        QCOMPARE(t->Cabecalhos().size(), comita ? 1 : 0);
        QCOMPARE(t->Itens().size(), comita ? 1 : 0);
        // The number was drawn inside the transaction: a rollback gives it
        // back.
        QCOMPARE(t->ProximoNumeroLog(), comita ? numero + 1 : numero);
    }

    // A record the server refuses is reported, so that its caller does not
    // keep the change without it.
    void aRefusedStatementFailsTheRecord_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<int>("cabecalhos");
        QTest::addColumn<QStringList>("itensGravados");
        QTest::addColumn<QString>("erro");
        // Header and items go in one transaction: a refused item leaves no
        // part of the record.
        QTest::newRow("item") << "T_NOTA" << QStringList{"A", "FALHA", "C"} << 0 << QStringList{}
                              << "item de auditoria recusado";
        // A refused header stops the record before any item is written, so neither table gains a
        // row.
        QTest::newRow("header") << "RECUSADA" << QStringList{"A", "B"} << 0 << QStringList{}
                                << "cabecalho de auditoria recusado";
    }
    void aRefusedStatementFailsTheRecord()
    {
        QFETCH(QString, tabela);
        QFETCH(QStringList, campos);
        QFETCH(int, cabecalhos);
        QFETCH(QStringList, itensGravados);
        QFETCH(QString, erro);
        TLogManual log;
        log.SetTabela(tabela);
        log.SettipoAlteracao(QStringLiteral("A"));
        Preenche(log, campos, QStringList(campos.size(), "x"), QStringList(campos.size(), "y"));
        // false reports the refusal, and the server's text is kept on the connection for the next
        // check.
        QVERIFY(!log.GravaLogManualmente());
        QVERIFY2(t->conexao->GetMensagemErro().contains(erro),
                 qPrintable(t->conexao->GetMensagemErro()));
        QCOMPARE(t->Cabecalhos().size(), cabecalhos);
        QStringList campoGravados;
        // Only the field column of each item is compared, so the expected list names the fields
        // that survived, none in either row.
        for (const QString &item : t->Itens())
            campoGravados << item.section(u'|', 1, 1);
        QCOMPARE(campoGravados, itensGravados);
        // After a failure the builder's own transaction is ended, leaving the connection outside
        // any transaction for the caller.
        QVERIFY(!t->conexao->EmTransacao());
    }

    void shortValueListsAreRefusedBeforeAnythingIsWritten()
    {
        TLogManual log;
        log.SetTabela(QStringLiteral("T_NOTA"));
        // Two fields and two old values against one new value: GravaLogManualmente throws
        // EListError before any statement runs, so both tables stay empty.
        Preenche(log, {"A", "B"}, {"1", "2"}, {"1"});
        QVERIFY_THROWS_EXCEPTION(EListError, log.GravaLogManualmente());
        QCOMPARE(t->Cabecalhos(), QStringList());
        QCOMPARE(t->Itens(), QStringList());
    }
};

// The builder itself: its lists and its JSON form.
class TestLogManualObjeto : public QObject
{
    Q_OBJECT
private slots:
    // Each list exists from construction; SetCampo takes the given list and holds that very
    // object, while a null list is not stored but replaced by an empty one.
    void listsExistAndASetListReplacesTheHeldOne()
    {
        TLogManual log;
        QVERIFY(log.Campo() && log.valorAnt() && log.valorNovo());
        QCOMPARE(log.Campo()->Count(), 0);
        auto lista = std::make_unique<TStringList>(QStringList{"X", "Y"});
        TStringList *dada = lista.get();
        log.SetCampo(std::move(lista));
        QCOMPARE(log.Campo(), dada);
        QCOMPARE(log.Campo()->Items(), (QStringList{"X", "Y"}));
        log.SetvalorAnt(nullptr);
        QVERIFY(log.valorAnt());
        QCOMPARE(log.valorAnt()->Count(), 0);
    }

    // JSON keys follow the property names as written and the lists become arrays; AsJSON is
    // compact by default and indented when given true.
    void jsonRoundTrip()
    {
        TLogManual log;
        log.SetTabela(QStringLiteral("FAT_MOVIMENTO_CAPA"));
        log.SettipoAlteracao(QStringLiteral("A"));
        log.SetconteudoChave(QStringLiteral("1-2"));
        log.Campo()->Add(QStringLiteral("CONTADOR"));
        log.valorAnt()->Add(QStringLiteral("1"));
        log.valorNovo()->Add(QStringLiteral("2"));

        const QJsonObject json = log.AsJSONObject();
        QCOMPARE(json.value("Tabela").toString(), QStringLiteral("FAT_MOVIMENTO_CAPA"));
        QCOMPARE(json.value("Campo").toArray(), QJsonArray{"CONTADOR"});
        QCOMPARE(json.value("valorAnt").toArray(), QJsonArray{"1"});
        QCOMPARE(json.value("valorNovo").toArray(), QJsonArray{"2"});
        QCOMPARE(json.value("conteudoChave").toString(), QStringLiteral("1-2"));
        QCOMPARE(json.value("tipoAlteracao").toString(), QStringLiteral("A"));
        QVERIFY(!log.AsJSON().contains(u'\n'));
        QVERIFY(log.AsJSON(true).contains(u'\n'));

        TLogManual copia;
        copia.Campo()->Add(QStringLiteral("ANTIGO"));
        // AssignFromJSON replaces a list present in the JSON rather than appending to it: ANTIGO
        // is gone, so the copy's object equals the source's.
        copia.AssignFromJSON(log.AsJSON());
        QCOMPARE(copia.AsJSONObject(), json);
        // Members the JSON lacks stay as they were.
        copia.AssignFromJSON(QStringLiteral("{\"Tabela\":\"OUTRA\"}"));
        QCOMPARE(copia.Tabela(), QStringLiteral("OUTRA"));
        QCOMPARE(copia.Campo()->Items(), QStringList{"CONTADOR"});
    }
};

// Each test class is handed to OMBRIL_TEST; the .moc include supplies the Q_OBJECT code for
// classes declared in this source file.
OMBRIL_TEST(TestLogManual)
OMBRIL_TEST(TestLogManualObjeto)
#include "tst_LogManual.moc"
