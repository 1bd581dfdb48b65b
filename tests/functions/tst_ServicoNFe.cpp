/*
 * Tests the NF-e service check of the general-function module against the recording server. The
 * check sends its six arguments with the two text arguments cleared, returns the server's boolean
 * and writes back the two texts the server scripts into them. It then copies every session setting
 * from the server's getters into the local TAplicacao, whatever the answer was. One table pairs
 * each getter with a value of its own and a reader of the local property. init scripts the server
 * from that table, and the tests read the copies back through it.
 */
#include "FuncoesTeste.h"
#include "ServidorGravador.h"
#include "SettingsGuard.h"

#include "TDataSnapConnection.h"
#include "TestRegistry.h"

#include <QTest>

#include <functional>
#include <optional>
#include <vector>

// The NF-e service check of the general-function module against the
// application server with the general-function module and the server's
// copy of the session recorded: the check's answer, then the 27 settings
// copied from the session copy's getters, each scripted with a value of
// its own.

namespace
{

using TRoteiro = TServidorGravador::TRoteiro;

// A getter of the server's copy of the session, the value it answers and
// how the local session reads the property it lands in.
struct TConfiguracao {
    // Bare getter name; the server method is "TAplicacaoServer." followed by it, both when
    // scripting in init and when filtering the recorded calls.
    const char *Getter;
    // Each getter gets a distinct value, so a setting copied from the wrong getter would fail its
    // own comparison.
    TWireValue Valor;
    // Reads the local property back as a QVariant, so it can be compared with what Esperado builds
    // from Valor.
    std::function<QVariant(const TAplicacao &)> Le;
};

// Shorthand for a text wire value from a UTF-8 literal, so non-ASCII literals such as the
// contingency path keep their accented characters.
TWireValue T(const char *s)
{
    return TWireValue::FromText(QString::fromUtf8(s));
}

// Built once and kept in the order the check is expected to call the getters. The ordering test
// and the failure test's indexes (nine before, tenth fails, eleventh untouched) all depend on this
// order.
const std::vector<TConfiguracao> &Configuracoes()
{
    static const std::vector<TConfiguracao> c{
        {"GetNfeAmbiente", TWireValue::FromInt32(2), [](auto &a) { return a.NfeAmbiente(); }},
        {"GetNfeTipoUtilizacao", T("tipo-3"), [](auto &a) { return a.NfeTipoUtilizacao(); }},
        {"GetWsIntegracaoNfe", T("ws-integ"), [](auto &a) { return a.WsIntegracaoNfe(); }},
        {"GetPathSchemaNfe", T("c:/schemas"), [](auto &a) { return a.PathSchemaNfe(); }},
        {"GetNfeCodigoUf", TWireValue::FromInt32(43), [](auto &a) { return a.NfeCodigoUf(); }},
        {"GetNfeCertificado", T("cert-a1"), [](auto &a) { return a.NfeCertificado(); }},
        {"GetPathNfeEmitida", T("c:/emitidas"), [](auto &a) { return a.PathNfeEmitida(); }},
        {"GetPathCertificado", T("c:/a1.pfx"), [](auto &a) { return a.PathCertificado(); }},
        {"GetPasswordCertificado", T("senha-a1"), [](auto &a) { return a.PasswordCertificado(); }},
        {"GetUsaNFCe", TWireValue::FromBoolean(true), [](auto &a) { return a.UsaNFCe(); }},
        {"GetUrlMidClient", T("https://mid"), [](auto &a) { return a.UrlMidClient(); }},
        {"GetTipoContingenciaNFe", T("SVC-RS"), [](auto &a) { return a.TipoContingenciaNFe(); }},
        {"GetVersaoNfeOrigem", T("4.00"), [](auto &a) { return a.VersaoNfeOrigem(); }},
        {"GetSincroniaNfeOrigem", T("S"), [](auto &a) { return a.SincroniaNfeOrigem(); }},
        {"GetWsRecepcaoDpec", T("ws-dpec"), [](auto &a) { return a.WsRecepcaoDpec(); }},
        {"GetWsNfeRecepcao", T("ws-rec"), [](auto &a) { return a.WsNfeRecepcao(); }},
        {"GetWsNfeRetRecepcao", T("ws-ret"), [](auto &a) { return a.WsNfeRetRecepcao(); }},
        {"GetWsNfeCancelamento", T("ws-canc"), [](auto &a) { return a.WsNfeCancelamento(); }},
        {"GetWsNfeInutilizacao", T("ws-inut"), [](auto &a) { return a.WsNfeInutilizacao(); }},
        {"GetWsNfeConsultaProtocolo", T("ws-prot"),
         [](auto &a) { return a.WsNfeConsultaProtocolo(); }},
        {"GetWsNfeStatusServico", T("ws-status"), [](auto &a) { return a.WsNfeStatusServico(); }},
        {"GetWsNfeEvento", T("ws-evento"), [](auto &a) { return a.WsNfeEvento(); }},
        {"GetWsNfeCartaCorrecao", T("ws-cce"), [](auto &a) { return a.WsNfeCartaCorrecao(); }},
        {"GetWsNfeManifestoDest", T("ws-manif"), [](auto &a) { return a.WsNfeManifestoDest(); }},
        {"GetWsNfeDistribuicaoDFe", T("ws-dfe"), [](auto &a) { return a.WsNfeDistribuicaoDFe(); }},
        {"GetWsNfeDistribuicaoCTe", T("ws-cte"), [](auto &a) { return a.WsNfeDistribuicaoCTe(); }},
        {"GettxtContingenciaNFe", T("c:/contingência"),
         [](auto &a) { return a.DiretorioTxtContigencia(); }},
    };
    return c;
}

// Turns a scripted wire value into the QVariant the local reader should return. Int32 and Boolean
// keep their type and every other kind is read as text, which covers all the kinds the table uses.
QVariant Esperado(const TWireValue &v)
{
    switch (v.Kind()) {
    case TWireKind::Int32:
        return v.AsInt32();
    case TWireKind::Boolean:
        return v.AsBoolean();
    default:
        return v.AsText();
    }
}

// Server method name of the check; it is used both to script the answer and to find the recorded
// call.
const QString kServico = QStringLiteral("TdmFuncoesGeraisServer.VerificaServidoNFeTrevask");

} // namespace

