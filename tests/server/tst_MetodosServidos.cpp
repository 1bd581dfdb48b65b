/*
 * Tests the general-module methods the server answers from its database, called through the
 * client's proxies. Each test gets a fresh server on a newly filled demo database. `init` starts
 * the server, connects the client's connection module, opens the database and builds both proxies
 * over that module's DBX connection. Tests then check either what the proxy returns or what the
 * call left in the server's database, read back over a separate handle. Failures the proxies throw
 * become text through `Erro`, so a test can look for the reason in the message.
 */
#include "Exception.h"
#include "FormatSettings.h"
#include "ServerCalls.h"
#include "ServerFixture.h"
#include "SqlFailure.h"
#include "TDataSnapConnection.h"
#include "TDemoData.h"
#include "TSqliteDatabase.h"
#include "TestRegistry.h"
#include "prxOmbril.h"
#include "udmConexao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <memory>

// The methods of the general modules that the server answers from the
// database, called through the client's proxies on the demo database: its
// users ADMIN (1, no group), FATURISTA (2, group 1, department 1) and
// GERENTE (3, salesman 12 in department 2) at company 1, dealership 1; the
// functions 1 (ADMIN none, FATURISTA and GERENTE) and 2 (GERENTE only);
// menu 11 for group 1, menus 10 and 11 for GERENTE.

namespace
{

// Runs `f` and returns the `TextoDoErro` text of any `std::exception` it throws. An empty result
// means `f` finished without throwing, which is why tests check `isEmpty()` to see whether a call
// failed.
template <class F> QString Erro(F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return TextoDoErro(e);
    }
    return QString();
}

} // namespace

class TestMetodosServidos : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServerFixture> servidor;
    // The client connection module. Both proxies use its DBX connection, so they must be destroyed
    // before it, as `cleanup` does.
    std::unique_ptr<TdmConexao> conexao;
    std::unique_ptr<TdmGeralServerClient> geral;
    std::unique_ptr<TdmFuncoesGeraisServerClient> funcoes;

    // Reads the value `DbValue` gives for `sql` over a new handle on the server's database. This
    // lets a test see what a server call wrote without going through the proxies.
    QVariant Valor(const QString &sql)
    {
        auto db = servidor->OpenDatabase();
        return DbValue(*db, sql);
    }

