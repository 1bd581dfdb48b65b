/*
 * Runs the forwarders of TdmFuncoesGerais against TServidorGravador, a server that records every
 * call. Per method, a test scripts a TRoteiro that holds slot values to write back, a result, a
 * failure or a callback to fire. It then calls the forwarder and inspects the recorded TChamada:
 * its method name, the slots that arrived and any callback answers. The TCaso table in Casos
 * drives the main data-driven test. The others cover unreadable dates, 32-bit range checks before
 * any call, refusals, the general callback, streams, grid layouts as JSON, the credit check's
 * waiting window, and secrets masked in the monitor trace. init builds a settings guard, recorder
 * and module for each test, and cleanup destroys them in reverse order.
 */
#include "FuncoesTeste.h"
#include "ServidorGravador.h"
#include "SettingsGuard.h"

#include "Cp1252.h"
#include "DataPacketCodec.h"
#include "EConvertError.h"
#include "TDBXCallback.h"
#include "TDataSnapConnection.h"
#include "TSQLMonitor.h"
#include "TStringList.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QBuffer>
#include <QJsonValue>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

// The general-function module's forwarders of the fiscal-document,
// payment, integration, data-lake, invoice, rental, vehicle and grid-layout
// methods, against the application server with its general modules
// recorded: what reached each slot, and what the caller got back from the
// scripted answer.

namespace
{

using TRoteiro = TServidorGravador::TRoteiro;

// Readable text of a wire value for failure messages. Kinds not listed show their number.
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
    case TWireKind::DateTime:
        return QStringLiteral("data-hora %1").arg(v.AsDateTime().toString(Qt::ISODate));
    default:
        return QStringLiteral("tipo %1").arg(int(v.Kind()));
    }
}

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
TWireValue DH(const QDateTime &d)
{
    return TWireValue::FromDateTime(d);
}

// Prefix of every recorded method name. ChamadasDe uses it to keep only this module's calls.
const QString kClasse = QStringLiteral("TdmFuncoesGeraisServer.");

// One forwarder call: the server method it must reach, the scripted answer,
// the call itself (giving back the result and the var values in
// declaration order), the slots that must arrive, the kinds of slots whose
// value is not compared (callbacks, objects) and what must come back.
struct TCaso {
    // Row name shown by QTest.
    const char *Nome;
    QString Metodo;
    TRoteiro Roteiro;
    // Makes the call and returns the result, then the var values, in the order Devolvidos lists
    // them.
    std::function<QVariantList(TdmFuncoesGerais &)> Chama;
    // Only the ordinals listed are compared. Callback and object slots are left out.
    QList<QPair<int, TWireValue>> Enviados;
    QVariantList Devolvidos;
    // -1 skips the count check.
    int Slots = -1; // the number of slots the call carries, when checked
};

// A time of exactly midnight makes ConsultaNfe send only the date, while kTarde's 14:30 sends date
// and time.
const QDateTime kMeiaNoite(QDate(2026, 1, 15), QTime(0, 0));
const QDateTime kTarde(QDate(2026, 1, 15), QTime(14, 30));

