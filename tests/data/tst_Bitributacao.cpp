#include "GeralTeste.h"

#include "ServidorHttpTeste.h"
#include "SettingsGuard.h"
#include "TCustomIdHTTP.h"
#include "TNavegador.h"
#include "TestRegistry.h"
#include "TlsFixture.h"
#include "uBitributacaoMetodos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The client of the double-taxation service against a TLS stand-in of the
// web API on loopback and the real application server: what each reply
// gives as result, log line, error file and dialog; and the web inquiry's
// launch through a stand-in browser.

namespace
{

const QByteArray kToken = R"({"access_token":"abc.def","expires_in":3600,"token_type":"Bearer"})";
const QString kGrupo = QStringLiteral("/api/Pecas/PecPecaDuasTributacoes/");
const QString kAviso = QStringLiteral("Informação da BITRIBUTAÇÃO não foi gravada\r\n"
                                      "Possível causa - acesso ao VORN DMS WEB");
const QString kCorpo = QStringLiteral(R"({"Empresa":1,"Revenda":1,"NumeroNotaFiscal":1001})");

class TNavegadorTeste : public TNavegador
{
public:
    QStringList programas;
    QList<QStringList> argumentos;

protected:
    bool Inicia(const QString &programa, const QString &, const QStringList &args) override
    {
        programas << programa;
        argumentos << args;
        return true;
    }
};

// The system's browser start on a machine without chrome: what the desktop
// would be asked to open instead.
class TNavegadorSemChrome : public TNavegador
{
public:
    QStringList enderecos;

protected:
    bool IniciaEndereco(const QString &endereco) override
    {
        enderecos << endereco;
        return true;
    }
};

} // namespace

class TestBitributacao : public QObject
{
    Q_OBJECT
    std::unique_ptr<TlsFixture> tls;
    std::unique_ptr<TGeralTeste> t;
    std::unique_ptr<TServidorHttpTeste> web;
    std::unique_ptr<QTemporaryDir> pasta;
    std::unique_ptr<TSettingsGuard> ajustes;
    QString pastaAnterior;
    TNavegadorTeste navegador;
    TRespostaTeste resposta;

    QString Log() const { return pasta->filePath(QStringLiteral("bitributacao.log")); }

    // The log's lines without their time stamps.
    QStringList LinhasLog() const
    {
        QFile f(Log());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        static const QRegularExpression carimbo(
            QStringLiteral(R"(^\d{4}/\d{2}/\d{2} - \d{2}:\d{2}:\d{2}:\d{3} : )"));
        QStringList linhas;
        for (QString l :
             QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            if (!l.contains(carimbo))
                return {QStringLiteral("<sem carimbo> ") + l};
            linhas << l.remove(carimbo);
        }
        return linhas;
    }

    QStringList ArquivosErro() const
    {
        return QDir(pasta->filePath(QStringLiteral("BitributacaoErrors")))
            .entryList(QDir::Files, QDir::Name);
    }

    QString ConteudoErro(const QString &nome) const
    {
        QFile f(pasta->filePath(QStringLiteral("BitributacaoErrors/") + nome));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        tls = std::make_unique<TlsFixture>();
        TCustomIdHTTP::AdicionaAutoridadesConfiaveis({tls->Autoridade()});
        TNavegador::Instala(&navegador);
        t = std::make_unique<TGeralTeste>();
        QVERIFY(t->Inicia());
        t->CriaModulos();
        pastaAnterior = QDir::currentPath();
    }
    void cleanupTestCase()
    {
        t.reset();
        TNavegador::Instala(nullptr);
        TCustomIdHTTP::LimpaAutoridadesConfiaveis();
        tls.reset();
    }

