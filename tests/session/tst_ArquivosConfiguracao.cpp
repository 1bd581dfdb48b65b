#include "EInOutError.h"
#include "SessaoTeste.h"
#include "TMessageDialogService.h"
#include "TestRegistry.h"
#include "UAplicacao.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

#include <optional>

using namespace sessaoteste;

// "ConexaoCliente.dat", "senhabd.dat" and "memoria.txt" as the start-up
// reads them. Each case writes the file into a fresh server folder and reads
// it with AbriArqDat.
class TestArquivoConexaoCliente : public QObject
{
    Q_OBJECT

    std::optional<TMessageDialog> mostrado;

    TMessageDialogService::ScopedResponder RegistraDialogos()
    {
        return TMessageDialogService::ScopedResponder([this](const TMessageDialog &d) {
            mostrado = d;
            return mrOk;
        });
    }

private slots:
    void init() { mostrado.reset(); }

    // One setting read from a file: (file text, property, expected value).
    // Every file is read twice, with LF and with CR LF line ends.
    void regrasDasChaves_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("propriedade");
        QTest::addColumn<QVariant>("esperado");

        const QString mais20 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        const QString texto160 = QString(160, u'u');

        QTest::newRow("BANCODADOS: every line overwrites")
            << "[BANCODADOS]=SQLSERVER\n[BANCODADOS]=DATASNAP"
            << "BancoDados" << QVariant("DATASNAP");
        QTest::newRow("BANCODADOS: trailing blanks kept")
            << "[BANCODADOS]=DATASNAP   "
            << "BancoDados" << QVariant("DATASNAP   ");
        QTest::newRow("BANCODADOS: cut to 20")
            << "[BANCODADOS]=" + mais20 << "BancoDados" << QVariant(mais20.left(20));
        QTest::newRow("key anywhere in the line") << "xx [BANCODADOS]=ORACLE"
                                                  << "BancoDados" << QVariant("ORACLE");
        QTest::newRow("comment line ignored") << "[BANCODADOS]=A\n//[BANCODADOS]=B"
                                              << "BancoDados" << QVariant("A");
        QTest::newRow("blanks before // make no comment") << "[BANCODADOS]=A\n  //[BANCODADOS]=B"
                                                          << "BancoDados" << QVariant("B");
        QTest::newRow("lower-case key matches nothing") << "[BANCODADOS]=A\n[bancodados]=B"
                                                        << "BancoDados" << QVariant("A");

        QTest::newRow("DATABASE: first wins") << "[DATABASE]=srvA\n[DATABASE]=srvB"
                                              << "DataBase" << QVariant("srvA");
        QTest::newRow("DATABASE: every entry listed in order")
            << "[DATABASE]=srvA\n[DATABASE]=srvB"
            << "lstServers" << QVariant(QStringList{"srvA", "srvB"});
        QTest::newRow("DATABASE: cut to 100")
            << "[DATABASE]=" + texto160 << "DataBase" << QVariant(texto160.left(100));
        QTest::newRow("DATABASE: server entry cut to 150")
            << "[DATABASE]=" + texto160 << "lstServers"
            << QVariant(QStringList{texto160.left(150)});
        QTest::newRow("no DATABASE: empty host") << "[BANCODADOS]=DATASNAP"
                                                 << "DataBase" << QVariant("");
        QTest::newRow("no DATABASE: default port") << "[BANCODADOS]=DATASNAP"
                                                   << "Porta" << QVariant("211");
        QTest::newRow("no DATABASE: no server entry") << "[BANCODADOS]=DATASNAP"
                                                      << "lstServers" << QVariant(QStringList{});

        const QString redirecionador = QStringLiteral("[DATABASE]=AUXILIAR:srv01:212");
        QTest::newRow("redirector: host") << redirecionador << "DataBase" << QVariant("srv01");
        QTest::newRow("redirector: port") << redirecionador << "Porta" << QVariant("212");
        QTest::newRow("redirector: server entry")
            << redirecionador << "lstServers" << QVariant(QStringList{"AUXILIAR:srv01:212"});
        QTest::newRow("redirector: port trimmed") << "[DATABASE]=AUXILIAR:srv01: 212 "
                                                  << "Porta" << QVariant("212");
        QTest::newRow("redirector overwrites an earlier host")
            << "[DATABASE]=srvA\n" + redirecionador << "DataBase" << QVariant("srv01");
        QTest::newRow("redirector after a host: both listed")
            << "[DATABASE]=srvA\n" + redirecionador << "lstServers"
            << QVariant(QStringList{"srvA", "AUXILIAR:srv01:212"});
        QTest::newRow("redirector without port: host empty") << "[DATABASE]=AUXILIAR:srv01"
                                                             << "DataBase" << QVariant("");
        QTest::newRow("redirector without port: port holds the host")
            << "[DATABASE]=AUXILIAR:srv01"
            << "Porta" << QVariant("srv01");