private slots:
    void init()
    {
        // Resets the format settings first, so date and number texts are read the same way in
        // every test whatever an earlier test changed.
        ResetFormatSettings();
        servidor = std::make_unique<TServerFixture>();
        {
            // The handle lives only inside this block, so it is released before the server starts.
            auto db = servidor->OpenDatabase();
            QString erro;
            QVERIFY2(TDemoData::Fill(*db, &erro), qPrintable(erro));
        }
        QVERIFY(servidor->Start());
        conexao = std::make_unique<TdmConexao>();
        // The port is passed as text because `ConectaServidor` takes strings.
        conexao->ConectaServidor(QStringLiteral("127.0.0.1"), QString::number(servidor->Port()));
        // As the client starts: the connection module opens the database
        // before any other module is made.
        QString banco, driver, nomeBanco, espelho;
        QVERIFY(conexao->ConectaBanco(true, banco, driver, nomeBanco, espelho));
        // Both proxies below share this one DBX connection and so the session it carries.
        TDBXConnection *dbx = conexao->SQLConnection->DBXConnection();
        geral = std::make_unique<TdmGeralServerClient>(dbx);
        funcoes = std::make_unique<TdmFuncoesGeraisServerClient>(dbx);
    }
    // Destroys in reverse order of creation: proxies, then the connection they ride on, then the
    // server.
    void cleanup()
    {
        geral.reset();
        funcoes.reset();
        conexao.reset();
        servidor.reset();
    }

    // ---- TdmGeralServer ------------------------------------------------------

    void selQueryGivesTheFirstValue_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("inteiro");
        QTest::newRow("a count") << "select count(*) from GER_USUARIO"
                                 << "3" << 3;
        // Only the first column, `USUARIO`, of the first row after the descending order is taken;
        // `LOGIN` is ignored.
        QTest::newRow("the first column of the first row")
            << "select USUARIO, LOGIN from GER_USUARIO where GERENTE = 'S' order by USUARIO desc"
            << "3" << 3;
        // With no row, the text call gives "" but the integer call gives -1. With a null column it
        // gives "" and 0. The integer call can tell "no row" from "null" but the text call cannot.
        QTest::newRow("no row") << "select USUARIO from GER_USUARIO where LOGIN = 'NINGUEM'"
                                << "" << -1;
        QTest::newRow("a null") << "select GRUPO from GER_USUARIO where USUARIO = 1"
                                << "" << 0;
    }
    void selQueryGivesTheFirstValue()
    {
        QFETCH(QString, sql);
        QFETCH(QString, texto);
        QFETCH(int, inteiro);
        QCOMPARE(geral->SelQueryStr(sql), texto);
        QCOMPARE(geral->SelQueryInt(sql), inteiro);
    }

    void selQueryRaisesTheReason()
    {
        // A query on an unknown table must throw, and the reason must name the table.
        QVERIFY2(Erro([&] {
                     geral->SelQueryStr(u"select X from NAO_EXISTE"_qs);
                 }).contains(u"NAO_EXISTE"_qs),
                 "no reason");
        // After the failed call, the same proxy must still answer a plain query.
        QCOMPARE(geral->SelQueryStr(u"select NOME from GER_USUARIO where USUARIO = 2"_qs),
                 u"Faturista da Matriz"_qs);
        // A text that is no whole number has no integer.
        QVERIFY(!Erro([&] {
                     geral->SelQueryInt(u"select LOGIN from GER_USUARIO where USUARIO = 2"_qs);
                 }).isEmpty());
    }

    void permissaoFuncao_data()
    {
        QTest::addColumn<int>("usuario");
        QTest::addColumn<int>("funcao");
        QTest::addColumn<bool>("permitido");
        QTest::newRow("biller, change") << 2 << 1 << true;
        QTest::newRow("biller, cancel") << 2 << 2 << false;
        QTest::newRow("manager, cancel") << 3 << 2 << true;
        QTest::newRow("administrator holds none") << 1 << 1 << false;
        // User 0 is granted any function without needing rows in the demo data; unknown user 9
        // holds none.
        QTest::newRow("user 0 holds every function") << 0 << 2 << true;
        QTest::newRow("unknown user") << 9 << 1 << false;
    }
    void permissaoFuncao()
    {
        QFETCH(int, usuario);
        QFETCH(int, funcao);
        QFETCH(bool, permitido);
        QCOMPARE(geral->PermissaoFuncao(usuario, funcao), permitido);
        // Both permission methods must give the same answer for every row.
        QCOMPARE(geral->PermissaoFuncaoServer(usuario, funcao), permitido);
    }

    void vendedorEUsuario_data()
    {
        QTest::addColumn<int>("revenda");
        QTest::addColumn<int>("usuario");
        QTest::addColumn<int>("vendedor");
        QTest::addColumn<int>("departamento");
        QTest::newRow("the manager is salesman 12") << 1 << 3 << 12 << 2;
        QTest::newRow("the biller has a department only") << 1 << 2 << 0 << 1;
        QTest::newRow("the administrator has neither") << 1 << 1 << 0 << 0;
        QTest::newRow("no row at the branch") << 2 << 3 << 0 << 0;
    }
    void vendedorEUsuario()
    {
        QFETCH(int, revenda);
        QFETCH(int, usuario);
        QFETCH(int, vendedor);
        QFETCH(int, departamento);
        int lido = 99; // overwritten in every case
        // The first argument is company 1. The department comes back through `lido`.
        QCOMPARE(geral->BuscaVendedorPorUsuario(1, revenda, usuario, lido), vendedor);
        QCOMPARE(lido, departamento);
        // The reverse lookup is checked only when a salesman exists, because 0 means none.
        if (vendedor > 0)
            QCOMPARE(geral->BuscaUsuarioPorVendedor(1, revenda, vendedor), usuario);
    }

    void usuarioPorVendedorWithoutOne()
    {
        // Salesman 13 does not exist, and salesman 12 is looked up at dealership 2 and at company
        // 2. The lookup is keyed by company and dealership as well, so each case gives 0.
        QCOMPARE(geral->BuscaUsuarioPorVendedor(1, 1, 13), 0);
        QCOMPARE(geral->BuscaUsuarioPorVendedor(1, 2, 12), 0);
        QCOMPARE(geral->BuscaUsuarioPorVendedor(2, 1, 12), 0);
    }

    void mensagemErroWritesAnErrorLogRow_data()
    {
        QTest::addColumn<QString>("dataHora");
        QTest::addColumn<QString>("gravada");
        QTest::newRow("date and time") << "14/12/2026 10:20:30"
                                       << "14/12/2026 10:20:30";
        QTest::newRow("the date alone") << "14/12/2026"
                                        << "14/12/2026";
    }
    void mensagemErroWritesAnErrorLogRow()
    {
        QFETCH(QString, dataHora);
        QFETCH(QString, gravada);
        // Arguments after the SQL and exception text are user 2, company 1 and dealership 1. The
        // date-time text is read by the server; the trailing argument is null.
        geral->MensagemErro(u"TfrmTrocaNumero"_qs, u"Não gravou"_qs, u"update X set Y = 1"_qs,
                            u"ORA-00942"_qs, 2, 1, 1, dataHora, nullptr);
        auto db = servidor->OpenDatabase();
        TSqlResult r;
        VERIFY_SQL(db->Execute(u"select USUARIO, to_char(DTA_ERRO, 'DD/MM/YYYY HH24:MI:SS'), "
                               "FORMULARIO, MENSAGEM, SQL, EMESSAGE, EMPRESA, REVENDA, VORN_DMS "
                               "from GER_LOG_ERRO"_qs,
                               {}, &r));
        QCOMPARE(r.Rows.size(), 1);
        // A `dd/mm/yyyy` date is 10 characters, so a longer text already carries a time. A date
        // alone reads back at midnight, for example "14/12/2026" becomes "14/12/2026 00:00:00".
        const QString hora = gravada.size() > 10 ? gravada : gravada + u" 00:00:00"_qs;
        // Integers read back as `qint64`. `VORN_DMS` is written as "N" although the call passes no
        // such value.
        QCOMPARE(r.Rows.first(), (QVariantList{qint64(2), hora, u"TfrmTrocaNumero"_qs,
                                               u"Não gravou"_qs, u"update X set Y = 1"_qs,
                                               u"ORA-00942"_qs, qint64(1), qint64(1), u"N"_qs}));
    }

    void mensagemErroWithAnUnreadableDateWritesNothing()
    {
        // A date the server cannot read must fail. The message must quote the text, and no log row
        // may be written.
        const QString texto = Erro([&] {
            geral->MensagemErro(u"F"_qs, u"M"_qs, QString(), QString(), 2, 1, 1, u"ontem"_qs,
                                nullptr);
        });
        QVERIFY2(texto.contains(u"\"ontem\""_qs), qPrintable(texto));
        QCOMPARE(Valor(u"select count(*) from GER_LOG_ERRO"_qs), QVariant(qint64(0)));
    }

    void theSessionValuesAndTheModulesEnd()
    {
        geral->SetaLigacaoTelefonica(51, 33334444);
        QCOMPARE(geral->GetDDDLigacaoTelefonica(), 51);
        QCOMPARE(geral->GetNroLigacaoTelefonica(), 33334444);
        geral->SetsPbSerieNFe(u"2"_qs);
        geral->SetsdsMenuAfterOpen(true);
        int vendedor = 0, departamento = 0, mecanico = 0;
        QString ramal, modalidade, tipoMarca;
        // Logging in user 3 at company 1, dealership 1 fills the output arguments. The salesman
        // number must come from the demo data.
        geral->AtualizaVarLogin(3, 1, 1, u"10.0.0.5"_qs, ramal, modalidade, tipoMarca, vendedor,
                                departamento, mecanico);
        QCOMPARE(vendedor, 12);

        // Ended, the module is as a new one: no call, no series.
        geral->FinalizaGeral01();
        QCOMPARE(geral->GetDDDLigacaoTelefonica(), 0);
        QCOMPARE(geral->GetNroLigacaoTelefonica(), 0);
        QCOMPARE(geral->GetsPbSerieNFe(), QString());
    }

    void listaDLLNamesTheServersFolderAndItsLibraries()
    {
        const QDir pasta(QCoreApplication::applicationDirPath());
        const QString biblioteca = pasta.filePath(u"libombril-teste-lista.so.1"_qs);
        const QString outro = pasta.filePath(u"ombril-teste-lista.txt"_qs);
        // The guard removes both files even when a `QVERIFY` below returns early.
        const auto remove = qScopeGuard([&] {
            QFile::remove(biblioteca);
            QFile::remove(outro);
        });
        for (const QString &nome : {biblioteca, outro}) {
            QFile f(nome);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A fixed modification time lets the expected listing line be written out in full.
            QVERIFY(f.setFileTime(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC),
                                  QFileDevice::FileModificationTime));
        }
        const QString lista = geral->ListaDLL();
        // The list ends with a newline, so the last split element is empty. The loop below skips
        // it and the header line through `mid(1, size - 2)`.
        const QStringList linhas = lista.split(u'\n');
        QCOMPARE(linhas.first(), u"DLL pasta Server "_qs + pasta.path() + u'/');
        QVERIFY(lista.endsWith(u'\n'));
        QVERIFY(linhas.contains(u"libombril-teste-lista.so.1|04/03/2025 05:06:07"_qs));
        // Only library files are listed, so the `.txt` file must be absent.
        QVERIFY(!lista.contains(u"ombril-teste-lista.txt"_qs));
        // Every entry is "name|date", with an optional version suffix after ".so" and an optional
        // time, and no "/" in the name.
        static const QRegularExpression forma(
            QStringLiteral(R"(^[^|/]+\.so(\.[^|]*)?\|\d\d/\d\d/\d{4}( \d\d:\d\d:\d\d)?$)"));
        for (const QString &linha : linhas.mid(1, linhas.size() - 2))
            QVERIFY2(forma.match(linha).hasMatch(), qPrintable(linha));
    }

    // ---- TdmFuncoesGeraisServer ------------------------------------------------

    void buscaGrupoEDescricao()
    {
        QCOMPARE(funcoes->BuscaGrupo(2), 1);
        // No group and an unknown user both give 0; an unknown function gives an empty
        // description.
        QCOMPARE(funcoes->BuscaGrupo(1), 0);
        QCOMPARE(funcoes->BuscaGrupo(9), 0);
        QCOMPARE(funcoes->BuscaDescricaoFuncao(1), u"Alterar nota fiscal emitida"_qs);
        QCOMPARE(funcoes->BuscaDescricaoFuncao(2), u"Cancelar nota fiscal"_qs);
        QCOMPARE(funcoes->BuscaDescricaoFuncao(3), QString());
    }

    void buscaMenuLiberado_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("usuario");
        QTest::addColumn<bool>("liberado");
        QTest::newRow("through the biller's group") << 11 << 2 << true;
        QTest::newRow("not the group's") << 10 << 2 << false;
        QTest::newRow("the manager's own") << 10 << 3 << true;
        QTest::newRow("no group, no menu") << 11 << 1 << false;
        // A menu unlocks either through the user's group or as the user's own grant; an unknown
        // menu is never unlocked.
        QTest::newRow("unknown menu") << 99 << 3 << false;
    }
    void buscaMenuLiberado()
    {
        QFETCH(int, menu);
        QFETCH(int, usuario);
        QFETCH(bool, liberado);
        QCOMPARE(funcoes->BuscaMenuLiberado(menu, usuario), liberado);
    }

    void executaDMLRunsOnTheSessionsConnection()
    {
        // A null first argument runs the statement on the session's connection. The change must be
        // visible through a separate handle, so outside a transaction it is committed at once.
        QVERIFY(funcoes->ExecutaDML(nullptr, u"update GER_USUARIO set RAMAL = '2041' where "
                                             "USUARIO = 2"_qs));
        QCOMPARE(Valor(u"select RAMAL from GER_USUARIO where USUARIO = 2"_qs),
                 QVariant(u"2041"_qs));
        // A failure answers false and leaves the reason as the session's
        // error text.
        QVERIFY(!funcoes->ExecutaDML(nullptr, u"update NAO_EXISTE set A = 1"_qs));
        QVERIFY2(conexao->GetMensagemErro().contains(u"NAO_EXISTE"_qs),
                 qPrintable(conexao->GetMensagemErro()));
        // Inside the session's transaction it goes back with a rollback.
        QVERIFY(conexao->IniciaTransacao());
        // Deletes all three demo rows; the count read after the rollback must be 3 again.
        QVERIFY(funcoes->ExecutaDML(nullptr, u"delete from GER_FUNCAO_USUARIO"_qs));
        QVERIFY(conexao->RollbackTransacao());
        QCOMPARE(Valor(u"select count(*) from GER_FUNCAO_USUARIO"_qs), QVariant(qint64(3)));
    }
};

OMBRIL_TEST(TestMetodosServidos)
#include "tst_MetodosServidos.moc"
