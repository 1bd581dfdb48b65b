/*
 * Tests the general data module's menu and function permission checks against a seed with two
 * companies, a group, three users, four menus and two functions. Each test builds a fresh fixture
 * with the connection's monitor on, so the trace files show how many menu packets the server
 * produced. PacotesDeMenu reads those traces to prove that a user's packet is cached. Tests set
 * the current user and group on the application before asking.
 */
#include "GeralTeste.h"

#include "TClientDataSet.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Menu and function rights of the general data module: packets from the
// server, kept per user in the module's datasets.

namespace
{

// User 7 holds menu 100 in 1/1 and menu 200 in 1/2, and group 10 holds menu 300 in 2/1. Menu 400
// is granted to no one, user 9 has no group, and only user 7 holds function 52.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (2, 'Outra');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 1);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 2);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (2, 1);
INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO) VALUES (10, 'Vendas');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, GRUPO) VALUES (7, 'ANA', 10);
INSERT INTO GER_USUARIO (USUARIO, LOGIN, GRUPO) VALUES (8, 'BIA', 10);
INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (9, 'CAIO');
INSERT INTO GER_MENU (MENU) VALUES (100);
INSERT INTO GER_MENU (MENU) VALUES (200);
INSERT INTO GER_MENU (MENU) VALUES (300);
INSERT INTO GER_MENU (MENU) VALUES (400);
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA) VALUES (7, 100, 1, 1);
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA) VALUES (7, 200, 1, 2);
INSERT INTO GER_GRUPO_MENU (GRUPO, MENU, EMPRESA, REVENDA) VALUES (10, 300, 2, 1);
INSERT INTO GER_FUNCAO (FUNCAO) VALUES (51);
INSERT INTO GER_FUNCAO (FUNCAO) VALUES (52);
INSERT INTO GER_FUNCAO_USUARIO (FUNCAO, USUARIO) VALUES (52, 7);
)";

} // namespace

class TestGeralPermissoes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;

    TdmGeral &g() { return *t->geral; }

    // How many menu packets the server has made for this session since the
    // monitor went on (the packet's statement is the only one that reads
    // GER_GRUPO_MENU).
    int PacotesDeMenu() const
    {
        // Each session's trace lives in a folder of its own.
        const QDir base = QFileInfo(t->servidor->DatabaseFile()).dir();
        // Counts occurrences of the table name, not files, summed over every session folder.
        int n = 0;
        // Looks for session folders beside the database file. With no folder the count is zero.
        for (const QString &sessao : base.entryList({QStringLiteral("monitor-*")}, QDir::Dirs)) {
            const QDir pasta(base.filePath(sessao));
            for (const QString &nome : pasta.entryList({QStringLiteral("monitor_*.txt")})) {
                QFile f(pasta.filePath(nome));
                // A file that cannot be opened is skipped rather than failing the count.
                if (f.open(QIODevice::ReadOnly))
                    n +=
                        int(QString::fromUtf8(f.readAll()).count(QStringLiteral("GER_GRUPO_MENU")));
            }
        }
        return n;
    }

