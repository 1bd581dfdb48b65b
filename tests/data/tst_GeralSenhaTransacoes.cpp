/*
 * Tests the general data module's handling of wrong passwords, allowed transaction lists, the menu
 * access log and the users list against a real server, with a fresh fixture per test. The session
 * is user 7 at company 1, dealership 1, with a fixed IP and processing date, and the tests read
 * the stored count, date and IP against that date. Executa and Valor reach the database directly:
 * they seed extra state or refusing triggers before a call and read the rows back afterwards. Each
 * call's messages are checked through the dialogs the fixture records.
 */
#include "GeralTeste.h"

#include "SQLDataSetVorn.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

// The general data module's wrong-password count, transaction rights, menu
// access log and the users list, against the real server.

namespace
{

// User 7 (ANA) lists V1 and V2; user 8 (BIA) none, her group 20 lists V10
// and V20; user 9 (CAIO) and his group none; user 10 lists "O'K".
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 1);
INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO, TRANSACOES_EMITIR_NOTA) VALUES (10, 'Vendas', 'G1');
INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO, TRANSACOES_EMITIR_NOTA) VALUES (20, 'Pecas', ' V10  V20 ');
INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO) VALUES (30, 'Livre');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, GRUPO, TRANSACOES_EMITIR_NOTA, SENHA)
    VALUES (7, 'ANA', 10, 'V1 V2', 'segredo');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, GRUPO) VALUES (8, 'BIA', 20);
INSERT INTO GER_USUARIO (USUARIO, LOGIN, GRUPO) VALUES (9, 'CAIO', 30);
INSERT INTO GER_USUARIO (USUARIO, LOGIN, TRANSACOES_EMITIR_NOTA) VALUES (10, 'DUDA', 'O''K');
INSERT INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO, DES_TIPO_TRANSACAO) VALUES ('V1', 'Venda balcão');
)";

// The session's processing date. The wrong-password date and the menu log date are checked against
// it rather than against today.
const QDate kProcessamento(2026, 3, 10);

} // namespace

// Each test builds its own TGeralTeste, so triggers created or tables dropped in one test never
// reach another.
class TestGeralSenhaTransacoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;

    TdmGeral &g() { return *t->geral; }
    QVariant Valor(const QString &sql) const { return t->Valor(sql); }
    // Runs SQL on the database outside the data module; no result is collected, so it is used only
    // for setup statements and triggers.
    void Executa(const QString &sql) const
    {
        auto db = t->Banco();
        db->Execute(sql, {}, nullptr);
    }

