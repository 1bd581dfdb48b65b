/*
 * Each test gets a freshly seeded database and data module. It opens one of the three register
 * datasets of TdmGeralBD, chosen through Registro, and appends or locates a row. It then checks
 * the dataset's state and change count against direct SQL counts of the table and of the audit
 * tables GER_LOG_CADASTROS and GER_LOG_CADASTROS_ITENS. The seeded triggers turn values 13 and 99
 * into database refusals, so each register is exercised once with the change accepted and once
 * refused. Tabela and Registro translate the same TRegistro value into a table name and a dataset,
 * and the two must agree.
 */
#include "GeralTeste.h"

#include "EAbort.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QTest>

// The cost, lot-cost and objective registers of the parts data module on a
// real server: rows without their key are refused silently, every change is
// applied at once with its audit record, and the record and the change
// stand or fall together.

namespace
{

// Department 3 of dealership 1/1. A percentage of 13 is refused on insert,
// one of 99 on delete; the objective's parts value 13 and 99 likewise.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA) VALUES (1, 1, 'Centro');
INSERT INTO GER_DEPARTAMENTO (EMPRESA, REVENDA, DEPARTAMENTO) VALUES (1, 1, 3);
INSERT INTO GER_CUSTO_RENTABILIDADE (EMPRESA, REVENDA, DEPARTAMENTO, ANO_MES, PERCENTUAL)
    VALUES (1, 1, 3, 202601, 99);
INSERT INTO GER_CUSTO_RENTABILIDADE (EMPRESA, REVENDA, DEPARTAMENTO, ANO_MES, PERCENTUAL)
    VALUES (1, 1, 3, 202602, 20);
INSERT INTO GER_CUSTO_RENTABILIDADE_LOTE (EMPRESA, REVENDA, DEPARTAMENTO, ANO_MES,
    LOTE_ECONOMICO, PERCENTUAL) VALUES (1, 1, 3, 202601, 5, 99);
INSERT INTO GER_CUSTO_RENTABILIDADE_LOTE (EMPRESA, REVENDA, DEPARTAMENTO, ANO_MES,
    LOTE_ECONOMICO, PERCENTUAL) VALUES (1, 1, 3, 202602, 5, 20);
INSERT INTO GER_OBJETIVO_DEPARTAMENTO (EMPRESA, REVENDA, DEPARTAMENTO, ANO_MES,
    VAL_OBJETIVO_PECAS) VALUES (1, 1, 3, 202601, 99);
INSERT INTO GER_OBJETIVO_DEPARTAMENTO (EMPRESA, REVENDA, DEPARTAMENTO, ANO_MES,
    VAL_OBJETIVO_PECAS) VALUES (1, 1, 3, 202602, 20);
CREATE TRIGGER TR_CUSTO_INS BEFORE INSERT ON GER_CUSTO_RENTABILIDADE WHEN NEW.PERCENTUAL = 13
BEGIN SELECT RAISE(ABORT, 'custo recusado'); END;
CREATE TRIGGER TR_CUSTO_DEL BEFORE DELETE ON GER_CUSTO_RENTABILIDADE WHEN OLD.PERCENTUAL = 99
BEGIN SELECT RAISE(ABORT, 'custo preso'); END;
CREATE TRIGGER TR_LOTE_INS BEFORE INSERT ON GER_CUSTO_RENTABILIDADE_LOTE
    WHEN NEW.PERCENTUAL = 13 BEGIN SELECT RAISE(ABORT, 'lote recusado'); END;
CREATE TRIGGER TR_LOTE_DEL BEFORE DELETE ON GER_CUSTO_RENTABILIDADE_LOTE
    WHEN OLD.PERCENTUAL = 99 BEGIN SELECT RAISE(ABORT, 'lote preso'); END;
CREATE TRIGGER TR_OBJ_INS BEFORE INSERT ON GER_OBJETIVO_DEPARTAMENTO
    WHEN NEW.VAL_OBJETIVO_PECAS = 13 BEGIN SELECT RAISE(ABORT, 'objetivo recusado'); END;
CREATE TRIGGER TR_OBJ_DEL BEFORE DELETE ON GER_OBJETIVO_DEPARTAMENTO
    WHEN OLD.VAL_OBJETIVO_PECAS = 99 BEGIN SELECT RAISE(ABORT, 'objetivo preso'); END;
)";

