/*
 * Runs the company and dealership maintenance of the general data module against a seeded
 * database, one fresh fixture per test. Each test opens the dealerships as a screen does through
 * Revendas, edits or appends a row, and posts it through Grava. The outcome is then read back from
 * the tables with Conta and Valor, and from the dialogs the fixture collected. Triggers seeded
 * into the database either count the e-commerce stamp updates or refuse chosen updates, so that
 * failed applies and failed copies can be observed. A few tests call the module's static helpers
 * directly and check the list or SQL text they return.
 */
#include "GeralTeste.h"

#include "DialogResponder.h"
#include "EAbort.h"
#include "ReconcileError.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TParam.h"
#include "TParams.h"
#include "TestRegistry.h"

#include <QDate>
#include <QRegularExpression>
#include <QTest>

// The company and dealership maintenance on a real server: a new
// dealership's defaults, its refusals, the e-commerce price stamp, the one
// head office, the copy of a master company's parameters and the secrets
// kept out of the audit.

namespace
{

// Company 1 is the master that companies 2 and 5 duplicate ("x" is no
// company); company 3 has no dealership 1.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME, EMPRESA_MASTER, EMPRESAS_DESTINO)
    VALUES (1, 'Matriz', 'S', '2,x,5');
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (2, 'Dois');
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (3, 'Tres');
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (5, 'Cinco');
INSERT INTO GER_EMPRESA (EMPRESA, NOME, EMPRESA_MASTER, EMPRESAS_DESTINO)
    VALUES (6, 'Seis', 'N', '2');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, CNPJ, EMPRESA_REVENDA_MATRIZ, SENHA_EMAIL,
    TROCA_SENHA_PERIODICA, PCT_PIS, OBS_PADRAO_BCRED)
    VALUES (1, 1, '11222333000181', 'S', 'velha', 'N', 1.65, 'Obs da matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, CNPJ, EMPRESA_REVENDA_MATRIZ)
    VALUES (1, 2, '11222333000262', 'N');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, CNPJ, EMPRESA_REVENDA_MATRIZ, PCT_PIS, SENHA_EMAIL)
    VALUES (2, 1, '44555666000181', 'N', 0.65, 'outra');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, CNPJ) VALUES (3, 2, '11444777000161');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, CNPJ, PCT_COFINS) VALUES (5, 1, '11444777000161', 3);
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, INDICE_VORNCOMMERCE) VALUES (1, 10, NULL);
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, INDICE_VORNCOMMERCE) VALUES (1, 11, 0);
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, INDICE_VORNCOMMERCE) VALUES (1, 12, 4);
INSERT INTO PEC_ITEM_ESTOQUE (EMPRESA, ITEM_ESTOQUE, INDICE_VORNCOMMERCE) VALUES (1, 13, NULL);
INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE) VALUES (1, 1, 10);
INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE) VALUES (1, 1, 11);
INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE) VALUES (1, 1, 12);
INSERT INTO PEC_ITEM_REVENDA (EMPRESA, REVENDA, ITEM_ESTOQUE) VALUES (1, 1, 13);
INSERT INTO PEC_ITENS_INTEGRADOS (EMPRESA, REVENDA, ITEM_ESTOQUE, INTEGRADO) VALUES (1, 1, 10, 'S');
INSERT INTO PEC_ITENS_INTEGRADOS (EMPRESA, REVENDA, ITEM_ESTOQUE, INTEGRADO) VALUES (1, 1, 11, 'S');
INSERT INTO PEC_ITENS_INTEGRADOS (EMPRESA, REVENDA, ITEM_ESTOQUE, INTEGRADO) VALUES (1, 1, 12, 'S');
INSERT INTO PEC_ITENS_INTEGRADOS (EMPRESA, REVENDA, ITEM_ESTOQUE, INTEGRADO) VALUES (1, 1, 13, 'N');
INSERT INTO PEC_KIT (EMPRESA, KIT, KIT_ATIVO) VALUES (1, 1, 'S');
INSERT INTO PEC_KIT (EMPRESA, KIT, KIT_ATIVO) VALUES (1, 2, 'N');
INSERT INTO PEC_KIT (EMPRESA, KIT, KIT_ATIVO) VALUES (1, 3, 'S');
INSERT INTO PEC_KITS_INTEGRADOS (EMPRESA, KIT, INTEGRADO) VALUES (1, 1, 'S');
INSERT INTO PEC_KITS_INTEGRADOS (EMPRESA, KIT, INTEGRADO) VALUES (1, 2, 'S');
INSERT INTO PEC_GRUPOS_INTEGRADOS (EMPRESA, REVENDA, GRUPO) VALUES (1, 1, 7);
INSERT INTO PEC_GRUPOS_INTEGRADOS (EMPRESA, REVENDA, GRUPO) VALUES (1, 2, 7);
CREATE TABLE T_CARIMBOS (N INTEGER);
CREATE TRIGGER TR_CONTA_CARIMBO AFTER UPDATE OF DTA_ALTERACAO ON PEC_GRUPOS_INTEGRADOS
    WHEN NEW.EMPRESA = 1 AND NEW.REVENDA = 1
