/*
 * Tests the sign-in window against a real server that a TEntradaTeste fixture prepares anew for
 * each case. Prepara builds the fixture, optionally with extra SQL that sets up the case's data,
 * and cleanup drops it after every case, so no case sees another's modules or rows. Cases either
 * type into the dialog through EntraDigitando or call LogaUsuario directly for an automatic
 * sign-in. They then check the texts the user was shown, the automatic log, the global Aplicacao
 * state, and how many session rows the server holds for a user number. Each data-driven case pairs
 * a _data table with a function that fetches its columns by name.
 */
#include "EntradaTeste.h"

#include "DatePicker.h"
#include "FormatSettings.h"
#include "TParam.h"
#include "TParams.h"
#include "TestRegistry.h"

#include <QLineEdit>
#include <QTest>

// The sign-in window against a real server: typed as a user types, from the
// command line, and every refusal with its message.

class TestLogin : public QObject
{
    Q_OBJECT
    std::unique_ptr<TEntradaTeste> t;

    // The cases pass `extra` as SQL statements that change the fixture's data for that case only;
    // an empty string leaves the data as the fixture builds it.
    void Prepara(const QString &extra = QString())
    {
        // make_unique builds the new fixture first, and the assignment then destroys any earlier
        // one, so for a moment both exist; cleanup has normally emptied the pointer already.
        t = std::make_unique<TEntradaTeste>();
        QVERIFY(t->Prepara(extra));
    }

private slots:
    // QTest runs cleanup after every test function and after every data row, so each case and each
    // row starts from a fresh fixture and a fresh server.
    void cleanup() { t.reset(); }

    void aUserSignsInByTypingTheDialog()
    {
        Prepara();
        // No strength criterion: the password's case does not count.
        QVERIFY(t->EntraDigitando(QStringLiteral("ana"), QStringLiteral("segredo1")));
        // An empty list: a successful typed sign-in leaves no message behind.
        QCOMPARE(t->Textos(), QStringList());
        // User number 7 is ANA's row in the fixture's data; the session counts and SQL below rely
        // on the same number.
        QCOMPARE(Aplicacao->Usuario(), 7);
        // The login is held in upper case even though it was typed in lower case.
        QCOMPARE(Aplicacao->LoginUsuario(), QStringLiteral("ANA"));
        QCOMPARE(Aplicacao->NomeUsuario(), QStringLiteral("Ana"));
        QCOMPARE(Aplicacao->Empresa(), 1);
        QCOMPARE(Aplicacao->Revenda(), 1);
        QCOMPARE(Aplicacao->RazaoSocial(), QStringLiteral("Matriz SA"));
        QCOMPARE(Aplicacao->sPbSenhaUsuario(), QStringLiteral("segredo1"));
        QVERIFY(Aplicacao->JaLogou);
        // Registered on the server once, with the station taken by the user.
        QCOMPARE(t->SessoesAbertas(7), 1);
        // The station recorded on the server's user row is the IP the application reports.
        QCOMPARE(
            t->Valor(QStringLiteral("select IP from GER_USUARIO where USUARIO = 7")).toString(),
            Aplicacao->IP());
    }

