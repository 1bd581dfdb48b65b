#include "EConexaoServidor.h"
#include "ServerFixture.h"
#include "TDataSnapConnection.h"
#include "TSQLMonitor.h"
#include "TestRegistry.h"
#include "UAplicacao.h"
#include "WireConnectionDefaults.h"
#include "udmConexao.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTest>

#include <memory>

// The connection module against a real application server reached
// directly: the connection parameters, what the connection writes into the
// session, a second call that changes nothing, a server that cannot open
// its database, and the SQL trace.
class TestConectaServidor : public QObject
{
    Q_OBJECT

    std::unique_ptr<TServerFixture> m_servidor;
    std::unique_ptr<TAplicacao> m_aplicacao;

    void ConfiguraSessao(const QString &bancoDados = QStringLiteral("DATASNAP"))
    {
        Aplicacao->SetBancoDados(bancoDados);
        Aplicacao->SetRedirecionador(QStringLiteral("N"));
        Aplicacao->SetDataBase(QStringLiteral("127.0.0.1"));
        Aplicacao->SetPorta(QString::number(m_servidor->Port()));
    }

    int SessoesAceitas() const
    {
        int n = 0;
        for (const QString &l : m_servidor->LogLines())
            if (l.contains(QStringLiteral("apresentação aceita")))
                ++n;
        return n;
    }

private slots:
    void init()
    {
        m_servidor = std::make_unique<TServerFixture>();
        QVERIFY(m_servidor->Valid());
        m_aplicacao = std::make_unique<TAplicacao>();
        Aplicacao = m_aplicacao.get();
    }
    void cleanup()
    {
        Aplicacao = nullptr;
        m_aplicacao.reset();
        m_servidor.reset();
    }

    void aServerThatCannotOpenItsDatabaseRaisesItsText()
    {
        QVERIFY(m_servidor->Start());
        // The file the server serves is no database any more.
        for (const char *sufixo : {"", "-wal", "-shm"})
            QFile::remove(m_servidor->DatabaseFile() + QLatin1String(sufixo));
        {
            QFile f(m_servidor->DatabaseFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        ConfiguraSessao();
        TdmConexao dm;
        QString mensagem;
        try {
            dm.AtribuiConexao();
            QFAIL("connected to a server without a database");
        } catch (const EConexaoServidor &e) {
            mensagem = e.Message();
        }
        QVERIFY2(mensagem.contains(QStringLiteral("Não foi possível abrir o banco de dados")),
                 qPrintable(mensagem));
        // The text is the one the server keeps for the session.
        QCOMPARE(mensagem, dm.GetMensagemErro());
        // Left as the failing step left it; the kind still the configured one.
        QVERIFY(dm.SQLConnection->Connected());
        QCOMPARE(Aplicacao->BancoDados(), QStringLiteral("DATASNAP"));
    }

    void aServerThatIsNotThereRaises()
    {
        QVERIFY(m_servidor->Start());
        ConfiguraSessao();
        m_servidor->Stop();
        TdmConexao dm;
        QVERIFY_THROWS_EXCEPTION(std::exception, dm.AtribuiConexao());
        QVERIFY(!dm.SQLConnection->Connected());
        QVERIFY(!dm.xPbConexaoSC);
    }

    void traceHoldsNoSecret()
    {
        QVERIFY(m_servidor->Seed(QStringLiteral(
            "create table SENHAS_TESTE (USUARIO integer primary key, SENHA varchar(20))")));
        QVERIFY(m_servidor->Start());
        const QString arquivo = TdmConexao::ArquivoMonitor();
        QFile::remove(arquivo);
        {
            TdmConexao dm;
            dm.SQLMonitor1->SetActive(true);
            dm.ConectaServidor(QStringLiteral("127.0.0.1"), QString::number(m_servidor->Port()));
            QVERIFY(dm.ExecutaDML(QStringLiteral(
                "insert into SENHAS_TESTE (USUARIO, SENHA) values (1, 'segredo-um')")));
            QVERIFY(dm.ExecutaDML(QStringLiteral(
                "update SENHAS_TESTE set SENHA = 'segredo-dois' where USUARIO = 1")));
            QCOMPARE(dm.ExecutaSQLString(
                         QStringLiteral("select SENHA from SENHAS_TESTE where USUARIO = 1")),
                     QStringLiteral("segredo-dois"));
            dm.SQLMonitor1->SetActive(false);
            QVERIFY(dm.ExecutaDML(QStringLiteral("delete from SENHAS_TESTE")));
        }
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString traco = QString::fromUtf8(f.readAll());
        f.close();
        QFile::remove(arquivo);

        const QStringList linhas = traco.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        static const QRegularExpression carimbo(
            QStringLiteral("^\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}:\\d{2} -  \\S"));
        for (const QString &l : linhas)
            QVERIFY2(carimbo.match(l).hasMatch(), qPrintable(l));
        // The opening, the server module, the three statements; nothing after
        // the monitor went off.
        QVERIFY(traco.contains(QStringLiteral("Conectar 127.0.0.1:")));
        QVERIFY(traco.contains(QStringLiteral("TdmConexaoServer.ExecutaDML('insert into "
                                              "SENHAS_TESTE (USUARIO, SENHA) values (1, "
                                              "''*****'')', False)")));
        QVERIFY(traco.contains(QStringLiteral("set SENHA = ''*****''")));
        QVERIFY(traco.contains(QStringLiteral("TdmConexaoServer.ExecutaSQLString(")));
        QVERIFY(!traco.contains(QStringLiteral("delete from SENHAS_TESTE")));
        // No secret at all.
        QVERIFY(!traco.contains(QStringLiteral("segredo")));
        QVERIFY(!traco.contains(SenhaAutenticacaoConfigurada()));
        QVERIFY(!traco.contains(ChavePC1Configurada()));
        QVERIFY(traco.contains(QStringLiteral("DSAuthenticationPassword=*****")));
    }
};

OMBRIL_TEST(TestConectaServidor)
#include "tst_ConectaServidor.moc"
