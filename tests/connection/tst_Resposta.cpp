#include "SuperRttiContext.h"
#include "TestRegistry.h"
#include "uClasseGenerica.h"

#include <QJsonObject>
#include <QTest>

// An answer of a particular operation, shaped as the descendants are.
class TRespostaComCodigo : public TResposta
{
    Q_OBJECT
    Q_PROPERTY(int Codigo MEMBER Codigo)
public:
    using TResposta::TResposta;
    int Codigo = 0;
};

class TestResposta : public QObject
{
    Q_OBJECT
private slots:
    void valoresIniciais()
    {
        const TResposta r;
        QCOMPARE(r.Status, QStringLiteral("00000"));
        QCOMPARE(r.Acao, arNone);
        QVERIFY(r.MensagemErro.isEmpty());
    }

    void escreveJson()
    {
        TResposta r;
        QCOMPARE(r.ToJson(),
                 QJsonValue(QJsonObject{{"Status", "00000"}, {"Acao", 0}, {"MensagemErro", ""}}));
        r.Acao = arWait;
        r.MensagemErro = QStringLiteral("Senha expirada");
        QCOMPARE(r.ToJson().toObject().value("Acao"), QJsonValue(3));
        QCOMPARE(r.ToJson().toObject().value("MensagemErro"), QJsonValue("Senha expirada"));
    }

    void descendenteEscreveOsCamposHerdados()
    {
        TRespostaComCodigo r;
        r.Codigo = 7;
        r.Acao = arStop;
        QCOMPARE(r.ToJson(),
                 QJsonValue(QJsonObject{
                     {"Status", "00000"}, {"Acao", 1}, {"MensagemErro", ""}, {"Codigo", 7}}));
    }

    void leJson_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("status");
        QTest::addColumn<TAcaoResposta>("acao");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("all") << R"({"Status":"10001","Acao":2,"MensagemErro":"x"})"
                             << "10001" << arRetry << "x";
        // Reading stops at the action that is no member of the kind.
        QTest::newRow("bad action") << R"({"Status":"10002","Acao":4,"MensagemErro":"x"})"
                                    << "10002" << arNone << "";
    }
    void leJson()
    {
        QFETCH(QString, json);
        QFETCH(QString, status);
        QFETCH(TAcaoResposta, acao);
        QFETCH(QString, mensagem);
        TResposta r;
        FromJson(&r, json);
        QCOMPARE(r.Status, status);
        QCOMPARE(r.Acao, acao);
        QCOMPARE(r.MensagemErro, mensagem);
    }
};

OMBRIL_TEST(TestResposta)
#include "tst_Resposta.moc"