    // Each row gives the typed login and password, the message that must appear, the user number
    // whose session rows are counted, and how many rows that user must have afterwards.
    void refusalsShowTheirMessageAndRegisterNoSession_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("sessoes");
        const QString invalida = QStringLiteral("Usuário ou senha inválida.");
        // The blocked and inactive refusals append this CRLF-separated line to their own message.
        const QString admin = QStringLiteral("\r\nFavor entrar em contato com o Administrador do "
                                             "Sistema para desbloqueio.");
        QTest::newRow("wrong password") << "ANA"
                                        << "errada" << invalida << 7 << 0;
        QTest::newRow("no password") << "ANA"
                                     << "" << invalida << 7 << 0;
        // An unknown user has no number, so the row counts sessions for user 0 and expects none.
        QTest::newRow("unknown user") << "NINGUEM" << kSenhaTeste << invalida << 0 << 0;
        QTest::newRow("blocked") << "BLOQ" << kSenhaTeste
                                 << QStringLiteral("Usuário bloqueado não permite Login.") + admin
                                 << 8 << 0;
        QTest::newRow("inactive") << "INAT" << kSenhaTeste
                                  << QStringLiteral("Usuário inativo não permite Login.") + admin
                                  << 9 << 0;
        QTest::newRow("no dealership row")
            << "SEMREV" << kSenhaTeste
            << QStringLiteral("[Erro 2009] Nenhuma Revenda vinculada a este usuário. Comunique o "
                              "administrador do sistema.")
            << 13 << 0;
        // UNICA already has one session, the one the message names; the refusal must leave exactly
        // that row and add none.
        QTest::newRow("second session")
            << "UNICA" << kSenhaTeste
            << QStringLiteral("Usuário [UNICA] já está logado no sistema. Estação [10.0.0.9]. "
                              "Não é permitido abrir nova sessão.")
            << 12 << 1;
        // The question is answered No.
        QTest::newRow("expired") << "VENCIDA" << kSenhaTeste
                                 << QStringLiteral("Sua Senha expirou.\r\nDeseja alterá-la agora?")
                                 << 10 << 0;
    }

    void refusalsShowTheirMessageAndRegisterNoSession()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        QFETCH(QString, mensagem);
        QFETCH(int, numero);
        QFETCH(int, sessoes);
        Prepara();
        QVERIFY(!t->EntraDigitando(usuario, senha));
        // The check is contains rather than equality, since other texts may be shown too; on
        // failure the texts are printed joined by '|'.
        QVERIFY2(t->Textos().contains(mensagem), qPrintable(t->Textos().join(u'|')));
        QVERIFY(!Aplicacao->JaLogou);
        // A refusal adds no session row for the user, so the count stays at the row's expected
        // value.
        QCOMPARE(t->SessoesAbertas(numero), sessoes);
        // No row opens the password change, not even the expired password, because its question is
        // answered No.
        QCOMPARE(t->janelasTrocaSenha, 0);
    }

    void aFirstAccessOpensThePasswordChange()
    {
        Prepara();
        QVERIFY(!t->EntraDigitando(QStringLiteral("NOVO"), kSenhaTeste));
        // NOVO, user 11, is refused the sign-in itself but gets exactly one password-change
        // window, and no session row is opened.
        QCOMPARE(t->janelasTrocaSenha, 1);
        QCOMPARE(t->SessoesAbertas(11), 0);
    }

    // With the criterion set, only the password in its stored case is accepted; the lower-case
    // form that passes without a criterion is refused.
    void caseCountsWithAStrengthCriterion_data()
    {
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("entra");
        QTest::newRow("as stored") << kSenhaTeste << true;
        QTest::newRow("lower case") << QStringLiteral("segredo1") << false;
    }

    void caseCountsWithAStrengthCriterion()
    {
        QFETCH(QString, senha);
        QFETCH(bool, entra);
        // The criterion is set on company 1, dealership 1, the branch ANA signs in to in the first
        // case.
        Prepara(QStringLiteral("UPDATE GER_REVENDA SET CRITERIO_SEGURANCA_SENHA = '1' "
                               "WHERE EMPRESA = 1 AND REVENDA = 1;"));
        QCOMPARE(t->EntraDigitando(QStringLiteral("ANA"), senha), entra);
    }

    void anAutomaticSignInWritesItsRefusalToTheLog()
    {
        Prepara();
        // Calling LogaUsuario directly is the automatic path: a refusal sets bPbEncerra, goes to
        // the automatic log, shows no dialog and leaves the window hidden.
        QVERIFY(!t->login->LogaUsuario(QStringLiteral("ANA"), QStringLiteral("errada"), {}, {}, {},
                                       {}));
        QVERIFY(t->login->bPbEncerra);
        QVERIFY(t->LogAutomatico().contains(QStringLiteral("Usuário ou senha inválida.")));
        QCOMPARE(t->Textos(), QStringList());
        QVERIFY(!t->login->isVisible());

        // A second refusal through the same window also reaches the log, with its own message.
        QVERIFY(!t->login->LogaUsuario(QStringLiteral("BLOQ"), kSenhaTeste, {}, {}, {}, {}));
        QVERIFY(
            t->LogAutomatico().contains(QStringLiteral("Usuário bloqueado não permite Login.")));
    }

    void anAutomaticSignInSucceedsWithoutTheWindow()
    {
        Prepara();
        // A successful automatic sign-in never shows the window, yet it fills the application and
        // opens one session, as typing does.
        QVERIFY(t->login->LogaUsuario(QStringLiteral("ANA"), kSenhaTeste, {}, {}, {}, {}));
        QVERIFY(!t->login->isVisible());
        QCOMPARE(Aplicacao->Usuario(), 7);
        QCOMPARE(t->SessoesAbertas(7), 1);
    }

    void twoProgramArgumentsAreLoginAndPassword()
    {
        Prepara();
        // With empty login and password arguments, the two program arguments are used as the login
        // and the password, in that order.
        t->login->ArgumentosPrograma = {QStringLiteral("ANA"), kSenhaTeste};
        QVERIFY(t->login->LogaUsuario({}, {}, {}, {}, {}, {}));
        QCOMPARE(Aplicacao->Usuario(), 7);
    }

    // ANA has a row for company 1, dealership 2; another company is refused, and so is a
    // dealership that is not a number.
    void aCompanyAndDealershipAskedForNeedTheUsersRow_data()
    {
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("revenda");
        QTest::addColumn<bool>("entra");
        QTest::newRow("the user's branch") << "1"
                                           << "2" << true;
        QTest::newRow("another company") << "2"
                                         << "1" << false;
        QTest::newRow("not a number") << "1"
                                      << "x" << false;
    }

    void aCompanyAndDealershipAskedForNeedTheUsersRow()
    {
        QFETCH(QString, empresa);
        QFETCH(QString, revenda);
        QFETCH(bool, entra);
        Prepara();
        QCOMPARE(
            t->login->LogaUsuario(QStringLiteral("ANA"), kSenhaTeste, empresa, revenda, {}, {}),
            entra);
        if (entra) {
            // On success the application holds the requested company and dealership, converted to
            // integers.
            QCOMPARE(Aplicacao->Empresa(), empresa.toInt());
            QCOMPARE(Aplicacao->Revenda(), revenda.toInt());
        } else {
            // An automatic sign-in: the refusal goes to its log, no dialog.
            const QString recusa =
                QStringLiteral("Usuário não possui acesso à Empresa [%1] Revenda [%2].")
                    .arg(empresa, revenda);
            // The two-argument arg fills both placeholders in one pass, so company 1 and
            // dealership "x" give "Empresa [1] Revenda [x]".
            QVERIFY2(t->LogAutomatico().contains(recusa), qPrintable(t->LogAutomatico()));
            QCOMPARE(t->Textos(), QStringList());
            QCOMPARE(t->SessoesAbertas(7), 0);
        }
    }

    // A user whose only dealership row is not marked as the default signs
    // in to that dealership; the inventory count that holds the sign-in
    // back is the one running there.
    void aUserWithoutADefaultRowWorksInHisFirstRow_data()
    {
        // contagem is SQL appended to the setup; an empty mensagem means the sign-in must succeed
        // with no text shown.
        QTest::addColumn<QString>("contagem");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("no count running") << ""
                                          << "";
        // User 12's session row is moved to dealership 2, FILIAL's only dealership, and marked as
        // running a stock count; that blocks the sign-in.
        QTest::newRow("a count running in his dealership")
            << "UPDATE GER_SESSAO_USUARIO SET REVENDA = 2, ACERTA_ESTOQUE = 'S' WHERE USUARIO = 12;"
            << "O usuário Unica está executando o processo de Apuração de quantidades e saldos do "
               "estoque, para todo o estoque. Login cancelado.";
        // The same mark on a session left in its own dealership does not block FILIAL.
        QTest::newRow("a count running in another dealership")
            << "UPDATE GER_SESSAO_USUARIO SET ACERTA_ESTOQUE = 'S' WHERE USUARIO = 12;"
            << "";
    }

    void aUserWithoutADefaultRowWorksInHisFirstRow()
    {
        QFETCH(QString, contagem);
        QFETCH(QString, mensagem);
        // User 14, FILIAL, is stored with kSenhaTeste encrypted by DLL_Cript, a password changed
        // today and no single-session rule. Its one dealership row, company 1 dealership 2, has
        // PADRAO 'N', and contagem runs after both inserts.
        Prepara(QStringLiteral(
                    "INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME, SENHA, ATIVO, BLOQUEADO, "
                    "STATUS, DTA_ULT_TROCA_SENHA, ALTERA_SENHA_PRIMEIRO_ACESSO, "
                    "UTILIZAR_SESSAO_UNICA) VALUES (14, 'FILIAL', 'Filial', '%1', 'S', 'N', 'A', "
                    "julianday('now', 'localtime', 'start of day'), 'N', 'N');"
                    "INSERT INTO GER_USUARIO_REVENDA (EMPRESA, REVENDA, USUARIO, PADRAO) VALUES "
                    "(1, 2, 14, 'N');")
                    .arg(DLL_Cript(kSenhaTeste)) +
                contagem);
        const bool entra = mensagem.isEmpty();
        QCOMPARE(t->EntraDigitando(QStringLiteral("FILIAL"), kSenhaTeste), entra);
        QCOMPARE(t->Textos(), entra ? QStringList() : QStringList{mensagem});
        QCOMPARE(t->SessoesAbertas(14), entra ? 1 : 0);
        if (entra) {
            QCOMPARE(Aplicacao->Usuario(), 14);
            QCOMPARE(Aplicacao->Empresa(), 1);
            // The user works in the dealership of that row, whose company name is "Filial SA".
            QCOMPARE(Aplicacao->Revenda(), 2);
            QCOMPARE(Aplicacao->RazaoSocial(), QStringLiteral("Filial SA"));
        }
    }

    // ANA's earlier session of the same program is valid for 30 or 20 more minutes; with single
    // session on, 30 refuses the sign-in and 20 admits it.
    void aSingleSessionUserIsRefusedWhileTheOtherSessionIsValid_data()
    {
        QTest::addColumn<int>("minutos");
        QTest::addColumn<bool>("entra");
        QTest::newRow("valid 30 more minutes") << 30 << false;
        QTest::newRow("valid 20 more minutes") << 20 << true;
    }

    void aSingleSessionUserIsRefusedWhileTheOtherSessionIsValid()
    {
        QFETCH(int, minutos);
        QFETCH(bool, entra);
        // The earlier session row is written under the running test program's own file name.
        const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        Prepara(
            QStringLiteral("UPDATE GER_USUARIO SET UTILIZAR_SESSAO_UNICA = 'S' WHERE USUARIO = 7;"
                           "INSERT INTO GER_SESSAO_USUARIO (USUARIO, EMPRESA, REVENDA, "
                           "NOME_APLICATIVO, DTA_VALIDADE, ACERTA_ESTOQUE) VALUES (7, 1, 1, "
                           "'%1', julianday('now', 'localtime', '+%2 minutes'), 'N');")
                .arg(programa)
                .arg(minutos));
        QCOMPARE(t->EntraDigitando(QStringLiteral("ANA"), kSenhaTeste), entra);
    }

    void aProcessingDateOtherThanTheDatabaseDate_data()
    {
        QTest::addColumn<bool>("funcao247");
        QTest::addColumn<bool>("entra");
        QTest::newRow("with function 247") << true << true;
        QTest::newRow("without function 247") << false << false;
    }

    void aProcessingDateOtherThanTheDatabaseDate()
    {
        QFETCH(bool, funcao247);
        QFETCH(bool, entra);
        // With the flag, function 247 is created and granted to user 7; without it the setup is
        // left as built.
        Prepara(funcao247 ? QStringLiteral("INSERT INTO GER_FUNCAO (FUNCAO) VALUES (247);"
                                           "INSERT INTO GER_FUNCAO_USUARIO (FUNCAO, USUARIO) "
                                           "VALUES (247, 7);")
                          : QString());
        // Another day of the month, and the stock closed the month before,
        // so that the closing period holds also when midnight ends the month
        // between the choice and the confirmation.
        const QDate hoje = QDate::currentDate();
        const QDate outro = OutroDiaDoMes(hoje);
        // The stock closing is seeded before the chosen date, so that date lies in an open period.
        QVERIFY(t->servidor->Seed(EncerramentoAntesDe(outro)));
        // The third argument is the processing date chosen in the dialog, different from the
        // database's date.
        QCOMPARE(t->EntraDigitando(QStringLiteral("ANA"), kSenhaTeste, outro), entra);
        if (entra) {
            // The session works on the chosen date rather than on the database's.
            QCOMPARE(Aplicacao->DataProcessamento().date(), outro);
            // The database's date: today's, or tomorrow's once midnight
            // passed during the sign-in.
            const auto aviso = [&](const QDate &banco) {
                return t->Textos().contains(
                    QStringLiteral("Data de Processamento [%1]\r\nData do Banco de Dados [%2].")
                        .arg(outro.toString(QStringLiteral("dd/MM/yyyy")),
                             banco.toString(QStringLiteral("dd/MM/yyyy"))));
            };
            // hoje was read before the sign-in and the second date after it, so the warning may
            // name either day.
            QVERIFY2(aviso(hoje) || aviso(QDate::currentDate()),
                     qPrintable(t->Textos().join(u'|')));
        } else {
            // Without function 247, choosing another date is refused with error 2454.
            QVERIFY(t->Textos().contains(
                QStringLiteral("[Erro 2454] Usuário não possui permissão para alterar a Data de "
                               "Processamento.(Função 247)")));
        }
    }

    // The session's default processing date is taken when the program
    // starts, which may be before midnight. In an automatic sign-in nobody
    // chose a date: it works on the server's date, read once for both the
    // date and the permission check, so a user without function 247 is not
    // refused; a date given with the sign-in is a choice, and still is.
    void anAutomaticSignInWorksOnTheServersDateUnlessOneIsGiven_data()
    {
        QTest::addColumn<bool>("dataInformada");
        QTest::newRow("no date given") << false;
        QTest::newRow("yesterday given") << true;
    }

    void anAutomaticSignInWorksOnTheServersDateUnlessOneIsGiven()
    {
        QFETCH(bool, dataInformada);
        Prepara();
        const QDate ontem = QDate::currentDate().addDays(-1);
        // Sets the session to yesterday at midnight, as if the program had started before
        // midnight.
        Aplicacao->SetDataProcessamento(QDateTime(ontem, QTime(0, 0)));
        // The fifth argument is the date given with the sign-in, written by DateToStr, or empty
        // when none is given.
        const bool entrou = t->login->LogaUsuario(QStringLiteral("ANA"), kSenhaTeste, {}, {},
                                                  dataInformada ? DateToStr(ontem) : QString(), {});
        const QString erro2454 =
            QStringLiteral("[Erro 2454] Usuário não possui permissão para alterar a Data de "
                           "Processamento.(Função 247)");
        // A date given with the sign-in counts as a choice: user 7 lacks function 247, so it is
        // refused, the refusal is logged and the date stays yesterday.
        if (dataInformada) {
            QVERIFY(!entrou);
            QVERIFY2(t->LogAutomatico().contains(erro2454), qPrintable(t->LogAutomatico()));
            QCOMPARE(Aplicacao->DataProcessamento().date(), ontem);
            return;
        }
        QVERIFY2(entrou, qPrintable(t->LogAutomatico()));
        QCOMPARE(Aplicacao->Usuario(), 7);
        // The date of the server's clock as the permission check read it.
        QVERIFY(Aplicacao->DataDB().isValid());
        // With no date given, the processing date becomes the server's date at midnight.
        QCOMPARE(Aplicacao->DataProcessamento(),
                 QDateTime(Aplicacao->DataDB().date(), QTime(0, 0)));
        QVERIFY(!t->LogAutomatico().contains(erro2454));
        // The date is taken at the sign-in only: a later load of the
        // dealership checks the session's date as it stands.
        Aplicacao->SetDataProcessamento(QDateTime(ontem, QTime(0, 0)));
        // BuscaDadosRevenda, called again later, checks yesterday's date as it stands and fails
        // with error 2454, leaving the date unchanged.
        QVERIFY(!Aplicacao->BuscaDadosRevenda(false));
        QCOMPARE(Aplicacao->sPbMsgOmbrilWeb(), erro2454);
        QCOMPARE(Aplicacao->DataProcessamento().date(), ontem);
    }

    void theConversionPendingEndsBeforeAnyUserCheck()
    {
        // Marking the database version as not converted ends even a valid sign-in, with only the
        // converter message and bPbEncerra set.
        Prepara(QStringLiteral("UPDATE GER_DBVERSAO SET ATUALIZADO = 'N';"));
        QVERIFY(!t->EntraDigitando(QStringLiteral("ANA"), kSenhaTeste));
        QVERIFY(t->login->bPbEncerra);
        QCOMPARE(t->Textos(),
                 QStringList(QStringLiteral(
                     "Para continuar, é necessário rodar o conversor de encerramento mensal.\r\n"
                     "Execute o programa <ConversorEncerramento.exe>, para concluir o processo.")));
    }

    void theSessionRowGoesWithTheConnection()
    {
        Prepara();
        QVERIFY(t->login->LogaUsuario(QStringLiteral("ANA"), kSenhaTeste, {}, {}, {}, {}));
        QCOMPARE(t->SessoesAbertas(7), 1);
        // The program ends without saying so: the server drops the row.
        t->login.reset();
        // The modules go in the reverse order of their creation, the connection last, as the
        // program's own end would release them.
        t->geralBD.reset();
        t->funcoes.reset();
        t->geral.reset();
        t->conexao.reset();
        // QTRY_COMPARE polls until its default timeout, because the server may drop the row only
        // some time after the connection closes.
        QTRY_COMPARE(t->SessoesAbertas(7), 0);
    }

    void storedPasswordsNeverReachTheClient()
    {
        Prepara();
        // Reads made through the client's connection return no stored password: the column comes
        // back empty and no row counts as having one.
        QCOMPARE(dmConexao->ExecutaSQLString(
                     QStringLiteral("select SENHA from GER_USUARIO where USUARIO = 7")),
                 QString());
        QCOMPARE(dmConexao->ExecutaSQLString(
                     QStringLiteral("select count(*) from GER_USUARIO where SENHA is not null")),
                 QStringLiteral("0"));
        // The user dataset, opened by login, likewise carries SENHA as null.
        dmGeral->cdsUsuario->Params()
            .ParamByName(QStringLiteral("LOGIN"))
            ->SetAsString(QStringLiteral("ANA"));
        dmGeral->cdsUsuario->Open();
        QVERIFY(dmGeral->cdsUsuario->FieldByName(QStringLiteral("SENHA"))->IsNull());
        dmGeral->cdsUsuario->Close();
        // The server still holds it.
        QCOMPARE(DLL_DeCript(t->Valor(QStringLiteral("select SENHA from GER_USUARIO where "
                                                     "USUARIO = 7"))
                                 .toString()),
                 kSenhaTeste);
    }

    void theServerComparesThePassword_data()
    {
        QTest::addColumn<QString>("criterio");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("valida");
        QTest::newRow("no criterion, same case") << "0" << kSenhaTeste << true;
        QTest::newRow("no criterion, other case") << "0"
                                                  << "SEGREDO1" << true;
        QTest::newRow("no criterion, wrong") << "0"
                                             << "Segredo2" << false;
        QTest::newRow("criterion, same case") << "2" << kSenhaTeste << true;
        QTest::newRow("criterion, other case") << "2"
                                               << "SEGREDO1" << false;
        // Read as the password change reads it: 1.0 is a criterion.
        QTest::newRow("criterion written 1.0, other case") << "1.0"
                                                           << "SEGREDO1" << false;
        QTest::newRow("empty") << "0"
                               << "" << false;
    }

    void theServerComparesThePassword()
    {
        QFETCH(QString, criterio);
        QFETCH(QString, senha);
        QFETCH(bool, valida);
        // The criterion is written as text, so the "1.0" row checks how that spelling is read.
        Prepara(QStringLiteral("UPDATE GER_REVENDA SET CRITERIO_SEGURANCA_SENHA = '%1' "
                               "WHERE EMPRESA = 1 AND REVENDA = 1;")
                    .arg(criterio));
        // ValidaSenhaUsuario compares on the server: with criterion "0" the case is ignored, with
        // any criterion it counts, and an empty password is never valid.
        QCOMPARE(dmGeral->ValidaSenhaUsuario(7, senha), valida);
        // A user without a stored password has none to match.
        QVERIFY(!dmGeral->ValidaSenhaUsuario(999, senha));
    }
};

OMBRIL_TEST(TestLogin)
#include "tst_Login.moc"