        QTest::newRow("ESPELHADO: first wins") << "[ESPELHADO]=e1\n[ESPELHADO]=e2"
                                               << "Espelhado" << QVariant("e1");
        QTest::newRow("DESENVOLVIMENTO: first wins") << "[DESENVOLVIMENTO]=d1\n[DESENVOLVIMENTO]=d2"
                                                     << "Desenvolvimento" << QVariant("d1");
        QTest::newRow("URL_AZURE: first wins") << "[URL_AZURE]=https://a\n[URL_AZURE]=https://b"
                                               << "URLAzure" << QVariant("https://a");
        QTest::newRow("URL_AZURE: cut to 150")
            << "[URL_AZURE]=" + texto160 << "URLAzure" << QVariant(texto160.left(150));

        QTest::newRow("AutenticaVornDMS: True") << "[AutenticaVornDMS]=True"
                                                << "AutenticaVornDMS" << QVariant(true);
        QTest::newRow("AutenticaVornDMS: lower case is false")
            << "[AutenticaVornDMS]=true"
            << "AutenticaVornDMS" << QVariant(false);
        QTest::newRow("AutenticaVornDMS: after URL_AZURE still read")
            << "[URL_AZURE]=https://a\n[AutenticaVornDMS]=True"
            << "AutenticaVornDMS" << QVariant(true);
        QTest::newRow("URL_API_VORN: every line overwrites")
            << "[URL_API_VORN]=https://x\n[URL_API_VORN]=https://y"
            << "URL_API_VORN" << QVariant("https://y");
        QTest::newRow("URL_API_VORN: after URL_AZURE still read")
            << "[URL_AZURE]=https://a\n[URL_API_VORN]=https://api"
            << "URL_API_VORN" << QVariant("https://api");

        QTest::newRow("REDIRECIONADOR overwrites") << "[REDIRECIONADOR]=N\n[REDIRECIONADOR]=S"
                                                   << "Redirecionador" << QVariant("S");
        QTest::newRow("USUARIO_ORACLE overwrites") << "[USUARIO_ORACLE]=dms"
                                                   << "UsuarioOracle" << QVariant("dms");
        QTest::newRow("TEMPO_LOCK number") << "[TEMPO_LOCK]=30"
                                           << "TempoLock" << QVariant(30);
        QTest::newRow("TEMPO_LOCK negative") << "[TEMPO_LOCK]=-5"
                                             << "TempoLock" << QVariant(-5);
        QTest::newRow("TEMPO_LOCK not a number") << "[TEMPO_LOCK]=abc"
                                                 << "TempoLock" << QVariant(-1);
        QTest::newRow("TEMPO_LOCK empty") << "[TEMPO_LOCK]="
                                          << "TempoLock" << QVariant(-1);
        QTest::newRow("LOGINPADRAO") << "[LOGINPADRAO]=ADM"
                                     << "LoginPadrao" << QVariant("ADM");
        QTest::newRow("SENHAPADRAO") << "[SENHAPADRAO]=x1"
                                     << "SenhaPadrao" << QVariant("x1");
        QTest::newRow("one line, two keys: LOGINPADRAO") << "[LOGINPADRAO][SENHAPADRAO]=z"
                                                         << "LoginPadrao" << QVariant("z");
        QTest::newRow("one line, two keys: SENHAPADRAO") << "[LOGINPADRAO][SENHAPADRAO]=z"
                                                         << "SenhaPadrao" << QVariant("z");
        QTest::newRow("DIRATUALIZACAO") << "[DIRATUALIZACAO]=/upd"
                                        << "DirAtualizacao" << QVariant("/upd");
        QTest::newRow("DIRATUALIZACAOSCRIPT is not DIRATUALIZACAO")
            << "[DIRATUALIZACAOSCRIPT]=/scr"
            << "DirAtualizacao" << QVariant("");
        QTest::newRow("DIRATUALIZACAOSCRIPT") << "[DIRATUALIZACAOSCRIPT]=/scr"
                                              << "DirAtualizacaoScript" << QVariant("/scr");
        QTest::newRow("EDITOR overwrites") << "[EDITOR]=vi\n[EDITOR]=nano"
                                           << "EditorPadrao" << QVariant("nano");
        QTest::newRow("EDITOR without = takes the line") << "[EDITOR]"
                                                         << "EditorPadrao" << QVariant("[EDITOR]");
        QTest::newRow("MODULO_DANFE") << "[MODULO_DANFE]=danfe"
                                      << "ModuloDanfe" << QVariant("danfe");
        QTest::newRow("NAVEGADOR") << "[NAVEGADOR]=firefox"
                                   << "NavegadorPadrao" << QVariant("firefox");

