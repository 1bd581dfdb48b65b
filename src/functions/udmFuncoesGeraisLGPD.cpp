/*
 * Masks personal values for display, depending on the session brand. RetornaAnonimizado picks a
 * rule by field type and brand, handing phones to Telefone and VW-A CPFs to FormataCNPJCPF.
 * MascaraNomeLGPD, AjustaNomeClienteLGPD and AjustaPlacaLGPD are called directly, with
 * AjustaNomeClienteLGPD taking the brand as a parameter. EhVWA needs brand "VW" and brand type "A"
 * together.
 */
#include "udmFuncoesGerais.h"

#include "UAplicacao.h"

// Masking of personal values under the data-protection law, by the
// dealership's brand. Positions in the comments are 1-based. A value too
// short for its rule is masked whole, never shown more than a full one.

namespace
{

bool EhVWA()
{
    return Aplicacao->Marca() == QLatin1String("VW") &&
           Aplicacao->TipoMarca() == QLatin1String("A");
}

bool EhMitsSuzuki(const QString &marca)
{
    return marca == QLatin1String("MITS") || marca == QLatin1String("SUZU") ||
           marca == QLatin1String("SUZ");
}

QString SemCaracteres(QString texto, const QString &retirar)
{
    for (const QChar c : retirar)
        texto.remove(c);
    return texto;
}

// Characters n.. m of the text (1-based, inclusive); positions past the end
// add nothing.
QString Trecho(const QString &texto, int n, int m)
{
    return texto.mid(n - 1, m - n + 1);
}

// Empty text, or a value ending in "XX", gives an empty string. A leading "(" drops the first four
// characters, then brackets, hyphens and spaces go: "(11) 1234-5678" leaves "12345678". MITS, SUZU
// and SUZ show this as "XX34-56XX" and VW-A as "XXXX-5678"; nine digits "912345678" give
// "XXX34-56XX" or "XXXXX-5678". Other brands get the bare digits.
QString Telefone(const QString &valor, const QString &marca)
{
    if (valor.isEmpty() || valor.right(2) == QLatin1String("XX"))
        return QString();
    QString digitos = valor;
    if (digitos.startsWith(u'('))
        digitos = digitos.mid(4);
    digitos = SemCaracteres(digitos, QStringLiteral("()- "));
    const bool oito = digitos.size() == 8;
    if (EhMitsSuzuki(marca))
        return oito ? QStringLiteral("XX") + Trecho(digitos, 3, 4) + u'-' + Trecho(digitos, 5, 6) +
                          QStringLiteral("XX")
                    : QStringLiteral("XXX") + Trecho(digitos, 4, 5) + u'-' + Trecho(digitos, 6, 7) +
                          QStringLiteral("XX");
    if (EhVWA())
        return oito ? QStringLiteral("XXXX-") + Trecho(digitos, 5, 8)
                    : QStringLiteral("XXXXX-") + Trecho(digitos, 6, 9);
    return digitos;
}

} // namespace

// A zero or negative n returns the text unchanged.
QString TdmFuncoesGerais::RepeteCaractere(const QString &texto, int n, QChar c)
{
    return n > 0 ? texto + QString(n, c) : texto;
}

// Both sides are upper-cased, so counting 'a' in "Ana" gives 2.
int TdmFuncoesGerais::ContaOcorrenciasCaractere(QChar c, const QString &texto)
{
    int n = 0;
    for (const QChar x : texto)
        if (x.toUpper() == c.toUpper())
            ++n;
    return n;
}

