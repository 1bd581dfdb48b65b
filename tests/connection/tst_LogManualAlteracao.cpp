/*
 * Tests GravaLogAlteracao, which compares a dataset row with its stored values and writes an audit
 * header plus one item per qualifying field, and the hooks built on it: the key text taken from
 * aggregates, the BeforePost hook and delete auditing from a copy or from the change log. Each
 * test builds an in-memory person dataset with Pessoas, stores rows with Grava so old values
 * exist, puts the dataset in edit, insert or browse state and reads the written rows back through
 * the TLogTeste fixture. Two seeded triggers refuse a header and an error-log row by value to
 * drive failure paths. Further classes check GravaLogErro's column mapping and the session clock
 * DataHora that dates it.
 */
#include "AuditoriaCadastro.h"
#include "EDatabaseError.h"
#include "LogCadastros.h"
#include "LogTeste.h"
#include "TAggregate.h"
#include "TClientDataSet.h"
#include "TDataSet.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QTest>

// The field-level audit of a dataset change, its dataset hooks and the
// error-log writer, against a real server. The database reads an empty text
// as null, as the dealership's database does, so an empty old or new value
// comes back as <null>.

namespace
{

// Refuses the audit header of table RECUSADA and the error-log row of form RECUSA; every other row
// passes.
const char *const kSeedRecusas = R"(
CREATE TRIGGER LOG_CABECALHO_RECUSADO BEFORE INSERT ON GER_LOG_CADASTROS
WHEN NEW.TABELA = 'RECUSADA'
BEGIN SELECT RAISE(ABORT, 'cabecalho de auditoria recusado'); END;
CREATE TRIGGER LOG_ERRO_RECUSADO BEFORE INSERT ON GER_LOG_ERRO
WHEN NEW.FORMULARIO = 'RECUSA'
BEGIN SELECT RAISE(ABORT, 'log de erro recusado'); END;
)";

// Key text handed to GravaLogAlteracao; ItensDoRegistro checks that every item carries it
// unchanged.
const QString kChave = QStringLiteral("3-4-1");

// A person: ID, NOME, the calculated CALC (NOME followed by "!"),
// DEPARTAMENTO, OBS.
std::unique_ptr<TDataSet> Pessoas()
{
    // Field order matters: inserts and deletes audit fields in this order, and CALC, being
    // calculated, is expected in no item.
    auto ds = std::make_unique<TDataSet>();
    ds->SetName(QStringLiteral("cdsPessoa"));
    ds->CreateField(QStringLiteral("ID"), ftInteger);
    ds->CreateField(QStringLiteral("NOME"), ftString, 500);
    ds->CreateField(QStringLiteral("CALC"), ftString, 600, fkCalculated);
    ds->CreateField(QStringLiteral("DEPARTAMENTO"), ftInteger);
    ds->CreateField(QStringLiteral("OBS"), ftString, 500);
    // Keeps CALC different from NOME, so it changes whenever NOME does and its absence from the
    // items shows that calculated fields are skipped.
    ds->OnCalcFields = [](TDataSet *d) {
        d->FieldByName(QStringLiteral("CALC"))
            ->SetAsString(d->FieldByName(QStringLiteral("NOME"))->AsString() + u'!');
    };
    ds->CreateDataSet();
    return ds;
}

const QStringList kCampos{"ID", "NOME", "DEPARTAMENTO", "OBS"};

// Assigns by position over kCampos, so an empty list assigns nothing and a shorter one leaves
// later fields as they are.
void Atribui(TDataSet *ds, const QVariantList &valores)
{
    for (int i = 0; i < valores.size(); ++i)
        ds->FieldByName(kCampos[i])->SetValue(valores[i].isValid() ? valores[i] : QVariant());
}

// A stored row with these values, the change log empty.
void Grava(TDataSet *ds, const QVariantList &valores)
{
    ds->Append();
    Atribui(ds, valores);
    ds->Post();
    // Emptying the change log makes these values the row's old values for the edit or delete that
    // follows.
    ds->MergeChangeLog();
}

} // namespace