// The data rows carry these values as int. Tabela and Registro both send every value other than
// rCusto and rLote to the objective register, so an out-of-range number quietly tests the
// objective.
enum TRegistro { rCusto, rLote, rObjetivo };

// The name is used twice: in the SQL counts of Linhas, and as the TABELA expected in the audit
// header. It must therefore match the table the dataset writes to.
const char *Tabela(int r)
{
    switch (r) {
    case rCusto:
        return "GER_CUSTO_RENTABILIDADE";
    case rLote:
        return "GER_CUSTO_RENTABILIDADE_LOTE";
    default:
        return "GER_OBJETIVO_DEPARTAMENTO";
    }
}

} // namespace

// The data module is rebuilt in init and dropped in cleanup, so the rows and audit records one
// test leaves behind never reach the next.
class TestRegistrosGeralBD : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;

    // Uses the same mapping as Tabela. The pointers belong to the data module, so they are valid
    // only until cleanup resets t.
    TClientDataSet *Registro(int r)
    {
        TdmGeralBD &bd = *t->geralBD;
        return r == rCusto  ? bd.cdscustoRentabilidade
               : r == rLote ? bd.cdsCustoRentabilidadeLote
                            : bd.cdsObjetivoDepartamento;
    }
    // The value column the triggers watch.
    static QString Valor(int r)
    {
        // Cost and lot share one column name; only the objective's differs, so a value of 13 or 99
        // written through this name is what trips the triggers.
        return r == rObjetivo ? u"VAL_OBJETIVO_PECAS"_qs : u"PERCENTUAL"_qs;
    }
    // A new row of March 2026 (lot 77) with `valor`, without `semCampo`.
    void Inclui(TClientDataSet *ds, int r, int valor, const QString &semCampo = QString())
    {
        // Append leaves the dataset in insert state, which the key test later expects a refused
        // Post to keep.
        ds->Append();
        // No table has a seeded row for 202603, so a count on that month sees only what the test
        // itself added. Lot 77 matters only where the column exists.
        const QList<QPair<QString, int>> campos{{u"EMPRESA"_qs, 1},         {u"REVENDA"_qs, 1},
                                                {u"DEPARTAMENTO"_qs, 3},    {u"ANO_MES"_qs, 202603},
                                                {u"LOTE_ECONOMICO"_qs, 77}, {Valor(r), valor}};
        // FindField skips LOTE_ECONOMICO on the cost and objective datasets. The field named by
        // semCampo is left unset; for example, semCampo ANO_MES gives a row with no year-month.
        for (const auto &[campo, v] : campos)
            if (campo != semCampo && ds->FindField(campo))
                ds->FieldByName(campo)->SetAsInteger(v);
    }
    // Reads the table straight from the database, bypassing the dataset, so it counts only changes
    // that were really applied.
    int Linhas(int r, const QString &onde = u"ANO_MES = 202603"_qs) const
    {
        return t->Valor(u"select count(*) from %1 where %2"_qs.arg(QLatin1String(Tabela(r)), onde))
            .toInt();
    }
    // The seed writes no audit rows, so any count above zero comes from the test's own change.
    int Auditorias() const
    {
        return t->Valor(u"select count(*) from GER_LOG_CADASTROS"_qs).toInt();
    }

