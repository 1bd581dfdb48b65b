/*
 * Checks the general module's message method against a fresh database with two users, 7 and 8. A
 * stored message must carry sender, recipient, subject and text, be unread, and be stamped with
 * the database's local time. Several messages in quick succession must each be kept. A sender or
 * recipient missing from GER_USUARIO must store nothing. init builds the modules over the seeded
 * users before each test, and cleanup frees them after it.
 */
#include "GeralTeste.h"

#include "TestRegistry.h"

#include <QTest>

// Storing a message through the general module's server method.

class TestGeralMensagem : public QObject
{
    Q_OBJECT
    std::unique_ptr<TGeralTeste> t;

private slots:
    void init()
    {
        t = std::make_unique<TGeralTeste>();
        // Users 7 and 8 are the only rows, so 99 in the data-driven test is unknown in whichever
        // role it takes. Inicia must succeed before CriaModulos runs.
        QVERIFY(t->Inicia(QStringLiteral("INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (7, "
                                         "'ANA'), (8, 'BIA');")));
        t->CriaModulos();
    }
    void cleanup() { t.reset(); }

    void aMessageIsStoredUnreadWithTheDatabasesTime()
    {
        // These readings come from the database's own clock, like the stored time, so all three
        // sit on the same julianday scale.
        const double antes = t->Valor("select julianday('now', 'localtime')").toDouble();
        t->geral->GravaMensagem(7, 8, QStringLiteral("Aviso"), QStringLiteral("Texto do aviso"));
        const double depois = t->Valor("select julianday('now', 'localtime')").toDouble();
        // Concatenating the columns lets one comparison cover every field: status N, and a null
        // SITUACAO_ORIGEM shown as '-'.
        QCOMPARE(
            t->Valor("select USUARIO_ORIGEM || '>' || USUARIO_DESTINO || ':' || ASSUNTO || ':' "
                     "|| MENSAGEM || ':' || SITUACAO || ':' || coalesce(SITUACAO_ORIGEM, '-') "
                     "from GER_MENSAGEM")
                .toString(),
            QStringLiteral("7>8:Aviso:Texto do aviso:N:-"));
        const double quando =
            t->Valor("select julianday(DTA_MENSAGEM) from GER_MENSAGEM").toDouble();
        // The lower bound is one second (1/86400 of a day) below antes, so a time kept to whole
        // seconds still passes when the write falls in antes's second. On failure the three values
        // print with eight decimals.
        QVERIFY2(quando >= antes - 1.0 / 86400 && quando <= depois,
                 qPrintable(QStringLiteral("%1 %2 %3")
                                .arg(antes, 0, 'f', 8)
                                .arg(quando, 0, 'f', 8)
                                .arg(depois, 0, 'f', 8)));
    }

    void messagesInTheSameSecondAreAllKept()
    {
        for (int i = 0; i < 3; ++i)
            t->geral->GravaMensagem(7, 8, QStringLiteral("Aviso %1").arg(i), QStringLiteral("x"));
        // Three distinct stamps show that no message of the burst replaced another, even when all
        // were written within one second.
        QCOMPARE(t->Valor("select count(distinct DTA_MENSAGEM) from GER_MENSAGEM").toInt(), 3);
    }

    void anUnknownUserStoresNothing_data()
    {
        QTest::addColumn<int>("origem");
        QTest::addColumn<int>("destino");
        // Each row puts 99 on one side and a seeded user on the other, so the error must name 99
        // in both rows.
        QTest::newRow("sender") << 99 << 8;
        QTest::newRow("recipient") << 7 << 99;
    }

    void anUnknownUserStoresNothing()
    {
        QFETCH(int, origem);
        QFETCH(int, destino);
        const QString erro = ErroDe([&] {
            t->geral->GravaMensagem(origem, destino, QStringLiteral("Aviso"), QStringLiteral("x"));
        });
        QVERIFY2(erro.contains(QStringLiteral("Usuário não encontrado. [99].")), qPrintable(erro));
        // Counted after the failure, so a partial insert before the user check would show here.
        QCOMPARE(t->Valor("select count(*) from GER_MENSAGEM").toInt(), 0);
    }
};

OMBRIL_TEST(TestGeralMensagem)
#include "tst_GeralMensagem.moc"
