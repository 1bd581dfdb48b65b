#include "ProgramaTeste.h"

#include "TestRegistry.h"

#include <QDate>
#include <QTest>

#include <algorithm>

// The program as a scheduler starts it, with its user and password on the
// command line and nobody at the screen: a scheduled run ("/PRO" with
// "/MEN") and the command that closes the main window end the program by
// themselves, with its server session ended and its station address
// cleared; every message of the automatic sign-in goes to "logombril.txt".
// A dialog would wait for ever, so each case waits for the program's end
// with a deadline.

namespace
{

QString ArgSenha()
{
    return QStringLiteral("/sen=") + kSenhaMenu;
}

// A saved scheduled report of `menu`, counter 5, with the form, panel and
// button given as SQL values (NULL allowed); last made ten days ago.
QString Agenda(int menu, const QString &formulario, const QString &painel, const QString &botao)
{
    return QStringLiteral(
               "INSERT INTO GER_AGENDAMENTO (MENU, CONTADOR, FORMULARIO, PANEL, BOTAO, PERIODO, "
               "ULTIMA_GERACAO, DIRETORIO, EMAIL_DESTINO, CONFIGURACAO, FREQUENCIA) VALUES "
               "(%1, 5, %2, %3, %4, 'AU', julianday('now', 'localtime', '-10 days'), '.', '', "
               "'edtAntigo||1;;', 'M');")
        .arg(QString::number(menu), formulario, painel, botao);
}

// The About box saved as a scheduled report of menu 999000, counter 5: its
// settings come from panel `painel`, its button `botao` makes the report;
// last made ten days ago.
QString AgendaSobre(const QString &painel, const QString &botao = QStringLiteral("Button1"))
{
    return Agenda(999000, QStringLiteral("'FrmSobre'"), QStringLiteral("'%1'").arg(painel),
                  QStringLiteral("'%1'").arg(botao));
}

} // namespace

