// The general-function module's dealer-number rules and the fixed forms of
// year-months and tax document numbers.

#include "udmFuncoesGerais.h"

#include "EConvertError.h"
#include "TrevaskUtils.h"
#include "TrevaskUtilsGerais.h"
#include "UAplicacao.h"

#include <QRegularExpression>

namespace
{

// Gives the session brand, or an empty string when there is no application object, so brand
// comparisons on it simply match nothing.
QString MarcaSessao()
{
    return Aplicacao ? Aplicacao->Marca() : QString();
}

// Takes the code by value and removes every occurrence of c; each Retira* wrapper below drops one
// separator this way, e.g. RetiraPontos("1.234.5") gives "12345".
QString SemCaracter(QString codigo, QChar c)
{
    codigo.remove(c);
    return codigo;
}

} // namespace

// An empty result means accepted. Empty input passes, and so does any text whose fifth character
// is a hyphen; "202405" fails, and the message puts a carriage return before the expected pattern.
QString TdmFuncoesGerais::ValidarFormatoAnoMes(const QString &sPfAnoMes)
{
    if (sPfAnoMes.isEmpty() || (sPfAnoMes.size() >= 5 && sPfAnoMes.at(4) == u'-'))
        return QString();
    return QStringLiteral("Formato inválido [") + sPfAnoMes +
           QStringLiteral("].\rO formato correto é AAAA-MM");
}

// Builds one text of problems, each on its own line and followed by sMsg; an empty result means
// the DN passed. Example, with marca equal to FIAT, number "812" and digit "": two problems, the
// missing leading 9 and the missing check digit.
QString TdmFuncoesGerais::ValidarNumeroDN(const QString &sNumeroDN, const QString &sDigitoDN,
                                          const QString &sMarca, bool bExibeMensagem,
                                          const QString &sMsg)
{
    const QString marca = MaiusculasAcentos(sMarca);
    QString resultado;
    const auto problema = [&](const QString &mensagem) { resultado += u'\n' + mensagem + sMsg; };
    const auto primeiro = [&](QChar digito) {
        // An empty number has no first digit and fails too.
        if (!sNumeroDN.startsWith(digito))
            problema(QStringLiteral("    Código DN deve começar com dígito %1. ").arg(digito));
    };
    const auto ultima = [&](QChar letra) {
        if (!sNumeroDN.endsWith(letra))
            problema(QStringLiteral("    Código DN SINCOM deve terminar com a letra \"%1\". ")
                         .arg(letra));
    };
    // Only these six brand codes have a shape rule; any other brand gets just the emptiness checks
    // below.
    if (marca == QLatin1String("FIAT"))
        primeiro(u'9');
    else if (marca == QLatin1String("JEEP") || marca == QLatin1String("CHRY"))
        primeiro(u'7');
    else if (marca == QLatin1String("LEAP"))
        primeiro(u'8');
    else if (marca == QLatin1String("PEUG"))
        ultima(u'P');
    else if (marca == QLatin1String("CITR"))
        ultima(u'C');

    // For a brand with a prefix rule, an empty number is reported twice: once by primeiro and once
    // here.
    if (sNumeroDN.isEmpty())
        problema(QStringLiteral("    Código DN "));
    // LEAP numbers are accepted without a check digit.
    if (sDigitoDN.isEmpty() && marca != QLatin1String("LEAP"))
        problema(QStringLiteral("    Digito DN "));

    // The dialog needs all three: a request, at least one problem, and either JEEP, CHRY or PEUG
    // as the given brand or a session brand that EhMarcaLeap accepts. A FIAT check in any other
    // session only gets the returned text.
    if (bExibeMensagem && !resultado.isEmpty() &&
        (marca == QLatin1String("JEEP") || marca == QLatin1String("CHRY") ||
         marca == QLatin1String("PEUG") || EhMarcaLeap(MarcaSessao(), true)))
        MensagemDlg(QStringLiteral("Informações Obrigatórias no Módulo: ") + resultado, mtWarning,
                    mbOK, 0);
    return resultado;
}

