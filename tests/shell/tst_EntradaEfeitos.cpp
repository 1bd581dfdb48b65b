/*
 * Signs ANA in against a test server and checks what the sign-in leaves behind: the stamp in
 * GER_EMPRESA.BASE_PRODUCAO and the session properties that BuscaDadosRevenda fills. Each harness
 * takes SQL before the sign-in through Prepara and later through its server's Seed. It signs in
 * with EntraDigitando or login->LogaUsuario, then reads results through Valor and the messages it
 * collected through Textos. The stamp cases build a new harness each time in `t`. The dealership
 * rows share `carga`, which the first row to run builds and signs in, and the later rows reuse.
 */
#include "../session/SessaoTeste.h"
#include "EntradaTeste.h"

#include "TestRegistry.h"
#include "UAplicacao.h"

#include <QTest>

// What the sign-in leaves behind on the real server and in the session: the
// production stamp of the database, written at the first sign-in, and the
// dealership's 25 columns loaded into the session's properties.

namespace
{

// Every column of the dealership load at a plain value; each case then
// changes the columns it is about.
const QString kRevendaBase = QStringLiteral(
    "UPDATE GER_REVENDA SET RAZAO_SOCIAL = 'Matriz SA', CNPJ = '00000000000100', CLIENTE = 1, "
    "REVENDA_MONTADORA = NULL, NOME_FANTASIA = 'Matriz', USA_NOME_FANTASIA_RODAPE = 'N', "
    "QDT_HORAS_DIF_SERVIDOR = 0, MARCA = 'FIAT', TIPO_MARCA = 'B', DIR_ARQUIVOS = NULL, "
    "DIR_ARQUIVOS_WEB = NULL, DIR_ARQUIVOS_EXPORTACAO = NULL, EXTENSAO_RELATORIO = 0, UF = 'RS', "
    "ESTPECAS_ST = 'N', IPI_VENDA = 'N', USA_PAF_ECF = 'N', HOMOLOGACAO = 'N', ID_NO_ICARROS = "
    "NULL, USA_NFCE = 'N', NFCE_ENDERECO = NULL, SISTEMA_SAT = 0, URL_VORN_DMS = NULL, "
    "DOWNLOAD_DOC_CNPJ_REVENDA = 'N' WHERE EMPRESA = 1 AND REVENDA = 1;");

// Matched only as a prefix through startsWith, so the shown warning may carry more text after this
// sentence.
const QString kAvisoBaseTeste =
    QStringLiteral("Esta base é proveniente de uma restauração de backup, o que caracteriza ser "
                   "uma base de testes.");

} // namespace

// `t` holds one harness per case and is dropped after each case. `carga` outlives single cases so
// that the sign-in and seeding happen once for all dealership rows.
class TestEntradaEfeitos : public QObject
{
    Q_OBJECT
    std::unique_ptr<TEntradaTeste> t;
    // The dealership load's cases share one server.
    std::unique_ptr<TEntradaTeste> carga;

private slots:
    // Resets only `t`, so each stamp case starts on a new server while `carga` keeps its session
    // between dealership rows.
    void cleanup() { t.reset(); }
    // The shared dealership harness goes only after every case has run.
    void cleanupTestCase() { carga.reset(); }