// Built once by the lambda into a function-local static, so the _data function and the test index
// the same vector.
const std::vector<TCaso> &Casos()
{
    static const std::vector<TCaso> casos = [] {
        std::vector<TCaso> c;
        c.push_back({"CarregaParamNfeRevenda",
                     u"CarregaParamNfeRevenda"_qs,
                     {},
                     [](TdmFuncoesGerais &f) {
                         f.CarregaParamNfeRevenda(1, 2, u"NFE"_qs);
                         return QVariantList();
                     },
                     {{0, I(1)}, {1, I(2)}, {2, T(u"NFE"_qs)}},
                     {},
                     3});
        // Midnight goes out as "15/01/2026". The text answer "16/01/2026 10:20:30" is parsed back
        // into the var QDateTime. Slot 5 is the general callback (see
        // theGeneralCallbackServesTheCall), so it is not compared.
        c.push_back({"ConsultaNfe à meia-noite manda só a data e lê a hora devolvida",
                     u"ConsultaNfe"_qs,
                     TRoteiro()
                         .Slot(1, T(u"100"_qs))
                         .Slot(2, T(u"Autorizado o uso da NF-e"_qs))
                         .Slot(3, T(u"143260000012345"_qs))
                         .Slot(4, T(u"16/01/2026 10:20:30"_qs)),
                     [](TdmFuncoesGerais &f) {
                         QString status = u"s0"_qs, motivo = u"m0"_qs, protocolo = u"p0"_qs;
                         QDateTime processamento = kMeiaNoite;
                         f.ConsultaNfe(u"4326"_qs, status, motivo, protocolo, processamento, 7);
                         return QVariantList{status, motivo, protocolo, processamento};
                     },
                     {{0, T(u"4326"_qs)},
                      {1, T(u"s0"_qs)},
                      {2, T(u"m0"_qs)},
                      {3, T(u"p0"_qs)},
                      {4, T(u"15/01/2026"_qs)},
                      {6, I(7)}},
                     {u"100"_qs, u"Autorizado o uso da NF-e"_qs, u"143260000012345"_qs,
                      QDateTime(QDate(2026, 1, 16), QTime(10, 20, 30))},
                     7});
        // A date-only answer, "20/01/2026", comes back as midnight of that day.
        c.push_back({"ConsultaNfe às 14:30 manda data e hora; a data sozinha volta meia-noite",
                     u"ConsultaNfe"_qs,
                     TRoteiro().Slot(4, T(u"20/01/2026"_qs)),
                     [](TdmFuncoesGerais &f) {
                         QString status, motivo, protocolo;
                         QDateTime processamento = kTarde;
                         f.ConsultaNfe(u"4326"_qs, status, motivo, protocolo, processamento, 0);
                         return QVariantList{processamento};
                     },
                     {{4, T(u"15/01/2026 14:30:00"_qs)}},
                     {QDateTime(QDate(2026, 1, 20), QTime(0, 0))}});
        // Call factory for CriaImprimeDanfe that starts the var type at `antes`, so each row can
        // show whether the answer overwrote it.
        const auto danfe = [](TTipoIntegracaoNFe antes) {
            return [antes](TdmFuncoesGerais &f) {
                TTipoIntegracaoNFe tipo = antes;
                QString logo = u"logo0"_qs, marca = u"marca0"_qs;
                f.CriaImprimeDanfe(1, 2, u"4326"_qs, tipo, logo, marca, true);
                return QVariantList{int(tipo), logo, marca};
            };
        };
        // On the wire tiMidVorn is 1 and tiOmbril is 0, both ways. An answer of 0 sets tiOmbril, 1
        // sets tiMidVorn, and any other number (2, below) leaves the caller's value.
        c.push_back(
            {"CriaImprimeDanfe: 0 dá tiOmbril",
             u"CriaImprimeDanfe"_qs,
             TRoteiro().Slot(3, I(0)).Slot(4, T(u"c:/logo.bmp"_qs)).Slot(5, T(u"c:/marca.bmp"_qs)),
             danfe(tiMidVorn),
             {{2, T(u"4326"_qs)},
              {3, I(1)},
              {4, T(u"logo0"_qs)},
              {5, T(u"marca0"_qs)},
              {6, B(true)}},
             {int(tiOmbril), u"c:/logo.bmp"_qs, u"c:/marca.bmp"_qs}});
        c.push_back({"CriaImprimeDanfe: 1 dá tiMidVorn",
                     u"CriaImprimeDanfe"_qs,
                     TRoteiro().Slot(3, I(1)),
                     danfe(tiOmbril),
                     {{3, I(0)}},
                     {int(tiMidVorn), u"logo0"_qs, u"marca0"_qs}});
        c.push_back({"CriaImprimeDanfe: 2 deixa o valor do chamador",
                     u"CriaImprimeDanfe"_qs,
                     TRoteiro().Slot(3, I(2)),
                     danfe(tiMidVorn),
                     {{3, I(1)}},
                     {int(tiMidVorn), u"logo0"_qs, u"marca0"_qs}});
        // The XML var is a byte array. It goes out as text decoded from Windows-1252, and the text
        // answer comes back as Windows-1252 bytes. 10 and 12 travel as doubles.
        c.push_back({"InutilizaNFE leva e traz o XML em Windows-1252",
                     u"InutilizaNFE"_qs,
                     TRoteiro()
                         .Slot(6, T(u"102"_qs))
                         .Slot(7, T(u"Inutilização de número homologado"_qs))
                         .Slot(8, T(u"prot"_qs))
                         .Slot(9, T(u"<retInut>ção €</retInut>"_qs))
                         .Devolve(B(true)),
                     [](TdmFuncoesGerais &f) {
                         QString status = u"s0"_qs, motivo = u"m0"_qs, protocolo = u"p0"_qs;
                         // "<inut>ção</inut>" as Windows-1252 bytes.
                         QByteArray xml("<inut>\xe7\xe3o</inut>");
                         const bool r = f.InutilizaNFE(2026, 55, 1, u"Falha na numeração"_qs, 10,
                                                       12, status, motivo, protocolo, xml);
                         return QVariantList{r, status, motivo, protocolo, xml};
                     },
                     {{0, I(2026)},
                      {1, I(55)},
                      {3, T(u"Falha na numeração"_qs)},
                      {4, D(10)},
                      {5, D(12)},
                      {6, T(u"s0"_qs)},
                      {7, T(u"m0"_qs)},
                      {8, T(u"p0"_qs)},
                      {9, T(u"<inut>ção</inut>"_qs)}},
                     {true, u"102"_qs, u"Inutilização de número homologado"_qs, u"prot"_qs,
                      QByteArray("<retInut>\xe7\xe3o \x80</retInut>")},
                     10});
        // Slots the script does not write come back as sent, so status stays "s0" while only the
        // XML in slot 18 changes.
        c.push_back({"InutilizaNFEServer leva a configuração e o XML",
                     u"InutilizaNFEServer"_qs,
                     TRoteiro().Slot(18, T(u"<r>ação</r>"_qs)).Devolve(B(false)),
                     [](TdmFuncoesGerais &f) {
                         QString status = u"s0"_qs, motivo = u"m0"_qs, protocolo = u"p0"_qs;
                         QByteArray xml("<i>\xe9</i>");
                         const bool r = f.InutilizaNFEServer(
                             2026, 55, 1, u"j"_qs, 1, 2, 43, 2, u"ws-inut"_qs, u"tipo"_qs,
                             u"ws-int"_qs, u"123"_qs, u"cert"_qs, u"c:/cert.pfx"_qs, u"pw"_qs,
                             status, motivo, protocolo, xml);
                         return QVariantList{r, status, xml};
                     },
                     {{6, I(43)},
                      {7, I(2)},
                      {8, T(u"ws-inut"_qs)},
                      {12, T(u"cert"_qs)},
                      {13, T(u"c:/cert.pfx"_qs)},
                      {14, T(u"pw"_qs)},
                      {15, T(u"s0"_qs)},
                      {18, T(u"<i>é</i>"_qs)}},
                     {false, u"s0"_qs, QByteArray("<r>a\xe7\xe3o</r>")},
                     19});
        c.push_back({"DistribuicaoDFe devolve situação e motivo",
                     u"DistribuicaoDFe"_qs,
                     TRoteiro().Slot(4, T(u"138"_qs)).Slot(5, T(u"Documentos"_qs)).Devolve(B(true)),
                     [](TdmFuncoesGerais &f) {
                         QString status = u"s0"_qs, motivo = u"m0"_qs;
                         const bool r = f.DistribuicaoDFe(1, 2, 500, status, motivo, u"9"_qs);
                         return QVariantList{r, status, motivo};
                     },
                     {{2, I(500)}, {4, T(u"s0"_qs)}, {5, T(u"m0"_qs)}, {6, T(u"9"_qs)}},
                     {true, u"138"_qs, u"Documentos"_qs},
                     7});
        // No scripted result, so the call returns false.
        c.push_back({"DistribuicaoCTe devolve situação e motivo",
                     u"DistribuicaoCTe"_qs,
                     TRoteiro().Slot(4, T(u"137"_qs)).Slot(5, T(u"Nenhum"_qs)),
                     [](TdmFuncoesGerais &f) {
                         QString status = u"s0"_qs, motivo = u"m0"_qs;
                         const bool r = f.DistribuicaoCTe(1, 2, 0, status, motivo, u"9"_qs);
                         return QVariantList{r, status, motivo};
                     },
                     {{4, T(u"s0"_qs)}, {5, T(u"m0"_qs)}},
                     {false, u"137"_qs, u"Nenhum"_qs}});
        // Both amounts travel as doubles.
        c.push_back(
            {"IniciaVendaSatMid devolve referência e pagamento",
             u"IniciaVendaSatMid"_qs,
             TRoteiro().Slot(7, T(u"ref-1"_qs)).Slot(8, T(u"pag-2"_qs)).Devolve(B(true)),
             [](TdmFuncoesGerais &f) {
                 QString referencia = u"r0"_qs, pagamento = u"p0"_qs;
                 const bool r = f.IniciaVendaSatMid(1, 2, u"est"_qs, u"pos"_qs, u"cnpj"_qs, 18.5,
                                                    250.75, referencia, pagamento, u"guid"_qs);
                 return QVariantList{r, referencia, pagamento};
             },
             {{5, D(18.5)}, {6, D(250.75)}, {7, T(u"r0"_qs)}, {8, T(u"p0"_qs)}, {9, T(u"guid"_qs)}},
             {true, u"ref-1"_qs, u"pag-2"_qs}});
        // The date var goes out as text with time, "15/01/2026 14:30:00", and the answer is parsed
        // back. The counters and the sales figure stay text, comma included.
        c.push_back({"RetornaDadosUltimaRedZOmbril lê a data e os contadores",
                     u"RetornaDadosUltimaRedZOmbril"_qs,
                     TRoteiro()
                         .Slot(1, T(u"31/12/2025 23:59:58"_qs))
                         .Slot(2, T(u"0101"_qs))
                         .Slot(3, T(u"2002"_qs))
                         .Slot(4, T(u"0003"_qs))
                         .Slot(5, T(u"1234,56"_qs)),
                     [](TdmFuncoesGerais &f) {
                         QDateTime data = kTarde;
                         QString z = u"z0"_qs, coo = u"c0"_qs, cro = u"r0"_qs, venda = u"v0"_qs;
                         f.RetornaDadosUltimaRedZOmbril(u"ECF1"_qs, data, z, coo, cro, venda);
                         return QVariantList{data, z, coo, cro, venda};
                     },
                     {{0, T(u"ECF1"_qs)},
                      {1, T(u"15/01/2026 14:30:00"_qs)},
                      {2, T(u"z0"_qs)},
                      {3, T(u"c0"_qs)},
                      {4, T(u"r0"_qs)},
                      {5, T(u"v0"_qs)}},
                     {QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58)), u"0101"_qs, u"2002"_qs,
                      u"0003"_qs, u"1234,56"_qs}});
        // All four parts are in-out: their start values 1, 2, 3 and "c0" are sent, then
        // overwritten.
        c.push_back({"RetornaCMC7Dividido devolve as partes",
                     u"RetornaCMC7Dividido"_qs,
                     TRoteiro()
                         .Slot(1, I(341))
                         .Slot(2, I(1234))
                         .Slot(3, I(567))
                         .Slot(4, T(u"98765"_qs))
                         .Devolve(B(true)),
                     [](TdmFuncoesGerais &f) {
                         int banco = 1, agencia = 2, cheque = 3;
                         QString conta = u"c0"_qs;
                         const bool r =
                             f.RetornaCMC7Dividido(u"<34112345<"_qs, banco, agencia, cheque, conta);
                         return QVariantList{r, banco, agencia, cheque, conta};
                     },
                     {{0, T(u"<34112345<"_qs)}, {1, I(1)}, {2, I(2)}, {3, I(3)}, {4, T(u"c0"_qs)}},
                     {true, 341, 1234, 567, u"98765"_qs}});
        // Called on the proxy xPbFuncoesGeraisSC itself. 77 travels as a double, and the integer
        // status -1 comes back as 135. Slot 12 is not compared.
        c.push_back(
            {"CartaCorrecaoNFe pelo proxy: textos e situação sobrescritos",
             u"CartaCorrecaoNFe"_qs,
             TRoteiro()
                 .Slot(6, T(u"Evento registrado"_qs))
                 .Slot(7, T(u"prot-cc"_qs))
                 .Slot(8, I(135))
                 .Slot(9, T(u"<evento/>"_qs))
                 .Slot(10, T(u"<envio/>"_qs))
                 .Devolve(B(true)),
             [](TdmFuncoesGerais &f) {
                 QString descr = u"d0"_qs, prot = u"p0"_qs, xml = u"x0"_qs, envio = u"e0"_qs;
                 int status = -1;
                 const bool r = f.xPbFuncoesGeraisSC->CartaCorrecaoNFe(
                     1, 2, 1, u"4326"_qs, u"correção"_qs, 77, descr, prot, status, xml, envio, -180,
                     u"43"_qs);
                 return QVariantList{r, descr, prot, status, xml, envio};
             },
             {{4, T(u"correção"_qs)},
              {5, D(77)},
              {6, T(u"d0"_qs)},
              {7, T(u"p0"_qs)},
              {8, I(-1)},
              {9, T(u"x0"_qs)},
              {10, T(u"e0"_qs)},
              {11, I(-180)}},
             {true, u"Evento registrado"_qs, u"prot-cc"_qs, 135, u"<evento/>"_qs, u"<envio/>"_qs},
             13});
        // Zero slots: the call carries nothing.
        c.push_back({"PesquisaContatosFordFacil não manda parâmetros",
                     u"PesquisaContatosFordFacil"_qs,
                     {},
                     [](TdmFuncoesGerais &f) {
                         f.PesquisaContatosFordFacil();
                         return QVariantList();
                     },
                     {},
                     {},
                     0});
        // These dates travel as date-time values, not text, and the time of day is kept.
        c.push_back({"EnviaSoldItemsFullDataLake manda datas como data-hora",
                     u"EnviaSoldItemsFullDataLake"_qs,
                     {},
                     [](TdmFuncoesGerais &f) {
                         f.EnviaSoldItemsFullDataLake(1, 2, kMeiaNoite, kTarde);
                         return QVariantList();
                     },
                     {{0, I(1)}, {1, I(2)}, {2, DH(kMeiaNoite)}, {3, DH(kTarde)}},
                     {},
                     4});
        c.push_back({"EnviaProductInventoriesDataLake manda datas como data-hora",
                     u"EnviaProductInventoriesDataLake"_qs,
                     {},
                     [](TdmFuncoesGerais &f) {
                         f.EnviaProductInventoriesDataLake(3, 4, kTarde, kMeiaNoite);
                         return QVariantList();
                     },
                     {{2, DH(kTarde)}, {3, DH(kMeiaNoite)}},
                     {},
                     4});
        c.push_back(
            {"BuscaFrequenciaPartnet",
             u"BuscaFrequenciaPartnet"_qs,
             TRoteiro().Devolve(I(15)),
             [](TdmFuncoesGerais &f) { return QVariantList{f.BuscaFrequenciaPartnet(2, 1, 3)}; },
             {{0, I(2)}, {1, I(1)}, {2, I(3)}},
             {15}});
        // The payment and item packets go in slots 7 and 8 and the token in slot 3, none of them
        // compared. The result is the JSON text as answered.
        c.push_back({"PreCheckoutTalmora manda os pacotes de pagamentos e itens",
                     u"PreCheckoutTalmora"_qs,
                     TRoteiro().Devolve(T(u"{\"ok\":true}"_qs)),
                     [](TdmFuncoesGerais &f) {
                         TDataPacket pagamentos;
                         pagamentos.Fields = {{QStringLiteral("VALOR"), ftFloat}};
                         TDataPacket::Row r;
                         r.Values = {99.5};
                         pagamentos.Rows.push_back(r);
                         return QVariantList{f.PreCheckoutTalmora(1, 2, 300, u"tk"_qs, u"a@b.c"_qs,
                                                                  99.5, 0.5, pagamentos,
                                                                  TDataPacket(), u"L"_qs)};
                     },
                     {{2, I(300)}, {4, T(u"a@b.c"_qs)}, {5, D(99.5)}, {6, D(0.5)}, {9, T(u"L"_qs)}},
                     {u"{\"ok\":true}"_qs},
                     10});
        // The invoice number 123 travels as a double.
        c.push_back({"ExisteVendedorTipo manda a nota como real",
                     u"ExisteVendedorTipo"_qs,
                     TRoteiro().Devolve(B(true)),
                     [](TdmFuncoesGerais &f) {
                         return QVariantList{
                             f.ExisteVendedorTipo(1, 2, 123, u"1"_qs, u"V21"_qs, 1, u"V"_qs, 9)};
                     },
                     {{2, D(123.0)}, {3, T(u"1"_qs)}, {6, T(u"V"_qs)}, {7, I(9)}},
                     {true}});
        // TBcd(7) travels as a 32-bit integer. Slot 2 is the general callback.
        c.push_back({"BuscaAtributoFonteFornecedora manda o inteiro",
                     u"BuscaAtributoFonteFornecedora"_qs,
                     TRoteiro().Devolve(T(u"S"_qs)),
                     [](TdmFuncoesGerais &f) {
                         return QVariantList{
                             f.BuscaAtributoFonteFornecedora(TBcd(7), u"ATIVA"_qs, true)};
                     },
                     {{0, I(7)}, {1, T(u"ATIVA"_qs)}, {3, B(true)}},
                     {u"S"_qs},
                     4});
        // "-2147483648.000" is the 32-bit minimum with only zero decimals, so it is accepted. The
        // minimum is written as -2147483647 - 1 because 2147483648 does not fit an int.
        // Unscripted, the result is an empty string.
        c.push_back({"BuscaAtributoFonteFornecedora com zeros de fração é inteiro",
                     u"BuscaAtributoFonteFornecedora"_qs,
                     {},
                     [](TdmFuncoesGerais &f) {
                         return QVariantList{f.BuscaAtributoFonteFornecedora(
                             TBcd::FromString(u"-2147483648.000"), u"A"_qs, false)};
                     },
                     {{0, I(-2147483647 - 1)}, {3, B(false)}},
                     {QString()}});
        // The date goes out as date-only text. The answer overwrites the customer (1 becomes 55)
        // and the person type (J becomes F).
        c.push_back({"RetornaCodPropriedadeVeiculoInventario manda a data como texto",
                     u"RetornaCodPropriedadeVeiculoInventario"_qs,
                     TRoteiro().Slot(4, I(55)).Slot(5, T(u"F"_qs)).Devolve(T(u"C"_qs)),
                     [](TdmFuncoesGerais &f) {
                         int cliente = 1;
                         QString fisJur = u"J"_qs;
                         const QString r = f.RetornaCodPropriedadeVeiculoInventario(
                             1, 2, u"9BW"_qs, kMeiaNoite, cliente, fisJur);
                         return QVariantList{r, cliente, fisJur};
                     },
                     {{2, T(u"9BW"_qs)}, {3, T(u"15/01/2026"_qs)}, {4, I(1)}, {5, T(u"J"_qs)}},
                     {u"C"_qs, 55, u"F"_qs}});
        c.push_back({"BuscaValorCompraVeicUsado",
                     u"BuscaValorCompraVeicUsado"_qs,
                     TRoteiro().Devolve(D(45000.25)),
                     [](TdmFuncoesGerais &f) {
                         return QVariantList{f.BuscaValorCompraVeicUsado(u"1"_qs, u"9BW"_qs)};
                     },
                     {{0, T(u"1"_qs)}, {1, T(u"9BW"_qs)}},
                     {45000.25}});
        c.push_back({"VerificaCentroCustoInativo devolve a mensagem",
                     u"VerificaCentroCustoInativo"_qs,
                     TRoteiro().Slot(3, T(u"Centro de custo inativo"_qs)).Devolve(B(true)),
                     [](TdmFuncoesGerais &f) {
                         QString mensagem = u"m0"_qs;
                         const bool r = f.VerificaCentroCustoInativo(1, 2, 3, mensagem);
                         return QVariantList{r, mensagem};
                     },
                     {{2, I(3)}, {3, T(u"m0"_qs)}},
                     {true, u"Centro de custo inativo"_qs}});
        c.push_back({"DeveReabrirOS devolve os dados da OS",
                     u"DeveReabrirOS"_qs,
                     TRoteiro()
                         .Slot(1, T(u"C"_qs))
                         .Slot(2, T(u"NF"_qs))
                         .Slot(3, I(42))
                         .Slot(4, T(u"troca de óleo"_qs))
                         .Devolve(B(true)),
                     [](TdmFuncoesGerais &f) {
                         QString tipo = u"t0"_qs, tipoNF = u"n0"_qs, solicitacoes = u"s0"_qs;
                         int contato = 0;
                         const bool r = f.DeveReabrirOS(8, tipo, tipoNF, contato, solicitacoes);
                         return QVariantList{r, tipo, tipoNF, contato, solicitacoes};
                     },
                     {{0, I(8)}, {1, T(u"t0"_qs)}, {2, T(u"n0"_qs)}, {3, I(0)}, {4, T(u"s0"_qs)}},
                     {true, u"C"_qs, u"NF"_qs, 42, u"troca de óleo"_qs}});
        // Invoice 1001 travels as a double. Slot 9 is the general callback.
        c.push_back({"ManutencaoVendedorNota",
                     u"ManutencaoVendedorNota"_qs,
                     TRoteiro().Devolve(B(true)),
                     [](TdmFuncoesGerais &f) {
                         return QVariantList{f.ManutencaoVendedorNota(u"A"_qs, 1, 2, 1001, u"1"_qs,
                                                                      u"V21"_qs, 1, 5, u"V"_qs, 6)};
                     },
                     {{0, T(u"A"_qs)}, {3, D(1001)}, {7, I(5)}, {8, T(u"V"_qs)}, {10, I(6)}},
                     {true},
                     11});
        return c;
    }();
    return casos;
}