class TestLogAlteracao : public QObject
{
    Q_OBJECT
    std::unique_ptr<TLogTeste> t;

    // Items of the one record as "field|old|new", checking that they all
    // carry the header's number and the key text.
    QStringList ItensDoRegistro()
    {
        QStringList itens;
        const QStringList cabecalhos = t->Cabecalhos();
        // The first header's number; with no header it is empty, so any item found then fails the
        // match and the error text makes the comparison fail.
        const QString numero = cabecalhos.value(0).section(u'|', 0, 0);
        for (const QString &item : t->Itens()) {
            if (item.section(u'|', 0, 0) != numero)
                return {QStringLiteral("item of another record: ") + item};
            // Section from 4 onward takes the rest of the line, so the whole key is compared even
            // if it held a pipe.
            if (item.section(u'|', 4) != kChave)
                return {QStringLiteral("item with another key: ") + item};
            // Keeps field|old|new, dropping the number and key already checked.
            itens << item.section(u'|', 1, 3);
        }
        return itens;
    }

private slots:
    void init()
    {
        t = std::make_unique<TLogTeste>();
        QVERIFY(t->IniciaLog(QString::fromUtf8(kSeedRecusas)));
    }
    void cleanup() { t.reset(); }

    void itemRules_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("tabela");
        // antes empty means no stored row; depois empty means nothing is assigned, as for a
        // delete.
        QTest::addColumn<QVariantList>("antes");  // the stored row (A, E)
        QTest::addColumn<QVariantList>("depois"); // the values written (A, I)
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("revenda");
        QTest::addColumn<QString>("cabecalho"); // "company|dealership|user|type|table"
        QTest::addColumn<QStringList>("itens");

