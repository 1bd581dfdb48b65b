/*
 * Tests the general-function module's forwarders by running them against a recording server that
 * answers from a script set per method name. Each test's init starts a settings guard, the
 * recorder and the test fixture, creates the modules, then clears the recording. Each test then
 * scripts an answer with Responde, calls the module, and reads back what was recorded with Ultima
 * or ChamadasDaClasse. Most forwarders are covered by two tables, Casos and CasosCallback, whose
 * index is handed to each row. The other tests cover data packets, string lists, the SMS dataset's
 * parameters, date conversion and refusals from an unscripted server.
 */
#include "FuncoesTeste.h"
#include "ServidorGravador.h"
#include "SettingsGuard.h"

#include "DataPacketCodec.h"
#include "EConvertError.h"
#include "MessageCallbackGeral.h"
#include "TClientDataSet.h"
#include "TDataSnapConnection.h"
#include "TField.h"
#include "TStringList.h"
#include "TestRegistry.h"
#include "prxOmbril.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <optional>
#include <vector>

// The general-function module's forwarders of the server's e-mail and SMS,
// customer relationship and vehicle revision, tax and sale item methods,
// against the application server with its general modules recorded: what
// reached each slot, and what the caller got back from the scripted answer.

namespace
{

using TRoteiro = TServidorGravador::TRoteiro;
// Prefix of every recorded method name in this class, including the trailing dot. The expected
// name is this prefix plus TCaso::Metodo, and ChamadasDaClasse keeps only calls that start with
// it.
const QString kClasse = u"TdmFuncoesGeraisServer."_qs;

// Turns a wire value into readable text for the failure message of a slot comparison. Kinds with
// no branch, such as callback ids or packets, fall back to their numeric kind.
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

// One-letter builders that keep the case tables short: text, 32-bit integer, double and boolean
// wire values.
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
// A default-constructed wire value, used as the expected content of a slot that must travel as
// null, such as the connection slot.
const TWireValue kNulo;

// The midnight value checks that a forwarder sends the date alone. The afternoon value below
// checks that it appends hours, minutes and seconds.
const QDateTime kMeiaNoite(QDate(2026, 1, 15), QTime(0, 0));
const QDateTime kTarde(QDate(2026, 1, 15), QTime(14, 30));

// The connection object a caller may hand over; it is never sent.
TSQLConnection *Conexao()
{
    // Returns the module's live connection. The cases pass it in and then expect slot 0 to be
    // null, which shows the connection itself is never serialized.
    return dmConexao->SQLConnection;
}

// One forwarder call: the method it must reach (without the class), the
// scripted answer, the call (giving back the result and the var values, in
// declaration order), the slots that must arrive and what must come back.
struct TCaso {
    // Also used as the data row name, so names must stay distinct for the rows to be told apart.
    const char *Nome;
    // Server method name without kClasse. It is compared exactly, letter case included.
    QString Metodo;
    // Scripted answer. Slot entries overwrite var parameters, and Devolve sets the result. An
    // empty script still gets the call recorded.
    TRoteiro Roteiro;
    // Runs the forwarder and returns its result first, if it has one, followed by each var
    // parameter's value after the call.
    std::function<QVariantList(TdmFuncoesGerais &)> Chama;
    // Ordinal and expected wire value pairs. Ordinals not listed here are not checked.
    QList<QPair<int, TWireValue>> Enviados;
    // Compared as a whole list to what Chama returned, so its order must match Chama's.
    QVariantList Devolvidos;
};

// Built once, on first use, by the lambda. The _data function and the test both index this same
// vector, so a row's index always refers to the same case.
const std::vector<TCaso> &Casos()
{
    static const std::vector<TCaso> casos = [] {
        std::vector<TCaso> c;
        // The out texts at ordinals 7 and 9 go out empty even though the caller held "velha" in
        // them. The script's answers "1" and "201" then land in natureza and receita, and the
        // result is "50".
        c.push_back({"RetornaCSTPisCofins esvazia os textos de saída e lê os do servidor",
                     u"RetornaCSTPisCofins"_qs,
                     TRoteiro().Slot(7, T(u"1"_qs)).Slot(9, T(u"201"_qs)).Devolve(T(u"50"_qs)),
                     [](TdmFuncoesGerais &f) {
                         QString natureza = u"velha"_qs, receita = u"velha"_qs;
                         const QString r =
                             f.RetornaCSTPisCofins(u"1"_qs, u"2"_qs, u"V21"_qs, u"5102"_qs, u"J"_qs,
                                                   u"C"_qs, u"P"_qs, natureza, u"S"_qs, receita);
                         return QVariantList{r, natureza, receita};
                     },
                     {{0, T(u"1"_qs)},
                      {6, T(u"P"_qs)},
                      {7, T(QString())},
                      {8, T(u"S"_qs)},
                      {9, T(QString())}},
                     {u"50"_qs, u"1"_qs, u"201"_qs}});
        // Retorno is a var parameter at ordinal 3. It goes out as "antes" and comes back as the
        // scripted "enviado". The midnight constant reaches slot 2 as date-only text.
        c.push_back({"EnviaEmailsLocacao manda e sobrescreve o Retorno",
                     u"EnviaEmailsLocacao"_qs,
                     TRoteiro().Slot(3, T(u"enviado"_qs)),
                     [](TdmFuncoesGerais &f) {
                         QString retorno = u"antes"_qs;
                         f.EnviaEmailsLocacao(u"a.pdf"_qs, 12, kMeiaNoite, retorno, u"1001"_qs,
                                              u"1"_qs, u"Ana"_qs);
                         return QVariantList{retorno};
                     },
                     {{1, I(12)},
                      {2, T(u"15/01/2026"_qs)},
                      {3, T(u"antes"_qs)},
                      {4, T(u"1001"_qs)},
                      {6, T(u"Ana"_qs)}},
                     {u"enviado"_qs}});
        // The three var integers go out as 1, 2 and 3 and come back as 55, 51 and 999887766,
        // alongside the result true.
        c.push_back(
            {"SMSCliente manda e sobrescreve os três números",
             u"SMSCliente"_qs,
             TRoteiro().Slot(1, I(55)).Slot(2, I(51)).Slot(3, I(999887766)).Devolve(B(true)),
             [](TdmFuncoesGerais &f) {
                 int pais = 1, ddd = 2, celular = 3;
                 const bool r = f.SMSCliente(9, pais, ddd, celular);
                 return QVariantList{r, pais, ddd, celular};
             },
             {{0, I(9)}, {1, I(1)}, {2, I(2)}, {3, I(3)}},
             {true, 55, 51, 999887766}});
        // The connection slot is null. The var total goes out as 5 and comes back as 7, while the
        // function's own result is 3.
        c.push_back(
            {"BuscaNroRevisoes manda a conexão nula e lê o total",
             u"BuscaNroRevisoes"_qs,
             TRoteiro().Slot(4, I(7)).Devolve(I(3)),
             [](TdmFuncoesGerais &f) {
                 int total = 5;
                 const int r = f.BuscaNroRevisoes(Conexao(), u"9BW"_qs, 1, kMeiaNoite, total);
                 return QVariantList{r, total};
             },
             {{0, kNulo}, {1, T(u"9BW"_qs)}, {2, I(1)}, {3, T(u"15/01/2026"_qs)}, {4, I(5)}},
             {3, 7}});
        // With the afternoon constant, slot 5 carries the date followed by 14:30:00.
        c.push_back({"ClassificaCliente às 14:30 manda a data e a hora",
                     u"ClassificaCliente"_qs,
                     TRoteiro().Devolve(I(4)),
                     [](TdmFuncoesGerais &f) {
                         return QVariantList{
                             f.ClassificaCliente(Conexao(), 1, 2, 9, u"ORACLE"_qs, kTarde, 3)};
                     },
                     {{0, kNulo},
                      {3, I(9)},
                      {4, T(u"ORACLE"_qs)},
                      {5, T(u"15/01/2026 14:30:00"_qs)},
                      {6, I(3)}},
                     {4}});
        c.push_back({"TestaParametroClassificacao manda a conexão nula",
                     u"TestaParametroClassificacao"_qs,
                     TRoteiro().Devolve(B(true)),
                     [](TdmFuncoesGerais &f) {
                         return QVariantList{f.TestaParametroClassificacao(
                             Conexao(), 1, 9, 2, 3, 4, u"M"_qs, u"Mod"_qs, u"L"_qs, u"N"_qs,
                             u"ORACLE"_qs, kMeiaNoite)};
                     },
                     {{0, kNulo}, {3, I(2)}, {9, T(u"N"_qs)}, {11, T(u"15/01/2026"_qs)}},
                     {true}});
        // No script is given, so the call is only recorded. Void forwarders return an empty list,
        // and Devolvidos is empty to match.
        c.push_back({"CalculaPeriodicos manda a conexão nula",
                     u"CalculaPeriodicos"_qs,
                     {},
                     [](TdmFuncoesGerais &f) {
                         f.CalculaPeriodicos(Conexao(), u"9BW"_qs, 40000, true, u"M"_qs, u"F"_qs,
                                             u"Mod"_qs, u"T1"_qs, false, true);
                         return QVariantList();
                     },
                     {{0, kNulo},
                      {1, T(u"9BW"_qs)},
                      {2, I(40000)},
                      {4, B(true)},
                      {8, T(u"T1"_qs)},
                      {9, B(false)},
                      {10, B(true)}},
                     {}});
        c.push_back({"AtualizaTipoRevisaoContatos manda a conexão nula",
                     u"AtualizaTipoRevisaoContatos"_qs,
                     {},
                     [](TdmFuncoesGerais &f) {
                         f.AtualizaTipoRevisaoContatos(Conexao(), u"T1"_qs);
                         return QVariantList();
                     },
                     {{0, kNulo}, {1, T(u"T1"_qs)}},
                     {}});
        // The date here is a string parameter, so it reaches slot 5 exactly as written, with no
        // reformatting.
        c.push_back({"KmValida manda a conexão nula e a data como veio",
                     u"KmValida"_qs,
                     TRoteiro().Devolve(B(true)),
                     [](TdmFuncoesGerais &f) {
                         return QVariantList{
                             f.KmValida(Conexao(), u"9BW"_qs, 1200, 1, u"2026-01-15"_qs)};
                     },
                     {{0, kNulo}, {2, I(1200)}, {4, I(1)}, {5, T(u"2026-01-15"_qs)}},
                     {true}});
        // The server answers with date text. The forwarder parses it into a QDateTime at midnight
        // of that day.
        c.push_back(
            {"ProximoDiaUtil à meia-noite manda só a data e devolve a do servidor",
             u"ProximoDiaUtil"_qs,
             TRoteiro().Devolve(T(u"19/01/2026"_qs)),
             [](TdmFuncoesGerais &f) {
                 return QVariantList{f.ProximoDiaUtil(1, 2, 2, kMeiaNoite, true, false, true)};
             },
             {{2, I(2)}, {3, T(u"15/01/2026"_qs)}, {4, B(true)}, {5, B(false)}, {6, B(true)}},
             {QDateTime(QDate(2026, 1, 19), QTime(0, 0))}});
        // Date text that includes a time is parsed together with its hour, here 08:00.
        c.push_back({"ProximoDiaUtil às 14:30 manda a data e a hora",
                     u"ProximoDiaUtil"_qs,
                     TRoteiro().Devolve(T(u"16/01/2026 08:00:00"_qs)),
                     [](TdmFuncoesGerais &f) {
                         return QVariantList{
                             f.ProximoDiaUtil(1, 2, 1, kTarde, false, false, false)};
                     },
                     {{3, T(u"15/01/2026 14:30:00"_qs)}},
                     {QDateTime(QDate(2026, 1, 16), QTime(8, 0))}});
        c.push_back({"DiaMeioExpediente às 14:30",
                     u"DiaMeioExpediente"_qs,
                     TRoteiro().Devolve(B(true)),
                     [](TdmFuncoesGerais &f) { return QVariantList{f.DiaMeioExpediente(kTarde)}; },
                     {{0, T(u"15/01/2026 14:30:00"_qs)}},
                     {true}});
        c.push_back({"GravaProvidenciaSMS manda a data à meia-noite",
                     u"GravaProvidenciaSMS"_qs,
                     TRoteiro().Devolve(B(true)),
                     [](TdmFuncoesGerais &f) {
                         return QVariantList{f.GravaProvidenciaSMS(
                             1, 2, 3, 4, 55, 51, 9988, 6, kMeiaNoite, u"oi"_qs, u"REV"_qs)};
                     },
                     {{6, I(9988)},
                      {7, I(6)},
                      {8, T(u"15/01/2026"_qs)},
                      {9, T(u"oi"_qs)},
                      {10, T(u"REV"_qs)}},
                     {true}});
        // The amount goes out as a Double kind at slot 5, and the afternoon constant goes out as
        // date and time text at slot 6.
        c.push_back({"EnviaEmailPagar manda o valor e a data",
                     u"EnviaEmailPagar"_qs,
                     {},
                     [](TdmFuncoesGerais &f) {
                         f.EnviaEmailPagar(u"x@y"_qs, u"1"_qs, u"2"_qs, u"77"_qs, u"77/1"_qs,
                                           1234.56, kTarde);
                         return QVariantList();
                     },
                     {{0, T(u"x@y"_qs)}, {5, D(1234.56)}, {6, T(u"15/01/2026 14:30:00"_qs)}},
                     {}});
        // Unlike the other forwarders, this one sends both date parameters as DateTime wire values
        // rather than as formatted text.
        c.push_back({"BuscaMediaImpostos manda as datas como data-hora",
                     u"BuscaMediaImpostos"_qs,
                     {},
                     [](TdmFuncoesGerais &f) {
                         f.BuscaMediaImpostos(1, 2, 77, kMeiaNoite, kTarde, u"/tmp/log"_qs);
                         return QVariantList();
                     },
                     {{2, I(77)},
                      {3, TWireValue::FromDateTime(kMeiaNoite)},
                      {4, TWireValue::FromDateTime(kTarde)},
                      {5, T(u"/tmp/log"_qs)}},
                     {}});
        // The server name is spelled with a lower-case a here, unlike the forwarder, and the check
        // is exact. An empty TDataPacket travels as a null slot 0.
        c.push_back({"PreparaEmailArmazenagem chega ao método do servidor",
                     u"PreparaEmailarmazenagem"_qs,
                     {},
                     [](TdmFuncoesGerais &f) {
                         f.PreparaEmailArmazenagem(TDataPacket());
                         return QVariantList();
                     },
                     {{0, kNulo}},
                     {}});
        // Each listed integer and double has to reach its own ordinal, which checks the order the
        // forwarder fills the slots in. The scripted 18.5 comes back as the result.
        c.push_back({"CalculaICMSDesoneradoDescLivre em ordem",
                     u"CalculaICMSDesoneradoDescLivre"_qs,
                     TRoteiro().Devolve(D(18.5)),
                     [](TdmFuncoesGerais &f) {
                         return QVariantList{f.CalculaICMSDesoneradoDescLivre(
                             9, u"V21"_qs, 40, 5102, 100.25, 1, 2, 1, 9.25)};
                     },
                     {{0, I(9)},
                      {2, I(40)},
                      {3, I(5102)},
                      {4, D(100.25)},
                      {6, I(1)},
                      {7, I(2)},
                      {8, I(1)},
                      {9, D(9.25)}},
                     {18.5}});
        c.push_back(
            {"BuscaAliquotaIR",
             u"BuscaAliquotaIR"_qs,
             TRoteiro().Devolve(D(1.5)),
             [](TdmFuncoesGerais &f) { return QVariantList{f.BuscaAliquotaIR(9, u"IR"_qs)}; },
             {{0, I(9)}, {1, T(u"IR"_qs)}},
             {1.5}});
        {
            // Built before push_back because the four chained Slot calls on the var doubles would
            // not fit cleanly in the initializer.
            TRoteiro r;
            r.Slot(10, D(100)).Slot(11, D(90)).Slot(12, D(1.65)).Slot(13, D(7.6));
            c.push_back(
                {"RetornaBasePisCofinsRefNCM manda e lê os quatro valores",
                 u"RetornaBasePisCofinsRefNCM"_qs,
                 r,
                 [](TdmFuncoesGerais &f) {
                     // Start values 1 to 4 must go out at ordinals 10 to 13. They come back as
                     // 100, 90, 1.65 and 7.6.
                     double bPis = 1, bCofins = 2, pPis = 3, pCofins = 4;
                     f.RetornaBasePisCofinsRefNCM(1, 2, u"RS"_qs, u"V21"_qs, 9, 40, u"P"_qs,
                                                  u"N"_qs, u"8708"_qs, 1, bPis, bCofins, pPis,
                                                  pCofins);
                     return QVariantList{bPis, bCofins, pPis, pCofins};
                 },
                 {{8, T(u"8708"_qs)}, {9, I(1)}, {10, D(1)}, {11, D(2)}, {12, D(3)}, {13, D(4)}},
                 {100.0, 90.0, 1.65, 7.6}});
        }
        // No Devolve is given because the forwarder returns nothing. indicador goes from 1 to 9
        // and consumidor from false to true, through ordinals 4 and 5.
        c.push_back({"RetornaIndicadorPresencaConsumidorFinal lê o indicador e o consumidor",
                     u"RetornaIndicadorPresencaConsumidorFinal"_qs,
                     TRoteiro().Slot(4, I(9)).Slot(5, B(true)),
                     [](TdmFuncoesGerais &f) {
                         int indicador = 1;
                         bool consumidor = false;
                         f.RetornaIndicadorPresencaConsumidorFinal(1, 2, 3, u"OS"_qs, indicador,
                                                                   consumidor);
                         return QVariantList{indicador, consumidor};
                     },
                     {{3, T(u"OS"_qs)}, {4, I(1)}, {5, B(false)}},
                     {9, true}});
        return c;
    }();
    return casos;
}

// A callback that keeps what the server sent it and answers with its name.
class TCallbackGravador : public TDBXCallback
{
public:
    // Records every argument the server passes in and answers "geral". The test later expects that
    // answer in the recording as JSON text.
    QJsonValue Execute(const QJsonValue &Arg) override
    {
        Recebidos << Arg;
        return QJsonValue(u"geral"_qs);
    }
    QList<QJsonValue> Recebidos;
};

// Every forwarder whose server method takes the general callback, with the
// callback's ordinal.
struct TCasoCallback {
    const char *Metodo;
    // Slot where the callback id travels. ChamaCallback fires at this same ordinal.
    int Ordinal;
    // Arguments other than the callback slot are not checked, so null connections and empty
    // defaults are enough.
    std::function<void(TdmFuncoesGerais &)> Chama;
};

// One row per forwarder whose server method carries the general callback. GravaProvidenciaSMS
// appears here as well as in Casos, where the callback slot is not checked.
const std::vector<TCasoCallback> &CasosCallback()
{
    static const std::vector<TCasoCallback> casos{
        {"EnviaSMS", 4, [](TdmFuncoesGerais &f) { f.EnviaSMS(1, 2, 3, u"P"_qs); }},
        {"GeraContatoSMS", 7,
         [](TdmFuncoesGerais &f) {
             f.GeraContatoSMS(9, 55, 51, 9988, u"REV"_qs, u"tag"_qs, true, u"OS"_qs, 1, 2, 3, 4, 5,
                              6, u"9BW"_qs, u"R1"_qs);
         }},
        {"GravaProvidenciaEmail", 8,
         [](TdmFuncoesGerais &f) {
             f.GravaProvidenciaEmail(1, 2, 3, 4, 5, 6, kMeiaNoite, u"t"_qs);
         }},
        {"GravaProvidenciaSMS", 11,
         [](TdmFuncoesGerais &f) {
             f.GravaProvidenciaSMS(1, 2, 3, 4, 55, 51, 9988, 6, kMeiaNoite, u"t"_qs, u"REV"_qs);
         }},
        {"EnviaSMSProvidencia", 5,
         [](TdmFuncoesGerais &f) { f.EnviaSMSProvidencia(1, 2, 3, 4, u"P"_qs); }},
        {"AjustaVisitas", 2,
         [](TdmFuncoesGerais &f) { f.AjustaVisitas(kMeiaNoite, 5, true, true, false, 2, 1); }},
        {"AtualizaClienteBolsao", 2,
         [](TdmFuncoesGerais &f) { f.AtualizaClienteBolsao(9, u"10"_qs); }},
        {"CalculaPeriodicos", 3,
         [](TdmFuncoesGerais &f) {
             f.CalculaPeriodicos(nullptr, u"9BW"_qs, 1, false, {}, {}, {}, {}, false, false);
         }},
        {"AtualizaTipoRevisaoContatos", 2,
         [](TdmFuncoesGerais &f) { f.AtualizaTipoRevisaoContatos(nullptr, u"T1"_qs); }},
        {"KmValida", 3,
         [](TdmFuncoesGerais &f) { f.KmValida(nullptr, u"9BW"_qs, 1, 0, QString()); }},
        {"CalculaICMSItem", 4,
         [](TdmFuncoesGerais &f) { f.CalculaICMSItem(1, 9, u"V21"_qs, 10, 1, 2, 1, true); }},
        {"CalculaICMSDesoneradoVeiculo", 5,
         [](TdmFuncoesGerais &f) {
             f.CalculaICMSDesoneradoVeiculo(u"9BW"_qs, 9, u"V21"_qs, 40, 10, 1, 2, 1, true);
         }},
        {"CalculaICMSDesoneradoDescLivre", 5,
         [](TdmFuncoesGerais &f) {
             f.CalculaICMSDesoneradoDescLivre(9, u"V21"_qs, 40, 5102, 10, 1, 2, 1, 0);
         }},
        {"GravaPrecoHistorico", 3,
         [](TdmFuncoesGerais &f) { f.GravaPrecoHistorico(1, 77, 9.9, false); }},
    };
    return casos;
}

// A selection with two rows, and the one the server answers with.
TDataPacket Selecao(int itens)
{
    TDataPacket p;
    p.Fields = {{QStringLiteral("ORDEM"), ftInteger}, {QStringLiteral("ITEM_ESTOQUE"), ftInteger}};
    for (int i = 1; i <= itens; ++i) {
        TDataPacket::Row r;
        r.Values = {i, 100 + i};
        p.Rows.push_back(r);
    }
    return p;
}

// The names of the dataset's parameters, with type and kind, in order.
QStringList Parametros(const TClientDataSet &ds)
{
    QStringList r;
    for (int i = 0; i < ds.Params().Count(); ++i) {
        const TParam *p = ds.Params()[i];
        r << QStringLiteral("%1:%2:%3")
                 .arg(p->Name())
                 .arg(int(p->DataType()))
                 .arg(int(p->ParamType()));
    }
    return r;
}

} // namespace

