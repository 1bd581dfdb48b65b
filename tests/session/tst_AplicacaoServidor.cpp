#include "AplicacaoGuard.h"
#include "ConexaoPrograma.h"
#include "DataPacketCodec.h"
#include "EConvertError.h"
#include "EDatabaseError.h"
#include "FormatSettings.h"
#include "MetodosAplicacaoServer.h"
#include "ServerFixture.h"
#include "SessaoTeste.h"
#include "SettingsGuard.h"
#include "TAplicacaoServer.h"
#include "TClientDataSet.h"
#include "TDBXError.h"
#include "TDataPacket.h"
#include "TDataSnapConnection.h"
#include "TServerCall.h"
#include "TServerMethod.h"
#include "TServerModuleRegistry.h"
#include "TestRegistry.h"
#include "UAplicacao.h"
#include "prxOmbril.h"
#include "udmConexao.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace sessaoteste;

namespace
{

class AplicacaoServerVigiada;

// What the watched server classes received, shared between the sessions'
// threads and the test's. Every read of a watched instance goes through the
// same lock as the calls it watches.
struct Observador {
    struct Chamada {
        QString metodo;
        QList<TWireValue> argumentos;
    };

    mutable QMutex mutex;
    QList<Chamada> chamadas;
    // Live instances in the order their sessions made them.
    std::vector<AplicacaoServerVigiada *> instancias;

    QStringList Metodos() const
    {
        QMutexLocker lock(&mutex);
        QStringList m;
        for (const Chamada &c : chamadas)
            m << c.metodo;
        return m;
    }
    QList<Chamada> Chamadas() const
    {
        QMutexLocker lock(&mutex);
        return chamadas;
    }
    void Limpa()
    {
        QMutexLocker lock(&mutex);
        chamadas.clear();
    }
    int Instancias() const
    {
        QMutexLocker lock(&mutex);
        return int(instancias.size());
    }
    // The value the server's copy of session `sessao` (0: the first made)
    // holds.
    QVariant Valor(const QString &nome, int sessao = 0) const;
};

// The server's copy of the session as the server hosts it, with every
// method wrapped so that the call is noted before the class's own body
// runs it.
class AplicacaoServerVigiada : public TAplicacaoServer
{
public:
    AplicacaoServerVigiada(TServerSession &session, Observador &observador)
        : TAplicacaoServer(session), m_observador(observador)
    {
        QStringList nomes = {"AtualizaVariaveis", "EncerraPID", "ExecutaComandoWinAdm"};
#define OMBRIL_TESTE_NOME(Forma, Tipo, Nome, Parametro) nomes << QStringLiteral(#Nome);
        OMBRIL_METODOS_APLICACAO_SERVER(OMBRIL_TESTE_NOME)
#undef OMBRIL_TESTE_NOME
        for (const QString &nome : nomes) {
            const TServerMethod *metodo = FindMethod(nome);
            if (!metodo)
                continue; // a missing method shows as the call's error
            const TServerMethod original = *metodo;
            AddMethod(nome, original.Params, original.Result,
                      [this, nome, original](TServerCall &c) {
                          QMutexLocker lock(&m_observador.mutex);
                          Observador::Chamada chamada{nome, {}};
                          for (int i = 0; i < original.Params.size(); ++i)
                              chamada.argumentos << c.Arg(i);
                          m_observador.chamadas << chamada;
                          original.Run(c);
                      });
        }
        QMutexLocker lock(&m_observador.mutex);
        m_observador.instancias.push_back(this);
    }
    ~AplicacaoServerVigiada() override
    {
        QMutexLocker lock(&m_observador.mutex);
        std::erase(m_observador.instancias, this);
    }

private:
    Observador &m_observador;
};

QVariant Observador::Valor(const QString &nome, int sessao) const
{
    QMutexLocker lock(&mutex);
    if (sessao >= int(instancias.size()))
        return QStringLiteral("<sem sessão %1 no servidor>").arg(sessao);
    return instancias[size_t(sessao)]->Valor(nome);
}

// The application server's classes, with the server's copy of the session
// watched.
TServerModuleRegistry RegistroVigiado(Observador &observador)
{
    const TServerModuleRegistry padrao = TServerModuleRegistry::ApplicationServer();
    TServerModuleRegistry r;
    for (const QString &classe : padrao.ClassNames()) {
        const TServerModuleRegistry::TEntry *e = padrao.Find(classe);
        if (classe == u"TAplicacaoServer")
            r.Add(classe, e->RequiresAuthentication, [&observador](TServerSession &s) {
                return std::make_unique<AplicacaoServerVigiada>(s, observador);
            });
        else
            r.Add(classe, e->RequiresAuthentication, e->Make);
    }
    return r;
}

// Values that tell the variables apart, made from the variable's name
// (without regard to case, as the server compares names).
int SomaDoNome(const QString &nome)
{
    int soma = 0;
    for (const QChar c : nome.toLower())
        soma = (soma * 31 + c.unicode()) % 100000;
    return soma;
}
QString ValorTexto(const QString &nome)
{
    return QStringLiteral("valor de ") + nome.toLower();
}
int ValorInteiro(const QString &nome)
{
    return SomaDoNome(nome) + 1;
}
bool ValorLogico(const QString &)
{
    return true;
}
double ValorReal(const QString &nome)
{
    return SomaDoNome(nome) % 1000 + 0.25;
}
QDateTime ValorDataHora(const QString &nome)
{
    return QDateTime(QDate(2026, 1, 1).addDays(SomaDoNome(nome) % 300), QTime(8, 30, 15));
}

TDataPacket PacoteSessao()
{
    TDataPacket p;
    p.Fields = {{QStringLiteral("VARIAVEL"), ftString, 50},
                {QStringLiteral("VALORS"), ftString, 1000},
                {QStringLiteral("VALORF"), ftFloat},
                {QStringLiteral("VALORB"), ftBoolean},
                {QStringLiteral("VALORD"), ftDateTime}};
    return p;
}

void LinhaSessao(TDataPacket &p, const QString &nome, const QString &tipo, const QVariant &valor)
{
    TDataPacket::Row r;
    r.Values = {nome, QVariant(), QVariant(), QVariant(), QVariant()};
    const int campo = QStringLiteral("SFBD").indexOf(tipo);
    if (campo >= 0)
        r.Values[size_t(campo + 1)] = valor;
    p.Rows.push_back(r);
}

} // namespace