        // Lengths on both sides of the limit: a 400-character value is written, while a
        // 401-character value on either side drops the field, as the next row shows for an old
        // value.
        const QString a400(400, u'a'), a401(401, u'a');
        QTest::newRow("change of two fields, the calculated one left out")
            << "A"
            << "T_PESSOA" << QVariantList{1, "Ana", 10, "x"} << QVariantList{1, "Bia", 20, "x"}
            << -1 << -1 << "3|4|42|A|T_PESSOA" << QStringList{"NOME|Ana|Bia", "DEPARTAMENTO|10|20"};
        // No field differs, so no header is written and no number drawn.
        QTest::newRow("change of nothing writes nothing")
            << "A"
            << "T_PESSOA" << QVariantList{1, "Ana", 10, "x"} << QVariantList{1, "Ana", 10, "x"}
            << -1 << -1 << QString() << QStringList{};
        QTest::newRow("a value emptied")
            << "A"
            << "T_PESSOA" << QVariantList{1, "Ana", 10, "x"}
            << QVariantList{1, "Ana", QVariant(), "x"} << -1 << -1 << "3|4|42|A|T_PESSOA"
            << QStringList{"DEPARTAMENTO|10|<null>"};
        QTest::newRow("401 characters left out, 400 written")
            << "A"
            << "T_PESSOA" << QVariantList{1, "Ana", 10, "x"} << QVariantList{1, a401, 10, a400}
            << -1 << -1 << "3|4|42|A|T_PESSOA" << QStringList{"OBS|x|" + a400};
        QTest::newRow("an old value of 401 characters left out")
            << "A"
            << "T_PESSOA" << QVariantList{1, a401, 10, "x"} << QVariantList{1, "Ana", 10, "x"} << -1
            << -1 << QString() << QStringList{};
        QTest::newRow("company and dealership given")
            << "A"
            << "T_PESSOA" << QVariantList{1, "Ana", 10, "x"} << QVariantList{1, "Bia", 10, "x"} << 7
            << 8 << "7|8|42|A|T_PESSOA" << QStringList{"NOME|Ana|Bia"};
        // An insert writes only the first field holding a value, with <null> as old: ID is empty
        // here, so NOME is the one.
        QTest::newRow("insert: the first field with a value")
            << "I"
            << "T_PESSOA" << QVariantList{} << QVariantList{QVariant(), "Ana", 10, "x"} << -1 << -1
            << "3|4|42|I|T_PESSOA" << QStringList{"NOME|<null>|Ana"};
        // Inserts into OFI_ATENDIMENTO write DEPARTAMENTO instead of the first valued field, and
        // write nothing when it is empty.
        QTest::newRow("insert into OFI_ATENDIMENTO: the department")
            << "I"
            << "OFI_ATENDIMENTO" << QVariantList{} << QVariantList{1, "Ana", 10, "x"} << -1 << -1
            << "3|4|42|I|OFI_ATENDIMENTO" << QStringList{"DEPARTAMENTO|<null>|10"};
        QTest::newRow("insert into OFI_ATENDIMENTO without a department")
            << "I"
            << "OFI_ATENDIMENTO" << QVariantList{} << QVariantList{1, "Ana", QVariant(), "x"} << -1
            << -1 << QString() << QStringList{};
        // A delete writes each field that had a value, old first and <null> as new, skipping the
        // empty DEPARTAMENTO and the calculated CALC.
        QTest::newRow("delete: every field that had a value")
            << "E"
            << "T_PESSOA" << QVariantList{1, "Ana", QVariant(), "x"} << QVariantList{} << -1 << -1
            << "3|4|42|E|T_PESSOA" << QStringList{"ID|1|<null>", "NOME|Ana|<null>", "OBS|x|<null>"};
    }
    void itemRules()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, tabela);
        QFETCH(QVariantList, antes);
        QFETCH(QVariantList, depois);
        QFETCH(int, empresa);
        QFETCH(int, revenda);
        QFETCH(QString, cabecalho);
        QFETCH(QStringList, itens);

        auto ds = Pessoas();
        if (!antes.isEmpty())
            Grava(ds.get(), antes);
        if (tipo == u"A") {
            ds->Edit();
            Atribui(ds.get(), depois);
        } else if (tipo == u"I") {
            ds->Append();
            Atribui(ds.get(), depois);
        }
        // Peeked before the call: an empty expected header means no number may be drawn, otherwise
        // exactly one.
        const int numero = t->ProximoNumeroLog();
        // With -1 for company and dealership the header takes 3 and 4 from the session; 7 and 8
        // are written as given.
        QVERIFY(GravaLogAlteracao(ds.get(), tabela, kChave, tipo, empresa, revenda));

        if (cabecalho.isEmpty()) {
            QCOMPARE(t->Cabecalhos(), QStringList());
            QCOMPARE(t->ProximoNumeroLog(), numero);
        } else {
            QCOMPARE(t->Cabecalhos(), QStringList{QString::number(numero) + u'|' + cabecalho});
            QCOMPARE(t->ProximoNumeroLog(), numero + 1);
        }
        QCOMPARE(ItensDoRegistro(), itens);
    }

    // The header is refused before any item: false is returned, the trigger's text is on the
    // connection and no item is left.
    void aRefusedHeaderFailsTheAudit()
    {
        auto ds = Pessoas();
        Grava(ds.get(), {1, "Ana", 10, "x"});
        ds->Edit();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Bia"));
        QVERIFY(!GravaLogAlteracao(ds.get(), QStringLiteral("RECUSADA"), kChave,
                                   QStringLiteral("A"), -1, -1));
        QVERIFY(t->conexao->GetMensagemErro().contains(u"cabecalho de auditoria recusado"));
        QCOMPARE(t->Itens(), QStringList());
    }
};

// The dataset hooks: table and key from the dataset's aggregates.
class TestLogAlteracaoEventos : public QObject
{
    Q_OBJECT
    std::unique_ptr<TLogTeste> t;

