/*
 * Drives the server's three general modules end to end through the client proxies over a real
 * connection. Each test calls Inicia, which builds a fresh fixture, seeds it with kSeed plus an
 * optional extra script, starts it, and opens a TSessao connected the way the program connects.
 * Assertions check the proxies' answers and, through Valor, read the database on a handle of their
 * own. The init slot installs a settings guard before each test. The cleanup slot releases the
 * session, then the server, then the guard. Data-driven slots pair a _data method with the rows
 * their twin fetches.
 */
#include "ConexaoPrograma.h"
#include "DataPacketCodec.h"
#include "Exception.h"
#include "FormatSettings.h"
#include "FusoDoTeste.h"
#include "RelogioParede.h"
#include "ServerCalls.h"
#include "ServerFixture.h"
#include "SettingsGuard.h"
#include "TClientDataSet.h"
#include "TDBXError.h"
#include "TDataSnapConnection.h"
#include "TField.h"
#include "TServerVersion.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"
#include "ValueConv.h"
#include "prxOmbril.h"
#include "udmConexao.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

// The general modules of the application server (TdmGeralServer,
// TdmGeralBDServer, TdmFuncoesGeraisServer) reached through the client's
// own proxies over a real connection, on a fresh database per test.

namespace
{

// Seed shared by every test, with maxima the numerator rows depend on. T_PEDIDO's highest PEDIDO
// is 41 in 1.1, 90 in 1.2 and 500 in 2.1. T_GLOBAL's highest is 8. T_MOV_IMP's highest is 70,
// which belongs to company 2. Dealership 1.1 is the only one with a brand and an hour difference
// (-3). Menu 100 in 1.1 is granted to user 7 both directly and through group 10. The functions are
// inserted as 52 then 51, so an ordered answer shows up.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (2, 'Outra');
INSERT INTO GER_MARCA (MARCA, DES_MARCA, TIPO_MARCA) VALUES ('RENA', 'Marca R', 'CAR');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA, MARCA, QDT_HORAS_DIF_SERVIDOR)
    VALUES (1, 1, 'Loja 1', 'RENA', -3);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA) VALUES (1, 2, 'Loja 2');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA) VALUES (2, 1, 'Loja 3');
INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO) VALUES (10, 'Vendas');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME, GRUPO, RAMAL, MODALIDADE)
    VALUES (7, 'ANA', 'Ana', 10, '2041', 'VN');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME) VALUES (8, 'BIA', 'Bia');
INSERT INTO GER_USUARIO_REVENDA (EMPRESA, REVENDA, USUARIO, VENDEDOR, DEPARTAMENTO, MECANICO)
    VALUES (1, 1, 7, 33, 4, 12);
INSERT INTO GER_MENU (MENU, DES_MENU) VALUES (100, 'Cadastros');
INSERT INTO GER_MENU (MENU, DES_MENU) VALUES (200, 'Notas');
INSERT INTO GER_MENU (MENU, DES_MENU) VALUES (300, 'Estoque');
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA) VALUES (7, 100, 1, 1);
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA) VALUES (7, 200, 1, 2);
INSERT INTO GER_GRUPO_MENU (GRUPO, MENU, EMPRESA, REVENDA) VALUES (10, 100, 1, 1);
INSERT INTO GER_GRUPO_MENU (GRUPO, MENU, EMPRESA, REVENDA) VALUES (10, 300, 2, 1);
INSERT INTO GER_FUNCAO (FUNCAO, DES_FUNCAO) VALUES (51, 'Desconto');
INSERT INTO GER_FUNCAO (FUNCAO, DES_FUNCAO) VALUES (52, 'Estorno');
INSERT INTO GER_FUNCAO_USUARIO (FUNCAO, USUARIO) VALUES (52, 7);
INSERT INTO GER_FUNCAO_USUARIO (FUNCAO, USUARIO) VALUES (51, 7);
CREATE TABLE T_PEDIDO (
    EMPRESA  NUMBER(5)  NOT NULL,
    REVENDA  NUMBER(5)  NOT NULL,
    PEDIDO   NUMBER(10) NOT NULL,
    CONSTRAINT PK_T_PEDIDO PRIMARY KEY (EMPRESA, REVENDA, PEDIDO)
);
INSERT INTO T_PEDIDO VALUES (1, 1, 41);
INSERT INTO T_PEDIDO VALUES (1, 1, 17);
INSERT INTO T_PEDIDO VALUES (1, 2, 90);
INSERT INTO T_PEDIDO VALUES (2, 1, 500);
CREATE TABLE T_GLOBAL (
    CODIGO  NUMBER(10) NOT NULL,
    CONSTRAINT PK_T_GLOBAL PRIMARY KEY (CODIGO)
);
INSERT INTO T_GLOBAL VALUES (8);
CREATE TABLE T_MOV_IMP (
    ID_MOV_IMP  NUMBER(10) NOT NULL,
    EMPRESA     NUMBER(5)  NOT NULL,
    REVENDA     NUMBER(5)  NOT NULL,
    CONSTRAINT PK_T_MOV_IMP PRIMARY KEY (ID_MOV_IMP)
);
INSERT INTO T_MOV_IMP VALUES (3, 1, 1);
INSERT INTO T_MOV_IMP VALUES (70, 2, 1);
INSERT INTO T_MOV_IMP VALUES (12, 1, 2);
)";

// A client session of its own on the server: its session object, the
// connection module connected as the program connects, and the proxies of
// the three general modules on it.
struct TSessao {
    // Session object passed to ConectaComoPrograma together with the connection module; the
    // session lives exactly as long as the connection module.
    std::unique_ptr<TAplicacao> aplicacao;
    std::unique_ptr<TdmConexao> conexao;
    // All three proxies are built on the same DBX connection taken from conexao, so their calls
    // share one server session and its transaction.
    std::unique_ptr<TdmGeralServerClient> geral;
    std::unique_ptr<TdmGeralBDServerClient> geralBD;
    std::unique_ptr<TdmFuncoesGeraisServerClient> funcoes;