        QTest::newRow("FIREBIRD nao") << "[USUARIOPADRAOFIREBIRD]=nao"
                                      << "UsuarioPadraoFirebird" << QVariant(false);
        QTest::newRow("FIREBIRD NAO_USA: three characters")
            << "[USUARIOPADRAOFIREBIRD]=NAO_USA"
            << "UsuarioPadraoFirebird" << QVariant(false);
        QTest::newRow("FIREBIRD SIM") << "[USUARIOPADRAOFIREBIRD]=SIM"
                                      << "UsuarioPadraoFirebird" << QVariant(true);
        QTest::newRow("FIREBIRD blank first: ' na'") << "[USUARIOPADRAOFIREBIRD]= nao"
                                                     << "UsuarioPadraoFirebird" << QVariant(true);
        QTest::newRow("FIREBIRD missing") << "[BANCODADOS]=X"
                                          << "UsuarioPadraoFirebird" << QVariant(true);

        QTest::newRow("MEMORIA 90") << "[MEMORIA]=90"
                                    << "PctMaxMemoriaUsada" << QVariant(90);
        QTest::newRow("MEMORIA 10") << "[MEMORIA]=10"
                                    << "PctMaxMemoriaUsada" << QVariant(10);
        QTest::newRow("MEMORIA 9 below 10") << "[MEMORIA]=9"
                                            << "PctMaxMemoriaUsada" << QVariant(85);
        QTest::newRow("MEMORIA 5") << "[MEMORIA]=5"
                                   << "PctMaxMemoriaUsada" << QVariant(85);
        QTest::newRow("MEMORIA abc") << "[MEMORIA]=abc"
                                     << "PctMaxMemoriaUsada" << QVariant(85);