    // Adds an aggregate whose only setting is its name; the hooks read the table from the first
    // name and the key fields from the CHAVE: names.
    static void Agregado(TDataSet *ds, const QString &nome)
    {
        ds->Aggregates().Add()->SetAggregateName(nome);
    }

private slots:
    void init()
    {
        t = std::make_unique<TLogTeste>();
        QVERIFY(t->IniciaLog(QString::fromUtf8(kSeedRecusas)));
    }
    void cleanup() { t.reset(); }

    // Key aggregates are those whose name carries CHAVE:, with a prefix such as PK allowed; field
    // names after it are split on semicolons and trimmed, and their values are joined with dashes
    // in order across every such aggregate, while OUTRO is ignored.
    void keyTextFromTheKeyAggregates_data()
    {
        QTest::addColumn<QStringList>("agregados");
        QTest::addColumn<QVariant>("departamento");
        QTest::addColumn<QString>("chave");
        const QVariant dez(10);
        QTest::newRow("one aggregate")
            << QStringList{"T", "CHAVE:ID;DEPARTAMENTO"} << dez << "1-10";
        QTest::newRow("names trimmed") << QStringList{"T", "CHAVE: ID ; OBS "} << dez << "1-x";
        QTest::newRow("an empty name ends the list")
            << QStringList{"T", "CHAVE:ID;;OBS"} << dez << "1";
        QTest::newRow("across aggregates")
            << QStringList{"T", "CHAVE:ID", "OUTRO", "PK CHAVE:NOME;DEPARTAMENTO"} << dez
            << "1-Ana-10";
        QTest::newRow("an empty value keeps its place")
            << QStringList{"T", "CHAVE:ID;DEPARTAMENTO;NOME"} << QVariant() << "1--Ana";
        // Without a key aggregate the key text is empty rather than an error.
        QTest::newRow("none") << QStringList{"T"} << dez << "";
    }
    void keyTextFromTheKeyAggregates()
    {
        QFETCH(QStringList, agregados);
        QFETCH(QVariant, departamento);
        QFETCH(QString, chave);
        auto ds = Pessoas();
        for (const QString &a : agregados)
            Agregado(ds.get(), a);
        Grava(ds.get(), {1, "Ana", departamento, "x"});
        QCOMPARE(ChaveLogAlteracao(ds.get()), chave);
    }

    void beforePostAuditsByState()
    {
        auto ds = Pessoas();
        Agregado(ds.get(), QStringLiteral("T_PESSOA"));
        Agregado(ds.get(), QStringLiteral("CHAVE:ID"));
        ds->BeforePost = GravaLogAlteracaoBeforePost;
        Grava(ds.get(), {1, "Ana", 10, "x"});
        ds->Edit();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Bia"));
        ds->Post();
        const QStringList cabecalhos = t->Cabecalhos();
        QCOMPARE(cabecalhos.size(), 2);
        QVERIFY2(cabecalhos[0].endsWith(u"|3|4|42|I|T_PESSOA"), qPrintable(cabecalhos[0]));
        QVERIFY2(cabecalhos[1].endsWith(u"|3|4|42|A|T_PESSOA"), qPrintable(cabecalhos[1]));
        const QStringList itens = t->Itens();
        QCOMPARE(itens.size(), 2);
        // The insert writes only ID, the first valued field; the edit writes only NOME, the
        // changed one; both end with key 1 from CHAVE:ID.
        QVERIFY2(itens[0].endsWith(u"|ID|<null>|1|1"), qPrintable(itens[0]));
        QVERIFY2(itens[1].endsWith(u"|NOME|Ana|Bia|1"), qPrintable(itens[1]));

        // Outside edit and insert the hook does nothing.
        GravaLogAlteracaoBeforePost(ds.get());
        // The direct call in browse state adds no header.
        QCOMPARE(t->Cabecalhos().size(), 2);
    }

