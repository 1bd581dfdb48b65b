/*
 * Exercises numbering, date conversion, the dealership folder lookup, the company/dealership SQL
 * filter and the numerator maintenance dataset of the general data module against a real server.
 * Each test gets a fresh fixture seeded with two companies, three dealerships and three tables
 * whose highest codes are known. A settings guard is created before the fixture and dropped after
 * it. The maintenance tests post through cdsMntNumerador with PostaNumerador and read the outcome
 * straight from the database, including GER_LOG_CADASTROS audit rows and triggers seeded to refuse
 * them.
 */
#include "GeralTeste.h"
#include "SettingsGuard.h"

#include "EAbort.h"
#include "EConvertError.h"
#include "FormatSettings.h"
#include "SQLDataSetVorn.h"
#include "TClientDataSet.h"
#include "TDataSnapConnection.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QTest>

#include <optional>

// Record numbers, the database's date and time, the dealership's folder and
// the numerator's maintenance rule of the general data module, on a real
// server.

namespace
{

// The highest codes the numerator must stay above: T_PEDIDO 50 for 1/1, 80 for 1/2 and 500 for
// 2/1; T_EMPRESA_SO 30 for company 1 and 70 for company 2; T_GLOBAL 120 overall. Only dealership
// 1/1 has a files folder.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (2, 'Outra');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA, DIR_ARQUIVOS)
    VALUES (1, 1, 'Loja 1', '/srv/arquivos/loja1/');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA) VALUES (1, 2, 'Loja 2');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA) VALUES (2, 1, 'Loja 3');
CREATE TABLE T_PEDIDO (
    EMPRESA  NUMBER(5)  NOT NULL,
    REVENDA  NUMBER(5)  NOT NULL,
    PEDIDO   NUMBER(10) NOT NULL,
    CONSTRAINT PK_T_PEDIDO PRIMARY KEY (EMPRESA, REVENDA, PEDIDO)
);
INSERT INTO T_PEDIDO VALUES (1, 1, 50);
INSERT INTO T_PEDIDO VALUES (1, 2, 80);
INSERT INTO T_PEDIDO VALUES (2, 1, 500);
CREATE TABLE T_EMPRESA_SO (
    EMPRESA  NUMBER(5)  NOT NULL,
    CODIGO   NUMBER(10) NOT NULL,
    CONSTRAINT PK_T_EMPRESA_SO PRIMARY KEY (EMPRESA, CODIGO)
);
INSERT INTO T_EMPRESA_SO VALUES (1, 30);
INSERT INTO T_EMPRESA_SO VALUES (2, 70);
CREATE TABLE T_GLOBAL (
    CODIGO  NUMBER(10) NOT NULL,
    CONSTRAINT PK_T_GLOBAL PRIMARY KEY (CODIGO)
);
INSERT INTO T_GLOBAL VALUES (8);
INSERT INTO T_GLOBAL VALUES (120);
)";

} // namespace

class TestGeralNumeracao : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;

    TdmGeral &g() { return *t->geral; }

    // The format settings a test changes go back when it ends.
    std::optional<TSettingsGuard> configuracoes;

