/*
 * Free helper routines for text, numbers and dates, Brazilian check digits, retained-ICMS amounts,
 * password strength and de-scrambling, and process and file housekeeping. The public routines
 * share no state. The only shared pieces are the anonymous-namespace helpers: R2 for cents,
 * ehDigitoAscii for digit tests, diasDesde1899 for day counts and digitoCNPJ for the CNPJ weights.
 * CalculaICMSRetido first zeroes its outputs, then tries its forms in a fixed order and returns
 * from the first that applies. The housekeeping routines delegate the platform work to OSHelpers.
 */
#include "TrevaskUtilsGerais.h"

#include "DecimalRound.h"
#include "EConvertError.h"
#include "FormatSettings.h"
#include "JulianDay.h"
#include "OSHelpers.h"
#include "TabelasSenhaBD.h"
#include "ZDUtils01.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstring>

namespace
{

// Rounds money to cents with halves away from zero, so 0.125, which a double holds exactly,
// becomes 0.13. Every monetary product in the ICMS routines except the gross-up goes through it.
double R2(double valor)
{
    return RoundHalfAwayFromZero(valor, 2);
}

// Accepts only '0'..'9', not other Unicode digits, so `unicode() - '0'` in the check-digit sums
// always lies in 0..9.
bool ehDigitoAscii(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A date as the number of days since 30/12/1899 with the time of day as the
// fraction, the scale the mileage average counts on; an invalid date is 0.
double diasDesde1899(const QDateTime &data)
{
    // MediaKmMes reads a result of 0 or less as "no sale date".
    return JulianDay::toDayNumber(data);
}

} // namespace

// ---- Texts, numbers and dates ---------------------------------------------

void SubstituiTexto(const QString &sPfAntigo, const QString &sPfNovo, QString &sPfTexto)
{
    // Returning here keeps an empty pattern from reaching replace, so the text stays as it was,
    // and skips the call when there is no match.
    if (sPfAntigo.isEmpty() || !sPfTexto.contains(sPfAntigo))
        return;
    // QString::replace scans left to right and resumes after each match, so
    // occurrences never overlap.
    sPfTexto.replace(sPfAntigo, sPfNovo);
}

int ContaOcorrencias(const QString &sPfTexto, const QString &sPfProcurado)
{
    if (sPfProcurado.isEmpty())
        return 0;
    int total = 0;
    // The search resumes one character after the last match, not after its whole length, which is
    // what counts overlaps: "aa" in "aaa" is found at 0, then at 1, then not from 2, giving 2.
    for (qsizetype i = sPfTexto.indexOf(sPfProcurado); i >= 0;
         i = sPfTexto.indexOf(sPfProcurado, i + 1))
        ++total;
    return total;
}

// The field number is the separator count plus one, and characters are kept only while it equals
// iPfCampo. For "A;B;C" and field 2, 'A' is skipped, 'B' is kept, and the second ';' ends the
// loop. A field of 0 or less breaks at the first separator and gives an empty text.
QString ExtraiCampo(const QString &sPfTexto, int iPfCampo, QChar cPfSeparador)
{
    QString campo;
    int separadores = 0;
    for (const QChar c : sPfTexto) {
        if (c == cPfSeparador) {
            ++separadores;
            if (separadores + 1 > iPfCampo)
                break;
            continue;
        }
        if (separadores + 1 == iPfCampo)
            campo += c;
    }
    return campo;
}

QString CompletaTexto(const QString &sPfTexto, const QString &sPfTipo, int iPfTamanho)
{
    // A size of 0 or less gives an empty text whatever the kind, and the kinds are compared
    // exactly, so "a" or "n" also give an empty text.
    if (iPfTamanho <= 0)
        return {};
    if (sPfTexto.size() >= iPfTamanho)
        return sPfTexto.left(iPfTamanho);
    if (sPfTipo == u"A")
        return sPfTexto.leftJustified(iPfTamanho, u' ');
    if (sPfTipo == u"N")
        return sPfTexto.rightJustified(iPfTamanho, u'0');
    return {};
}

QString AplicaMascara(const QString &sPfValor, const QString &sPfMascara)
{
    QString resultado = sPfMascara;
    // The value is cut before any branch, so characters beyond the mask's length are lost in every
    // branch.
    QString valor = sPfValor.trimmed().left(sPfMascara.size());

    if (sPfMascara.contains(u'#')) {
        qsizetype j = 0;
        for (qsizetype i = 0; i < resultado.size(); ++i) {
            if (sPfMascara[i] == u'#')
                resultado[i] = j < valor.size() ? valor[j++] : QChar(u' ');
        }
        return resultado;
    }

    // Example: mask "99.999" with value "1234" becomes "  .   ", and filling blanks from the right
    // skips the '.', giving " 1.234". Blanks that were already in the mask are filled as well.
    if (sPfMascara.contains(u'9')) {
        resultado.replace(u'9', u' ');
        qsizetype j = valor.size() - 1;
        for (qsizetype i = resultado.size() - 1; i >= 0 && j >= 0; --i) {
            if (resultado[i] == u' ')
                resultado[i] = valor[j--];
        }
        return resultado;
    }

    if (sPfMascara.contains(u'0')) {
        bool ok = false;
        // Only a value that parses as an integer has its sign moved. For mask "0000" and "-12" the
        // digits give "0012" and the first position becomes '-', giving "-012". A value such as
        // "-1.5" is laid as written, sign included.
        const bool negativo = valor.toLongLong(&ok) < 0 && ok;
        if (negativo)
            valor = valor.mid(1); // the sign goes to the first position at the end
        qsizetype j = valor.size() - 1;
        for (qsizetype i = resultado.size() - 1; i >= 0 && j >= 0; --i) {
            if (sPfMascara[i] == u'0')
                resultado[i] = valor[j--];
        }
        if (negativo && !resultado.isEmpty())
            resultado[0] = u'-';
        return resultado;
    }

    return resultado;
}

bool StrEhTrue(const QString &sPfTexto)
{
    return sPfTexto == u"True";
}

double ConverteStrFloat(const QString &sPfTexto)
{
    if (sPfTexto.isEmpty())
        return 0.0;
    const QChar decimal = FormatSettings().DecimalSeparator;
    QString texto = sPfTexto;
    if (decimal == u'.')
        texto.remove(u',');
    else
        texto.remove(u'.');
    // What is left uses the process's decimal separator and holds no point
    // any more; the parser below reads the point, so the separator is
    // swapped before reading.
    if (decimal != u'.')
        texto.replace(decimal, u'.');
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    if (!ok)
        throw EConvertError(
            QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(sPfTexto));
    return valor;
}

// For e = 1 and 15: 15 / 10 = 1.5, plus 10 x 0.0001 gives 1.501, which rounds to 2, so 20. A
// negative half is biased towards zero: -2.5 with e = 0 becomes -2.4999 and gives -2.
double ArredondaCasas(int iPfExpoente, double dPfValor)
{
    const double potencia = std::pow(10.0, iPfExpoente);
    // std::nearbyint rounds ties to even under the default rounding mode.
    if (iPfExpoente < 0) {
        // Multiplying and dividing by the exact integer 10^-e instead of by
        // the inexact 10^e keeps the result the double nearest the decimal.
        const double inverso = std::pow(10.0, -iPfExpoente);
        // With e = -2 the bias is 0.000001 in scaled units: 2.675 x 100 = 267.4999..., biased to
        // 267.500001, which rounds to 268 and gives 2.68.
        return std::nearbyint(dPfValor * inverso + potencia * 0.0001) / inverso;
    }
    return potencia * std::nearbyint(dPfValor / potencia + potencia * 0.0001);
}

double TruncaCasas(int iPfCasas, double dPfValor)
{
    if (iPfCasas < 0)
        iPfCasas = 0;
    // Cutting the absolute value and negating keeps the cut towards zero for negatives.
    if (dPfValor < 0)
        return -TruncaCasas(iPfCasas, -dPfValor);
    const double inteira = std::trunc(dPfValor);
    // "0.xxx" (or "1.000" when the fraction rounds up), cut to "0." and the
    // wanted decimals.
    QString fracao = QString::number(dPfValor - inteira, 'f', iPfCasas + 1);
    // Example with 2 decimals: 1.239 writes its fraction as "0.239", cut to "0.23", giving 1.23.
    // With 0 decimals "0.2" is cut to "0." and then chopped to "0". A fraction of 0.9999 writes
    // "1.000", so the carry reaches the integer part: 1.9999 gives 2.0.
    fracao.truncate(iPfCasas + 2);
    if (fracao.endsWith(u'.'))
        fracao.chop(1);
    return inteira + fracao.toDouble();
}

QDateTime PrimeiroDiaMes(const QDateTime &tPfData)
{
    if (!tPfData.isValid())
        return {};
    QDateTime resultado = tPfData;
    // Only the date and the time are replaced, so the time spec or zone of the input is kept.
    resultado.setDate(QDate(tPfData.date().year(), tPfData.date().month(), 1));
    resultado.setTime(QTime(0, 0));
    return resultado;
}

QString NomeDiaSemana(int iPfIdioma, QString &sPfTexto, const QDateTime &tPfData)
{
    // Indexed by the day number modulo 7, which is 0 on Saturdays.
    static const char16_t *const kPortugues[7] = {u"Sábado", u"Domingo", u"Segunda", u"Terça",
                                                  u"Quarta", u"Quinta",  u"Sexta"};
    static const char16_t *const kEspanhol[7] = {u"Sábado",    u"Domingo", u"Lunes",  u"Martes",
                                                 u"Miércoles", u"Jueves",  u"Viernes"};
    // Any other language returns before the assignment, so the caller's text comes back untouched.
    if (iPfIdioma != 1 && iPfIdioma != 2)
        return sPfTexto;
    // Days before the day number's origin are negative; bringing the
    // remainder into 0..6 keeps their weekday right.
    const int resto = ((DLL_Juliano(tPfData.date()) % 7) + 7) % 7;
    sPfTexto = QString::fromUtf16(iPfIdioma == 1 ? kPortugues[resto] : kEspanhol[resto]);
    return sPfTexto;
}

QString RemoveAcentos(const QString &sPfTexto)
{
    static const QString kPermitidos = QStringLiteral(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.:;-\\/[]()*,@_");
    QString resultado = sPfTexto;
    for (QChar &c : resultado) {
        const char16_t u = c.unicode();
        // Only the code points listed here become plain letters. Others outside kPermitidos, such
        // as U+00E4 or U+00E8, turn into blanks, and so does a space, since it is not in
        // kPermitidos.
        if (u >= 0x00E0 && u <= 0x00E3)
            c = u'a';
        else if (u >= 0x00C0 && u <= 0x00C3)
            c = u'A';
        else if (u == 0x00E9 || u == 0x00EA)
            c = u'e';
        else if (u == 0x00C9 || u == 0x00CA)
            c = u'E';
        else if (u == 0x00ED)
            c = u'i';
        else if (u == 0x00CD)
            c = u'I';
        else if (u >= 0x00F3 && u <= 0x00F5)
            c = u'o';
        else if (u >= 0x00D3 && u <= 0x00D5)
            c = u'O';
        else if (u == 0x00FA)
            c = u'u';
        else if (u == 0x00DA)
            c = u'U';
        else if (u == 0x00E7)
            c = u'c';
        else if (u == 0x00C7)
            c = u'C';
        else if (!kPermitidos.contains(c))
            c = u' ';
    }
    return resultado;
}

QString MaiusculasAcentos(const QString &sPfTexto)
{
    QString resultado = sPfTexto;
    for (QChar &c : resultado) {
        const char16_t u = c.unicode();
        // Latin-1 lower-case letters sit 32 code points above their capitals (U+00E7 to U+00C7).
        // U+00FD..U+00FF lie outside the range and stay.
        if ((u >= u'a' && u <= u'z') || (u >= 0x00E0 && u <= 0x00FC))
            c = QChar(char16_t(u - 32));
    }
    return resultado;
}

bool EhMarcaLeap(const QString &sPfMarca, bool bPfAceitaFiat)
{
    return sPfMarca == u"LEAP" || (bPfAceitaFiat && sPfMarca == u"FIAT");
}

// ---- Check digits and fiscal calculations ---------------------------------

namespace
{

// CNPJ check digit of a digit text: weights 2..9 from the right, restarting.
int digitoCNPJ(const QString &digitos)
{
    // Example for "11": from the right, 1 x 2 + 1 x 3 = 5, and 5 % 11 = 5, giving 11 - 5 = 6.
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos[i].unicode() - u'0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

bool ValidaCNPJ(const QString &sPfCNPJ)
{
    // rightJustified pads but never truncates, so a text longer than 14 keeps its length and fails
    // the size test.
    const QString cnpj = sPfCNPJ.rightJustified(14, u'0');
    if (cnpj.size() > 14 || !std::all_of(cnpj.begin(), cnpj.end(), ehDigitoAscii))
        return false;
    const QString base = cnpj.left(12);
    const int primeiro = digitoCNPJ(base);
    // The second digit is computed over the 12 base digits plus the first check digit, so the 13
    // digits take weights 2..9 and then restart at 2.
    const int segundo = digitoCNPJ(base + QChar(u'0' + primeiro));
    return cnpj[12] == QChar(u'0' + primeiro) && cnpj[13] == QChar(u'0' + segundo);
}

QString DigitoModulo11(const QString &sPfDigitos, int iPfPesoMaximo, bool bPfRetornaResto)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = sPfDigitos.size() - 1; i >= 0; --i) {
        const QChar c = sPfDigitos[i];
        if (!ehDigitoAscii(c))
            throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(c));
        soma += (c.unicode() - u'0') * peso;
        // A maximum weight below 2 resets on every step, so every weight is 2. Example for "123"
        // with maximum 9: 3 x 2 + 2 x 3 + 1 x 4 = 16, remainder 5, giving "6", or "5" with
        // bPfRetornaResto. An empty text sums to 0 and gives "0".
        ++peso;
        if (peso > iPfPesoMaximo)
            peso = 2;
    }
    const int resto = soma % 11;
    if (resto < 2)
        return QStringLiteral("0");
    return QString::number(bPfRetornaResto ? resto : 11 - resto);
}

int MediaKmMes(int KmAtual, const QDateTime &DtaVenda, const QDateTime &tPfDataReferencia)
{
    if (KmAtual <= 0)
        return 0;
    const double venda = diasDesde1899(DtaVenda);
    double dias = 0;
    // fabs makes a reference date before the sale count the same number of days.
    if (venda > 0)
        dias = std::trunc(std::fabs(diasDesde1899(tPfDataReferencia) - venda));
    // Example: 3000 km over 95 days is 3.1667 months, giving 947. Under 30 days the month count is
    // raised to 1, so the mileage itself comes back.
    double meses = dias >= 1 ? dias / 30.0 : 0.0;
    if (meses < 1)
        meses = 1;
    return int(std::nearbyint(KmAtual / meses));
}

void CalculaICMSRetido(
    const QString &PPara_ICMS_Retido, double Quantidade, double Valor_IPI, double Pct_Margem_Lucro,
    double Base_ICMS_Retido, double Valor_Total_Item, double Aliquota_ICMS, double Aliq_ICMS_Retido,
    double ICMS_Interestadual, double &BaseF_ICMS_Retido, double &Valor_ICMS_Retido,
    double &Valor_ICMS_Operacao_Propria, double &PValFCP, const QString &PUFRevenda,
    const QString &PSuframa, double ValTotItemICMSNormal, double PPctCargaTribMedia,
    bool PUtilizaSuframaNordeste, const QString &PSomaIPIICMSCalcST, double PctBaseICMSRetido,
    const QString &PUFCliente, double PPctFECP, double PAliqFCPST, bool PbFCPCompoeICMSSTDIFAL,
    [[maybe_unused]] const QString &PEhOrgaoPublico, [[maybe_unused]] bool PbSomaICMSSTBasePCC,
    double PValICMSComoDesconto, [[maybe_unused]] int PNroOS,
    [[maybe_unused]] const QString &PConsumidorFinal)
{
    // Zeroing first leaves every early return with defined outputs. PValFCP is written only in the
    // margin or given-base form.
    BaseF_ICMS_Retido = 0;
    Valor_ICMS_Retido = 0;
    Valor_ICMS_Operacao_Propria = 0;

    const double margem = Pct_Margem_Lucro;
    const bool temDesconto = PValICMSComoDesconto > 0;

    // Average tax load: the retained value is a share of the item with IPI,
    // and the base is worked back from it through the interstate rate.
    if (PPctCargaTribMedia > 0) {
        // Example: item 1000, IPI 100 and a 10% load give a retained value of 110. With 1000 at
        // 12% the own operation is 120, and at a 12% interstate rate the base is (120 + 110) / 12
        // x 100 = 1916.67.
        const double op =
            temDesconto ? PValICMSComoDesconto : R2(ValTotItemICMSNormal * Aliquota_ICMS / 100);
        Valor_ICMS_Retido = R2((Valor_Total_Item + Valor_IPI) * PPctCargaTribMedia / 100);
        BaseF_ICMS_Retido =
            ICMS_Interestadual == 0 ? 0.0 : R2((op + Valor_ICMS_Retido) / ICMS_Interestadual * 100);
        Valor_ICMS_Operacao_Propria = op;
        return;
    }

    // Only PctBaseICMSRetido percent of the IPI enters the base: IPI 100 at 50% gives 50.
    const double ipi = PctBaseICMSRetido > 0 ? R2(Valor_IPI * PctBaseICMSRetido / 100) : Valor_IPI;
    const double normal = ValTotItemICMSNormal == 0 ? Valor_Total_Item : ValTotItemICMSNormal;
    const bool ehPR = PUFRevenda == u"PR";

    // Requires a "V" type, a retained rate, a Suframa code, and either a Paraná dealership or the
    // Northeast Suframa option.
    if (Aliq_ICMS_Retido > 0 && PPara_ICMS_Retido == u"V" && (ehPR || PUtilizaSuframaNordeste) &&
        !PSuframa.isEmpty()) {
        double op = 0;
        if (temDesconto)
            op = PValICMSComoDesconto;
        else if (Aliquota_ICMS > 0)
            op = R2(Aliquota_ICMS * (normal + Valor_IPI) / 100);
        Valor_ICMS_Operacao_Propria = op;

        // PSuframa is already non-empty here, so this reduces to the Northeast option with an ICMS
        // discount.
        const bool especial = PUtilizaSuframaNordeste && !PSuframa.isEmpty() && temDesconto;
        double item = Valor_Total_Item;
        if (especial || ehPR)
            item -= op;
        double base = ipi + item;
        // Two orders of the margin. Example with item 1000, own operation 120, margin 40 and rate
        // 18: in Paraná the base is 880 + 352 = 1232 and the retained value 221.76 - 120 = 101.76.
        // Otherwise the base is 1400 - 120 = 1280 and the retained value 230.4 - 120 = 110.4.
        if (!especial && !ehPR) {
            if (margem > 0)
                base = R2((1 + margem / 100) * base);
            base -= op;
        } else if (margem > 0) {
            base += R2(margem / 100 * base);
        }
        BaseF_ICMS_Retido = base;
        Valor_ICMS_Retido = R2(Aliq_ICMS_Retido / 100 * base) - op;
        return;
    }

    // The margin test allows for float noise, so a margin within 0.001 of zero with a customer
    // state falls to the gross-up.
    if (PUFCliente.isEmpty() || std::fabs(margem) > 0.001) {
        if (Aliq_ICMS_Retido <= 0 || PPara_ICMS_Retido != u"V") {
            BaseF_ICMS_Retido = Base_ICMS_Retido * Quantidade;
            // "P" is the own-rate tax on the given base less the interstate tax on the normal
            // value. "B" is the retained rate on the base. Any other type sets only the base.
            if (Aliquota_ICMS > 0 && PPara_ICMS_Retido == u"P" && ICMS_Interestadual > 0) {
                const double proprio = temDesconto ? PValICMSComoDesconto
                                                   : R2(BaseF_ICMS_Retido * Aliquota_ICMS / 100);
                Valor_ICMS_Retido = proprio - R2(ICMS_Interestadual / 100 * normal);
            }
            if (Aliq_ICMS_Retido > 0 && PPara_ICMS_Retido == u"B")
                Valor_ICMS_Retido = R2(Aliq_ICMS_Retido / 100 * BaseF_ICMS_Retido);
        } else {
            // Example: item 1000, no IPI and a 40% margin give a base of 1400. At rate 18 with an
            // own tax of 120 the retained value is 252 - 120 = 132.
            double base = ipi + Valor_Total_Item;
            if (margem > 0)
                base = R2(base * (1 + margem / 100));
            BaseF_ICMS_Retido = base;
            double proprio = 0;
            if (Aliquota_ICMS > 0) {
                if (temDesconto)
                    proprio = PValICMSComoDesconto;
                else if (PSomaIPIICMSCalcST != u"S")
                    proprio = R2(normal * Aliquota_ICMS / 100);
                else
                    proprio = R2(Aliquota_ICMS * (normal + Valor_IPI) / 100);
            }
            Valor_ICMS_Retido = R2(Aliq_ICMS_Retido / 100 * base) - proprio;
        }
        // The fund share comes out of the retained value. On a base of 1400 at 2% it is 28,
        // leaving 104 in the example above.
        if (PPctFECP > 0) {
            PValFCP = R2(PPctFECP / 100 * BaseF_ICMS_Retido);
            Valor_ICMS_Retido -= PValFCP;
        }
        return;
    }

    // Customer state given and no margin: the tax difference grossed up, the
    // base being the item without its own ICMS divided by (1 - rate).
    const double normalDifal = Valor_Total_Item > 0 ? Valor_Total_Item : ValTotItemICMSNormal;
    double op = 0;
    if (temDesconto)
        op = PValICMSComoDesconto;
    else if (Aliquota_ICMS > 0)
        op = R2(Aliquota_ICMS * normalDifal / 100);
    Valor_ICMS_Operacao_Propria = op;

    // With PbFCPCompoeICMSSTDIFAL the fund rate enlarges the gross-up divisor but not the rate of
    // the final product.
    const double aliquota =
        PbFCPCompoeICMSSTDIFAL ? Aliq_ICMS_Retido + PAliqFCPST : Aliq_ICMS_Retido;
    const double divisor = 1 - aliquota / 100;
    if (divisor == 0)
        return; // a 100% rate has no gross-up: base and retained value stay 0
    // Example: item 1000 with an own tax of 120 and rate 18: 880 / 0.82 = 1073.17, and 193.17 -
    // 120 = 73.17. ArredondaCasas, not R2, rounds here, so ties follow its bias.
    double base = ArredondaCasas(-2, Valor_Total_Item - op);
    base = ArredondaCasas(-2, base / divisor);
    BaseF_ICMS_Retido = base;
    Valor_ICMS_Retido = R2(Aliq_ICMS_Retido / 100 * base) - op;
}

void CalculaICMSRetidoSimples(double quantidade, double Base_ICMS_Operacao_Propria,
                              double Valor_Total_Item, double Pct_Margem_Lucro,
                              double Aliquota_ICMS_Ret, double &Basef_ICMS_Retido,
                              double &Valor_ICMS_Retido, double &Valor_ICMS_Operacao_Propria)
{
    // The own operation uses the retained rate, since the routine takes no separate own rate.
    // Example: rate 18, item and base 1000, quantity 1, margin 40 give 180, a base of 1400 and 252
    // - 180 = 72.
    Valor_ICMS_Operacao_Propria = R2(Aliquota_ICMS_Ret / 100 * Valor_Total_Item);
    Basef_ICMS_Retido = R2((Pct_Margem_Lucro / 100 + 1) * Base_ICMS_Operacao_Propria * quantidade);
    // The retained tax is the tax on the substitution base less the tax the
    // seller already pays on its own operation, as in every other case.
    Valor_ICMS_Retido =
        R2(Aliquota_ICMS_Ret / 100 * Basef_ICMS_Retido) - Valor_ICMS_Operacao_Propria;
}

// ---- Passwords -------------------------------------------------------------

namespace
{

bool temAlgumDe(const QString &texto, const QString &classe)
{
    return std::any_of(texto.begin(), texto.end(), [&](QChar c) { return classe.contains(c); });
}

} // namespace

bool TemCaracterEspecial(const QString &sPfTexto)
{
    static const QString kEspeciais = QStringLiteral("!-,.@#$%¨&*()_;:?/\\]}{[=+");
    return temAlgumDe(sPfTexto, kEspeciais);
}

bool TemDigito(const QString &sPfTexto)
{
    return std::any_of(sPfTexto.begin(), sPfTexto.end(), ehDigitoAscii);
}

bool TemMaiuscula(const QString &sPfTexto)
{
    return std::any_of(sPfTexto.begin(), sPfTexto.end(),
                       [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

bool TemMinuscula(const QString &sPfTexto)
{
    return std::any_of(sPfTexto.begin(), sPfTexto.end(),
                       [](QChar c) { return c >= u'a' && c <= u'z'; });
}

int ForcaSenha(const QString &sPfSenha)
{
    int pontos = 25;
    // Example: "Abcdefg1" scores 10 + 10 + 60 = 80, medium. "Abcdef1!" scores 100, strong. Below 7
    // characters the 25 points can never reach 70.
    if (sPfSenha.size() >= 7) {
        pontos = 10;
        if (sPfSenha.size() >= 8)
            pontos += 10;
        for (bool presente : {TemCaracterEspecial(sPfSenha), TemMaiuscula(sPfSenha),
                              TemMinuscula(sPfSenha), TemDigito(sPfSenha)})
            pontos += presente ? 20 : 0;
    }
    if (pontos == 100)
        return 2;
    return pontos > 69 ? 1 : 0;
}

QString DesembaralhaTexto(const QString &sPfTexto)
{
    using namespace TabelasSenhaBD;
    if (sPfTexto.isEmpty())
        return {};

    // The key's 1-based place in kAlfabetoChave is the clear text's length. Code units of 128 and
    // above are rejected, and so is NUL, because strchr with 0 finds the terminator.
    const QChar chave = sPfTexto.back();
    const char *achado = chave.unicode() < 128 && chave.unicode() != 0
                             ? std::strchr(kAlfabetoChave, char(chave.unicode()))
                             : nullptr;
    const int tamanho = achado ? int(achado - kAlfabetoChave) + 1 : 0;
    if (tamanho == 0)
        return {};

    // std::bitset::set throws std::out_of_range for any table position outside 0..255.
    std::bitset<256> conjunto;
    for (int p : kPosicoesSenhaBD)
        conjunto.set(p);

    // The positions are numbered 40, 39, ... from the highest down; the clear
    // text sits in those numbered up to its length, first character highest.
    QString claro;
    const qsizetype ultimaPosicaoUtil = sPfTexto.size() - 1; // the key character ends the line
    int numero = 40;
    // The scan runs down from position 254, so the table's order does not matter. Positions are
    // 1-based into the text, hence posicao - 1.
    for (int posicao = 254; posicao >= 1; --posicao) {
        if (!conjunto.test(posicao))
            continue;
        if (numero <= tamanho) {
            // A position that reaches the key character or beyond means the line is too short for
            // its declared length.
            if (posicao > ultimaPosicaoUtil)
                return {};
            const char16_t c = sPfTexto[posicao - 1].unicode();
            const char *s =
                c < 128 && c != 0 ? std::strchr(kAlfabetoSubstituicao, char(c)) : nullptr;
            // The same 1-based index maps the substitution alphabet onto kAlfabetoClaro. The upper
            // bound keeps the lookup within that range.
            const int indice = s ? int(s - kAlfabetoSubstituicao) + 1 : 0;
            if (indice < 1 || indice > 94)
                return {};
            claro += QChar(char16_t(kAlfabetoClaro[indice - 1]));
        }
        --numero;
    }
    return claro;
}

// ---- Process, memory and file housekeeping --------------------------------

void LiberaMemoriaProcesso()
{
    TrimProcessMemory();
    // The check lets the routine run with no QCoreApplication instance, skipping the event pass.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

int MemoriaUsadaKB()
{
    // A negative reading is the failure signal and becomes 0.
    const qint64 kb = ResidentSetKB();
    return kb < 0 ? 0 : int(kb);
}

int ExecutaEAguarda(const QString &sPfPrograma, const QStringList &slPfArgumentos,
                    [[maybe_unused]] int iPfModoJanela)
{
    // 3600000 ms is one hour.
    constexpr int kEsperaMaximaMs = 3600000;
    return StartProcessAndWait(sPfPrograma, slPfArgumentos, kEsperaMaximaMs);
}

void LimpaArquivosAntigos(const QString &sPfMascara, int iPfQtdeManter)
{
    const QFileInfo mascara(sPfMascara);
    const QString padrao = mascara.fileName();
    // A mask ending in a folder separator, or an empty one, has no pattern and deletes nothing.
    if (padrao.isEmpty())
        return;
    const QDir pasta = mascara.dir();
    QFileInfoList entradas = pasta.entryInfoList(
        {padrao}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::NoSort);
    // A negative count keeps nothing, so every matching file becomes a candidate.
    const qsizetype manter = std::max(0, iPfQtdeManter);
    if (entradas.size() <= manter)
        return;

    // Oldest first whatever order the folder lists them in; names settle
    // entries written within the same instant.
    std::sort(entradas.begin(), entradas.end(), [](const QFileInfo &a, const QFileInfo &b) {
        // lastModified is compared first and the name only on equal times, so the order is strict
        // and std::sort is given a valid ordering.
        const QDateTime ma = a.lastModified();
        const QDateTime mb = b.lastModified();
        if (ma != mb)
            return ma < mb;
        return a.fileName() < b.fileName();
    });
    const qsizetype excedentes = entradas.size() - manter;
    for (qsizetype i = 0; i < excedentes; ++i) {
        const QFileInfo &entrada = entradas[i];
        // A folder among the oldest still uses up one of the excess slots, so fewer files than the
        // excess may go. A symbolic link to a folder is removed as a link.
        if (entrada.isDir() && !entrada.isSymLink())
            continue; // a folder is never deleted as a file
        QFile::remove(pasta.filePath(entrada.fileName()));
    }
}