    // After a delete the dataset stands on the next row: the row audited is
    // the copy's, made before the delete, under the dataset's table and key.
    void afterDeleteAuditsTheCopiedRowInBrowseState()
    {
        auto ds = Pessoas();
        Agregado(ds.get(), QStringLiteral("T_PESSOA"));
        Agregado(ds.get(), QStringLiteral("CHAVE:ID"));
        Grava(ds.get(), {1, "Ana", QVariant(), QVariant()});
        Grava(ds.get(), {2, "Bia", 20, QVariant()});
        ds->First();
        std::unique_ptr<TClientDataSet> copia;
        // The copy is taken in BeforeDelete, while the dataset still stands on the first row;
        // copia owns it after the call.
        ds->BeforeDelete = [&](TDataSet *d) { copia = CopiaParaExclusao(d); };
        ds->Delete();
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Bia"));
        QVERIFY(copia);

        // In edit state the after-delete hook writes nothing, so Cancel must bring the dataset
        // back to browse before it audits the copy.
        ds->Edit();
        GravaLogAlteracaoAfterDelete(ds.get(), copia.get());
        QCOMPARE(t->Cabecalhos(), QStringList());
        ds->Cancel();
        GravaLogAlteracaoAfterDelete(ds.get(), copia.get());
        const QStringList itens = t->Itens();
        QCOMPARE(t->Cabecalhos().size(), 1);
        QVERIFY(t->Cabecalhos().first().endsWith(u"|E|T_PESSOA"));
        QCOMPARE(itens.size(), 2);
        // Only fields with values in the copied row: ID and NOME, while the empty DEPARTAMENTO and
        // OBS are skipped.
        QVERIFY2(itens[0].endsWith(u"|ID|1|<null>|1"), qPrintable(itens[0]));
        QVERIFY2(itens[1].endsWith(u"|NOME|Ana|<null>|1"), qPrintable(itens[1]));
    }

    // Without a copy the row deleted comes from the dataset's change log,
    // where it waits to be applied; a dataset that keeps no change log has
    // lost it, and its current row is not audited in its place.
    void afterDeleteWithoutACopyAuditsTheLoggedRow_data()
    {
        QTest::addColumn<bool>("registraAlteracoes");
        QTest::newRow("change log") << true;
        QTest::newRow("no change log") << false;
    }
    void afterDeleteWithoutACopyAuditsTheLoggedRow()
    {
        QFETCH(bool, registraAlteracoes);
        auto ds = Pessoas();
        Agregado(ds.get(), QStringLiteral("T_PESSOA"));
        Agregado(ds.get(), QStringLiteral("CHAVE:ID"));
        Grava(ds.get(), {1, "Ana", QVariant(), QVariant()});
        Grava(ds.get(), {2, "Bia", 20, QVariant()});
        // With the change log off the deleted row is not kept anywhere the hook can read.
        ds->SetLogChanges(registraAlteracoes);
        ds->First();
        ds->AfterDelete = [](TDataSet *d) { GravaLogAlteracaoAfterDelete(d, nullptr); };
        if (!registraAlteracoes) {
            try {
                // The hook raises EDatabaseError naming the table instead of auditing the current
                // row; the exception leaves Delete, so it is caught here and nothing must be
                // written.
                ds->Delete();
                QFAIL("the delete was audited without its row");
            } catch (const EDatabaseError &e) {
                QVERIFY2(e.Message().contains(u"T_PESSOA"), qPrintable(e.Message()));
            }
            QCOMPARE(t->Cabecalhos(), QStringList());
            QCOMPARE(t->Itens(), QStringList());
            return;
        }
        ds->Delete();
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Bia"));
        QCOMPARE(t->Cabecalhos().size(), 1);
        QVERIFY(t->Cabecalhos().first().endsWith(u"|E|T_PESSOA"));
        const QStringList itens = t->Itens();
        QCOMPARE(itens.size(), 2);
        QVERIFY2(itens[0].endsWith(u"|ID|1|<null>|1"), qPrintable(itens[0]));
        QVERIFY2(itens[1].endsWith(u"|NOME|Ana|<null>|1"), qPrintable(itens[1]));
    }

