/*
 * Runs the general-function module's company, dealership and brand lookups against a server seeded
 * with kSeed. A TServidorGravador records the server calls so the tests can count group lookups.
 * Each builder returns SQL text, and Linhas runs it through the module's auxiliary dataset and
 * keeps the named columns. The data-driven test crosses six builders with three users: user 0,
 * user 5 of group 0 and user 7 of group 10. Further tests cover brand lists that ignore the user,
 * quoting of a brand and the permission dialog for another dealership's entries menu.
 */
#include "ConsultaTeste.h"
#include "FuncoesTeste.h"

#include "ServidorGravador.h"
#include "TestRegistry.h"
#include "udmFuncoesGerais.h"

#include <QTest>

#include <functional>

// The company, dealership and brand lookups of a user, run on the server:
// a user of a permission group sees what the menu was granted to him on,
// anyone else sees everything.

namespace
{

// User 7 (group 10) holds menu 100 in dealerships 1.2 (AUDI), 1.3 (VW) and
// 2.1 (FIAT), and sees salespeople only in 1.2; user 5 has group 0.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Um');
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (2, 'Dois');
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (3, 'Tres');
INSERT INTO GER_MARCA (MARCA, NOME_MARCA) VALUES ('VW', 'Volkswagen');
INSERT INTO GER_MARCA (MARCA, NOME_MARCA) VALUES ('AUDI', 'Audi');
INSERT INTO GER_MARCA (MARCA, NOME_MARCA) VALUES ('FIAT', 'Fiat');
INSERT INTO GER_MARCA (MARCA, NOME_MARCA) VALUES ('GM', 'Chevrolet');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA, RAZAO_SOCIAL, MARCA)
  VALUES (1, 1, 'Rev 11', 'Empresa Um', 'VW');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA, RAZAO_SOCIAL, MARCA)
  VALUES (1, 2, 'Rev 12', 'Empresa Um', 'AUDI');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA, RAZAO_SOCIAL, MARCA)
  VALUES (1, 3, 'Rev 13', 'Empresa Um', 'VW');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA, RAZAO_SOCIAL, MARCA)
  VALUES (2, 1, 'Rev 21', 'Empresa Dois', 'FIAT');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA, RAZAO_SOCIAL, MARCA)
  VALUES (3, 1, 'Rev 31', 'Empresa Tres', 'GM');
INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO) VALUES (10, 'Vendas');
INSERT INTO GER_USUARIO (USUARIO, LOGIN, GRUPO) VALUES (5, 'SEMGRUPO', 0);
INSERT INTO GER_USUARIO (USUARIO, LOGIN, GRUPO) VALUES (7, 'ANA', 10);
INSERT INTO GER_MENU (MENU) VALUES (100);
INSERT INTO GER_MENU (MENU) VALUES (200);
INSERT INTO GER_MENU (MENU) VALUES (300);
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA) VALUES (7, 100, 1, 2);
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA) VALUES (7, 100, 1, 3);
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA) VALUES (7, 100, 2, 1);
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA) VALUES (7, 200, 1, 1);
INSERT INTO GER_USUARIO_REVENDA (EMPRESA, REVENDA, USUARIO, VISUALIZAR_VENDEDORES)
  VALUES (1, 2, 7, 'S');
INSERT INTO GER_USUARIO_REVENDA (EMPRESA, REVENDA, USUARIO, VISUALIZAR_VENDEDORES)
  VALUES (2, 1, 7, 'N');
)";

using TConstrutor = std::function<QString(TdmFuncoesGerais &, int usuario)>;

// The name under which the recorder logs the group lookup; tests count its calls before and after
// a builder runs.
const QString kBuscaGrupo = QStringLiteral("TdmFuncoesGeraisServer.BuscaGrupo");

} // namespace

// Lets a std::function builder be a QTest data column.
Q_DECLARE_METATYPE(TConstrutor)

class TestListasUsuario : public QObject
{
    Q_OBJECT
    TServidorGravador gravador;
    // t is given gravador's registry in initTestCase; members are destroyed in reverse order, so t
    // goes before gravador.
    std::unique_ptr<TFuncoesTeste> t;

    TdmFuncoesGerais &f() { return *t->funcoes; }

    QList<QStringList> Linhas(const QString &sql, const QStringList &colunas)
    {
        // Each row keeps only the named columns, as text, in the order the query returns them.
        return LinhasConsulta(f().cdsAux, sql, colunas);
    }

private slots:
    void initTestCase()
    {
        t = std::make_unique<TFuncoesTeste>();
        // Seeded once for the whole class; every test reads the same rows.
        QVERIFY(t->IniciaNaMatriz(QString::fromUtf8(kSeed), gravador.Registro()));
    }
    void cleanupTestCase() { t.reset(); }