private slots:
    void init()
    {
        // A fresh fixture per test, so packets cached by one test are not seen by the next.
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        // The monitor is switched on before any permission call, so the first packet read is
        // traced.
        t->conexao->HabilitaMonitor(true);
    }
    void cleanup() { t.reset(); }

    void aUserOfAGroupOpensTheMenusOfThePacket_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<bool>("pode");
        // The one-argument form ignores the dealership. User 7's menus from 1/1 and 1/2 and the
        // group's menu from 2/1 all count.
        QTest::newRow("own menu") << 100 << true;
        QTest::newRow("own menu in another dealership") << 200 << true;
        QTest::newRow("the group's menu") << 300 << true;
        QTest::newRow("not granted") << 400 << false;
    }
    void aUserOfAGroupOpensTheMenusOfThePacket()
    {
        QFETCH(int, menu);
        QFETCH(bool, pode);
        t->aplicacao->SetUsuario(7);
        t->aplicacao->SetGrupoUsu(10);
        QCOMPARE(g().PermissaoMenu(menu), pode);
    }

    void theDealershipOverloadLooksForTheWholeKey_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<int>("revenda");
        QTest::addColumn<bool>("pode");
        // The three-argument form needs a user or group grant in exactly that company and
        // dealership.
        QTest::newRow("granted there") << 100 << 1 << 1 << true;
        QTest::newRow("granted elsewhere only") << 100 << 1 << 2 << false;
        QTest::newRow("the group's, there") << 300 << 2 << 1 << true;
        QTest::newRow("the group's, elsewhere") << 300 << 1 << 1 << false;
    }
    void theDealershipOverloadLooksForTheWholeKey()
    {
        QFETCH(int, menu);
        QFETCH(int, empresa);
        QFETCH(int, revenda);
        QFETCH(bool, pode);
        t->aplicacao->SetUsuario(7);
        t->aplicacao->SetGrupoUsu(10);
        QCOMPARE(g().PermissaoMenu(menu, empresa, revenda), pode);
    }

    void aUserWithoutGroupOpensEveryMenuButThePacketIsStillRead()
    {
        // Group 0 makes even menu 400, which nobody holds, answer true, yet one packet is still
        // read.
        t->aplicacao->SetUsuario(9);
        t->aplicacao->SetGrupoUsu(0);
        QVERIFY(g().PermissaoMenu(400));
        QCOMPARE(PacotesDeMenu(), 1);
    }

    void alwaysVisibleMenusAreOpenToEveryone()
    {
        t->aplicacao->SetUsuario(8);
        t->aplicacao->SetGrupoUsu(10);
        QVERIFY(!g().PermissaoMenu(400));
        // Adding menu 400 to the always-visible list turns both forms from false to true without
        // any new grant.
        t->aplicacao->LstMenuSempreVisivel().Add(400);
        QVERIFY(g().PermissaoMenu(400));
        QVERIFY(g().PermissaoMenu(400, 1, 1));
    }

    void thePacketIsReadOncePerUser()
    {
        t->aplicacao->SetUsuario(7);
        t->aplicacao->SetGrupoUsu(10);
        QVERIFY(g().PermissaoMenu(100));
        QVERIFY(!g().PermissaoMenu(400));
        QCOMPARE(PacotesDeMenu(), 1);
        // The dealership overload copies the packet it already has.
        QVERIFY(g().PermissaoMenu(100, 1, 1));
        QCOMPARE(PacotesDeMenu(), 1);
        // Another user's packet is read anew.
        t->aplicacao->SetUsuario(8);
        QVERIFY(g().PermissaoMenu(300));
        QVERIFY(!g().PermissaoMenu(100));
        QCOMPARE(PacotesDeMenu(), 2);
    }

    void anEmptyPacketIsAskedForAgain()
    {
        // User 9 has no grant and no group in the seed, so both checks are false. A count of 2
        // after two calls shows that the packet is requested again.
        t->aplicacao->SetUsuario(9);
        t->aplicacao->SetGrupoUsu(10);
        QVERIFY(!g().PermissaoMenu(100));
        QVERIFY(!g().PermissaoMenu(200));
        QCOMPARE(PacotesDeMenu(), 2);
    }

    void functionRights_data()
    {
        QTest::addColumn<int>("usuario");
        QTest::addColumn<int>("funcao");
        QTest::addColumn<bool>("pode");
        QTest::newRow("held") << 7 << 52 << true;
        QTest::newRow("not held") << 7 << 51 << false;
        QTest::newRow("a user without functions") << 8 << 52 << false;
        // User 0 passes any function check, even one that nobody holds.
        QTest::newRow("user 0 may do everything") << 0 << 51 << true;
    }
    void functionRights()
    {
        QFETCH(int, usuario);
        QFETCH(int, funcao);
        QFETCH(bool, pode);
        QCOMPARE(g().PermissaoFuncao(usuario, funcao), pode);
        // Asked again, the cached packet gives the same answer.
        QCOMPARE(g().PermissaoFuncao(usuario, funcao), pode);
    }

    void validaFuncaoIsNotServedHere()
    {
        // ErroDe captures the text of the error raised by the call, which must name the method.
        const QString texto = ErroDe([&] { g().ValidaFuncao(1, 1, 7, 52); });
        QVERIFY2(texto.contains(QStringLiteral("ValidaFuncao")), qPrintable(texto));
    }
};

OMBRIL_TEST(TestGeralPermissoes)
#include "tst_GeralPermissoes.moc"