    // An empty first aggregate name means no table, so BeforePost writes nothing even for a real
    // change.
    void withoutATableNothingIsAudited()
    {
        auto ds = Pessoas();
        ds->BeforePost = GravaLogAlteracaoBeforePost;
        Grava(ds.get(), {1, "Ana", 10, "x"});
        Agregado(ds.get(), QString());
        Agregado(ds.get(), QStringLiteral("CHAVE:ID"));
        ds->Edit();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Bia"));
        ds->Post();
        QCOMPARE(t->Cabecalhos(), QStringList());
    }

    // The refused header becomes an EDatabaseError from Post, so the row stays in edit with NOME's
    // old value, and the change is not kept without its record.
    void aRefusedAuditFailsThePost()
    {
        auto ds = Pessoas();
        Agregado(ds.get(), QStringLiteral("RECUSADA"));
        Grava(ds.get(), {1, "Ana", 10, "x"});
        ds->BeforePost = GravaLogAlteracaoBeforePost;
        ds->Edit();
        ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Bia"));
        try {
            ds->Post();
            QFAIL("the post went through without its audit record");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().contains(u"cabecalho de auditoria recusado"),
                     qPrintable(e.Message()));
        }
        QCOMPARE(ds->State(), dsEdit);
        QCOMPARE(ds->FieldByName(QStringLiteral("NOME"))->OldValue().toString(),
                 QStringLiteral("Ana"));
    }
};

// The error-log writer of the general-function module.
class TestGravaLogErro : public QObject
{
    Q_OBJECT
    std::unique_ptr<TLogTeste> t;

private slots:
    void init()
    {
        t = std::make_unique<TLogTeste>();
        QVERIFY(t->IniciaLog(QString::fromUtf8(kSeedRecusas)));
    }
    void cleanup() { t.reset(); }

    // Texts are written untrimmed, whitespace-only ones as null, and a zero company or dealership
    // makes both of those columns null.
    void valuesAsWritten_data()
    {
        QTest::addColumn<QString>("formulario");
        QTest::addColumn<QString>("emessage");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("revenda");
        QTest::addColumn<QString>("linha");
        QTest::newRow("texts untrimmed")
            << " Form1 "
            << "Access violation"
            << "select 'x' from DUAL"
            << "Falhou\r\nde novo" << 5 << 6
            << "7| Form1 |Access violation|select 'x' from DUAL|Falhou\r\nde novo|5|6|S";
        QTest::newRow("blank texts are null")
            << "  "
            << ""
            << "\t"
            << " " << 5 << 6 << "7|<null>|<null>|<null>|<null>|5|6|S";
        QTest::newRow("dealership 0: both null") << "F"
                                                 << "E"
                                                 << "S"
                                                 << "M" << 5 << 0 << "7|F|E|S|M|<null>|<null>|S";
        QTest::newRow("company 0: both null") << "F"
                                              << "E"
                                              << "S"
                                              << "M" << 0 << 5 << "7|F|E|S|M|<null>|<null>|S";
    }
    void valuesAsWritten()
    {
        QFETCH(QString, formulario);
        QFETCH(QString, emessage);
        QFETCH(QString, sql);
        QFETCH(QString, mensagem);
        QFETCH(int, empresa);
        QFETCH(int, revenda);
        QFETCH(QString, linha);
        // 7 lands in USUARIO and the last argument in VORN_DMS, as the selected columns show.
        QVERIFY(GravaLogErro(7, formulario, emessage, sql, mensagem, empresa, revenda,
                             QStringLiteral("S")));
        QCOMPARE(t->Linhas(QStringLiteral("select USUARIO, FORMULARIO, EMESSAGE, SQL, MENSAGEM, "
                                          "EMPRESA, REVENDA, VORN_DMS from GER_LOG_ERRO")),
                 QStringList{linha});
    }

