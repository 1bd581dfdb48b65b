/*
 * Tests that the shorter overloads of TdmGeral server methods reach the server with the same slot
 * values as the full form, with the missing arguments filled in. A TServidorGravador records every
 * call and replies with whatever was scripted through Responde, which must be done before the
 * call. Slots reads the values of the newest recorded call. Each test builds a fresh
 * TVerificacoesTeste wired to the recorder's registry with a fixed processing date, and the
 * recorder is emptied first so only this test's calls are counted.
 */
#include "ServidorGravador.h"
#include "VerificacoesTeste.h"

#include "TestRegistry.h"
#include "udmConexao.h"

#include <QTest>

// The shorter forms of server methods fill their defaults and reach the
// server as the full form does; a recording stand-in keeps what arrived.
class TestGeralSobrecargas : public QObject
{
    Q_OBJECT
    TServidorGravador gravador;
    // Rebuilt in every init. The recorder outlives it, which is why init empties the recorder.
    std::unique_ptr<TVerificacoesTeste> t;

    TdmGeral &g() { return *t->geral; }

    // The slots of the newest call of TdmGeralServer.`metodo`.
    QList<TWireValue> Slots(const QString &metodo) const
    {
        // With no recorded call an empty list comes back, so the index and size checks fail
        // instead of dereferencing nothing.
        const auto c = gravador.Ultima(QStringLiteral("TdmGeralServer.") + metodo);
        return c ? c->Slots : QList<TWireValue>();
    }

private slots:
    void init()
    {
        // Emptied before the module is rebuilt, so calls from the previous test don't count toward
        // Chamadas or Ultima.
        gravador.Limpa();
        t = std::make_unique<TVerificacoesTeste>();
        QVERIFY(t->IniciaVerificacoes(QString(), gravador.Registro()));
        // A known processing date lets the date-taking overloads be compared slot by slot with the
        // full form.
        t->aplicacao->SetDataProcessamento(QDateTime(QDate(2024, 5, 17), QTime(0, 0)));
    }
    void cleanup() { t.reset(); }

    void descontoIndividualFillsPriceAndPolicyWithZero()
    {
        TServidorGravador::TRoteiro r;
        r.Resultado = TWireValue::FromInt32(3);
        gravador.Responde(QStringLiteral("TdmGeralServer.Desconto_Individual"), r);
        // The five-argument form returns the scripted 3. The server gets seven slots: 1001, 12.5,
        // a price of 0.0, true, 501, a policy of 0 and "B".
        QCOMPARE(g().Desconto_Individual(1001, 12.5, true, 501, QStringLiteral("B")), 3);
        const QList<TWireValue> s = Slots(QStringLiteral("Desconto_Individual"));
        // Guards the indexing below, so a short call fails the test instead of reading past the
        // list.
        QVERIFY(s.size() >= 7);
        QCOMPARE(s[0].AsInt32(), 1001);
        QCOMPARE(s[1].AsDouble(), 12.5);
        QCOMPARE(s[2].AsDouble(), 0.0);
        QCOMPARE(s[3].AsBoolean(), true);
        QCOMPARE(s[4].AsInt32(), 501);
        QCOMPARE(s[5].AsInt32(), 0);
        QCOMPARE(s[6].AsText(), QStringLiteral("B"));
    }

