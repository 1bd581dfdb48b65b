#pragma once

#include <QString>

#include <optional>
#include <vector>

// A statement with its literal values taken out. Screens send the same
// INSERT, UPDATE, DELETE or query again and again with other values written
// in the text (one statement per row of a copy, the rows of another
// invoice); their shape, the text with a numbered parameter (?1, ?2, ...) in
// place of each literal, repeats, so its translation and its prepared
// statement can be kept and the values bound.
//
// Only statements whose literals read the same as bound values are shaped:
// they begin with SELECT, INSERT, UPDATE or DELETE (the rows of a copy may
// come from a query over DUAL) and hold no ORDER BY or GROUP BY (where 1
// names a column), no WITH, no window, no RETURNING, no parameter of their
// own and no second statement. (A query's column names may come from its
// literals: whoever keeps a query's shape compares its columns too.) A
// literal where SQLite takes no parameter (an alias, a type's size) leaves
// the statement to the ordinary way when it is prepared. The empty text ''
// stays in the shape (the dialect reads it as null), and so do an integer of
// more than 18 digits, a real zero, and a text in a table's place (after
// INTO, UPDATE, FROM, JOIN or a dot), which SQLite reads as the table's
// name.
struct SqlShape {
    enum class Kind : char { Text = 'T', Integer = 'I', Real = 'R' };
    struct Literal {
        Kind kind = Kind::Text;
        // As written: a text literal with its quotes and doubled quotes.
        QString text;
    };

    // The statement with ?1, ?2, ... in place of its literals.
    QString text;
    // The text and the literals' kinds: statements of one key share their
    // translation and their prepared statement.
    QString key;
    std::vector<Literal> literals;
    // It begins with SELECT.
    bool query = false;

    // Nothing when the statement is not one that is shaped.
    static std::optional<SqlShape> of(const QString &sql);

    // `shaped`, a text in which ?1, ?2, ... stand for `literals`, with each
    // parameter replaced by its literal as written. Parameters inside quotes
    // or comments are text, not parameters, and stay.
    static QString fill(const QString &shaped, const std::vector<Literal> &literals);

    // `shaped` with the parameter of each real literal wrapped in a call of
    // `function`, which reads the literal's text as SQLite reads a number
    // written in a statement (a bound double could differ in the last bit).
    static QString wrapReals(const QString &shaped, const std::vector<Literal> &literals,
                             const QString &function);

    // The value a text literal stands for: without its quotes, '' read as '.
    static QString textValue(const Literal &literal);
};
