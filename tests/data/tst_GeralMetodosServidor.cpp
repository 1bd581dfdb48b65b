/*
 * Drives the general data module's forwarders against a recording fake server. Each test scripts
 * an answer for one server method with Responde, makes the call through the module, then reads the
 * recorded call's slots and what the caller got back. init builds the settings guard, recorder and
 * modules in that order, connecting the modules to the recorder's registry, and cleanup frees them
 * in reverse. A table of TCaso rows drives one data-driven test over plain forwarders. Separate
 * tests cover callbacks, datasets the module creates, the parts module's in-out values and the
 * origin-policy percentage.
 */
#include "GeralTeste.h"
#include "ServidorGravador.h"
#include "SettingsGuard.h"

#include "DataPacketCodec.h"
#include "EConvertError.h"
#include "JulianDay.h"
#include "MessageCallbackGeral.h"
#include "TClientDataSet.h"
#include "TDataSnapConnection.h"
#include "TField.h"
#include "TMessageCallback.h"
#include "TestRegistry.h"

#include <QJsonValue>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <optional>
#include <vector>

// The general data module's forwarders of the stock, price, tax, invoice,
// customer, credit, contact and calendar methods, and the parts module's
// origin policy, against the application server with its general modules
// recorded: what reached each slot of the server, and what the caller got
// back from the scripted answer.

