/*
 * Checks that TBitributacaoMetodos passes each balance, work-order and budget call to the
 * TdmGeralServer method of the same name, and returns that method's answer. TGeralTeste is started
 * against the registry of a TServidorGravador, so every server call the client makes is recorded
 * there. Each test first scripts a method with Responde, then makes the client call and reads back
 * the argument slots of the last recorded call. Finally it compares the slots one position at a
 * time. init builds the settings guard, the recorder and the session in that order, and cleanup
 * releases them in the reverse order.
 */
#include "GeralTeste.h"

#include "ServidorGravador.h"
#include "SettingsGuard.h"
#include "TestRegistry.h"
#include "uBitributacaoMetodos.h"

#include <QTest>

// The double-taxation client's balance operations reach the application
// server's general module with their arguments in order, and give back its
// answer; a refusal of the server reaches the caller.

class TestBitributacaoEncaminha : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServidorGravador> gravador;
    std::unique_ptr<TGeralTeste> t;
    std::optional<TSettingsGuard> configuracoes;

    // Returns the argument slots of the latest recorded call to TdmGeralServer.<metodo>, or an
    // empty list if there is none. A call that never arrived therefore fails the size check
    // instead of dereferencing a missing record.
    QList<TWireValue> Slots(const QString &metodo) const
    {
        const auto c = gravador->Ultima(QStringLiteral("TdmGeralServer.") + metodo);
        return c ? c->Slots : QList<TWireValue>();
    }

private slots:
    void init()
    {
        configuracoes.emplace();
        gravador = std::make_unique<TServidorGravador>();
        t = std::make_unique<TGeralTeste>();
        // Inicia receives the recorder's registry, so the session's server calls land in gravador.
        QVERIFY(t->Inicia(QString(), gravador->Registro()));
        t->CriaModulos();
        // Clears the calls made while the modules were being created, so Ultima sees only calls
        // made by the test body.
        gravador->Limpa();
    }
    void cleanup()
    {
        t.reset();
        gravador.reset();
        configuracoes.reset();
    }

    void theBalancesGoWithTheirArgumentsInOrder()
    {
        // The server's own rule for the balances is not this system's to
        // make: the stand-in only records.
        for (const char *metodo :
             {"SubtraiQuantidadePecPecaDuasTributacoes", "SomaQuantidadePecPecaDuasTributacoes"})
            gravador->Responde(QStringLiteral("TdmGeralServer.") + QLatin1String(metodo),
                               TServidorGravador::TRoteiro());
        // The client is built only after both methods have a script.
        TBitributacaoMetodos cliente;
        cliente.SubtraiQuantidadePecPecaDuasTributacoes(1, 2, 1001, QStringLiteral("U"),
                                                        QStringLiteral("E21"), 3, 40, 5, 1.5);
        auto s = Slots(QStringLiteral("SubtraiQuantidadePecPecaDuasTributacoes"));
        // A count of 9 shows that no argument was dropped or added. The distinct values in each
        // slot show that none was reordered.
        QCOMPARE(s.size(), 9);
        QCOMPARE(s[0].AsInt32(), 1);
        QCOMPARE(s[1].AsInt32(), 2);
        QCOMPARE(s[2].AsInt32(), 1001);
        QCOMPARE(s[3].AsText(), QStringLiteral("U"));
        QCOMPARE(s[4].AsText(), QStringLiteral("E21"));
        QCOMPARE(s[5].AsInt32(), 3);
        QCOMPARE(s[6].AsInt32(), 40);
        QCOMPARE(s[7].AsInt32(), 5);
        QCOMPARE(s[8].AsDouble(), 1.5);

        // This call uses values different from the previous call, so reading the wrong recording
        // would fail the comparisons.
        cliente.SomaQuantidadePecPecaDuasTributacoes(6, 7, 8, QStringLiteral("1"),
                                                     QStringLiteral("V21"), 9, 10, 11, 0.25);
        s = Slots(QStringLiteral("SomaQuantidadePecPecaDuasTributacoes"));
        QCOMPARE(s.size(), 9);
        QCOMPARE(s[0].AsInt32(), 6);
        QCOMPARE(s[2].AsInt32(), 8);
        QCOMPARE(s[4].AsText(), QStringLiteral("V21"));
        QCOMPARE(s[7].AsInt32(), 11);
        QCOMPARE(s[8].AsDouble(), 0.25);
    }

    void theWorkshopAndBudgetAnswersComeBack_data()
    {
        QTest::addColumn<bool>("resposta");
        QTest::newRow("true") << true;
        QTest::newRow("false") << false;
    }
    void theWorkshopAndBudgetAnswersComeBack()
    {
        QFETCH(bool, resposta);
        // One script answers all three methods with the row's Boolean. Because both true and false
        // rows run, a client that returned a constant would fail one of them.
        const auto roteiro =
            TServidorGravador::TRoteiro().Devolve(TWireValue::FromBoolean(resposta));
        gravador->Responde(QStringLiteral("TdmGeralServer.ExclusaoItemOS"), roteiro);
        gravador->Responde(QStringLiteral("TdmGeralServer.DevolveItemOS"), roteiro);
        gravador->Responde(QStringLiteral("TdmGeralServer.Orcamento_OperacoesNaPecPecaDuasTrib"),
                           roteiro);
        TBitributacaoMetodos cliente;

        QCOMPARE(cliente.ExclusaoItemOS(1, 2, 3, 4, 5), resposta);
        auto s = Slots(QStringLiteral("ExclusaoItemOS"));
        QCOMPARE(s.size(), 5);
        // The arguments 1 to 5 must arrive in slots 0 to 4 unchanged.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(s[i].AsInt32(), i + 1);

        QCOMPARE(cliente.DevolveItemOS(6, 7, 8, 9, 10, 2.5), resposta);
        s = Slots(QStringLiteral("DevolveItemOS"));
        QCOMPARE(s.size(), 6);
        // Five integers, 6 to 10, come first, and the double arrives last in slot 5.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(s[i].AsInt32(), i + 6);
        QCOMPARE(s[5].AsDouble(), 2.5);

        QCOMPARE(cliente.Orcamento_OperacoesNaPecPecaDuasTrib(11, 12, 13, 14, 15, 16, 17,
                                                              QStringLiteral("E")),
                 resposta);
        s = Slots(QStringLiteral("Orcamento_OperacoesNaPecPecaDuasTrib"));
        QCOMPARE(s.size(), 8);
        // Seven integers, 11 to 17, fill slots 0 to 6, and the text comes last.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(s[i].AsInt32(), i + 11);
        QCOMPARE(s[7].AsText(), QStringLiteral("E"));
    }

    void aRefusalOfTheServerReachesTheCaller()
    {
        // Falha scripts a refusal carrying this message. ErroDe returns the text of the error
        // raised by the client call, which must be the server's own message.
        gravador->Responde(QStringLiteral("TdmGeralServer.ExclusaoItemOS"),
                           TServidorGravador::TRoteiro().Falha(QStringLiteral("Item sem saldo")));
        TBitributacaoMetodos cliente;
        QCOMPARE(ErroDe([&] { cliente.ExclusaoItemOS(1, 1, 1, 1, 1); }),
                 QStringLiteral("Item sem saldo"));
    }
};

OMBRIL_TEST(TestBitributacaoEncaminha)
#include "tst_BitributacaoEncaminha.moc"