class TestProgramaAgendado : public QObject
{
    Q_OBJECT

private slots:
    void theRunEndsByItself_data()
    {
        QTest::addColumn<QString>("agenda");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QStringList>("comandos");
        // "today": stamped by the run; "old": not stamped.
        QTest::addColumn<QString>("geracao");
        QTest::addColumn<QString>("configuracao");
        QTest::addColumn<QStringList>("log");
        // The exit status: 1 when the run did not do its work.
        QTest::addColumn<int>("codigo");
        const QStringList usuario{QStringLiteral("/usu=BETO"), ArgSenha()};
        const auto agendado = [&usuario](const QString &menu) {
            return usuario + QStringList{QStringLiteral("/MEN=") + menu, QStringLiteral("/PRO=5")};
        };
        const QStringList sobre{QStringLiteral("20|999000")};
        const QString antiga = QStringLiteral("edtAntigo||1;;");
        const auto linha = [](const QString &texto) {
            return QStringList{QStringLiteral("Agendamento [999000/5]: ") + texto};
        };
        // The report's panel holds no control the settings keep: saved
        // back empty, and the run stamped today.
        QTest::newRow("scheduled run")
            << AgendaSobre(QStringLiteral("tabBanco")) << agendado(QStringLiteral("999000"))
            << sobre << "today" << QString() << QStringList() << 0;
        // The panel's settings are skipped with a log line; the report is
        // still made, and neither the settings nor the last run move.
        QTest::newRow("scheduled run, panel unknown")
            << AgendaSobre(QStringLiteral("pnlNaoExiste")) << agendado(QStringLiteral("999000"))
            << sobre << "old" << antiga
            << linha(QStringLiteral("o painel [pnlNaoExiste] não existe no formulário "
                                    "[FrmSobre]; suas configurações não foram aplicadas."))
            << 1;
        QTest::newRow("scheduled run without its saved row")
            << AgendaSobre(QStringLiteral("tabBanco"))
            << usuario + QStringList{QStringLiteral("/MEN=999000"), QStringLiteral("/PRO=9")}
            << QStringList() << "old" << antiga
            << QStringList{QStringLiteral("Agendamento [999000/9]: não há agendamento salvo do "
                                          "menu [999000] com o contador [9]; nenhum relatório "
                                          "foi gerado.")}
            << 1;
        QTest::newRow("the command that closes the main window")
            << AgendaSobre(QStringLiteral("tabBanco"))
            << usuario + QStringList{QStringLiteral("/MEN=19000")}
            << QStringList{QStringLiteral("20|19000")} << "old" << antiga << QStringList() << 0;
        // The period was moved and saved, and stamped with it; the missing
        // button is named.
        QTest::newRow("a button not on the form")
            << AgendaSobre(QStringLiteral("tabBanco"), QStringLiteral("btnRelatorio"))
            << agendado(QStringLiteral("999000")) << sobre << "today" << QString()
            << linha(QStringLiteral("o botão [btnRelatorio] não existe no formulário [FrmSobre]; "
                                    "nenhum relatório foi gerado."))
            << 1;
        QTest::newRow("a form the command did not open")
            << Agenda(999000, QStringLiteral("'FrmRelVendas'"), QStringLiteral("'pnlFiltro'"),
                      QStringLiteral("'btnGerar'"))
            << agendado(QStringLiteral("999000")) << sobre << "old" << antiga
            << linha(QStringLiteral("o formulário [FrmRelVendas] não foi aberto pelo menu "
                                    "[999000]; nenhum relatório foi gerado."))
            << 1;
        // An empty name would find whatever control comes first: nothing
        // runs, nothing is pressed or saved.
        QTest::newRow("no button")
            << Agenda(999000, QStringLiteral("'FrmSobre'"), QStringLiteral("'tabBanco'"),
                      QStringLiteral("NULL"))
            << agendado(QStringLiteral("999000")) << QStringList() << "old" << antiga
            << linha(QStringLiteral("o agendamento não informa [BOTAO]; nada foi executado.")) << 1;
        QTest::newRow("an empty button")
            << Agenda(999000, QStringLiteral("'FrmSobre'"), QStringLiteral("'tabBanco'"),
                      QStringLiteral("''"))
            << agendado(QStringLiteral("999000")) << QStringList() << "old" << antiga
            << linha(QStringLiteral("o agendamento não informa [BOTAO]; nada foi executado.")) << 1;
        QTest::newRow("an empty panel")
            << Agenda(999000, QStringLiteral("'FrmSobre'"), QStringLiteral("''"),
                      QStringLiteral("'Button1'"))
            << agendado(QStringLiteral("999000")) << QStringList() << "old" << antiga
            << linha(QStringLiteral("o agendamento não informa [PANEL]; nada foi executado.")) << 1;
        QTest::newRow("no form")
            << Agenda(999000, QStringLiteral("NULL"), QStringLiteral("'tabBanco'"),
                      QStringLiteral("'Button1'"))
            << agendado(QStringLiteral("999000")) << QStringList() << "old" << antiga
            << linha(QStringLiteral("o agendamento não informa [FORMULARIO]; nada foi executado."))
            << 1;
        // The message that would wait for a person goes to the log.
        QTest::newRow("no fixed command")
            << Agenda(5, QStringLiteral("'FrmSobre'"), QStringLiteral("'tabBanco'"),
                      QStringLiteral("'Button1'"))
            << agendado(QStringLiteral("5")) << QStringList() << "old" << antiga
            << QStringList{QStringLiteral("Agendamento [5/5]: Função Inválida. Opção: 5")} << 1;
        // The environment change, a new sign-in and the password change
        // open a window for a person to answer.
        for (int menu : {11000, 12000, 14000})
            QTest::addRow("command %d waits for a person", menu)
                << Agenda(menu, QStringLiteral("'FrmSobre'"), QStringLiteral("'tabBanco'"),
                          QStringLiteral("'Button1'"))
                << agendado(QString::number(menu)) << QStringList() << "old" << antiga
                << QStringList{QStringLiteral("Agendamento [%1/5]: o menu [%1] abre uma janela "
                                              "que espera por uma pessoa e não é executado em um "
                                              "agendamento.")
                                   .arg(menu)}
                << 1;
        // Not run as menu 0: the conversion error is written and the run
        // ends.
        QTest::newRow("a menu code that is no number")
            << AgendaSobre(QStringLiteral("tabBanco")) << agendado(QStringLiteral("999000a"))
            << QStringList() << "old" << antiga
            << QStringList{QStringLiteral(
                   "Agendamento [999000a/5]: '999000a' não é um valor inteiro válido")}
            << 1;
        // Nor is a counter that is no number run as counter 0.
        QTest::newRow("a counter that is no number")
            << QStringLiteral(
                   "INSERT INTO GER_AGENDAMENTO (MENU, CONTADOR, FORMULARIO, PANEL, BOTAO, "
                   "PERIODO, "
                   "ULTIMA_GERACAO, DIRETORIO, EMAIL_DESTINO, CONFIGURACAO, FREQUENCIA) VALUES "
                   "(999000, 0, 'FrmSobre', 'tabBanco', 'Button1', 'AU', julianday('now', "
                   "'localtime', '-10 days'), '.', '', 'edtAntigo||1;;', 'M');")
            << usuario + QStringList{QStringLiteral("/MEN=999000"), QStringLiteral("/PRO=5x")}
            << QStringList() << "old" << antiga
            << QStringList{QStringLiteral(
                   "Agendamento [999000/5x]: '5x' não é um valor inteiro válido")}
            << 1;
    }
    void theRunEndsByItself()
    {
        QFETCH(QString, agenda);
        QFETCH(QStringList, argumentos);
        QFETCH(QStringList, comandos);
        QFETCH(QString, geracao);
        QFETCH(QString, configuracao);
        QFETCH(QStringList, log);
        QFETCH(int, codigo);
        TProgramaTeste p;
        QVERIFY(p.Prepara(agenda));
        // The day is read on both sides of the run: midnight may pass
        // between, and the run stamps the day it reads itself.
        const QString antes = QDate::currentDate().toString(Qt::ISODate);
        QVERIFY2(p.Executa(argumentos), qPrintable(p.saida));
        const QString depois = QDate::currentDate().toString(Qt::ISODate);
        QVERIFY2(p.TerminouCom(codigo), qPrintable(p.saida));
        // Signed in and ran what it was asked.
        QCOMPARE(p.Linhas(QStringLiteral("select USUARIO, MENU from GER_LOG_ACESSO_MENU")),
                 comandos);
        const QString ultima =
            p.Linhas(QStringLiteral("select date(ULTIMA_GERACAO) from GER_AGENDAMENTO")).value(0);
        if (geracao == u"old")
            QVERIFY2(ultima < antes, qPrintable(ultima));
        else
            QVERIFY2(ultima == antes || ultima == depois, qPrintable(ultima));
        QCOMPARE(p.Linhas(QStringLiteral("select CONFIGURACAO from GER_AGENDAMENTO")),
                 QStringList{configuracao});
        QCOMPARE(p.EntradasLog(), log);
        // The main window closed: the station address is cleared; the
        // connection went with the program, and its session with it.
        QCOMPARE(p.Linhas(QStringLiteral("select coalesce(IP, '<null>') from GER_USUARIO where "
                                         "USUARIO = 20")),
                 QStringList{QStringLiteral("<null>")});
        QTRY_COMPARE_WITH_TIMEOUT(
            p.Linhas(QStringLiteral("select count(*) from GER_SESSAO_USUARIO where USUARIO = 20")),
            QStringList{QStringLiteral("0")}, 20000);
    }