    void init()
    {
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
        QVERIFY(QDir::setCurrent(pasta->path()));
        ajustes = std::make_unique<TSettingsGuard>();
        const QString ini = pasta->filePath(QStringLiteral("ombril.conf"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Bitributacao]\nArquivoLog=\"" + Log().toUtf8() + "\"\n");
        f.close();
        SetOmbrilSettingsFile(ini);

        web = std::make_unique<TServidorHttpTeste>();
        const auto par = tls->CertificadoServidor();
        web->ConfiguraTls(par.Certificado, par.Chave);
        QVERIFY(web->Inicia() != 0);
        Aplicacao->SetAPIVornDMS(web->UrlBase() + QStringLiteral("/api"));
        Aplicacao->SetURL_API_VORN(QString());
        Aplicacao->SetAutenticaVornDMS(false);
        Aplicacao->SetEmpresa(1);
        Aplicacao->SetRevenda(3);
        Aplicacao->SetUsuario(7);
        Aplicacao->SetLoginUsuario(QStringLiteral("ANA"));
        Aplicacao->SetsPbSenhaUsuario(QStringLiteral("s3nh@"));
        Aplicacao->SetURLVornDMS(QStringLiteral("https://web.exemplo/VornDMSPrincipal"));
        web->Rota("POST", QStringLiteral("/api/token"), [](const TRequisicaoRecebida &) {
            TRespostaTeste r;
            r.Corpo = kToken;
            return r;
        });
        for (const char *rota : {"ExcluiNotaEntrada", "GravaNotaPecPecaDuasTributacoes",
                                 "PermiteCancelarExcluirNotaPecPecaDuasTributacoes",
                                 "CancelaNotaPecPecaDuasTributacoes", "ReprocessaNotasPendentes",
                                 "SelecionaNotaBiTributacoesPendetes"})
            web->Rota("POST", kGrupo + QLatin1String(rota),
                      [this](const TRequisicaoRecebida &) { return resposta; });
        resposta = TRespostaTeste();
        navegador.programas.clear();
        navegador.argumentos.clear();
        t->dialogos.clear();
    }
    void cleanup()
    {
        web.reset();
        ajustes.reset();
        QDir::setCurrent(pastaAnterior);
        pasta.reset();
    }

    void eachReplyGivesItsResultLogFileAndDialog_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QString>("linhaLog");
        QTest::addColumn<QString>("erroArquivo"); // empty: no error file
        QTest::addColumn<bool>("aviso");

