#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The checked forms of the SQL pieces the vehicle stock reports receive from
// their screens as text. Each either gives a piece that can stand in a
// statement or raises std::invalid_argument with a Portuguese message, so
// no text from outside reaches the SQL as it came.
namespace ListaSqlVeiculos
{

// A list that stands inside an "in" list: whole numbers, or single-quoted
// texts (inner quotes doubled), comma-separated, blanks around allowed.
// Both kinds may not be mixed. `texto` tells which kind it was.
struct TLista {
    QStringList valores; // the numbers as written, the texts unquoted
    bool texto = false;
    bool vazia() const { return valores.isEmpty(); }
    // The values written again: numbers as they stand, texts through the
    // quoting helper; joined by ",".
    QString sql() const;
};

// `nome` names the list in the message.
TLista Le(const QString &lista, const QString &nome);

// "campo in (...)" of a non-empty list, or "campo not in (...)".
QString Em(const QString &campo, const TLista &lista, bool nao = false);

// The list's condition through MontaClausulaIn, in groups of `grupo`. Text
// values holding a comma are refused, as that helper splits at commas.
QString EmGrupos(const QString &campo, const TLista &lista, int grupo);

// A date literal of the database kind as DataPSql writes it; an invalid
// date when the text is no such literal.
QDate LeLiteralData(const QString &literal, const QString &banco);

// A fragment that stands for a value in a select list: a column reference
// (alias.column or column), a number, or a single-quoted text.
bool FragmentoSeguro(const QString &fragmento);

// A plain SQL name (letters, digits, underscore; not starting with a digit).
bool NomeSql(const QString &nome);

} // namespace ListaSqlVeiculos