class TestFuncoesGeraisMetodosServidor : public QObject
{
    Q_OBJECT
    std::unique_ptr<TServidorGravador> gravador;
    // Holds the module under test and is started against the recorder's registry. It is reset
    // before the recorder in cleanup.
    std::unique_ptr<TFuncoesTeste> t;
    // Optional so that init can create a fresh guard for every test and cleanup can drop it last.
    std::optional<TSettingsGuard> configuracoes;

    // Valid only between init and cleanup, because it dereferences the fixture created in init.
    TdmFuncoesGerais &f() { return *t->funcoes; }

    // Keeps only calls to this class, so a test can require exactly one call without counting
    // calls to other classes.
    QList<TServidorGravador::TChamada> ChamadasDaClasse() const
    {
        QList<TServidorGravador::TChamada> r;
        for (const auto &c : gravador->Chamadas())
            if (c.Metodo.startsWith(kClasse))
                r << c;
        return r;
    }

private slots:
    // Order matters: settings first, then the recorder, the fixture started with the recorder's
    // registry, and the modules. Limpa comes last so calls made during setup don't count.
    void init()
    {
        configuracoes.emplace();
        gravador = std::make_unique<TServidorGravador>();
        t = std::make_unique<TFuncoesTeste>();
        QVERIFY(t->Inicia(QString(), gravador->Registro()));
        t->CriaModulos();
        gravador->Limpa();
    }
    // Reverse of init. The fixture goes before the recorder its connection uses, and settings are
    // restored last.
    void cleanup()
    {
        t.reset();
        gravador.reset();
        configuracoes.reset();
    }

