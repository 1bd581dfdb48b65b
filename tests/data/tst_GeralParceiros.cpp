/*
 * Exercises the general data module's partner calls against a seeded database: the salesman CPF
 * lookup, a portal opened on a proposal, a bank dashboard and referral page, and the shell opener.
 * A recording TNavegador subclass is installed before the fixture is built and uninstalled after
 * it is released, and init empties its lists so each row sees only its own call. Each test checks
 * the call's return value, the message left in its text out-parameter, and what the recorder
 * captured: a started program with its arguments, or an address handed to the desktop.
 */
#include "GeralTeste.h"

#include "TNavegador.h"
#include "TestRegistry.h"

#include <QTest>

// The partners' web pages: the addresses opened for the dealership's
// configuration on the real application server; the browser and the
// desktop's opener are a stand-in that records what would open.

namespace
{

// Dealership 1: the portal and the lead page in use; 2: both configured
// with a local file; 3: the portal switched off, no lead page.
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, WS_CAPTURA_LEADS_ITAU)
    VALUES (1, 1, 'https://Leads.Exemplo/Parceiro/Captura-Lead.html');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, WS_CAPTURA_LEADS_ITAU)
    VALUES (1, 2, 'file:///tmp/captura-lead.html');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA) VALUES (1, 3);
INSERT INTO VEI_PARAMETRO (EMPRESA, REVENDA, USA_INTEGRACAO_AVONALE, URL_AVONALE)
    VALUES (1, 1, 'S', 'https://fi.exemplo');
INSERT INTO VEI_PARAMETRO (EMPRESA, REVENDA, USA_INTEGRACAO_AVONALE, URL_AVONALE)
    VALUES (1, 2, 'S', 'file:///tmp/fi');
INSERT INTO VEI_PARAMETRO (EMPRESA, REVENDA, USA_INTEGRACAO_AVONALE, URL_AVONALE)
    VALUES (1, 3, 'N', 'https://fi.exemplo');
INSERT INTO FAT_VENDEDOR (VENDEDOR, EMPRESA, REVENDA, CPF) VALUES (12, 1, 1, '1234567');
INSERT INTO FAT_VENDEDOR (VENDEDOR, EMPRESA, REVENDA, CPF) VALUES (13, 1, 1, '111.222.333-96');
INSERT INTO FAT_VENDEDOR (VENDEDOR, EMPRESA, REVENDA, CPF) VALUES (14, 1, 2, '11122233396');
)";

// Every expected portal address starts with this prefix, and each row adds only what follows the
// final "?". Its host is the portal URL seeded for dealership 1.
const char *const kPortal = "https://fi.exemplo/IntegracaoDMS.aspx?ReturnUrl="
                            "IntegracaoDMSInciarIntegracaoForm.aspx?";
// Set on the application in initTestCase. The dashboard reads it from there; the portal and
// referral tests pass it as an argument.
const char *const kCnpj = "12.345.678/0001-90";

// Records what would start or open.
class TNavegadorTeste : public TNavegador
{
public:
    // One program name per start, kept in the same order as argumentos so index 0 of each belongs
    // to the same call.
    QStringList programas;
    QList<QStringList> argumentos;
    // Addresses given to the desktop opener. The portal rows expect this list to stay empty, while
    // the dashboard, referral and shell rows expect only this list to be filled.
    QStringList enderecos;

protected:
    // The unnamed working-directory argument is ignored. Returning true makes the caller see a
    // successful start.
    bool Inicia(const QString &programa, const QString &, const QStringList &args) override
    {
        programas << programa;
        argumentos << args;
        return true;
    }
    // Returns true so the caller sees the address as opened.
    bool IniciaEndereco(const QString &endereco) override
    {
        enderecos << endereco;
        return true;
    }
};

} // namespace

class TestGeralParceiros : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;
    // A member, so the pointer given to Instala stays valid until cleanupTestCase passes nullptr.
    TNavegadorTeste navegador;

    // Valid only between initTestCase and cleanupTestCase, because the fixture owns the module.
    TdmGeral &g() { return *t->geral; }