BEGIN INSERT INTO T_CARIMBOS VALUES (1); END;
)";

} // namespace

// Each test builds its own TGeralTeste in init and drops it in cleanup, so no test sees another's
// rows, triggers or dialogs.
class TestGeralRevendas : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;

    // Shortcut to the fixture's general data module; it is valid only between init and cleanup.
    TdmGeral &g() { return *t->geral; }

    // Runs a scalar query on the database and reads it as an integer; a null result reads as 0.
    int Conta(const QString &sql) const { return t->Valor(sql).toInt(); }

    // The dealerships of the session's company, opened as a screen opens
    // them (the companies come along, on that company).
    TClientDataSet *Revendas(int empresa)
    {
        // The session's company must be set before the open, because the dealership query takes
        // its company from the session.
        t->aplicacao->SetEmpresa(empresa);
        // Both datasets are closed so that the open below reads them again instead of keeping rows
        // from an earlier company.
        g().cdsEmpresa->Close();
        g().cdsRevenda->Close();
        g().cdsRevenda->Open();
        return g().cdsRevenda;
    }

    // Posts; false when a refusal aborted it.
    static bool Grava(TClientDataSet *cds)
    {
        // Only EAbort is caught, so any other exception still fails the test; a post whose apply
        // fails later on the server still returns true here.
        try {
            cds->Post();
            return true;
        } catch (const EAbort &) {
            return false;
        }
    }

    // Every parameter column equal between two dealership rows, checked on
    // the database itself.
    int ColunasDiferentes(int empresaA, int empresaB)
    {
        // Each query compares the dealership-1 rows of the two companies and yields 0 or 1.
        // SQLite's "is not" treats two NULLs as equal, so a column left NULL on both sides does
        // not count as a difference.
        int diferentes = 0;
        // The column list is the one the copy itself uses, so the check covers exactly what the
        // copy writes.
        for (const QString &c : TdmGeral::ColunasParametrosRevenda())
            diferentes += Conta(QStringLiteral("select count(*) from GER_REVENDA a, GER_REVENDA "
                                               "b where a.EMPRESA = %1 and a.REVENDA = 1 and "
                                               "b.EMPRESA = %2 and b.REVENDA = 1 and a.%3 is "
                                               "not b.%3")
                                    .arg(empresaA)
                                    .arg(empresaB)
                                    .arg(c));
        // The result is the number of parameter columns that differ; 0 means the two rows match on
        // every one.
        return diferentes;
    }