        const QString ok = QStringLiteral(R"({"Codigo":0,"Mensagem":"Nota gravada"})");
        QTest::newRow("Codigo 0") << "GravaNotaPecPecaDuasTributacoes" << 200 << ok.toUtf8() << ok
                                  << "Retorno OK Nota gravada" << QString() << false;
        const QString semCodigo = QStringLiteral(R"({"Mensagem":"Sem código"})");
        QTest::newRow("no Codigo")
            << "CancelaNotaPecPecaDuasTributacoes" << 200 << semCodigo.toUtf8() << semCodigo
            << QStringLiteral("Retorno com Erro : ") + semCodigo << QString() << false;
        const QString codigo3 = QStringLiteral(R"({"Codigo":3,"Mensagem":"Nota já cancelada"})");
        QTest::newRow("Codigo 3") << "ExclusaoNotaEntrada" << 200 << codigo3.toUtf8() << codigo3
                                  << QStringLiteral("Retorno com Erro : ") + codigo3 << QString()
                                  << false;
        const QString naoObjeto = QStringLiteral("Código Erro:O JSON não é um objeto}");
        QTest::newRow("a reply that is no JSON object")
            << "PermiteCancelarExcluirNotaPecPecaDuasTributacoes" << 200 << QByteArray("[true]")
            << naoObjeto << QStringLiteral("Erro do retorno do Envio JSON Exception 2:") + naoObjeto
            << QStringLiteral("O JSON não é um objeto") << true;
        QTest::newRow("500 with a plain body")
            << "GravaNotaPecPecaDuasTributacoes" << 500 << QByteArray("Falha interna")
            << "Código Erro:500Falha interna}"
            << "Erro do retorno do Envio JSON Exception 1:Código Erro:500Falha interna}"
            << "Falha interna" << false;
        QTest::newRow("error with an empty body")
            << "SelecionaNotaBiTributacoesPendetes" << 400 << QByteArray()
            << "Código Erro:400HTTP/1.1 400 Bad Request}"
            << "Erro do retorno do Envio JSON Exception 1:Código Erro:400HTTP/1.1 400 Bad "
               "Request}"
            << "HTTP/1.1 400 Bad Request" << false;
        QTest::newRow("a body in double quotes")
            << "GravaNotaPecPecaDuasTributacoes" << 422
            << QByteArray("\"Nota n\xc3\xa3o encontrada\"") << "Código Erro:422Nota não encontrada}"
            << "Erro do retorno do Envio JSON Exception 1:Código Erro:422Nota não encontrada}"
            << "Nota não encontrada" << false;
        const QString reprocessaOk =
            QStringLiteral(R"([{"Codigo":0,"Mensagem":"ok"},{"Codigo":1,"Mensagem":"x"}])");
        QTest::newRow("ReprocessaNotasPendentes OK")
            << "ReprocessaNotasPendentes" << 200 << reprocessaOk.toUtf8() << reprocessaOk
            << QStringLiteral("ReprocessaNotasPendentes Retorno OK ") + reprocessaOk << QString()
            << false;
        const QString reprocessaNaoOk = QStringLiteral(R"([{"Codigo": 0,"Mensagem":"ok"}])");
        QTest::newRow("ReprocessaNotasPendentes not OK")
            << "ReprocessaNotasPendentes" << 200 << reprocessaNaoOk.toUtf8() << reprocessaNaoOk
            << QStringLiteral("ReprocessaNotasPendentes Retorno não OK ") + reprocessaNaoOk
            << QString() << false;
    }
    void eachReplyGivesItsResultLogFileAndDialog()
    {
        QFETCH(QString, operacao);
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, resultado);
        QFETCH(QString, linhaLog);
        QFETCH(QString, erroArquivo);
        QFETCH(bool, aviso);
        resposta.Status = status;
        resposta.Corpo = corpo;
        resposta.ContentType = "application/json; charset=utf-8";

        TBitributacaoMetodos cliente;
        QVERIFY(!cliente.Error());
        using TOperacao = QString (TBitributacaoMetodos::*)(const QString &);
        const QHash<QString, TOperacao> operacoes{
            {QStringLiteral("ExclusaoNotaEntrada"), &TBitributacaoMetodos::ExclusaoNotaEntrada},
            {QStringLiteral("GravaNotaPecPecaDuasTributacoes"),
             &TBitributacaoMetodos::GravaNotaPecPecaDuasTributacoes},
            {QStringLiteral("PermiteCancelarExcluirNotaPecPecaDuasTributacoes"),
             &TBitributacaoMetodos::PermiteCancelarExcluirNotaPecPecaDuasTributacoes},
            {QStringLiteral("CancelaNotaPecPecaDuasTributacoes"),
             &TBitributacaoMetodos::CancelaNotaPecPecaDuasTributacoes},
            {QStringLiteral("ReprocessaNotasPendentes"),
             &TBitributacaoMetodos::ReprocessaNotasPendentes},
            {QStringLiteral("SelecionaNotaBiTributacoesPendetes"),
             &TBitributacaoMetodos::SelecionaNotaBiTributacoesPendetes}};
        QVERIFY(operacoes.contains(operacao));
        const QString obtido = (cliente.*operacoes.value(operacao))(kCorpo);
        QCOMPARE(obtido, resultado);

        // The body went unchanged to the operation's route, signed in.
        const QString rota =
            operacao == u"ExclusaoNotaEntrada" ? QStringLiteral("ExcluiNotaEntrada") : operacao;
        QCOMPARE(web->Recebidas.size(), 2);
        QCOMPARE(web->Recebidas[1].Metodo, QByteArray("POST"));
        QCOMPARE(web->Recebidas[1].Url.path(), kGrupo + rota);
        QCOMPARE(QString::fromUtf8(web->Recebidas[1].Corpo), kCorpo);
        QVERIFY(web->Recebidas[1].TemCabecalho("Authorization"));

        const QStringList log = LinhasLog();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0], linhaLog);

        QVERIFY(cliente.Error());
        const QStringList arquivos = ArquivosErro();
        if (erroArquivo.isEmpty()) {
            QVERIFY(arquivos.isEmpty());
            QCOMPARE(cliente.Error()->error->_message, QString());
        } else {
            QCOMPARE(arquivos.size(), 1);
            static const QRegularExpression nome(
                QStringLiteral(R"(^Bitributacao-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-)"
                               R"([0-9A-F]{4}-[0-9A-F]{12}-\d{14}\.txt$)"));
            QVERIFY2(nome.match(arquivos[0]).hasMatch(), qPrintable(arquivos[0]));
            // What was sent stays readable by the user alone.
            QCOMPARE(
                QFileInfo(pasta->filePath(QStringLiteral("BitributacaoErrors/") + arquivos[0]))
                        .permissions() &
                    (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                QFile::Permissions());
            QCOMPARE(ConteudoErro(arquivos[0]), QStringLiteral("Envio: ") + kCorpo +
                                                    QStringLiteral("\r\nErro: ") + erroArquivo +
                                                    QStringLiteral("\r\n"));
            QCOMPARE(cliente.Error()->error->_message, erroArquivo);
            QCOMPARE(cliente.Error()->error->code,
                     status == 200 ? QString() : QString::number(status));
        }
        QCOMPARE(t->dialogos.size(), aviso ? 1 : 0);
        if (aviso) {
            QCOMPARE(t->dialogos[0].Text, kAviso);
            QCOMPARE(t->dialogos[0].Kind, mtWarning);
        }
    }

    // Without a setting the log lives in the user's own data folder of the
    // program, readable and writable by the user alone, not in the shared
    // temporary folder where other users of the station could read the
    // invoices or plant a file first. A link planted in its place is not
    // followed: the line is lost, the file it points to stays as it was.
    void theDefaultLogIsPrivateToTheUser_data()
    {
        QTest::addColumn<bool>("plantado");
        QTest::newRow("a new log") << false;
        QTest::newRow("a link in its place") << true;
    }
    void theDefaultLogIsPrivateToTheUser()
    {
        QFETCH(bool, plantado);
        const QString dados = pasta->filePath(QStringLiteral("dados"));
        const bool tinha = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        const QByteArray anterior = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dados));
        const auto devolve = qScopeGuard([&] {
            if (tinha)
                qputenv("XDG_DATA_HOME", anterior);
            else
                qunsetenv("XDG_DATA_HOME");
        });
        // A settings file that names no log.
        SetOmbrilSettingsFile(pasta->filePath(QStringLiteral("sem-log.conf")));

        const QString log = TBitributacaoMetodos::ArquivoLog();
        QCOMPARE(log, QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                          .filePath(QStringLiteral("LogProcessoBitributacao.txt")));
        QVERIFY2(log.startsWith(dados + u'/'), qPrintable(log));
        const QString alvo = pasta->filePath(QStringLiteral("alvo.txt"));
        if (plantado) {
            QFile f(alvo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("alvo\n");
            f.close();
            QVERIFY(QDir().mkpath(QFileInfo(log).absolutePath()));
            QVERIFY(QFile::link(alvo, log));
        }

        const QString ok = QStringLiteral(R"({"Codigo":0,"Mensagem":"Nota gravada"})");
        resposta.Corpo = ok.toUtf8();
        resposta.ContentType = "application/json; charset=utf-8";
        TBitributacaoMetodos cliente;
        QCOMPARE(cliente.GravaNotaPecPecaDuasTributacoes(kCorpo), ok);

        if (plantado) {
            QVERIFY(QFileInfo(log).isSymLink());
            QFile f(alvo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("alvo\n"));
            return;
        }
        const QFileInfo info(log);
        QVERIFY(info.isFile());
        QCOMPARE(info.permissions() & (QFile::ReadOwner | QFile::WriteOwner),
                 QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(f.readAll()).contains(u" : Retorno OK Nota gravada\r\n"));
    }

    void twoFailuresInOneSecondLeaveTwoFiles()
    {
        resposta.Status = 500;
        resposta.Corpo = "Falha";
        TBitributacaoMetodos cliente;
        const QString primeiro = cliente.GravaNotaPecPecaDuasTributacoes(kCorpo);
        TBitributacaoError *anterior = cliente.Error();
        QCOMPARE(cliente.GravaNotaPecPecaDuasTributacoes(kCorpo), primeiro);
        QVERIFY(cliente.Error() != anterior);
        const QStringList arquivos = ArquivosErro();
        QCOMPARE(arquivos.size(), 2);
        QVERIFY(arquivos[0] != arquivos[1]);
    }

    void aServiceOutOfReachGivesTheWarning()
    {
        const quint16 porta = web->Porta();
        web.reset(); // nothing listens there now
        Aplicacao->SetAPIVornDMS(QStringLiteral("https://localhost:%1/api").arg(porta));
        TBitributacaoMetodos cliente;
        const QString obtido = cliente.ReprocessaNotasPendentes(kCorpo);
        QVERIFY2(obtido.startsWith(QStringLiteral("Código Erro:")), qPrintable(obtido));
        QVERIFY(obtido.endsWith(u'}'));
        QVERIFY(!cliente.Error()->error->_message.isEmpty());
        QCOMPARE(cliente.Error()->error->code, QString());
        QCOMPARE(obtido, QStringLiteral("Código Erro:") + cliente.Error()->error->_message + u'}');
        QCOMPARE(
            LinhasLog(),
            QStringList{QStringLiteral("Erro do retorno do Envio JSON Exception 2:") + obtido});
        QCOMPARE(ArquivosErro().size(), 1);
        QCOMPARE(t->dialogos.size(), 1);
        QCOMPARE(t->dialogos[0].Text, kAviso);
    }

    void theDirectWebApiGoesWithoutSignIn()
    {
        resposta.Corpo = R"({"Codigo":0,"Mensagem":""})";
        Aplicacao->SetAPIVornDMS(QStringLiteral("https://localhost:1/nao-usado"));
        Aplicacao->SetURL_API_VORN(web->UrlBase() + QStringLiteral("/api"));
        TBitributacaoMetodos cliente;
        QCOMPARE(cliente.GravaNotaPecPecaDuasTributacoes(kCorpo),
                 QString::fromUtf8(resposta.Corpo));
        QCOMPARE(web->Recebidas.size(), 1);
        QCOMPARE(web->Recebidas[0].Url.path(),
                 kGrupo + QStringLiteral("GravaNotaPecPecaDuasTributacoes"));
        QVERIFY(!web->Recebidas[0].TemCabecalho("Authorization"));
    }

    void theWorkshopOrderSendsNothing()
    {
        TBitributacaoMetodos cliente;
        QCOMPARE(cliente.ChamaGravaOSOfiPecaDuasTributacoes(kCorpo), QString());
        QVERIFY(web->Recebidas.isEmpty());
        QVERIFY(!QFile::exists(Log()));
    }

    void theInquiryOpensWithTheFiltersInTheToken()
    {
        TFiltrosConsultaMovimentoBiTributacao filtros(1, 3);
        filtros.NumeroNotaFiscal = 1001;
        filtros.ItemDescricao = QStringLiteral("Filtro de óleo");
        filtros.DataInicial = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        TBitributacaoMetodos cliente;
        cliente.AbreTelaExternaConsultaMovimentoBiTributacao(&filtros);

        QCOMPARE(navegador.programas, QStringList{QStringLiteral("chrome.exe")});
        QCOMPARE(navegador.argumentos.size(), 1);
        QCOMPARE(navegador.argumentos[0].size(), 1);
        const QString prefixo =
            QStringLiteral("--app=https://web.exemplo/VornDMSPrincipal/#/externallogin?token=");
        const QString argumento = navegador.argumentos[0][0];
        QVERIFY(argumento.startsWith(prefixo));
        const QString token = argumento.mid(prefixo.size());
        // Lines of 76 characters joined by CR LF.
        const QStringList linhas = token.split(QStringLiteral("\r\n"));
        QVERIFY(linhas.size() > 1);
        for (qsizetype i = 0; i + 1 < linhas.size(); ++i)
            QCOMPARE(linhas[i].size(), 76);
        const QString json =
            QString::fromUtf8(QByteArray::fromBase64(linhas.join(QString()).toLatin1()));
        // The password stays out of the browser's command line.
        QCOMPARE(json,
                 QStringLiteral(
                     R"({"empresa":1,"revenda":3,"user":{"login":"ANA","senha":""},)"
                     R"("pathFrontend":"consulta-bi-tributacao","data":{"Empresa":1,"Revenda":3,)"
                     R"("NumeroNotaFiscal":1001,"SerieNotaFiscal":"","TipoTransacao":"",)"
                     R"("Contador":-1,"ItemEstoque":-1,"ItemEstoquePublico":"",)"
                     R"("ItemDescricao":"Filtro de óleo","DataInicial":"2024-03-05T00:00:00.000",)"
                     R"("DataFinal":"1899-12-30T00:00:00.000"}})"));
        QVERIFY(!json.contains(QStringLiteral("s3nh@")));
        // The filters stay the caller's.
        QCOMPARE(filtros.parent(), nullptr);
        QCOMPARE(filtros.NumeroNotaFiscal, 1001);
        // Nothing of the launch is written.
        QVERIFY(!QFile::exists(Log()));
        QVERIFY(web->Recebidas.isEmpty());
    }

    // Without chrome the desktop's default browser gets the whole address:
    // the front end's, its login route and the token with the inquiry.
    void withoutChromeTheDefaultBrowserOpensTheInquiry()
    {
        QTemporaryDir vazia;
        QVERIFY(vazia.isValid());
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(vazia.path()));
        TNavegadorSemChrome semChrome;
        TNavegador::Instala(&semChrome);
        const auto volta = qScopeGuard([&] {
            TNavegador::Instala(&navegador);
            qputenv("PATH", path);
        });
        TFiltrosConsultaMovimentoBiTributacao filtros(1, 3);
        filtros.NumeroNotaFiscal = 1001;
        TBitributacaoMetodos cliente;
        cliente.AbreTelaExternaConsultaMovimentoBiTributacao(&filtros);

        QCOMPARE(semChrome.enderecos.size(), 1);
        const QString prefixo =
            QStringLiteral("https://web.exemplo/VornDMSPrincipal/#/externallogin?token=");
        const QString endereco = semChrome.enderecos[0];
        QVERIFY2(endereco.startsWith(prefixo), qPrintable(endereco));
        // One line, as a browser reads an address.
        QVERIFY(!endereco.contains(u'\r') && !endereco.contains(u'\n'));
        const QJsonObject payload =
            QJsonDocument::fromJson(QByteArray::fromBase64(endereco.mid(prefixo.size()).toLatin1()))
                .object();
        QCOMPARE(payload.value(u"pathFrontend").toString(),
                 QStringLiteral("consulta-bi-tributacao"));
        QCOMPARE(payload.value(u"data").toObject().value(u"NumeroNotaFiscal").toInt(), 1001);
    }
};

OMBRIL_TEST(TestBitributacao)
#include "tst_Bitributacao.moc"
