/*
 * Checks a vehicle chassis, a postcode against its state, and whether the current brand is in a
 * fixed set. Postcode checks go through kFaixas, found by state code with FaixaDo. ChecaCEP tests
 * the numeric ranges, while FaixaCEPValidos returns the text shown to the user, so both columns of
 * an entry must agree. The state "EX" bypasses the table in both.
 */
#include "udmFuncoesGerais.h"

#include "TrevaskUtils.h"
#include "UAplicacao.h"

namespace
{

// The postcode prefixes (first three of eight digits) of each state,
// inclusive ranges, with the text that tells them to the user.
struct TFaixaCEP {
    const char *estado;
    int faixas[2][2]; // second range {-1, -1} when none
    const char *texto;
};

// FaixaDo takes the first entry with a matching code, so a state listed twice would only ever use
// its first row. For AM, prefixes 690–692 and 694–698 correspond to its text 69000-000 to
// 69299-999 and 69400-000 to 69899-999.
const TFaixaCEP kFaixas[] = {
    {"SP", {{10, 199}, {-1, -1}}, "01000-000 a 19999-999"},
    {"RJ", {{200, 289}, {-1, -1}}, "20000-000 a 28999-999"},
    {"ES", {{290, 299}, {-1, -1}}, "29000-000 a 29999-999"},
    {"MG", {{300, 399}, {-1, -1}}, "30000-000 a 39999-999"},
    {"BA", {{400, 489}, {-1, -1}}, "40000-000 a 48999-999"},
    {"SE", {{490, 499}, {-1, -1}}, "49000-000 a 49999-999"},
    {"PE", {{500, 569}, {-1, -1}}, "50000-000 a 56999-999"},
    {"AL", {{570, 579}, {-1, -1}}, "57000-000 a 57999-999"},
    {"PB", {{580, 589}, {-1, -1}}, "58000-000 a 58999-999"},
    {"RN", {{590, 599}, {-1, -1}}, "59000-000 a 59999-999"},
    {"CE", {{600, 639}, {-1, -1}}, "60000-000 a 63999-999"},
    {"PI", {{640, 649}, {-1, -1}}, "64000-000 a 64999-999"},
    {"MA", {{650, 659}, {-1, -1}}, "65000-000 a 65999-999"},
    {"PA", {{660, 688}, {-1, -1}}, "66000-000 a 68899-999"},
    {"AM", {{690, 692}, {694, 698}}, "69000-000 a 69299-999 e 69400-000 a 69899-999"},
    {"AP", {{689, 689}, {-1, -1}}, "68900-000 a 68999-999"},
    {"RR", {{693, 693}, {-1, -1}}, "69300-000 a 69399-999"},
    {"AC", {{699, 699}, {-1, -1}}, "69900-000 a 69999-999"},
    {"DF", {{700, 727}, {730, 736}}, "70000-000 a 72799-999 e 73000-000 a 73699-999"},
    {"GO", {{728, 729}, {737, 767}}, "72800-000 a 72999-999 e 73700-000 a 76799-999"},
    {"TO", {{770, 779}, {-1, -1}}, "77000-000 a 77999-999"},
    {"MT", {{780, 788}, {-1, -1}}, "78000-000 a 78899-999"},
    {"MS", {{790, 799}, {-1, -1}}, "79000-000 a 79999-999"},
    {"RO", {{768, 769}, {-1, -1}}, "76800-000 a 76999-999"},
    {"PR", {{800, 879}, {-1, -1}}, "80000-000 a 87999-999"},
    {"SC", {{880, 899}, {-1, -1}}, "88000-000 a 89999-999"},
    {"RS", {{900, 999}, {-1, -1}}, "90000-000 a 99999-999"},
};

// The search is linear and the match exact and case-sensitive, so "sp" or an unlisted code gives
// nullptr.
const TFaixaCEP *FaixaDo(const QString &estado)
{
    for (const TFaixaCEP &f : kFaixas)
        if (estado == QLatin1String(f.estado))
            return &f;
    return nullptr;
}

} // namespace

// The results are 0 for accepted, 2 for a length other than 17 (counted in UTF-16 units) and 3 for
// a listed character. Brand types Q and T accept anything.
int TdmFuncoesGerais::ChassiValido(const QString &chassi)
{
    const QString tipo = Aplicacao->TipoMarca();
    if (tipo == QLatin1String("Q") || tipo == QLatin1String("T"))
        return 0;
    if (chassi.size() != 17)
        return 2;
    static const QString proibidos =
        QString::fromUtf8("!@#$%\"&\u00A8*()<>,.;:] }[{?/\u00B0\u00AA=\u00A7\u00B4`^~+-_|");
    for (const QChar c : proibidos)
        if (chassi.contains(c))
            return 3;
    return 0;
}

bool TdmFuncoesGerais::ChecaCEP(int pfCep, const QString &pfEstado)
{
    // Values at or below 1000000 fail before the state is looked at.
    if (pfCep <= 1000000)
        return false;
    if (pfEstado == QLatin1String("EX"))
        return true;
    const TFaixaCEP *f = FaixaDo(pfEstado);
    if (!f)
        return false;
    // Eight digits with leading zeros, of which the first three.
    const int prefixo = QString::number(pfCep).rightJustified(8, u'0').left(3).toInt();
    // 69400123 pads to "69400123", giving prefix 694 and matching AM's second range. 1234567 pads
    // to "01234567", giving 12 within SP. A second range of -1 is skipped.
    for (const auto &faixa : f->faixas)
        if (faixa[0] >= 0 && prefixo >= faixa[0] && prefixo <= faixa[1])
            return true;
    return false;
}

// "EX" gives empty text, and an unknown state gives a fixed message instead of a range.
QString TdmFuncoesGerais::FaixaCEPValidos(const QString &pfEstado)
{
    if (pfEstado == QLatin1String("EX"))
        return QString();
    if (const TFaixaCEP *f = FaixaDo(pfEstado))
        return QString::fromLatin1(f->texto);
    return QStringLiteral("Intervalo não definido");
}

// The brand passes when EhMarcaLeap accepts it or it equals one of five fixed codes, compared
// exactly and case-sensitively.
bool TdmFuncoesGerais::ValidaMarca()
{
    const QString marca = Aplicacao->Marca();
    return EhMarcaLeap(marca, true) || marca == QLatin1String("CHRY") ||
           marca == QLatin1String("JEEP") || marca == QLatin1String("PEUG") ||
           marca == QLatin1String("CITR") || marca == QLatin1String("VW");
}