// The second argument is ignored, and the brand is the session's rather than a parameter. With
// bFormata on and a JEEP, CHRY or EhMarcaLeap session, "123" becomes "000123"; six or more
// characters come back unchanged.
QString TdmFuncoesGerais::FormataNumeroDN(const QString &sPvNumeroDN, const QString &,
                                          bool bFormata)
{
    const QString marca = MarcaSessao();
    if (bFormata && (marca == QLatin1String("JEEP") || marca == QLatin1String("CHRY") ||
                     EhMarcaLeap(marca, true)))
        return sPvNumeroDN.rightJustified(6, u'0');
    return sPvNumeroDN;
}

QString TdmFuncoesGerais::ExtraiDigito7DoNumeroDN(const QString &sPfNumeroDN)
{
    QString numero = sPfNumeroDN.trimmed();
    if (numero.isEmpty())
        return numero;
    // The number goes through an integer, so leading zeros drop before the
    // prefix digit is looked at.
    static const QRegularExpression inteiro(QStringLiteral(R"(^[+-]?[0-9]+$)"));
    bool ok = false;
    // Text outside the pattern skips toInt and leaves ok false. A match too large for int also
    // fails toInt, so both cases throw.
    const int valor = inteiro.match(numero).hasMatch() ? numero.toInt(&ok) : 0;
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(numero));
    numero = QString::number(valor);
    // Only one leading 7 or 8 is removed: "0712" gives 712 and then "12", "77" gives "7", and
    // "-712" keeps its sign and all its digits.
    if (numero.startsWith(u'7') || numero.startsWith(u'8'))
        numero.remove(0, 1);
    return numero;
}

// Undoes ExtraiDigito7DoNumeroDN by table: CHR_PARAMETROS prefixes 7 and LEAPMOTOR prefixes 8, so
// "123" becomes "7123" or "8123". Any other table gets just the trimmed number.
QString TdmFuncoesGerais::IncluiDigito7NoNumeroDN(const QString &sPfNumeroDN,
                                                  const QString &sPfTabela)
{
    const QString numero = sPfNumeroDN.trimmed();
    if (sPfTabela == QLatin1String("CHR_PARAMETROS"))
        return u'7' + numero;
    if (sPfTabela == QLatin1String("LEAPMOTOR"))
        return u'8' + numero;
    return numero;
}

QString TdmFuncoesGerais::FormataCNPJCPF(const QString &sPfCNPJCPF)
{
    if (sPfCNPJCPF.trimmed().isEmpty())
        return QString();
    // The branch is chosen by the input's own length, before CompletaTexto runs.
    if (sPfCNPJCPF.size() > 11) {
        // 15 characters: a 14-digit CNPJ shows a leading zero. A text that
        // already holds a point is taken as laid out.
        QString texto = CompletaTexto(sPfCNPJCPF, QStringLiteral("N"), 15);
        if (!texto.contains(u'.')) {
            // Inserting at the rightmost position first keeps the earlier indices valid: the
            // 15-character "012345678000190" becomes "012.345.678/0001-90".
            texto.insert(13, u'-');
            texto.insert(9, u'/');
            texto.insert(6, u'.');
            texto.insert(3, u'.');
        }
        return texto;
    }
    QString texto = CompletaTexto(sPfCNPJCPF, QStringLiteral("N"), 11);
    // Same right-to-left order: an 11-character "12345678901" becomes "123.456.789-01".
    texto.insert(9, u'-');
    texto.insert(6, u'.');
    texto.insert(3, u'.');
    return texto;
}

QString TdmFuncoesGerais::RetiraZeros(const QString &Codigo)
{
    // The last character always stays: "000" gives "0"; "" gives "".
    qsizetype inicio = 0;
    // Stopping one short of the end keeps a final zero: "0050" gives "50", and "0" stays "0".
    while (inicio < Codigo.size() - 1 && Codigo.at(inicio) == u'0')
        ++inicio;
    return Codigo.mid(inicio);
}

QString TdmFuncoesGerais::RetiraBarras(const QString &Codigo)
{
    return SemCaracter(Codigo, u'/');
}

QString TdmFuncoesGerais::RetiraEspacos(const QString &Codigo)
{
    return SemCaracter(Codigo, u' ');
}

QString TdmFuncoesGerais::RetiraPontos(const QString &Codigo)
{
    return SemCaracter(Codigo, u'.');
}

QString TdmFuncoesGerais::Retiratraco(const QString &Codigo)
{
    return SemCaracter(Codigo, u'-');
}
