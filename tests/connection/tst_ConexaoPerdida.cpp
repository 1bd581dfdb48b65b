#include "ConexaoTeste.h"

#include "TApplication.h"
#include "TClientDataSet.h"
#include "TDataSnapConnection.h"
#include "TMessageDialog.h"
#include "TMessageDialogService.h"
#include "TestRegistry.h"

#include <QTest>

#include <functional>
#include <memory>

// The application server goes away in the middle of a session (it was
// stopped or restarted): every action from then on fails, and the user is
// told that the connection was lost and that the program must be started
// again, rather than a bare "no connection" that never changes.

namespace
{

const QString kPerdida = QStringLiteral(
    "A conexão com o servidor de aplicação foi perdida. Feche o programa e inicie-o novamente.");

// What the user would read after an action: the text of the error it
// raises, or the connection module's kept message when it answers false.
using TAcao = std::function<QString(TdmConexao &)>;

QString Erro(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const std::exception &e) {
        return TextoDoErro(e);
    }
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(TAcao)

class TestConexaoPerdida : public QObject
{
    Q_OBJECT
    std::unique_ptr<TConexaoTeste> t;

private slots:
    void init()
    {
        t = std::make_unique<TConexaoTeste>();
        QVERIFY(t->Inicia(QStringLiteral("create table T_VALOR (N number(5));"
                                         "insert into T_VALOR values (7);")));
        QCOMPARE(t->conexao->ExecutaSQLInteger(QStringLiteral("select N from T_VALOR")), 7);
    }
    void cleanup() { t.reset(); }

    void everyActionAfterTheServerStops_data()
    {
        QTest::addColumn<TAcao>("acao");
        QTest::newRow("statement") << TAcao([](TdmConexao &c) {
            return Erro([&] { c.ExecutaSQLInteger(QStringLiteral("select N from T_VALOR")); });
        });
        QTest::newRow("transaction")
            << TAcao([](TdmConexao &c) { return Erro([&] { c.IniciaTransacao(); }); });
        // A query answers false with the message kept, or raises.
        QTest::newRow("query") << TAcao([](TdmConexao &c) {
            TClientDataSet *cds = nullptr;
            bool ok = false;
            const QString erro =
                Erro([&] { ok = c.RetornaDataset(cds, QStringLiteral("select N from T_VALOR")); });
            const std::unique_ptr<TClientDataSet> dados(cds);
            return erro.isEmpty() && !ok ? c.GetMensagemErro() : erro;
        });
    }

    void everyActionAfterTheServerStops()
    {
        QFETCH(TAcao, acao);
        t->servidor->Stop();
        // The first action finds the server gone (its message may add what
        // the connection met); the ones after it find no connection.
        const QString primeira = acao(*t->conexao);
        QVERIFY2(primeira.startsWith(kPerdida), qPrintable(primeira));
        for (int i = 0; i < 2; ++i)
            QCOMPARE(acao(*t->conexao), kPerdida);
    }

    // An action of a screen that lets the error escape: the user reads it
    // in the program's error message.
    void theUserReadsItInTheErrorMessage()
    {
        QList<TMessageDialog> dialogos;
        const TMessageDialogService::ScopedResponder responde([&](const TMessageDialog &d) {
            dialogos << d;
            return mrOk;
        });
        t->servidor->Stop();
        for (int i = 0; i < 2; ++i)
            GuardEvent(
                [&] { t->conexao->ExecutaSQLInteger(QStringLiteral("select 1 from DUAL")); });
        QCOMPARE(dialogos.size(), 2);
        for (const TMessageDialog &d : std::as_const(dialogos)) {
            QCOMPARE(d.Kind, mtError);
            QVERIFY2(d.Text.startsWith(kPerdida), qPrintable(d.Text));
        }
    }

    // A connection closed on purpose is not a lost one: the module says
    // only that there is none.
    void aConnectionClosedOnPurposeIsNotLost()
    {
        t->conexao->SQLConnection->Close();
        const QString texto =
            Erro([&] { t->conexao->ExecutaSQLInteger(QStringLiteral("select 1 from DUAL")); });
        QVERIFY2(!texto.contains(QStringLiteral("perdida")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("Não há conexão com o servidor de aplicação")),
                 qPrintable(texto));
    }
};

OMBRIL_TEST(TestConexaoPerdida)
#include "tst_ConexaoPerdida.moc"