    void eachBuilderListsWhatTheUserMaySee_data()
    {
        QTest::addColumn<TConstrutor>("construtor");
        QTest::addColumn<QStringList>("colunas");
        QTest::addColumn<int>("usuario");
        QTest::addColumn<QList<QStringList>>("linhas");

        const QStringList erv{"EMPRESA", "REVENDA", "NOME_FANTASIA"};
        // All five dealerships, which user 0 and user 5 see from the open builders.
        const QList<QStringList> todas{{"1", "1", "Rev 11"},
                                       {"1", "2", "Rev 12"},
                                       {"1", "3", "Rev 13"},
                                       {"2", "1", "Rev 21"},
                                       {"3", "1", "Rev 31"}};
        struct TCaso {
            const char *nome;
            TConstrutor construtor;
            QStringList colunas;
            QList<QStringList> aberta, restrita;
        };
        // Every case uses menu 100, so user 7's grant on menu 200 in dealership 1.1 never shows:
        // 'Rev 11' is missing from each restricted list, GM appears only through 3.1 and so drops
        // out, and company 3 drops out as well.
        const TCaso casos[] = {
            {"EmpresaRevenda",
             [](TdmFuncoesGerais &m, int u) { return m.BuscaEmpresaRevendaUsuario(100, u); },
             erv,
             todas,
             {{"1", "2", "Rev 12"}, {"1", "3", "Rev 13"}, {"2", "1", "Rev 21"}}},
            {"VendedorPadrao",
             [](TdmFuncoesGerais &m, int u) {
                 // User 7 gets only 1.2, the one dealership where VISUALIZAR_VENDEDORES is 'S';
                 // 2.1 has 'N' and 1.3 has no GER_USUARIO_REVENDA row.
                 return m.BuscaEmpresaRevendaUsuarioVendedorPadrao(100, u);
             },
             erv,
             todas,
             {{"1", "2", "Rev 12"}}},
            {"Revenda",
             [](TdmFuncoesGerais &m, int u) { return m.BuscaRevendaUsuario(100, u); },
             {"REVENDA", "NOME_FANTASIA"},
             {{"1", "Rev 11"}, {"2", "Rev 12"}, {"3", "Rev 13"}},
             {{"2", "Rev 12"}, {"3", "Rev 13"}}},
            {"Empresa",
             [](TdmFuncoesGerais &m, int u) { return m.BuscaEmpresaUsuario(100, u); },
             {"EMPRESA", "RAZAO_SOCIAL"},
             {{"1", "Empresa Um"}, {"2", "Empresa Dois"}, {"3", "Empresa Tres"}},
             {{"1", "Empresa Um"}, {"2", "Empresa Dois"}}},
            {"Marca",
             [](TdmFuncoesGerais &m, int u) { return m.BuscaMarcaUsuario(100, u); },
             {"MARCA", "NOME_MARCA"},
             {{"AUDI", "Audi"}, {"FIAT", "Fiat"}, {"GM", "Chevrolet"}, {"VW", "Volkswagen"}},
             {{"AUDI", "Audi"}, {"FIAT", "Fiat"}, {"VW", "Volkswagen"}}},
            {"RevendaMarca",
             [](TdmFuncoesGerais &m, int u) {
                 // With 'S' the user's grants apply: the open users see both VW dealerships, 1.1
                 // and 1.3, while user 7 sees only 1.3, the VW one he holds menu 100 in.
                 return m.BuscaRevendaMarcaUsuario(100, u, QStringLiteral("VW"),
                                                   QStringLiteral("S"));
             },
             erv,
             {{"1", "1", "Rev 11"}, {"1", "3", "Rev 13"}},
             {{"1", "3", "Rev 13"}}},
        };
        // Each case yields three rows: user 0 and user 5 expect the open list, user 7 the
        // restricted one.
        for (const TCaso &c : casos) {
            QTest::addRow("%s, user 0", c.nome) << c.construtor << c.colunas << 0 << c.aberta;
            QTest::addRow("%s, group 0", c.nome) << c.construtor << c.colunas << 5 << c.aberta;
            QTest::addRow("%s, restricted", c.nome) << c.construtor << c.colunas << 7 << c.restrita;
        }
    }
    void eachBuilderListsWhatTheUserMaySee()
    {
        QFETCH(TConstrutor, construtor);
        QFETCH(QStringList, colunas);
        QFETCH(int, usuario);
        QFETCH(QList<QStringList>, linhas);
        // The count is taken before the build so only this builder's calls are measured.
        const qsizetype antes = gravador.Chamadas(kBuscaGrupo).size();
        const QString sql = construtor(f(), usuario);
        // User 0 is open without asking the server for a group.
        QCOMPARE(gravador.Chamadas(kBuscaGrupo).size() - antes, usuario == 0 ? 0 : 1);
        QCOMPARE(Linhas(sql, colunas), linhas);
    }