// The client's session object against the real application server: its
// mirrored writes, the sign-in packet and the proxy's methods reach the
// server's copy of the session (watched on the server), and the session's
// parameter look-ups run their queries there.
class TestAplicacaoServidor : public QObject
{
    Q_OBJECT

    std::unique_ptr<AmbienteSessao> ambiente;
    Observador observador;
    std::unique_ptr<TServerFixture> servidor;
    std::unique_ptr<TAplicacao> aplicacao;
    std::unique_ptr<TAplicacaoGuard> guarda;
    std::unique_ptr<TdmConexao> conexao;
    // The session objects of the other sessions a test opens.
    std::vector<std::unique_ptr<TAplicacao>> outrasSessoes;

    TAplicacaoServerClient &Proxy() { return *aplicacao->xPbAplicacaoSC; }

    // A connection module of session `sessao` connected to the server as
    // the program connects, with its database open; the first one made is
    // the program's (dmConexao). Null (with a warning) when it fails.
    std::unique_ptr<TdmConexao> Conecta(TAplicacao &sessao)
    {
        auto c = std::make_unique<TdmConexao>();
        try {
            ConectaComoPrograma(*c, sessao, servidor->Port());
        } catch (const std::exception &e) {
            qWarning("AtribuiConexao: %s", qPrintable(TextoDoErro(e)));
            return nullptr;
        }
        return c;
    }
    // Another session of the program on the same server.
    std::unique_ptr<TdmConexao> OutraSessao()
    {
        outrasSessoes.push_back(std::make_unique<TAplicacao>());
        return Conecta(*outrasSessoes.back());
    }

    // Client first, then its connection, then the server.
    void Desmonta()
    {
        guarda.reset();
        aplicacao.reset();
        outrasSessoes.clear();
        conexao.reset();
        servidor.reset();
        ambiente.reset();
    }