namespace
{

using TRoteiro = TServidorGravador::TRoteiro;

// Used only in failure messages. A kind not listed prints its numeric value, so an unexpected kind
// is still visible.
QString Descreve(const TWireValue &v)
{
    switch (v.Kind()) {
    case TWireKind::Null:
        return QStringLiteral("nulo");
    case TWireKind::Text:
        return QStringLiteral("texto \"%1\"").arg(v.AsText());
    case TWireKind::Int32:
        return QStringLiteral("inteiro %1").arg(v.AsInt32());
    case TWireKind::Boolean:
        return QStringLiteral("lógico %1").arg(v.AsBoolean());
    case TWireKind::Double:
        return QStringLiteral("real %1").arg(v.AsDouble());
    default:
        return QStringLiteral("tipo %1").arg(int(v.Kind()));
    }
}

// T, I, D and B wrap text, 32-bit integers, doubles and booleans as wire values so the case tables
// stay short.
TWireValue T(const QString &s)
{
    return TWireValue::FromText(s);
}
TWireValue I(qint32 i)
{
    return TWireValue::FromInt32(i);
}
TWireValue D(double d)
{
    return TWireValue::FromDouble(d);
}
TWireValue B(bool b)
{
    return TWireValue::FromBoolean(b);
}

// One forwarder call: the server method it must reach, the scripted
// answer, the call itself (giving back the result and the var values, in
// declaration order), the slots that must arrive and what must come back.
struct TCaso {
    // Row name, also used as the QTest data row name.
    const char *Nome;
    // Full name, class and method, that the single recorded call must carry.
    QString Metodo;
    TRoteiro Roteiro;
    // Returns the result first, then any var arguments in declaration order, or an empty list for
    // a method with no result.
    std::function<QVariantList(TdmGeral &)> Chama;
    // Pairs of slot ordinal and expected value. Only the listed ordinals are checked, so unlisted
    // arguments may go out as anything.
    QList<QPair<int, TWireValue>> Enviados;
    // Compared whole with what Chama returns, so order and count both matter.
    QVariantList Devolvidos;
};

// Two instants on the same day. A midnight value is sent as the date alone, an afternoon value by
// most forwarders as date and time.
const QDateTime kMeiaNoite(QDate(2026, 1, 15), QTime(0, 0));
const QDateTime kTarde(QDate(2026, 1, 15), QTime(14, 30));

// Built once, so the index a _data row stores points to the same case in the test function.
const std::vector<TCaso> &Casos()
{
    static const std::vector<TCaso> casos = [] {
        std::vector<TCaso> c;
        c.push_back({"RetornaCFO manda o caractere como texto",
                     u"TdmGeralServer.RetornaCFO"_qs,
                     TRoteiro().Devolve(I(5102)),
                     [](TdmGeral &g) {
                         // The single character u'P' must go out as one-letter text at slot 6.
                         // Slots 3, 4, 8 and 9 are not checked.
                         return QVariantList{g.RetornaCFO(1, 2, u"RS"_qs, u"V21"_qs, 9, 40, u'P',
                                                          QString(), QString(), 0, 0)};
                     },
                     {{0, I(1)},
                      {1, I(2)},
                      {2, T(u"RS"_qs)},
                      {5, I(40)},
                      {6, T(u"P"_qs)},
                      {7, T(QString())},
                      {10, D(0)}},
                     {5102}});
        c.push_back({"MovimentaItem manda a conexão nula",
                     u"TdmGeralServer.MovimentaItem"_qs,
                     TRoteiro().Devolve(D(17.25)),
                     [](TdmGeral &g) {
                         // Whatever connection object is passed, slot 0 must hold a null wire
                         // value.
                         return QVariantList{g.MovimentaItem(dmConexao->SQLConnection, 1, 1, 77,
                                                             u"QTDE"_qs, u"S"_qs, 2.5, true)};
                     },
                     {{0, TWireValue()}, {3, I(77)}, {4, T(u"QTDE"_qs)}, {6, D(2.5)}, {7, B(true)}},
                     {17.25}});
        {
            TRoteiro r;
            QList<QPair<int, TWireValue>> enviados;
            QVariantList devolvidos;
            // For i from 0 to 13, var value i+1 must go out at slot 11+i and the script writes
            // back 100+i+0.5. For example, slot 11 goes out as 1 and returns 100.5, and slot 24
            // goes out as 14 and returns 113.5. A pair of outputs read in the wrong order would
            // fail.
            for (int i = 0; i < 14; ++i) {
                enviados << qMakePair(11 + i, D(i + 1));
                r.Slots.insert(11 + i, D(100 + i + 0.5));
                devolvidos << 100 + i + 0.5;
            }
            // Slot 10 is the second 7.6 in the call; the first one, at ordinal 8, is not checked.
            enviados << qMakePair(0, I(60)) << qMakePair(10, D(7.6));
            c.push_back({"CalculaImpostoNFAjuste manda e lê os catorze valores em ordem",
                         u"TdmGeralServer.CalculaImpostoNFAjuste"_qs, r,
                         [](TdmGeral &g) {
                             // Chama returns the array after the call, so the list holds the
                             // values the forwarder wrote back, not the starting ones.
                             double v[14];
                             for (int i = 0; i < 14; ++i)
                                 v[i] = i + 1;
                             g.CalculaImpostoNFAjuste(60, 5102, 30, 100, false, u"S"_qs, u"S"_qs,
                                                      1.65, 7.6, 0, 7.6, v[0], v[1], v[2], v[3],
                                                      v[4], v[5], v[6], v[7], v[8], v[9], v[10],
                                                      v[11], v[12], v[13]);
                             QVariantList r;
                             for (double x : v)
                                 r << x;
                             return r;
                         },
                         enviados, devolvidos});
        }
        // The two DistribuiContatos rows share every argument but start time, routing type and
        // priority, so they differ only in slots 21 to 23.
        const auto distribui = [](const QDateTime &inicio, TTipoEncaminhamento tipo,
                                  TPrioridadeEncaminhamento prioridade) {
            return [=](TdmGeral &g) {
                g.DistribuiContatos(TDataPacket(), TDataPacket(), TDataPacket(), u"O"_qs, u"CH"_qs,
                                    u"12"_qs, u"3"_qs, u"desc"_qs, u"D"_qs, u"4"_qs, u"gerado"_qs,
                                    1, 2, 3, 4, 5, 2026, 1, 99, true, false, inicio, tipo,
                                    prioridade, u"1,2"_qs);
                return QVariantList();
            };
        };
        // The day-zero date goes out as empty text at slot 21. Ambos maps to 2 at slot 22 and
        // VendedorCadastroCliente to 1 at slot 23. Slot 18 carries 99 and slot 24 the list text.
        c.push_back(
            {"DistribuiContatos Ambos e VendedorCadastroCliente sem data",
             u"TdmGeralServer.DistribuiContatos"_qs,
             {},
             distribui(QDateTime(JulianDay::dayZero(), QTime(0, 0)), TTipoEncaminhamento::Ambos,
                       TPrioridadeEncaminhamento::VendedorCadastroCliente),
             {{18, I(99)}, {21, T(QString())}, {22, I(2)}, {23, I(1)}, {24, T(u"1,2"_qs)}},
             {}});
        // Unlike DiasUteis, this forwarder sends only the date of the 14:30 value. Operador and
        // UltimoUsuario both map to 0.
        c.push_back({"DistribuiContatos Operador e UltimoUsuario com a data sozinha",
                     u"TdmGeralServer.DistribuiContatos"_qs,
                     {},
                     distribui(kTarde, TTipoEncaminhamento::Operador,
                               TPrioridadeEncaminhamento::UltimoUsuario),
                     {{21, T(u"15/01/2026"_qs)}, {22, I(0)}, {23, I(0)}},
                     {}});
        // The DiasUteis overloads reach three server methods: one date goes to DiasUteisC, two
        // dates to DiasUteisB, and month plus year to DiasUteisA.
        c.push_back({"DiasUteis à meia-noite manda só a data",
                     u"TdmGeralServer.DiasUteisC"_qs,
                     TRoteiro().Devolve(D(21)),
                     [](TdmGeral &g) { return QVariantList{g.DiasUteis(kMeiaNoite)}; },
                     {{0, T(u"15/01/2026"_qs)}},
                     {21.0}});
        c.push_back({"DiasUteis às 14:30 manda a data e a hora",
                     u"TdmGeralServer.DiasUteisC"_qs,
                     TRoteiro().Devolve(D(20)),
                     [](TdmGeral &g) { return QVariantList{g.DiasUteis(kTarde)}; },
                     {{0, T(u"15/01/2026 14:30:00"_qs)}},
                     {20.0}});
        c.push_back({"DiasUteis entre duas datas",
                     u"TdmGeralServer.DiasUteisB"_qs,
                     TRoteiro().Devolve(D(3)),
                     [](TdmGeral &g) { return QVariantList{g.DiasUteis(kMeiaNoite, kTarde)}; },
                     {{0, T(u"15/01/2026"_qs)}, {1, T(u"15/01/2026 14:30:00"_qs)}},
                     {3.0}});
        c.push_back({"DiasUteis de um mês",
                     u"TdmGeralServer.DiasUteisA"_qs,
                     TRoteiro().Devolve(D(22)),
                     [](TdmGeral &g) { return QVariantList{g.DiasUteis(2, 2026)}; },
                     {{0, I(2)}, {1, I(2026)}},
                     {22.0}});
        // The input time is sent with its hours at slot 3. A text answer holding only a date is
        // read back as midnight.
        c.push_back(
            {"CalculaDataValidade de um texto só com data dá meia-noite",
             u"TdmGeralServer.CalculaDataValidade"_qs,
             TRoteiro().Devolve(T(u"20/02/2026"_qs)),
             [](TdmGeral &g) { return QVariantList{g.CalculaDataValidade(1, 2, 36, kTarde)}; },
             {{2, I(36)}, {3, T(u"15/01/2026 14:30:00"_qs)}},
             {QDateTime(QDate(2026, 2, 20), QTime(0, 0))}});
        c.push_back(
            {"CalculaDataValidade com hora",
             u"TdmGeralServer.CalculaDataValidade"_qs,
             TRoteiro().Devolve(T(u"20/02/2026 08:15:00"_qs)),
             [](TdmGeral &g) { return QVariantList{g.CalculaDataValidade(1, 2, 36, kMeiaNoite)}; },
             {{3, T(u"15/01/2026"_qs)}},
             {QDateTime(QDate(2026, 2, 20), QTime(8, 15))}});
        // Without the benefit argument the call goes to RetornaCodTributacao, with the later
        // arguments starting at slot 3.
        c.push_back({"RetornaCodTributacao sem benefício",
                     u"TdmGeralServer.RetornaCodTributacao"_qs,
                     TRoteiro().Devolve(I(60)),
                     [](TdmGeral &g) {
                         return QVariantList{
                             g.RetornaCodTributacao(1, 2, u"V21"_qs, 0, 9, u"8708"_qs, 1)};
                     },
                     {{3, I(0)}, {4, I(9)}, {5, T(u"8708"_qs)}, {6, I(1)}},
                     {60}});
        // The QString reference overload goes to its own server method. The reference goes out at
        // slot 4, is overwritten from the script, and every later argument shifts up one slot.
        c.push_back({"RetornaCodTributacao com benefício",
                     u"TdmGeralServer.RetornaCodTributacaoBenef"_qs,
                     TRoteiro().Slot(4, T(u"RS052"_qs)).Devolve(I(20)),
                     [](TdmGeral &g) {
                         QString beneficio = u"antes"_qs;
                         const int r = g.RetornaCodTributacao(1, 2, u"V21"_qs, 0, beneficio, 9,
                                                              u"8708"_qs, 1);
                         return QVariantList{r, beneficio};
                     },
                     {{4, T(u"antes"_qs)}, {5, I(9)}, {6, T(u"8708"_qs)}, {7, I(1)}},
                     {20, u"RS052"_qs}});
        // Without the two double references the call goes to VerificaCreditoClienteA. The midnight
        // date goes out alone at slot 8.
        c.push_back({"VerificaCreditoCliente sem totais",
                     u"TdmGeralServer.VerificaCreditoClienteA"_qs,
                     TRoteiro().Devolve(I(3)),
                     [](TdmGeral &g) {
                         return QVariantList{g.VerificaCreditoCliente(
                             1, 2, 3, 4, 5, 6, 7, u"OS"_qs, kMeiaNoite, u"ORACLE"_qs, u"3x"_qs)};
                     },
                     {{8, T(u"15/01/2026"_qs)}, {9, T(u"ORACLE"_qs)}, {10, T(u"3x"_qs)}},
                     {3}});
        // The double references go out at slots 10 and 11 and come back as 1500.5 and 200. The
        // final true lands at slot 13.
        c.push_back({"VerificaCreditoCliente com totais",
                     u"TdmGeralServer.VerificaCreditoClienteB"_qs,
                     TRoteiro().Slot(10, D(1500.5)).Slot(11, D(200)).Devolve(I(4)),
                     [](TdmGeral &g) {
                         double prazo = 1, vencido = 2;
                         const int r =
                             g.VerificaCreditoCliente(1, 2, 3, 4, 5, 6, 7, u"OS"_qs, kTarde,
                                                      u"ORACLE"_qs, prazo, vencido, u"3x"_qs, true);
                         return QVariantList{r, prazo, vencido};
                     },
                     {{8, T(u"15/01/2026 14:30:00"_qs)},
                      {10, D(1)},
                      {11, D(2)},
                      {12, T(u"3x"_qs)},
                      {13, B(true)}},
                     {4, 1500.5, 200.0}});
        // The price reference goes out at slot 3 as 0 and is replaced by the scripted 89.9,
        // alongside the result 1.
        c.push_back({"ItemEmPromocao devolve o preço e o resultado",
                     u"TdmGeralServer.ItemEmPromocao"_qs,
                     TRoteiro().Slot(3, D(89.9)).Devolve(I(1)),
                     [](TdmGeral &g) {
                         double preco = 0;
                         const int r = g.ItemEmPromocao(1, 2, 77, preco, kMeiaNoite);
                         return QVariantList{r, preco};
                     },
                     {{2, I(77)}, {3, D(0)}, {4, T(u"15/01/2026"_qs)}},
                     {1, 89.9}});
        return c;
    }();
    return casos;
}

// A callback that keeps what the server sent it and answers with its name.
class TCallbackGravador : public TDBXCallback
{
public:
    // Records every argument the server passes and answers with its name as a JSON string, so a
    // test can tell which callback answered.
    explicit TCallbackGravador(const QString &nome) : m_nome(nome) {}
    QJsonValue Execute(const QJsonValue &Arg) override
    {
        Recebidos << Arg;
        return QJsonValue(m_nome);
    }
    QList<QJsonValue> Recebidos;

private:
    QString m_nome;
};

// A dataset with one row, with or without the parts' origin column.
TDataPacket PacotePeca(bool comOrigem)
{
    // One row with ITEM_ESTOQUE 77 and, when comOrigem is set, ORIGEM_PECA holding "NAC".
    TDataPacket p;
    p.Fields = {{QStringLiteral("ITEM_ESTOQUE"), ftInteger}};
    if (comOrigem)
        p.Fields.append({QStringLiteral("ORIGEM_PECA"), ftString, 10});
    TDataPacket::Row r;
    r.Values = {77};
    if (comOrigem)
        r.Values.push_back(QStringLiteral("NAC"));
    p.Rows.push_back(r);
    return p;
}

} // namespace