    void aBrandListIgnoresTheUser_data()
    {
        QTest::addColumn<int>("usuario");
        QTest::newRow("user 0") << 0;
        QTest::newRow("group 0") << 5;
        QTest::newRow("restricted") << 7;
    }
    void aBrandListIgnoresTheUser()
    {
        QFETCH(int, usuario);
        const qsizetype antes = gravador.Chamadas(kBuscaGrupo).size();
        // With 'N', no group lookup is made and every user gets all dealerships of the listed
        // brands: VW's 1.1 and 1.3 and AUDI's 1.2.
        const QString sql = f().BuscaRevendaMarcaUsuario(100, usuario, QStringLiteral("VW,AUDI"),
                                                         QStringLiteral("N"));
        QCOMPARE(gravador.Chamadas(kBuscaGrupo).size(), antes);
        // The comma-separated brands become an IN list with one quoted value per brand.
        QVERIFY2(sql.contains(QStringLiteral("MARCA in ('VW', 'AUDI')")), qPrintable(sql));
        QCOMPARE(
            Linhas(sql, {"EMPRESA", "REVENDA", "NOME_FANTASIA"}),
            (QList<QStringList>{{"1", "1", "Rev 11"}, {"1", "2", "Rev 12"}, {"1", "3", "Rev 13"}}));
    }

    // A brand holding a quote stays one text value.
    void aBrandWithAQuoteIsQuoted()
    {
        const QString sql =
            f().BuscaRevendaMarcaUsuario(100, 7, QStringLiteral("V'W"), QStringLiteral("S"));
        // The quote is doubled inside the literal; the restricted SQL names the column as
        // GR.MARCA.
        QVERIFY2(sql.contains(QStringLiteral("GR.MARCA = 'V''W'")), qPrintable(sql));
        // No brand V'W exists, so an empty result from a query that runs shows the SQL stays
        // valid.
        QCOMPARE(Linhas(sql, {"EMPRESA"}), QList<QStringList>{});
        const QString aberta =
            f().BuscaRevendaMarcaUsuario(100, 0, QStringLiteral("V'W"), QStringLiteral("S"));
        // The open SQL, for user 0, quotes the brand the same way.
        QVERIFY2(aberta.contains(QStringLiteral("MARCA = 'V''W'")), qPrintable(aberta));
        QCOMPARE(Linhas(aberta, {"EMPRESA"}), QList<QStringList>{});
    }

    void theEntriesMenuOfAnotherDealershipNeedsItsGrant()
    {
        // Acts as user 7 of group 10; dialogos collects the messages the module would show.
        t->aplicacao->SetUsuario(7);
        t->aplicacao->SetGrupoUsu(10);
        t->dialogos.clear();
        // User 7 has no grant on menu 300 in 1.2, so the check fails with a single warning naming
        // the document 1234-A, dealership 1.2 and the menu path built from the names given.
        QVERIFY(!f().PermissaoMenuLancamentos(
            300, 1, 2, 1234, QStringLiteral("A"), QStringLiteral("título"),
            QStringLiteral("Contas a Receber"), QStringLiteral("título")));
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos.first().Kind, mtWarning);
        QCOMPARE(t->dialogos.first().Text,
                 QStringLiteral("Para consultar o título [1234-A] da revenda 1.2 é necessário ter "
                                "permissão no menu Financeiro > Lançamentos > Contas a Receber na "
                                "revenda do título."));

        t->dialogos.clear();
        // Menu 100 is granted to user 7 in 1.2, so the check passes and shows nothing.
        QVERIFY(f().PermissaoMenuLancamentos(
            100, 1, 2, 1234, QStringLiteral("A"), QStringLiteral("título"),
            QStringLiteral("Contas a Receber"), QStringLiteral("título")));
        QCOMPARE(t->dialogos.size(), 0);
    }
};

OMBRIL_TEST(TestListasUsuario)
#include "tst_ListasUsuario.moc"
