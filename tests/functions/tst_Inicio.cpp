/*
 * Tests the start-up of the three general modules (general, general-function and parts) against a
 * running server and a seeded database. Each test gets a fresh TFuncoesTeste fixture, and Inicia
 * must succeed before any module exists. Modules are then built either all at once by CriaModulos
 * or one by one in the order general, general-function, parts. The tests check the unit globals
 * each module sets, the dialogs collected in t->dialogos, the TerminateRequested signal, what
 * ConexaoOK finishes on the connection, and that datasets open through their providers.
 */
#include "FuncoesTeste.h"

#include "SQLDataSetVorn.h"
#include "TApplication.h"
#include "TClientDataSet.h"
#include "TDSProviderConnection.h"
#include "TDataSnapConnection.h"
#include "TField.h"
#include "TMessageCallback.h"
#include "TServerVersion.h"
#include "TServicosGerais.h"
#include "TTimer.h"
#include "TestRegistry.h"
#include "UVariaveis.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// Start-up of the general modules on a real server: creation and binding
// in the program's order, the server library's version check, finishing
// the connection, and the datasets reaching their providers.

namespace
{

// Rows the assertions rely on: two users, 7 (ANA, in group 10) and 8 (BIA, with no group). User 7
// is linked to dealership 2 before dealership 1, so a sorted result differs from insertion order.
// There is one default row and one agenda row keyed on menu 100, and one message sent from user 8
// to user 7.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA) VALUES (1, 1, 'Loja 1');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA) VALUES (1, 2, 'Loja 2');
INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO) VALUES (10, 'Vendas');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME, GRUPO) VALUES (7, 'ANA', 'Ana', 10);
INSERT INTO GER_USUARIO (USUARIO, LOGIN, NOME) VALUES (8, 'BIA', 'Bia');
INSERT INTO GER_USUARIO_REVENDA (EMPRESA, REVENDA, USUARIO, CAIXA) VALUES (1, 2, 7, 3);
INSERT INTO GER_USUARIO_REVENDA (EMPRESA, REVENDA, USUARIO, CAIXA) VALUES (1, 1, 7, 1);
INSERT INTO GER_MENU (MENU, DES_MENU) VALUES (100, 'Cadastros');
INSERT INTO GER_AGENDAMENTO (MENU, CONTADOR, FORMULARIO, BOTAO) VALUES (100, 2, 'frmRel', 'btnOk');
INSERT INTO GER_DEFAULT (EMPRESA, REVENDA, FORMULARIO, USUARIO, CONTADOR, CONFIGURACAO)
    VALUES (1, 1, 'frmRel', 7, 0, 'edtDe||1;;');
INSERT INTO GER_MENSAGEM (DTA_MENSAGEM, USUARIO_ORIGEM, USUARIO_DESTINO, ASSUNTO, SITUACAO)
    VALUES (julianday('2026-03-02 10:00:00'), 8, 7, 'Olá', 'N');
)";

} // namespace

// Each test function reaches every module through the fixture held in t, which owns the modules it
// builds.
class TestInicio : public QObject
{
    Q_OBJECT
    std::unique_ptr<TFuncoesTeste> t;

private slots:
    // Qt calls init before each test function and each data row, and cleanup after it, so no test
    // sees modules or dialogs left by another.
    void init() { t = std::make_unique<TFuncoesTeste>(); }
    void cleanup() { t.reset(); }