    // UNICA keeps one session, signed in at station 10.0.0.20. A scheduled
    // run of hers signs in from no station: when it ends, her station is
    // still hers, and a sign-in from elsewhere is still refused, naming it.
    void aScheduledRunKeepsThePersonsStation()
    {
        TProgramaTeste p;
        QVERIFY(p.Prepara(
            QStringLiteral(
                "UPDATE GER_USUARIO SET SENHA = '%1', IP = '10.0.0.20' WHERE USUARIO = 12;"
                "INSERT INTO GER_SESSAO_USUARIO (USUARIO, EMPRESA, REVENDA, NOME_APLICATIVO, "
                "DTA_VALIDADE, ACERTA_ESTOQUE) VALUES (12, 1, 1, 'ombril', julianday('now', "
                "'localtime', '+1 day'), 'N');")
                .arg(DLL_Cript(kSenhaMenu)) +
            AgendaSobre(QStringLiteral("tabBanco"))));
        const QString ip =
            QStringLiteral("select coalesce(IP, '<null>') from GER_USUARIO where USUARIO = 12");
        // The day is read on both sides of the run: midnight may pass between.
        const QString antes = QDate::currentDate().toString(Qt::ISODate);
        QVERIFY2(p.Executa({QStringLiteral("/usu=UNICA"), ArgSenha(), QStringLiteral("/MEN=999000"),
                            QStringLiteral("/PRO=5")}),
                 qPrintable(p.saida));
        const QString depois = QDate::currentDate().toString(Qt::ISODate);
        QVERIFY2(p.TerminouBem(), qPrintable(p.saida));
        QCOMPARE(p.Linhas(QStringLiteral("select USUARIO, MENU from GER_LOG_ACESSO_MENU")),
                 QStringList{QStringLiteral("12|999000")});
        const QStringList ultima =
            p.Linhas(QStringLiteral("select date(ULTIMA_GERACAO) from GER_AGENDAMENTO"));
        QVERIFY2(ultima == QStringList{antes} || ultima == QStringList{depois},
                 qPrintable(ultima.join(u',')));
        QCOMPARE(p.EntradasLog(), QStringList());
        QCOMPARE(p.Linhas(ip), QStringList{QStringLiteral("10.0.0.20")});

        QVERIFY2(p.Executa({QStringLiteral("/usu=UNICA"), ArgSenha()}), qPrintable(p.saida));
        // A refused sign-in: the scheduler is told.
        QVERIFY2(p.TerminouCom(1), qPrintable(p.saida));
        QCOMPARE(p.EntradasLog(),
                 QStringList{QStringLiteral("Usuário [UNICA] já está logado no sistema. Estação "
                                            "[10.0.0.20]. Não é permitido abrir nova sessão.")});
        QCOMPARE(p.Linhas(QStringLiteral("select count(*) from GER_LOG_ACESSO_MENU")),
                 QStringList{QStringLiteral("1")});
        QCOMPARE(p.Linhas(ip), QStringList{QStringLiteral("10.0.0.20")});
    }
};