    // One row per case, named by Nome and carrying its index into Casos.
    void forwardersSendAndReadBackTheirSlots_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < int(Casos().size()); ++i)
            QTest::newRow(Casos()[size_t(i)].Nome) << i;
    }
    // Scripts the answer, calls once, and requires exactly one recorded call to the expected
    // method. It then checks each listed slot and finally the returned values.
    void forwardersSendAndReadBackTheirSlots()
    {
        QFETCH(int, caso);
        const TCaso &c = Casos()[size_t(caso)];
        gravador->Responde(kClasse + c.Metodo, c.Roteiro);
        const QVariantList devolvidos = c.Chama(f());
        const auto chamadas = ChamadasDaClasse();
        QCOMPARE(chamadas.size(), 1);
        QCOMPARE(chamadas.first().Metodo, kClasse + c.Metodo);
        const QList<TWireValue> &recebidos = chamadas.first().Slots;
        for (const auto &[ordinal, esperado] : c.Enviados) {
            // Checked first so that a short slot list fails the test instead of indexing out of
            // range.
            QVERIFY(ordinal < recebidos.size());
            QVERIFY2(recebidos[ordinal] == esperado,
                     qPrintable(QStringLiteral("ordem %1: %2, esperado %3")
                                    .arg(ordinal)
                                    .arg(Descreve(recebidos[ordinal]), Descreve(esperado))));
        }
        QCOMPARE(devolvidos, c.Devolvidos);
    }

    void anOutTextNeverReachesTheServer()
    {
        // Straight through the proxy: the values before the call are not
        // cleared by anyone, yet the out slots travel empty.
        gravador->Responde(kClasse + u"RetornaCSTPisCofins"_qs,
                           TRoteiro().Slot(7, T(u"2"_qs)).Slot(9, T(u"301"_qs)));
        QString natureza = u"não mandar"_qs, receita = u"nem este"_qs;
        f().xPbFuncoesGeraisSC->RetornaCSTPisCofins({}, {}, {}, {}, {}, {}, {}, natureza, {},
                                                    receita);
        const auto chamada = gravador->Ultima(kClasse + u"RetornaCSTPisCofins"_qs);
        QVERIFY(chamada);
        QCOMPARE(chamada->Slots[7], T(QString()));
        QCOMPARE(chamada->Slots[9], T(QString()));
        // Both values are the script's answers, so the proxy reads the var slots back even though
        // it sent them empty.
        QCOMPARE(natureza, u"2"_qs);
        QCOMPARE(receita, u"301"_qs);
    }

    // The scripted result is not a date, so converting it throws EConvertError to the caller
    // instead of returning a value.
    void aNextWorkingDayThatIsNoDateRaisesConvertError()
    {
        gravador->Responde(kClasse + u"ProximoDiaUtil"_qs, TRoteiro().Devolve(T(u"feriado"_qs)));
        QVERIFY_THROWS_EXCEPTION(EConvertError,
                                 f().ProximoDiaUtil(1, 1, 1, kMeiaNoite, false, false, false));
    }

    void aRefusalReachesTheCallerAndKeepsVarValues()
    {
        // Unscripted, the server refuses as it does for real.
        int total = 5;
        QCOMPARE(ErroDe([&] { f().BuscaNroRevisoes(nullptr, u"9BW"_qs, 1, kTarde, total); }),
                 u"TdmFuncoesGeraisServer.BuscaNroRevisoes não está disponível neste servidor de "
                 u"aplicação."_qs);
        // After the refusal the caller's var still holds the value it had before the call.
        QCOMPARE(total, 5);
        QCOMPARE(ErroDe([&] { f().BuscaAliquotaIR(9, u"IR"_qs); }),
                 u"TdmFuncoesGeraisServer.BuscaAliquotaIR não está disponível neste servidor de "
                 u"aplicação."_qs);
    }

    void callbackRowsReachTheGeneralCallback_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < int(CasosCallback().size()); ++i)
            QTest::newRow(CasosCallback()[size_t(i)].Metodo) << i;
    }
    void callbackRowsReachTheGeneralCallback()
    {
        QFETCH(int, caso);
        const TCasoCallback &c = CasosCallback()[size_t(caso)];
        // Swaps the global general callback for the recorder. The scope guard puts the old one
        // back even when a QCOMPARE returns early.
        TCallbackGravador geral;
        TDBXCallback *antes = CallbackMensagemGeral;
        CallbackMensagemGeral = &geral;
        const auto restaura = qScopeGuard([&] { CallbackMensagemGeral = antes; });

        const QString metodo = kClasse + QLatin1String(c.Metodo);
        // Has the recording server invoke the callback at the case's ordinal with "pergunta" while
        // the call is in progress.
        gravador->Responde(metodo, TRoteiro().ChamaCallback(c.Ordinal, T(u"pergunta"_qs)));
        c.Chama(f());
        const auto feita = gravador->Ultima(metodo);
        QVERIFY(feita);
        // The slot carries a callback id rather than a value, which shows the forwarder passed the
        // general callback.
        QCOMPARE(feita->Slots[c.Ordinal].Kind(), TWireKind::CallbackId);
        QCOMPARE(geral.Recebidos, QList<QJsonValue>{QJsonValue(u"pergunta"_qs)});
        QCOMPARE(feita->RespostasCallback.size(), 1);
        // The recorded answer is JSON text, so the string "geral" appears with its quotes.
        QCOMPARE(feita->RespostasCallback.first().AsJsonValue(), u"\"geral\""_qs);
    }

    void totalizingAnInvoiceSendsTheWholePacketAndLeavesTheDataset()
    {
        // Three rows, with record 2 edited to 999 and posted, leave one logged change. The encoded
        // packet is taken as the reference for every check that follows.
        TClientDataSet capa;
        capa.SetData(Selecao(3));
        capa.SetRecNo(2);
        capa.Edit();
        capa.FieldByName(u"ITEM_ESTOQUE"_qs)->SetAsInteger(999);
        capa.Post();
        const QByteArray antes = DataPacketCodec::Encode(capa.Data());
        QCOMPARE(capa.ChangeCount(), 1);

        gravador->Responde(kClasse + u"TotalizaNF"_qs, {});
        f().TotalizaNF(&capa);
        const auto chamada = gravador->Ultima(kClasse + u"TotalizaNF"_qs);
        QVERIFY(chamada);
        // The change log goes out with the rows.
        QCOMPARE(chamada->Slots[0].AsDataPacket(), antes);
        QCOMPARE(DataPacketCodec::Encode(capa.Data()), antes);
        // Position, change count and the edited value are all unchanged: the forwarder sends a
        // copy and leaves the dataset alone.
        QCOMPARE(capa.RecNo(), 2);
        QCOMPARE(capa.ChangeCount(), 1);
        QCOMPARE(capa.FieldByName(u"ITEM_ESTOQUE"_qs)->AsInteger(), 999);

        // A null dataset pointer goes out as a null slot 0.
        f().TotalizaNF(nullptr);
        QVERIFY(gravador->Ultima(kClasse + u"TotalizaNF"_qs)->Slots[0].IsNull());
    }

    void selectionPacketsGoOutAndComeBack_data()
    {
        QTest::addColumn<bool>("umItem");
        QTest::newRow("InsereUmItem") << true;
        QTest::newRow("InsereSelecao") << false;
    }
    void selectionPacketsGoOutAndComeBack()
    {
        QFETCH(bool, umItem);
        const QString metodo = kClasse + (umItem ? u"InsereUmItem"_qs : u"InsereSelecao"_qs);
        // The packet travels at ordinal 7 for InsereUmItem and at ordinal 0 for InsereSelecao.
        const int ordinal = umItem ? 7 : 0;
        const QByteArray doServidor = DataPacketCodec::Encode(Selecao(3));
        gravador->Responde(metodo,
                           TRoteiro().Slot(ordinal, TWireValue::FromDataPacket(doServidor)));
        TClientDataSet selecao;
        selecao.SetData(Selecao(1));
        // Passed by reference: it goes out as the one-row selection and is replaced with the
        // server's three-row packet.
        TDataPacket pacote = selecao.Data();
        const QByteArray enviado = DataPacketCodec::Encode(pacote);
        if (umItem)
            f().InsereUmItem(2, 102, 1, 10, 0, 0, 0, pacote, u"S"_qs, u"V21"_qs, false, 1, 2,
                             u"P"_qs, {}, {}, {}, {}, u"RS"_qs, u"J"_qs, u"N"_qs, u"N"_qs, false,
                             false, 0, 0, {}, {}, 1, false);
        else
            f().InsereSelecao(pacote, Selecao(2), u"S"_qs, u"V21"_qs, false, 1, 2, u"P"_qs, {}, {},
                              {}, {}, u"RS"_qs, u"J"_qs, u"N"_qs, u"N"_qs, false, false, 0, 0,
                              u"ORDEM"_qs, u"ITEM_ESTOQUE"_qs, {}, {}, {}, {}, {}, 1, false);
        const auto chamada = gravador->Ultima(metodo);
        QVERIFY(chamada);
        QCOMPARE(chamada->Slots[ordinal].AsDataPacket(), enviado);
        QCOMPARE(DataPacketCodec::Encode(pacote), doServidor);
        // The dataset the packet came from is the caller's to load.
        QCOMPARE(selecao.RecordCount(), 1);
        selecao.SetData(pacote);
        QCOMPARE(selecao.RecordCount(), 3);
    }

    void theStringListArrivesAsItsLinesAndStaysTheCallers_data()
    {
        QTest::addColumn<bool>("dono");
        QTest::newRow("proxy dono") << true;
        QTest::newRow("proxy sem dono") << false;
    }
    void theStringListArrivesAsItsLinesAndStaysTheCallers()
    {
        // true calls through the module. false builds a second client on the same connection with
        // false as its second argument and calls through that.
        QFETCH(bool, dono);
        const QString metodo = kClasse + u"EnviaEmailsNFSe"_qs;
        gravador->Responde(metodo, {});
        TStringList linhas;
        linhas.Add(u"NFSe=1001"_qs);
        linhas.Add(u"Destino=a@b.com"_qs);
        linhas.Add(QString());
        std::optional<TdmFuncoesGeraisServerClient> outro;
        if (dono) {
            f().EnviaEmailsNFSe(&linhas);
        } else {
            outro.emplace(f().xPbFuncoesGeraisSC->DBXConnection(), false);
            outro->EnviaEmailsNFSe(&linhas);
        }
        const auto chamada = gravador->Ultima(metodo);
        QVERIFY(chamada);
        // The list travels as a JSON envelope carrying its type name and a Strings array. The
        // empty last line is kept as an empty string.
        QCOMPARE(chamada->Slots[0].Kind(), TWireKind::JsonValue);
        const QJsonObject envelope =
            QJsonDocument::fromJson(chamada->Slots[0].AsJsonValue().toUtf8()).object();
        QCOMPARE(envelope.value(u"type"_qs).toString(), u"TStringList"_qs);
        QCOMPARE(envelope.value(u"fields"_qs).toObject().value(u"Strings"_qs).toArray(),
                 QJsonArray({u"NFSe=1001"_qs, u"Destino=a@b.com"_qs, QString()}));
        // Still whole (ASan would see a use after free otherwise).
        QCOMPARE(linhas.Count(), 3);
        QCOMPARE(linhas[1], u"Destino=a@b.com"_qs);

        // A null list goes out as a null slot 0.
        f().EnviaEmailsNFSe(nullptr);
        QVERIFY(gravador->Ultima(metodo)->Slots[0].IsNull());
    }

    // 0 clears the parameters, -1 keeps the ones the dataset was created with, and 6 replaces them
    // with six output strings.
    void smsParametersAreFourWhateverWasThere_data()
    {
        QTest::addColumn<int>("antes");
        QTest::newRow("nenhum") << 0;
        QTest::newRow("os da criação") << -1;
        QTest::newRow("seis") << 6;
    }
    void smsParametersAreFourWhateverWasThere()
    {
        QFETCH(int, antes);
        TClientDataSet &sms = *f().cdsEnviaSMS;
        // Whatever the parameters were beforehand, the call must leave exactly EMPRESA and REVENDA
        // twice, as integer inputs.
        if (antes >= 0) {
            sms.Params().Clear();
            for (int i = 0; i < antes; ++i)
                sms.Params().CreateParam(ftString, QStringLiteral("P%1").arg(i), ptOutput);
        }
        gravador->Responde(kClasse + u"SetSQLsdsEnviaSMS"_qs, {});
        f().SetSQLsdsEnviaSMS();
        QVERIFY(gravador->Ultima(kClasse + u"SetSQLsdsEnviaSMS"_qs));
        const QString e = QStringLiteral("EMPRESA:%1:%2").arg(int(ftInteger)).arg(int(ptInput));
        const QString r = QStringLiteral("REVENDA:%1:%2").arg(int(ftInteger)).arg(int(ptInput));
        QCOMPARE(Parametros(sms), QStringList({e, r, e, r}));
        // Again: still four.
        f().SetSQLsdsEnviaSMS();
        QCOMPARE(Parametros(sms), QStringList({e, r, e, r}));
    }

    void aRefusedSmsStatementLeavesTheParameters()
    {
        TClientDataSet &sms = *f().cdsEnviaSMS;
        sms.Params().Clear();
        // A single string input, so any change made by the refused call would show in the
        // comparison below.
        sms.Params().CreateParam(ftString, u"X"_qs, ptInput);
        const QStringList antes = Parametros(sms);
        // Unscripted: the server refuses, as it does for real.
        QCOMPARE(ErroDe([&] { f().SetSQLsdsEnviaSMS(); }),
                 u"TdmFuncoesGeraisServer.SetSQLsdsEnviaSMS não está disponível neste servidor de "
                 u"aplicação."_qs);
        // The refusal leaves the parameter list as it was before the call.
        QCOMPARE(Parametros(sms), antes);
    }
};

OMBRIL_TEST(TestFuncoesGeraisMetodosServidor)
#include "tst_FuncoesGeraisMetodosServidor.moc"