    void startUpBindsTheThreeModules()
    {
        // Inicia reports failure by returning false, and QVERIFY stops the test there rather than
        // building modules on an unseeded database.
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        // The spy exists before the modules are built, so a termination request raised during
        // creation would be counted; none is expected.
        QSignalSpy fim(TApplication::Instance(), &TApplication::TerminateRequested);
        t->CriaModulos();
        QCOMPARE(t->dialogos.size(), 0);
        QCOMPARE(fim.count(), 0);
        // Building a module stores its address in its unit global, so these pointers must equal
        // the instances the fixture owns.
        QCOMPARE(dmGeral, t->geral.get());
        QCOMPARE(dmFuncoesGerais, t->funcoes.get());
        QCOMPARE(dmGeralBD, t->geralBD.get());
        QVERIFY(t->geral->xPbGeralSC);
        QVERIFY(t->funcoes->xPbFuncoesGeraisSC);
        QVERIFY(t->geralBD->xPbGeralBDSC);

        // Pairs each module with the provider on the connection module that all of its client
        // datasets must name as their remote server.
        const struct {
            QObject *modulo;
            TDSProviderConnection *provedor;
        } modulos[] = {{t->geral.get(), t->conexao->DSProviderdmGeral},
                       {t->funcoes.get(), t->conexao->DSProviderdmFuncoesGerais},
                       {t->geralBD.get(), t->conexao->DSProviderdmGeralBD}};
        for (const auto &m : modulos) {
            int datasets = 0;
            // children() lists direct children only, so only datasets parented straight to the
            // module are checked.
            for (QObject *c : m.modulo->children()) {
                auto *cds = qobject_cast<TClientDataSet *>(c);
                if (!cds)
                    continue;
                ++datasets;
                QVERIFY2(cds->RemoteServer() == m.provedor, qPrintable(cds->objectName()));
                // Statement datasets must also share the connection module's SQL connection and
                // report the DataSnap technology.
                if (auto *sds = qobject_cast<TSQLDataSetVorn *>(cds)) {
                    QVERIFY(sds->SQLConnection() == t->conexao->SQLConnection);
                    QCOMPARE(sds->Tecnologia(), tDataSnap);
                }
            }
            // Requires at least one dataset per module, so the checks above cannot pass by finding
            // nothing.
            QVERIFY(datasets > 0);
        }
        // The general module has the 99 client and 21 statement datasets of
        // its design.
        int cds = 0, sds = 0;
        // The statement type is tested first, so a statement dataset is never also counted as a
        // client dataset.
        for (QObject *c : t->geral->children()) {
            if (qobject_cast<TSQLDataSetVorn *>(c))
                ++sds;
            else if (qobject_cast<TClientDataSet *>(c))
                ++cds;
        }
        QCOMPARE(cds, 99);
        QCOMPARE(sds, 21);
        // With no session chosen yet, the company reads as the number -1 and the dealership as the
        // string "-1".
        QCOMPARE(t->funcoes->EmpresaA(), -1);
        QCOMPARE(t->funcoes->RevendaA(), QStringLiteral("-1"));
        QVERIFY(!t->geral->bPbNaoMostraTela);
        // The CONTADOR1 parameter of the defaults dataset must be typed BCD.
        QCOMPARE(t->geral->cdsDefault->Params().ParamByName("CONTADOR1")->DataType(), ftBCD);
    }