// A callback that keeps what the server sent it and answers with its name.
class TCallbackGravador : public TDBXCallback
{
public:
    // Keeps the argument and answers "geral". The recorder then holds that answer in its JSON
    // form, "\"geral\"".
    QJsonValue Execute(const QJsonValue &Arg) override
    {
        Recebidos << Arg;
        return QJsonValue(u"geral"_qs);
    }
    QList<QJsonValue> Recebidos;
};

// Notes, at each show and hide of the credit check's waiting window, how
// many calls of the method the server had recorded, with what the user
// saw at the show.
class TObservaJanela : public QObject
{
public:
    // Holds a reference to the recorder, which must outlive this observer.
    explicit TObservaJanela(TServidorGravador &g) : m_g(g) {}
    // Empty until the window shows or hides, so a window that never appears differs from one shown
    // with zero calls.
    std::optional<int> ChamadasAoMostrar, ChamadasAoFechar;
    bool Ampulheta = false, SemMoldura = false;
    QString Texto;
    QSize Tamanho;
    QPoint Centro;

protected:
    // Installed on the application, so it sees every object's events. It only watches the widget
    // named frmAguardaSAP and always returns false, so no event is swallowed.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o->objectName() != u"frmAguardaSAP" || !o->isWidgetType())
            return false;
        // The static_cast is valid because isWidgetType was checked above.
        auto *janela = static_cast<QWidget *>(o);
        // Captures what the user sees when the window shows: call count, wait cursor, frameless
        // flag, the first label's text, size and centre.
        if (e->type() == QEvent::Show) {
            ChamadasAoMostrar = Chamadas();
            const QCursor *c = QGuiApplication::overrideCursor();
            Ampulheta = c && c->shape() == Qt::WaitCursor;
            SemMoldura = janela->windowFlags().testFlag(Qt::FramelessWindowHint);
            if (auto *painel = janela->findChild<QLabel *>())
                Texto = painel->text();
            Tamanho = janela->size();
            Centro = janela->geometry().center();
        } else if (e->type() == QEvent::Hide || e->type() == QEvent::Destroy) {
            if (!ChamadasAoFechar)
                ChamadasAoFechar = Chamadas();
        }
        return false;
    }