    // The stamp is the cipher form of "<database>-<Oracle user>" in upper
    // case, the connection's own names.
    void theProductionStamp_data()
    {
        // The stamp stored before the sign-in: an empty value means NULL, "ESTA" means this
        // connection's own stamp computed at run time, and any other text is stored as it stands.
        QTest::addColumn<QString>("gravada");
        // STATUS of user 7, the user the error log of the next case records for ANA.
        QTest::addColumn<QString>("status");
        // Whether exactly one message, the restored-backup warning, is expected.
        QTest::addColumn<bool>("aviso");
        QTest::newRow("first sign-in stamps the database") << ""
                                                           << "A" << false;
        QTest::newRow("this database") << "ESTA"
                                       << "A" << false;
        QTest::newRow("a restored copy") << "OUTRA"
                                         << "A" << true;
        // A mismatched stamp alone is not enough: with status 'I' no warning is expected.
        QTest::newRow("a restored copy, user not active in status") << "OUTRA"
                                                                    << "I" << false;
    }
    void theProductionStamp()
    {
        QFETCH(QString, gravada);
        QFETCH(QString, status);
        QFETCH(bool, aviso);
        t = std::make_unique<TEntradaTeste>();
        // Applied before the sign-in so the status rule is in force when the stamp is compared.
        QVERIFY(t->Prepara(
            QStringLiteral("UPDATE GER_USUARIO SET STATUS = '%1' WHERE USUARIO = 7;").arg(status)));
        // Built from the session's connection names after Prepara, before anyone signs in, so the
        // expected stamp matches what the sign-in computes.
        const QString marca =
            DLL_Cript((Aplicacao->DataBase() + u'-' + Aplicacao->UsuarioOracle()).toUpper());
        // Makes sure the stamp comes from a real database name.
        QVERIFY(!Aplicacao->DataBase().isEmpty());
        // Worked case: "ESTA" becomes `marca`, while "OUTRA" and the empty value pass through
        // unchanged.
        const QString antes = gravada == u"ESTA" ? marca : gravada;
        // The empty value is written as SQL NULL and anything else is quoted, e.g. OUTRA becomes
        // 'OUTRA'.
        QVERIFY(t->servidor->Seed(
            QStringLiteral("UPDATE GER_EMPRESA SET BASE_PRODUCAO = %1 WHERE EMPRESA = 1;")
                .arg(antes.isEmpty() ? QStringLiteral("NULL") : u'\'' + antes + u'\'')));
        // On failure, prints every collected message so the refusal's reason is visible.
        QVERIFY2(t->EntraDigitando(QStringLiteral("ANA"), kSenhaTeste),
                 qPrintable(t->Textos().join(u'\n')));
        // Written once, by the first sign-in; never overwritten.
        QCOMPARE(t->Valor(QStringLiteral("select BASE_PRODUCAO from GER_EMPRESA where EMPRESA = "
                                         "1"))
                     .toString(),
                 antes.isEmpty() ? marca : antes);
        // Any extra message fails the case, not only a missing warning.
        const QStringList textos = t->Textos();
        QCOMPARE(textos.size(), aviso ? 1 : 0);
        if (aviso)
            QVERIFY2(textos.first().startsWith(kAvisoBaseTeste), qPrintable(textos.first()));
        // Only company 1 carries the stamp.
        QCOMPARE(t->Valor(QStringLiteral("select count(BASE_PRODUCAO) from GER_EMPRESA where "
                                         "EMPRESA = 2"))
                     .toInt(),
                 0);
    }

    // The stamp that the database refuses to store does not keep the user
    // out: the sign-in goes on, this database counts as production, and
    // the refusal is in the error log.
    void aStampThatCannotBeWrittenIsLogged()
    {
        // A new server, so the trigger below affects only this case.
        t = std::make_unique<TEntradaTeste>();
        // Aborts every update of BASE_PRODUCAO with the text 'marca recusada', which the last
        // check looks for in the log.
        QVERIFY(t->Prepara(QStringLiteral(
            "CREATE TRIGGER TR_RECUSA_MARCA BEFORE UPDATE OF BASE_PRODUCAO ON GER_EMPRESA "
            "BEGIN SELECT RAISE(ABORT, 'marca recusada'); END;")));
        QVERIFY2(t->EntraDigitando(QStringLiteral("ANA"), kSenhaTeste),
                 qPrintable(t->Textos().join(u'\n')));
        // The refused write produces no message for the person signing in.
        QVERIFY2(t->Textos().isEmpty(), qPrintable(t->Textos().join(u'\n')));
        // count() skips NULLs, so 0 means no company received a stamp.
        QCOMPARE(t->Valor(QStringLiteral("select count(BASE_PRODUCAO) from GER_EMPRESA")).toInt(),
                 0);
        // Exactly one log row: the refusal is logged once.
        QCOMPARE(t->Valor(QStringLiteral("select count(*) from GER_LOG_ERRO")).toInt(), 1);
        // Joins the columns with '|' into one string: form udmGeral, the message, user 7, company
        // 1, dealership 1 and VORN_DMS 'N'.
        QCOMPARE(t->Valor(QStringLiteral("select FORMULARIO || '|' || MENSAGEM || '|' || USUARIO "
                                         "|| '|' || EMPRESA || '|' || REVENDA || '|' || VORN_DMS "
                                         "from GER_LOG_ERRO"))
                     .toString(),
                 QStringLiteral("udmGeral|Não foi possível gravar a marca de base de produção "
                                "(BASE_PRODUCAO) da empresa 1.|7|1|1|N"));
        // The database's own error text is kept in EMESSAGE.
        const QString erro =
            t->Valor(QStringLiteral("select EMESSAGE from GER_LOG_ERRO")).toString();
        QVERIFY2(erro.contains(QLatin1String("marca recusada")), qPrintable(erro));
    }