private slots:
    void init()
    {
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        // User 7 is the session's user; it is also the one most tests work on.
        t->aplicacao->SetUsuario(7);
        t->aplicacao->SetEmpresa(1);
        t->aplicacao->SetRevenda(1);
        t->aplicacao->SetIP(QStringLiteral("10.0.0.5"));
        t->aplicacao->SetDataProcessamento(QDateTime(kProcessamento, QTime(0, 0)));
    }
    void cleanup() { t.reset(); }

    // Limit 3: two warnings with the attempts left, then the block.
    void wrongPasswordsCountUpToTheBlock()
    {
        const QString invalida = QStringLiteral("Usuário ou senha inválida.\r\n");
        // With the control on (S) and a limit of 3, each call adds one to the count; the attempts
        // left are the limit minus the new count: 2, then 1.
        QVERIFY(g().GravaSenhaErrada(7, 3, QStringLiteral("S")));
        QVERIFY(g().GravaSenhaErrada(7, 3, QStringLiteral("S")));
        QCOMPARE(Valor(QStringLiteral("select BLOQUEADO from GER_USUARIO where USUARIO = 7")),
                 QVariant(QStringLiteral("N")));
        // The third call reaches the limit: it returns false, blocks the user and records the
        // session's IP.
        QVERIFY(!g().GravaSenhaErrada(7, 3, QStringLiteral("S")));
        QCOMPARE(t->dialogos.size(), 3);
        QCOMPARE(t->dialogos[0].Text,
                 invalida +
                     QStringLiteral("Usuário ainda possui [2] tentativas antes do bloqueio do "
                                    "sistema."));
        QCOMPARE(t->dialogos[1].Text,
                 invalida +
                     QStringLiteral("Usuário ainda possui [1] tentativas antes do bloqueio do "
                                    "sistema."));
        QCOMPARE(t->dialogos[2].Text,
                 invalida + QStringLiteral("Usuário ultrapassou o limite diário de [3] senhas "
                                           "erradas e será bloqueado. \r\nFavor entrar em contato "
                                           "com o Administrador do Sistema para desbloqueio."));
        // All three messages are warnings, the block included.
        for (const TMessageDialog &d : t->dialogos)
            QCOMPARE(d.Kind, mtWarning);
        QCOMPARE(Valor(QStringLiteral("select NRO_DIGITACAO_SENHA_ERRADA || '/' || BLOQUEADO || "
                                      "'/' || IP_BLOQUEIO from GER_USUARIO where USUARIO = 7")),
                 QVariant(QStringLiteral("3/S/10.0.0.5")));
        // The count's date is the date part of the session's processing date.
        QCOMPARE(Valor(QStringLiteral("select date(DTA_DIGITACAO_SENHA_ERRADA) from GER_USUARIO "
                                      "where USUARIO = 7")),
                 QVariant(QStringLiteral("2026-03-10")));
        // The stored password was not touched by writing the row back.
        QCOMPARE(Valor(QStringLiteral("select SENHA from GER_USUARIO where USUARIO = 7")),
                 QVariant(QStringLiteral("segredo")));
    }

    void aNewProcessingDateStartsTheCountAgain()
    {
        // A count of 2 dated the day before the processing date; the next attempt starts again at
        // 1 instead of reaching 3.
        Executa(QStringLiteral("update GER_USUARIO set DTA_DIGITACAO_SENHA_ERRADA = '2026-03-09', "
                               "NRO_DIGITACAO_SENHA_ERRADA = 2 where USUARIO = 7"));
        QVERIFY(g().GravaSenhaErrada(7, 3, QStringLiteral("S")));
        QCOMPARE(Valor(QStringLiteral("select NRO_DIGITACAO_SENHA_ERRADA from GER_USUARIO "
                                      "where USUARIO = 7")),
                 QVariant(1));
        // Restarting at 1 leaves 3 - 1 = 2 attempts.
        QVERIFY(t->dialogos.last().Text.endsWith(QStringLiteral("possui [2] tentativas antes do "
                                                                "bloqueio do sistema.")));
    }

    void withoutTheControlNothingIsCounted_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<int>("limite");
        // Either the control off (N) or a limit of 0 turns the count off.
        QTest::newRow("control off") << "N" << 3;
        QTest::newRow("no limit") << "S" << 0;
    }
    void withoutTheControlNothingIsCounted()
    {
        QFETCH(QString, controle);
        QFETCH(int, limite);
        // Without the count, the call still returns true and shows only the plain message, without
        // the trailing CRLF, and leaves the count and its date NULL.
        QVERIFY(g().GravaSenhaErrada(7, limite, controle));
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos[0].Text, QStringLiteral("Usuário ou senha inválida."));
        QCOMPARE(Valor(QStringLiteral("select count(*) from GER_USUARIO where USUARIO = 7 and "
                                      "NRO_DIGITACAO_SENHA_ERRADA is null and "
                                      "DTA_DIGITACAO_SENHA_ERRADA is null")),
                 QVariant(1));
    }

    void resettingTheCountKeepsTheBlock()
    {
        Executa(QStringLiteral("update GER_USUARIO set DTA_DIGITACAO_SENHA_ERRADA = '2026-03-10', "
                               "NRO_DIGITACAO_SENHA_ERRADA = 3, BLOQUEADO = 'S' "
                               "where USUARIO = 7"));
        // The reset clears the count and its date but does not lift the block.
        g().InicializaContagemSenha(7);
        QCOMPARE(Valor(QStringLiteral("select count(*) from GER_USUARIO where USUARIO = 7 and "
                                      "NRO_DIGITACAO_SENHA_ERRADA is null and "
                                      "DTA_DIGITACAO_SENHA_ERRADA is null and BLOQUEADO = 'S'")),
                 QVariant(1));
        QVERIFY(t->dialogos.isEmpty());
    }

    void aFailedWriteOfTheCountRaises()
    {
        // The trigger refuses every update of the users table, so the count's apply fails.
        Executa(QStringLiteral("CREATE TRIGGER falha BEFORE UPDATE ON GER_USUARIO BEGIN "
                               "SELECT RAISE(ABORT, 'contagem recusada'); END"));
        // The refused apply goes to the reconcile dialog, which the user
        // cancels; the count stays as it was.
        int reconciliacoes = 0;
        // The reconcile dialog is modal and keeps the call below waiting, so a timer polls every
        // 10 ms and rejects whichever modal dialog is active.
        QTimer fecha;
        connect(&fecha, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++reconciliacoes;
                d->reject();
            }
        });
        fecha.start(10);
        g().GravaSenhaErrada(7, 3, QStringLiteral("S"));
        // Exactly one reconcile dialog appeared, and the count was never stored.
        QCOMPARE(reconciliacoes, 1);
        QCOMPARE(Valor(QStringLiteral("select count(*) from GER_USUARIO where USUARIO = 7 and "
                                      "NRO_DIGITACAO_SENHA_ERRADA is null")),
                 QVariant(1));
    }

    // The history takes the password the user holds, written by the
    // server and dated as DataHoraBD(false, true) dates it; a text that is
    // not the user's password is not recorded, and the client's own insert
    // is refused.
    void theHistoryRecordsTheHeldPassword()
    {
        const QString conta =
            QStringLiteral("select count(*) from GER_USUARIO_HISTORICO where USUARIO = 7");
        // "outra" is not user 7's password, so nothing is written.
        g().GravaHistoricoSenha(7, QStringLiteral("outra"));
        QCOMPARE(Valor(conta), QVariant(0));
        // The client's direct insert into the history is refused and returns false.
        QVERIFY(!t->conexao->ExecutaDML(
            QStringLiteral("insert into GER_USUARIO_HISTORICO (USUARIO, DTA_SENHA, SENHA) "
                           "values (7, sysdate, 'outra')")));
        QCOMPARE(Valor(conta), QVariant(0));
        // "segredo" is user 7's password, so exactly one row is written, holding that password.
        g().GravaHistoricoSenha(7, QStringLiteral("segredo"));
        QCOMPARE(Valor(conta), QVariant(1));
        QCOMPARE(Valor(QStringLiteral("select SENHA from GER_USUARIO_HISTORICO where USUARIO = 7")),
                 QVariant(QStringLiteral("segredo")));
        QCOMPARE(Valor(QStringLiteral("select date(DTA_SENHA) from GER_USUARIO_HISTORICO "
                                      "where USUARIO = 7"))
                     .toString(),
                 g().DataHoraBD(false, true).date().toString(Qt::ISODate));
        // Neither the rejected call nor the recorded one shows a dialog.
        QVERIFY(t->dialogos.isEmpty());
    }

    void menuAtivo_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::newRow("menu present") << true;
        QTest::newRow("menu absent") << false;
    }
    void menuAtivo()
    {
        QFETCH(bool, existe);
        // Only menu 56950 makes MenuAtivo true; menu 56951 is always inserted, to show that
        // another menu number does not.
        if (existe)
            Executa(QStringLiteral("INSERT INTO GER_MENU (MENU) VALUES (56950)"));
        Executa(QStringLiteral("INSERT INTO GER_MENU (MENU) VALUES (56951)"));
        QCOMPARE(g().MenuAtivo(), existe);
    }

    void transacoesPermitidas_data()
    {
        QTest::addColumn<int>("usuario");
        QTest::addColumn<bool>("comAnd");
        QTest::addColumn<QString>("condicao");
        // User 7's own list "V1 V2" is quoted code by code. comAnd puts " and" before the
        // condition.
        QTest::newRow("user's list, with and")
            << 7 << true << " and FTT.TIPO_TRANSACAO in ('V1','V2')";
        QTest::newRow("user's list") << 7 << false << " FTT.TIPO_TRANSACAO in ('V1','V2')";
        // User 8 has no list, so group 20's list is used; the blanks around and between its codes
        // are dropped.
        QTest::newRow("group's list, blanks trimmed")
            << 8 << true << " and FTT.TIPO_TRANSACAO in ('V10','V20')";
        // Neither user 9 nor group 30 has a list, and user 0 has no row, so no condition is added.
        QTest::newRow("no list") << 9 << true << "";
        QTest::newRow("no user") << 0 << true << "";
        // A quote inside a code is doubled, so the literal stays valid SQL.
        QTest::newRow("a quote in a code") << 10 << false << " FTT.TIPO_TRANSACAO in ('O''K')";
    }
    void transacoesPermitidas()
    {
        QFETCH(int, usuario);
        QFETCH(bool, comAnd);
        QFETCH(QString, condicao);
        QCOMPARE(g().TransacoesPermitidasGrupoUsuario(usuario, QStringLiteral("FTT.TIPO_TRANSACAO"),
                                                      comAnd),
                 condicao);
    }

    void validaTransacao_data()
    {
        QTest::addColumn<int>("usuario");
        QTest::addColumn<QString>("transacoes");
        QTest::addColumn<bool>("permitido");
        // Codes are compared whole, so V1 does not match V10 in group 20's list.
        QTest::newRow("part of a word") << 8 << "V1" << false;
        // Every code asked for must be allowed; X alone refuses the whole request.
        QTest::newRow("one refused of two") << 8 << "V10 X" << false;
        QTest::newRow("all allowed") << 8 << " V20  V10 " << true;
        // User 7's own list V1 V2 is used instead of group 10's G1, so G1 is refused.
        QTest::newRow("user's list replaces the group's") << 7 << "G1" << false;
        // Without any list, every code is allowed.
        QTest::newRow("no list anywhere") << 9 << "Z9" << true;
        // A request made only of blanks asks for nothing and passes.
        QTest::newRow("nothing asked") << 8 << "  " << true;
        QTest::newRow("no user") << 0 << "X" << true;
    }
    void validaTransacao()
    {
        QFETCH(int, usuario);
        QFETCH(QString, transacoes);
        QFETCH(bool, permitido);
        // The third argument is false, so no refusal may show a dialog.
        QCOMPARE(g().ValidaTransacaoGrupoUsuario(usuario, transacoes, false, QString()), permitido);
        QVERIFY(t->dialogos.isEmpty());
    }

    void aRefusedTransactionIsNamed_data()
    {
        QTest::addColumn<QString>("transacoes");
        QTest::addColumn<QString>("complemento");
        QTest::addColumn<QString>("mensagem");
        // The refused code is shown with its description from the transaction type table, and the
        // complement follows after two CRs.
        QTest::newRow("with its name and a complement")
            << "V1"
            << "Verifique o cadastro."
            << "Usuário não possui permissão para utilização da transação 'V1 - Venda "
               "balcão'!\r\rVerifique o cadastro.";
        // V10 is allowed, so only X is named; with no description found, the code stands alone and
        // no complement is added.
        QTest::newRow("unknown code") << "V10 X"
                                      << ""
                                      << "Usuário não possui permissão para utilização da "
                                         "transação 'X'!";
    }
    void aRefusedTransactionIsNamed()
    {
        QFETCH(QString, transacoes);
        QFETCH(QString, complemento);
        QFETCH(QString, mensagem);
        // With the third argument true, a refusal shows one error dialog and returns false.
        QVERIFY(!g().ValidaTransacaoGrupoUsuario(8, transacoes, true, complemento));
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos[0].Kind, mtError);
        QCOMPARE(t->dialogos[0].Text, mensagem);
    }

    void aFailedTransactionQueryRaisesTheServersText()
    {
        // Without the transaction type table, the query behind the refusal message fails.
        Executa(QStringLiteral("DROP TABLE FAT_TIPO_TRANSACAO"));
        const QString erro =
            ErroDe([&] { g().ValidaTransacaoGrupoUsuario(8, QStringLiteral("X"), true, {}); });
        QVERIFY2(erro.contains(QStringLiteral("FAT_TIPO_TRANSACAO")), qPrintable(erro));
        QVERIFY(t->dialogos.isEmpty());
    }

    void theMenuAccessIsLogged()
    {
        // The row records the session's user, company and dealership together with the menu number
        // passed in.
        g().GravaLogAcessoMenu(4321);
        QCOMPARE(Valor(QStringLiteral("select USUARIO || '/' || EMPRESA || '/' || REVENDA || '/' "
                                      "|| MENU from GER_LOG_ACESSO_MENU")),
                 QVariant(QStringLiteral("7/1/1/4321")));
        // On the processing date, at the server's time.
        QCOMPARE(Valor(QStringLiteral("select date(DATAHORA_ACESSO) from GER_LOG_ACESSO_MENU")),
                 QVariant(QStringLiteral("2026-03-10")));
    }

    void aFailedMenuLogIsSilent()
    {
        // The trigger refuses every insert into the menu log.
        Executa(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON GER_LOG_ACESSO_MENU BEGIN "
                               "SELECT RAISE(ABORT, 'log recusado'); END"));
        // The refused log raises nothing and shows no dialog, and the log dataset is left closed.
        g().GravaLogAcessoMenu(4321);
        QCOMPARE(Valor(QStringLiteral("select count(*) from GER_LOG_ACESSO_MENU")), QVariant(0));
        QVERIFY(t->dialogos.isEmpty());
        QVERIFY(!g().sdsLogMenu->Active());
    }

    void theUsersListShowsTheNumberSevenWide()
    {
        g().cdsUsuarioCon->Open();
        // The user number is displayed seven characters wide.
        QCOMPARE(g().cdsUsuarioCon->FieldByName(QStringLiteral("USUARIO"))->DisplayWidth(), 7);
    }
};

// Registers the class with the test runner.
OMBRIL_TEST(TestGeralSenhaTransacoes)
#include "tst_GeralSenhaTransacoes.moc"