class TestProgramaEntradaLog : public QObject
{
    Q_OBJECT

private slots:
    void messagesGoToTheLog_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<bool>("pastaAtualizacao");
        QTest::addColumn<QStringList>("log");
        // Whether the sign-in completed and the command of "/MEN" ran.
        QTest::addColumn<bool>("entrou");
        const QStringList fecha{QStringLiteral("/usu=BETO"), ArgSenha(),
                                QStringLiteral("/MEN=19000")};
        QTest::newRow("month-end conversion pending")
            << "UPDATE GER_DBVERSAO SET ATUALIZADO = 'N';" << fecha << true
            << QStringList{QStringLiteral(
                   "Para continuar, é necessário rodar o conversor de encerramento mensal.\r\n"
                   "Execute o programa <ConversorEncerramento.exe>, para concluir o processo.")}
            << false;
        // UNICA keeps one session of this program, still valid, at
        // station 10.0.0.9; no menu command, so the check is made.
        QTest::newRow("single session open elsewhere")
            << QStringLiteral(
                   "UPDATE GER_USUARIO SET SENHA = '%1' WHERE USUARIO = 12;"
                   "INSERT INTO GER_SESSAO_USUARIO (USUARIO, EMPRESA, REVENDA, NOME_APLICATIVO, "
                   "DTA_VALIDADE, ACERTA_ESTOQUE) VALUES (12, 1, 1, 'ombril', julianday('now', "
                   "'localtime', '+1 day'), 'N');")
                   .arg(DLL_Cript(kSenhaMenu))
            << QStringList{QStringLiteral("/usu=UNICA"), ArgSenha()} << true
            << QStringList{QStringLiteral("Usuário [UNICA] já está logado no sistema. Estação "
                                          "[10.0.0.9]. Não é permitido abrir nova sessão.")}
            << false;
        QTest::newRow("signed in at another station")
            << "UPDATE GER_USUARIO SET IP = '10.0.0.8' WHERE USUARIO = 20;" << fecha << true
            << QStringList{QStringLiteral(
                   "Usuário [BETO] já está logado no sistema. Estação [10.0.0.8].")}
            << true;
        QTest::newRow("inventory count running")
            << "UPDATE GER_SESSAO_USUARIO SET ACERTA_ESTOQUE = 'S' WHERE USUARIO = 12;" << fecha
            << true
            << QStringList{QStringLiteral(
                   "O usuário Unica está executando o processo de Apuração de quantidades e "
                   "saldos do estoque, para todo o estoque. Login cancelado.")}
            << false;
        QTest::newRow("a restored copy of the database")
            << "UPDATE GER_EMPRESA SET BASE_PRODUCAO = 'OUTRA' WHERE EMPRESA = 1;" << fecha << true
            << QStringList{QStringLiteral(
                   "Esta base é proveniente de uma restauração de backup, o que caracteriza ser "
                   "uma base de testes.\r\nCaso ela seja uma base de testes, não é necessário "
                   "fazer nada!\r\nPorém, se você restaurou um backup para o ambiente de "
                   "produção, é necessário ativar ela como produção em: \r\n Configuração > "
                   "Cadastros > Empresas e Revendas \r\n Aba Parâmetros > Troca de Senha / "
                   "Banco de dados \r\n Clicar no botão [Ativar base como produção]")}
            << true;
        QTest::newRow("the server refuses the program's version")
            << "INSERT INTO GER_VERSAO_PROGRAMA (PROGRAMA, VERSAO_MINIMA) VALUES ('OMBRIL', "
               "'01/01/2099 - 00:00');"
            << fecha << true
            << QStringList{QStringLiteral(
                   "A versão 28/03/2026 - 04:17 do programa OMBRIL está desatualizada: este "
                   "servidor de aplicação aceita a versão 01/01/2099 - 00:00 ou mais nova. "
                   "Atualize o programa.")}
            << false;
        // Every line of a scheduled run carries its prefix, the update
        // check's and the sign-in's too.
        QTest::newRow("scheduled run, update folder missing")
            << AgendaSobre(QStringLiteral("tabBanco"))
            << QStringList{QStringLiteral("/usu=BETO"), ArgSenha(), QStringLiteral("/MEN=999000"),
                           QStringLiteral("/PRO=5")}
            << false
            << QStringList{QStringLiteral("Agendamento [999000/5]: Não foi possível localizar o "
                                          "diretório configurado para verificar se há nova "
                                          "versão do Vorn DMS.\nConfigure-o para poder utilizar "
                                          "o sistema.")}
            << true;
        QTest::newRow("scheduled run, wrong password")
            << AgendaSobre(QStringLiteral("tabBanco"))
            << QStringList{QStringLiteral("/usu=BETO"), QStringLiteral("/sen=ERRADA"),
                           QStringLiteral("/MEN=999000"), QStringLiteral("/PRO=5")}
            << true
            << QStringList{QStringLiteral("Agendamento [999000/5]: Usuário ou senha inválida.")}
            << false;
        // The two bare arguments are a user and a password on the command
        // line as well: nobody watches, and the scheduler is told.
        QTest::newRow("two bare arguments, wrong password")
            << QString() << QStringList{QStringLiteral("BETO"), QStringLiteral("ERRADA")} << true
            << QStringList{QStringLiteral("Usuário ou senha inválida.")} << false;
    }
    void messagesGoToTheLog()
    {
        QFETCH(QString, extra);
        QFETCH(QStringList, argumentos);
        QFETCH(bool, pastaAtualizacao);
        QFETCH(QStringList, log);
        QFETCH(bool, entrou);
        TProgramaTeste p;
        QVERIFY(p.Prepara(extra, pastaAtualizacao));
        QVERIFY2(p.Executa(argumentos), qPrintable(p.saida));
        // A refused sign-in ends with status 1; a warning of one that went
        // on, with 0.
        QVERIFY2(p.TerminouCom(entrou ? 0 : 1), qPrintable(p.saida));
        QCOMPARE(p.EntradasLog(), log);
        QCOMPARE(p.Linhas(QStringLiteral("select count(*) from GER_LOG_ACESSO_MENU")),
                 QStringList{entrou ? QStringLiteral("1") : QStringLiteral("0")});
    }
};

