#include "ServerCalls.h"
#include "TestRegistry.h"

#include <QTest>

// The values the general module keeps on the server for its session (the
// current phone call and the campaign): read back after their setters, and
// kept apart for each connection.

namespace
{

TWireMethodAnswer Chama(TWireClientChannel &canal, const QString &metodo,
                        const QList<TWireParam> &parametros = {})
{
    TWireMethodCall chamada;
    chamada.Method = QStringLiteral("TdmGeralServer.") + metodo;
    chamada.Params = parametros;
    return canal.Call(chamada);
}

TWireParam In(const TWireValue &v)
{
    return TWireParam{TWireDirection::In, v};
}

// BuscaNroCampanha's number and kind, as "number/kind".
QString Campanha(TWireClientChannel &canal)
{
    const TWireMethodAnswer a =
        Chama(canal, QStringLiteral("BuscaNroCampanha"),
              {TWireParam{TWireDirection::Var, TWireValue::FromText(QStringLiteral("lixo"))}});
    if (a.Failed)
        return QStringLiteral("<falhou: %1>").arg(a.ErrorText);
    return QStringLiteral("%1/%2").arg(a.Values.last().AsInt32()).arg(a.Values.first().AsText());
}

// The current call's area code and number, as "ddd/number".
QString Ligacao(TWireClientChannel &canal)
{
    const TWireValue ddd = Result(Chama(canal, QStringLiteral("GetDDDLigacaoTelefonica")));
    const TWireValue nro = Result(Chama(canal, QStringLiteral("GetNroLigacaoTelefonica")));
    if (ddd.Kind() != TWireKind::Int32 || nro.Kind() != TWireKind::Int32)
        return QStringLiteral("<falhou: %1 %2>").arg(ddd.AsText(), nro.AsText());
    return QStringLiteral("%1/%2").arg(ddd.AsInt32()).arg(nro.AsInt32());
}

} // namespace

class TestSessaoGeralServidor : public QObject
{
    Q_OBJECT

private slots:
    void campaignAndCallAreKeptForEachConnection()
    {
        TServerFixture servidor;
        QVERIFY(servidor.Seed(QStringLiteral("SELECT 1;")));
        QVERIFY(servidor.Start());
        auto a = servidor.Connect();
        auto b = servidor.Connect();

        // Nothing set yet.
        QCOMPARE(Campanha(*a), QStringLiteral("0/"));
        QCOMPARE(Ligacao(*a), QStringLiteral("0/0"));

        QVERIFY(!Chama(*a, QStringLiteral("SetaNroCampanha"),
                       {In(TWireValue::FromInt32(57)), In(Text(QStringLiteral("REVISAO")))})
                     .Failed);
        QVERIFY(!Chama(*a, QStringLiteral("SetaLigacaoTelefonica"),
                       {In(TWireValue::FromInt32(51)), In(TWireValue::FromInt32(33334444))})
                     .Failed);
        QCOMPARE(Campanha(*a), QStringLiteral("57/REVISAO"));
        QCOMPARE(Ligacao(*a), QStringLiteral("51/33334444"));
        // The other connection's session has its own.
        QCOMPARE(Campanha(*b), QStringLiteral("0/"));
        QCOMPARE(Ligacao(*b), QStringLiteral("0/0"));

        // A later set replaces both values; ending the module forgets them.
        QVERIFY(!Chama(*a, QStringLiteral("SetaNroCampanha"),
                       {In(TWireValue::FromInt32(58)), In(Text(QString()))})
                     .Failed);
        QCOMPARE(Campanha(*a), QStringLiteral("58/"));
        QVERIFY(!Chama(*a, QStringLiteral("FinalizaGeral01")).Failed);
        QCOMPARE(Campanha(*a), QStringLiteral("0/"));
    }
};

OMBRIL_TEST(TestSessaoGeralServidor)
#include "tst_SessaoGeralServidor.moc"