    // The format settings a test changes go back when it ends.
    std::optional<TSettingsGuard> configuracoes;

private slots:
    void init()
    {
        configuracoes.emplace();
        Desmonta(); // what a failed init() left behind
        ambiente = std::make_unique<AmbienteSessao>();
        observador.Limpa();
        servidor = std::make_unique<TServerFixture>();
        servidor->Options().DatabaseUser = QStringLiteral("DMS_OMBRIL");
        // The parameter tables are the schema's own; the first-row reader
        // gets a table of its own with a number and a null.
        QVERIFY(servidor->Seed(QStringLiteral(
            "insert into GER_EMPRESA (EMPRESA, NOME) values (1, 'Matriz');"
            "insert into GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA) values (1, 2, 'Loja 2');"
            "insert into GER_REVENDA (EMPRESA, REVENDA, NOME_FANTASIA) values (1, 3, 'Loja 3');"
            "insert into REN_PARAMETRO (EMPRESA, REVENDA, UTILIZA_AGENDA_ONLINE) "
            "values (1, 2, 'S');"
            "insert into REN_PARAMETRO (EMPRESA, REVENDA, UTILIZA_AGENDA_ONLINE) "
            "values (1, 3, 'N');"
            "insert into OFI_PARAMETRO (EMPRESA, REVENDA, UTILIZA_GAR_RECALL) values (1, 2, 'N');"
            "insert into OFI_PARAMETRO (EMPRESA, REVENDA, UTILIZA_GAR_RECALL) values (1, 3, 'S');"
            "insert into GER_PROJETOS (PROJETO, TIPO, ATIVO, SITUACAO, MARCA) "
            "values ('P519', 'P', 'S', 'L', 'VW');"
            "insert into GER_PROJETOS (PROJETO, TIPO, ATIVO, SITUACAO, MARCA) "
            "values ('P639', 'P', 'S', 'L', 'VW');"
            "create table TESTE_LINHA (EMPRESA integer, REVENDA integer, "
            "UTILIZA_AGENDA_ONLINE varchar(1), VALOR_HORA numeric(12,2), OBS varchar(20));"
            "insert into TESTE_LINHA values (1, 2, 'S', 87.5, null);"
            "insert into TESTE_LINHA values (1, 3, 'N', 0, 'outra');")));
        QVERIFY(servidor->Start(RegistroVigiado(observador)));
        aplicacao = std::make_unique<TAplicacao>();
        guarda = std::make_unique<TAplicacaoGuard>(aplicacao.get());
        conexao = Conecta(*aplicacao);
        QVERIFY(conexao);
        QCOMPARE(dmConexao, conexao.get());
        QVERIFY(aplicacao->xPbAplicacaoSC);
        // Connecting asked the server for its database user; the tests
        // watch their own calls from here.
        QCOMPARE(aplicacao->UsuarioOracle(), QStringLiteral("DMS_OMBRIL"));
        observador.Limpa();
    }
    void cleanup()
    {
        Desmonta();
        QCOMPARE(observador.Instancias(), 0);
        configuracoes.reset();
    }

    // Connecting gives the session its proxy on the program's connection;
    // the server answers its database user.
    void conexaoDaOProxyDaSessao()
    {
        QCOMPARE(aplicacao->xPbAplicacaoSC->DBXConnection(),
                 conexao->SQLConnection->DBXConnection());
        QCOMPARE(Proxy().GetUsuarioOracle(), QStringLiteral("DMS_OMBRIL"));
        QCOMPARE(observador.Metodos(), QStringList{"GetUsuarioOracle"});
    }

    // Without a configured database user the server answers the name the
    // client's session starts with.
    void usuarioDoBancoPadrao()
    {
        TServerFixture padrao;
        QVERIFY(padrao.Start());
        const auto canal = padrao.Connect();
        const TWireMethodAnswer r = canal->Call(
            TServerFixture::MethodCall(QStringLiteral("TAplicacaoServer.GetUsuarioOracle"), {}));
        QVERIFY2(!r.Failed, qPrintable(r.ErrorText));
        QCOMPARE(r.Values, QList<TWireValue>{TWireValue::FromText(QStringLiteral("Trevask"))});
    }