QString TdmFuncoesGerais::RetornaAnonimizado(const QString &sPbInformacao,
                                             TTipoCampoAnonimizacao iPbTipo)
{
    const QString marca = Aplicacao->Marca();
    const QString &v = sPbInformacao;
    switch (iPbTipo) {
    case tcaEndereco:
        return EhVWA() ? QString() : v;
    // VW-A keeps the first word. LEAP keeps it plus the space and one more character, so "Ana
    // Souza" gives "Ana S". A name without a space comes back whole.
    case tcaNomes: {
        const qsizetype branco = v.indexOf(u' ');
        if (EhVWA())
            return branco < 0 ? v : v.left(branco);
        if (marca == QLatin1String("LEAP"))
            return branco < 0 ? v : v.left(branco + 2);
        return v;
    }
    case tcaCPF: {
        // Keeps digits only, left-padded with zeros to 11, and shows the first three and last two:
        // "123.456.789-01" becomes "123******01".
        if (EhMitsSuzuki(marca)) {
            QString t = SemCaracteres(v, QStringLiteral(".-/"));
            while (t.size() < 11)
                t.prepend(u'0');
            return t.left(3) + QString(6, u'*') + t.right(2);
        }
        if (marca == QLatin1String("LEAP")) {
            // The middle group and the check digits of a formatted CPF.
            QString t = v;
            // "123.456.789-01" becomes "123.***.789-**"; positions beyond a shorter text are
            // skipped.
            for (const int pos : {5, 6, 7, 13, 14})
                if (pos <= t.size())
                    t[pos - 1] = u'*';
            return t;
        }
        if (EhVWA()) {
            const QString t = SemCaracteres(v, QStringLiteral(".-/"));
            // An 11-digit CPF gives seven X's and its last four digits before FormataCNPJCPF lays
            // it out.
            return FormataCNPJCPF(RepeteCaractere(QString(), int(t.size()) - 4, u'X') + t.right(4));
        }
        return v;
    }
    case tcaFoneCelular:
        return Telefone(v, marca);
    case tcaPlacaVeiculo: {
        if (!EhVWA() && marca != QLatin1String("LEAP"))
            return v;
        const QString t = SemCaracteres(v, QStringLiteral("- "));
        // "ABC-1234" becomes "***-1234"; if fewer than four characters remain, all are starred.
        if (t.size() < 4)
            return QString(t.size(), u'*');
        return QString(t.size() - 4, u'*') + u'-' + t.right(4);
    }
    case tcaChassi:
        // For MITS, SUZU and SUZ, a 17-character chassis keeps its first two and its 15th and 16th
        // characters and stars the rest. Brand VW, of any type, shows it whole; every other brand
        // gets an empty string.
        if (EhMitsSuzuki(marca)) {
            if (v.size() < 16)
                return QString(v.size(), u'*');
            return v.left(2) + QString(12, u'*') + Trecho(v, 15, 16) + u'*';
        }
        if (marca == QLatin1String("VW"))
            return v;
        return QString();
    }
    return v;
}

// Keeps the first word and its space, then stars ASCII letters and digits, copies anything else,
// and stops once r holds three stars: "Ana Li Reis" gives "Ana ** *". A star already in the first
// word counts toward the three.
QString TdmFuncoesGerais::MascaraNomeLGPD(const QString &nome)
{
    const qsizetype branco = nome.indexOf(u' ');
    if (branco < 0)
        return nome;
    QString r = nome.left(branco + 1);
    for (qsizetype i = branco + 1; i < nome.size() && ContaOcorrenciasCaractere(u'*', r) < 3; ++i) {
        const QChar c = nome.at(i);
        const bool mascara =
            (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        r += mascara ? QChar(u'*') : c;
    }
    return r;
}

// AUDI uses MascaraNomeLGPD. Every other brand gets the first word after any leading spaces, and
// MBB adds the initial of the last word, so "Maria da Silva" gives "Maria S.".
QString TdmFuncoesGerais::AjustaNomeClienteLGPD(const QString &pNome, const QString &sLcMarca)
{
    if (sLcMarca == QLatin1String("AUDI"))
        return MascaraNomeLGPD(pNome);
    qsizetype inicio = 0;
    while (inicio < pNome.size() && pNome.at(inicio) == u' ')
        ++inicio;
    const qsizetype fim = pNome.indexOf(u' ', inicio);
    const QString primeira = fim < 0 ? pNome.mid(inicio) : pNome.mid(inicio, fim - inicio);
    if (sLcMarca == QLatin1String("MBB")) {
        QString semFinais = pNome;
        while (semFinais.endsWith(u' '))
            semFinais.chop(1);
        const qsizetype ultimo = semFinais.lastIndexOf(u' ');
        if (ultimo >= 0)
            return primeira + u' ' + semFinais.mid(ultimo + 1, 1) + u'.';
    }
    return primeira;
}

// Stars every character except the last four, hyphen included: "ABC-1234" gives "****1234". Four
// or fewer characters come back unchanged.
QString TdmFuncoesGerais::AjustaPlacaLGPD(const QString &Placa)
{
    QString r = Placa;
    for (qsizetype i = 0; i < r.size() - 4; ++i)
        r[i] = u'*';
    return r;
}
