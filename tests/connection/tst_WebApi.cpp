#include "EIdHTTPProtocolException.h"
#include "ServidorHttpTeste.h"
#include "TCustomIdHTTP.h"
#include "TFormularioMultipart.h"
#include "TestRegistry.h"
#include "TlsFixture.h"
#include "WebApiCliente.h"

#include <QBuffer>
#include <QTcpServer>
#include <QTest>

#include <memory>

namespace
{

TRespostaTeste Texto(const QByteArray &corpo, int status = 200)
{
    TRespostaTeste r;
    r.Status = status;
    r.Corpo = corpo;
    return r;
}

const QByteArray kToken = R"({"access_token":"abc.def","expires_in":3600,"token_type":"Bearer"})";

} // namespace

class TestWebApi : public QObject
{
    Q_OBJECT
    std::unique_ptr<TlsFixture> tls;
    std::unique_ptr<TServidorHttpTeste> servidor;

    QString Url(const char *caminho) const { return servidor->UrlBase() + QLatin1String(caminho); }

private slots:
    void initTestCase()
    {
        tls = std::make_unique<TlsFixture>();
        TCustomIdHTTP::AdicionaAutoridadesConfiaveis({tls->Autoridade()});
    }
    void cleanupTestCase()
    {
        TCustomIdHTTP::LimpaAutoridadesConfiaveis();
        tls.reset();
    }

    void init()
    {
        servidor = std::make_unique<TServidorHttpTeste>();
        const auto par = tls->CertificadoServidor();
        servidor->ConfiguraTls(par.Certificado, par.Chave);
        QVERIFY(servidor->Inicia() != 0);
        CabecalhosHTTP.clear();
        UltimoStatusHTTP = 200;
    }
    void cleanup() { servidor.reset(); }