        QTest::newRow("IDIOMA trimmed") << "[IDIOMA]= 2 "
                                        << "Idioma" << QVariant(2);
        QTest::newRow("IDIOMA not a number: Portuguese") << "[IDIOMA]=es"
                                                         << "Idioma" << QVariant(1);
    }
    void regrasDasChaves()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, propriedade);
        QFETCH(QVariant, esperado);

        for (const QString &fim : {QStringLiteral("\n"), QStringLiteral("\r\n")}) {
            AmbienteSessao ambiente;
            QString conteudo = arquivo;
            conteudo.replace(u'\n', fim);
            QVERIFY(EscreveArquivo(ambiente.Caminho("ConexaoCliente.dat"),
                                   conteudo.toUtf8() + fim.toUtf8()));

            TAplicacao aplicacao;
            aplicacao.SetLocalServidor(ambiente.Pasta());
            QVERIFY(aplicacao.AbriArqDat());
            const QVariant lido = propriedade == u"lstServers"
                                      ? QVariant(aplicacao.lstServers.Items())
                                      : Propriedade(aplicacao, propriedade);
            if (lido != esperado)
                qWarning() << "line end" << fim.toUtf8().toHex() << "read" << lido;
            QCOMPARE(lido, esperado);
        }
    }

    // Line ends of every kind, and a last line without one.
    void fimDeLinhaMisto()
    {
        AmbienteSessao ambiente;
        QVERIFY(EscreveArquivo(
            ambiente.Caminho("ConexaoCliente.dat"),
            "[BANCODADOS]=DATASNAP\r[DATABASE]=srv\r\n[REDIRECIONADOR]=S\n[EDITOR]=ed"));
        TAplicacao aplicacao;
        aplicacao.SetLocalServidor(ambiente.Pasta());
        QVERIFY(aplicacao.AbriArqDat());
        QCOMPARE(aplicacao.BancoDados(), QStringLiteral("DATASNAP"));
        QCOMPARE(aplicacao.DataBase(), QStringLiteral("srv"));
        QCOMPARE(aplicacao.Redirecionador(), QStringLiteral("S"));
        QCOMPARE(aplicacao.EditorPadrao(), QStringLiteral("ed"));
    }

    // Reading starts from an empty host, port and mirror, whatever the
    // session held before.
    void leituraRecomecaHostPorta()
    {
        AmbienteSessao ambiente;
        QVERIFY(EscreveArquivo(ambiente.Caminho("ConexaoCliente.dat"), "[DATABASE]=novo\n"));
        TAplicacao aplicacao;
        aplicacao.SetDataBase(QStringLiteral("antigo"));
        aplicacao.SetPorta(QStringLiteral("999"));
        aplicacao.SetEspelhado(QStringLiteral("esp"));
        aplicacao.SetUsuarioPadraoFirebird(false);
        aplicacao.SetLocalServidor(ambiente.Pasta());
        QVERIFY(aplicacao.AbriArqDat());
        QCOMPARE(aplicacao.DataBase(), QStringLiteral("novo"));
        QCOMPARE(aplicacao.Porta(), QStringLiteral("211"));
        QCOMPARE(aplicacao.Espelhado(), QString());
        QVERIFY(aplicacao.UsuarioPadraoFirebird());
    }

    void arquivoAusente_data()
    {
        QTest::addColumn<bool>("oculto");
        QTest::newRow("message box") << false;
        QTest::newRow("hidden: logeis.txt") << true;
    }
    void arquivoAusente()
    {
        QFETCH(bool, oculto);
        AmbienteSessao ambiente;
        const auto dialogos = RegistraDialogos();
        TAplicacao aplicacao;
        aplicacao.SetOcultoEIS(oculto);
        aplicacao.SetLocalServidor(ambiente.Pasta());

        QVERIFY(!aplicacao.AbriArqDat());

        const QString esperado =
            QStringLiteral("[Erro 2001] Não foi possível abrir o arquivo [%1].")
                .arg(QDir::toNativeSeparators(ambiente.Pasta() + "/ConexaoCliente.dat"));
        const QByteArray log = LeArquivo(ambiente.Caminho("logeis.txt"));
        if (oculto) {
            QVERIFY(!mostrado);
            QVERIFY2(log.endsWith(" : " + esperado.toUtf8() + "\r\n"), log.constData());
            QCOMPARE(log.count('\n'), 1);
        } else {
            QVERIFY(mostrado);
            QCOMPARE(mostrado->Text, esperado);
            QCOMPARE(mostrado->Kind, mtError);
            QCOMPARE(mostrado->Buttons.size(), 1);
            QCOMPARE(mostrado->Buttons.first().Button, mbOK);
            QVERIFY(log.isEmpty());
        }
        QCOMPARE(aplicacao.Porta(), QString());
    }

    // Without "ConexaoCliente.dat" the optional files are still read when
    // the update folder is known.
    void arquivoAusenteAindaLeOpcionais()
    {
        AmbienteSessao ambiente;
        const auto dialogos = RegistraDialogos();
        QVERIFY(QDir(ambiente.Pasta()).mkdir("upd"));
        QVERIFY(EscreveArquivo(ambiente.Caminho("upd/memoria.txt"), "[MEMORIA]=70\r\n"));
        TAplicacao aplicacao;
        aplicacao.SetLocalServidor(ambiente.Caminho("nao-existe"));
        aplicacao.SetDirAtualizacao(ambiente.Caminho("upd"));
        QVERIFY(!aplicacao.AbriArqDat());
        QCOMPARE(aplicacao.PctMaxMemoriaUsada(), 70);
    }

    // The optional files of the update folder: (folder as configured, file
    // name, file text, property, expected value).
    void arquivosOpcionais_data()
    {
        QTest::addColumn<QString>("sufixoPasta");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("propriedade");
        QTest::addColumn<QVariant>("esperado");

        // The worked example of the password file's scrambled form.
        const QByteArray senha = "VVVVVVVoVVVVVViVVVVVVVVV'n\r\n";
        QTest::newRow("senhabd.dat, folder without separator")
            << ""
            << "senhabd.dat" << senha << "SenhadoBanco" << QVariant("Ab1");
        QTest::newRow("senhabd.dat, folder ending in /")
            << "/"
            << "senhabd.dat" << senha << "SenhadoBanco" << QVariant("Ab1");
        QTest::newRow("senhabd.dat, only the first line")
            << ""
            << "senhabd.dat" << QByteArray(senha + "garbage\n") << "SenhadoBanco"
            << QVariant("Ab1");
        QTest::newRow("memoria.txt 60") << ""
                                        << "memoria.txt" << QByteArray("[MEMORIA]=60\n")
                                        << "PctMaxMemoriaUsada" << QVariant(60);
        QTest::newRow("memoria.txt below 10")
            << ""
            << "memoria.txt" << QByteArray("[MEMORIA]=3") << "PctMaxMemoriaUsada" << QVariant(85);
        QTest::newRow("memoria.txt not a number")
            << ""
            << "memoria.txt" << QByteArray("[MEMORIA]=x") << "PctMaxMemoriaUsada" << QVariant(85);
        QTest::newRow("memoria.txt without the key keeps the .dat value")
            << ""
            << "memoria.txt" << QByteArray("60\n[MEMORIA]=70") << "PctMaxMemoriaUsada"
            << QVariant(40);
    }
    void arquivosOpcionais()
    {
        QFETCH(QString, sufixoPasta);
        QFETCH(QString, arquivo);
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, propriedade);
        QFETCH(QVariant, esperado);

        AmbienteSessao ambiente;
        QVERIFY(QDir(ambiente.Pasta()).mkdir("upd"));
        QVERIFY(EscreveArquivo(ambiente.Caminho("upd/" + arquivo), conteudo));
        const QString pasta = ambiente.Caminho("upd") + sufixoPasta;
        QVERIFY(EscreveArquivo(ambiente.Caminho("ConexaoCliente.dat"),
                               "[MEMORIA]=40\r\n[DIRATUALIZACAO]=" + pasta.toUtf8() + "\r\n"));
        TAplicacao aplicacao;
        aplicacao.SetLocalServidor(ambiente.Pasta());
        QVERIFY(aplicacao.AbriArqDat());
        QCOMPARE(Propriedade(aplicacao, propriedade), esperado);
    }

    void semArquivosOpcionaisMantemValores()
    {
        AmbienteSessao ambiente;
        QVERIFY(QDir(ambiente.Pasta()).mkdir("upd"));
        QVERIFY(
            EscreveArquivo(ambiente.Caminho("ConexaoCliente.dat"),
                           "[MEMORIA]=40\n[DIRATUALIZACAO]=" + ambiente.Caminho("upd").toUtf8()));
        TAplicacao aplicacao;
        aplicacao.SetLocalServidor(ambiente.Pasta());
        QVERIFY(aplicacao.AbriArqDat());
        QCOMPARE(aplicacao.SenhadoBanco(), QStringLiteral("qatrelombiz"));
        QCOMPARE(aplicacao.PctMaxMemoriaUsada(), 40);
    }

    // A "ConexaoCliente.dat" that exists but cannot be read is not taken for
    // a missing one.
    void arquivoIlegivel()
    {
        AmbienteSessao ambiente;
        // A folder of that name exists but cannot be opened as a file.
        QVERIFY(QDir(ambiente.Pasta()).mkdir("ConexaoCliente.dat"));
        const auto dialogos = RegistraDialogos();
        TAplicacao aplicacao;
        aplicacao.SetLocalServidor(ambiente.Pasta());
        QVERIFY_THROWS_EXCEPTION(EInOutError, aplicacao.AbriArqDat());
        QVERIFY(!mostrado);
    }

    void textoLatin1()
    {
        AmbienteSessao ambiente;
        QVERIFY(EscreveArquivo(ambiente.Caminho("ConexaoCliente.dat"),
                               "[EDITOR]=Bloco de Anota\xe7\xf5\x65s\r\n"));
        TAplicacao aplicacao;
        aplicacao.SetLocalServidor(ambiente.Pasta());
        QVERIFY(aplicacao.AbriArqDat());
        QCOMPARE(aplicacao.EditorPadrao(), QStringLiteral("Bloco de Anotações"));
    }

    void buscaCnpjBase_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("14 digits") << "12345678000195"
                                   << "12345678";
        QTest::newRow("blanks around") << "  12345678000195 "
                                       << "12345678";
        QTest::newRow("6 characters") << "123456"
                                      << "";
        QTest::newRow("7 characters") << "1234567"
                                      << "1";
        QTest::newRow("empty") << ""
                               << "";
    }
    void buscaCnpjBase()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, esperado);
        QCOMPARE(TAplicacao::BuscaCnpjBase(cnpj), esperado);
    }

    void versaoOk() { QVERIFY(TAplicacao().VersaoOk()); }
};

OMBRIL_TEST(TestArquivoConexaoCliente)
#include "tst_ArquivosConfiguracao.moc"