    void itemEmPromocaoTakesTheProcessingDate()
    {
        TServidorGravador::TRoteiro r;
        r.Resultado = TWireValue::FromInt32(1);
        // Slot 3 is filled with 89.9 in the reply, and the call hands it back through the preco
        // reference.
        r.Slots = {{3, TWireValue::FromDouble(89.9)}};
        gravador.Responde(QStringLiteral("TdmGeralServer.ItemEmPromocao"), r);

        // The full form on the processing date sends what both shorter
        // forms must send.
        double preco = 0;
        QCOMPARE(g().ItemEmPromocao(1, 2, 1001, preco, t->aplicacao->DataProcessamento()), 1);
        const QList<TWireValue> cheia = Slots(QStringLiteral("ItemEmPromocao"));
        // At least five slots are needed, because the shorter forms are compared on slots 0 to 4.
        QVERIFY(cheia.size() >= 5);

        preco = 0;
        QCOMPARE(g().ItemEmPromocao(1, 2, 1001, preco), 1);
        QCOMPARE(preco, 89.9);
        // The form without a date sent the same first five slots as the full form on the
        // processing date.
        QVERIFY(Slots(QStringLiteral("ItemEmPromocao")).mid(0, 5) == cheia.mid(0, 5));

        QCOMPARE(g().ItemEmPromocao(1, 2, 1001), 1);
        QVERIFY(Slots(QStringLiteral("ItemEmPromocao")).mid(0, 5) == cheia.mid(0, 5));
        // One call each from the full form and the two shorter forms, three in all.
        QCOMPARE(gravador.Chamadas(QStringLiteral("TdmGeralServer.ItemEmPromocao")).size(), 3);

        // Another processing date reaches the server.
        t->aplicacao->SetDataProcessamento(QDateTime(QDate(2024, 6, 3), QTime(0, 0)));
        g().ItemEmPromocao(1, 2, 1001);
        // Slot 4 changes with the new processing date, so the shorter form reads the date at call
        // time.
        QVERIFY(Slots(QStringLiteral("ItemEmPromocao")).value(4) != cheia.value(4));
    }

    void afterSalesContactsGoOnTheServerConnection()
    {
        TServidorGravador::TRoteiro r;
        // An empty script is enough for these methods to get an answer.
        gravador.Responde(QStringLiteral("TdmGeralServer.GravaContatoPosVenda"), r);
        gravador.Responde(QStringLiteral("TdmGeralServer.FechaContatoPosVenda"), r);

        // Explicit null first argument; the overload without it must send exactly the same slots.
        g().GravaContatoPosVenda(nullptr, 1, 2, 501, 9, 7, QStringLiteral("R"),
                                 QStringLiteral("ORACLE"), QStringLiteral("G"), QStringLiteral("N"),
                                 QStringLiteral("CHASSIDEMO0000001"));
        const QList<TWireValue> cheia = Slots(QStringLiteral("GravaContatoPosVenda"));
        g().GravaContatoPosVenda(1, 2, 501, 9, 7, QStringLiteral("R"), QStringLiteral("ORACLE"),
                                 QStringLiteral("G"), QStringLiteral("N"),
                                 QStringLiteral("CHASSIDEMO0000001"));
        QCOMPARE(gravador.Chamadas(QStringLiteral("TdmGeralServer.GravaContatoPosVenda")).size(),
                 2);
        QVERIFY(Slots(QStringLiteral("GravaContatoPosVenda")) == cheia);
        // Slot 4 carries 9 and slot 10 the chassis, which shows the values are not shifted by the
        // missing first argument.
        QCOMPARE(cheia.value(4).AsInt32(), 9);
        QCOMPARE(cheia.value(10).AsText(), QStringLiteral("CHASSIDEMO0000001"));

        g().FechaContatoPosVenda(nullptr, 1, 2, 9, QStringLiteral("ORACLE"), 4);
        const QList<TWireValue> fecha = Slots(QStringLiteral("FechaContatoPosVenda"));
        g().FechaContatoPosVenda(1, 2, 9, QStringLiteral("ORACLE"), 4);
        QCOMPARE(gravador.Chamadas(QStringLiteral("TdmGeralServer.FechaContatoPosVenda")).size(),
                 2);
        QVERIFY(Slots(QStringLiteral("FechaContatoPosVenda")) == fecha);
        // For the closing call, the final 4 arrives in slot 5.
        QCOMPARE(fecha.value(5).AsInt32(), 4);
    }
};

OMBRIL_TEST(TestGeralSobrecargas)
#include "tst_GeralSobrecargas.moc"