    // Each row gives the columns set on top of kRevendaBase, the session property to read, its
    // expected value, and the Usa_FordSEIS value set before the load.
    void theDealershipLoad_data()
    {
        QTest::addColumn<QString>("colunas");
        QTest::addColumn<QString>("propriedade");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("fordAntes");
        // fordAntes defaults to false, so only the Ford rows need to pass it.
        const auto linha = [](const char *nome, const QString &colunas, const char *propriedade,
                              const QVariant &valor, bool fordAntes = false) {
            QTest::newRow(nome) << colunas << QString::fromLatin1(propriedade) << valor
                                << fordAntes;
        };
        linha("CNPJ", "CNPJ = '12345678000199'", "CNPJ", QStringLiteral("12345678000199"));
        linha("CLIENTE", "CLIENTE = 4711", "ClienteRevenda", 4711);
        linha("REVENDA_MONTADORA", "REVENDA_MONTADORA = '0421'", "RevendaMontadora",
              QStringLiteral("0421"));
        linha("RAZAO_SOCIAL", "RAZAO_SOCIAL = 'Veiculos do Sul SA'", "RazaoSocial",
              QStringLiteral("Veiculos do Sul SA"));
        linha("NOME_FANTASIA", "NOME_FANTASIA = 'Sul Veiculos'", "NomeFantasia",
              QStringLiteral("Sul Veiculos"));
        // 'S' picks NOME_FANTASIA ('Matriz' in the base). 'N' and NULL both give RAZAO_SOCIAL
        // ('Matriz SA').
        linha("footer: trade name", "USA_NOME_FANTASIA_RODAPE = 'S'", "RevendaRodape",
              QStringLiteral("Matriz"));
        linha("footer: legal name", "USA_NOME_FANTASIA_RODAPE = 'N'", "RevendaRodape",
              QStringLiteral("Matriz SA"));
        linha("footer: null", "USA_NOME_FANTASIA_RODAPE = NULL", "RevendaRodape",
              QStringLiteral("Matriz SA"));
        // Ahead of the server: the server's date may be in the next month.
        linha("QDT_HORAS_DIF_SERVIDOR", "QDT_HORAS_DIF_SERVIDOR = 3", "QtdHorasDifServidor", 3);
        linha("MARCA", "MARCA = 'CHEV'", "Marca", QStringLiteral("CHEV"));
        // The brand 'LX' is read back as 'TOYO'.
        linha("MARCA LX", "MARCA = 'LX'", "Marca", QStringLiteral("TOYO"));
        // MASS, FEND and VALT turn MostrarAGCO on; CHEV leaves it off.
        linha("AGCO: MASS", "MARCA = 'MASS'", "MostrarAGCO", true);
        linha("AGCO: FEND", "MARCA = 'FEND'", "MostrarAGCO", true);
        linha("AGCO: VALT", "MARCA = 'VALT'", "MostrarAGCO", true);
        linha("AGCO: other", "MARCA = 'CHEV'", "MostrarAGCO", false);
        linha("TIPO_MARCA", "TIPO_MARCA = 'C'", "TipoMarca", QStringLiteral("C"));
        linha("DIR_ARQUIVOS", "DIR_ARQUIVOS = 'arquivos/'", "DirArquivos",
              QStringLiteral("arquivos/"));
        linha("DIR_ARQUIVOS_WEB", "DIR_ARQUIVOS_WEB = 'web/'", "DirArquivosWeb",
              QStringLiteral("web/"));
        linha("DIR_ARQUIVOS_EXPORTACAO", "DIR_ARQUIVOS_EXPORTACAO = 'exporta/'",
              "DirArquivosExportacao", QStringLiteral("exporta/"));
        // The code 1 maps to ".pdf" and 0 maps to ".rpf".
        linha("EXTENSAO_RELATORIO 1", "EXTENSAO_RELATORIO = 1", "Extensao_agendaProc",
              QStringLiteral(".pdf"));
        linha("EXTENSAO_RELATORIO 0", "EXTENSAO_RELATORIO = 0", "Extensao_agendaProc",
              QStringLiteral(".rpf"));
        linha("UF", "UF = 'SC'", "UFRevenda", QStringLiteral("SC"));
        linha("ESTPECAS_ST", "ESTPECAS_ST = 'S'", "Regime_Pecas_ST", true);
        linha("IPI_VENDA", "IPI_VENDA = 'S'", "Tributa_IPI_Pecas", true);
        linha("USA_PAF_ECF", "USA_PAF_ECF = 'S'", "UsaPAFECF", true);
        linha("HOMOLOGACAO", "HOMOLOGACAO = 'S'", "Homologacao", true);
        // Only whether ID_NO_ICARROS is set matters: any value gives true and NULL gives false.
        linha("ID_NO_ICARROS set", "ID_NO_ICARROS = '991'", "IntegraICarros", true);
        linha("ID_NO_ICARROS null", "ID_NO_ICARROS = NULL", "IntegraICarros", false);
        linha("USA_NFCE", "USA_NFCE = 'S'", "UsaNFCe", true);
        linha("NFCE_ENDERECO", "NFCE_ENDERECO = 'http://nfce.exemplo/mid'", "UrlMidClient",
              QStringLiteral("http://nfce.exemplo/mid"));
        linha("SISTEMA_SAT", "SISTEMA_SAT = 2", "SistemaSAT", 2);
        linha("URL_VORN_DMS", "URL_VORN_DMS = 'https://web.exemplo/VornDMSPrincipal/x'",
              "URLVornDMS", QStringLiteral("https://web.exemplo/VornDMSPrincipal/x"));
        // In this row both "VornDMSPrincipal" segments of the URL come back as "VornDMS" in
        // APIVornDMS.
        linha("API from URL_VORN_DMS",
              "URL_VORN_DMS = 'https://web.exemplo/VornDMSPrincipal/VornDMSPrincipal'",
              "APIVornDMS", QStringLiteral("https://web.exemplo/VornDMS/VornDMS"));
        linha("DOWNLOAD_DOC_CNPJ_REVENDA", "DOWNLOAD_DOC_CNPJ_REVENDA = 'S'",
              "DownloadDocCnpjRevenda", true);
        // OmbrilVW is true for VW of kind A and for AUDI of kind B, and false for VW of kind B.
        linha("VW of kind A", "MARCA = 'VW', TIPO_MARCA = 'A'", "OmbrilVW", true);
        linha("VW of kind B", "MARCA = 'VW', TIPO_MARCA = 'B'", "OmbrilVW", false);
        linha("AUDI", "MARCA = 'AUDI', TIPO_MARCA = 'B'", "OmbrilVW", true);
        // FORD takes its value from FOR_PARAMETRO.UTILIZA_FORDSEIS, which is seeded 'S'. Other
        // brands keep the value set before the load, true or false.
        linha("Ford asks its switch", "MARCA = 'FORD'", "Usa_FordSEIS", true);
        linha("another brand leaves it", "MARCA = 'CHEV'", "Usa_FordSEIS", true, true);
        linha("another brand leaves it off", "MARCA = 'CHEV'", "Usa_FordSEIS", false, false);
    }
    void theDealershipLoad()
    {
        QFETCH(QString, colunas);
        QFETCH(QString, propriedade);
        QFETCH(QVariant, valor);
        QFETCH(bool, fordAntes);
        // Only the first row to run builds the server. Later rows find `carga` set and go straight
        // to their own columns.
        if (!carga) {
            // One server for every case: ANA, who may work on another
            // processing date, signs in on the command line's road, and the
            // dealership uses the Ford integration.
            carga = std::make_unique<TEntradaTeste>();
            // GER_MARCA lists every brand the rows set, and FOR_PARAMETRO is the switch that the
            // FORD row reads.
            QVERIFY(carga->Prepara(QStringLiteral(
                "INSERT INTO GER_MARCA (MARCA) VALUES ('FIAT'), ('CHEV'), ('LX'), ('MASS'), "
                "('FEND'), ('VALT'), ('VW'), ('AUDI'), ('FORD');"
                "INSERT INTO GER_FUNCAO (FUNCAO, DES_FUNCAO) VALUES (247, 'Data');"
                "INSERT INTO GER_FUNCAO_USUARIO (FUNCAO, USUARIO) VALUES (247, 7);"
                "INSERT INTO FOR_PARAMETRO (EMPRESA, REVENDA, UTILIZA_FORDSEIS) VALUES (1, 1, "
                "'S');")));
            QVERIFY(carga->login->LogaUsuario(QStringLiteral("ANA"), kSenhaTeste, {}, {}, {}, {}));
            // The loads keep the sign-in's processing date while the server's
            // clock moves on, maybe into the next month (the dealership's
            // hours may take it there too): the stock closed the month
            // before holds for both.
            QVERIFY(
                carga->servidor->Seed(EncerramentoAntesDe(Aplicacao->DataProcessamento().date())));
        }
        // kRevendaBase runs first so that columns changed by an earlier row go back to plain
        // values. Then only this row's columns change, e.g. "MARCA = 'LX'" leaves every other
        // column at its base value.
        QVERIFY(carga->servidor->Seed(
            kRevendaBase + QStringLiteral("UPDATE GER_REVENDA SET %1 WHERE EMPRESA = 1 AND "
                                          "REVENDA = 1;")
                               .arg(colunas)));
        // Set before the load so the non-Ford rows can show that the load leaves the value as they
        // found it.
        Aplicacao->SetUsa_FordSEIS(fordAntes);
        // Reloads the dealership into the running session. On failure, prints the collected
        // messages.
        QVERIFY2(Aplicacao->BuscaDadosRevenda(true), qPrintable(carga->Textos().join(u'\n')));
        // Reads the named property from the session and compares it as a QVariant against the
        // row's value.
        QCOMPARE(sessaoteste::Propriedade(*Aplicacao, propriedade), valor);
    }
};

OMBRIL_TEST(TestEntradaEfeitos)
#include "tst_EntradaEfeitos.moc"