    // Two rows: module 0 builds only the general module, and module 1 builds the general-function
    // module after it.
    void aRefusedServerLibraryShowsTheMismatchAndEndsTheProgram_data()
    {
        QTest::addColumn<int>("modulo");
        QTest::addColumn<QString>("dll");
        QTest::newRow("general data module") << 0 << "ZDGeral01.dll";
        QTest::newRow("general-function module") << 1 << "ZDFuncoesGerais01.dll";
    }
    void aRefusedServerLibraryShowsTheMismatchAndEndsTheProgram()
    {
        QFETCH(int, modulo);
        QFETCH(QString, dll);
        // A database one version above what the server serves.
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed) +
                          QStringLiteral("INSERT INTO GER_DBVERSAO VALUES ('%1', 'S');")
                              .arg(TServerVersion::SupportedDatabaseVersion().toInt() + 1)));
        // 34 is the database version that must appear at the end of the error text checked below.
        t->aplicacao->SetVersaoBD(QStringLiteral("34"));
        // The spy is created before any module, so every termination request from the construction
        // below is recorded.
        QSignalSpy fim(TApplication::Instance(), &TApplication::TerminateRequested);
        if (modulo == 0) {
            t->geral = std::make_unique<TdmGeral>();
        } else {
            // The general-function module comes after the general one, whose
            // own refusal is not under test here.
            t->geral = std::make_unique<TdmGeral>();
            // Clearing the dialogs and the spy drops whatever the general module produced, so the
            // counts below belong to the general-function module alone.
            t->dialogos.clear();
            fim.clear();
            t->funcoes = std::make_unique<TdmFuncoesGerais>();
        }
        // Exactly one dialog is allowed: an error with the caption "Erro" and a single OK button.
        QCOMPARE(t->dialogos.size(), 1);
        const TMessageDialog &d = t->dialogos.first();
        QCOMPARE(d.Kind, mtError);
        QCOMPARE(d.Caption, QStringLiteral("Erro"));
        QCOMPARE(d.Buttons.size(), 1);
        QCOMPARE(d.Buttons.first().Button, mbOK);
        // The text must read prefix, version, suffix. The prefix holds the library name from the
        // data row and ends in a space.
        const QString inicio = QStringLiteral("Versão da DLL ") + dll + u' ';
        const QString fimTexto = QStringLiteral(" incompatível com banco versão 34");
        QVERIFY2(d.Text.startsWith(inicio) && d.Text.endsWith(fimTexto), qPrintable(d.Text));
        // Between the two fixed texts, the server library's version.
        const QString versao =
            d.Text.mid(inicio.size(), d.Text.size() - inicio.size() - fimTexto.size());
        // The cut keeps the characters between the two fixed texts. For "1.2.3" it is five
        // characters, which the pattern accepts; "1.2" or a version with a trailing space would
        // fail.
        QVERIFY2(QRegularExpression(QStringLiteral(R"(^\d+\.\d+\.\d+$)")).match(versao).hasMatch(),
                 qPrintable(versao));
        // The program is asked to end; the binding went on all the same.
        QCOMPARE(fim.count(), 1);
        QVERIFY(TApplication::Instance()->Terminated());
        // Despite the refusal, the module finished binding: its server-class object exists and the
        // general-function company still reads -1.
        if (modulo == 1) {
            QCOMPARE(t->funcoes->EmpresaA(), -1);
            QVERIFY(t->funcoes->xPbFuncoesGeraisSC);
        } else {
            QVERIFY(t->geral->xPbGeralSC);
        }
    }

    // A module whose binding raises (the server failing its creation, or
    // the connection lost) leaves its unit variable and the general
    // services as they were: nothing names the half-built module.
    void aModuleThatCannotBindLeavesNoGlobal_data()
    {
        // Rows 0 and 1 break the build by dropping the version table; row 2 stops the server.
        QTest::addColumn<int>("modulo");
        QTest::newRow("general data module, the server fails") << 0;
        QTest::newRow("general-function module, the server fails") << 1;
        QTest::newRow("parts data module, the connection lost") << 2;
    }
    void aModuleThatCannotBindLeavesNoGlobal()
    {
        QFETCH(int, modulo);
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        // Modules that come before the one under test are built while the database is still
        // intact, so only the module under test meets the failure.
        if (modulo >= 1)
            t->geral = std::make_unique<TdmGeral>();
        if (modulo >= 2)
            t->funcoes = std::make_unique<TdmFuncoesGerais>();
        QCOMPARE(t->dialogos.size(), 0);
        // The server's own creation of the module reads the database's
        // version; without it, or without the server, the binding raises.
        if (modulo < 2)
            QVERIFY(t->servidor->Seed(QStringLiteral("DROP TABLE GER_DBVERSAO;")));
        else
            t->servidor->Stop();
        // erro collects the error text ErroDe returns for the construction. It must be non-empty,
        // so the module's construction has to raise.
        QString erro;
        switch (modulo) {
        case 0:
            // The module is local to the lambda. When its build fails, dmGeral stays null and none
            // of the four TServicosGerais hooks is set.
            erro = ErroDe([] { TdmGeral modulo; });
            QVERIFY(dmGeral == nullptr);
            QVERIFY(!TServicosGerais::BuscaProximoNumero);
            QVERIFY(!TServicosGerais::BuscaProximoNumeroTran);
            QVERIFY(!TServicosGerais::DataHoraBD);
            QVERIFY(!TServicosGerais::LogErro);
            break;
        case 1:
            erro = ErroDe([] { TdmFuncoesGerais modulo; });
            QVERIFY(dmFuncoesGerais == nullptr);
            break;
        default:
            erro = ErroDe([] { TdmGeralBD modulo; });
            QVERIFY(dmGeralBD == nullptr);
            break;
        }
        // In both database cases the error must name the missing GER_DBVERSAO table.
        QVERIFY(!erro.isEmpty());
        if (modulo < 2)
            QVERIFY2(erro.contains(QStringLiteral("GER_DBVERSAO")), qPrintable(erro));
        // The modules that stood before keep their names.
        if (modulo >= 1) {
            // Earlier modules keep their globals, and the general services hook set by the general
            // module survives the later failure.
            QCOMPARE(dmGeral, t->geral.get());
            QVERIFY(TServicosGerais::BuscaProximoNumero);
        }
        if (modulo >= 2)
            QCOMPARE(dmFuncoesGerais, t->funcoes.get());
    }

    void conexaoOKFinishesTheConnectionForTheFramework()
    {
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        // These globals are cleared and the Oracle version zeroed, so each value asserted
        // afterwards must have been set by ConexaoOK itself.
        TecnologiaPadrao.clear();
        ProviderConexaoPadrao = nullptr;
        ConexaoServerClientPadrao = nullptr;
        BancoDadosPadrao.clear();
        t->aplicacao->SetVersaoOracle(0);

        // The keep-alive timer starts disabled; ConexaoOK is what switches it on.
        QVERIFY(!t->conexao->tmrDatasnap->Enabled());
        QVERIFY(t->geral->ConexaoOK());
        QCOMPARE(t->dialogos.size(), 0);
        // The keep-alive runs and both server-to-client callbacks exist.
        QVERIFY(t->conexao->tmrDatasnap->Enabled());
        QVERIFY(CallbackMensagemUtils);
        QVERIFY(CallbackMensagemGeral);
        // The callback addresses are kept so they can be compared after a second ConexaoOK.
        const QObject *utils = CallbackMensagemUtils.get();
        const QObject *geral = CallbackMensagemGeral;
        // The stand-in server answers as Oracle 19.
        QCOMPARE(t->aplicacao->BancoDados(), QStringLiteral("ORACLE"));
        QCOMPARE(t->aplicacao->DriverBanco(), QStringLiteral("dbexpoda40.dll"));
        QCOMPARE(t->aplicacao->VersaoOracle(), 19.0);
        QVERIFY(t->geral->cdsDBVersao->Active());
        QCOMPARE(t->geral->cdsDBVersao->FieldByName("VERSAO")->AsString(), QStringLiteral("1"));
        QCOMPARE(TecnologiaPadrao, QStringLiteral("DATASNAP"));
        QVERIFY(ProviderConexaoPadrao == t->conexao->DSProviderdmConexao);
        QVERIFY(ConexaoServerClientPadrao == t->conexao->xPbConexaoSC.get());
        QCOMPARE(BancoDadosPadrao, QStringLiteral("ORACLE"));

        // A second call finishes the connection again, with new callbacks.
        BancoDadosPadrao.clear();
        // BancoDadosPadrao was cleared just before, so it must be written again. Both callbacks
        // must be new objects, not the ones kept above.
        QVERIFY(t->geral->ConexaoOK());
        QCOMPARE(BancoDadosPadrao, QStringLiteral("ORACLE"));
        QVERIFY(CallbackMensagemUtils.get() != utils);
        QVERIFY(CallbackMensagemGeral != geral);
    }

    // When the application's database kind is DATASNAP, the driver, the version of 7 and the kind
    // pass through ConexaoOK unchanged, and the default database kind copies the application's.
    void conexaoOKLeavesTheDriverOfAnotherDatabaseKind()
    {
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        t->aplicacao->SetBancoDados(QStringLiteral("DATASNAP"));
        t->aplicacao->SetDriverBanco(QStringLiteral("meu.dll"));
        t->aplicacao->SetVersaoOracle(7);
        QVERIFY(t->geral->ConexaoOK());
        QCOMPARE(t->aplicacao->DriverBanco(), QStringLiteral("meu.dll"));
        // Neither SQL Server nor Oracle: no server version is read.
        QCOMPARE(t->aplicacao->VersaoOracle(), 7.0);
        QCOMPARE(BancoDadosPadrao, QStringLiteral("DATASNAP"));
    }

    void aConnectionLostOnceIsFinishedCompletelyByTheSecondAttempt()
    {
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        t->aplicacao->SetVersaoOracle(0);
        // The server goes away and comes back on the same port: the first
        // attempt finds the old channel broken, the second connects anew.
        const quint16 porta = t->servidor->Port();
        t->servidor->Stop();
        t->servidor->Options().Port = porta;
        QVERIFY(t->servidor->Start());

        // Even after the broken first attempt, ConexaoOK succeeds with no dialog, and the driver
        // ends as dbxora30.dll.
        QVERIFY(t->geral->ConexaoOK());
        QCOMPARE(t->dialogos.size(), 0);
        QCOMPARE(t->aplicacao->DriverBanco(), QStringLiteral("dbxora30.dll"));
        // The second attempt ran every step of the first: the server's
        // version was read and the keep-alive switched on.
        QCOMPARE(t->aplicacao->VersaoOracle(), 19.0);
        QVERIFY(t->conexao->tmrDatasnap->Enabled());
        QVERIFY(t->geral->cdsDBVersao->Active());
        QCOMPARE(BancoDadosPadrao, QStringLiteral("ORACLE"));
    }

    void aConnectionThatCannotBeFinishedIsReported_data()
    {
        // One row shows the error dialog; the other sets bPbNaoMostraTela to suppress it.
        QTest::addColumn<bool>("semTela");
        QTest::newRow("with the message") << false;
        QTest::newRow("flagged to show nothing") << true;
    }
    void aConnectionThatCannotBeFinishedIsReported()
    {
        QFETCH(bool, semTela);
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        t->geral->bPbNaoMostraTela = semTela;
        t->servidor->Stop();
        // With the server stopped, ConexaoOK returns false and the keep-alive timer stays off.
        QVERIFY(!t->geral->ConexaoOK());
        QVERIFY(!t->conexao->tmrDatasnap->Enabled());
        if (semTela) {
            QCOMPARE(t->dialogos.size(), 0);
        } else {
            QCOMPARE(t->dialogos.size(), 1);
            // The message text, including its error number, must match exactly.
            QCOMPARE(t->dialogos.first().Text,
                     QStringLiteral("[Erro 2004] Não consegui conectar com o banco de dados."));
            QCOMPARE(t->dialogos.first().Kind, mtError);
        }
    }

    void theDatasetsReachTheirProviders()
    {
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        TdmGeral &g = *t->geral;

        // Filtering on LOGIN ANA yields only user 7. The result also carries a SKIN column,
        // although the seed never fills it.
        g.cdsUsuario->Params().ParamByName("LOGIN")->SetAsString(QStringLiteral("ANA"));
        g.cdsUsuario->Open();
        QCOMPARE(g.cdsUsuario->RecordCount(), 1);
        QCOMPARE(g.cdsUsuario->FieldByName("USUARIO")->AsInteger(), 7);
        QVERIFY(g.cdsUsuario->FindField("SKIN"));

        // The list of all users returns both seeded users and is read-only.
        g.cdsUsuarioCon->Open();
        QCOMPARE(g.cdsUsuarioCon->RecordCount(), 2);
        QVERIFY(g.cdsUsuarioCon->ReadOnly());

        g.cdsUsuarioRevendaCon->Params().ParamByName("Usuario")->SetAsInteger(7);
        g.cdsUsuarioRevendaCon->Open();
        QCOMPARE(g.cdsUsuarioRevendaCon->RecordCount(), 2);
        // User 7 was linked to dealership 2 first, yet the first record is dealership 1 with till
        // 1, so the provider orders the rows.
        g.cdsUsuarioRevendaCon->First();
        // Ordered by company and dealership.
        QCOMPARE(g.cdsUsuarioRevendaCon->FieldByName("REVENDA")->AsInteger(), 1);
        QCOMPARE(g.cdsUsuarioRevendaCon->FieldByName("CAIXA")->AsInteger(), 1);

        // The dealerships open on the session's company.
        Aplicacao->SetEmpresa(1);
        // Company 1 has both seeded dealerships.
        g.cdsRevenda->Open();
        QCOMPARE(g.cdsRevenda->RecordCount(), 2);
        g.cdsRevendaCon->Open();
        // The lookup dataset has exactly these three fields, in this order.
        QCOMPARE(g.cdsRevendaCon->FieldNames(),
                 (QStringList{"EMPRESA", "REVENDA", "NOME_FANTASIA"}));
        g.cdsGrupoCon->Open();
        QCOMPARE(g.cdsGrupoCon->FieldByName("DES_GRUPO")->AsString(), QStringLiteral("Vendas"));
        g.cdsEmpresa->Open();
        QCOMPARE(g.cdsEmpresa->RecordCount(), 1);
        g.cdsMntMenu->Open();
        QCOMPARE(g.cdsMntMenu->FieldByName("MENU")->AsInteger(), 100);

        // Menu 100 with counter 2 matches the one seeded agenda row.
        g.cdsAgenda->Params().ParamByName("Menu")->SetAsInteger(100);
        g.cdsAgenda->Params().ParamByName("Contador")->SetAsInteger(2);
        g.cdsAgenda->Open();
        QCOMPARE(g.cdsAgenda->FieldByName("BOTAO")->AsString(), QStringLiteral("btnOk"));

        // These five parameters match the key of the single seeded default row.
        g.cdsDefault->Params().ParamByName("Empresa")->SetAsInteger(1);
        g.cdsDefault->Params().ParamByName("Revenda")->SetAsInteger(1);
        g.cdsDefault->Params().ParamByName("Formulario")->SetAsString(QStringLiteral("frmRel"));
        g.cdsDefault->Params().ParamByName("Usuario")->SetAsInteger(7);
        g.cdsDefault->Params().ParamByName("Contador")->SetAsInteger(0);
        g.cdsDefault->Open();
        QCOMPARE(g.cdsDefault->FieldByName("CONFIGURACAO")->AsString(),
                 QStringLiteral("edtDe||1;;"));
        // Posting applies at once on the server.
        g.cdsDefault->Edit();
        g.cdsDefault->FieldByName("CONFIGURACAO")->SetAsString(QStringLiteral("edtDe||2;;"));
        // After Post the change count is zero, and reading the table directly shows the new value,
        // so the edit reached the database.
        g.cdsDefault->Post();
        QCOMPARE(g.cdsDefault->ChangeCount(), 0);
        QCOMPARE(t->Valor("select CONFIGURACAO from GER_DEFAULT").toString(),
                 QStringLiteral("edtDe||2;;"));

        // Each auxiliary client dataset runs any command text it is given; counting users gives 2.
        for (TClientDataSet *geral : {g.cdsAux, g.cdsConsulta, g.cdsAuxMenu}) {
            geral->SetCommandText(QStringLiteral("select count(*) N from GER_USUARIO"));
            geral->Open();
            QCOMPARE(geral->FieldByName("N")->AsInteger(), 2);
            geral->Close();
        }
        // The statement datasets likewise run free text; user 8's login is BIA.
        for (TSQLDataSetVorn *sds : {g.sdsMensagemRec, g.sdsVerAprovacoes, g.sdsAAux}) {
            sds->SetCommandText(QStringLiteral("select LOGIN from GER_USUARIO where USUARIO = 8"));
            sds->Open();
            QCOMPARE(sds->FieldByName("LOGIN")->AsString(), QStringLiteral("BIA"));
            sds->Close();
        }

        // The menu access log is written through its statement dataset.
        g.sdsLogMenu->SetCommandText(QStringLiteral(
            "INSERT INTO GER_LOG_ACESSO_MENU (USUARIO, EMPRESA, REVENDA, MENU, DATAHORA_ACESSO)\n"
            "VALUES (:Usuario, :Empresa, :Revenda, :Menu,\n:DatahoraAcesso)"));
        // Parameters are bound by name to the :placeholders in the command text above.
        g.sdsLogMenu->Params().ParamByName("Usuario")->SetAsInteger(7);
        g.sdsLogMenu->Params().ParamByName("Empresa")->SetAsInteger(1);
        g.sdsLogMenu->Params().ParamByName("Revenda")->SetAsInteger(1);
        g.sdsLogMenu->Params().ParamByName("Menu")->SetAsInteger(100);
        g.sdsLogMenu->Params()
            .ParamByName("DatahoraAcesso")
            ->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime(9, 15)));
        // Execute runs the insert without opening a result, and the row is then read back directly
        // from the table.
        g.sdsLogMenu->Execute();
        QCOMPARE(t->Valor("select MENU from GER_LOG_ACESSO_MENU where USUARIO = 7").toInt(), 100);

        TdmGeralBD &bd = *t->geralBD;
        g.cdsUsuarioCon->Open();
        // Messages received by user 7 since DataIni find the one row from user 8. Messages sent by
        // user 7 find none, since user 7 sent nothing.
        bd.cdsMensagemRec->Params().ParamByName("DataIni")->SetAsDateTime(
            QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        bd.cdsMensagemRec->Params().ParamByName("Usuario")->SetAsInteger(7);
        bd.cdsMensagemRec->Open();
        QCOMPARE(bd.cdsMensagemRec->RecordCount(), 1);
        QCOMPARE(bd.cdsMensagemRec->FieldByName("ASSUNTO")->AsString(), QStringLiteral("Olá"));
        bd.cdsMensagemEnv->Params().ParamByName("DataIni")->SetAsDateTime(
            QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        bd.cdsMensagemEnv->Params().ParamByName("Usuario")->SetAsInteger(7);
        bd.cdsMensagemEnv->Open();
        QCOMPARE(bd.cdsMensagemEnv->RecordCount(), 0);
    }
};

OMBRIL_TEST(TestInicio)
#include "tst_Inicio.moc"
