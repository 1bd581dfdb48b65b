/*
 * Turns the list and literal texts of the vehicle screens into checked SQL pieces. Le scans a list
 * one character at a time into a TLista and refuses anything malformed through Recusa, which
 * always raises std::invalid_argument. sql, Em and EmGrupos then write the parsed values back out,
 * not the text as it was received. LeLiteralData, FragmentoSeguro and NomeSql check the whole text
 * against regular expressions and answer with an invalid date or false instead of raising.
 */
#include "ListaSqlVeiculos.h"

#include "SqlQuote.h"
#include "TrevaskUtils.h"

#include <QRegularExpression>

#include <stdexcept>

namespace ListaSqlVeiculos
{

namespace
{

[[noreturn]] void Recusa(const QString &nome, const QString &lista)
{
    throw std::invalid_argument(
        QStringLiteral("Lista de %1 inválida: [%2]").arg(nome, lista).toStdString());
}

bool EhInteiro(const QString &t)
{
    static const QRegularExpression inteiro(QStringLiteral("^-?[0-9]+$"));
    return inteiro.match(t).hasMatch();
}

} // namespace

QString TLista::sql() const
{
    if (!texto)
        return valores.join(u',');
    QStringList q;
    for (const QString &v : valores)
        q << QuotedStr(v);
    return q.join(u',');
}

// Blank text gives an empty list with texto false. Traces: " 1, 2 " gives 1 and 2; "'a''b','c'"
// gives a'b and c with texto true; "1," fails on the empty item, "1 2" on the missing comma, and
// "'a" on the open quote.
TLista Le(const QString &lista, const QString &nome)
{
    TLista r;
    if (lista.trimmed().isEmpty())
        return r;
    bool haNumero = false;
    qsizetype i = 0;
    const qsizetype n = lista.size();
    for (;;) {
        while (i < n && lista[i].isSpace())
            ++i;
        if (i >= n)
            Recusa(nome, lista); // an empty item (a trailing comma)
        if (lista[i] == u'\'') {
            QString valor;
            ++i;
            bool fechado = false;
            while (i < n) {
                if (lista[i] == u'\'') {
                    if (i + 1 < n && lista[i + 1] == u'\'') {
                        valor += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    fechado = true;
                    break;
                }
                valor += lista[i++];
            }
            if (!fechado)
                Recusa(nome, lista);
            r.valores << valor;
            r.texto = true;
        } else {
            const qsizetype inicio = i;
            // An unquoted item ends at a comma or a blank, so "1-2" is read whole and then fails
            // the integer check.
            while (i < n && lista[i] != u',' && !lista[i].isSpace())
                ++i;
            const QString item = lista.mid(inicio, i - inicio);
            if (!EhInteiro(item))
                Recusa(nome, lista);
            r.valores << item;
            haNumero = true;
        }
        while (i < n && lista[i].isSpace())
            ++i;
        if (i >= n)
            break;
        if (lista[i] != u',')
            Recusa(nome, lista);
        ++i;
    }
    // Mixing is checked after the whole scan, so both "1,'a'" and "'a',1" are refused.
    if (haNumero && r.texto)
        Recusa(nome, lista);
    return r;
}

// The list is written as given: an empty one yields " IN ()", so it has to be kept out beforehand.
QString Em(const QString &campo, const TLista &lista, bool nao)
{
    return campo + (nao ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + lista.sql() +
           u')';
}

QString EmGrupos(const QString &campo, const TLista &lista, int grupo)
{
    // The check runs on the unquoted values, and the refusal names the field and the offending
    // value.
    if (lista.texto)
        for (const QString &v : lista.valores)
            if (v.contains(u','))
                Recusa(campo, v);
    return MontaClausulaIn(campo, lista.sql(), grupo, lista.texto);
}

QDate LeLiteralData(const QString &literal, const QString &banco)
{
    const QString t = literal.trimmed();
    // The database name is compared trimmed and without case. Oracle expects TO_DATE with a
    // dd/mm/yyyy text, and every other kind a quoted eight-digit yyyymmdd. A well-formed but
    // impossible day gives an invalid date.
    if (banco.trimmed().compare(QLatin1String("ORACLE"), Qt::CaseInsensitive) == 0) {
        static const QRegularExpression oracle(
            QStringLiteral("^TO_DATE\\('([0-9]{2}/[0-9]{2}/[0-9]{4})','DD/MM/YYYY'\\)$"),
            QRegularExpression::CaseInsensitiveOption);
        const auto m = oracle.match(t);
        return m.hasMatch() ? QDate::fromString(m.captured(1), QStringLiteral("dd/MM/yyyy"))
                            : QDate();
    }
    static const QRegularExpression outro(QStringLiteral("^'([0-9]{8})'$"));
    const auto m = outro.match(t);
    return m.hasMatch() ? QDate::fromString(m.captured(1), QStringLiteral("yyyyMMdd")) : QDate();
}

bool FragmentoSeguro(const QString &fragmento)
{
    // Examples: a.b passes and a.b.c does not; -1.5 passes and 1e5 does not; 'it''s' passes.
    static const QRegularExpression coluna(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    static const QRegularExpression texto(QStringLiteral("^'([^']|'')*'$"));
    const QString t = fragmento.trimmed();
    return coluna.match(t).hasMatch() || numero.match(t).hasMatch() || texto.match(t).hasMatch();
}

bool NomeSql(const QString &nome)
{
    // Unlike FragmentoSeguro, the name is not trimmed, so surrounding blanks fail.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}

} // namespace ListaSqlVeiculos