// Every test runs on a fresh recorder, test module set and settings guard, created in init and
// destroyed in cleanup.
class TestServicoNFe : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServidorGravador> gravador;
    std::unique_ptr<TFuncoesTeste> t;
    std::optional<TSettingsGuard> configuracoes;

private slots:
    void init()
    {
        configuracoes.emplace();
        gravador = std::make_unique<TServidorGravador>();
        t = std::make_unique<TFuncoesTeste>();
        // Registers the general classes plus TAplicacaoServer, so the getter calls reach the
        // recorder instead of failing as unknown classes.
        QVERIFY(t->Inicia(QString(), gravador->Registro(TServidorGravador::ClassesGerais()
                                                        << QStringLiteral("TAplicacaoServer"))));
        t->CriaModulos();
        // Every getter is scripted before any test runs; a test only overrides the ones it needs,
        // as the failure test does with GetUsaNFCe.
        for (const TConfiguracao &c : Configuracoes())
            gravador->Responde(u"TAplicacaoServer."_qs + QLatin1String(c.Getter),
                               TRoteiro().Devolve(c.Valor));
        // Clears what was recorded during start-up, so Chamadas() in a test holds only the test's
        // own calls. The getter scripts set above stay in force.
        gravador->Limpa();
    }
    void cleanup()
    {
        t.reset();
        gravador.reset();
        configuracoes.reset();
    }

    // Both answers are run to show that the check's result does not decide whether the settings
    // are copied.
    void aServiceReportedDownStillCopiesEverySetting_data()
    {
        QTest::addColumn<bool>("disponivel");
        QTest::newRow("down") << false;
        QTest::newRow("up") << true;
    }
    void aServiceReportedDownStillCopiesEverySetting()
    {
        QFETCH(bool, disponivel);
        // Slots 2 and 3 are the two text arguments; the script writes the description and the
        // status code back into them, alongside the boolean result.
        gravador->Responde(kServico, TRoteiro()
                                         .Slot(2, T("Serviço Paralisado Momentaneamente"))
                                         .Slot(3, T("108"))
                                         .Devolve(TWireValue::FromBoolean(disponivel)));
        // Starting from a non-empty value shows that the texts are sent cleared and then
        // overwritten by the server's answer.
        QString descricao = u"antes"_qs, status = u"antes"_qs;
        QCOMPARE(t->funcoes->VerificaServidoNFeTrevask(1, 2, descricao, status, true, u"NFE"_qs),
                 disponivel);
        QCOMPARE(descricao, u"Serviço Paralisado Momentaneamente"_qs);
        QCOMPARE(status, u"108"_qs);

        // The two texts went out cleared, the other arguments as given.
        const auto servico = gravador->Ultima(kServico);
        QVERIFY(servico);
        QCOMPARE(servico->Slots[0], TWireValue::FromInt32(1));
        QCOMPARE(servico->Slots[1], TWireValue::FromInt32(2));
        QCOMPARE(servico->Slots[2], T(""));
        QCOMPARE(servico->Slots[3], T(""));
        QCOMPARE(servico->Slots[4], TWireValue::FromBoolean(true));
        QCOMPARE(servico->Slots[5], T("NFE"));

        // The service first, then every getter once, in order.
        QStringList getters;
        for (const auto &c : gravador->Chamadas())
            if (c.Metodo.startsWith(u"TAplicacaoServer.Get"))
                getters << c.Metodo.section(u'.', 1);
        QStringList esperados;
        for (const TConfiguracao &c : Configuracoes())
            esperados << QLatin1String(c.Getter);
        QCOMPARE(getters, esperados);
        QCOMPARE(gravador->Chamadas().first().Metodo, kServico);

        // Each local property must equal its own scripted value, typed by Esperado; the getter
        // name labels any failure.
        for (const TConfiguracao &c : Configuracoes())
            QVERIFY2(c.Le(*t->aplicacao) == Esperado(c.Valor), c.Getter);
        // Also checked by name, so the non-ASCII path is confirmed to arrive intact through the
        // text conversion.
        QCOMPARE(t->aplicacao->DiretorioTxtContigencia(), u"c:/contingência"_qs);
    }

    // GetUsaNFCe is the tenth getter, at index 9; its failure must surface as an error carrying
    // the server's message.
    void aFailingGetterRaisesAndLeavesTheEarlierOnesCopied()
    {
        gravador->Responde(kServico, TRoteiro().Devolve(TWireValue::FromBoolean(true)));
        // The tenth getter fails.
        gravador->Responde(u"TAplicacaoServer.GetUsaNFCe"_qs,
                           TRoteiro().Falha(u"sessão indisponível"_qs));
        const TAplicacao &a = *t->aplicacao;
        // Read before the call, so the eleventh setting can be shown to be unchanged afterwards,
        // whatever its starting value.
        const QVariant onzeAntes = Configuracoes()[10].Le(a);
        QString descricao, status;
        QCOMPARE(ErroDe([&] {
                     t->funcoes->VerificaServidoNFeTrevask(1, 2, descricao, status, false,
                                                           u"NFE"_qs);
                 }),
                 u"sessão indisponível"_qs);
        // The nine settings before the failing getter are already copied when the error comes.
        for (size_t i = 0; i < 9; ++i)
            QVERIFY2(Configuracoes()[i].Le(a) == Esperado(Configuracoes()[i].Valor),
                     Configuracoes()[i].Getter);
        // The failed setting is not set and reads false afterwards.
        QCOMPARE(a.UsaNFCe(), false);
        QCOMPARE(Configuracoes()[10].Le(a), onzeAntes);
        // The getter after the failing one is never called, so copying stops at the first failure.
        QVERIFY(!gravador->Ultima(u"TAplicacaoServer.GetUrlMidClient"_qs));
    }
};

OMBRIL_TEST(TestServicoNFe)
#include "tst_ServicoNFe.moc"
