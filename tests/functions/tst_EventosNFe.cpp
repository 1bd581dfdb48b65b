/*
 * A Qt test that drives the general-function module's NF-e operations through a recording server
 * and checks what each call sent and got back. initTestCase seeds the database, registers the
 * general classes and TAplicacaoServer with the recorder, and builds the modules. init resets the
 * session before each test: company 1, dealership 1, state RS, not signed in, no dialogs and no
 * recorded calls. Each test scripts the server's answer with Responde before calling, then reads
 * the recorded call back with Ultima or Chamadas and compares its slots. Executa and SlotsDe keep
 * each operation's call and its slot layout in step.
 */
#include "FuncoesTeste.h"
#include "ServidorGravador.h"
#include "SettingsGuard.h"

#include "Cp1252.h"
#include "TRegistry.h"
#include "TestRegistry.h"

#include <QTest>
#include <QTimeZone>

#include <functional>
#include <optional>

// NF-e cancellation, events and the access-key check against the real
// server with the general-function module and the server's copy of the
// session recorded: the time-zone offset and the authorising body each
// operation sends, read from web-service sets on the server's database,
// the 8-bit texts on the way in and out, and the key check's answers.
// The machine's zone is fixed at UTC-3 (a bias of 180 minutes).

namespace
{

using TRoteiro = TServidorGravador::TRoteiro;

// Three web-service sets: a virtual authoriser with no correction-letter
// body, an ordinary one that names no body ("" or "0"), and one that
// names every body. The signed-in dealership is (1, 1), offset 120, in RS,
// whose fallback body is "88".
const char *const kSeed = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NFE_UF_NORMAL, FUSO_HORARIO) VALUES (1, 1, 'SVX', 120);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NFE_UF_NORMAL, FUSO_HORARIO) VALUES (1, 2, 'RSX', NULL);
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, NFE_UF_NORMAL, FUSO_HORARIO) VALUES (1, 3, 'PRX', 60);
INSERT INTO GER_NFE_WEBSERVICE (WS_UF, TIPO_AUTORIZADO, PRO_ORGAO_EVENTO, HOM_ORGAO_EVENTO,
  PRO_ORGAO_CCORRECAO, HOM_ORGAO_CCORRECAO, PRO_ORGAO_MANDEST, HOM_ORGAO_MANDEST,
  PRO_NFECONSULTAPROTOCOLO, HOM_NFECONSULTAPROTOCOLO)
  VALUES ('SVX', 'SV', '31', '32', '0', NULL, '35', '36', 'https://pro.sv', 'https://hom.sv');
INSERT INTO GER_NFE_WEBSERVICE (WS_UF, TIPO_AUTORIZADO, PRO_ORGAO_EVENTO, HOM_ORGAO_EVENTO,
  PRO_ORGAO_CCORRECAO, HOM_ORGAO_CCORRECAO, PRO_ORGAO_MANDEST, HOM_ORGAO_MANDEST,
  PRO_NFECONSULTAPROTOCOLO, HOM_NFECONSULTAPROTOCOLO)
  VALUES ('RSX', 'N', '', '0', '0', '', NULL, NULL, 'https://pro.rs', 'https://hom.rs');
INSERT INTO GER_NFE_WEBSERVICE (WS_UF, TIPO_AUTORIZADO, PRO_ORGAO_EVENTO, HOM_ORGAO_EVENTO,
  PRO_ORGAO_CCORRECAO, HOM_ORGAO_CCORRECAO, PRO_ORGAO_MANDEST, HOM_ORGAO_MANDEST,
  PRO_NFECONSULTAPROTOCOLO, HOM_NFECONSULTAPROTOCOLO)
  VALUES ('PRX', 'N', '41', '42', '43', '44', '45', '46', 'https://pro.pr', 'https://hom.pr');