    void metodos_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("respostaEsperada");
        QTest::addColumn<bool>("enviaCorpo");
        QTest::addColumn<QString>("corpo");
        const QString corpo = QStringLiteral("{\"nome\":\"Ação\"}");
        QTest::newRow("GET") << "GET" << 200 << QStringLiteral("lido:GET") << false << corpo;
        QTest::newRow("POST") << "POST" << 201 << QStringLiteral("lido:POST:{\"nome\":\"Ação\"}")
                              << true << corpo;
        QTest::newRow("PUT") << "PUT" << 202 << QStringLiteral("lido:PUT:{\"nome\":\"Ação\"}")
                             << true << corpo;
        // A DELETE with a body sends it and reads the reply; one without
        // a body reads none.
        QTest::newRow("DELETE with a body")
            << "DELETE" << 200 << QStringLiteral("lido:DELETE:{\"nome\":\"Ação\"}") << true
            << corpo;
        QTest::newRow("DELETE") << "DELETE" << 200 << QString() << false << QString();
    }
    void metodos()
    {
        QFETCH(QString, metodo);
        QFETCH(int, status);
        QFETCH(QString, respostaEsperada);
        QFETCH(bool, enviaCorpo);
        QFETCH(QString, corpo);
        servidor->Rota(metodo.toLatin1(), QStringLiteral("/api/item"),
                       [status](const TRequisicaoRecebida &r) {
                           QByteArray corpo = "lido:" + r.Metodo;
                           if (!r.Corpo.isEmpty())
                               corpo += ':' + r.Corpo;
                           TRespostaTeste resposta = Texto(corpo, status);
                           resposta.ContentType = "application/json; charset=utf-8";
                           return resposta;
                       });
        QString resposta = QStringLiteral("sobra de antes");
        RequisicaoHTTP(Url("/api/item"), metodo, corpo, resposta, nullptr,
                       QStringLiteral("application/json"), true);
        QCOMPARE(resposta, respostaEsperada);
        QCOMPARE(UltimoStatusHTTP, status);

        QCOMPARE(servidor->Recebidas.size(), 1);
        const TRequisicaoRecebida &r = servidor->Recebidas.at(0);
        QCOMPARE(r.Metodo, metodo.toLatin1());
        QCOMPARE(r.Cabecalho("Accept"), QByteArray("application/json"));
        if (enviaCorpo) {
            QCOMPARE(r.Cabecalho("Content-Type"), QByteArray("application/json"));
            QCOMPARE(r.Corpo, QStringLiteral("{\"nome\":\"Ação\"}").toUtf8());
        } else {
            QVERIFY(r.Corpo.isEmpty());
        }
        // No authenticated call runs: only the standard headers.
        QVERIFY(!r.TemCabecalho("Authorization"));
        QVERIFY(!r.TemCabecalho("CodUser"));
    }

    void codificacaoDoTexto_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QByteArray>("bytesEnviados");
        // "Ação €" in UTF-8 and in the Windows Western code page.
        QTest::newRow("UTF-8") << true << QByteArray("A\xc3\xa7\xc3\xa3o \xe2\x82\xac");
        QTest::newRow("cp1252") << false << QByteArray("A\xe7\xe3o \x80");
    }
    void codificacaoDoTexto()
    {
        QFETCH(bool, utf8);
        QFETCH(QByteArray, bytesEnviados);
        servidor->Rota("POST", QStringLiteral("/eco"),
                       [](const TRequisicaoRecebida &) { return Texto("{}"); });
        servidor->Rota("GET", QStringLiteral("/eco"), [bytesEnviados](const TRequisicaoRecebida &) {
            TRespostaTeste resposta = Texto(bytesEnviados);
            resposta.ContentType = "text/plain";
            return resposta;
        });
        QString resposta;
        RequisicaoHTTP(Url("/eco"), QStringLiteral("POST"), QStringLiteral("Ação €"), resposta,
                       nullptr, QStringLiteral("text/plain"), utf8);
        QCOMPARE(servidor->Recebidas.at(0).Corpo, bytesEnviados);
        // A GET reply is read in the same encoding the flag chooses.
        RequisicaoHTTP(Url("/eco"), QStringLiteral("GET"), QString(), resposta, nullptr,
                       QStringLiteral("text/plain"), utf8);
        QCOMPARE(resposta, QStringLiteral("Ação €"));
    }

    void charsetDaRespostaDoPost_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("declared latin-1")
            << QByteArray("text/plain; charset=ISO-8859-1") << QByteArray("\xe7");
        QTest::newRow("declared cp1252")
            << QByteArray("text/plain; charset=\"windows-1252\"") << QByteArray("\xe7");
        QTest::newRow("none declared") << QByteArray("application/json") << QByteArray("\xc3\xa7");
    }
    void charsetDaRespostaDoPost()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, bytes);
        servidor->Rota("POST", QStringLiteral("/c"), [=](const TRequisicaoRecebida &) {
            TRespostaTeste r = Texto(bytes);
            r.ContentType = contentType;
            return r;
        });
        QString resposta;
        RequisicaoHTTP(Url("/c"), QStringLiteral("POST"), QStringLiteral("x"), resposta, nullptr,
                       QStringLiteral("text/plain"), false);
        QCOMPARE(resposta, QStringLiteral("ç"));
    }

    void respostaNoStream_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::newRow("GET") << "GET";
        QTest::newRow("POST") << "POST";
    }
    void respostaNoStream()
    {
        QFETCH(QString, metodo);
        const QByteArray binario("\x00\x01\xff\xfe", 4);
        servidor->Rota(metodo.toLatin1(), QStringLiteral("/arquivo"),
                       [&](const TRequisicaoRecebida &) { return Texto(binario); });
        QBuffer stream;
        stream.open(QIODevice::WriteOnly);
        QString resposta = QStringLiteral("antes");
        RequisicaoHTTP(Url("/arquivo"), metodo, QString(), resposta, &stream,
                       QStringLiteral("application/json"), true);
        QCOMPARE(stream.data(), binario);
        QVERIFY(resposta.isEmpty());
    }

    void outroMetodoNaoEnviaNada()
    {
        UltimoStatusHTTP = 500;
        QString resposta = QStringLiteral("antes");
        RequisicaoHTTP(Url("/api"), QStringLiteral("PATCH"), QStringLiteral("{}"), resposta,
                       nullptr, QStringLiteral("application/json"), true);
        QVERIFY(resposta.isEmpty());
        QCOMPARE(UltimoStatusHTTP, 200);
        QVERIFY(servidor->Recebidas.isEmpty());
    }

    void statusDeErroLevantaExcecao()
    {
        servidor->Rota("GET", QStringLiteral("/falta"), [](const TRequisicaoRecebida &) {
            return Texto(R"({"mensagem":"não achei"})", 404);
        });
        UltimoStatusHTTP = 201;
        QString resposta = QStringLiteral("antes");
        try {
            RequisicaoHTTP(Url("/falta"), QStringLiteral("GET"), QString(), resposta, nullptr,
                           QStringLiteral("application/json"), true);
            QFAIL("no exception");
        } catch (const EIdHTTPProtocolException &e) {
            QCOMPARE(e.ErrorCode(), 404);
            QCOMPARE(e.ErrorMessage(), QStringLiteral(R"({"mensagem":"não achei"})"));
            QVERIFY(e.Message().contains(QLatin1String("404")));
        }
        QVERIFY(resposta.isEmpty());
        QCOMPARE(UltimoStatusHTTP, 201);
    }

    void falhaDeTransporteLevantaExcecao()
    {
        QTcpServer fechado;
        QVERIFY(fechado.listen(QHostAddress::LocalHost));
        const quint16 porta = fechado.serverPort();
        fechado.close();
        UltimoStatusHTTP = 202;
        QString resposta = QStringLiteral("antes");
        QVERIFY_THROWS_EXCEPTION(EIdException,
                                 RequisicaoHTTP(QStringLiteral("https://localhost:%1/x").arg(porta),
                                                QStringLiteral("GET"), QString(), resposta, nullptr,
                                                QStringLiteral("application/json"), true));
        QVERIFY(resposta.isEmpty());
        QCOMPARE(UltimoStatusHTTP, 202);
    }

    void certificadoNaoConfiavelOuDeOutroNome_data()
    {
        QTest::addColumn<bool>("outraAutoridade");
        QTest::addColumn<QStringList>("nomes");
        QTest::newRow("unknown authority")
            << true << QStringList{QStringLiteral("localhost"), QStringLiteral("127.0.0.1")};
        QTest::newRow("other host name") << false << QStringList{QStringLiteral("outro.example")};
    }
    void certificadoNaoConfiavelOuDeOutroNome()
    {
        QFETCH(bool, outraAutoridade);
        QFETCH(QStringList, nomes);
        TlsFixture estranha(QStringLiteral("Autoridade Estranha"));
        const auto par = (outraAutoridade ? estranha : *tls).CertificadoServidor(nomes);
        TServidorHttpTeste impostor;
        impostor.ConfiguraTls(par.Certificado, par.Chave);
        QVERIFY(impostor.Inicia() != 0);
        impostor.Rota("GET", QStringLiteral("/x"),
                      [](const TRequisicaoRecebida &) { return Texto("segredo"); });
        QString resposta;
        QVERIFY_THROWS_EXCEPTION(EIdException,
                                 RequisicaoHTTP(impostor.UrlBase() + QStringLiteral("/x"),
                                                QStringLiteral("GET"), QString(), resposta, nullptr,
                                                QStringLiteral("application/json"), true));
        QVERIFY(impostor.Recebidas.isEmpty());
        QVERIFY(resposta.isEmpty());
    }

    void segueRedirecionamento()
    {
        servidor->Rota("GET", QStringLiteral("/velho"), [this](const TRequisicaoRecebida &) {
            TRespostaTeste r = Texto("", 302);
            r.Cabecalhos = {{"Location", Url("/novo").toUtf8()}};
            return r;
        });
        servidor->Rota("GET", QStringLiteral("/novo"),
                       [](const TRequisicaoRecebida &) { return Texto("chegou"); });
        QString resposta;
        RequisicaoHTTP(Url("/velho"), QStringLiteral("GET"), QString(), resposta, nullptr,
                       QStringLiteral("application/json"), true);
        QCOMPARE(resposta, QStringLiteral("chegou"));
        QCOMPARE(UltimoStatusHTTP, 200);
    }

    void cabecalhosVaziosNaoVao()
    {
        servidor->Rota("GET", QStringLiteral("/h"),
                       [](const TRequisicaoRecebida &) { return Texto("{}"); });
        CabecalhosHTTP = {{QStringLiteral("X-Um"), QStringLiteral("1")},
                          {QStringLiteral("X-Vazio"), QString()},
                          {QString(), QStringLiteral("sem nome")}};
        QString resposta;
        RequisicaoHTTP(Url("/h"), QStringLiteral("GET"), QString(), resposta, nullptr,
                       QStringLiteral("application/json"), true);
        CabecalhosHTTP.clear();
        const TRequisicaoRecebida &r = servidor->Recebidas.at(0);
        QCOMPARE(r.Cabecalho("X-Um"), QByteArray("1"));
        QVERIFY(!r.TemCabecalho("X-Vazio"));
        for (const auto &[nome, valor] : r.Cabecalhos)
            QVERIFY(valor != "sem nome");
    }

    void token()
    {
        servidor->Rota("POST", QStringLiteral("/api/token"),
                       [](const TRequisicaoRecebida &) { return Texto(kToken); });
        QCOMPARE(
            ObtemTokenAutenticacao(Url("/api"), QStringLiteral("JOAO"), QStringLiteral("s3nh@ç")),
            QStringLiteral("Bearer abc.def"));

        const TRequisicaoRecebida &r = servidor->Recebidas.at(0);
        QVERIFY(r.Cabecalho("Content-Type").startsWith("multipart/form-data"));
        const QList<TParteMultipart> partes = PartesMultipart(r);
        QCOMPARE(partes.size(), 3);
        QCOMPARE(partes[0].Nome, QStringLiteral("username"));
        QCOMPARE(partes[0].Corpo, QByteArray("JOAO"));
        QCOMPARE(partes[1].Nome, QStringLiteral("password"));
        QCOMPARE(partes[1].Corpo, QStringLiteral("s3nh@ç").toUtf8());
        QCOMPARE(partes[1].Cabecalhos.value("content-type"),
                 QByteArray("application/json; charset=utf-8"));
        QCOMPARE(partes[1].Cabecalhos.value("content-transfer-encoding"), QByteArray("8bit"));
        QCOMPARE(partes[2].Nome, QStringLiteral("grant_type"));
        QCOMPARE(partes[2].Corpo, QByteArray("client_credentials"));
        QVERIFY(!r.TemCabecalho("Authorization"));
    }

    void requisicaoAutenticada()
    {
        servidor->Rota("POST", QStringLiteral("/api/token"),
                       [](const TRequisicaoRecebida &) { return Texto(kToken); });
        servidor->Rota("POST", QStringLiteral("/api/folha/1/2"),
                       [](const TRequisicaoRecebida &) { return Texto(R"({"ok":true})", 201); });
        QString resposta;
        RequisicaoAutenticada(Url("/api"), QStringLiteral("folha/1/2"), QStringLiteral("POST"),
                              resposta, nullptr, 42, QStringLiteral("senha"),
                              QStringLiteral("JOAO"), QStringLiteral("{\"valor\":\"ç\"}"));
        QCOMPARE(resposta, QStringLiteral(R"({"ok":true})"));
        QCOMPARE(UltimoStatusHTTP, 201);
        QVERIFY(CabecalhosHTTP.isEmpty());

        QCOMPARE(servidor->Recebidas.size(), 2);
        // The empty pairs add nothing to the token request.
        QVERIFY(!servidor->Recebidas[0].TemCabecalho("Authorization"));
        QVERIFY(!servidor->Recebidas[0].TemCabecalho("CodUser"));
        const TRequisicaoRecebida &r = servidor->Recebidas[1];
        QCOMPARE(r.Cabecalho("Authorization"), QByteArray("Bearer abc.def"));
        QCOMPARE(r.Cabecalho("CodUser"), QByteArray("42"));
        QCOMPARE(r.Cabecalho("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.Corpo, QStringLiteral("{\"valor\":\"ç\"}").toUtf8());
    }

    void falhaNaChamadaAutenticadaNaoDeixaCabecalhos_data()
    {
        QTest::addColumn<int>("statusToken");
        QTest::addColumn<int>("statusChamada");
        QTest::addColumn<int>("codigoEsperado");
        QTest::newRow("token refused") << 401 << 200 << 401;
        QTest::newRow("call fails") << 200 << 500 << 500;
    }
    void falhaNaChamadaAutenticadaNaoDeixaCabecalhos()
    {
        QFETCH(int, statusToken);
        QFETCH(int, statusChamada);
        QFETCH(int, codigoEsperado);
        servidor->Rota("POST", QStringLiteral("/api/token"), [=](const TRequisicaoRecebida &) {
            return statusToken == 200 ? Texto(kToken)
                                      : Texto(R"({"error":"invalid_client"})", statusToken);
        });
        servidor->Rota("GET", QStringLiteral("/api/x"),
                       [=](const TRequisicaoRecebida &) { return Texto("{}", statusChamada); });
        servidor->Rota("GET", QStringLiteral("/livre"),
                       [](const TRequisicaoRecebida &) { return Texto("{}"); });
        UltimoStatusHTTP = 204;
        QString resposta = QStringLiteral("antes");
        try {
            RequisicaoAutenticada(Url("/api"), QStringLiteral("x"), QStringLiteral("GET"), resposta,
                                  nullptr, 7, QStringLiteral("errada"), QStringLiteral("JOAO"),
                                  QString());
            QFAIL("no exception");
        } catch (const EIdHTTPProtocolException &e) {
            QCOMPARE(e.ErrorCode(), codigoEsperado);
        }
        QVERIFY(resposta.isEmpty());
        QCOMPARE(UltimoStatusHTTP, 204);
        QVERIFY(CabecalhosHTTP.isEmpty());

        // A plain request afterwards carries no token.
        RequisicaoHTTP(Url("/livre"), QStringLiteral("GET"), QString(), resposta, nullptr,
                       QStringLiteral("application/json"), true);
        const TRequisicaoRecebida &livre = servidor->Recebidas.last();
        QCOMPARE(livre.Url.path(), QStringLiteral("/livre"));
        QVERIFY(!livre.TemCabecalho("Authorization"));
        QVERIFY(!livre.TemCabecalho("CodUser"));
    }

    void somenteHttps_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::newRow("GET") << "GET";
        QTest::newRow("POST") << "POST";
        QTest::newRow("PUT") << "PUT";
        QTest::newRow("DELETE") << "DELETE";
        QTest::newRow("multipart") << "multipart";
    }
    void somenteHttps()
    {
        QFETCH(QString, metodo);
        TServidorHttpTeste claro; // no TLS
        QVERIFY(claro.Inicia() != 0);
        for (const QByteArray m : {"GET", "POST", "PUT", "DELETE"})
            claro.Rota(m, QStringLiteral("/x"),
                       [](const TRequisicaoRecebida &) { return Texto("{}"); });
        const QString url = claro.UrlBase() + QStringLiteral("/x");
        QVERIFY(url.startsWith(QLatin1String("http://")));
        UltimoStatusHTTP = 203;
        QString resposta = QStringLiteral("antes");
        try {
            if (metodo == QLatin1String("multipart")) {
                TFormularioMultipart formulario;
                formulario.AddFormField(QStringLiteral("password"), QStringLiteral("s"));
                PostMultipart(url, formulario, resposta);
            } else {
                RequisicaoHTTP(url, metodo, QStringLiteral("{}"), resposta, nullptr,
                               QStringLiteral("application/json"), true);
            }
            QFAIL("no exception");
        } catch (const EIdException &e) {
            QVERIFY2(e.Message().contains(QLatin1String("https")), qPrintable(e.Message()));
        }
        QVERIFY(resposta.isEmpty());
        QCOMPARE(UltimoStatusHTTP, 203);
        // Nothing reached the plain server.
        QVERIFY(claro.Recebidas.isEmpty());
    }

    void redirecionamentoParaOutraOrigem_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("destino");  // "outro" host, "mesmo" origin, "claro" http
        QTest::addColumn<QByteArray>("chega"); // the method that arrives; empty: refused
        QTest::addColumn<bool>("credenciais");
        QTest::newRow("GET 302 to another host")
            << "GET" << 302 << "outro" << QByteArray("GET") << false;
        QTest::newRow("POST 303 to another host")
            << "POST" << 303 << "outro" << QByteArray("GET") << false;
        QTest::newRow("POST 302 to another host")
            << "POST" << 302 << "outro" << QByteArray("GET") << false;
        QTest::newRow("POST 307 to another host")
            << "POST" << 307 << "outro" << QByteArray() << false;
        QTest::newRow("PUT 308 to another host")
            << "PUT" << 308 << "outro" << QByteArray() << false;
        QTest::newRow("GET 302 on the same origin")
            << "GET" << 302 << "mesmo" << QByteArray("GET") << true;
        QTest::newRow("POST 307 on the same origin")
            << "POST" << 307 << "mesmo" << QByteArray("POST") << true;
        QTest::newRow("GET 302 to plain http") << "GET" << 302 << "claro" << QByteArray() << false;
    }
    void redirecionamentoParaOutraOrigem()
    {
        QFETCH(QString, metodo);
        QFETCH(int, status);
        QFETCH(QString, destino);
        QFETCH(QByteArray, chega);
        QFETCH(bool, credenciais);
        // A second TLS server, reached as another loopback host.
        TServidorHttpTeste outro;
        const auto par = tls->CertificadoServidor();
        outro.ConfiguraTls(par.Certificado, par.Chave);
        QVERIFY(outro.Inicia() != 0);
        TServidorHttpTeste claro;
        QVERIFY(claro.Inicia() != 0);
        TServidorHttpTeste *alvo = destino == QLatin1String("mesmo")   ? servidor.get()
                                   : destino == QLatin1String("outro") ? &outro
                                                                       : &claro;
        const QString local =
            alvo == servidor.get() ? alvo->UrlBase() : alvo->UrlBase(QStringLiteral("127.0.0.1"));
        for (const QByteArray m : {"GET", "POST", "PUT"})
            alvo->Rota(m, QStringLiteral("/destino"),
                       [](const TRequisicaoRecebida &) { return Texto("chegou"); });
        servidor->Rota("POST", QStringLiteral("/api/token"),
                       [](const TRequisicaoRecebida &) { return Texto(kToken); });
        servidor->Rota(
            metodo.toLatin1(), QStringLiteral("/api/x"), [=](const TRequisicaoRecebida &) {
                TRespostaTeste r = Texto("", status);
                r.Cabecalhos = {{"Location", (local + QStringLiteral("/destino")).toUtf8()}};
                return r;
            });
        const auto recebidasNoAlvo = [&] {
            QList<TRequisicaoRecebida> lista;
            for (const TRequisicaoRecebida &r : alvo->Recebidas)
                if (r.Url.path() == QLatin1String("/destino"))
                    lista << r;
            return lista;
        };

        const QString corpo = QStringLiteral("{\"valor\":1}");
        QString resposta;
        if (chega.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(
                EIdException,
                RequisicaoAutenticada(Url("/api"), QStringLiteral("x"), metodo, resposta, nullptr,
                                      42, QStringLiteral("senha"), QStringLiteral("JOAO"), corpo));
            QVERIFY(resposta.isEmpty());
            QVERIFY(recebidasNoAlvo().isEmpty());
            QVERIFY(CabecalhosHTTP.isEmpty());
            return;
        }
        RequisicaoAutenticada(Url("/api"), QStringLiteral("x"), metodo, resposta, nullptr, 42,
                              QStringLiteral("senha"), QStringLiteral("JOAO"), corpo);
        QCOMPARE(resposta, QStringLiteral("chegou"));
        const QList<TRequisicaoRecebida> chegadas = recebidasNoAlvo();
        QCOMPARE(chegadas.size(), 1);
        const TRequisicaoRecebida &r = chegadas.first();
        QCOMPARE(r.Metodo, chega);
        QCOMPARE(r.Corpo, chega == "GET" ? QByteArray() : corpo.toUtf8());
        QCOMPARE(r.TemCabecalho("Authorization"), credenciais);
        QCOMPARE(r.TemCabecalho("CodUser"), credenciais);
        if (credenciais)
            QCOMPARE(r.Cabecalho("Authorization"), QByteArray("Bearer abc.def"));
    }

    void prazoDeConexao()
    {
        // Accepts the connection and never answers the handshake.
        QTcpServer mudo;
        QVERIFY(mudo.listen(QHostAddress::LocalHost));
        TCustomIdHTTP http;
        http.ConnectTimeout = 200;
        try {
            http.Get(QStringLiteral("https://localhost:%1/").arg(mudo.serverPort()));
            QFAIL("no exception");
        } catch (const EIdException &e) {
            QCOMPARE(e.Message(), QStringLiteral("Connect timed out."));
        }
        QVERIFY(!http.HasResponse());
    }
};

OMBRIL_TEST(TestWebApi)
#include "tst_WebApi.moc"