// No window of a run nobody watches waits for a person: a scheduled run's
// window, foreseen or not, goes to "logombril.txt" with the run's prefix,
// its caption and its text, and is answered as its cancel button would; a
// window of the start of a run with user and password goes there too. The
// program ends by itself, with its session, and tells the scheduler by its
// exit status whether it did its work.
class TestProgramaSemEspera : public QObject
{
    Q_OBJECT

private slots:
    void noWindowWaits_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QStringList>("argumentos");
        // The log entry the window left: its start, and a text it holds.
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("codigo");
        // The commands the run logged (it signed in and went on).
        QTest::addColumn<int>("comandos");
        const QStringList usuario{QStringLiteral("/usu=BETO"), ArgSenha()};
        const auto agendado = [&usuario](int menu, int contador) {
            return usuario + QStringList{QStringLiteral("/MEN=%1").arg(menu),
                                         QStringLiteral("/PRO=%1").arg(contador)};
        };
        const QStringList fecha = usuario + QStringList{QStringLiteral("/MEN=19000")};
        const QString titulo =
            QStringLiteral("Vorn DMS Ombril (Troca Número, Série, Contador e Transação da NF)");

        // The key-change screen, saved with a new key that is taken (the
        // invoice's own): the screen says so in its own message. With a
        // free one it does its work, and its closing notice is no failure.
        const auto trocaChave = [](const QString &novaNota) {
            return QStringLiteral(
                       "INSERT OR IGNORE INTO FAT_CLIENTE (CLIENTE) VALUES (501);"
                       "INSERT OR IGNORE INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO) VALUES ('V21');"
                       "INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                       "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE) VALUES "
                       "(1, 1, 1001, '1', 'V21', 1, 'F', 501);"
                       "INSERT INTO GER_AGENDAMENTO (MENU, CONTADOR, FORMULARIO, PANEL, BOTAO, "
                       "PERIODO, ULTIMA_GERACAO, DIRETORIO, EMAIL_DESTINO, CONFIGURACAO, "
                       "FREQUENCIA) VALUES (982000, 6, 'Form1', 'Form1', 'btnGerar', 'AU', "
                       "julianday('now', 'localtime', '-10 days'), '.', '', 'edtEmpresa||1;;"
                       "edtRevenda||1;;edtNota||1001;;edtSerie||1;;edtTransacao||V21;;"
                       "edtContador||1;;edtNovaNota||%1;;', 'M');")
                .arg(novaNota);
        };
        QTest::newRow("the key-change screen's own message")
            << trocaChave(QStringLiteral("1001")) << agendado(982000, 6)
            << "Agendamento [982000/6]: " + titulo + ": "
            << "Nova Nota fiscal informada já existe." << 1 << 1;
        QTest::newRow("the key-change screen does its work")
            << trocaChave(QStringLiteral("1101")) << agendado(982000, 6)
            << "Agendamento [982000/6]: " + titulo + ": "
            << "Processo Encerrado" << 0 << 1;
        // The mail window's print of the message in hand opens a preview.
        QTest::newRow("the mail window's print preview")
            << QStringLiteral(
                   "INSERT INTO GER_MENSAGEM (DTA_MENSAGEM, USUARIO_ORIGEM, USUARIO_DESTINO, "
                   "ASSUNTO, MENSAGEM, SITUACAO) VALUES (julianday('now', 'localtime', "
                   "'-1 hour'), 21, 20, 'Oi', 'Texto', 'L');"
                   "INSERT INTO GER_AGENDAMENTO (MENU, CONTADOR, FORMULARIO, PANEL, BOTAO, "
                   "PERIODO, ULTIMA_GERACAO, DIRETORIO, EMAIL_DESTINO, CONFIGURACAO, FREQUENCIA) "
                   "VALUES (16000, 7, 'frmCorreio', 'frmCorreio', 'btnImprimeEmail', 'AU', "
                   "julianday('now', 'localtime', '-10 days'), '.', '', '', 'M');")
            // The preview's caption, then its count of pages: the message
            // made one.
            << agendado(16000, 7) << "Agendamento [16000/7]: "
            << ": / 1" << 1 << 1;
        // The run's own save and stamp are refused: the reconcile form.
        QTest::newRow("a write the server refuses")
            << AgendaSobre(QStringLiteral("tabBanco")) +
                   QStringLiteral("CREATE TRIGGER AGENDA_FECHADA BEFORE UPDATE ON "
                                  "GER_AGENDAMENTO BEGIN SELECT RAISE(ABORT, 'agenda "
                                  "fechada'); END;")
            << agendado(999000, 5) << "Agendamento [999000/5]: Problema na alteração"
            << "agenda fechada" << 1 << 1;
        // A database newer than the server's modules.
        const QString bancoNovo =
            QStringLiteral("INSERT INTO GER_DBVERSAO (VERSAO, ATUALIZADO) VALUES ('999999', 'S');");
        QTest::newRow("the general module's version, automatic sign-in")
            << bancoNovo << fecha << "Erro: Versão da DLL ZDGeral01.dll "
            << "incompatível com banco versão" << 1 << 0;
        QTest::newRow("the general module's version, scheduled run")
            << bancoNovo + AgendaSobre(QStringLiteral("tabBanco")) << agendado(999000, 5)
            << "Agendamento [999000/5]: Erro: Versão da DLL ZDGeral01.dll "
            << "incompatível com banco versão" << 1 << 0;
        // The connection opens and the modules bind; finishing the
        // connection reads a column the table no longer has.
        QTest::newRow("the connection check")
            << QStringLiteral("ALTER TABLE GER_DBVERSAO DROP COLUMN ATUALIZADO;") << fecha
            << "Erro: [Erro 2004] Não consegui conectar com o banco de dados." << QString() << 1
            << 0;
        // The first poll of the signed-in user fails; the run goes on.
        QTest::newRow("an error of the first poll")
            << QStringLiteral("DROP TABLE GER_APROVACAO;") << fecha << QString() << "GER_APROVACAO"
            << 0 << 1;
    }
    void noWindowWaits()
    {
        QFETCH(QString, extra);
        QFETCH(QStringList, argumentos);
        QFETCH(QString, inicio);
        QFETCH(QString, texto);
        QFETCH(int, codigo);
        QFETCH(int, comandos);
        TProgramaTeste p;
        QVERIFY(p.Prepara(extra));
        QVERIFY2(p.Executa(argumentos, 30000), qPrintable(p.saida));
        QVERIFY2(p.TerminouCom(codigo), qPrintable(p.saida));
        // Every window the run met is in the log, the one of the row
        // among them.
        const QStringList log = p.EntradasLog();
        QVERIFY2(std::any_of(log.cbegin(), log.cend(),
                             [&](const QString &entrada) {
                                 return entrada.startsWith(inicio) && entrada.contains(texto);
                             }),
                 qPrintable(log.join(u'\n')));
        QCOMPARE(p.Linhas(QStringLiteral("select count(*) from GER_LOG_ACESSO_MENU")),
                 QStringList{QString::number(comandos)});
        QTRY_COMPARE_WITH_TIMEOUT(
            p.Linhas(QStringLiteral("select count(*) from GER_SESSAO_USUARIO where USUARIO = 20")),
            QStringList{QStringLiteral("0")}, 20000);
    }
};