INSERT INTO GER_ESTADO (UF, COD_UF, WS_UF, ORGAO_RECEPCAO_EVENTO_NFE) VALUES ('RS', 43, 'RSX', '88');
INSERT INTO GER_ESTADO (UF, COD_UF, WS_UF, ORGAO_RECEPCAO_EVENTO_NFE) VALUES ('PR', 41, 'PRX', '77');
)";

// Wraps text as a wire value so it compares directly against a recorded slot.
TWireValue T(const QString &s)
{
    return TWireValue::FromText(s);
}
// Wraps an int as a 32-bit wire value, the kind the recorder holds for offsets, statuses and
// dealerships.
TWireValue I(int i)
{
    return TWireValue::FromInt32(i);
}

// A recorded slot as text, for comparing sequences of calls.
QString Texto(const TWireValue &v)
{
    // Int32 slots become decimal text and every other kind is read as text, so I(43) and T("43")
    // both print as "43" in an order list.
    return v.Kind() == TWireKind::Int32 ? QString::number(v.AsInt32()) : v.AsText();
}

// Recorded method names are this prefix plus the method, e.g. "TdmFuncoesGeraisServer.EventoNFe";
// the key check's order list strips it with section('.', 1).
const QString kClasse = QStringLiteral("TdmFuncoesGeraisServer.");

// A model-55 key of PR (41) with its right check digit (9), worked by hand:
// weights 2..9 from the right over the first 43 digits.
const QString kChavePR = QStringLiteral("41261212345678000195550010000001231123456789");

// Picks the module method Executa calls and the slot layout SlotsDe reports for the recorded
// server call.
enum TOperacao { Cancela, CartaCorrecao, Evento, AtorInteressado, ProrrogSusp, ECONF, CBSIBS };

// Where one operation's values land among the recorded server call's slots.
struct TSlotsEnviados {
    // Method name appended to kClasse to find the recorded call.
    QString Metodo;
    // Slot index that carries the time-zone offset.
    int Fuso;
    int Orgao; // -1: the operation sends no body
};

// The layouts differ by method: CancelaNFe carries its offset in slot 12 and no body,
// CartaCorrecaoNFe carries them in 11 and 12, and EventoCBSIBS in 15 and 16.
TSlotsEnviados SlotsDe(TOperacao op)
{
    switch (op) {
    case Cancela:
        return {u"CancelaNFe"_qs, 12, -1};
    case CartaCorrecao:
        return {u"CartaCorrecaoNFe"_qs, 11, 12};
    case Evento:
        return {u"EventoNFe"_qs, 13, 14};
    case AtorInteressado:
        return {u"EventoAtorInteressado"_qs, 13, 14};
    case ProrrogSusp:
        return {u"EventoProrrogSuspICMS"_qs, 14, 15};
    case ECONF:
        return {u"EventoECONF"_qs, 13, 14};
    case CBSIBS:
        return {u"EventoCBSIBS"_qs, 15, 16};
    }
    // Reached only for a value outside the enum, giving an empty name and zero indices.
    return {};
}

} // namespace

// Needed so TOperacao can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(TOperacao)

