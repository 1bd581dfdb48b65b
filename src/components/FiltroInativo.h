#pragma once

#include <QString>

#include <functional>

// Hides the rows flagged inactive (INATIVO_CONSULTAS = 'S') from a lookup's
// SELECT on maintenance screens: every table of the FROM list that has the
// column gets the condition that the column, read as 'N' when null, is not
// 'S'. The callers decide first whether the running screen is a maintenance
// screen (Aplica is for that case only) and run the catalog queries.
//
// Keywords are found on an upper-cased copy, as whole words outside quoted
// text, but the statement keeps its own letters, so literals and the rows
// they select are unchanged. The FROM list is read as a comma-separated
// list of a table and an optional alias (every entry gets its condition,
// with or without an alias); only table names that are plain identifiers
// are looked up, upper-cased, through the quoting helper. The statement's
// own WHERE condition is put in parentheses before the conditions are
// added, so that they hold for all of it.
class TFiltroInativo
{
public:
    enum TForma {
        // The record finder: a UNION before an entry's "," moves the list
        // on past the next FROM; conditions after the first join with
        // " AND (".
        fiLocalizador,
        // The lookup control: always past the ","; joins with " AND ( ".
        fiControle
    };
    enum TFamilia { fbNenhuma, fbFirebird, fbOracle, fbSqlServer };

    // Runs a catalog query; true when it gives a row. Its errors reach the
    // caller of Aplica.
    using TTemLinha = std::function<bool(const QString &consulta)>;

    static TFamilia Familia(const QString &BancoDados);
    // The catalog query that asks whether the table has the column; empty
    // for a kind outside the three families or a name that is not a plain
    // identifier (letters, digits, "_", "$", "#", ".").
    static QString ConsultaCatalogo(const QString &BancoDados, const QString &tabela);
    // The statement of the screen-type test for a menu entry.
    static QString ConsultaTipoTela(int menu);

    // The statement with the conditions added (unchanged when no table of
    // its FROM list has the column).
    static QString Aplica(const QString &sql, const QString &BancoDados, TForma forma,
                          const TTemLinha &temLinha);
};