    // Connects first, then reads the DBX connection from conexao's SQLConnection and hands that
    // single connection to every proxy.
    explicit TSessao(const TServerFixture &servidor)
    {
        aplicacao = std::make_unique<TAplicacao>();
        conexao = std::make_unique<TdmConexao>();
        ConectaComoPrograma(*conexao, *aplicacao, servidor.Port());
        // Read only after ConectaComoPrograma has run, so the proxies get the connection that
        // sign-in opened.
        TDBXConnection *dbx = conexao->SQLConnection->DBXConnection();
        geral = std::make_unique<TdmGeralServerClient>(dbx);
        geralBD = std::make_unique<TdmGeralBDServerClient>(dbx);
        funcoes = std::make_unique<TdmFuncoesGeraisServerClient>(dbx);
    }
    // Releases the proxies first, then the connection module, then the session object: the reverse
    // of the order in which they were built.
    ~TSessao()
    {
        geral.reset();
        geralBD.reset();
        funcoes.reset();
        conexao.reset();
        aplicacao.reset();
    }
};

// The text of the exception a call raises; empty when it raises none.
template <class F> QString Erro(F &&f)
{
    // Only exceptions derived from std::exception are caught and turned into text; any other kind
    // propagates and fails the test.
    try {
        f();
    } catch (const std::exception &e) {
        return TextoDoErro(e);
    }
    // An empty result means the call completed, which is why tests compare with QString() to
    // assert success.
    return QString();
}

// Parses the date and time texts that DataBD and DataHoraBD return, so they can be compared with
// the local clock.
QDateTime LeDataHora(const QString &texto)
{
    return ValueConv::StrToDateTime(texto);
}

// Two times of day at most two seconds apart on the clock's face: a shifted
// time read just before midnight and one just after are two seconds apart,
// not a day.
bool PertoNaHora(QTime a, QTime b)
{
    // Worked example: 23:59:59 to 00:00:01 gives secsTo -86398, so s is 86398. Then 86400 - 86398
    // = 2, which passes. Two times an hour apart give 3600 both ways, which fails.
    const int s = qAbs(a.secsTo(b));
    return qMin(s, 24 * 3600 - s) <= 2;
}

} // namespace

// Fixture and session of the running test: both stay null until Inicia succeeds, and cleanup
// clears them between tests.
class TestGeralServidor : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServerFixture> servidor;
    // Built from servidor's port, so it is only valid while that fixture is started.
    std::unique_ptr<TSessao> s;

    // The 300 ms busy timeout bounds how long a call blocked by another session's write lock waits
    // before failing. The seed must go in before Start. On failure s stays null, so callers wrap
    // this in QVERIFY.
    bool Inicia(const QString &seedExtra = QString())
    {
        servidor = std::make_unique<TServerFixture>();
        servidor->Options().BusyTimeoutMs = 300;
        if (!servidor->Seed(QString::fromUtf8(kSeed) + seedExtra) || !servidor->Start())
            return false;
        s = std::make_unique<TSessao>(*servidor);
        return true;
    }

    // Opens a fresh handle on each call, separate from the session, so the value is what the
    // database holds rather than what a proxy reported.
    QVariant Valor(const QString &sql)
    {
        auto db = servidor->OpenDatabase();
        return DbValue(*db, sql);
    }

    // The format settings a test changes go back when it ends.
    std::optional<TSettingsGuard> configuracoes;