class TestEventosNFe : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServidorGravador> gravador;
    // Holds the module under test (funcoes), the session (aplicacao) and the dialogs it raised
    // (dialogos).
    std::unique_ptr<TFuncoesTeste> t;
    // Optional so it can be emplaced first in initTestCase and reset last in cleanupTestCase.
    std::optional<TSettingsGuard> configuracoes;

    // Runs one operation for the dealership of the event; the server's
    // answer is whatever it was scripted with.
    bool Executa(TOperacao op, int revenda, const QString &tipoEvento)
    {
        // The outputs are discarded; callers read what was sent from the recorder, not from these.
        QString descricao, protocolo;
        int status = 0;
        QByteArray xml, envio;
        // Company is always 1; only the dealership and the event kind vary between rows.
        TdmFuncoesGerais &f = *t->funcoes;
        // Passed only to the ECONF and CBS/IBS events, which take a date.
        const QDateTime quando(QDate(2026, 12, 14), QTime(10, 0));
        switch (op) {
        case Cancela:
            // The cancellation takes the event kind too, yet its offset comes from the session
            // (the "cancel" row expects 120 for dealership 3).
            return f.CancelaNFe(1, revenda, kChavePR, u"141"_qs, u"Justificativa"_qs, u"ws"_qs,
                                u"4.00"_qs, 1, descricao, protocolo, status, xml, envio, tipoEvento,
                                1);
        case CartaCorrecao:
            return f.CartaCorrecaoNFe(1, revenda, 1, kChavePR, "motivo", 1, descricao, protocolo,
                                      status, xml, envio);
        case Evento:
            return f.EventoNFe(1, revenda, 1, tipoEvento, kChavePR, u"ws"_qs, "motivo", 1,
                               descricao, protocolo, status, xml, envio, u"cnpj"_qs);
        case AtorInteressado:
            return f.EventoAtorInteressado(1, revenda, 1, tipoEvento, kChavePR, u"ws"_qs,
                                           u"motivo"_qs, 1, descricao, protocolo, status, xml,
                                           envio, 999, u"XX"_qs, u"cnpj"_qs, u"autorizado"_qs,
                                           u"1"_qs);
        case ProrrogSusp:
            return f.EventoProrrogSuspICMS(1, revenda, 1, tipoEvento, kChavePR, u"ws"_qs,
                                           u"motivo"_qs, u"prot"_qs, 1, descricao, protocolo,
                                           status, xml, envio, u"cnpj"_qs);
        case ECONF:
            return f.EventoECONF(1, revenda, 1, tipoEvento, kChavePR, u"ws"_qs, u"motivo"_qs, 1,
                                 descricao, protocolo, status, xml, envio, u"cnpj"_qs, u"01"_qs,
                                 u"0"_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs,
                                 10.5, quando);
        case CBSIBS:
            return f.EventoCBSIBS(1, revenda, 1, tipoEvento, kChavePR, u"1"_qs, u"ws"_qs,
                                  u"motivo"_qs, u"prot"_qs, 1, descricao, protocolo, status, xml,
                                  envio, u"cnpj"_qs, u"UN"_qs, 1, 2, 3, 4, 5, quando, 6, 7, 8, 9);
        }
        // Returned only for a value outside the enum.
        return false;
    }

