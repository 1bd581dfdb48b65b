#include "ServidorEspelhoTeste.h"

#include "TDBXConnection.h"
#include "WireError.h"
#include "WireServerConnection.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QThread>

#include <future>

namespace sessaoteste
{

namespace
{

class Escuta : public QTcpServer
{
public:
    explicit Escuta(std::function<void(qintptr)> aoConectar) : m_aoConectar(std::move(aoConectar))
    {
    }

protected:
    void incomingConnection(qintptr descritor) override { m_aoConectar(descritor); }

private:
    std::function<void(qintptr)> m_aoConectar;
};

} // namespace

TWireFilterSettings ServidorEspelhoTeste::Filtros()
{
    TWireFilterSettings f;
    f.Cipher = true;
    f.CipherKey = QStringLiteral("ChaveDaSessao12");
    f.Compression = true;
    f.CompressMoreThan = 1024;
    return f;
}

ServidorEspelhoTeste::ServidorEspelhoTeste()
{
    auto pronto = std::make_shared<std::promise<quint16>>();
    std::future<quint16> porta = pronto->get_future();
    m_escuta.reset(QThread::create([this, pronto] {
        Escuta escuta([this](qintptr d) {
            std::unique_ptr<QThread> t(QThread::create([this, d] { Atende(d); }));
            QMutexLocker lock(&m_mutex);
            if (m_parando)
                return;
            t->start();
            m_conexoes.push_back(std::move(t));
        });
        if (!escuta.listen(QHostAddress::LocalHost, 0)) {
            pronto->set_value(0);
            return;
        }
        pronto->set_value(escuta.serverPort());
        QEventLoop laco;
        laco.exec();
    }));
    m_escuta->start();
    m_porta = porta.get();
}

ServidorEspelhoTeste::~ServidorEspelhoTeste()
{
    m_escuta->quit();
    m_escuta->wait();
    std::vector<std::unique_ptr<QThread>> conexoes;
    {
        QMutexLocker lock(&m_mutex);
        m_parando = true;
        conexoes.swap(m_conexoes);
    }
    // Each connection ends when its client says goodbye or goes away; the
    // tests close their connections before the server.
    for (auto &t : conexoes)
        t->wait();
}

std::unique_ptr<TDBXConnection> ServidorEspelhoTeste::Conecta() const
{
    auto c = std::make_unique<TDBXConnection>();
    c->Open(QStringLiteral("127.0.0.1"), m_porta,
            {{QStringLiteral("Filters"), Filtros().ToFiltersText()}}, 5000, 10000);
    return c;
}

QList<TWireMethodCall> ServidorEspelhoTeste::Chamadas() const
{
    QMutexLocker lock(&m_mutex);
    return m_chamadas;
}

QStringList ServidorEspelhoTeste::Metodos() const
{
    QStringList r;
    for (const TWireMethodCall &c : Chamadas())
        r << c.Method;
    return r;
}

void ServidorEspelhoTeste::Limpa()
{
    QMutexLocker lock(&m_mutex);
    m_chamadas.clear();
}

void ServidorEspelhoTeste::Responde(const QString &metodo, const TWireValue &valor)
{
    QMutexLocker lock(&m_mutex);
    m_respostas.insert(metodo, valor);
}

void ServidorEspelhoTeste::Falha(const QString &metodo)
{
    QMutexLocker lock(&m_mutex);
    m_falhas.insert(metodo);
}

void ServidorEspelhoTeste::Atende(qintptr descritor)
{
    try {
        TWireServerConnection conexao(descritor, Filtros());
        conexao.ReadHello(10000);
        conexao.AnswerHello(true);
        conexao.Serve([&](const TWireMessage &m) {
            const auto *chamada = std::get_if<TWireMethodCall>(&m);
            if (!chamada)
                throw EWireError(TWireErrorKind::Protocol, QStringLiteral("mensagem inesperada"));
            TWireMethodAnswer resposta;
            resposta.CallId = chamada->CallId;
            {
                QMutexLocker lock(&m_mutex);
                m_chamadas.append(*chamada);
                if (m_falhas.contains(chamada->Method)) {
                    resposta.Failed = true;
                    resposta.ErrorText = QStringLiteral("Falha no servidor: ") + chamada->Method;
                }
            }
            if (!resposta.Failed) {
                for (const TWireParam &p : chamada->Params)
                    resposta.Values << p.Value;
                if (chamada->Method == u"TAplicacaoServer.AtualizaVariaveis") {
                    resposta.Values << TWireValue::FromBoolean(true);
                } else if (chamada->Params.isEmpty()) {
                    QMutexLocker lock(&m_mutex);
                    resposta.Values << m_respostas.value(chamada->Method);
                }
            }
            conexao.Send(resposta);
        });
    } catch (const EWireError &) {
        // The client went away; nothing to record.
    }
}

} // namespace sessaoteste