// A start that cannot go on, in a run nobody watches: the program ends by
// itself, cleanly, with the reason in "logombril.txt", before anyone signs
// in.
class TestProgramaInicioFalho : public QObject
{
    Q_OBJECT

private slots:
    void theStartEndsWithItsReasonInTheLog_data()
    {
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("motivo");
        const QStringList usuario{QStringLiteral("/usu=BETO"), ArgSenha()};
        // The connection opens; creating the general data module on the
        // server then fails, reading the database's version.
        QTest::newRow("the server fails a module's creation, automatic sign-in")
            << "modulo" << usuario + QStringList{QStringLiteral("/MEN=19000")}
            << "Não foi possível iniciar o programa: "
            << "GER_DBVERSAO";
        QTest::newRow("the server fails a module's creation, scheduled run")
            << "modulo"
            << usuario + QStringList{QStringLiteral("/MEN=999000"), QStringLiteral("/PRO=5")}
            << "Agendamento [999000/5]: Não foi possível iniciar o programa: "
            << "GER_DBVERSAO";
        QTest::newRow("no server listens")
            << "servidor" << usuario + QStringList{QStringLiteral("/MEN=19000")}
            << "[Erro 2004] Não consegui conectar com o banco de dados."
            << "";
        QTest::newRow("no server listens, scheduled run")
            << "servidor"
            << usuario + QStringList{QStringLiteral("/MEN=999000"), QStringLiteral("/PRO=5")}
            << "Agendamento [999000/5]: [Erro 2004] Não consegui conectar com o banco de dados."
            << "";
        // A user and a password as the two bare arguments: nobody watches
        // this start either.
        QTest::newRow("no server listens, two bare arguments")
            << "servidor" << QStringList{QStringLiteral("BETO"), kSenhaMenu}
            << "[Erro 2004] Não consegui conectar com o banco de dados."
            << "";
    }
    void theStartEndsWithItsReasonInTheLog()
    {
        QFETCH(QString, falha);
        QFETCH(QStringList, argumentos);
        QFETCH(QString, inicio);
        QFETCH(QString, motivo);
        TProgramaTeste p;
        QVERIFY(p.Prepara(AgendaSobre(QStringLiteral("tabBanco"))));
        if (falha == u"modulo")
            QVERIFY(p.servidor->Seed(QStringLiteral("DROP TABLE GER_DBVERSAO;")));
        else
            p.servidor->Stop();
        QVERIFY2(p.Executa(argumentos), qPrintable(p.saida));
        // Not an abort: a normal end, with the status of a failed run.
        QVERIFY2(p.TerminouCom(1), qPrintable(p.saida));
        const QStringList log = p.EntradasLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().startsWith(inicio) && log.first().contains(motivo),
                 qPrintable(log.first()));
        if (falha == u"modulo")
            QCOMPARE(p.Linhas(QStringLiteral("select count(*) from GER_LOG_ACESSO_MENU")),
                     QStringList{QStringLiteral("0")});
    }
};