    // Before sign-in a write reaches nothing on the server; after it, each
    // write is one call with the new value, also when the value did not
    // change.
    void escritaAntesEDepoisDoLogin()
    {
        aplicacao->SetEmpresa(5);
        aplicacao->SetMarca(QStringLiteral("VW"));
        aplicacao->SetDataProcessamento(QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
        aplicacao->SetDirArquivosExportacao(QStringLiteral("/exp"));
        QCOMPARE(observador.Metodos(), QStringList());
        // The one copy the connection made when it asked for the database user.
        QCOMPARE(observador.Instancias(), 1);
        QCOMPARE(Proxy().GetEmpresa(), 0);

        aplicacao->JaLogou = true;
        observador.Limpa();
        aplicacao->SetEmpresa(7);
        QCOMPARE(observador.Metodos(), QStringList{"SetEmpresa"});
        QCOMPARE(observador.Chamadas().at(0).argumentos,
                 QList<TWireValue>{TWireValue::FromInt32(7)});
        QCOMPARE(observador.Valor(QStringLiteral("Empresa")), QVariant(7));

        aplicacao->SetEmpresa(7);
        QCOMPARE(observador.Metodos(), (QStringList{"SetEmpresa", "SetEmpresa"}));
        QCOMPARE(Proxy().GetEmpresa(), 7);
    }

    // Properties kept only in the client call nothing, signed in or not.
    void propriedadesSoDoCliente()
    {
        aplicacao->JaLogou = true;
        aplicacao->SetCaixa(QStringLiteral("CX01"));
        aplicacao->SetPosicaoForm(60);
        aplicacao->SetUrlMidClient(QStringLiteral("http://mid"));
        aplicacao->SetBitributacao(true);
        QCOMPARE(observador.Metodos(), QStringList());
        QCOMPARE(aplicacao->PosicaoForm(), 20);
    }

    // The date-time properties go as text in the program's format: the
    // date alone at midnight, then a blank and the time.
    void datasComoTexto_data()
    {
        QTest::addColumn<QString>("propriedade");
        QTest::addColumn<QDateTime>("valor");
        QTest::addColumn<QString>("texto");
        const QDate d(2026, 3, 5);
        QTest::newRow("meia-noite")
            << "DataProcessamento" << QDateTime(d, QTime(0, 0)) << "05/03/2026";
        QTest::newRow("com hora") << "DataProcessamento" << QDateTime(d, QTime(14, 30, 15))
                                  << "05/03/2026 14:30:15";
        QTest::newRow("milissegundos não vão")
            << "DataProcessamento" << QDateTime(d, QTime(23, 59, 59, 500)) << "05/03/2026 23:59:59";
        QTest::newRow("troca de senha")
            << "DtaUltTrocaSenha" << QDateTime(QDate(2025, 12, 31), QTime(0, 0)) << "31/12/2025";
        QTest::newRow("lembrar") << "DataLembrar" << QDateTime(d, QTime(9, 0))
                                 << "05/03/2026 09:00:00";
        QTest::newRow("pré-agendado")
            << "DataPreAgendado" << QDateTime(d, QTime(0, 0)) << "05/03/2026";
        QTest::newRow("tolerância pré")
            << "DataToleranciaPre" << QDateTime(QDate(2026, 1, 9), QTime(0, 0)) << "09/01/2026";
        QTest::newRow("tolerância lembrete")
            << "DataToleranciaLem" << QDateTime(QDate(2026, 11, 20), QTime(0, 0)) << "20/11/2026";
    }
    void datasComoTexto()
    {
        QFETCH(QString, propriedade);
        QFETCH(QDateTime, valor);
        QFETCH(QString, texto);
        const QHash<QString, std::function<void(const QDateTime &)>> escreve = {
            {"DataProcessamento", [&](const QDateTime &v) { aplicacao->SetDataProcessamento(v); }},
            {"DtaUltTrocaSenha", [&](const QDateTime &v) { aplicacao->SetDtaUltTrocaSenha(v); }},
            {"DataLembrar", [&](const QDateTime &v) { aplicacao->SetDataLembrar(v); }},
            {"DataPreAgendado", [&](const QDateTime &v) { aplicacao->SetDataPreAgendado(v); }},
            {"DataToleranciaPre", [&](const QDateTime &v) { aplicacao->SetDataToleranciaPre(v); }},
            {"DataToleranciaLem", [&](const QDateTime &v) { aplicacao->SetDataToleranciaLem(v); }},
        };
        aplicacao->JaLogou = true;
        escreve.value(propriedade)(valor);
        const QList<Observador::Chamada> chamadas = observador.Chamadas();
        QCOMPARE(chamadas.size(), 1);
        QCOMPARE(chamadas.at(0).metodo, QStringLiteral("Set") + propriedade);
        QCOMPARE(chamadas.at(0).argumentos, QList<TWireValue>{TWireValue::FromText(texto)});
        QCOMPARE(observador.Valor(propriedade), QVariant(texto));
    }

    // DataEncerramento goes as a date-time value and comes back the same.
    void dataEncerramentoComoDataHora()
    {
        const QDateTime quando(QDate(2026, 4, 30), QTime(18, 45, 10));
        aplicacao->JaLogou = true;
        aplicacao->SetDataEncerramento(quando);
        const QList<Observador::Chamada> chamadas = observador.Chamadas();
        QCOMPARE(chamadas.size(), 1);
        QCOMPARE(chamadas.at(0).metodo, QStringLiteral("setDataEncerramento"));
        QCOMPARE(chamadas.at(0).argumentos.at(0).Kind(), TWireKind::DateTime);
        QCOMPARE(Proxy().getDataEncerramento(), quando);
    }

    // The contingency folder and the direct-print switch travel under
    // names of their own.
    void nomesProprios()
    {
        aplicacao->JaLogou = true;
        aplicacao->SetDiretorioTxtContigencia(QStringLiteral("C:\\NFe\\Contingencia"));
        aplicacao->SetImprimirDireto(true);
        QCOMPARE(observador.Metodos(), (QStringList{"SettxtContingenciaNFe", "setImprimirDireto"}));
        QCOMPARE(Proxy().GettxtContingenciaNFe(), QStringLiteral("C:\\NFe\\Contingencia"));
        QCOMPARE(observador.Valor(QStringLiteral("ImprimirDireto")), QVariant(true));
    }

    // Every setter of the server's interface stores its value, and every
    // getter answers the value of the setter of the same name, of its own
    // type (SetBiTributacao and GetBitributacao are one value).
    void cadaSetterECadaGetter()
    {
        TAplicacaoServerClient &p = Proxy();
#define OMBRIL_TESTE_SET_Set(Tipo, Nome, Parametro)                                                \
    p.Nome(Valor##Tipo(QStringLiteral(#Nome).mid(3)));
#define OMBRIL_TESTE_SET_Get(Tipo, Nome, Parametro)
#define OMBRIL_TESTE_SET(Forma, Tipo, Nome, Parametro)                                             \
    OMBRIL_TESTE_SET_##Forma(Tipo, Nome, Parametro)
        OMBRIL_METODOS_APLICACAO_SERVER(OMBRIL_TESTE_SET)
#undef OMBRIL_TESTE_SET
#undef OMBRIL_TESTE_SET_Get
#undef OMBRIL_TESTE_SET_Set
        QCOMPARE(observador.Chamadas().size(), 271);

        int getters = 0;
        const auto confere = [&](const QString &nome, const auto &lido, const auto &esperado) {
            ++getters;
            if (nome == u"DtaCompilacao")
                return; // filled by the server itself
            if (!(lido == esperado))
                QFAIL(qPrintable(QStringLiteral("Get%1 não devolveu o valor gravado").arg(nome)));
        };
#define OMBRIL_TESTE_GET_Get(Tipo, Nome, Parametro)                                                \
    confere(QStringLiteral(#Nome).mid(3), p.Nome(), Valor##Tipo(QStringLiteral(#Nome).mid(3)));    \
    if (QTest::currentTestFailed())                                                                \
        return;
#define OMBRIL_TESTE_GET_Set(Tipo, Nome, Parametro)
#define OMBRIL_TESTE_GET(Forma, Tipo, Nome, Parametro)                                             \
    OMBRIL_TESTE_GET_##Forma(Tipo, Nome, Parametro)
        OMBRIL_METODOS_APLICACAO_SERVER(OMBRIL_TESTE_GET)
#undef OMBRIL_TESTE_GET
#undef OMBRIL_TESTE_GET_Set
#undef OMBRIL_TESTE_GET_Get
        QCOMPARE(getters, 69);
        QVERIFY(QRegularExpression(QStringLiteral(R"(^\d{2}/\d{2}/\d{4} - \d{2}:\d{2}$)"))
                    .match(p.GetDtaCompilacao())
                    .hasMatch());
    }

    // The sign-in packet sets the server's copy: each row's value under its
    // name, read back by the getters in their own types.
    void pacoteDoLogin()
    {
        const QDateTime ontem(QDate::currentDate().addDays(-1), QTime(0, 0));
        aplicacao->SetUsuario(7);
        aplicacao->SetEmpresa(3);
        aplicacao->SetLoginUsuario(QStringLiteral("MARIA"));
        aplicacao->SetRevendaRodape(QStringLiteral("Loja Centro"));
        aplicacao->SetMonitorSQLNaAbertura(true);
        aplicacao->SetVersaoBD(QStringLiteral("10"));
        aplicacao->SetdPbUltimoVlrNaoFiscal(12.5);
        aplicacao->SetDataProcessamento(ontem);
        aplicacao->SetLiberadoGWM(true);
        QCOMPARE(observador.Metodos(), QStringList());

        aplicacao->JaLogou = true;
        aplicacao->AtualizaAplicacaoServer();
        QCOMPARE(observador.Metodos(), QStringList{"AtualizaVariaveis"});

        QCOMPARE(observador.Valor(QStringLiteral("Usuario")), QVariant(7.0));
        QCOMPARE(observador.Valor(QStringLiteral("LoginUsuario")), QVariant("MARIA"));
        QCOMPARE(observador.Valor(QStringLiteral("DataProcessamento")), QVariant(ontem));
        QCOMPARE(observador.Valor(QStringLiteral("PosicaoForm")), QVariant(20.0));
        QCOMPARE(observador.Valor(QStringLiteral("LiberadoGWM")), QVariant(true));
        // Values at their creation value are not sent.
        QVERIFY(!observador.Valor(QStringLiteral("Redirecionador")).isValid());
        QVERIFY(!observador.Valor(QStringLiteral("VersaoEIS")).isValid());

        QCOMPARE(Proxy().GetEmpresa(), 3);
        QCOMPARE(Proxy().GetRevendaRodape(), QStringLiteral("Loja Centro"));
        QCOMPARE(Proxy().GetMonitorSQLNaAbertura(), true);
        QCOMPARE(Proxy().GetVersaoBD(), QStringLiteral("10"));
        QCOMPARE(Proxy().GetdPbUltimoVlrNaoFiscal(), 12.5);
        QCOMPARE(Proxy().GetRevenda(), 0);
    }

    // A value that does not convert stops the sign-in packet before it is
    // sent and leaves none of its rows behind: the next send carries each
    // variable once.
    void pacoteComValorInvalidoNaoDeixaLinhas()
    {
        aplicacao->SetUsuario(7);
        aplicacao->SetVersaoBD(QStringLiteral("versão"));
        aplicacao->JaLogou = true;
        QVERIFY_THROWS_EXCEPTION(EConvertError, aplicacao->AtualizaAplicacaoServer());
        QCOMPARE(aplicacao->cdsPbAtualiza->RecordCount(), 0);
        QCOMPARE(aplicacao->cdsPbAtualiza->State(), dsBrowse);
        QCOMPARE(observador.Metodos(), QStringList());

        aplicacao->SetVersaoBD(QStringLiteral("10"));
        observador.Limpa();
        aplicacao->AtualizaAplicacaoServer();
        const QList<Observador::Chamada> chamadas = observador.Chamadas();
        QCOMPARE(chamadas.size(), 1);
        QCOMPARE(chamadas[0].metodo, QStringLiteral("AtualizaVariaveis"));
        const TDataPacket p = DataPacketCodec::Decode(chamadas[0].argumentos[0].AsDataPacket());
        const int variavel = p.FieldIndex(QStringLiteral("VARIAVEL"));
        QStringList nomes;
        for (const TDataPacket::Row &r : p.Rows)
            nomes << r.Values.at(size_t(variavel)).toString();
        QCOMPARE(nomes.count(QStringLiteral("Usuario")), 1);
        QCOMPARE(nomes.count(QStringLiteral("PosicaoForm")), 1);
        QCOMPARE(nomes.count(QStringLiteral("VersaoBD")), 1);
        QCOMPARE(Proxy().GetVersaoBD(), QStringLiteral("10"));
        QCOMPARE(observador.Valor(QStringLiteral("Usuario")), QVariant(7.0));
    }

    // Rows apply in order (a later row of the same name wins); a row of no
    // kind changes nothing; a row's value is read in the getter's type.
    void pacoteEmOrdem()
    {
        Proxy().SetRevenda(4);
        TDataPacket p = PacoteSessao();
        LinhaSessao(p, "Empresa", "F", 1.0);
        LinhaSessao(p, "Empresa", "F", 6.0);
        LinhaSessao(p, "Revenda", "X", QVariant());
        LinhaSessao(p, "NfeCodigoUf", "S", "43");
        LinhaSessao(p, "UsaNFCe", "B", true);
        LinhaSessao(p, "ReleaseBD", "F", 2.5);
        QVERIFY(Proxy().AtualizaVariaveis(p));
        QCOMPARE(Proxy().GetEmpresa(), 6);
        QCOMPARE(Proxy().GetRevenda(), 4);
        QCOMPARE(Proxy().GetNfeCodigoUf(), 43);
        QCOMPARE(Proxy().GetUsaNFCe(), true);
        QCOMPARE(Proxy().GetReleaseBD(), QStringLiteral("2.5"));
    }

    // A packet that is not a session packet is answered false and leaves
    // the copy as it was, rows before the bad one included; an empty one
    // is answered true.
    void pacoteInvalido()
    {
        Proxy().SetEmpresa(2);

        TDataPacket semVariavel;
        semVariavel.Fields = {{QStringLiteral("NOME"), ftString, 50},
                              {QStringLiteral("VALORF"), ftFloat}};
        TDataPacket::Row r;
        r.Values = {QStringLiteral("Empresa"), 9.0};
        semVariavel.Rows.push_back(r);
        QCOMPARE(Proxy().AtualizaVariaveis(semVariavel), false);
        QVERIFY(servidor->LogLines().join(u'\n').contains(QLatin1String("VARIAVEL")));

        TDataPacket semNome = PacoteSessao();
        LinhaSessao(semNome, "Empresa", "F", 9.0);
        LinhaSessao(semNome, "  ", "S", "x");
        QCOMPARE(Proxy().AtualizaVariaveis(semNome), false);
        QCOMPARE(Proxy().GetEmpresa(), 2);

        QCOMPARE(Proxy().AtualizaVariaveis(TDataPacket()), true);
        QCOMPARE(Proxy().AtualizaVariaveis(PacoteSessao()), true);
        QCOMPARE(Proxy().GetEmpresa(), 2);
    }

    // Each connection has its own copy of the session.
    void copiaPorConexao()
    {
        const std::unique_ptr<TdmConexao> outra = OutraSessao();
        QVERIFY(outra);
        TAplicacaoServerClient outroProxy(outra->SQLConnection->DBXConnection());
        aplicacao->JaLogou = true;
        aplicacao->SetEmpresa(9);
        QCOMPARE(outroProxy.GetEmpresa(), 0);
        outroProxy.SetEmpresa(5);
        QCOMPARE(Proxy().GetEmpresa(), 9);
        QCOMPARE(outroProxy.GetEmpresa(), 5);
        QCOMPARE(observador.Instancias(), 2);
    }

    // Ending a process or running a system command on the server's machine
    // is refused with a clear error, and the session goes on.
    void operacoesRecusadas_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("EncerraPID") << "EncerraPID"
                                    << "não encerra processos";
        QTest::newRow("ExecutaComandoWinAdm") << "ExecutaComandoWinAdm"
                                              << "não executa comandos do sistema";
    }
    void operacoesRecusadas()
    {
        QFETCH(QString, metodo);
        QFETCH(QString, motivo);
        QString erro;
        try {
            if (metodo == u"EncerraPID")
                Proxy().EncerraPID(QStringLiteral("4242"));
            else
                Proxy().ExecutaComandoWinAdm(QStringLiteral("shutdown"), QStringLiteral("/s"));
        } catch (const TDBXError &e) {
            erro = e.Message();
        }
        QVERIFY2(erro.contains(QStringLiteral("TAplicacaoServer.") + metodo), qPrintable(erro));
        QVERIFY2(erro.contains(motivo), qPrintable(erro));
        QCOMPARE(observador.Metodos(), QStringList{metodo});
        Proxy().SetEmpresa(3);
        QCOMPARE(Proxy().GetEmpresa(), 3);
    }

    // A write whose server call fails raises to the writer, who still reads
    // the new value.
    void servidorForaMantemValorLocal()
    {
        aplicacao->JaLogou = true;
        servidor->Stop();
        QVERIFY_THROWS_EXCEPTION(std::exception, aplicacao->SetEmpresa(8));
        QCOMPARE(aplicacao->Empresa(), 8);
    }

    // The session's cached parameter look-ups run their queries on the
    // server, on the tables its schema holds: the scheduling and the
    // workshop parameters of the dealership; a dealership without a row
    // answers no. The questions that join them to a switched-on project
    // (and answer no on any error) follow them.
    void parametroLidoNoServidor_data()
    {
        QTest::addColumn<int>("revenda");
        QTest::addColumn<bool>("agenda");
        QTest::addColumn<bool>("recall");
        QTest::newRow("online booking") << 2 << true << false;
        QTest::newRow("warranty recall") << 3 << false << true;
        QTest::newRow("no parameters") << 9 << false << false;
    }
    void parametroLidoNoServidor()
    {
        QFETCH(int, revenda);
        QFETCH(bool, agenda);
        QFETCH(bool, recall);
        aplicacao->SetBancoDados(QStringLiteral("ORACLE"));
        aplicacao->SetEmpresa(1);
        aplicacao->SetRevenda(revenda);
        aplicacao->SetTipoMarca(QStringLiteral("A"));
        aplicacao->SetMarca(QStringLiteral("VW"));
        QCOMPARE(aplicacao->UtilizaAgendaOnline(), agenda);
        QCOMPARE(aplicacao->ParOfi_UtilizaGarRecall(), recall);
        QCOMPARE(aplicacao->UtilizaReagendamentoRenault(), agenda);
        QCOMPARE(aplicacao->UtilizaGarantiaRemessaPertencenteTerceiro(), recall);
    }

    // The first row by column name, a null column as no value; no row as
    // nothing; a refused query as the server's error.
    void primeiraLinha()
    {
        const auto linha = aplicacao->ConsultaPrimeiraLinha(QStringLiteral(
            "select EMPRESA, REVENDA, UTILIZA_AGENDA_ONLINE, VALOR_HORA, OBS from TESTE_LINHA "
            "where EMPRESA = 1 order by REVENDA"));
        QVERIFY(linha);
        QCOMPARE(linha->value(QStringLiteral("REVENDA")).toInt(), 2);
        QCOMPARE(linha->value(QStringLiteral("UTILIZA_AGENDA_ONLINE")).toString(),
                 QStringLiteral("S"));
        QCOMPARE(linha->value(QStringLiteral("VALOR_HORA")).toDouble(), 87.5);
        QVERIFY(linha->contains(QStringLiteral("OBS")));
        QVERIFY(linha->value(QStringLiteral("OBS")).isNull());

        QVERIFY(!aplicacao->ConsultaPrimeiraLinha(
            QStringLiteral("select EMPRESA from TESTE_LINHA where EMPRESA = 99")));

        QString erro;
        try {
            aplicacao->ConsultaPrimeiraLinha(QStringLiteral("select X from TABELA_INEXISTENTE"));
        } catch (const EDatabaseError &e) {
            erro = e.Message();
        }
        QVERIFY2(erro.contains(QLatin1String("TABELA_INEXISTENTE"), Qt::CaseInsensitive),
                 qPrintable(erro));
        // The module's query dataset is free again for the next look-up.
        QVERIFY(aplicacao->ConsultaPrimeiraLinha(
            QStringLiteral("select OBS from TESTE_LINHA where REVENDA = 3")));
    }
};

OMBRIL_TEST(TestAplicacaoServidor)
#include "tst_AplicacaoServidor.moc"