private slots:
    // A new guard per test, so each test starts from the format settings it found.
    void init() { configuracoes.emplace(); }
    // The session goes before the server it is connected to, and the settings guard goes last.
    void cleanup()
    {
        s.reset();
        servidor.reset();
        configuracoes.reset();
    }

    // ---- Creation and the version rule -------------------------------------

    void criadmServerAnswersByTheDatabaseVersion_data()
    {
        // versoes is an extra GER_DBVERSAO row (empty: none); aceito is the result both
        // CriadmServer calls must give.
        QTest::addColumn<QString>("versoes");
        QTest::addColumn<bool>("aceito");
        // The server serves up to its schema's last step, which a new file
        // records in GER_DBVERSAO.
        const int atual = TServerVersion::SupportedDatabaseVersion().toInt();
        // Worked example, if atual were 7: "8" is a newer major, "7.0.5" is a newer minor, and
        // "7.10" is newer because 10 is compared as a number. Only the schema's own row and "0.9"
        // are accepted.
        QTest::newRow("the schema's own") << QString() << true;
        QTest::newRow("an older one beside it") << QStringLiteral("0.9") << true;
        QTest::newRow("a newer major") << QString::number(atual + 1) << false;
        QTest::newRow("a newer minor") << QStringLiteral("%1.0.5").arg(atual) << false;
        QTest::newRow("numbers, not text: n.10 > n.9 > n")
            << QStringLiteral("%1.10").arg(atual) << false;
    }
    void criadmServerAnswersByTheDatabaseVersion()
    {
        QFETCH(QString, versoes);
        QFETCH(bool, aceito);
        // The row is added beside the one the schema already records, so the highest version in
        // the table decides.
        QVERIFY(Inicia(
            versoes.isEmpty()
                ? QString()
                : QStringLiteral("INSERT INTO GER_DBVERSAO VALUES ('%1', 'S');").arg(versoes)));
        // The returned version must be three dot-separated numbers, whatever the answer.
        static const QRegularExpression formaVersao(QStringLiteral(R"(^\d+\.\d+\.\d+$)"));
        // Runs the same check on the general module and the general-functions module. versao
        // starts as "enviado" so the test can see the server replace it.
        for (int modulo = 0; modulo < 2; ++modulo) {
            QString versao = QStringLiteral("enviado");
            const bool ok =
                modulo == 0 ? s->geral->CriadmServer(versao) : s->funcoes->CriadmServer(versao);
            QCOMPARE(ok, aceito);
            // The server's build version comes back either way.
            QVERIFY2(formaVersao.match(versao).hasMatch(), qPrintable(versao));
        }
        // The parts module takes and returns nothing.
        s->geralBD->CriadmServer();
    }

    void versionsCompareNumberByNumber_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("ordem");
        // ordem is the sign CompareVersions must return for (a, b): 0 equal, 1 when a is newer, -1
        // when a is older.
        QTest::newRow("equal") << "1.2"
                               << "1.2" << 0;
        // "1" and "1.0.0" are equal because absent parts count as zero.
        QTest::newRow("missing part is 0") << "1"
                                           << "1.0.0" << 0;
        // Numeric comparison of each part: 10 beats 9, although "1.10" sorts before "1.9" as text.
        QTest::newRow("10 after 9") << "1.10"
                                    << "1.9" << 1;
        QTest::newRow("older") << "0.9"
                               << "1" << -1;
        QTest::newRow("blanks ignored") << " 2 "
                                        << "2" << 0;
    }
    void versionsCompareNumberByNumber()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, ordem);
        QCOMPARE(TServerVersion::CompareVersions(a, b), ordem);
        // Swapping the arguments must flip the sign, so each row checks both directions.
        QCOMPARE(TServerVersion::CompareVersions(b, a), -ordem);
    }

    void verificaVersaoRefusesAnOlderBuild_data()
    {
        // minima is the row written to GER_VERSAO_PROGRAMA (empty: no row); versao is the build
        // stamp sent to VerificaVersao.
        QTest::addColumn<QString>("minima");
        QTest::addColumn<QString>("versao");
        QTest::addColumn<QString>("erro"); // words of the refusal; empty: accepted
        QTest::newRow("no minimum: any build") << QString() << "qualquer coisa" << QString();
        // Build stamps are day/month/year, a dash, then hours and minutes; equal stamps pass.
        QTest::newRow("the minimum itself") << "28/03/2026 - 04:17"
                                            << "28/03/2026 - 04:17" << QString();
        QTest::newRow("newer by a minute") << "28/03/2026 - 04:17"
                                           << "28/03/2026 - 04:18" << QString();
        QTest::newRow("older by a day") << "29/03/2026 - 04:17"
                                        << "28/03/2026 - 04:17"
                                        << "está desatualizada";
        // A text that is not a stamp gets its own refusal rather than being compared as a string.
        QTest::newRow("unreadable build") << "28/03/2026 - 04:17"
                                          << "V 5.19"
                                          << "não é reconhecida";
    }
    void verificaVersaoRefusesAnOlderBuild()
    {
        QFETCH(QString, minima);
        QFETCH(QString, versao);
        QFETCH(QString, erro);
        // The minimum is stored only for the program name that the first call sends.
        QVERIFY(Inicia(minima.isEmpty() ? QString()
                                        : QStringLiteral("INSERT INTO GER_VERSAO_PROGRAMA VALUES "
                                                         "('OMBRIL.EXE', '%1');")
                                              .arg(minima)));
        // A pass is a call that raises nothing. A refusal surfaces as the exception text that Erro
        // collects.
        const QString texto = Erro([&] { s->funcoes->VerificaVersao("OMBRIL.EXE", versao); });
        if (erro.isEmpty()) {
            QCOMPARE(texto, QString());
        } else {
            QVERIFY2(texto.contains(erro), qPrintable(texto));
            // The refusal must also name the program the minimum belongs to.
            QVERIFY2(texto.contains(QStringLiteral("OMBRIL.EXE")), qPrintable(texto));
        }
        // Another program has no minimum.
        QCOMPARE(Erro([&] { s->funcoes->VerificaVersao("OUTRO.EXE", versao); }), QString());
    }

    // Turns on four decimal places for company 1 before start. Only checks that reading the
    // installation's setting raises nothing; the effect is not observed here.
    void povoaUsa4CasasDecimaisReadsTheInstallation()
    {
        QVERIFY(Inicia(QStringLiteral(
            "UPDATE GER_EMPRESA SET USA_4_CASAS_DECIMAIS = 'S' WHERE EMPRESA = 1;")));
        QCOMPARE(Erro([&] { s->funcoes->PovoaUsa4CasasDecimais(); }), QString());
    }

    // ---- The numerator --------------------------------------------------------

    void aNewNumeratorStartsAboveTheTablesNumbers_data()
    {
        // empresa and revenda scope the numerator; tabela and campo name the table and column it
        // counts; primeiro is the first number it hands out.
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("revenda");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("primeiro");
        // From the seed: 1.1 has PEDIDO 41 and 17, so the highest is 41 and the first number is
        // 42.
        QTest::newRow("highest of the company and dealership") << 1 << 1 << "T_PEDIDO"
                                                               << "PEDIDO" << 42;
        QTest::newRow("another dealership") << 1 << 2 << "T_PEDIDO"
                                            << "PEDIDO" << 91;
        // No T_PEDIDO rows for 2.2, and none for a missing table or column below: counting starts
        // at 1.
        QTest::newRow("no rows of the dealership") << 2 << 2 << "T_PEDIDO"
                                                   << "PEDIDO" << 1;
        // T_GLOBAL has no company column, so any company and dealership (5.5 here) counts from the
        // whole table's highest, 8, giving 9.
        QTest::newRow("a table without company: the whole table") << 5 << 5 << "T_GLOBAL"
                                                                  << "CODIGO" << 9;
        // Company and dealership columns that are not part of the key do
        // not scope it: other companies' rows count.
        QTest::newRow("a key of its own: above every company's rows") << 1 << 1 << "T_MOV_IMP"
                                                                      << "ID_MOV_IMP" << 71;
        QTest::newRow("no such table") << 1 << 1 << "T_NAO_EXISTE"
                                       << "ID" << 1;
        QTest::newRow("no such column") << 1 << 1 << "T_PEDIDO"
                                        << "NAO_EXISTE" << 1;
    }
    void aNewNumeratorStartsAboveTheTablesNumbers()
    {
        QFETCH(int, empresa);
        QFETCH(int, revenda);
        QFETCH(QString, tabela);
        QFETCH(QString, campo);
        QFETCH(int, primeiro);
        QVERIFY(Inicia());
        // For 1.1: the first call gives 42. The call with increment 3 gives 43 and reserves 43 to
        // 45. The third call gives 46.
        QCOMPARE(s->geral->BuscaProximoNumero(empresa, revenda, tabela, campo, nullptr, 1),
                 primeiro);
        QCOMPARE(s->geral->BuscaProximoNumero(empresa, revenda, tabela, campo, nullptr, 3),
                 primeiro + 1);
        QCOMPARE(s->geral->BuscaProximoNumero(empresa, revenda, tabela, campo, nullptr, 1),
                 primeiro + 4);
        // The stored next number is then 47, which is primeiro + 5. The row exists even for a
        // missing table or column. The two-argument arg fills %3 and %4 with tabela and campo.
        QCOMPARE(Valor(QStringLiteral("select PROXIMO_NUMERO from GER_NUMERADOR where EMPRESA = %1 "
                                      "and REVENDA = %2 and TABELA = '%3' and NUMERADOR = '%4'")
                           .arg(empresa)
                           .arg(revenda)
                           .arg(tabela, campo))
                     .toInt(),
                 primeiro + 5);
    }

    // The audit trail's numerator is asked as company 1, dealership 1 for
    // every company; without its GER_NUMERADOR row it starts above the
    // headers of every company, and the next audit record goes in.
    void theAuditNumeratorStartsAboveEveryCompanysRecords()
    {
        QVERIFY(Inicia());
        // Deletes the schema's own audit numerator row so it is made anew. The highest header, 57,
        // belongs to company 2 although the call asks for 1.1.
        QVERIFY(servidor->Seed(QStringLiteral(
            "DELETE FROM GER_NUMERADOR WHERE TABELA = 'GER_LOG_CADASTROS';"
            "INSERT INTO GER_LOG_CADASTROS (LOG_CADASTROS, EMPRESA, REVENDA, USUARIO, "
            "DTA_ALTERACAO, TIPO_ALTERACAO, TABELA) VALUES (4, 1, 1, 7, 2461000.5, 'A', 'T');"
            "INSERT INTO GER_LOG_CADASTROS (LOG_CADASTROS, EMPRESA, REVENDA, USUARIO, "
            "DTA_ALTERACAO, TIPO_ALTERACAO, TABELA) VALUES (57, 2, 1, 7, 2461000.5, 'A', 'T');"
            "INSERT INTO GER_LOG_CADASTROS (LOG_CADASTROS, EMPRESA, REVENDA, USUARIO, "
            "DTA_ALTERACAO, TIPO_ALTERACAO, TABELA) VALUES (31, 1, 2, 7, 2461000.5, 'A', 'T');")));
        // 57 + 1 = 58: the new numerator counts over every company's headers.
        const int numero =
            s->geral->BuscaProximoNumero(1, 1, "GER_LOG_CADASTROS", "LOG_CADASTROS", nullptr, 1);
        QCOMPARE(numero, 58);
        // Written through a separate connection, so the audit record goes into the table outside
        // the session.
        QVERIFY(Dml(*servidor->Connect(),
                    QStringLiteral("insert into GER_LOG_CADASTROS (LOG_CADASTROS, EMPRESA, "
                                   "REVENDA, USUARIO, DTA_ALTERACAO, TIPO_ALTERACAO, TABELA) "
                                   "values (%1, 1, 1, 7, SYSDATE, 'I', 'T')")
                        .arg(numero)));
        // The transaction variant takes its arguments in a different order: the pointer first,
        // then company, dealership, table, column and increment. It continues at 59.
        QCOMPARE(s->geral->BuscaProximoNumeroTran(nullptr, 1, 1, "GER_LOG_CADASTROS",
                                                  "LOG_CADASTROS", 1),
                 59);
    }

    void anExistingNumeratorHandsOutItsNextNumber()
    {
        // Starting at 1 shows that an existing numerator row is used as it stands, not recomputed
        // from the table.
        QVERIFY(Inicia());
        // The schema's own numerator of the audit trail starts at 1.
        QCOMPARE(
            s->geral->BuscaProximoNumero(1, 1, "GER_LOG_CADASTROS", "LOG_CADASTROS", nullptr, 1),
            1);
        QCOMPARE(s->geral->BuscaProximoNumeroTran(nullptr, 1, 1, "GER_LOG_CADASTROS",
                                                  "LOG_CADASTROS", 1),
                 2);
        // The row is changed behind the server's back; the next call hands out the stored 700,
        // which confirms the stored row is the source.
        QVERIFY(Dml(*servidor->Connect(),
                    QStringLiteral("update GER_NUMERADOR set PROXIMO_NUMERO = 700 where TABELA = "
                                   "'GER_LOG_CADASTROS'")));
        QCOMPARE(
            s->geral->BuscaProximoNumero(1, 1, "GER_LOG_CADASTROS", "LOG_CADASTROS", nullptr, 1),
            700);
    }

    void aNumeratorRefusesWhatWouldRepeatANumber_data()
    {
        QTest::addColumn<int>("incremento");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("erro");
        // erro is a word the refusal text must contain. Increments of 0 or below and an empty
        // table name are refused.
        QTest::newRow("increment 0") << 0 << "T_PEDIDO"
                                     << "incremento";
        QTest::newRow("negative increment") << -1 << "T_PEDIDO"
                                            << "incremento";
        QTest::newRow("no table") << 1 << ""
                                  << "tabela";
    }
    void aNumeratorRefusesWhatWouldRepeatANumber()
    {
        QFETCH(int, incremento);
        QFETCH(QString, tabela);
        QFETCH(QString, erro);
        QVERIFY(Inicia());
        const QString texto = Erro(
            [&] { s->geral->BuscaProximoNumero(1, 1, tabela, "PEDIDO", nullptr, incremento); });
        QVERIFY2(texto.contains(erro), qPrintable(texto));
        // A refused call leaves no numerator row behind.
        QCOMPARE(
            Valor(QStringLiteral("select count(*) from GER_NUMERADOR where TABELA = 'T_PEDIDO'"))
                .toInt(),
            0);
    }

    void numbersTakenInATransactionGoWithItsRollback()
    {
        QVERIFY(Inicia());
        TdmConexao &c = *s->conexao;
        // Outside any transaction: the number stays taken.
        QCOMPARE(s->geral->BuscaProximoNumero(1, 1, "T_PEDIDO", "PEDIDO", nullptr, 1), 42);
        // Inside the session's transaction only the transaction variant is used; the outside
        // variant is refused there.
        QVERIFY(c.IniciaTransacao());
        QCOMPARE(s->geral->BuscaProximoNumeroTran(nullptr, 1, 1, "T_PEDIDO", "PEDIDO", 1), 43);
        QCOMPARE(s->geral->BuscaProximoNumeroTran(nullptr, 1, 1, "T_PEDIDO", "PEDIDO", 1), 44);
        QVERIFY(c.RollbackTransacao());
        // 43 and 44 went back with the transaction; 42 did not.
        QCOMPARE(s->geral->BuscaProximoNumeroTran(nullptr, 1, 1, "T_PEDIDO", "PEDIDO", 1), 43);

        QVERIFY(c.IniciaTransacao());
        QCOMPARE(s->geral->BuscaProximoNumeroTran(nullptr, 1, 1, "T_PEDIDO", "PEDIDO", 1), 44);
        // The commit keeps 44, so the next outside call continues at 45.
        QVERIFY(c.ComitaTransacao());
        QCOMPARE(s->geral->BuscaProximoNumero(1, 1, "T_PEDIDO", "PEDIDO", nullptr, 1), 45);
    }

    void aNewNumeratorMadeInARolledBackTransactionIsGoneToo()
    {
        QVERIFY(Inicia());
        QVERIFY(s->conexao->IniciaTransacao());
        // The first number of T_PEDIDO in 1.1 is taken inside the transaction, which creates the
        // numerator row there.
        QCOMPARE(s->geral->BuscaProximoNumeroTran(nullptr, 1, 1, "T_PEDIDO", "PEDIDO", 1), 42);
        QVERIFY(s->conexao->RollbackTransacao());
        // After the rollback the row made inside the transaction is gone as well.
        QCOMPARE(
            Valor(QStringLiteral("select count(*) from GER_NUMERADOR where TABELA = 'T_PEDIDO'"))
                .toInt(),
            0);
    }

    void theOutsideNumeratorRefusesWhileTheSessionHoldsATransaction()
    {
        QVERIFY(Inicia());
        QVERIFY(s->conexao->IniciaTransacao());
        const QString texto =
            Erro([&] { s->geral->BuscaProximoNumero(1, 1, "T_PEDIDO", "PEDIDO", nullptr, 1); });
        // The refusal names the variant to use instead.
        QVERIFY2(texto.contains(QStringLiteral("BuscaProximoNumeroTran")), qPrintable(texto));
        // The session's transaction is untouched by the refusal.
        QVERIFY(s->conexao->EmTransacao());
        // The transaction variant still works and starts at 42, so the refused call took no
        // number.
        QCOMPARE(s->geral->BuscaProximoNumeroTran(nullptr, 1, 1, "T_PEDIDO", "PEDIDO", 1), 42);
        QVERIFY(s->conexao->RollbackTransacao());
    }

    void anotherSessionsTransactionMakesTheOutsideNumeratorWaitAndFail()
    {
        QVERIFY(Inicia());
        // A second session on the same server, with its own connection and server-side state.
        TSessao outra(*servidor);
        QVERIFY(outra.conexao->IniciaTransacao());
        // The other session now holds an open write transaction with the numerator row for
        // T_PEDIDO in 1.1.
        QCOMPARE(outra.geral->BuscaProximoNumeroTran(nullptr, 1, 1, "T_PEDIDO", "PEDIDO", 1), 42);
        // The writer lock is the other session's: after the busy timeout the
        // call fails with a text, and nothing is lost.
        const QString texto =
            Erro([&] { s->geral->BuscaProximoNumero(1, 1, "T_PEDIDO", "PEDIDO", nullptr, 1); });
        // The wait is bounded by the 300 ms busy timeout set in Inicia.
        QVERIFY(!texto.isEmpty());
        QVERIFY(outra.conexao->ComitaTransacao());
        // The other session's 42 was committed, so this session gets 43.
        QCOMPARE(s->geral->BuscaProximoNumero(1, 1, "T_PEDIDO", "PEDIDO", nullptr, 1), 43);
    }

    // ---- Database time -------------------------------------------------------------

    void dataBDIsTheDatabasesDay()
    {
        QVERIFY(Inicia());
        // The day is read before and after the call, so a midnight in between still matches one of
        // them.
        const QDate antes = QDate::currentDate();
        const QString texto = s->geral->DataBD();
        const QDate depois = QDate::currentDate();
        // Two-digit day, two-digit month and four-digit year, separated by slashes.
        static const QRegularExpression forma(QStringLiteral(R"(^\d{2}/\d{2}/\d{4}$)"));
        QVERIFY2(forma.match(texto).hasMatch(), qPrintable(texto));
        const QDate dia = LeDataHora(texto).date();
        QVERIFY(dia == antes || dia == depois);
    }

    void dataHoraBDTakesTheSessionsProcessingDateAndHours()
    {
        QVERIFY(Inicia());
        // A session proxy on the same connection, so its settings apply to the session the general
        // module answers for.
        TAplicacaoServerClient sessao(s->conexao->SQLConnection->DBXConnection());
        sessao.SetDataProcessamento(QStringLiteral("10/01/2026"));
        sessao.SetQtdHorasDifServidor(2);
        const QDateTime agora = QDateTime::currentDateTime();
        // Without DataBanco the day comes from the processing date set above, while the time is
        // shifted by the two hours.
        const QDateTime lido = LeDataHora(s->geral->DataHoraBD(false, true));
        QCOMPARE(lido.date(), QDate(2026, 1, 10));
        // PertoNaHora compares only the time of day, so the two-hour shift may cross midnight.
        QVERIFY2(PertoNaHora(lido.time(), agora.addSecs(2 * 3600).time()),
                 qPrintable(lido.toString()));
        // With DataBanco the day is the database's.
        const QDateTime banco = LeDataHora(s->geral->DataHoraBD(true, false));
        QVERIFY2(qAbs(banco.secsTo(QDateTime::currentDateTime())) <= 2,
                 qPrintable(banco.toString()));
    }

    void dataHoraBDAppliesTheDealershipsHoursAfterSignIn()
    {
        QVERIFY(Inicia());
        // Drops milliseconds to match the whole seconds the server's answer carries.
        const auto agora = [] {
            const QDateTime t = QDateTime::currentDateTime();
            return QDateTime(t.date(),
                             QTime(t.time().hour(), t.time().minute(), t.time().second()));
        };
        const auto perto = [](const QDateTime &a, const QDateTime &b) {
            return qAbs(a.secsTo(b)) <= 2;
        };

        // Before sign-in there is no dealership: no shift.
        QDateTime antes = agora();
        QDateTime lido = LeDataHora(s->geral->DataHoraBD(true, true));
        QVERIFY2(perto(lido, antes), qPrintable(lido.toString()));

        QString ramal, modalidade, tipoMarca;
        int vendedor = 0, departamento = 0, mecanico = 0;
        // Signs user 7 in at dealership 1.1, whose seeded hour difference is -3.
        s->geral->AtualizaVarLogin(7, 1, 1, QStringLiteral("10.0.0.5"), ramal, modalidade,
                                   tipoMarca, vendedor, departamento, mecanico);
        // Dealership 1.1 is three hours behind the server.
        antes = agora();
        lido = LeDataHora(s->geral->DataHoraBD(true, true));
        QVERIFY2(perto(lido, antes.addSecs(-3 * 3600)), qPrintable(lido.toString()));
        // With hours not applied, the answer is the unshifted current time.
        lido = LeDataHora(s->geral->DataHoraBD(true, false));
        QVERIFY2(perto(lido, agora()), qPrintable(lido.toString()));
        // Without DataBanco: the time of day shifted, on the processing date
        // (the database's day until the session says otherwise).
        // The day is read on both sides of the call: midnight may pass between.
        antes = agora();
        // The outputs of AtualizaVarLogin are not checked here; only the shift it sets matters.
        lido = LeDataHora(s->geral->DataHoraBD(false, true));
        const QDateTime depois = agora();
        QVERIFY2(lido.date() == antes.date() || lido.date() == depois.date(),
                 qPrintable(lido.toString()));
        // Compared on the clock's face, so three hours back across midnight still matches.
        QVERIFY2(PertoNaHora(lido.time(), antes.addSecs(-3 * 3600).time()),
                 qPrintable(lido.toString()));
    }

    // The dealership's hours move the hands of the clock. Summer time ends
    // an hour and five minutes from now (so that now is no time the clock
    // shows twice): two hours ahead is two hours on the clock, not the one
    // hour that elapsed time across the change would show.
    void dataHoraBDCountsTheHoursOnTheWallClock()
    {
        QVERIFY(Inicia());
        // The test zone comes from FusoComFimDoVeraoEm with 65 minutes until the change; the guard
        // holds it for the whole test.
        const TFusoDoTeste fuso(FusoComFimDoVeraoEm(65 * 60));
        TAplicacaoServerClient sessao(s->conexao->SQLConnection->DBXConnection());
        // Two hours ahead for this session, with no sign-in needed.
        sessao.SetQtdHorasDifServidor(2);
        const QDateTime antes = QDateTime::currentDateTime();
        const QDateTime lido = LeDataHora(s->geral->DataHoraBD(true, true));
        const QDateTime depois = QDateTime::currentDateTime();
        // The answer carries whole seconds.
        QVERIFY2(MilissegundosNoRelogio(antes, lido) / 1000 <= 2 * 3600 &&
                     MilissegundosNoRelogio(depois, lido) / 1000 >= 2 * 3600 - 1,
                 qPrintable(antes.toString(Qt::ISODate) + u" -> "_qs + lido.toString(Qt::ISODate)));
    }

    // ---- Users and rights ----------------------------------------------------------------

    void atualizaVarLoginGivesTheUsersDataAndRecordsTheStation()
    {
        QVERIFY(Inicia());
        // Every output starts with a value the server cannot send, so each check proves that value
        // was written.
        QString ramal = "x", modalidade = "x", tipoMarca = "x";
        int vendedor = -9, departamento = -9, mecanico = -9;
        s->geral->AtualizaVarLogin(7, 1, 1, QStringLiteral("10.0.0.5"), ramal, modalidade,
                                   tipoMarca, vendedor, departamento, mecanico);
        // User 7's extension and modality come from GER_USUARIO. The brand type comes from
        // dealership 1.1's brand. The seller, department and mechanic come from its
        // GER_USUARIO_REVENDA row.
        QCOMPARE(ramal, QStringLiteral("2041"));
        QCOMPARE(modalidade, QStringLiteral("VN"));
        QCOMPARE(tipoMarca, QStringLiteral("CAR"));
        QCOMPARE(vendedor, 33);
        QCOMPARE(departamento, 4);
        QCOMPARE(mecanico, 12);
        QCOMPARE(Valor("select IP from GER_USUARIO where USUARIO = 7").toString(),
                 QStringLiteral("10.0.0.5"));
        // A scheduled run signs in from no station: the person's station
        // stays.
        s->geral->AtualizaVarLogin(7, 1, 1, QStringLiteral("999.999.999.999"), ramal, modalidade,
                                   tipoMarca, vendedor, departamento, mecanico);
        QCOMPARE(Valor("select IP from GER_USUARIO where USUARIO = 7").toString(),
                 QStringLiteral("10.0.0.5"));
        QCOMPARE(ramal, QStringLiteral("2041"));

        // A dealership where the user has no row, without a brand: zeros and
        // empty texts.
        s->geral->AtualizaVarLogin(8, 1, 2, QStringLiteral("10.0.0.6"), ramal, modalidade,
                                   tipoMarca, vendedor, departamento, mecanico);
        QCOMPARE(ramal, QString());
        QCOMPARE(tipoMarca, QString());
        QCOMPARE(vendedor, 0);
        QCOMPARE(departamento, 0);
        QCOMPARE(mecanico, 0);

        // An unknown user is refused with a text that carries its number.
        const QString texto = Erro([&] {
            s->geral->AtualizaVarLogin(99, 1, 1, "ip", ramal, modalidade, tipoMarca, vendedor,
                                       departamento, mecanico);
        });
        QVERIFY2(texto.contains(QStringLiteral("99")), qPrintable(texto));
    }

    void permissaoMenuAUnitesTheUsersAndTheGroupsMenus()
    {
        QVERIFY(Inicia());
        TClientDataSet menus;
        // The answer is a data packet, loaded into a client dataset to read its fields and rows.
        menus.SetData(s->geral->PermissaoMenuA(7));
        QCOMPARE(menus.FieldNames(), (QStringList{QStringLiteral("MENU"), QStringLiteral("EMPRESA"),
                                                  QStringLiteral("REVENDA")}));
        QStringList linhas;
        for (menus.First(); !menus.Eof(); menus.Next())
            linhas << QStringLiteral("%1/%2/%3")
                          .arg(menus.FieldByName("MENU")->AsInteger())
                          .arg(menus.FieldByName("EMPRESA")->AsInteger())
                          .arg(menus.FieldByName("REVENDA")->AsInteger());
        // 100 in 1.1 is granted both to the user and to the group: once.
        QCOMPARE(linhas, (QStringList{"100/1/1", "200/1/2", "300/2/1"}));

        // User 8 has no group and no menu rows: the dataset is still active, just empty.
        menus.SetData(s->geral->PermissaoMenuA(8));
        QVERIFY(menus.Active());
        QCOMPARE(menus.RecordCount(), 0);
    }

    void permissaoFuncaoAListsTheUsersFunctions()
    {
        QVERIFY(Inicia());
        // Same packet form as the menus, with a single FUNCAO column.
        TClientDataSet funcoes;
        funcoes.SetData(s->geral->PermissaoFuncaoA(7));
        QCOMPARE(funcoes.FieldNames(), QStringList{QStringLiteral("FUNCAO")});
        QList<int> lidas;
        for (funcoes.First(); !funcoes.Eof(); funcoes.Next())
            lidas << funcoes.FieldByName("FUNCAO")->AsInteger();
        // Inserted as 52 then 51 but read back as 51, 52: the answer is ordered.
        QCOMPARE(lidas, (QList<int>{51, 52}));
        funcoes.SetData(s->geral->PermissaoFuncaoA(8));
        QCOMPARE(funcoes.RecordCount(), 0);
    }

    // ---- Session values and the monitor -----------------------------------------------

    void sessionValuesLiveOnTheServerPerSession()
    {
        QVERIFY(Inicia());
        // An unset value reads back empty before any setter is called.
        QCOMPARE(s->geral->GetsPbSerieNFe(), QString());
        s->geral->SetsPbSerieNFe(QStringLiteral("3"));
        s->geral->SetsPbSerieNFeContingencia(QStringLiteral("900"));
        s->geral->SetsPbDepartamentoPromocao(QStringLiteral("PECAS"));
        s->geral->SetAtendeLigacao(true);
        s->geral->SetbPbFormularioEhNFe(true);
        s->geral->SetDDDLigacaoTelefonica(51);
        s->geral->SetNroLigacaoTelefonica(33334444);
        QCOMPARE(s->geral->GetsPbSerieNFe(), QStringLiteral("3"));
        QCOMPARE(s->geral->GetsPbSerieNFeContingencia(), QStringLiteral("900"));
        QCOMPARE(s->geral->GetsPbDepartamentoPromocao(), QStringLiteral("PECAS"));
        QCOMPARE(s->geral->GetAtendeLigacao(), true);
        QCOMPARE(s->geral->GetbPbFormularioEhNFe(), true);
        QCOMPARE(s->geral->GetDDDLigacaoTelefonica(), 51);
        QCOMPARE(s->geral->GetNroLigacaoTelefonica(), 33334444);

        // A new session starts from defaults: empty text, zero and false, untouched by the first
        // session's setters.
        TSessao outra(*servidor);
        QCOMPARE(outra.geral->GetsPbSerieNFe(), QString());
        QCOMPARE(outra.geral->GetDDDLigacaoTelefonica(), 0);
        QCOMPARE(outra.geral->GetAtendeLigacao(), false);
    }

    void theMonitorTakesTheClientsLinesWhileItIsOn()
    {
        QVERIFY(Inicia());
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        // The monitor folder is an option read at start, so the server is restarted with it.
        servidor->Stop();
        servidor->Options().MonitorFolder = pasta.path();
        QVERIFY(servidor->Start());
        // A new session for the restarted server; the old one was bound to the stopped instance.
        s = std::make_unique<TSessao>(*servidor);

        QCOMPARE(s->geral->MonitorAtivo(), false);
        // Written while the monitor is off, so it must not reach the trace.
        s->geral->RegistraMonitor(QStringLiteral("linha antes do monitor"));
        s->conexao->HabilitaMonitor(true);
        QCOMPARE(s->geral->MonitorAtivo(), true);
        s->geral->RegistraMonitor(QStringLiteral("requisição JSON enviada"));
        s->conexao->HabilitaMonitor(false);
        QCOMPARE(s->geral->MonitorAtivo(), false);

        // The session's trace, in the session's own folder.
        const QStringList pastas = QDir(pasta.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(pastas.size(), 1);
        const QStringList arquivos = QDir(pasta.filePath(pastas.first())).entryList(QDir::Files);
        QCOMPARE(arquivos.size(), 1);
        QFile f(QDir(pasta.filePath(pastas.first())).filePath(arquivos.first()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        // Only the line written while the monitor was on is in the trace.
        QVERIFY(texto.contains(QStringLiteral("requisição JSON enviada")));
        QVERIFY(!texto.contains(QStringLiteral("linha antes do monitor")));
    }

    // ---- What this server does not serve --------------------------------------------------

    void methodsNotServedSaySo()
    {
        QVERIFY(Inicia());
        // Each refusal must name its module and method, and say it is not available on this
        // server.
        const auto confere = [](const QString &texto, const QString &metodo) {
            QVERIFY2(texto.contains(metodo) &&
                         texto.contains(QStringLiteral("não está disponível neste servidor")),
                     qPrintable(texto));
        };
        confere(Erro([&] { s->geral->BuscaGerenteUsuario(7); }),
                QStringLiteral("TdmGeralServer.BuscaGerenteUsuario"));
        confere(Erro([&] { s->geral->AchouSchemaNfe(); }),
                QStringLiteral("TdmGeralServer.AchouSchemaNfe"));
        confere(Erro([&] { s->geral->SetaConexao(nullptr); }),
                QStringLiteral("TdmGeralServer.SetaConexao"));
        // Variable for the reference argument; the call is refused before it would be filled.
        double percentual = 0;
        confere(Erro([&] { s->geralBD->RetornaPercAcrePartilha(5102, "SP", percentual); }),
                QStringLiteral("TdmGeralBDServer.RetornaPercAcrePartilha"));
        confere(Erro([&] { s->funcoes->VerificaEmpresaRevenda("EMPRESA", "1.1", 100, 7); }),
                QStringLiteral("TdmFuncoesGeraisServer.VerificaEmpresaRevenda"));
        confere(Erro([&] { s->funcoes->VerificaCertificados(); }),
                QStringLiteral("TdmFuncoesGeraisServer.VerificaCertificados"));
        // The session goes on after a refusal.
        QCOMPARE(s->geral->MonitorAtivo(), false);
    }

    void aVarSlotGoesBackAsTheServerLeftIt()
    {
        QVERIFY(Inicia());
        // A refused call reads nothing back: the caller's values stay.
        bool complementares = true;
        QString mensagem = QStringLiteral("antes");
        // The call must be refused, which Erro reports as non-empty text.
        QVERIFY(!Erro([&] {
                     s->geral->PermiteAlterarPorTipoDocumento("DP", "P", true, false, false, 7,
                                                              complementares, mensagem);
                 }).isEmpty());
        // Neither reference argument was overwritten by the refused call.
        QCOMPARE(complementares, true);
        QCOMPARE(mensagem, QStringLiteral("antes"));
    }

    void fechaSdsClosesTheModulesDatasetsByName()
    {
        QVERIFY(Inicia());
        // Each module closes a dataset it owns, found by name, without raising anything.
        QCOMPARE(Erro([&] { s->geral->FechaSds(QStringLiteral("sdsConsulta")); }), QString());
        QCOMPARE(Erro([&] { s->geralBD->FechaSds(QStringLiteral("sdsMensagemRec")); }), QString());
        QCOMPARE(Erro([&] { s->funcoes->FechaSds(QStringLiteral("sdsAux2")); }), QString());
        // An unknown name is refused with a text that carries the name.
        const QString texto = Erro([&] { s->geral->FechaSds(QStringLiteral("sdsNaoExiste")); });
        QVERIFY2(texto.contains(QStringLiteral("sdsNaoExiste")), qPrintable(texto));
    }
};

OMBRIL_TEST(TestGeralServidor)
#include "tst_GeralServidor.moc"
