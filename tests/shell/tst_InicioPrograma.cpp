#include "Menu.h"
#include "ServerFixture.h"
#include "TApplication.h"
#include "TMessageDialog.h"
#include "TMessageDialogService.h"
#include "TestRegistry.h"
#include "UAplicacao.h"
#include "udmConexao.h"
#include "udmFuncoesGerais.h"
#include "udmGeral.h"
#include "udmGeralBD.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The program's start as the main window runs it, against a real server:
// "ombril.ini" beside the program names a server folder whose
// "ConexaoCliente.dat" points at the test's server. Wherever the start ends
// the program, the application is told to terminate and no later step runs.
// The end of the program cannot be undone within a process, so each case
// is a class of its own.

namespace
{

struct TInicio {
    QTemporaryDir pasta;
    QList<TMessageDialog> dialogos;
    TMessageDialogService::ScopedResponder responde{[this](const TMessageDialog &d) {
        dialogos << d;
        return mrOk;
    }};
    const QString ini = TAplicacao::CaminhoArquivoIni();

    // The configuration of a program whose server listens on `porta`.
    bool Configura(quint16 porta)
    {
        QDir(pasta.path()).mkpath(QStringLiteral("atualizacao"));
        QFile i(ini), d(pasta.filePath(QStringLiteral("ConexaoCliente.dat")));
        if (!i.open(QIODevice::WriteOnly) || !d.open(QIODevice::WriteOnly))
            return false;
        i.write(pasta.path().toUtf8() + "\r\n");
        d.write(QStringLiteral("[BANCODADOS]=DATASNAP\r\n[DATABASE]=AUXILIAR:127.0.0.1:%1\r\n"
                               "[DIRATUALIZACAO]=%2/\r\n")
                    .arg(porta)
                    .arg(pasta.filePath(QStringLiteral("atualizacao")))
                    .toUtf8());
        return true;
    }

    QStringList Mensagens() const
    {
        QStringList m;
        for (const TMessageDialog &d : dialogos)
            m << d.Text;
        return m;
    }

    ~TInicio()
    {
        QFile::remove(ini);
        // The modules the start created belong to the application; this
        // process goes on, so they go now.
        delete dmGeralBD;
        delete dmFuncoesGerais;
        delete dmGeral;
        delete dmConexao;
    }
};

} // namespace

class TestInicioSemServidor : public QObject
{
    Q_OBJECT

private slots:
    void aFailedConnectionEndsTheStart()
    {
        TInicio inicio;
        quint16 porta = 0;
        {
            // A port where nothing listens any more.
            TServerFixture f;
            QVERIFY(f.Start());
            porta = f.Port();
        }
        QVERIFY(inicio.Configura(porta));
        TfrmMenu menu({});
        QVERIFY(TApplication::Instance()->Terminated());
        QCOMPARE(
            inicio.Mensagens(),
            QStringList{QStringLiteral("[Erro 2004] Não consegui conectar com o banco de dados.")});
        // Nothing after the connection was created.
        QVERIFY(dmGeral == nullptr);
        QVERIFY(dmFuncoesGerais == nullptr);
        QVERIFY(dmGeralBD == nullptr);
        // Showing the window runs nothing either.
        menu.show();
        QCOMPARE(inicio.dialogos.size(), 1);
        QVERIFY(menu.mdiArea()->subWindowList().isEmpty());
    }
};

class TestInicioSemLogin : public QObject
{
    Q_OBJECT

private slots:
    void aFailedSignInEndsTheStartBeforeTheScreen()
    {
        TInicio inicio;
        TServerFixture servidor;
        QVERIFY(servidor.Start());
        QVERIFY(inicio.Configura(servidor.Port()));
        TfrmMenu menu({QStringLiteral("/usu=ninguem"), QStringLiteral("/sen=x"),
                       QStringLiteral("/PROCESSO=5")});
        // Every module was created, in order, and the connection finished.
        QVERIFY2(!TApplication::Instance()->Terminated(),
                 qPrintable(inicio.Mensagens().join(u'\n')));
        QVERIFY(dmConexao && dmGeral && dmFuncoesGerais && dmGeralBD);
        // "/PROCESSO" is not "/PRO": no scheduled run.
        QCOMPARE(menu.ProcessoLoginAutomatico, QString());
        QVERIFY(Aplicacao->IP() != QLatin1String("999.999.999.999"));

        menu.show();
        QVERIFY(TApplication::Instance()->Terminated());
        QVERIFY(Aplicacao->ELoginAutomatico());
        QCOMPARE(Aplicacao->LoginUsuario(), QString());
        QVERIFY(menu.mdiArea()->subWindowList().isEmpty());
        QVERIFY(menu.Form1() == nullptr);
    }
};

class TestInicioModuloRecusado : public QObject
{
    Q_OBJECT

private slots:
    void aModuleTheServerCannotCreateEndsTheStartWithItsReason()
    {
        TInicio inicio;
        TServerFixture servidor;
        QVERIFY(servidor.Start());
        // The connection opens; the general data module's creation on the
        // server then fails, reading the database's version.
        QVERIFY(servidor.Seed(QStringLiteral("DROP TABLE GER_DBVERSAO;")));
        QVERIFY(inicio.Configura(servidor.Port()));
        TfrmMenu menu({});
        QVERIFY(TApplication::Instance()->Terminated());
        QCOMPARE(inicio.dialogos.size(), 1);
        const TMessageDialog &d = inicio.dialogos.first();
        QCOMPARE(d.Kind, mtError);
        QVERIFY2(d.Text.startsWith(QStringLiteral("Não foi possível iniciar o programa: ")) &&
                     d.Text.contains(QStringLiteral("GER_DBVERSAO")),
                 qPrintable(d.Text));
        // The module that failed names nothing, and nothing after it was
        // created.
        QVERIFY(dmConexao != nullptr);
        QVERIFY(dmGeral == nullptr);
        QVERIFY(dmFuncoesGerais == nullptr);
        QVERIFY(dmGeralBD == nullptr);
        menu.show();
        QCOMPARE(inicio.dialogos.size(), 1);
        QVERIFY(menu.mdiArea()->subWindowList().isEmpty());
    }
};

OMBRIL_TEST(TestInicioSemServidor)
OMBRIL_TEST(TestInicioSemLogin)
OMBRIL_TEST(TestInicioModuloRecusado)
#include "tst_InicioPrograma.moc"