// A scheduled run stores the period it moved and its stamp as one: when the
// server refuses either, the saved row stays exactly as it was, the
// report's button is not pressed, the reason is in the log and the
// scheduler is told; the next run makes the report of the same period.
class TestProgramaAgendaGravacao : public QObject
{
    Q_OBJECT

    // The whole saved row, each value quoted as the database holds it.
    static QString Linha(const TProgramaTeste &p)
    {
        return p
            .Linhas(QStringLiteral(
                "select quote(FORMULARIO)||quote(PANEL)||quote(BOTAO)||quote(CONFIGURACAO)||"
                "quote(ULTIMA_GERACAO)||quote(EMPRESA)||quote(REVENDA)||quote(USUARIO)||"
                "quote(SITUACAO)||quote(PROGRAMA) from GER_AGENDAMENTO"))
            .join(u'\n');
    }

    // A trigger that refuses any change of `coluna` with the reason
    // "<coluna> fechada"; the trigger is named the same.
    static QString Recusa(const QString &coluna)
    {
        return QStringLiteral("CREATE TRIGGER %1_FECHADA BEFORE UPDATE OF %1 ON GER_AGENDAMENTO "
                              "WHEN NEW.%1 IS NOT OLD.%1 BEGIN SELECT RAISE(ABORT, '%1 "
                              "fechada'); END;")
            .arg(coluna);
    }

private slots:
    // The key-change screen saved with a free new number: pressing its
    // button moves invoice 1001 to 1101. The saved settings hold a control
    // the screen no longer has, so saving them back changes them.
    void aRefusedWriteKeepsTheRowAndPressesNothing_data()
    {
        // The column the server refuses to change (none: both stored).
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("falha");
        QTest::newRow("the settings refused")
            << "CONFIGURACAO"
            << "o servidor recusou as configurações do agendamento";
        QTest::newRow("the stamp refused")
            << "ULTIMA_GERACAO"
            << "o servidor recusou a data da última geração do agendamento";
        QTest::newRow("both stored") << QString() << QString();
    }
    void aRefusedWriteKeepsTheRowAndPressesNothing()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, falha);
        const bool recusado = !coluna.isEmpty();
        TProgramaTeste p;
        QVERIFY(p.Prepara(
            QStringLiteral(
                "INSERT OR IGNORE INTO FAT_CLIENTE (CLIENTE) VALUES (501);"
                "INSERT OR IGNORE INTO FAT_TIPO_TRANSACAO (TIPO_TRANSACAO) VALUES ('V21');"
                "INSERT INTO FAT_MOVIMENTO_CAPA (EMPRESA, REVENDA, NUMERO_NOTA_FISCAL, "
                "SERIE_NOTA_FISCAL, TIPO_TRANSACAO, CONTADOR, STATUS, CLIENTE) VALUES "
                "(1, 1, 1001, '1', 'V21', 1, 'F', 501);"
                "INSERT INTO GER_AGENDAMENTO (MENU, CONTADOR, FORMULARIO, PANEL, BOTAO, PERIODO, "
                "ULTIMA_GERACAO, DIRETORIO, EMAIL_DESTINO, CONFIGURACAO, FREQUENCIA) VALUES "
                "(982000, 6, 'Form1', 'Form1', 'btnGerar', 'AU', julianday('now', "
                "'localtime', '-10 days'), '.', '', 'edtEmpresa||1;;edtRevenda||1;;"
                "edtNota||1001;;edtSerie||1;;edtTransacao||V21;;edtContador||1;;"
                "edtNovaNota||1101;;edtAntigo||1;;', 'M');") +
            (recusado ? Recusa(coluna) : QString())));
        const QString antes = Linha(p);
        const QString dia = QDate::currentDate().toString(Qt::ISODate);
        QVERIFY2(p.Executa({QStringLiteral("/usu=BETO"), ArgSenha(), QStringLiteral("/MEN=982000"),
                            QStringLiteral("/PRO=6")}),
                 qPrintable(p.saida));
        const QString depois = QDate::currentDate().toString(Qt::ISODate);
        QVERIFY2(p.TerminouCom(recusado ? 1 : 0), qPrintable(p.saida));
        const QStringList log = p.EntradasLog();
        const QString notas =
            QStringLiteral("select NUMERO_NOTA_FISCAL from FAT_MOVIMENTO_CAPA order by 1");
        if (recusado) {
            // Not a byte of the row moved: neither the settings nor the
            // stamp.
            QCOMPARE(Linha(p), antes);
            // The button was not pressed: the invoice keeps its number.
            QCOMPARE(p.Linhas(notas), QStringList{QStringLiteral("1001")});
            // The server's reason, and what the run made of it, both with
            // the run's prefix.
            const QString prefixo = QStringLiteral("Agendamento [982000/6]: ");
            QVERIFY2(std::any_of(log.cbegin(), log.cend(),
                                 [&](const QString &entrada) {
                                     return entrada.startsWith(prefixo) &&
                                            entrada.contains(coluna + QStringLiteral(" fechada"));
                                 }),
                     qPrintable(log.join(u'\n')));
            QVERIFY2(log.contains(prefixo + falha +
                                  QStringLiteral("; o agendamento ficou como estava e nenhum "
                                                 "relatório foi gerado.")),
                     qPrintable(log.join(u'\n')));
        } else {
            QCOMPARE(p.Linhas(notas), QStringList{QStringLiteral("1101")});
            const QString ultima =
                p.Linhas(QStringLiteral("select date(ULTIMA_GERACAO) from GER_AGENDAMENTO"))
                    .value(0);
            QVERIFY2(ultima == dia || ultima == depois, qPrintable(ultima));
            const QString configuracao =
                p.Linhas(QStringLiteral("select CONFIGURACAO from GER_AGENDAMENTO")).value(0);
            QVERIFY2(configuracao.contains(QLatin1String("edtNovaNota||1101;;")) &&
                         !configuracao.contains(QLatin1String("edtAntigo")),
                     qPrintable(configuracao));
        }
    }

    // A report scheduled on the sign-in window's date, last made three
    // days ago for 01/12/2026. The first run is refused one of its two
    // writes: the row stays as it was. The next run, with nothing refused,
    // moves the period from the old stamp by the days up to its own stamp:
    // the period the refused run should have made is not lost.
    void theNextRunCoversTheSamePeriod_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::newRow("the settings refused") << "CONFIGURACAO";
        QTest::newRow("the stamp refused") << "ULTIMA_GERACAO";
    }
    void theNextRunCoversTheSamePeriod()
    {
        QFETCH(QString, coluna);
        TProgramaTeste p;
        QVERIFY(p.Prepara(
            QStringLiteral(
                "INSERT INTO GER_AGENDAMENTO (MENU, CONTADOR, FORMULARIO, PANEL, BOTAO, PERIODO, "
                "ULTIMA_GERACAO, DIRETORIO, EMAIL_DESTINO, CONFIGURACAO, FREQUENCIA) VALUES "
                "(982000, 8, 'frmLogin', 'pnlGeral', 'btnCancelar', 'AU', julianday('now', "
                "'localtime', '-3 days'), '.', '', 'dtpData||01/12/2026;;', 'M');") +
            Recusa(coluna)));
        const QStringList argumentos{QStringLiteral("/usu=BETO"), ArgSenha(),
                                     QStringLiteral("/MEN=982000"), QStringLiteral("/PRO=8")};
        const QString antes = Linha(p);
        const QDate anterior = QDate::fromString(
            p.Linhas(QStringLiteral("select date(ULTIMA_GERACAO) from GER_AGENDAMENTO")).value(0),
            Qt::ISODate);
        QVERIFY(anterior.isValid());
        QVERIFY2(p.Executa(argumentos), qPrintable(p.saida));
        QVERIFY2(p.TerminouCom(1), qPrintable(p.saida));
        QCOMPARE(Linha(p), antes);

        QVERIFY(p.servidor->Seed(QStringLiteral("DROP TRIGGER %1_FECHADA;").arg(coluna)));
        QVERIFY2(p.Executa(argumentos), qPrintable(p.saida));
        QVERIFY2(p.TerminouBem(), qPrintable(p.saida));
        const QDate ultima = QDate::fromString(
            p.Linhas(QStringLiteral("select date(ULTIMA_GERACAO) from GER_AGENDAMENTO")).value(0),
            Qt::ISODate);
        QVERIFY(ultima > anterior);
        // Moved by the days from the old stamp to the new one: the day the
        // run read once for both.
        QCOMPARE(p.Linhas(QStringLiteral("select CONFIGURACAO from GER_AGENDAMENTO")),
                 QStringList{QStringLiteral("dtpData||%1;;")
                                 .arg(QDate(2026, 12, 1)
                                          .addDays(anterior.daysTo(ultima))
                                          .toString(QStringLiteral("dd/MM/yyyy")))});
    }
};

OMBRIL_TEST(TestProgramaAgendado)
OMBRIL_TEST(TestProgramaAgendaGravacao)
OMBRIL_TEST(TestProgramaEntradaLog)
OMBRIL_TEST(TestProgramaInicioFalho)
OMBRIL_TEST(TestProgramaSemEspera)
#include "tst_ProgramaSemJanelas.moc"