private slots:
    void initTestCase()
    {
        // Installed before the fixture is built, so every opening made afterwards goes to the
        // recorder.
        TNavegador::Instala(&navegador);
        t = std::make_unique<TGeralTeste>();
        // Inicia runs the seed script, and a failure stops the whole case here.
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed)));
        t->CriaModulos();
        Aplicacao->SetCNPJ(QString::fromLatin1(kCnpj));
    }
    void cleanupTestCase()
    {
        // The fixture is released before the recorder is uninstalled, which is the reverse of the
        // setup order.
        t.reset();
        TNavegador::Instala(nullptr);
    }
    void init()
    {
        // The recorder lives across the whole case, so leftovers from an earlier row would break
        // the list comparisons.
        navegador.programas.clear();
        navegador.argumentos.clear();
        navegador.enderecos.clear();
    }

    void theSalesmansCpf_data()
    {
        QTest::addColumn<int>("revenda");
        QTest::addColumn<int>("vendedor");
        QTest::addColumn<qint64>("cpf");
        // Salesman 12 stores '1234567', giving 1234567. Salesman 13 stores '111.222.333-96',
        // giving the digits only: 11122233396. Salesman 14 belongs to dealership 2, so asking
        // under dealership 1 gives 0, as does the missing salesman 99.
        QTest::newRow("seven digits") << 1 << 12 << qint64(1234567);
        QTest::newRow("written form") << 1 << 13 << qint64(11122233396);
        QTest::newRow("other dealership") << 1 << 14 << qint64(0);
        QTest::newRow("unknown") << 1 << 99 << qint64(0);
    }
    void theSalesmansCpf()
    {
        QFETCH(int, revenda);
        QFETCH(int, vendedor);
        QFETCH(qint64, cpf);
        // The company is fixed at 1 for every row.
        QCOMPARE(g().BuscaCpfVendedor(1, revenda, vendedor), cpf);
    }

    void thePortalOpensOnTheProposal_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("revenda");
        QTest::addColumn<int>("vendedor");
        QTest::addColumn<int>("proposta");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("destino");
        const QString cnpj = QString::fromLatin1(kCnpj);
        const QString faltaTudo =
            QStringLiteral("Proposta, Cnpj da loja ou Cpf do vendedor não informado.");
        const QString faltaLoja = QStringLiteral("Cnpj da loja ou Cpf do vendedor não informado.");
        // Type "I" needs a proposal. With 55 it goes into Proposta; with 0, or with salesman 99
        // who has no CPF, the message names all three fields and nothing starts.
        QTest::newRow("I") << "I" << 1 << 13 << 55 << cnpj << ""
                           << "Proposta=55,cpf=11122233396,CnpjLoja=12.345.678/0001-90";
        QTest::newRow("I without proposal") << "I" << 1 << 13 << 0 << cnpj << faltaTudo << "";
        QTest::newRow("I without salesman") << "I" << 1 << 99 << 55 << cnpj << faltaTudo << "";
        // Type "S" accepts proposal 0 and still writes Proposta=0. Types M, OD and MD replace the
        // Proposta pair with their own flag and need only the store and the CPF.
        QTest::newRow("S") << "S" << 1 << 13 << 0 << cnpj << ""
                           << "Proposta=0,cpf=11122233396,CnpjLoja=12.345.678/0001-90";
        QTest::newRow("M") << "M" << 1 << 13 << 0 << cnpj << ""
                           << "monitoracao=true,cpf=11122233396,CnpjLoja=12.345.678/0001-90";
        QTest::newRow("OD") << "OD" << 1 << 13 << 0 << cnpj << ""
                            << "novodespachante=true,cpf=11122233396,CnpjLoja=12.345.678/0001-90";
        QTest::newRow("MD")
            << "MD" << 1 << 13 << 0 << cnpj << ""
            << "despachantemonitoracao=true,cpf=11122233396,CnpjLoja=12.345.678/0001-90";
        // Salesman 12's CPF 1234567 is left-padded with zeros to eleven digits, giving
        // 00001234567.
        QTest::newRow("seven-digit CPF padded")
            << "S" << 1 << 12 << 0 << cnpj << ""
            << "Proposta=0,cpf=00001234567,CnpjLoja=12.345.678/0001-90";
        QTest::newRow("M without store") << "M" << 1 << 13 << 0 << "" << faltaLoja << "";
        QTest::newRow("OD without salesman") << "OD" << 1 << 99 << 0 << cnpj << faltaLoja << "";
        // The store value is percent-encoded: & becomes %26, = becomes %3D and , becomes %2C. The
        // value therefore cannot split the comma-separated list.
        QTest::newRow("store with & and ,") << "S" << 1 << 13 << 0 << "12&x=1,y"
                                            << ""
                                            << "Proposta=0,cpf=11122233396,CnpjLoja=12%26x%3D1%2Cy";
        // An unknown type is rejected even when every other value is present.
        QTest::newRow("unknown type")
            << "X" << 1 << 13 << 55 << cnpj << "Tipo de integração não reconhecido: X."
            << "";
        // Dealership 3 has the integration flag 'N', so it is treated as having no URL even though
        // one is stored.
        QTest::newRow("portal off")
            << "S" << 3 << 13 << 0 << cnpj
            << "URL não informada. Verifique os parâmetros de veículos aba <F&&I Avonale>."
            << "";
        // Dealership 2's base is a file: URL and is refused. Salesman 14 belongs to that
        // dealership.
        QTest::newRow("file: base refused")
            << "S" << 2 << 14 << 0 << cnpj
            << "URL inválida. Verifique os parâmetros de veículos aba <F&&I Avonale>."
            << "";
    }
    void thePortalOpensOnTheProposal()
    {
        QFETCH(QString, tipo);
        QFETCH(int, revenda);
        QFETCH(int, vendedor);
        QFETCH(int, proposta);
        QFETCH(QString, cnpj);
        QFETCH(QString, mensagem);
        QFETCH(QString, destino);
        // Pre-filled, so a success is seen to clear it to empty rather than leave it untouched.
        QString texto = QStringLiteral("anterior");
        // The returned bool is true exactly when no message is expected.
        QCOMPARE(g().IntegracaoFIAvonale(tipo, cnpj, vendedor, 1, revenda, proposta, true, texto),
                 mensagem.isEmpty());
        QCOMPARE(texto, mensagem);
        if (destino.isEmpty()) {
            QVERIFY(navegador.programas.isEmpty());
            return;
        }
        const QString endereco = QString::fromLatin1(kPortal) + destino;
        // The portal is started once as a program with the full address as its only argument, and
        // never through the desktop opener.
        QCOMPARE(navegador.programas, QStringList(QStringLiteral("chrome.exe")));
        QCOMPARE(navegador.argumentos.value(0), QStringList(endereco));
        QVERIFY(navegador.enderecos.isEmpty());
    }

    void theBanksDashboard_data()
    {
        QTest::addColumn<int>("revenda");
        QTest::addColumn<int>("usuario");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("endereco");
        // Dealership 1's seeded lead address comes back lower-cased, with its page swapped for the
        // dashboard page. Both CNPJ parameters carry the application's CNPJ.
        const QString base = QStringLiteral("https://leads.exemplo/parceiro/dashboard-cross.html?"
                                            "&CNPJPDV=12.345.678/0001-90"
                                            "&CNPJCORBAN=12.345.678/0001-90&Usuario=");
        // User 5 is expected as GERENTE, and user 0 as MASTER.
        QTest::newRow("manager, upper-case address lowered")
            << 1 << 5 << "" << base + QStringLiteral("GERENTE");
        QTest::newRow("no user") << 1 << 0 << "" << base + QStringLiteral("MASTER");
        // Dealership 3 has no lead page, and dealership 2's file: page is refused; in both cases
        // nothing is opened.
        QTest::newRow("no lead page")
            << 3 << 5
            << "URL não informada. Verifique no cadastro de empresas/revendas aba <iCarros/Itaú> "
               "campo \"URL Captura de Leads\"."
            << "";
        QTest::newRow("file: base refused")
            << 2 << 5
            << "URL inválida. Verifique no cadastro de empresas/revendas aba <iCarros/Itaú> "
               "campo \"URL Captura de Leads\"."
            << "";
    }
    void theBanksDashboard()
    {
        QFETCH(int, revenda);
        QFETCH(int, usuario);
        QFETCH(QString, mensagem);
        QFETCH(QString, endereco);
        QString texto = QStringLiteral("anterior");
        QCOMPARE(g().IntegracaoItauPainelDeControle(1, revenda, usuario, texto),
                 mensagem.isEmpty());
        QCOMPARE(texto, mensagem);
        // The dashboard goes through the desktop opener only, never as a started program.
        QCOMPARE(navegador.enderecos, endereco.isEmpty() ? QStringList() : QStringList(endereco));
        QVERIFY(navegador.programas.isEmpty());
    }

    void aReferralToTheBank_data()
    {
        QTest::addColumn<int>("revenda");
        QTest::addColumn<QString>("dms");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<qint64>("cpf");
        QTest::addColumn<QDate>("nascimento");
        QTest::addColumn<int>("ano");
        QTest::addColumn<QString>("endereco");
        // Unlike the dashboard, the referral keeps the seeded lead address with its original case.
        const QString base = QStringLiteral("https://Leads.Exemplo/Parceiro/Captura-Lead.html");
        // The space in the name becomes %20, the birth date is written as dd/MM/yyyy, and the
        // eleven-digit CPF is sent as it is.
        QTest::newRow("every value")
            << 1 << "VORN"
            << "Ana Lima" << qint64(11122233396) << QDate(1990, 1, 31) << 2020
            << base + QStringLiteral("?DMS=VORN&CNPJPDV=12.345.678/0001-90&Municipio=Lajeado"
                                     "&UF=RS&CPF=11122233396&Nome=Ana%20Lima"
                                     "&DataNascimento=31/01/1990&Placa=ABC1D23&Ano=2020");
        // An empty DMS, a null birth date and year 0 leave out DMS, DataNascimento and Ano. The
        // CPF is padded to 00001234567, and the space, &, # and ? in the name are percent-encoded.
        QTest::newRow("no DMS, an & in the name, a short CPF")
            << 1 << ""
            << "Ana & Bia #1?" << qint64(1234567) << QDate() << 0
            << base + QStringLiteral("?CNPJPDV=12.345.678/0001-90&Municipio=Lajeado&UF=RS"
                                     "&CPF=00001234567&Nome=Ana%20%26%20Bia%20%231%3F"
                                     "&Placa=ABC1D23");
        // The call returns nothing, so these rows only check that nothing reached the opener.
        QTest::newRow("no lead page") << 3 << "VORN"
                                      << "Ana" << qint64(0) << QDate() << 0 << "";
        QTest::newRow("file: base refused") << 2 << "VORN"
                                            << "Ana" << qint64(0) << QDate() << 0 << "";
    }
    void aReferralToTheBank()
    {
        QFETCH(int, revenda);
        QFETCH(QString, dms);
        QFETCH(QString, nome);
        QFETCH(qint64, cpf);
        QFETCH(QDate, nascimento);
        QFETCH(int, ano);
        QFETCH(QString, endereco);
        // Besides company and dealership, only the DMS, CNPJ, city, state, CPF, name, birth date,
        // year and plate appear in the expected addresses. The other arguments are empty or fixed.
        g().IndiqueItau(1, revenda, dms, QString(), QString(), QString::fromLatin1(kCnpj),
                        QString(), QString(), QString(), QStringLiteral("Lajeado"),
                        QStringLiteral("RS"), cpf, nome, QString(), QString(), nascimento,
                        QDate(1899, 12, 30), QStringLiteral("S"), ano, QString(), QString(),
                        QString(), QStringLiteral("ABC1D23"));
        QCOMPARE(navegador.enderecos, endereco.isEmpty() ? QStringList() : QStringList(endereco));
    }

    void onlyWebAddressesReachTheDesktop_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<bool>("aberto");
        // Only http and https addresses are handed on. file:, a bare program name, javascript: and
        // an empty string return false.
        QTest::newRow("https") << "https://a.exemplo/x?y=1" << true;
        QTest::newRow("http") << "http://a.exemplo/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("program") << "calc.exe" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyWebAddressesReachTheDesktop()
    {
        QFETCH(QString, comando);
        QFETCH(bool, aberto);
        QCOMPARE(g().ExecutaShell(comando), aberto);
        // An accepted address reaches the opener unchanged, exactly once.
        QCOMPARE(navegador.enderecos, aberto ? QStringList(comando) : QStringList());
    }
};

OMBRIL_TEST(TestGeralParceiros)
#include "tst_GeralParceiros.moc"