private slots:
    void initTestCase()
    {
        configuracoes.emplace();
        // UTC-03:00 gives the 180 expected wherever FUSO_HORARIO is null or the dealership has no
        // row.
        TRegistry::SetFusoHorarioSistema(QTimeZone(-3 * 3600));
        gravador = std::make_unique<TServidorGravador>();
        t = std::make_unique<TFuncoesTeste>();
        // Registering TAplicacaoServer as well records the session object's setters and getters,
        // which validaChaveAcesso scripts and orders.
        QVERIFY(t->Inicia(QString::fromUtf8(kSeed),
                          gravador->Registro(TServidorGravador::ClassesGerais()
                                             << QStringLiteral("TAplicacaoServer"))));
        // Modules are built only after the seed and registration succeed.
        t->CriaModulos();
    }
    void cleanupTestCase()
    {
        // Teardown runs in reverse order of setup, with the machine's zone released before the
        // settings guard goes.
        t.reset();
        gravador.reset();
        TRegistry::SetFusoHorarioSistema(std::nullopt);
        configuracoes.reset();
    }
    void init()
    {
        // Dealership 1 is the session's, so its offset of 120 is what session-offset rows expect.
        t->aplicacao->SetEmpresa(1);
        t->aplicacao->SetRevenda(1);
        // RS makes "88" the fallback body whenever a set names none.
        t->aplicacao->SetUFRevenda(u"RS"_qs);
        // Signed out, session setters are not mirrored to the server's copy; only
        // validaChaveAcesso signs in.
        t->aplicacao->JaLogou = false;
        t->dialogos.clear();
        // Each test then sees only its own recorded calls.
        gravador->Limpa();
    }

    void offsetAndBodySent_data()
    {
        QTest::addColumn<TOperacao>("op");
        QTest::addColumn<int>("revenda");
        // 1 is production and 2 homologation, matching the PRO_ and HOM_ columns chosen.
        QTest::addColumn<int>("ambiente");
        // An empty address means the session has no correction-letter service.
        QTest::addColumn<QString>("wsCartaCorrecao");
        QTest::addColumn<QString>("tipoEvento");
        QTest::addColumn<int>("fuso");
        // Expected body text; left empty for the cancellation, which sends none.
        QTest::addColumn<QString>("orgao");
        const QString cce = u"https://cce"_qs;
        // The session's offset (dealership 1: 120) whatever the event's
        // dealership.
        QTest::newRow("cancel: session offset")
            << Cancela << 3 << 1 << QString() << u"110111"_qs << 120 << QString();
        // Correction letter: a set without a correction-letter body goes
        // to "91" for a virtual authoriser, else to the state's body.
        QTest::newRow("letter SV '0' production")
            << CartaCorrecao << 1 << 1 << cce << QString() << 120 << u"91"_qs;
        // SVX's HOM_ORGAO_CCORRECAO is NULL, treated like '0'.
        QTest::newRow("letter SV null homologation")
            << CartaCorrecao << 1 << 2 << cce << QString() << 120 << u"91"_qs;
        // Dealership 2 uses RSX, whose '0' correction body falls back to RS's 88.
        QTest::newRow("letter other '0' production")
            << CartaCorrecao << 2 << 1 << cce << QString() << 120 << u"88"_qs;
        QTest::newRow("letter other empty homologation")
            << CartaCorrecao << 2 << 2 << cce << QString() << 120 << u"88"_qs;
        // PRX names 43 for production and 44 for homologation, so the set's value wins.
        QTest::newRow("letter named production")
            << CartaCorrecao << 3 << 1 << cce << QString() << 120 << u"43"_qs;
        QTest::newRow("letter named homologation")
            << CartaCorrecao << 3 << 2 << cce << QString() << 120 << u"44"_qs;
        // No correction-letter service: the event columns.
        QTest::newRow("letter without service production")
            << CartaCorrecao << 3 << 1 << QString() << QString() << 120 << u"41"_qs;
        // Even a virtual authoriser takes the event column here (SVX's 32), not "91".
        QTest::newRow("letter without service SV homologation")
            << CartaCorrecao << 1 << 2 << QString() << QString() << 120 << u"32"_qs;
        // RSX's HOM_ORGAO_EVENTO is '0', so RS's 88.
        QTest::newRow("letter without service other '0' homologation")
            << CartaCorrecao << 2 << 2 << QString() << QString() << 120 << u"88"_qs;
        // EventoNFe: the event's own dealership's offset; the manifestation
        // body for the recipient's manifestation, else the event body.
        QTest::newRow("event 210200 homologation")
            << Evento << 3 << 2 << QString() << u"210200"_qs << 60 << u"46"_qs;
        // Any other kind takes PRX's HOM_ORGAO_EVENTO, 42.
        QTest::newRow("event 110110 homologation")
            << Evento << 3 << 2 << QString() << u"110110"_qs << 60 << u"42"_qs;
        QTest::newRow("event 210200 production")
            << Evento << 3 << 1 << QString() << u"210200"_qs << 60 << u"45"_qs;
        QTest::newRow("event 110110 production")
            << Evento << 3 << 1 << QString() << u"110110"_qs << 60 << u"41"_qs;
        // 210240 also counts as a manifestation: SVX's PRO_ORGAO_MANDEST, 35.
        QTest::newRow("event 210240 SV production")
            << Evento << 1 << 1 << QString() << u"210240"_qs << 120 << u"35"_qs;
        // FUSO_HORARIO null: the machine's bias; an empty body: the state's.
        QTest::newRow("event null offset, empty body")
            << Evento << 2 << 1 << QString() << u"110110"_qs << 180 << u"88"_qs;
        // RSX's HOM_ORGAO_MANDEST is NULL, so 88.
        QTest::newRow("event null manifestation body")
            << Evento << 2 << 2 << QString() << u"210210"_qs << 180 << u"88"_qs;
        // Dealership 9 has no GER_REVENDA row, yet the call still goes through with the machine's
        // bias and RS's body.
        QTest::newRow("event, dealership without a row")
            << Evento << 9 << 1 << QString() << u"110110"_qs << 180 << u"88"_qs;
        // The interested party: its own dealership's offset and the
        // manifestation body, never the caller's 999 and "XX".
        QTest::newRow("interested party production")
            << AtorInteressado << 3 << 1 << QString() << u"110150"_qs << 60 << u"45"_qs;
        QTest::newRow("interested party homologation")
            << AtorInteressado << 2 << 2 << QString() << u"110150"_qs << 180 << u"88"_qs;
        // Unlike EventoNFe, this one sends the session's 120 while still reading dealership 3's
        // set (41).
        QTest::newRow("ICMS extension: session offset, event body")
            << ProrrogSusp << 3 << 1 << QString() << u"111500"_qs << 120 << u"41"_qs;
        // RSX's HOM_ORGAO_EVENTO '0' on a different event falls back to 88, with the session's
        // offset.
        QTest::newRow("payment confirmation: '0' of another kind")
            << ECONF << 2 << 2 << QString() << u"112110"_qs << 120 << u"88"_qs;
        // PRX names every body, yet "91" is sent.
        QTest::newRow("CBS/IBS: always 91")
            << CBSIBS << 3 << 1 << QString() << u"211110"_qs << 120 << u"91"_qs;
        // A correction-letter service being set does not change it either.
        QTest::newRow("CBS/IBS SV homologation: always 91")
            << CBSIBS << 1 << 2 << cce << u"211110"_qs << 120 << u"91"_qs;
    }
    void offsetAndBodySent()
    {
        QFETCH(TOperacao, op);
        QFETCH(int, revenda);
        QFETCH(int, ambiente);
        QFETCH(QString, wsCartaCorrecao);
        QFETCH(QString, tipoEvento);
        QFETCH(int, fuso);
        QFETCH(QString, orgao);
        // Session settings are set before the call since the body choice reads them.
        t->aplicacao->SetNfeAmbiente(ambiente);
        t->aplicacao->SetWsNfeCartaCorrecao(wsCartaCorrecao);
        const TSlotsEnviados s = SlotsDe(op);
        // A true result lets Executa's QVERIFY pass; the slots are what is under test.
        gravador->Responde(kClasse + s.Metodo, TRoteiro().Devolve(TWireValue::FromBoolean(true)));
        QVERIFY(Executa(op, revenda, tipoEvento));
        const auto chamada = gravador->Ultima(kClasse + s.Metodo);
        QVERIFY(chamada);
        // Slot 1 carries the event's dealership for every operation, even when the offset comes
        // from the session.
        QCOMPARE(chamada->Slots[1], I(revenda));
        QCOMPARE(chamada->Slots[s.Fuso], I(fuso));
        // Skipped for the cancellation (Orgao -1).
        if (s.Orgao >= 0)
            QCOMPARE(chamada->Slots[s.Orgao], T(orgao));
    }

    // The server's result and var outputs come back; 8-bit texts are
    // widened on the way in and narrowed on the way out, accents intact.
    void textsSurviveTheRoundTrip()
    {
        // Slots 6 to 10 are the letter's var outputs (description, protocol, status, XML, sent
        // message); the false result shows the server's answer is passed through as is.
        gravador->Responde(kClasse + u"CartaCorrecaoNFe"_qs,
                           TRoteiro()
                               .Slot(6, T(u"Evento registrado e vinculado a NF-e"_qs))
                               .Slot(7, T(u"143260000000001"_qs))
                               .Slot(8, I(135))
                               .Slot(9, T(u"<xMotivo>Correção</xMotivo>"_qs))
                               .Slot(10, T(u"<envio>descrição</envio>"_qs))
                               .Devolve(TWireValue::FromBoolean(false)));
        QString descricao, protocolo;
        int status = 0;
        // Non-empty going in: slot 9 shows the in/out XML is sent widened before the server's
        // value replaces it.
        QByteArray xml = ParaCp1252(u"<anterior>ação</anterior>"_qs);
        QByteArray envio;
        QCOMPARE(t->funcoes->CartaCorrecaoNFe(1, 3, 2, kChavePR,
                                              ParaCp1252(u"Correção do endereço"_qs), 7, descricao,
                                              protocolo, status, xml, envio),
                 false);
        const auto c = gravador->Ultima(kClasse + u"CartaCorrecaoNFe"_qs);
        QVERIFY(c);
        // Slot 4 is the reason, sent as a wide string with its accents.
        QCOMPARE(c->Slots[4], T(u"Correção do endereço"_qs));
        QCOMPARE(c->Slots[9], T(u"<anterior>ação</anterior>"_qs));
        QCOMPARE(descricao, u"Evento registrado e vinculado a NF-e"_qs);
        QCOMPARE(protocolo, u"143260000000001"_qs);
        QCOMPARE(status, 135);
        // "ç" and "ã" come back narrowed to the single bytes 0xE7 and 0xE3.
        QCOMPARE(xml, QByteArray("<xMotivo>Corre\xe7\xe3o</xMotivo>"));
        QCOMPARE(envio, QByteArray("<envio>descri\xe7\xe3o</envio>"));

        // The cancellation's two 8-bit outputs, either side of the offset.
        gravador->Responde(kClasse + u"CancelaNFe"_qs,
                           TRoteiro()
                               .Slot(11, T(u"<cancelamento>ção</cancelamento>"_qs))
                               .Slot(13, T(u"<danfe>ção</danfe>"_qs))
                               .Devolve(TWireValue::FromBoolean(true)));
        // Passed in the sent-message position, which the cancellation treats as an in/out 8-bit
        // value in slot 13.
        QByteArray danfe = ParaCp1252(u"<danfe>informação</danfe>"_qs);
        // Cleared so the only content can be what the server returned.
        xml.clear();
        QVERIFY(t->funcoes->CancelaNFe(1, 1, kChavePR, u"141"_qs, u"Emissão indevida"_qs, u"ws"_qs,
                                       u"4.00"_qs, 1, descricao, protocolo, status, xml, danfe,
                                       u"110111"_qs, 1));
        const auto k = gravador->Ultima(kClasse + u"CancelaNFe"_qs);
        QVERIFY(k);
        // Slot 13 shows the incoming 8-bit DANFE widened.
        QCOMPARE(k->Slots[13], T(u"<danfe>informação</danfe>"_qs));
        QCOMPARE(xml, QByteArray("<cancelamento>\xe7\xe3o</cancelamento>"));
        QCOMPARE(danfe, QByteArray("<danfe>\xe7\xe3o</danfe>"));

        // The event's reason arrives widened.
        gravador->Responde(kClasse + u"EventoNFe"_qs,
                           TRoteiro().Devolve(TWireValue::FromBoolean(true)));
        QVERIFY(t->funcoes->EventoNFe(1, 3, 1, u"210200"_qs, kChavePR, u"ws"_qs,
                                      ParaCp1252(u"Ciência da operação"_qs), 1, descricao,
                                      protocolo, status, xml, envio, u"cnpj"_qs));
        // Slot 6 of EventoNFe holds the reason; Ultima is dereferenced directly because the call
        // above succeeded.
        QCOMPARE(gravador->Ultima(kClasse + u"EventoNFe"_qs)->Slots[6],
                 T(u"Ciência da operação"_qs));
    }

    void validaChaveAcesso_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<bool>("servicoNoAr");
        QTest::addColumn<QString>("statusConsulta"); // empty: the query raises
        QTest::addColumn<bool>("consulta");          // whether the key is queried
        QTest::addColumn<bool>("valida");
        QTest::addColumn<QString>("mensagem"); // empty: nothing shown
        // Message for keys rejected locally, with code 99 and a trailing space after the reason.
        const QString invalida = u"[Erro 2647] Não foi possível validar a chave de acesso.\r\n"
                                 "Motivo [99] - [Chave de Acesso da Nota Fiscal Eletrônica "
                                 "inválida.] "_qs;
        QString modelo65 = kChavePR;
        // Model 65 at 20-21 takes the key out of the check entirely.
        modelo65.replace(20, 2, u"65"_qs);
        QString digitoErrado = kChavePR;
        // The check digit goes from 9 to 8.
        digitoErrado[43] = u'8';
        QString letra = kChavePR;
        // A letter inside the number field.
        letra[30] = u'A';
        // Both pass with no query and no dialog.
        QTest::newRow("empty") << QString() << true << u"100"_qs << false << true << QString();
        QTest::newRow("model 65") << modelo65 << true << u"100"_qs << false << true << QString();
        QTest::newRow("wrong check digit")
            << digitoErrado << true << u"100"_qs << false << false << invalida;
        // 43 characters, missing the check digit.
        QTest::newRow("short key")
            << kChavePR.left(43) << true << u"100"_qs << false << false << invalida;
        QTest::newRow("a letter") << letra << true << u"100"_qs << false << false << invalida;
        // Message built from the service check's slot 3 code and slot 2 text; the key is never
        // queried.
        QTest::newRow("service down")
            << kChavePR << false << u"100"_qs << false << false
            << u"[Erro 2647] Não foi possível validar a chave de acesso.\r\n"
               "Motivo [108] - [Serviço Paralisado Momentaneamente] "_qs;
        // Statuses 100, 150 and 124 all mean valid with no dialog.
        QTest::newRow("100") << kChavePR << true << u"100"_qs << true << true << QString();
        QTest::newRow("150") << kChavePR << true << u"150"_qs << true << true << QString();
        QTest::newRow("124") << kChavePR << true << u"124"_qs << true << true << QString();
        // Any other status is invalid, its message taken from the query's slot 1 status and slot 2
        // reason.
        QTest::newRow("217") << kChavePR << true << u"217"_qs << true << false
                             << u"[Erro 2647] Não foi possível validar a chave de acesso.\r\n"
                                "Motivo [217] - [Rejeição: NF-e não consta na base] "_qs;
        // The query's failure propagates to the caller and no dialog is shown.
        QTest::newRow("query raises")
            << kChavePR << true << QString() << true << false << QString();
    }
    void validaChaveAcesso()
    {
        QFETCH(QString, chave);
        QFETCH(bool, servicoNoAr);
        QFETCH(QString, statusConsulta);
        QFETCH(bool, consulta);
        QFETCH(bool, valida);
        QFETCH(QString, mensagem);
        // The service check copies the server session's settings: the
        // values the key check must leave in place are these.
        gravador->Responde(u"TAplicacaoServer.GetNfeAmbiente"_qs, TRoteiro().Devolve(I(2)));
        gravador->Responde(u"TAplicacaoServer.GetNfeCodigoUf"_qs, TRoteiro().Devolve(I(43)));
        gravador->Responde(u"TAplicacaoServer.GetWsNfeConsultaProtocolo"_qs,
                           TRoteiro().Devolve(T(u"https://sessao"_qs)));
        // Slot 2 is the service check's text and slot 3 its code, used only when it answers false.
        gravador->Responde(kClasse + u"VerificaServidoNFeTrevask"_qs,
                           TRoteiro()
                               .Slot(2, T(u"Serviço Paralisado Momentaneamente"_qs))
                               .Slot(3, T(u"108"_qs))
                               .Devolve(TWireValue::FromBoolean(servicoNoAr)));
        // An empty status scripts a failing query; otherwise slot 1 is the status and slot 2 the
        // reason.
        if (statusConsulta.isEmpty())
            gravador->Responde(kClasse + u"ConsultaNfe"_qs,
                               TRoteiro().Falha(u"falha de comunicação"_qs));
        else
            gravador->Responde(kClasse + u"ConsultaNfe"_qs,
                               TRoteiro()
                                   .Slot(1, T(statusConsulta))
                                   .Slot(2, T(u"Rejeição: NF-e não consta na base"_qs)));
        TAplicacao &a = *t->aplicacao;
        // Set before signing in so these two setters are not mirrored, and they match what the
        // server copy holds.
        a.SetWsNfeConsultaProtocolo(u"https://sessao"_qs);
        a.SetNfeCodigoUf(43);
        // Signed in, the session mirrors each change to the server's copy,
        // which shows what the query ran with.
        a.JaLogou = true;
        // Drops calls made while scripting so Chamadas below sees only the key check's.
        gravador->Limpa();

        // ErroDe runs the call and yields the error text it raised.
        if (statusConsulta.isEmpty())
            QCOMPARE(ErroDe([&] { t->funcoes->ValidaChaveAcesso(1, 3, chave); }),
                     u"falha de comunicação"_qs);
        else
            QCOMPARE(t->funcoes->ValidaChaveAcesso(1, 3, chave), valida);

        // Both session values are back afterwards, even when the query failed.
        QCOMPARE(a.WsNfeConsultaProtocolo(), u"https://sessao"_qs);
        QCOMPARE(a.NfeCodigoUf(), 43);
        QCOMPARE(t->dialogos.size(), mensagem.isEmpty() ? 0 : 1);
        if (!mensagem.isEmpty()) {
            QCOMPARE(t->dialogos.first().Text, mensagem);
            QCOMPARE(t->dialogos.first().Kind, mtWarning);
        }
        // Local rejects and the service being down must not reach the query at all.
        const auto consultas = gravador->Chamadas(kClasse + u"ConsultaNfe"_qs);
        QCOMPARE(consultas.size(), consulta ? 1 : 0);
        if (!consulta)
            return;
        QCOMPARE(consultas.first().Slots[0], T(chave));
        // After the service check's copy, the query ran with the key's state
        // and its homologation address (the copied environment is 2), both
        // put back afterwards.
        QStringList ordem;
        // Only the query and the two setters it switches are kept, in the order they ran.
        for (const auto &c : gravador->Chamadas())
            if (c.Metodo.endsWith(u"ConsultaNfe") ||
                c.Metodo.endsWith(u"SetWsNfeConsultaProtocolo") ||
                c.Metodo.endsWith(u"SetNfeCodigoUf"))
                ordem << c.Metodo.section(u'.', 1) + u'=' + Texto(c.Slots.value(0));
        // The service check's copy comes first (43, then the session address); then the address
        // for state 41's set PRX in homologation and UF 41; then the query; then the address and
        // UF restored.
        QCOMPARE(
            ordem,
            (QStringList{u"SetNfeCodigoUf=43"_qs, u"SetWsNfeConsultaProtocolo=https://sessao"_qs,
                         u"SetWsNfeConsultaProtocolo=https://hom.pr"_qs, u"SetNfeCodigoUf=41"_qs,
                         u"ConsultaNfe="_qs + chave, u"SetWsNfeConsultaProtocolo=https://sessao"_qs,
                         u"SetNfeCodigoUf=43"_qs}));
    }

    void anEventErrorReachesTheCaller()
    {
        // A scripted failure makes the server raise with this text.
        gravador->Responde(kClasse + u"EventoNFe"_qs, TRoteiro().Falha(u"serviço fora do ar"_qs));
        // The error reaches the caller, so Executa's return is never reached.
        QCOMPARE(ErroDe([&] { Executa(Evento, 3, u"110110"_qs); }), u"serviço fora do ar"_qs);
    }
};

OMBRIL_TEST(TestEventosNFe)
#include "tst_EventosNFe.moc"