private slots:
    void init()
    {
        // Emplaced before the fixture and reset after it in cleanup, so settings are restored only
        // once the modules that may read them are gone.
        configuracoes.emplace();
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
    }
    void cleanup()
    {
        t.reset();
        configuracoes.reset();
    }

    void theAuditNumeratorIsOneForEveryCompany()
    {
        // The session's company is 2 while company 1 is asked for, yet the sequence runs 1, 2 and
        // the stored next number is 3: one numerator row serves the audit table whatever the
        // company.
        t->aplicacao->SetEmpresa(2);
        QCOMPARE(g().BuscaProximoNumero(1, 1, "GER_LOG_CADASTROS", "LOG_CADASTROS", 1), 1);
        QCOMPARE(g().BuscaProximoNumero(1, 1, "GER_LOG_CADASTROS", "LOG_CADASTROS", 1), 2);
        QCOMPARE(t->Valor("select PROXIMO_NUMERO from GER_NUMERADOR where TABELA = "
                          "'GER_LOG_CADASTROS'")
                     .toInt(),
                 3);
    }

    void numbersInsideATransactionVanishWithItsRollback()
    {
        TdmConexao &c = *t->conexao;
        // 51 is one above the highest order, 50, of company 1, dealership 1.
        QCOMPARE(g().BuscaProximoNumero(1, 1, "T_PEDIDO", "PEDIDO", 1), 51);
        QVERIFY(c.IniciaTransacao());
        // The connection argument plays no part.
        QCOMPARE(g().BuscaProximoNumeroTran(c.SQLConnection, 1, 1, "T_PEDIDO", "PEDIDO", 1), 52);
        QCOMPARE(g().BuscaProximoNumeroTran(nullptr, 1, 1, "T_PEDIDO", "PEDIDO", 1), 53);
        // The rollback undoes 52 and 53, so the next number handed out outside the transaction is
        // 52 again; that one is kept, giving 53 after it.
        QVERIFY(c.RollbackTransacao());
        QCOMPARE(g().BuscaProximoNumeroTran(nullptr, 1, 1, "T_PEDIDO", "PEDIDO", 1), 52);
        QCOMPARE(g().BuscaProximoNumero(1, 1, "T_PEDIDO", "PEDIDO", 1), 53);
    }

    void aNumeratorFailureReachesTheCaller()
    {
        const QString texto =
            ErroDe([&] { g().BuscaProximoNumero(1, 1, "T_PEDIDO", "PEDIDO", 0); });
        QVERIFY2(texto.contains(QStringLiteral("incremento")), qPrintable(texto));
    }

    void serverTextsBecomeDatesWithTheProgramsFormat_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("soData");
        QTest::addColumn<QDateTime>("esperado");
        // Texts are day/month/year with a 24-hour time of day.
        QTest::newRow("date and time")
            << "13/12/2026 18:30:00" << false << QDateTime(QDate(2026, 12, 13), QTime(18, 30));
        // The day the clock is on: the time is dropped, never rounded into
        // the next day.
        QTest::newRow("DataBD of an evening")
            << "13/12/2026 18:30:00" << true << QDateTime(QDate(2026, 12, 13), QTime(0, 0));
        QTest::newRow("DataBD just before midnight")
            << "31/12/2026 23:59:59" << true << QDateTime(QDate(2026, 12, 31), QTime(0, 0));
        QTest::newRow("a date alone")
            << "13/12/2026" << true << QDateTime(QDate(2026, 12, 13), QTime(0, 0));
    }
    void serverTextsBecomeDatesWithTheProgramsFormat()
    {
        QFETCH(QString, texto);
        QFETCH(bool, soData);
        QFETCH(QDateTime, esperado);
        QCOMPARE(TextoParaDataHora(texto, soData), esperado);
    }

    void aTextThatIsNoDateRaisesAConversionError()
    {
        QVERIFY_THROWS_EXCEPTION(EConvertError, TextoParaDataHora(QStringLiteral("32/13/2026")));
        // An empty text is no date even when only the date is wanted.
        QVERIFY_THROWS_EXCEPTION(EConvertError, TextoParaDataHora(QString(), true));
    }

    void dataBDAndDataHoraBDComeFromTheServer()
    {
        const QDate antes = QDate::currentDate();
        const QDateTime dia = g().DataBD();
        // The day is read between two clock readings, so a midnight falling between them still
        // passes.
        QVERIFY(dia.date() == antes || dia.date() == QDate::currentDate());
        QCOMPARE(dia.time(), QTime(0, 0));
        // Without DataBanco the day is the session's processing date, which
        // the session took when it was made; the database's day stands in
        // until the session has sent it. Midnight may pass between any two
        // of these readings, so the time of day is compared on the clock's
        // face and the day against each day the program may have used.
        const QDateTime agora = QDateTime::currentDateTime();
        const QDateTime lido = g().DataHoraBD(false, true);
        const QDate depois = QDate::currentDate();
        const QDate processamento = t->aplicacao->DataProcessamento().date();
        QVERIFY2(lido.date() == processamento || lido.date() == agora.date() ||
                     lido.date() == depois,
                 qPrintable(lido.toString()));
        const int diferenca = qAbs(lido.time().secsTo(agora.time()));
        // Takes the shorter way round the clock: 23:59:59 against 00:00:01 gives 86398 seconds,
        // whose complement, 2, is within the bound.
        QVERIFY2(qMin(diferenca, 24 * 3600 - diferenca) <= 2, qPrintable(lido.toString()));
    }

    void buscaDirArquivo_data()
    {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("revenda");
        QTest::addColumn<QString>("pasta");
        QTest::newRow("the dealership's folder") << 1 << 1 << "/srv/arquivos/loja1/";
        QTest::newRow("no folder: the program's")
            << 1 << 2 << QCoreApplication::applicationDirPath() + u'/';
        QTest::newRow("no such dealership") << 9 << 9 << QString();
    }
    void buscaDirArquivo()
    {
        QFETCH(int, empresa);
        QFETCH(int, revenda);
        QFETCH(QString, pasta);
        QCOMPARE(g().BuscaDirArquivo(empresa, revenda), pasta);
    }

    void sqlEmpresaRevendaBuildsTheCondition()
    {
        // The list holds company.dealership pairs separated by commas; mode 0 pairs each company
        // with its dealership, mode 1 keeps only the companies in an in list.
        QCOMPARE(g().SQLEmpresaRevenda(QStringLiteral("1.2,3.4"), QStringLiteral("E"),
                                       QStringLiteral("R"), 0),
                 QStringLiteral("(E = 1 and R = 2) or (E = 3 and R = 4)"));
        QCOMPARE(g().SQLEmpresaRevenda(QStringLiteral("1.2,3.4"), QStringLiteral("E"),
                                       QStringLiteral("R"), 1),
                 QStringLiteral("E in (1,3)"));
    }

    // ---- The numerator's maintenance -------------------------------------------

    // Posts a numerator row for the table and column with that next number
    // in the session's company 1 and dealership 1; false when the post was
    // refused.
    bool PostaNumerador(const QString &tabela, const QString &coluna, int proximo)
    {
        TClientDataSet *cds = g().cdsMntNumerador;
        // Closed and reopened so the new parameters take effect and the dataset holds company 1,
        // dealership 1's numerator rows before appending.
        cds->Close();
        cds->Params().ParamByName("Empresa")->SetAsInteger(1);
        cds->Params().ParamByName("Revenda")->SetAsInteger(1);
        cds->Open();
        cds->Append();
        cds->FieldByName("EMPRESA")->SetAsInteger(1);
        cds->FieldByName("REVENDA")->SetAsInteger(1);
        cds->FieldByName("TABELA")->SetAsString(tabela);
        cds->FieldByName("NUMERADOR")->SetAsString(coluna);
        cds->FieldByName("PROXIMO_NUMERO")->SetAsInteger(proximo);
        try {
            cds->Post();
            return true;
        } catch (const EAbort &) {
            return false;
        }
    }

    void theNumeratorsMaintenanceRefusesANumberInUse_data()
    {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<int>("proximo");
        // The highest code in use, which the refusal warning quotes.
        QTest::addColumn<QString>("maior"); // empty: accepted
        // For 1/1 the highest order is 50, so 50 is refused and 51 accepted.
        QTest::newRow("company and dealership: at the highest") << 1 << "T_PEDIDO"
                                                                << "PEDIDO" << 50 << "50";
        QTest::newRow("company and dealership: above it") << 1 << "T_PEDIDO"
                                                          << "PEDIDO" << 51 << QString();
        // The row is for company 1, but the session is in company 2, whose highest order, 500, is
        // the one checked, so 100 is refused.
        QTest::newRow("the signed-in company's numbers count") << 2 << "T_PEDIDO"
                                                               << "PEDIDO" << 100 << "500";
        QTest::newRow("only a company column") << 1 << "T_EMPRESA_SO"
                                               << "CODIGO" << 25 << "30";
        // T_GLOBAL has no company columns, so its highest code anywhere, 120, rules.
        QTest::newRow("no company: the whole table") << 1 << "T_GLOBAL"
                                                     << "CODIGO" << 100 << "120";
        QTest::newRow("a table that does not exist: no check") << 1 << "T_NAO_EXISTE"
                                                               << "CODIGO" << 1 << QString();
        // A name that is not a plain table name is accepted without a check; the T_GLOBAL count
        // below shows its two rows untouched.
        QTest::newRow("a name that is no table name: no check")
            << 1 << "T_GLOBAL; delete from T_GLOBAL"
            << "CODIGO" << 1 << QString();
    }
    void theNumeratorsMaintenanceRefusesANumberInUse()
    {
        QFETCH(int, empresa);
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(int, proximo);
        QFETCH(QString, maior);
        t->aplicacao->SetEmpresa(empresa);
        t->aplicacao->SetRevenda(1);
        const bool gravou = PostaNumerador(tabela, coluna, proximo);
        if (maior.isEmpty()) {
            QVERIFY(gravou);
            QCOMPARE(t->dialogos.size(), 0);
            // Applied at once by the shared handler.
            QCOMPARE(t->Valor(QStringLiteral("select PROXIMO_NUMERO from GER_NUMERADOR where "
                                             "TABELA = '%1'")
                                  .arg(QString(tabela).replace(u'\'', QStringLiteral("''"))))
                         .toInt(),
                     proximo);
        } else {
            QVERIFY(!gravou);
            // The refused row stays in insert mode, so the user can correct the number and post
            // again.
            QCOMPARE(g().cdsMntNumerador->State(), dsInsert);
            QCOMPARE(t->dialogos.size(), 1);
            QCOMPARE(t->dialogos.first().Text,
                     QStringLiteral("Número menor que o mínimo [%1] aceitável para esta tabela")
                         .arg(maior));
            QCOMPARE(t->dialogos.first().Kind, mtWarning);
        }
        // The table itself is untouched by the probe.
        QCOMPARE(t->Valor("select count(*) from T_GLOBAL").toInt(), 2);
        // Only an accepted row is audited, as an insert.
        QCOMPARE(t->Valor("select count(*) from GER_LOG_CADASTROS where TIPO_ALTERACAO = 'I' and "
                          "TABELA = 'GER_NUMERADOR'")
                     .toInt(),
                 maior.isEmpty() ? 1 : 0);
    }

    void aNumeratorRowIsAuditedWhenChangedAndDeleted()
    {
        t->aplicacao->SetEmpresa(1);
        t->aplicacao->SetRevenda(1);
        QVERIFY(PostaNumerador(QStringLiteral("T_PEDIDO"), QStringLiteral("PEDIDO"), 60));
        TClientDataSet *cds = g().cdsMntNumerador;
        // Changing 60 to 75 writes an 'A' audit record whose item holds the old and new values and
        // the key company-dealership-numerator-table.
        cds->Edit();
        cds->FieldByName("PROXIMO_NUMERO")->SetAsInteger(75);
        cds->Post();
        QCOMPARE(t->Valor("select VALOR_ANTERIOR || '>' || VALOR_ATUAL || '@' || CONTEUDO_CHAVE "
                          "from GER_LOG_CADASTROS_ITENS I join GER_LOG_CADASTROS C on "
                          "C.LOG_CADASTROS = I.LOG_CADASTROS where C.TIPO_ALTERACAO = 'A'")
                     .toString(),
                 QStringLiteral("60>75@1-1-PEDIDO-T_PEDIDO"));
        cds->Delete();
        // The deletion is applied at once, leaving nothing pending in the dataset.
        QCOMPARE(cds->ChangeCount(), 0);
        QCOMPARE(t->Valor("select count(*) from GER_NUMERADOR where TABELA = 'T_PEDIDO'").toInt(),
                 0);
        QCOMPARE(t->Valor("select count(*) from GER_LOG_CADASTROS where TIPO_ALTERACAO = 'E' and "
                          "TABELA = 'GER_NUMERADOR'")
                     .toInt(),
                 1);
    }

    // The deletion and its audit record stand or fall together: a refused
    // record keeps the row, in the database and in the dataset, and leaves
    // no part of the record and no transaction open.
    void aRefusedAuditKeepsTheDeletedRow()
    {
        t->aplicacao->SetEmpresa(1);
        t->aplicacao->SetRevenda(1);
        QVERIFY(PostaNumerador(QStringLiteral("T_PEDIDO"), QStringLiteral("PEDIDO"), 60));
        TClientDataSet *cds = g().cdsMntNumerador;
        // From here every insert of an audit item fails with 'auditoria recusada'.
        QVERIFY(t->servidor->Seed(
            QStringLiteral("CREATE TRIGGER TR_RECUSA_LOG BEFORE INSERT ON GER_LOG_CADASTROS_ITENS "
                           "BEGIN SELECT RAISE(ABORT, 'auditoria recusada'); END;")));
        // Header count before the attempt, so a header written without its items would show up.
        const int cabecalhos = t->Valor("select count(*) from GER_LOG_CADASTROS").toInt();
        QVERIFY(cds->Locate(QStringLiteral("TABELA"), QStringLiteral("T_PEDIDO"), {}));
        const QString texto = ErroDe([&] { cds->Delete(); });
        QVERIFY2(texto.contains(QStringLiteral("auditoria recusada")), qPrintable(texto));
        QCOMPARE(t->Valor("select count(*) from GER_NUMERADOR where TABELA = 'T_PEDIDO'").toInt(),
                 1);
        QCOMPARE(cds->ChangeCount(), 0);
        QVERIFY(cds->Locate(QStringLiteral("TABELA"), QStringLiteral("T_PEDIDO"), {}));
        QCOMPARE(cds->FieldByName("PROXIMO_NUMERO")->AsInteger(), 60);
        QCOMPARE(t->Valor("select count(*) from GER_LOG_CADASTROS").toInt(), cabecalhos);
        QVERIFY(!t->conexao->EmTransacao());

        // Once the record is accepted, the deletion goes with it.
        QVERIFY(t->servidor->Seed(QStringLiteral("DROP TRIGGER TR_RECUSA_LOG;")));
        // The cursor is located on the row again before the second deletion.
        QVERIFY(cds->Locate(QStringLiteral("TABELA"), QStringLiteral("T_PEDIDO"), {}));
        cds->Delete();
        QCOMPARE(t->Valor("select count(*) from GER_NUMERADOR where TABELA = 'T_PEDIDO'").toInt(),
                 0);
        QCOMPARE(
            t->Valor("select count(*) from GER_LOG_CADASTROS where TIPO_ALTERACAO = 'E'").toInt(),
            1);
    }

    void aRefusedAuditRefusesThePost()
    {
        QVERIFY(t->servidor->Seed(
            QStringLiteral("CREATE TRIGGER TR_RECUSA_LOG BEFORE INSERT ON GER_LOG_CADASTROS_ITENS "
                           "BEGIN SELECT RAISE(ABORT, 'auditoria recusada'); END;")));
        t->aplicacao->SetEmpresa(1);
        t->aplicacao->SetRevenda(1);
        // The refused audit is not an EAbort, so it escapes PostaNumerador and ErroDe collects its
        // text.
        const QString texto = ErroDe(
            [&] { PostaNumerador(QStringLiteral("T_PEDIDO"), QStringLiteral("PEDIDO"), 60); });
        QVERIFY2(texto.contains(QStringLiteral("auditoria recusada")), qPrintable(texto));
        // The row never reached the table, and the dataset still holds it in insert mode.
        QCOMPARE(g().cdsMntNumerador->State(), dsInsert);
        QCOMPARE(t->Valor("select count(*) from GER_NUMERADOR where TABELA = 'T_PEDIDO'").toInt(),
                 0);
    }
};

OMBRIL_TEST(TestGeralNumeracao)
#include "tst_GeralNumeracao.moc"