    void theSessionsTimeOnItsProcessingDate()
    {
        // DTA_ERRO takes its date from this processing date and its time from the session clock
        // shifted by the hour difference, here three hours back.
        t->aplicacao->SetDataProcessamento(QDateTime(QDate(2024, 2, 10), QTime(0, 0)));
        t->aplicacao->SetQtdHorasDifServidor(-3);
        const QTime esperada = QTime::currentTime().addSecs(-3 * 3600);
        QVERIFY(GravaLogErro(7, "F", "E", "S", "M", 1, 1, "N"));
        const QDateTime quando =
            t->Valor(QStringLiteral("select DTA_ERRO from GER_LOG_ERRO")).toDateTime();
        QCOMPARE(quando.date(), QDate(2024, 2, 10));
        const int diferenca = qAbs(esperada.secsTo(quando.time()));
        // Compared around the clock with five seconds of slack, so a run near midnight still
        // matches after the shift.
        QVERIFY2(qMin(diferenca, 86400 - diferenca) <= 5, qPrintable(quando.toString()));
    }

    void aRefusedRowAnswersFalse()
    {
        // The trigger refuses the form RECUSA; the function answers false and leaves the server's
        // text on the connection.
        QVERIFY(!GravaLogErro(7, "RECUSA", "E", "S", "M", 1, 1, "N"));
        QVERIFY(t->conexao->GetMensagemErro().contains(u"log de erro recusado"));
    }
};

// The session's reading of the database server's clock, which dates the
// error log.
class TestDataHoraSessao : public QObject
{
    Q_OBJECT
    std::unique_ptr<TLogTeste> t;

private slots:
    void init()
    {
        t = std::make_unique<TLogTeste>();
        QVERIFY(t->IniciaLog());
        // Every row runs with this processing date and a -3 hour difference; DataHora's flags
        // choose whether each applies.
        t->aplicacao->SetDataProcessamento(QDateTime(QDate(2024, 2, 10), QTime(0, 0)));
        t->aplicacao->SetQtdHorasDifServidor(-3);
    }
    void cleanup() { t.reset(); }

    void dateAndHourDifference_data()
    {
        QTest::addColumn<bool>("dataBanco");
        QTest::addColumn<bool>("fusoHorario");
        QTest::addColumn<bool>("dataProcessamento");
        QTest::addColumn<int>("horas");
        // dataBanco picks the server's date over the processing date and fusoHorario applies the
        // hour difference; dataProcessamento and horas state the expected outcome of each row.
        QTest::newRow("the server's date and time") << true << false << false << 0;
        QTest::newRow("the processing date, the server's time") << false << false << true << 0;
        QTest::newRow("three hours earlier") << true << true << false << -3;
        QTest::newRow("processing date, three hours earlier") << false << true << true << -3;
    }
    void dateAndHourDifference()
    {
        QFETCH(bool, dataBanco);
        QFETCH(bool, fusoHorario);
        QFETCH(bool, dataProcessamento);
        QFETCH(int, horas);
        // Now shifted by horas, with the date replaced by the processing date when that is the
        // source.
        QDateTime esperada = QDateTime::currentDateTime().addSecs(horas * 3600);
        if (dataProcessamento)
            esperada.setDate(QDate(2024, 2, 10));
        const QDateTime lida = t->aplicacao->DataHora(dataBanco, fusoHorario);
        // Five seconds of slack; with the processing date a time shift across midnight can put the
        // reading a whole day from the expected value, so a gap of one day within five seconds is
        // also accepted.
        QVERIFY2(qAbs(esperada.secsTo(lida)) <= 5 ||
                     (dataProcessamento && qAbs(qAbs(esperada.secsTo(lida)) - 86400) <= 5),
                 qPrintable(lida.toString(Qt::ISODate)));
    }
};

// Each test class is handed to OMBRIL_TEST; the .moc include supplies the Q_OBJECT code for these
// classes.
OMBRIL_TEST(TestLogAlteracao)
OMBRIL_TEST(TestLogAlteracaoEventos)
OMBRIL_TEST(TestGravaLogErro)
OMBRIL_TEST(TestDataHoraSessao)
#include "tst_LogManualAlteracao.moc"