class TestGeralMetodosServidor : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServidorGravador> gravador;
    std::unique_ptr<TGeralTeste> t;
    std::optional<TSettingsGuard> configuracoes;

    // Valid only between init and cleanup, while t holds the modules.
    TdmGeral &g() { return *t->geral; }

    // The calls of one server class since the last Limpa.
    QList<TServidorGravador::TChamada> ChamadasDe(const QString &classe) const
    {
        // The match is on the prefix classe plus a dot, so calls to TdmGeralBDServer are not
        // counted as TdmGeralServer calls.
        QList<TServidorGravador::TChamada> r;
        for (const auto &c : gravador->Chamadas())
            if (c.Metodo.startsWith(classe + u'.'))
                r << c;
        return r;
    }

private slots:
    void init()
    {
        // Built first and freed last in cleanup, so it outlives the modules and the recorder.
        configuracoes.emplace();
        gravador = std::make_unique<TServidorGravador>();
        t = std::make_unique<TGeralTeste>();
        // No seed SQL. The modules talk to the recorder's registry instead of a real server.
        QVERIFY(t->Inicia(QString(), gravador->Registro()));
        t->CriaModulos();
        // Calls made while the modules were created are discarded, so each test sees only its own
        // traffic.
        gravador->Limpa();
    }
    void cleanup()
    {
        t.reset();
        gravador.reset();
        configuracoes.reset();
    }

    void forwardersSendAndReadBackTheirSlots_data()
    {
        QTest::addColumn<int>("caso");
        // The row name comes from the case, and the value is its index into Casos.
        for (int i = 0; i < int(Casos().size()); ++i)
            QTest::newRow(Casos()[size_t(i)].Nome) << i;
    }
    void forwardersSendAndReadBackTheirSlots()
    {
        QFETCH(int, caso);
        const TCaso &c = Casos()[size_t(caso)];
        // The answer must be scripted before the call, since the forwarder reads it back during
        // the call.
        gravador->Responde(c.Metodo, c.Roteiro);
        const QVariantList devolvidos = c.Chama(g());
        // One call, of the method the row names (an overload reaches its
        // own method, and nothing else is asked).
        const auto chamadas = ChamadasDe(u"TdmGeralServer"_qs);
        QCOMPARE(chamadas.size(), 1);
        QCOMPARE(chamadas.first().Metodo, c.Metodo);
        const QList<TWireValue> &recebidos = chamadas.first().Slots;
        // Each ordinal is checked against the slot count first, so a short call fails instead of
        // reading past the list.
        for (const auto &[ordinal, esperado] : c.Enviados) {
            QVERIFY(ordinal < recebidos.size());
            QVERIFY2(recebidos[ordinal] == esperado,
                     qPrintable(QStringLiteral("ordem %1: %2, esperado %3")
                                    .arg(ordinal)
                                    .arg(Descreve(recebidos[ordinal]), Descreve(esperado))));
        }
        QCOMPARE(devolvidos, c.Devolvidos);
    }

    void aValidityThatIsNoDateRaisesConvertError()
    {
        gravador->Responde(u"TdmGeralServer.CalculaDataValidade"_qs,
                           TRoteiro().Devolve(T(u"sem data"_qs)));
        // The answer is text that is not a date, so reading it back raises the conversion error
        // out of the forwarder.
        QVERIFY_THROWS_EXCEPTION(EConvertError, g().CalculaDataValidade(1, 1, 10, kMeiaNoite));
    }

    void aRefusalReachesTheCaller()
    {
        // Unscripted, the server answers as it does for real: the method
        // is not available, and the forwarder catches nothing.
        const QString texto = ErroDe([&] { g().BuscaNomeCliente(1); });
        // The refusal reaches the caller word for word, with the full method name.
        QCOMPARE(texto, u"TdmGeralServer.BuscaNomeCliente não está disponível neste servidor de "
                        u"aplicação."_qs);
    }

    void callBacksReachTheCallbackTheMethodNames_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<QString>("callback");
        QTest::addColumn<int>("chamada");
        // ordinal is the slot the script fires the callback through, callback names which replaced
        // callback must answer, and chamada picks the switch case that makes the call.
        QTest::newRow("BuscaFormularioNotas")
            << u"BuscaFormularioNotas"_qs << 2 << u"utils"_qs << 0;
        QTest::newRow("BuscaSerieNota") << u"BuscaSerieNota"_qs << 1 << u"utils"_qs << 1;
        QTest::newRow("DiasUteisEmpRev") << u"DiasUteisEmpRev"_qs << 4 << u"utils"_qs << 2;
        QTest::newRow("DiasUteisA") << u"DiasUteisA"_qs << 2 << u"utils"_qs << 3;
        QTest::newRow("GravaPecaPendenteOS") << u"GravaPecaPendenteOS"_qs << 6 << u"geral"_qs << 4;
        QTest::newRow("GravaContatoCampanha")
            << u"GravaContatoCampanha"_qs << 5 << u"geral"_qs << 5;
        QTest::newRow("DistribuiContatos") << u"DistribuiContatos"_qs << 25 << u"geral"_qs << 6;
    }
    void callBacksReachTheCallbackTheMethodNames()
    {
        QFETCH(QString, metodo);
        QFETCH(int, ordinal);
        QFETCH(QString, callback);
        QFETCH(int, chamada);
        // The program's two callbacks, replaced for this test.
        TCallbackGravador geral(u"geral"_qs);
        auto utils = std::make_unique<TMessageCallback>(
            [](const QJsonValue &arg) { return QJsonValue(u"utils:"_qs + arg.toString()); });
        // The current utils callback is moved out, so it survives the swap, and the guard below
        // moves it back.
        std::unique_ptr<TMessageCallback> utilsAntes = std::move(CallbackMensagemUtils);
        TDBXCallback *geralAntes = CallbackMensagemGeral;
        CallbackMensagemUtils = std::move(utils);
        CallbackMensagemGeral = &geral;
        // The guard restores both globals on every exit, including the early return of a failed
        // QCOMPARE, so later tests see the program's callbacks again.
        const auto restaura = qScopeGuard([&] {
            CallbackMensagemUtils = std::move(utilsAntes);
            CallbackMensagemGeral = geralAntes;
        });

        gravador->Responde(u"TdmGeralServer."_qs + metodo,
                           TRoteiro().ChamaCallback(ordinal, TWireValue::FromText(u"pergunta"_qs)));
        switch (chamada) {
        case 0:
            g().BuscaFormularioNotas(u"S"_qs, u"P"_qs);
            break;
        case 1:
            g().BuscaSerieNota(3);
            break;
        case 2:
            g().DiasUteisEmpRev(1, 1, 2, 2026);
            break;
        case 3:
            g().DiasUteis(2, 2026);
            break;
        case 4:
            g().GravaPecaPendenteOS(1, 1, 2, 3, 4, 5);
            break;
        case 5:
            g().GravaContatoCampanha(1, 1, 9, 99, 12, u"d"_qs, u"o"_qs, 0, u"CH"_qs, 1, 2, 2026, 2,
                                     1, 1, 0, QString(), QString(), 0, 0, 0);
            break;
        case 6:
            g().DistribuiContatos(TDataPacket(), TDataPacket(), TDataPacket(), {}, {}, {}, {}, {},
                                  {}, {}, {}, 0, 0, 0, 0, 0, 2026, 2, 99, false, false, QDateTime(),
                                  TTipoEncaminhamento::Vendedor,
                                  TPrioridadeEncaminhamento::UltimoUsuario, {});
            break;
        }
        const auto feita = gravador->Ultima(u"TdmGeralServer."_qs + metodo);
        QVERIFY(feita);
        // Exactly one answer must be recorded. It is compared as JSON text, quotes included:
        // "geral" from the recording callback, or "utils:pergunta" from the echo.
        QCOMPARE(feita->RespostasCallback.size(), 1);
        const QString resposta = feita->RespostasCallback.first().AsJsonValue();
        if (callback == u"geral") {
            QCOMPARE(geral.Recebidos.size(), 1);
            QCOMPARE(resposta, u"\"geral\""_qs);
        } else {
            // For utils rows the geral callback must receive nothing, which shows each method
            // reaches only one callback.
            QVERIFY(geral.Recebidos.isEmpty());
            QCOMPARE(resposta, u"\"utils:pergunta\""_qs);
        }
    }

    void monthlyOpenTitlesComeInANewOpenDatasetEachCall()
    {
        TDataPacket titulos;
        titulos.Fields = {{QStringLiteral("MES"), ftString, 7}, {QStringLiteral("VALOR"), ftFloat}};
        for (const auto &[mes, valor] : {std::pair{"01/2026", 150.0}, std::pair{"02/2026", 80.5}}) {
            TDataPacket::Row r;
            r.Values = {QString::fromLatin1(mes), valor};
            titulos.Rows.push_back(r);
        }
        // Slot 0 comes back with the encoded two-row packet, and the call returns true.
        gravador->Responde(
            u"TdmGeralServer.ValorTitulosAbertoMensal"_qs,
            TRoteiro()
                .Slot(0, TWireValue::FromDataPacket(DataPacketCodec::Encode(titulos)))
                .Devolve(B(true)));
        TClientDataSet *primeiro = nullptr;
        QVERIFY(g().ValorTitulosAbertoMensal(primeiro, 9, 0));
        const auto chamada = gravador->Ultima(u"TdmGeralServer.ValorTitulosAbertoMensal"_qs);
        QVERIFY(chamada);
        // The new dataset's data went out: none yet.
        QVERIFY(chamada->Slots[0].IsNull());
        // The second argument, 9, goes out at slot 1.
        QCOMPARE(chamada->Slots[1], I(9));
        QVERIFY(primeiro && primeiro->Active());
        QCOMPARE(primeiro->RecordCount(), 2);
        QCOMPARE(primeiro->FieldByName(u"VALOR"_qs)->AsFloat(), 150.0);
        // The module owns the new dataset, open with both rows.
        QCOMPARE(primeiro->parent(), &g());

        TClientDataSet *segundo = nullptr;
        QVERIFY(g().ValorTitulosAbertoMensal(segundo, 9, 0));
        QVERIFY(segundo && segundo != primeiro);
        // Each dataset appears once among the module's direct children, so a second call creates a
        // new one instead of reusing or dropping the first.
        QCOMPARE(g().findChildren<TClientDataSet *>(QString(), Qt::FindDirectChildrenOnly)
                         .count(primeiro) +
                     g().findChildren<TClientDataSet *>(QString(), Qt::FindDirectChildrenOnly)
                         .count(segundo),
                 2);
        // A caller that frees its dataset leaves the module with the other
        // one only (ASan would see a second free when the module ends).
        QPointer<TClientDataSet> restante(segundo);
        // Deleting a child removes it from its parent, so the module keeps only segundo. QPointer
        // shows segundo is still alive.
        delete primeiro;
        QVERIFY(restante);
        QCOMPARE(restante->RecordCount(), 2);
    }

    void aFailedMonthlyOpenTitlesLeavesTheNewClosedDataset()
    {
        gravador->Responde(u"TdmGeralServer.ValorTitulosAbertoMensal"_qs,
                           TRoteiro().Falha(u"sem títulos"_qs));
        TClientDataSet *ds = nullptr;
        QCOMPARE(ErroDe([&] { g().ValorTitulosAbertoMensal(ds, 9, 0); }), u"sem títulos"_qs);
        // Even when the server fails, the dataset is created and handed back, closed and owned by
        // the module.
        QVERIFY(ds);
        QVERIFY(!ds->Active());
        QCOMPARE(ds->parent(), &g());
    }

    void partsFiguresSendAndOverwriteTheirSevenValues()
    {
        // The script overwrites the first seven slots, matching the seven references passed.
        gravador->Responde(u"TdmGeralBDServer.AtualizaSelPeca"_qs, TRoteiro()
                                                                       .Slot(0, D(1.5))
                                                                       .Slot(1, D(2.5))
                                                                       .Slot(2, D(3.5))
                                                                       .Slot(3, D(4.5))
                                                                       .Slot(4, I(15))
                                                                       .Slot(5, T(u"A"_qs))
                                                                       .Slot(6, T(u"S"_qs)));
        // Starting values differ from the scripted ones, so the test can see both what went out
        // and what came back.
        double giro = 10, real = 20, custo = 30, disponivel = 40;
        int prazo = 50;
        QString abc = u"C"_qs, promocao = u"N"_qs;
        t->geralBD->AtualizaSelPeca(giro, real, custo, disponivel, prazo, abc, promocao, 77, 78,
                                    true, u"V"_qs, u"P"_qs, 1, 2, 3, 4, 99.9, false, 3, -1);
        const auto chamada = gravador->Ultima(u"TdmGeralBDServer.AtualizaSelPeca"_qs);
        QVERIFY(chamada);
        // Slots 0 to 6 are the references and slot 7 the first plain argument, 77. The last
        // argument, -1, lands at slot 19.
        const QList<TWireValue> enviados{D(10), D(20),      D(30),      D(40),
                                         I(50), T(u"C"_qs), T(u"N"_qs), I(77)};
        for (int i = 0; i < enviados.size(); ++i)
            QVERIFY2(chamada->Slots[i] == enviados[i], qPrintable(Descreve(chamada->Slots[i])));
        QCOMPARE(chamada->Slots[19], D(-1));
        // All seven references now hold the scripted values, the int and both strings included.
        QCOMPARE(QVariantList({giro, real, custo, disponivel, prazo, abc, promocao}),
                 QVariantList({1.5, 2.5, 3.5, 4.5, 15, u"A"_qs, u"S"_qs}));
    }

    void originPolicyPercentage_data()
    {
        QTest::addColumn<bool>("comOrigem");
        // resposta: the server's answer, -1 for none scripted.
        QTest::addColumn<int>("resposta");
        QTest::addColumn<double>("esperado");
        // Without the column the result is -1 and the server is never asked. When the server
        // returns false the result is also -1. When it returns true the result is the 7.5 written
        // to slot 3.
        QTest::newRow("sem ORIGEM_PECA") << false << -1 << -1.0;
        QTest::newRow("sem política") << true << 0 << -1.0;
        QTest::newRow("com política") << true << 1 << 7.5;
    }
    void originPolicyPercentage()
    {
        QFETCH(bool, comOrigem);
        QFETCH(int, resposta);
        QFETCH(double, esperado);
        const QString metodo = u"TdmPecaServer.UtilizaPoliticaOrigemPercentual"_qs;
        // Row -1 scripts nothing, so the test depends only on the module not calling the server.
        if (resposta >= 0)
            gravador->Responde(metodo, TRoteiro().Slot(3, D(7.5)).Devolve(B(resposta == 1)));
        // Company 3 and dealer 4 must go out at slots 0 and 1.
        Aplicacao->SetEmpresa(3);
        Aplicacao->SetRevenda(4);
        TClientDataSet pecas;
        pecas.SetData(PacotePeca(comOrigem));

        QCOMPARE(t->geralBD->PctPoliticaOrigem(&pecas), esperado);
        const auto chamadas = gravador->Chamadas(metodo);
        if (!comOrigem) {
            QVERIFY(chamadas.isEmpty());
            return;
        }
        QCOMPARE(chamadas.size(), 1);
        // The origin text from the dataset goes out at slot 2, and the percentage at slot 3 goes
        // out as -1 before the script overwrites it.
        QCOMPARE(chamadas.first().Slots, QList<TWireValue>({I(3), I(4), T(u"NAC"_qs), D(-1)}));
    }
};

OMBRIL_TEST(TestGeralMetodosServidor)
#include "tst_GeralMetodosServidor.moc"