private:
    // Counts the recorded calls of VerificaClienteSAP so far.
    int Chamadas() const
    {
        return int(m_g.Chamadas(u"TdmFuncoesGeraisServer.VerificaClienteSAP"_qs).size());
    }
    TServidorGravador &m_g;
};

} // namespace

class TestFuncoesGeraisMetodosNFe : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServidorGravador> gravador;
    std::unique_ptr<TFuncoesTeste> t;
    std::optional<TSettingsGuard> configuracoes;

    TdmFuncoesGerais &f() { return *t->funcoes; }

    // Recorded calls whose method starts with `classe`, in recording order.
    QList<TServidorGravador::TChamada> ChamadasDe(const QString &classe) const
    {
        QList<TServidorGravador::TChamada> r;
        for (const auto &c : gravador->Chamadas())
            if (c.Metodo.startsWith(classe))
                r << c;
        return r;
    }

private slots:
    // The recorder exists before TFuncoesTeste, whose Inicia registers it. Limpa runs after
    // CriaModulos and drops any calls made while the modules were created, so a test sees only its
    // own.
    void init()
    {
        configuracoes.emplace();
        gravador = std::make_unique<TServidorGravador>();
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia(QString(), gravador->Registro()));
        t->CriaModulos();
        gravador->Limpa();
    }
    // Reverse of init: the module goes before the recorder it is registered with, and settings are
    // restored last.
    void cleanup()
    {
        t.reset();
        gravador.reset();
        configuracoes.reset();
    }

    // One row per case, named after it and carrying its index into Casos().
    void forwardersSendAndReadBackTheirSlots_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < int(Casos().size()); ++i)
            QTest::newRow(Casos()[size_t(i)].Nome) << i;
    }
    void forwardersSendAndReadBackTheirSlots()
    {
        QFETCH(int, caso);
        const TCaso &c = Casos()[size_t(caso)];
        // Only this method is scripted. Any other call would reach the server unscripted and be
        // refused.
        gravador->Responde(kClasse + c.Metodo, c.Roteiro);
        const QVariantList devolvidos = c.Chama(f());
        const auto chamadas = ChamadasDe(kClasse);
        // Exactly one call of the class, and it must be the expected method.
        QCOMPARE(chamadas.size(), 1);
        QCOMPARE(chamadas.first().Metodo, kClasse + c.Metodo);
        const QList<TWireValue> &recebidos = chamadas.first().Slots;
        if (c.Slots >= 0)
            QCOMPARE(recebidos.size(), c.Slots);
        for (const auto &[ordinal, esperado] : c.Enviados) {
            // Checked first, so indexing the slot list below stays in range.
            QVERIFY(ordinal < recebidos.size());
            QVERIFY2(recebidos[ordinal] == esperado,
                     qPrintable(QStringLiteral("ordem %1: %2, esperado %3")
                                    .arg(ordinal)
                                    .arg(Descreve(recebidos[ordinal]), Descreve(esperado))));
        }
        // Result and var values, in the order Chama returned them.
        QCOMPARE(devolvidos, c.Devolvidos);
    }

    void anAnswerThatIsNoDateRaisesConvertError()
    {
        // "sem data" is no date, so EConvertError is raised and the caller's QDateTime keeps
        // kTarde.
        gravador->Responde(kClasse + u"ConsultaNfe"_qs, TRoteiro().Slot(4, T(u"sem data"_qs)));
        QString s, m, p;
        QDateTime d = kTarde;
        QVERIFY_THROWS_EXCEPTION(EConvertError, f().ConsultaNfe(u"k"_qs, s, m, p, d, 0));
        QCOMPARE(d, kTarde);

        // Day 32 and month 13 cannot be parsed either.
        gravador->Responde(kClasse + u"RetornaDadosUltimaRedZOmbril"_qs,
                           TRoteiro().Slot(1, T(u"32/13/2025"_qs)));
        QString z, coo, cro, venda;
        QVERIFY_THROWS_EXCEPTION(EConvertError,
                                 f().RetornaDadosUltimaRedZOmbril(u"E"_qs, d, z, coo, cro, venda));
    }

    // 1.5 has a fraction, and 2147483648 and -2147483649 are one past the 32-bit maximum and
    // minimum. Compare the case "-2147483648.000", which passes.
    void aSourceThatIsNoWhole32BitNumberFailsBeforeAnyCall_data()
    {
        QTest::addColumn<QString>("fonte");
        QTest::newRow("fração") << u"1.5"_qs;
        QTest::newRow("acima de 32 bits") << u"2147483648"_qs;
        QTest::newRow("abaixo de 32 bits") << u"-2147483649"_qs;
    }
    void aSourceThatIsNoWhole32BitNumberFailsBeforeAnyCall()
    {
        QFETCH(QString, fonte);
        bool ok = false;
        const TBcd numero = TBcd::FromString(fonte, &ok);
        // Parsing succeeds, so the failure below comes from the forwarder's range check.
        QVERIFY(ok);
        QVERIFY_THROWS_EXCEPTION(EConvertError,
                                 f().BuscaAtributoFonteFornecedora(numero, u"A"_qs, true));
        // The check runs before the call, so nothing reaches the server.
        QVERIFY(ChamadasDe(kClasse).isEmpty());
    }

    void aRefusalReachesTheCaller()
    {
        // Unscripted, the server answers as it does for real.
        QCOMPARE(ErroDe([&] { f().CarregaParamNfeRevenda(1, 1, u"NFE"_qs); }),
                 u"TdmFuncoesGeraisServer.CarregaParamNfeRevenda não está disponível neste "
                 u"servidor de aplicação."_qs);
        QString s, m;
        QCOMPARE(ErroDe([&] { f().DistribuicaoDFe(1, 1, 0, s, m, u"9"_qs); }),
                 u"TdmFuncoesGeraisServer.DistribuicaoDFe não está disponível neste servidor de "
                 u"aplicação."_qs);
    }

    // Each method with the ordinal of its general-callback slot.
    void theGeneralCallbackServesTheCall_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<int>("ordinal");
        QTest::newRow("ConsultaNfe") << u"ConsultaNfe"_qs << 5;
        QTest::newRow("DistribuicaoCTe") << u"DistribuicaoCTe"_qs << 3;
        QTest::newRow("ConciliarCFeMFE") << u"ConciliarCFeMFE"_qs << 4;
        QTest::newRow("ImpressoraFiscalOK") << u"ImpressoraFiscalOK"_qs << 1;
        QTest::newRow("ConsisteMovimentosLocacoes") << u"ConsisteMovimentosLocacoes"_qs << 0;
        QTest::newRow("BuscaAtributoTransacao") << u"BuscaAtributoTransacao"_qs << 2;
        QTest::newRow("BuscaAtributoFonteFornecedora") << u"BuscaAtributoFonteFornecedora"_qs << 2;
        QTest::newRow("ManutencaoVendedorNota") << u"ManutencaoVendedorNota"_qs << 9;
    }
    // Points the global CallbackMensagemGeral at a recording callback. The scope guard puts the
    // previous one back even when a check returns early.
    void theGeneralCallbackServesTheCall()
    {
        QFETCH(QString, metodo);
        QFETCH(int, ordinal);
        TCallbackGravador geral;
        TDBXCallback *antes = CallbackMensagemGeral;
        CallbackMensagemGeral = &geral;
        const auto restaura = qScopeGuard([&] { CallbackMensagemGeral = antes; });
        // The script fires the callback at that ordinal with "pergunta". ConsultaNfe also needs a
        // readable date in slot 4, or it would throw EConvertError.
        TRoteiro roteiro = TRoteiro().ChamaCallback(ordinal, T(u"pergunta"_qs));
        if (metodo == u"ConsultaNfe")
            roteiro.Slot(4, T(u"01/02/2026"_qs));
        gravador->Responde(kClasse + metodo, roteiro);
        QString a, b, c;
        QDateTime d = kTarde;
        if (metodo == u"ConsultaNfe")
            f().ConsultaNfe(u"k"_qs, a, b, c, d, 0);
        else if (metodo == u"DistribuicaoCTe")
            f().DistribuicaoCTe(1, 1, 0, a, b, u"9"_qs);
        else if (metodo == u"ConciliarCFeMFE")
            f().ConciliarCFeMFE(1, 1, 2, u"k"_qs);
        else if (metodo == u"ImpressoraFiscalOK")
            f().ImpressoraFiscalOK(u"CX1"_qs);
        else if (metodo == u"ConsisteMovimentosLocacoes")
            f().ConsisteMovimentosLocacoes();
        else if (metodo == u"BuscaAtributoTransacao")
            f().BuscaAtributoTransacao(u"V21"_qs, u"A"_qs, true);
        else if (metodo == u"BuscaAtributoFonteFornecedora")
            f().BuscaAtributoFonteFornecedora(TBcd(3), u"A"_qs, true);
        else
            f().ManutencaoVendedorNota(u"A"_qs, 1, 1, 1, u"1"_qs, u"V21"_qs, 1, 1, u"V"_qs, 2);
        // The slot at the ordinal must be a callback id. The callback ran once with "pergunta",
        // and the server received its one answer.
        const auto feita = gravador->Ultima(kClasse + metodo);
        QVERIFY(feita);
        QCOMPARE(feita->Slots[ordinal].Kind(), TWireKind::CallbackId);
        QCOMPARE(geral.Recebidos.size(), 1);
        QCOMPARE(geral.Recebidos.first().toString(), u"pergunta"_qs);
        QCOMPARE(feita->RespostasCallback.size(), 1);
        QCOMPARE(feita->RespostasCallback.first().AsJsonValue(), u"\"geral\""_qs);
    }

    void theStreamsBytesArriveAndTheStreamStaysTheCallers()
    {
        // The stream travels as raw bytes and the result is the answered text.
        gravador->Responde(kClasse + u"EnviaEmailTalmora"_qs, TRoteiro().Devolve(T(u"enviado"_qs)));
        // The explicit length keeps the bytes after the embedded zero, which would otherwise end
        // the literal.
        const QByteArray bytes("%PDF-1.4\0\xff\x80 fim", 16);
        QBuffer anexo;
        anexo.setData(bytes);
        QVERIFY(anexo.open(QIODevice::ReadOnly));
        QCOMPARE(f().xPbFuncoesGeraisSC->EnviaEmailTalmora(u"a@b.c"_qs, u"https://pag/1"_qs,
                                                           u"os.pdf"_qs, u"300"_qs, &anexo, u"L"_qs,
                                                           u"P"_qs),
                 u"enviado"_qs);
        // The proxy is in owner mode, yet the buffer passed in must not be closed or freed.
        QVERIFY(f().xPbFuncoesGeraisSC->InstanceOwner());
        const auto feita = gravador->Ultima(kClasse + u"EnviaEmailTalmora"_qs);
        QVERIFY(feita);
        QCOMPARE(feita->Slots.size(), 7);
        QCOMPARE(feita->Slots[4].Kind(), TWireKind::Stream);
        QCOMPARE(feita->Slots[4].AsStream(), bytes);
        QCOMPARE(feita->Slots[5], T(u"L"_qs));
        // Still the caller's, open, and readable again from the start.
        QVERIFY(anexo.isOpen());
        QVERIFY(anexo.seek(0));
        QCOMPARE(anexo.readAll(), bytes);
    }

    // A grid view or list is sent as JSON that contains its object name. A null view is sent as a
    // Null slot. QPointer shows the objects were not deleted.
    void gridViewsAndCheckListsTravelAsJsonAndStayTheCallers()
    {
        QObject visao;
        visao.setObjectName(u"cxGrid1DBTableView1"_qs);
        QObject lista;
        lista.setObjectName(u"LstUsuarios"_qs);
        QPointer<QObject> v(&visao), l(&lista);
        gravador->Responde(kClasse + u"GravaPadraoGrid"_qs, {});
        gravador->Responde(kClasse + u"RestauraPadraoGrid"_qs, {});
        gravador->Responde(kClasse + u"PlublicaConsultaCxGrid"_qs, TRoteiro().Devolve(B(true)));
        f().GravaPadraoGrid(7, u"uFrmConsulta"_qs, &visao, 3, u"padrão"_qs);
        f().RestauraPadraoGrid(7, u"uFrmConsulta"_qs, &visao, 3);
        QVERIFY(f().PlublicaConsultaCxGrid(&lista, u"frmConsulta"_qs, 12));
        f().RestauraPadraoGrid(7, u"uFrmConsulta"_qs, nullptr, 4);
        const auto chamadas = ChamadasDe(kClasse);
        // Four calls in call order; indexes 0 to 3 match the calls above.
        QCOMPARE(chamadas.size(), 4);
        QCOMPARE(chamadas[0].Slots[2].Kind(), TWireKind::JsonValue);
        QVERIFY(chamadas[0].Slots[2].AsJsonValue().contains(u"cxGrid1DBTableView1"_qs));
        QCOMPARE(chamadas[0].Slots[4], T(u"padrão"_qs));
        QCOMPARE(chamadas[1].Slots[2].Kind(), TWireKind::JsonValue);
        QCOMPARE(chamadas[2].Slots[0].Kind(), TWireKind::JsonValue);
        QCOMPARE(chamadas[2].Slots[2], I(12));
        QCOMPARE(chamadas[3].Slots[2].Kind(), TWireKind::Null);
        // The proxy works in owner mode, yet the caller's objects live on,
        // untouched.
        QVERIFY(f().xPbFuncoesGeraisSC->InstanceOwner());
        QVERIFY(v && l);
        QCOMPARE(visao.objectName(), u"cxGrid1DBTableView1"_qs);
    }

    void theCreditCheckShowsItsWindowAroundTheCall_data()
    {
        QTest::addColumn<bool>("falha");
        QTest::newRow("answer") << false;
        QTest::newRow("refusal") << true;
    }
    // Covers both a scripted failure and a scripted answer for VerificaClienteSAP.
    void theCreditCheckShowsItsWindowAroundTheCall()
    {
        QFETCH(bool, falha);
        if (falha)
            gravador->Responde(kClasse + u"VerificaClienteSAP"_qs,
                               TRoteiro().Falha(u"SAP fora do ar"_qs));
        else
            gravador->Responde(kClasse + u"VerificaClienteSAP"_qs, TRoteiro()
                                                                       .Slot(1, D(10000))
                                                                       .Slot(2, D(2500.5))
                                                                       .Slot(3, D(7499.5))
                                                                       .Slot(4, I(88))
                                                                       .Devolve(B(true)));
        // Removed by the scope guard, so no later test sees this filter.
        TObservaJanela observa(*gravador);
        qApp->installEventFilter(&observa);
        const auto tira = qScopeGuard([&] { qApp->removeEventFilter(&observa); });

        // Distinct start values show what was sent: slot 1 carries 1.0 and slot 4 carries 4. On a
        // refusal the caller keeps them.
        double limite = 1, utilizado = 2, disponivel = 3;
        int faturamento = 4;
        const QString erro = ErroDe([&] {
            // On a refusal the call throws before QVERIFY sees a result, and ErroDe returns the
            // server's text.
            QVERIFY(f().VerificaClienteSAP(42, limite, utilizado, disponivel, faturamento));
        });

        // Shown, with the hourglass, before the call reached the server;
        // gone after it.
        QCOMPARE(observa.ChamadasAoMostrar, std::optional<int>(0));
        // The count is 0 at show and 1 at hide: the window is up before the call and gone after
        // it, on failure too.
        QCOMPARE(observa.ChamadasAoFechar, std::optional<int>(1));
        QVERIFY(observa.Ampulheta);
        QVERIFY(observa.SemMoldura);
        QCOMPARE(observa.Texto, u"Aguardando Verificação de crédito no SAP..."_qs);
        QCOMPARE(observa.Tamanho, QSize(332, 82));
        // The centre must lie within 2 pixels (Manhattan distance) of the primary screen's centre,
        // when there is a screen.
        if (const QScreen *tela = QGuiApplication::primaryScreen())
            QVERIFY((observa.Centro - tela->geometry().center()).manhattanLength() <= 2);
        // No window of that name may remain, and the override cursor must be gone.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != u"frmAguardaSAP");
        QVERIFY(!QGuiApplication::overrideCursor());

        const auto feita = gravador->Ultima(kClasse + u"VerificaClienteSAP"_qs);
        QVERIFY(feita);
        QCOMPARE(feita->Slots[0], I(42));
        QCOMPARE(feita->Slots[1], D(1));
        QCOMPARE(feita->Slots[4], I(4));
        if (falha) {
            QCOMPARE(erro, u"SAP fora do ar"_qs);
            QCOMPARE(limite, 1.0);
            QCOMPARE(faturamento, 4);
        } else {
            QVERIFY(erro.isEmpty());
            QCOMPARE(limite, 10000.0);
            QCOMPARE(utilizado, 2500.5);
            QCOMPARE(disponivel, 7499.5);
            QCOMPARE(faturamento, 88);
        }
    }

    void theMonitorTraceHoldsNoPasswordKeyOrToken()
    {
        // Empty scripts: the calls only need to reach the monitor.
        for (const char *m : {"InutilizaNFEServer", "EnviaCancelTalMora", "BuscaPagamentoTalMora",
                              "PreCheckoutTalmora", "AutenticacaoTalmora"})
            gravador->Responde(kClasse + QLatin1String(m), {});
        // From here on the monitor traces every server call and its arguments.
        TSQLMonitor *monitor = t->conexao->SQLMonitor1;
        monitor->SetActive(true);
        QString s, m, p;
        QByteArray xml;
        f().InutilizaNFEServer(2026, 55, 1, u"j"_qs, 1, 2, 43, 2, u"ws"_qs, u"t"_qs, u"wi"_qs,
                               u"123"_qs, u"certificado-a1"_qs, u"c:/a1.pfx"_qs,
                               u"senha-do-certificado"_qs, s, m, p, xml);
        f().EnviaCancelTalMora(1, 2, u"token-de-cancelamento"_qs, u"chave-do-lojista"_qs,
                               u"pedido-9"_qs, u"req-1"_qs);
        f().BuscaPagamentoTalMora(1, 2, 300, u"token-de-busca"_qs, u"ordem-5"_qs);
        f().PreCheckoutTalmora(1, 2, 300, u"token-do-checkout"_qs, u"a@b.c"_qs, 1, 0, TDataPacket(),
                               TDataPacket(), u"L"_qs);
        f().AutenticacaoTalmora(1, 2);
        const QString traco = monitor->TraceList().Text();
        monitor->SetActive(false);
        // The monitor's file is removed from disk once the trace has been read.
        QFile::remove(TdmConexao::ArquivoMonitor());

        // The calls are there, with what is not secret.
        QVERIFY2(traco.contains(u"TdmFuncoesGeraisServer.EnviaCancelTalMora(1, 2, '*****', "
                                u"'*****', 'pedido-9', 'req-1')"_qs),
                 qPrintable(traco));
        // Passwords, tokens and keys appear as '*****'. The certificate name and path do not, and
        // the loop below checks that no secret text appears anywhere in the trace.
        QVERIFY(traco.contains(u"'certificado-a1', 'c:/a1.pfx', '*****'"_qs));
        QVERIFY(traco.contains(u"'ordem-5'"_qs));
        QVERIFY(traco.contains(u"TdmFuncoesGeraisServer.AutenticacaoTalmora(1, 2)"_qs));
        for (const char *segredo : {"senha-do-certificado", "token-de-cancelamento",
                                    "chave-do-lojista", "token-de-busca", "token-do-checkout"})
            QVERIFY2(!traco.contains(QLatin1String(segredo)), segredo);
    }
};

OMBRIL_TEST(TestFuncoesGeraisMetodosNFe)
#include "tst_FuncoesGeraisMetodosNFe.moc"