private slots:
    void init()
    {
        t = std::make_unique<TGeralTeste>();
        // A failed seed ends the test here, before any module is created. Company and dealership 1
        // are the seeded ones.
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        Aplicacao->SetEmpresa(1);
        Aplicacao->SetRevenda(1);
    }
    void cleanup() { t.reset(); }

    void aRowWithoutItsKeyIsRefusedSilently_data()
    {
        QTest::addColumn<int>("registro");
        QTest::addColumn<QString>("semCampo");
        QTest::newRow("cost without year-month") << int(rCusto) << "ANO_MES";
        QTest::newRow("cost without department") << int(rCusto) << "DEPARTAMENTO";
        QTest::newRow("lot without lot") << int(rLote) << "LOTE_ECONOMICO";
        QTest::newRow("lot without year-month") << int(rLote) << "ANO_MES";
        QTest::newRow("objective without company") << int(rObjetivo) << "EMPRESA";
        QTest::newRow("objective without dealership") << int(rObjetivo) << "REVENDA";
    }
    // Missing key fields make Post raise EAbort, the silent exception. The row stays in insert
    // state, nothing is queued or sent, no dialog appears and no audit record is written.
    void aRowWithoutItsKeyIsRefusedSilently()
    {
        QFETCH(int, registro);
        QFETCH(QString, semCampo);
        TClientDataSet *ds = Registro(registro);
        ds->Open();
        Inclui(ds, registro, 40, semCampo);
        QVERIFY_THROWS_EXCEPTION(EAbort, ds->Post());
        QCOMPARE(ds->State(), dsInsert);
        QCOMPARE(ds->ChangeCount(), 0);
        QVERIFY(t->dialogos.isEmpty());
        QCOMPARE(Auditorias(), 0);
        // Cancelling discards the incomplete row, after which the table must still hold none for
        // the month.
        ds->Cancel();
        QCOMPARE(Linhas(registro), 0);
    }

    void anInsertIsAppliedAndAuditedWithItsKey_data()
    {
        QTest::addColumn<int>("registro");
        QTest::addColumn<QString>("chave");
        QTest::newRow("cost") << int(rCusto) << "1-1-3-202603";
        QTest::newRow("lot: company, dealership, department, year-month, lot")
            << int(rLote) << "1-1-3-202603-77";
        QTest::newRow("objective") << int(rObjetivo) << "1-1-3-202603";
    }
    void anInsertIsAppliedAndAuditedWithItsKey()
    {
        QFETCH(int, registro);
        QFETCH(QString, chave);
        TClientDataSet *ds = Registro(registro);
        ds->Open();
        Inclui(ds, registro, 40);
        ds->Post();
        QCOMPARE(ds->State(), dsBrowse);
        QCOMPARE(ds->ChangeCount(), 0);
        QCOMPARE(Linhas(registro), 1);
        QCOMPARE(t->Valor(u"select TIPO_ALTERACAO || '/' || TABELA from GER_LOG_CADASTROS"_qs)
                     .toString(),
                 u"I/"_qs + QLatin1String(Tabela(registro)));
        QCOMPARE(
            t->Valor(u"select distinct CONTEUDO_CHAVE from GER_LOG_CADASTROS_ITENS"_qs).toString(),
            chave);
        QCOMPARE(ds->FieldByName("ANO_MES")->DisplayText(), u"2026/03"_qs);
    }

    void aRefusedChangeTakesItsAuditRecordWithIt_data()
    {
        QTest::addColumn<int>("registro");
        QTest::newRow("cost") << int(rCusto);
        QTest::newRow("lot") << int(rLote);
        QTest::newRow("objective") << int(rObjetivo);
    }
    // Value 13 trips the insert trigger, so the database refuses the row, and the audit insert
    // goes with it.
    void aRefusedChangeTakesItsAuditRecordWithIt()
    {
        QFETCH(int, registro);
        TClientDataSet *ds = Registro(registro);
        ds->Open();
        Inclui(ds, registro, 13);
        ds->Post();
        // Back to edit with the change still pending, nothing stored.
        QCOMPARE(ds->State(), dsEdit);
        QCOMPARE(ds->ChangeCount(), 1);
        QCOMPARE(Linhas(registro), 0);
        QCOMPARE(Auditorias(), 0);
        // Cancelling drops the pending change.
        ds->Cancel();
        QCOMPARE(ds->ChangeCount(), 0);
        // Two is the seeded months 202601 and 202602; the appended row is gone.
        QCOMPARE(ds->RecordCount(), 2);
    }

    void aDeleteIsAuditedOrUndone_data()
    {
        QTest::addColumn<int>("registro");
        QTest::addColumn<int>("anoMes");
        QTest::addColumn<bool>("recusada");
        QTest::addColumn<QString>("chave");
        QTest::newRow("cost deleted") << int(rCusto) << 202602 << false << "1-1-3-202602";
        QTest::newRow("lot deleted") << int(rLote) << 202602 << false << "1-1-3-202602-5";
        QTest::newRow("objective deleted") << int(rObjetivo) << 202602 << false << "1-1-3-202602";
        QTest::newRow("cost refused") << int(rCusto) << 202601 << true << "";
        QTest::newRow("lot refused") << int(rLote) << 202601 << true << "";
        QTest::newRow("objective refused") << int(rObjetivo) << 202601 << true << "";
    }
    // The 202602 rows hold 20 and are deleted; the 202601 rows hold 99 and trip the delete
    // trigger. Either way no change stays queued: a refused delete is rolled back into the dataset
    // rather than left pending.
    void aDeleteIsAuditedOrUndone()
    {
        QFETCH(int, registro);
        QFETCH(int, anoMes);
        QFETCH(bool, recusada);
        QFETCH(QString, chave);
        TClientDataSet *ds = Registro(registro);
        ds->Open();
        // The seed has one row per month in each table, so locating by ANO_MES alone picks a
        // single row.
        QVERIFY(ds->Locate(u"ANO_MES"_qs, anoMes, {}));
        ds->Delete();
        QCOMPARE(ds->ChangeCount(), 0);
        const QString onde = u"ANO_MES = %1"_qs.arg(anoMes);
        if (recusada) {
            QCOMPARE(ds->RecordCount(), 2);
            QCOMPARE(Linhas(registro, onde), 1);
            QCOMPARE(Auditorias(), 0);
            return;
        }
        QCOMPARE(ds->RecordCount(), 1);
        QCOMPARE(Linhas(registro, onde), 0);
        // A delete is recorded as E with the table, and its items carry the deleted row's key.
        QCOMPARE(t->Valor(u"select TIPO_ALTERACAO || '/' || TABELA from GER_LOG_CADASTROS"_qs)
                     .toString(),
                 u"E/"_qs + QLatin1String(Tabela(registro)));
        QCOMPARE(
            t->Valor(u"select distinct CONTEUDO_CHAVE from GER_LOG_CADASTROS_ITENS"_qs).toString(),
            chave);
    }

    // Uses Brazilian grouping and decimals: 1234567.891 shows as 1.234.567,89, rounded to two
    // places, and 12345 as 12.345. The edit is cancelled so nothing is posted, and the cost
    // register's format is only read.
    void valuesShowInTheirFormats()
    {
        TClientDataSet *objetivo = Registro(rObjetivo);
        objetivo->Open();
        QVERIFY(objetivo->Locate(u"ANO_MES"_qs, 202602, {}));
        objetivo->Edit();
        objetivo->FieldByName("VAL_ISC")->SetAsFloat(1234567.891);
        objetivo->FieldByName("QTD_VENDEDORES")->SetAsInteger(12345);
        QCOMPARE(objetivo->FieldByName("VAL_ISC")->DisplayText(), u"1.234.567,89"_qs);
        QCOMPARE(objetivo->FieldByName("QTD_VENDEDORES")->DisplayText(), u"12.345"_qs);
        QCOMPARE(objetivo->FieldByName("ANO_MES")->DisplayText(), u"2026/02"_qs);
        objetivo->Cancel();
        TClientDataSet *custo = Registro(rCusto);
        custo->Open();
        QCOMPARE(custo->FieldByName("PERCENTUAL")->DisplayFormat(), u"##,##0"_qs);
    }
};

OMBRIL_TEST(TestRegistrosGeralBD)
#include "tst_RegistrosGeralBD.moc"