private slots:
    void init()
    {
        // The database is seeded before the modules are created, so the modules open on the seeded
        // rows.
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        // Company 1, dealership 1 is the session's default, which the tests that do not call
        // Revendas rely on.
        t->aplicacao->SetEmpresa(1);
        t->aplicacao->SetRevenda(1);
    }
    void cleanup() { t.reset(); }

    void aNewDealershipsDefaults_data()
    {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("esperado");
        // The CNPJ root of dealership 1, or empty without one.
        QTest::newRow("CNPJ root of dealership 1") << 1 << "CNPJ"
                                                   << "11222333";
        // Company 3's only dealership is number 2, so there is no root to copy and the new row's
        // CNPJ stays empty.
        QTest::newRow("no dealership 1: no CNPJ") << 3 << "CNPJ"
                                                  << "";
        QTest::newRow("company") << 3 << "EMPRESA"
                                 << "3";
        // Each of these flags starts as N on a new row.
        for (const char *campo : {"DESC_ICMS", "SEPARAR_NOTAS_PECAS_ST",
                                  "BLOQ_VENDA_VEIC_NOVO_OS_INT", "BLOQ_VENDA_VEIC_USADO_OS_INT",
                                  "CDCI_AUTOMATICO", "ESTPECAS_ST", "SOMA_FRETEPF_ICMRET"})
            QTest::newRow(campo) << 1 << campo << "N";
        // Each of these percentages starts at zero.
        for (const char *campo : {"PCT_IR", "PCT_IR_SERVICOS_GOVERNO", "PCT_ISSQN", "PCT_PIS",
                                  "PCT_COFINS", "MARGEM_LUCRO"})
            QTest::newRow(campo) << 1 << campo << "0";
        QTest::newRow("month closing by conversion") << 1 << "EH_ENCERRAMES_CONVERSAO"
                                                     << "S";
        // The marker "hoje" is not compared as text; it asks for the new row's date to be today at
        // midnight.
        QTest::newRow("processing date") << 1 << "DTA_PROCESSAMENTO"
                                         << "hoje";
    }
    void aNewDealershipsDefaults()
    {
        QFETCH(int, empresa);
        QFETCH(QString, campo);
        QFETCH(QString, esperado);
        TClientDataSet *cds = Revendas(empresa);
        // Opening the dealerships also positions the companies on the session's company.
        QCOMPARE(g().cdsEmpresa->FieldByName("EMPRESA")->AsInteger(), empresa);
        // The day is read on both sides of the stamp: midnight may pass between.
        const QDate antes = QDate::currentDate();
        // Append is what fills the defaults. The new row's CNPJ takes the root of dealership 1:
        // for company 1, "11222333000181" gives "11222333".
        cds->Append();
        const QDate depois = QDate::currentDate();
        const TField *f = cds->FieldByName(campo);
        if (esperado == u"hoje") {
            const QDateTime dia = f->AsDateTime();
            // The stamp carries no time of day, so it must equal midnight of one of the two days
            // read around the append.
            QVERIFY2(dia == QDateTime(antes, QTime(0, 0)) || dia == QDateTime(depois, QTime(0, 0)),
                     qPrintable(dia.toString(Qt::ISODateWithMs)));
        } else
            QCOMPARE(f->AsString(), esperado);
        // The edit masks of the open.
        QCOMPARE(cds->FieldByName("CNPJ")->EditMask(),
                 QStringLiteral("99\\.999\\.999\\.0000\\-00;0;_"));
        // Both masks are set by the open itself, so they are already in place on a new row.
        QCOMPARE(cds->FieldByName("HORARIO_BLOQUEIO_FIM")->EditMask(),
                 QStringLiteral("!90:00:\\0\\0;1;_"));
    }

    void aDealershipsRefusals_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<bool>("chat");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<int>("tipo");
        // The root matches dealership 1, but the number itself fails the CNPJ check.
        QTest::newRow("invalid CNPJ")
            << "11222333000344" << false << "CNPJ informado não é válido." << int(mtWarning);
        // This number is valid, but its first eight digits, 44555666, differ from the 11222333 of
        // company 1's dealerships.
        QTest::newRow("another CNPJ root")
            << "44555666000181" << false
            << "[Erro 2011] Parte inicial do CNPJ deve ser igual em todas as revendas "
               "cadastradas."
            << int(mtError);
        // When the integration flag is S, the post is refused until the listed fields are filled;
        // each missing field takes one CRLF-ended line in the message.
        QTest::newRow("chat integration without its fields")
            << "11222333000343" << true
            << "ATENÇÃO. É necessário informar os campos abaixo: \r\n"
               "Tipos de Transação na aba Murvanes.\r\n"
               "Usuário na aba Murvanes.\r\n"
               "Vendedores na aba Murvanes.\r\n"
               "Departamento na aba Murvanes.\r\n"
            << int(mtWarning);
        // Type 0 is never compared, because an accepted row shows no dialog.
        QTest::newRow("accepted") << "11222333000343" << false << "" << 0;
    }
    void aDealershipsRefusals()
    {
        QFETCH(QString, cnpj);
        QFETCH(bool, chat);
        QFETCH(QString, aviso);
        QFETCH(int, tipo);
        TClientDataSet *cds = Revendas(1);
        cds->Append();
        // Dealership 3 is free in company 1, so only the checks under test can stop the insert.
        cds->FieldByName("REVENDA")->SetAsInteger(3);
        cds->FieldByName("CNPJ")->SetAsString(cnpj);
        if (chat)
            cds->FieldByName("USA_INTEGRACAO_MURVANE")->SetAsString(QStringLiteral("S"));
        // A refusal must abort the post (Grava returns false) and must leave no row on the
        // database.
        QCOMPARE(Grava(cds), aviso.isEmpty());
        QCOMPARE(Conta("select count(*) from GER_REVENDA where EMPRESA = 1 and REVENDA = 3"),
                 aviso.isEmpty() ? 1 : 0);
        if (aviso.isEmpty()) {
            QCOMPARE(t->dialogos.size(), 0);
            return;
        }
        // A refused row stays in insert mode, so the user can correct it and post again.
        QCOMPARE(cds->State(), dsInsert);
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos.first().Text, aviso);
        QCOMPARE(int(t->dialogos.first().Kind), tipo);
        // A refused post writes nothing to the change audit.
        QCOMPARE(Conta("select count(*) from GER_LOG_CADASTROS"), 0);
    }

    // The number of stamps is 1 whenever either e-commerce field changes, even when both do, and 0
    // when the edit touches neither.
    void theECommerceStampRunsOnceWithTheDatabaseTime_data()
    {
        QTest::addColumn<bool>("coeficiente");
        QTest::addColumn<bool>("precificacao");
        QTest::addColumn<int>("carimbos");
        QTest::newRow("pricing only") << false << true << 1;
        QTest::newRow("coefficient only") << true << false << 1;
        QTest::newRow("both") << true << true << 1;
        QTest::newRow("neither") << false << false << 0;
    }
    void theECommerceStampRunsOnceWithTheDatabaseTime()
    {
        QFETCH(bool, coeficiente);
        QFETCH(bool, precificacao);
        QFETCH(int, carimbos);
        // The stamp's day is the session's processing date, its time the
        // database's clock.
        const QDate processamento(2026, 3, 10);
        // With JaLogou set, the session values below also reach the server's copy of the session,
        // whose date the stamp takes.
        t->aplicacao->JaLogou = true; // the server's copy of the session follows
        t->aplicacao->SetDataProcessamento(QDateTime(processamento, QTime(0, 0)));
        TClientDataSet *cds = Revendas(1);
        QVERIFY(cds->Locate(QStringLiteral("REVENDA"), 1));
        cds->Edit();
        // The name is changed in every case, so the "neither" row still posts a real change, and
        // that change alone must not stamp anything.
        cds->FieldByName("NOME_FANTASIA")->SetAsString(QStringLiteral("Matriz nova"));
        if (coeficiente)
            cds->FieldByName("COEF_PADRAO_VORNCOMMERCE")->SetAsFloat(1.2);
        if (precificacao)
            cds->FieldByName("PRECIFICACAO_VORNCOMMERCE")->SetAsString(QStringLiteral("C"));
        // The wall clock is read on both sides of the save, so the database's time of day can be
        // bounded.
        const QTime antes = QTime::currentTime();
        QVERIFY(Grava(cds));
        const QTime depois = QTime::currentTime();
        // T_CARIMBOS receives one row for each update of DTA_ALTERACAO on group row 1.1, so this
        // counts how often the stamp ran.
        QCOMPARE(Conta("select count(*) from T_CARIMBOS"), carimbos);
        // Returns column 0 of every result row, joined with commas; no rows gives an empty string.
        const auto carimbados = [&](const QString &sql) {
            QStringList lista;
            auto db = t->Banco();
            TSqlResult r;
            db->Execute(sql, {}, &r);
            for (const auto &linha : r.Rows)
                lista << linha.value(0).toString();
            return lista.join(u',');
        };
        // Items: not indexed, of the dealership, integrated; kits: active
        // and integrated; groups: of the dealership.
        QCOMPARE(carimbados("select ITEM_ESTOQUE from PEC_ITEM_ESTOQUE where "
                            "DTA_ALTER_PRECO_ECOMMERCE is not null order by 1"),
                 carimbos ? QStringLiteral("10,11") : QString());
        // Of kits 1 to 3, only kit 1 is both active and integrated: kit 2 is inactive and kit 3 is
        // not integrated.
        QCOMPARE(carimbados("select KIT from PEC_KIT where DTA_ULTIMA_ALTERACAO is not null "
                            "order by 1"),
                 carimbos ? QStringLiteral("1") : QString());
        // Group 7 is integrated for dealerships 1 and 2, and only dealership 1's row is stamped.
        QCOMPARE(carimbados("select REVENDA from PEC_GRUPOS_INTEGRADOS where DTA_ALTERACAO is "
                            "not null order by 1"),
                 carimbos ? QStringLiteral("1") : QString());
        if (carimbos) {
            // The stamp is read as text at whole seconds, so the window below is widened by one
            // second on each side.
            const QDateTime carimbo = QDateTime::fromString(
                t->Valor("select strftime('%Y-%m-%d %H:%M:%S', DTA_ALTERACAO) from "
                         "PEC_GRUPOS_INTEGRADOS where REVENDA = 1")
                    .toString(),
                QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // The date comes from the session's processing date and not from today.
            QCOMPARE(carimbo.date(), processamento);
            // The time lies on the clock's face from just before to just
            // after the save; that stretch may pass midnight.
            const auto naFaixa = [](QTime hora, QTime de, QTime ate) {
                // The number of milliseconds in a day, used to wrap offsets around midnight.
                constexpr int dia = 24 * 3600 * 1000;
                // Both offsets are measured from de and wrapped into one day, so the window may
                // cross midnight. For de 23:59:59, hora 00:00:01 and ate 00:00:02: (-86398000 +
                // dia) % dia = 2000 and (-86397000 + dia) % dia = 3000, and 2000 <= 3000 holds.
                return (de.msecsTo(hora) + dia) % dia <= (de.msecsTo(ate) + dia) % dia;
            };
            QVERIFY2(naFaixa(carimbo.time(), antes.addSecs(-1), depois.addSecs(1)),
                     qPrintable(carimbo.toString()));
        }
    }

    // Seeded, 1.1 is S, 1.2 and 2.1 are N, and 3.2 and 5.1 are NULL.
    void theHeadOfficeIsOneAcrossCompanies()
    {
        TClientDataSet *cds = Revendas(1);
        QVERIFY(cds->Locate(QStringLiteral("REVENDA"), 2));
        cds->Edit();
        cds->FieldByName("EMPRESA_REVENDA_MATRIZ")->SetAsString(QStringLiteral("S"));
        // Marking 1.2 as head office clears the mark from 1.1, across all companies.
        QVERIFY(Grava(cds));
        QCOMPARE(t->Valor("select group_concat(EMPRESA || '.' || REVENDA) from GER_REVENDA "
                          "where EMPRESA_REVENDA_MATRIZ = 'S'")
                     .toString(),
                 QStringLiteral("1.2"));
        // Four rows are N afterwards, which means the two rows that were NULL were also written as
        // N.
        QCOMPARE(Conta("select count(*) from GER_REVENDA where EMPRESA_REVENDA_MATRIZ = 'N'"), 4);
    }

    void theDuplicatingCompaniesList_data()
    {
        QTest::addColumn<int>("origem");
        QTest::addColumn<QList<int>>("empresas");
        // Company 1's list is "2,x,5"; the "x" comes back as 0 and keeps its place.
        QTest::newRow("master: 2, x and 5") << 1 << QList<int>{2, 0, 5};
        // Company 6 has a list, but it is not a master (N), so nothing duplicates it.
        QTest::newRow("not a master") << 6 << QList<int>{};
        QTest::newRow("no list") << 2 << QList<int>{};
    }
    void theDuplicatingCompaniesList()
    {
        QFETCH(int, origem);
        QFETCH(QList<int>, empresas);
        QCOMPARE(TdmGeral::EmpresasDuplicacao(origem), empresas);
    }

    void aMastersParametersGoToTheCompaniesThatDuplicateIt()
    {
        // Before the save, the rows differ: company 2 in PCT_PIS and the e-mail password, company
        // 5 in PCT_COFINS.
        QVERIFY(ColunasDiferentes(1, 2) > 0);
        QVERIFY(ColunasDiferentes(1, 5) > 0);
        TClientDataSet *cds = Revendas(1);
        QVERIFY(cds->Locate(QStringLiteral("REVENDA"), 1));
        cds->Edit();
        cds->FieldByName("PCT_COFINS")->SetAsFloat(7.6);
        // Only the time of day matters for this field.
        cds->FieldByName("HORARIO_BLOQUEIO_INI")
            ->SetAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(22, 0)));
        cds->FieldByName("NFS_EMAIL_COPIA")->SetAsString(QStringLiteral("copia@matriz"));
        // Saving company 1's dealership 1 copies its parameters to dealership 1 of companies 2 and
        // 5, the numeric entries of its duplicating list.
        QVERIFY(Grava(cds));
        // A copy that succeeds shows no dialog.
        QCOMPARE(t->dialogos.size(), 0);
        QCOMPARE(ColunasDiferentes(1, 2), 0);
        QCOMPARE(ColunasDiferentes(1, 5), 0);
        // The rows keep their own key, CNPJ and name.
        QCOMPARE(t->Valor("select CNPJ from GER_REVENDA where EMPRESA = 2").toString(),
                 QStringLiteral("44555666000181"));
        // The copy updates the existing rows; it adds none.
        QCOMPARE(Conta("select count(*) from GER_REVENDA"), 5);
    }

    void aFailedApplyNeitherMovesTheHeadOfficeNorCopies()
    {
        // The trigger refuses any update of dealership 1.2, so the apply fails after the post.
        QVERIFY(t->servidor->Seed(QStringLiteral(
            "CREATE TRIGGER TR_RECUSA BEFORE UPDATE ON GER_REVENDA WHEN OLD.EMPRESA = 1 AND "
            "OLD.REVENDA = 2 BEGIN SELECT RAISE(ABORT, 'revenda recusada'); END;")));
        TClientDataSet *cds = Revendas(1);
        QVERIFY(cds->Locate(QStringLiteral("REVENDA"), 2));
        TDialogResponder usuario;
        // The reconcile form that opens on the failed apply is cancelled, as a user would.
        usuario.Then<TReconcileErrorForm>([](TReconcileErrorForm *f) { f->reject(); });
        cds->Edit();
        cds->FieldByName("EMPRESA_REVENDA_MATRIZ")->SetAsString(QStringLiteral("S"));
        cds->FieldByName("PCT_PIS")->SetAsFloat(9);
        // The post itself returns true: the failure comes in the apply and is shown in the
        // reconcile form, which must have appeared once.
        QVERIFY(Grava(cds));
        QCOMPARE(usuario.Seen(), 1);
        // The failed row goes back to edit mode, so the user can retry.
        QCOMPARE(cds->State(), dsEdit);
        // The head office did not move: 1.1 keeps the mark, and nothing was copied and nothing was
        // audited.
        QCOMPARE(t->Valor("select group_concat(EMPRESA || '.' || REVENDA) from GER_REVENDA "
                          "where EMPRESA_REVENDA_MATRIZ = 'S'")
                     .toString(),
                 QStringLiteral("1.1"));
        QCOMPARE(Conta("select count(*) from GER_LOG_CADASTROS"), 0);
        // The transaction opened for the save has been ended.
        QVERIFY(!t->conexao->EmTransacao());
    }

    void aFailedCopyIsReportedWithTheServersText()
    {
        // Only updates of company 5's rows are refused, so the copy to company 2 can still
        // succeed.
        QVERIFY(t->servidor->Seed(QStringLiteral(
            "CREATE TRIGGER TR_RECUSA BEFORE UPDATE ON GER_REVENDA WHEN OLD.EMPRESA = 5 "
            "BEGIN SELECT RAISE(ABORT, 'copia recusada'); END;")));
        TClientDataSet *cds = Revendas(1);
        QVERIFY(cds->Locate(QStringLiteral("REVENDA"), 1));
        cds->Edit();
        cds->FieldByName("PCT_COFINS")->SetAsFloat(7.6);
        // The master's own save succeeds; the failed copy is reported in one dialog that names
        // company 5 and carries the server's text.
        QVERIFY(Grava(cds));
        QCOMPARE(t->dialogos.size(), 1);
        QVERIFY2(t->dialogos.first().Text.contains(QStringLiteral("empresa 5")) &&
                     t->dialogos.first().Text.contains(QStringLiteral("copia recusada")),
                 qPrintable(t->dialogos.first().Text));
        // Each target company is copied on its own: company 2 was updated even though company 5
        // failed.
        QCOMPARE(ColunasDiferentes(1, 2), 0);
        QVERIFY(ColunasDiferentes(1, 5) > 0);
    }

    void theCopyStatementOfOtherDatabases()
    {
        // The arguments are the database type, the source company and dealership (1, 4) and the
        // target company (2). simplified() collapses the statement's line breaks and runs of
        // spaces, so plain text can be compared.
        const QString sql =
            TdmGeral::SQLReplicaParametrosRevenda(QStringLiteral("SQLSERVER"), 1, 4, 2)
                .simplified();
        QVERIFY2(sql.startsWith(QStringLiteral("update GER_REVENDA set TRIBUTA_FRETE = "
                                               "o.TRIBUTA_FRETE, TRIBUTA_SEGURO = "
                                               "o.TRIBUTA_SEGURO, ")),
                 qPrintable(sql.left(200)));
        QVERIFY2(sql.endsWith(QStringLiteral(
                     "NFS_EMAIL_COPIA = o.NFS_EMAIL_COPIA from (select * from GER_REVENDA) as o "
                     "where o.EMPRESA = 1 and o.REVENDA = 4 and GER_REVENDA.EMPRESA = 2 and "
                     "GER_REVENDA.REVENDA = o.REVENDA")),
                 qPrintable(sql.right(300)));
        // Matches one "column = o.column" assignment of the set list.
        static const QRegularExpression atribuicao(QStringLiteral("(\\w+) = o\\.(\\w+)"));
        int n = 0;
        // Only the text before the "from (" is scanned: the where clause holds
        // "GER_REVENDA.REVENDA = o.REVENDA", which would otherwise match as one more assignment.
        const QString atribuicoes = sql.left(sql.indexOf(QStringLiteral(" from (")));
        for (auto it = atribuicao.globalMatch(atribuicoes); it.hasNext();) {
            const auto m = it.next();
            // Every column is assigned from the same column of the source row.
            QCOMPARE(m.captured(1), m.captured(2));
            ++n;
        }
        // The set list assigns 306 columns.
        QCOMPARE(n, 306);
    }

    void theDealershipsSecretsAreMaskedInTheAudit()
    {
        TClientDataSet *cds = Revendas(1);
        QVERIFY(cds->Locate(QStringLiteral("REVENDA"), 1));
        cds->Edit();
        // Of the five changed fields, four hold passwords; the change-period flag is the control.
        cds->FieldByName("SENHA_EMAIL")->SetAsString(QStringLiteral("nova"));
        cds->FieldByName("SENHA_SMS")->SetAsString(QStringLiteral("sms123"));
        cds->FieldByName("NFE_SENHA_EMAIL")->SetAsString(QStringLiteral("nfe123"));
        cds->FieldByName("NFS_SENHA_EMAIL")->SetAsString(QStringLiteral("nfs123"));
        cds->FieldByName("TROCA_SENHA_PERIODICA")->SetAsString(QStringLiteral("S"));
        QVERIFY(Grava(cds));
        // The mask applies only to the audit; the table keeps the real new password.
        QCOMPARE(t->Valor("select SENHA_EMAIL from GER_REVENDA where EMPRESA = 1 and REVENDA = 1")
                     .toString(),
                 QStringLiteral("nova"));
        // The audit shows each password as ***** on either side that had a value: SENHA_EMAIL held
        // "velha" and shows ***** on both sides, while the others were empty before. Only the
        // non-secret flag shows its real N>S.
        QCOMPARE(t->Valor("select group_concat(CAMPO || ':' || coalesce(VALOR_ANTERIOR, '') || "
                          "'>' || coalesce(VALOR_ATUAL, ''), '|') from (select * from "
                          "GER_LOG_CADASTROS_ITENS order by CAMPO)")
                     .toString(),
                 QStringLiteral("NFE_SENHA_EMAIL:>*****|NFS_SENHA_EMAIL:>*****|"
                                "SENHA_EMAIL:*****>*****|SENHA_SMS:>*****|"
                                "TROCA_SENHA_PERIODICA:N>S"));
    }

    // The management-information link: a dealership is linked to one
    // register dealership at a time, and the register's company is made
    // when missing.
    void theManagementInformationLinkMovesWithTheDealership()
    {
        // Links dealership 1.1 to register dealership 9.4. A link row for 9.4 and a company row
        // for 9 are created, since neither existed.
        g().AtualizaVinculoEIS(1, 1, 9, 4);
        const QString links = QStringLiteral(
            "select group_concat(EMPRESA || '.' || REVENDA || '>' || EMPRESA_OMBRIL || '.' || "
            "REVENDA_OMBRIL, '|') from (select * from EIS_REVENDA order by EMPRESA, REVENDA)");
        QCOMPARE(t->Valor(links).toString(), QStringLiteral("9.4>1.1"));
        QCOMPARE(Conta("select count(*) from EIS_EMPRESA where EMPRESA = 9"), 1);
        // Moving the link to 9.5 resets the 9.4 row to 0.0; the row is kept, not deleted.
        g().AtualizaVinculoEIS(1, 1, 9, 5);
        QCOMPARE(t->Valor(links).toString(), QStringLiteral("9.4>0.0|9.5>1.1"));
        // No register dealership: only the old link goes.
        g().AtualizaVinculoEIS(1, 1, 0, 0);
        QCOMPARE(t->Valor(links).toString(), QStringLiteral("9.4>0.0|9.5>0.0"));
        QCOMPARE(Conta("select count(*) from EIS_EMPRESA"), 1);
    }

    void scrollingTheCompaniesReopensTheirDealerships()
    {
        TClientDataSet *revendas = Revendas(1);
        // Company 1 has two dealerships.
        QCOMPARE(revendas->RecordCount(), 2);
        // Moving on the companies reopens the dealerships for the company reached, while the
        // session keeps company 1.
        QVERIFY(g().cdsEmpresa->Locate(QStringLiteral("EMPRESA"), 5));
        QCOMPARE(g().cdsRevenda->RecordCount(), 1);
        QCOMPARE(g().cdsRevenda->FieldByName("EMPRESA")->AsInteger(), 5);
        QCOMPARE(t->aplicacao->Empresa(), 1);

        // A failed reopening restores the session's company too.
        g().cdsRevenda->SetCommandText(QStringLiteral("select * from T_NAO_EXISTE"));
        // The reopening now reads a table that does not exist, so moving to company 2 raises an
        // error; the session's company must still be 1 afterwards.
        QVERIFY(!ErroDe([&] { g().cdsEmpresa->Locate(QStringLiteral("EMPRESA"), 2); }).isEmpty());
        QCOMPARE(t->aplicacao->Empresa(), 1);
    }
};

// Registers the class with the test runner.
OMBRIL_TEST(TestGeralRevendas)
#include "tst_GeralRevendas.moc"
