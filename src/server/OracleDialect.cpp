/*
 * Rewrites a statement in the client's SQL dialect into text SQLite can run, and reports the names
 * and kinds of a query's result columns. The tokens become a tree in which parentheses and CASE
 * ... END blocks are single nodes; a join-view UPDATE is first rewritten as text and then
 * translated afresh. A type-free pass rewrites tokens in place. A Translator then walks the
 * statement according to its first word, keeping a scope of tables whose columns come from the
 * catalog callback, so it can tell dates, numbers and text apart and choose the date forms of
 * TRUNC, ROUND and TO_CHAR and OMBRIL_CONCAT calls for ||. Rewrites are held in each node's out
 * and suffix, or in Seq nodes that take the place of moved ones so positions stay put, and the
 * tree is written back with every token's own trivia.
 */
#include "OracleDialect.h"

#include "SqlTokenizer.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstddef>

namespace
{

using Kind = OracleDialect::Kind;

// The statement as a tree: parenthesised groups and CASE ... END blocks hold
// their contents, so that an expression's operands are whole nodes.
struct Node {
    // Tok is one token, Group a parenthesised list, Case a CASE ... END block. Seq has no
    // delimiters of its own and is made only by concatenation: it either holds a rebuilt run or is
    // left empty where nodes were moved out, so later positions in the vector keep their indices.
    enum Type { Tok, Group, Case, Seq };
    Type type = Tok;
    SqlToken tok;                   // the token; the "(" of a Group; the CASE of a Case
    // Rewrites set out instead of changing tok, so headings, kinds and name checks still read the
    // text as written, while writeNode emits the new text after the token's own trivia.
    QString out;                    // replaces tok.text on output when not null
    // Holds text added by nullsOrder and roundedCast; writeNode appends it after the whole node,
    // past a group's closing parenthesis.
    QString suffix;                 // written after the node
    std::vector<Node> kids;         // Group, Case and Seq contents
    SqlToken close;                 // the ")" of a Group; the END of a Case
    // Set by subqueries and from, so that primaryKind takes a subquery's kind from here instead of
    // translating it again.
    bool isQuery = false;           // a Group holding a subquery
    Kind queryKind = Kind::Unknown; // its first column
};

using View = std::vector<Node *>;

// Generated tokens have no trivia, so they are written flush against whatever precedes them; a
// caller that wants a blank adds it, as orderedAggregate does for its flags.
Node tokenNode(SqlToken::Kind kind, const QString &text)
{
    Node n;
    n.tok = {kind, text, {}};
    return n;
}

// Synthetic parentheses with no trivia, so after a generated function name the call is written as
// NAME(...) with no gap.
Node groupNode(std::vector<Node> kids)
{
    Node g;
    g.type = Node::Group;
    g.tok = {SqlToken::OpenParen, QStringLiteral("("), {}};
    g.close = {SqlToken::CloseParen, QStringLiteral(")"), {}};
    g.kids = std::move(kids);
    return g;
}

// Deeper nesting than SQLite's own parser takes is left to it to refuse; the
// limit keeps the recursion here bounded whatever the text.
constexpr int MaxNesting = 200;

// Turns the token list into nested nodes, advancing i. closer says what ends this level: 0 the End
// token (top level), 1 a ")" (Group), 2 the word END (Case); the closing token is stored in
// closeTok and consumed. False means unbalanced text: a ")" where no Group is open (also inside a
// CASE), an End token before the expected closer, or nesting past MaxNesting. The End token is
// never put in the tree.
bool build(const std::vector<SqlToken> &t, size_t &i, std::vector<Node> &out, int closer,
           SqlToken *closeTok, int depth = 0)
{
    if (depth > MaxNesting)
        return false;
    while (i < t.size()) {
        const SqlToken &tk = t[i];
        // Reaching End, or running out of tokens below, succeeds only at top level; i stays on the
        // End token.
        if (tk.kind == SqlToken::End)
            return closer == 0;
        if (tk.kind == SqlToken::CloseParen) {
            if (closer != 1)
                return false;
            *closeTok = tk;
            ++i;
            return true;
        }
        // END closes only a Case; at top level or inside parentheses it stays an ordinary word. A
        // nested CASE opens its own level, so the inner END closes that level first.
        if (closer == 2 && tk.isWord(u"END")) {
            *closeTok = tk;
            ++i;
            return true;
        }
        // Groups and CASE blocks recurse one level deeper; a failure anywhere below fails the
        // whole build.
        if (tk.kind == SqlToken::OpenParen || tk.isWord(u"CASE")) {
            Node g;
            g.type = tk.kind == SqlToken::OpenParen ? Node::Group : Node::Case;
            g.tok = tk;
            ++i;
            if (!build(t, i, g.kids, g.type == Node::Group ? 1 : 2, &g.close, depth + 1))
                return false;
            out.push_back(std::move(g));
            continue;
        }
        Node n;
        n.tok = tk;
        out.push_back(std::move(n));
        ++i;
    }
    return closer == 0;
}

// Writes the tree back as text: each token's trivia goes before its text (or its out), a group's
// contents go between its open and close tokens, and suffix follows the node. A Seq adds only its
// children, so an empty Seq with no suffix writes nothing.
void writeNode(const Node &n, QString &s)
{
    switch (n.type) {
    case Node::Tok:
        s += n.tok.trivia + (n.out.isNull() ? n.tok.text : n.out);
        break;
    case Node::Group:
    case Node::Case:
        s += n.tok.trivia + n.tok.text;
        for (const Node &k : n.kids)
            writeNode(k, s);
        s += n.close.trivia + n.close.text;
        break;
    case Node::Seq:
        for (const Node &k : n.kids)
            writeNode(k, s);
        break;
    }
    s += n.suffix;
}

// Lists the non-Seq nodes of seq[b, e) in order. Seq nodes are opened, so a view sees a rebuilt
// run as its parts and skips empty ones. Views hold pointers into the vectors and stay valid only
// while those vectors are not resized.
void flattenInto(std::vector<Node> &seq, size_t b, size_t e, View &v)
{
    for (size_t i = b; i < e; ++i) {
        if (seq[i].type == Node::Seq)
            flattenInto(seq[i].kids, 0, seq[i].kids.size(), v);
        else
            v.push_back(&seq[i]);
    }
}

View flatten(std::vector<Node> &seq, size_t b, size_t e)
{
    View v;
    flattenInto(seq, b, e, v);
    return v;
}

// Finds the token that carries a node's leading trivia: a token's own, the "(" of a Group, the
// CASE of a Case, or the first token inside a Seq. Gives null for an empty Seq.
SqlToken *firstToken(Node &n)
{
    if (n.type != Node::Seq)
        return &n.tok;
    return n.kids.empty() ? nullptr : firstToken(n.kids.front());
}

// Words that end or join expressions, so isName, alias detection and primaryEnd never take them as
// names. Words missing from the set, such as NULL or SYSDATE, pass as names.
const QSet<QString> &keywords()
{
    static const QSet<QString> k = {
        u"SELECT"_qs,  u"FROM"_qs,     u"WHERE"_qs,     u"GROUP"_qs,  u"HAVING"_qs, u"ORDER"_qs,
        u"BY"_qs,      u"UNION"_qs,    u"INTERSECT"_qs, u"EXCEPT"_qs, u"MINUS"_qs,  u"ON"_qs,
        u"USING"_qs,   u"JOIN"_qs,     u"INNER"_qs,     u"LEFT"_qs,   u"RIGHT"_qs,  u"FULL"_qs,
        u"OUTER"_qs,   u"CROSS"_qs,    u"NATURAL"_qs,   u"AS"_qs,     u"AND"_qs,    u"OR"_qs,
        u"NOT"_qs,     u"IS"_qs,       u"IN"_qs,        u"LIKE"_qs,   u"GLOB"_qs,   u"BETWEEN"_qs,
        u"ESCAPE"_qs,  u"CASE"_qs,     u"WHEN"_qs,      u"THEN"_qs,   u"ELSE"_qs,   u"END"_qs,
        u"SET"_qs,     u"VALUES"_qs,   u"INTO"_qs,      u"LIMIT"_qs,  u"OFFSET"_qs, u"WITH"_qs,
        u"CONNECT"_qs, u"START"_qs,    u"ASC"_qs,       u"DESC"_qs,   u"NULLS"_qs,  u"EXISTS"_qs,
        u"COLLATE"_qs, u"DISTINCT"_qs, u"ALL"_qs,       u"UNIQUE"_qs, u"FOR"_qs,    u"PRIOR"_qs,
    };
    return k;
}

bool isTok(const Node *n, SqlToken::Kind k)
{
    return n->type == Node::Tok && n->tok.kind == k;
}

bool isWord(const Node *n, QStringView w)
{
    return n->type == Node::Tok && n->tok.isWord(w);
}

bool isOp(const Node *n, QStringView op)
{
    return n->type == Node::Tok && n->tok.isOperator(op);
}

// Compares upper-cased text, so select, Select and SELECT are all keywords; quoted names never
// are.
bool isKeyword(const Node *n)
{
    return isTok(n, SqlToken::Word) && keywords().contains(n->tok.upper());
}

bool isName(const Node *n)
{
    return (isTok(n, SqlToken::Word) && !isKeyword(n)) || isTok(n, SqlToken::QuotedName);
}

// A name as the dialect folds it: unquoted names in upper case, quoted
// ones ("x", [x] or `x`) as written inside their quotes.
QString nameOf(const Node *n)
{
    // Example: emp and Emp both give EMP.
    if (isTok(n, SqlToken::QuotedName))
        return n->tok.name();
    return n->tok.upper();
}

// In a table's place SQLite also reads a 'text' as the name it spells
// (from 'T', insert into main.'T'), as written inside its quotes.
bool isTableName(const Node *n)
{
    return isName(n) || isTok(n, SqlToken::String);
}

QString tableNameOf(const Node *n)
{
    return isTok(n, SqlToken::String) ? n->tok.tableName() : nameOf(n);
}

// A Group whose first node is SELECT or WITH holds a subquery; any other Group is a parenthesised
// expression, an argument list or a join.
bool startsQuery(const std::vector<Node> &kids)
{
    return !kids.empty() && (isWord(&kids[0], u"SELECT") || isWord(&kids[0], u"WITH"));
}

// Any of these in an expression makes kindOf read the expression as a truth value of kind Number.
bool isComparison(const Node *n)
{
    static const QSet<QString> ops = {u"="_qs, u"=="_qs, u"<>"_qs, u"!="_qs,
                                      u"<"_qs, u">"_qs,  u"<="_qs, u">="_qs};
    return n->type == Node::Tok && n->tok.kind == SqlToken::Operator && ops.contains(n->tok.text);
}

// Words that only separate items in a FROM list: from skips them, and they end an ON condition.
bool isJoinWord(const Node *n)
{
    static const QSet<QString> w = {u"NATURAL"_qs, u"LEFT"_qs,  u"RIGHT"_qs, u"FULL"_qs,
                                    u"INNER"_qs,   u"OUTER"_qs, u"CROSS"_qs, u"JOIN"_qs};
    return isTok(n, SqlToken::Word) && w.contains(n->tok.upper());
}

// Maps a declared type to a kind by substring, checking date, then number, then text.
// 'TIMESTAMP(6)' gives DateTime, 'NUMBER(10,2)' Number through NUM, 'VARCHAR2(30)' Text through
// CHAR, and 'BLOB' Unknown.
Kind kindOfDeclaredType(const QString &declared)
{
    const QString t = declared.toUpper();
    if (OracleDialect::isDateType(t))
        return Kind::DateTime;
    for (const char *s : {"INT", "NUM", "DEC", "REAL", "FLOA", "DOUB"})
        if (t.contains(QLatin1StringView(s)))
            return Kind::Number;
    for (const char *s : {"CHAR", "CLOB", "TEXT"})
        if (t.contains(QLatin1StringView(s)))
            return Kind::Text;
    return Kind::Unknown;
}

// Returns the first kind that is not Unknown; if all are Unknown, returns Unknown.
Kind firstKnown(std::initializer_list<Kind> kinds)
{
    for (Kind k : kinds)
        if (k != Kind::Unknown)
            return k;
    return Kind::Unknown;
}

// Dates and numbers under + and -: date ± number is a date, date - date a
// number of days.
Kind foldKind(Kind a, const QString &op, Kind b)
{
    // || gives Text whatever its operands are. Traced: DateTime + Number is DateTime, DateTime -
    // Number DateTime, DateTime - DateTime Number, Number - DateTime Number, Unknown + Number
    // Number; two Unknowns stay Unknown.
    if (op == u"||")
        return Kind::Text;
    if (a == Kind::Unknown && b == Kind::Unknown)
        return Kind::Unknown;
    if (op == u"+")
        return a == Kind::DateTime || b == Kind::DateTime ? Kind::DateTime : Kind::Number;
    if (a == Kind::DateTime)
        return b == Kind::DateTime ? Kind::Number : Kind::DateTime;
    return Kind::Number;
}

// An additive run: terms joined by + - ||, each term factors joined by * / %.
struct Term {
    // A term as the half-open range [b, e) of view positions.
    int b = 0;
    int e = 0;
    bool compound = false; // holds * / % or a sign
};
// A run over view positions [b, e). ops[k] is the position of the operator between terms[k] and
// terms[k+1], so ops has one entry fewer than terms.
struct Run {
    int b = 0;
    int e = 0;
    std::vector<Term> terms;
    std::vector<int> ops; // positions of the operators between terms
};

// Gives the position just past the primary that starts at i, or -1 when none starts there (a
// keyword, an operator, a Seq, or i at e). A name may be followed by .name or .* links, and a
// Group right after the chain makes it a call, except after ".*". Examples: [NVL, (...)] gives i +
// 2, [s, ., t, ., c] gives i + 5, and [t, ., *] gives i + 3.
int primaryEnd(const View &v, int i, int e)
{
    if (i >= e)
        return -1;
    const Node *n = v[i];
    if (n->type == Node::Group || n->type == Node::Case)
        return i + 1;
    if (n->type != Node::Tok)
        return -1;
    switch (n->tok.kind) {
    case SqlToken::Number:
    case SqlToken::String:
    case SqlToken::Parameter:
        return i + 1;
    case SqlToken::Word:
        if (isKeyword(n))
            return -1;
        [[fallthrough]];
    case SqlToken::QuotedName: {
        int j = i + 1;
        while (j + 1 < e && isTok(v[j], SqlToken::Dot) &&
               (isTok(v[j + 1], SqlToken::Word) || isTok(v[j + 1], SqlToken::QuotedName) ||
                isOp(v[j + 1], u"*")))
            j += 2;
        if (j < e && v[j]->type == Node::Group && !isOp(v[j - 1], u"*"))
            ++j; // a call
        return j;
    }
    default:
        return -1;
    }
}

// Reads the longest additive run that starts at i. Signs, a primary, and further factors after * /
// % make a term; + - || between terms make the run. It stops at the first node that continues
// neither, so r.e may fall short of e. It gives nullopt when a term lacks its primary, as at a
// keyword or after a trailing operator. Example: [a, ||, 'x', *, 2] gives terms [0, 1) and [2, 5),
// the second compound, with ops {1}.
std::optional<Run> parseRun(const View &v, int i, int e)
{
    Run r;
    r.b = i;
    while (true) {
        Term t;
        t.b = i;
        while (true) {
            int j = i;
            // Leading signs such as -d or +1 make the term compound, so termKind reads it as
            // Number.
            while (j < e && (isOp(v[j], u"-") || isOp(v[j], u"+"))) {
                ++j;
                t.compound = true;
            }
            const int end = primaryEnd(v, j, e);
            if (end < 0)
                return std::nullopt;
            i = end;
            if (i < e && (isOp(v[i], u"*") || isOp(v[i], u"/") || isOp(v[i], u"%"))) {
                t.compound = true;
                ++i;
                continue;
            }
            break;
        }
        t.e = i;
        r.terms.push_back(t);
        // A + or - after a complete term joins two terms; only a + or - before a primary is a
        // sign.
        if (i < e && (isOp(v[i], u"+") || isOp(v[i], u"-") || isOp(v[i], u"||"))) {
            r.ops.push_back(i);
            ++i;
            continue;
        }
        break;
    }
    r.e = i;
    return r;
}

// Splits a call's flattened contents at commas. Nested groups are single nodes, so only top-level
// commas split. f() gives no arguments, f(a) one, and f(a,) two, the second empty.
std::vector<View> splitArgs(Node &group)
{
    std::vector<View> args;
    View cur;
    for (Node *n : flatten(group.kids, 0, group.kids.size())) {
        if (isTok(n, SqlToken::Comma)) {
            args.push_back(std::move(cur));
            cur.clear();
        } else {
            cur.push_back(n);
        }
    }
    if (!cur.empty() || !args.empty())
        args.push_back(std::move(cur));
    return args;
}

// How the dialect heads a column without alias: a column keeps its name, an
// expression its text in upper case without blanks (quoted text unchanged).
void headingInto(const Node &n, QString &s)
{
    // Example: nvl(a, 0) + b heads as NVL(A,0)+B. Trivia is dropped and out is ignored, so the
    // heading shows the text as written, not rewrites such as "* 1.0 /".
    switch (n.type) {
    case Node::Tok:
        s += n.tok.kind == SqlToken::Word || n.tok.kind == SqlToken::String ? n.tok.upper()
                                                                            : n.tok.text;
        break;
    case Node::Group:
    case Node::Case:
        s += n.type == Node::Case ? u"CASE"_qs : u"("_qs;
        for (const Node &k : n.kids)
            headingInto(k, s);
        s += n.type == Node::Case ? u"END"_qs : u")"_qs;
        break;
    case Node::Seq:
        for (const Node &k : n.kids)
            headingInto(k, s);
        break;
    }
}

// name is compared with nameOf results, which is why catalog column names are stored upper-cased.
struct Column {
    QString name;
    Kind kind = Kind::Unknown;
};

// One table or subquery in a FROM list. known is false when the catalog lacks the table or a
// subquery's columns were incomplete; columns is then empty or partial.
struct FromItem {
    QString table;
    QString alias;
    std::vector<Column> columns;
    bool known = false;
};

// Tables visible at one query level. outer links to the enclosing query's scope, so correlated
// names resolve outward.
struct Scope {
    std::vector<FromItem> items;
    const Scope *outer = nullptr;
};

// complete turns false when the member is not a SELECT, or when a * or t.* covers an unknown item
// or matches none.
struct QueryInfo {
    std::vector<Column> columns;
    bool complete = false;
};

// Infers kinds and rewrites the tree in place for one statement. query splits compounds and hands
// each member to select, which builds a Scope from the FROM list before it reads the select list
// and the clauses. range rewrites one expression range and recurses through subqueries and groups.
// Table columns come from the catalog callback through a cache kept per instance.
class Translator
{
public:
    explicit Translator(const OracleDialect::Catalog &catalog) : m_catalog(catalog) {}

    QueryInfo query(std::vector<Node> &seq, int b, int e, const Scope *outer);
    void range(std::vector<Node> &seq, int b, int e, const Scope *scope);
    void tableScope(std::vector<Node> &seq, int &i, int e, Scope &scope);

private:
    QueryInfo select(std::vector<Node> &seq, int b, int e, const Scope *outer);
    void from(std::vector<Node> &seq, int b, int e, Scope &scope, const Scope *outer);
    void subqueries(std::vector<Node> &seq, int b, int e, const Scope *scope);
    void concatenation(std::vector<Node> &seq, int b, int e, const Scope *scope);
    void nullsOrder(std::vector<Node> &seq, int b, int e);
    void orderBySelectNames(std::vector<Node> &seq, int b, int e,
                            const std::vector<Column> &columns, const std::vector<int> &naming);
    FromItem tableItem(const QString &name);

    Kind kindOf(const View &v, int b, int e, const Scope *scope);
    Kind termKind(const View &v, const Term &t, const Scope *scope);
    Kind primaryKind(const View &v, int b, int e, const Scope *scope);
    Kind callKind(const QString &name, Node &args, const Scope *scope);
    Kind caseKind(Node &c, const Scope *scope);
    Kind columnKind(const QString &qualifier, const QString &name, const Scope *scope);
    Kind argKind(const View &arg, const Scope *scope);

    const OracleDialect::Catalog &m_catalog;
    // Keyed by table name. A nullopt entry records a table the catalog did not know, so each name
    // is asked for at most once per Translator.
    QHash<QString, std::optional<std::vector<Column>>> m_tables;
};

// Makes an item for a table name with no alias. If the catalog callable is empty or misses the
// name, known stays false. Column names are upper-cased so that unquoted names in the statement
// match them.
FromItem Translator::tableItem(const QString &name)
{
    FromItem item;
    item.table = name;
    auto it = m_tables.find(name);
    if (it == m_tables.end()) {
        std::optional<std::vector<Column>> cols;
        if (m_catalog) {
            if (const auto found = m_catalog(name)) {
                cols.emplace();
                for (const auto &c : *found)
                    cols->push_back({c.name.toUpper(), kindOfDeclaredType(c.declaredType)});
            }
        }
        it = m_tables.insert(name, cols);
    }
    if (*it) {
        item.columns = **it;
        item.known = true;
    }
    return item;
}

// Searches from the innermost scope outward. An unqualified name takes the first item in the
// nearest scope that has a column of that name. A qualified name looks only at items whose alias,
// or whose table name when there is no alias, equals the qualifier; the first such item decides,
// and if it lacks the column the result is Unknown without searching further out.
Kind Translator::columnKind(const QString &qualifier, const QString &name, const Scope *scope)
{
    for (const Scope *s = scope; s; s = s->outer) {
        for (const FromItem &item : s->items) {
            if (!qualifier.isEmpty() &&
                qualifier != (item.alias.isEmpty() ? item.table : item.alias))
                continue;
            for (const Column &c : item.columns)
                if (c.name == name)
                    return c.kind;
            if (!qualifier.isEmpty())
                return Kind::Unknown;
        }
    }
    return Kind::Unknown;
}

// Skips DISTINCT and ALL so that COUNT(DISTINCT x) or MAX(ALL d) read the expression itself.
Kind Translator::argKind(const View &arg, const Scope *scope)
{
    int b = 0;
    while (b < int(arg.size()) && (isWord(arg[b], u"DISTINCT") || isWord(arg[b], u"ALL")))
        ++b;
    return kindOf(arg, b, int(arg.size()), scope);
}

// Gives a call's result kind from its upper-cased name: the fixed lists come first, then rules
// that look at the arguments. Names outside all of these give Unknown.
Kind Translator::callKind(const QString &name, Node &group, const Scope *scope)
{
    static const QSet<QString> dates = {u"SYSDATE"_qs,      u"SYSTIMESTAMP"_qs, u"TO_DATE"_qs,
                                        u"TO_TIMESTAMP"_qs, u"ADD_MONTHS"_qs,   u"LAST_DAY"_qs,
                                        u"NEXT_DAY"_qs};
    static const QSet<QString> texts = {u"TO_CHAR"_qs,       u"OMBRIL_TO_CHAR_DATA"_qs,
                                        u"OMBRIL_CONCAT"_qs, u"SUBSTR"_qs,
                                        u"SUBSTRING"_qs,     u"LPAD"_qs,
                                        u"RPAD"_qs,          u"UPPER"_qs,
                                        u"LOWER"_qs,         u"TRIM"_qs,
                                        u"LTRIM"_qs,         u"RTRIM"_qs,
                                        u"REPLACE"_qs,       u"CONCAT"_qs,
                                        u"INITCAP"_qs,       u"CHR"_qs,
                                        u"GROUP_CONCAT"_qs,  u"LISTAGG"_qs};
    static const QSet<QString> numbers = {
        u"TO_NUMBER"_qs, u"LENGTH"_qs, u"INSTR"_qs,          u"COUNT"_qs, u"SUM"_qs,  u"AVG"_qs,
        u"MOD"_qs,       u"ABS"_qs,    u"MONTHS_BETWEEN"_qs, u"FLOOR"_qs, u"CEIL"_qs, u"SIGN"_qs,
        u"POWER"_qs,     u"SQRT"_qs};
    if (dates.contains(name))
        return Kind::DateTime;
    if (texts.contains(name))
        return Kind::Text;
    if (numbers.contains(name))
        return Kind::Number;
    const std::vector<View> args = splitArgs(group);
    if (name == u"TRUNC" || name == u"ROUND") {
        if (args.empty())
            return Kind::Unknown;
        // A single string as the second argument is a date format model, so TRUNC(d, 'MM') is a
        // date even when d's kind is unknown. TRUNC(n, 2) follows its first argument and gives
        // Number unless that argument is a date.
        if (args.size() >= 2 && args[1].size() == 1 && isTok(args[1][0], SqlToken::String))
            return Kind::DateTime;
        return argKind(args[0], scope) == Kind::DateTime ? Kind::DateTime : Kind::Number;
    }
    // These return one of their arguments, so the first argument with a known kind decides: NVL(c,
    // SYSDATE) is DateTime when c is unknown.
    if (name == u"NVL" || name == u"COALESCE" || name == u"IFNULL" || name == u"GREATEST" ||
        name == u"LEAST" || name == u"MAX" || name == u"MIN") {
        for (const View &a : args) {
            const Kind k = argKind(a, scope);
            if (k != Kind::Unknown)
                return k;
        }
        return Kind::Unknown;
    }
    // Only the second and third arguments can be returned, so only they count; fewer than three
    // arguments give Unknown.
    if (name == u"NVL2") {
        if (args.size() < 3)
            return Kind::Unknown;
        return firstKnown({argKind(args[1], scope), argKind(args[2], scope)});
    }
    // DECODE(x, s1, r1, s2, r2, d) has its results at positions 2, 4, ..., and a default at the
    // end when the count is even and at least 4. Example: DECODE(x, 1, c, d) with c unknown checks
    // position 2, then takes d.
    if (name == u"DECODE") {
        for (size_t i = 2; i < args.size(); i += 2) {
            const Kind k = argKind(args[i], scope);
            if (k != Kind::Unknown)
                return k;
        }
        if (args.size() >= 4 && args.size() % 2 == 0)
            return argKind(args.back(), scope);
        return Kind::Unknown;
    }
    // Reads the type word after AS. Only that first word's text is matched, so CAST(x AS
    // NUMBER(10,2)) gives Number from NUMBER.
    if (name == u"CAST" && !args.empty()) {
        const View &a = args[0];
        for (size_t i = 0; i + 1 < a.size(); ++i) {
            if (isWord(a[i], u"AS"))
                return kindOfDeclaredType(a[i + 1]->tok.text) == Kind::Unknown
                           ? Kind::Unknown
                           : kindOfDeclaredType(a[i + 1]->tok.text);
        }
    }
    return Kind::Unknown;
}

// Takes the kind of the first THEN or ELSE result whose kind is known. Each result runs to the
// next WHEN or ELSE at this level, and END is held in close, so the last result runs to the end of
// the kids. A nested CASE is one node, so its own WHEN and ELSE do not cut the outer result.
Kind Translator::caseKind(Node &c, const Scope *scope)
{
    const View v = flatten(c.kids, 0, c.kids.size());
    Kind found = Kind::Unknown;
    for (int i = 0; i < int(v.size()) && found == Kind::Unknown; ++i) {
        if (!isWord(v[i], u"THEN") && !isWord(v[i], u"ELSE"))
            continue;
        int j = i + 1;
        while (j < int(v.size()) && !isWord(v[j], u"WHEN") && !isWord(v[j], u"ELSE"))
            ++j;
        found = kindOf(v, i + 1, j, scope);
    }
    return found;
}

// Gives the kind of one primary v[b, e), as primaryEnd bounds it. It reads tok, not out, so
// SYSDATE keeps its kind after tokensPass writes it as a call, and a renamed LISTAGG is still
// looked up as LISTAGG.
Kind Translator::primaryKind(const View &v, int b, int e, const Scope *scope)
{
    Node *n = v[b];
    if (n->type == Node::Group) {
        // A subquery's kind was stored earlier by subqueries or from; any other group takes the
        // kind of what it holds.
        if (n->isQuery)
            return n->queryKind;
        const View inner = flatten(n->kids, 0, n->kids.size());
        return kindOf(inner, 0, int(inner.size()), scope);
    }
    if (n->type == Node::Case)
        return caseKind(*n, scope);
    switch (n->tok.kind) {
    case SqlToken::String:
        return Kind::Text;
    case SqlToken::Number:
        return Kind::Number;
    case SqlToken::Word:
    case SqlToken::QuotedName: {
        // In a call the name is the node right before the group, so s.f(x) is looked up as F.
        if (e - b >= 2 && v[e - 1]->type == Node::Group)
            return callKind(nameOf(v[e - 2]), *v[e - 1], scope);
        if (e - b == 1) {
            const QString w = nameOf(n);
            if (isTok(n, SqlToken::Word) && (w == u"SYSDATE" || w == u"SYSTIMESTAMP" ||
                                             w == u"CURRENT_DATE" || w == u"CURRENT_TIMESTAMP"))
                return Kind::DateTime;
            if (isWord(n, u"NULL"))
                return Kind::Unknown;
            return columnKind(QString(), w, scope);
        }
        // a.b or s.a.b: the last two names
        return columnKind(nameOf(v[e - 3]), nameOf(v[e - 1]), scope);
    }
    default:
        return Kind::Unknown;
    }
}

// Any sign or * / % makes the term a number whatever its factors: -d and d * 2 are both Number.
Kind Translator::termKind(const View &v, const Term &t, const Scope *scope)
{
    if (t.compound)
        return Kind::Number;
    return primaryKind(v, t.b, t.e, scope);
}

// A comparison or logic word anywhere in the range makes the whole a truth value of kind Number,
// before any parsing. Otherwise the run from b is folded left to right, and anything after it is
// ignored. Example: d + 1 || 'x' with d a date is (DateTime + Number = DateTime) || Text, which
// gives Text.
Kind Translator::kindOf(const View &v, int b, int e, const Scope *scope)
{
    if (b >= e)
        return Kind::Unknown;
    for (int i = b; i < e; ++i) {
        if (isComparison(v[i]))
            return Kind::Number;
        for (QStringView w : {u"AND", u"OR", u"NOT", u"IS", u"IN", u"LIKE", u"BETWEEN", u"EXISTS"})
            if (isWord(v[i], w))
                return Kind::Number;
    }
    const auto run = parseRun(v, b, e);
    if (!run)
        return Kind::Unknown;
    Kind k = termKind(v, run->terms[0], scope);
    for (size_t i = 1; i < run->terms.size(); ++i)
        k = foldKind(k, v[run->ops[i - 1]]->tok.text, termKind(v, run->terms[i], scope));
    return k;
}

// At this level, a subquery group is translated as a query whose outer scope is the current one,
// so correlated names resolve, and its first column's kind is stored. Any other Group, Case or Seq
// is translated as a range with the same scope.
void Translator::subqueries(std::vector<Node> &seq, int b, int e, const Scope *scope)
{
    for (int i = b; i < e; ++i) {
        Node &n = seq[i];
        if (n.type == Node::Group && startsQuery(n.kids)) {
            const QueryInfo q = query(n.kids, 0, int(n.kids.size()), scope);
            n.isQuery = true;
            n.queryKind = q.columns.empty() ? Kind::Unknown : q.columns[0].kind;
        } else if (n.type != Node::Tok) {
            range(n.kids, 0, int(n.kids.size()), scope);
        }
    }
}

// The order matters. Subqueries come first so their kinds are stored before anything asks for
// them. Date forms come next, while the nodes are still as written. Concatenation comes last,
// because it moves nodes into Seq nodes.
void Translator::range(std::vector<Node> &seq, int b, int e, const Scope *scope)
{
    subqueries(seq, b, e, scope);

    // TRUNC, ROUND and TO_CHAR of a date take their date forms.
    const View v = flatten(seq, b, e);
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        // Only an unqualified word directly followed by a group counts as a call; s.TRUNC(x) is
        // left alone.
        if (v[i]->type != Node::Tok || v[i]->tok.kind != SqlToken::Word ||
            v[i + 1]->type != Node::Group || (i > 0 && isTok(v[i - 1], SqlToken::Dot)))
            continue;
        const QString name = v[i]->tok.upper();
        if (name != u"TRUNC" && name != u"ROUND" && name != u"TO_CHAR")
            continue;
        const std::vector<View> args = splitArgs(*v[i + 1]);
        // Example: TO_CHAR(d, 'DD/MM') with d a date becomes OMBRIL_TO_CHAR_DATA(d, 'DD/MM'),
        // while TO_CHAR(n) with n a number or unknown is left as written.
        if (!args.empty() && argKind(args[0], scope) == Kind::DateTime)
            v[i]->out = u"OMBRIL_"_qs + name + u"_DATA"_qs;
    }

    concatenation(seq, b, e, scope);
}

// Rebuilds each additive run that contains ||, working over the direct nodes of seq[b, e). Going
// left to right, a || b becomes OMBRIL_CONCAT(a, b), with a date operand wrapped in
// OMBRIL_TO_CHAR_DATA(...). A + or - puts what has been built so far and the next term in
// parentheses, which keeps the left-to-right grouping. Example: a + 1 || b gives OMBRIL_CONCAT((a
// + 1), b). Runs without || are left untouched.
void Translator::concatenation(std::vector<Node> &seq, int b, int e, const Scope *scope)
{
    // v[k] is &seq[b + k], with no flattening; take below relies on this to move seq[b + k].
    View v;
    for (int i = b; i < e; ++i) {
        // A Seq here means an earlier call already rewrote this range. primaryEnd does not read a
        // Seq as a primary, so the range is left as it is.
        if (seq[i].type == Node::Seq)
            return; // already rewritten
        v.push_back(&seq[i]);
    }
    const int n = int(v.size());
    int i = 0;
    while (i < n) {
        const auto run = parseRun(v, i, n);
        // No run starts here (at a keyword, a stray operator or the like), so the next node is
        // tried.
        if (!run) {
            ++i;
            continue;
        }
        const bool concat = std::any_of(run->ops.begin(), run->ops.end(),
                                        [&](int op) { return isOp(v[op], u"||"); });
        if (concat) {
            // Kinds are taken before any node is moved, while the view's pointers still reach the
            // original nodes.
            std::vector<Kind> kinds;
            for (const Term &t : run->terms)
                kinds.push_back(termKind(v, t, scope));
            const auto take = [&](int from, int to) {
                std::vector<Node> out;
                for (int k = from; k < to; ++k)
                    out.push_back(std::move(seq[b + k]));
                return out;
            };
            const auto asText = [](std::vector<Node> nodes, Kind k) {
                if (k != Kind::DateTime)
                    return nodes;
                std::vector<Node> call;
                call.push_back(tokenNode(SqlToken::Word, u"OMBRIL_TO_CHAR_DATA"_qs));
                call.push_back(groupNode(std::move(nodes)));
                return call;
            };
            // The run's leading trivia moves to the first node of the rebuilt text, so the blank
            // stays before OMBRIL_CONCAT rather than after its opening parenthesis.
            QString leading;
            if (SqlToken *first = firstToken(seq[b + run->b])) {
                leading = first->trivia;
                first->trivia.clear();
            }
            std::vector<Node> acc = take(run->terms[0].b, run->terms[0].e);
            Kind accKind = kinds[0];
            for (size_t t = 1; t < run->terms.size(); ++t) {
                const int opPos = run->ops[t - 1];
                const QString op = v[opPos]->tok.text;
                // The operator node is reused only for + and -; for || it is dropped and a comma
                // is written instead.
                Node opNode = std::move(seq[b + opPos]);
                std::vector<Node> rhs = take(run->terms[t].b, run->terms[t].e);
                if (op == u"||") {
                    std::vector<Node> args = asText(std::move(acc), accKind);
                    args.push_back(tokenNode(SqlToken::Comma, u","_qs));
                    for (Node &r : asText(std::move(rhs), kinds[t]))
                        args.push_back(std::move(r));
                    acc.clear();
                    acc.push_back(tokenNode(SqlToken::Word, u"OMBRIL_CONCAT"_qs));
                    acc.push_back(groupNode(std::move(args)));
                } else {
                    std::vector<Node> inner = std::move(acc);
                    inner.push_back(std::move(opNode));
                    for (Node &r : rhs)
                        inner.push_back(std::move(r));
                    acc.clear();
                    acc.push_back(groupNode(std::move(inner)));
                }
                // accKind follows foldKind, so d1 - d2 || 'x' treats the difference as a number
                // and does not wrap it.
                accKind = foldKind(accKind, op, kinds[t]);
            }
            acc.front().tok.trivia = leading;
            Node rewritten;
            rewritten.type = Node::Seq;
            rewritten.kids = std::move(acc);
            // The rebuilt run goes in the run's first position and the other positions become
            // empty Seqs, so every later position in seq, such as select's clause positions, stays
            // valid.
            seq[b + run->b] = std::move(rewritten);
            for (int k = run->b + 1; k < run->e; ++k) {
                Node empty;
                empty.type = Node::Seq;
                seq[b + k] = std::move(empty);
            }
        }
        // Moves past the run, or at least one node on, so the loop always advances.
        i = std::max(run->e, i + 1);
    }
}

// Walks a FROM list into scope. Each item is a table name, a subquery described by its columns, or
// a parenthesised join walked into the same scope, and each may take AS and an alias; other nodes
// are skipped. ON conditions are translated only after every item is in scope, so a condition sees
// all tables of the list.
void Translator::from(std::vector<Node> &seq, int b, int e, Scope &scope, const Scope *outer)
{
    std::vector<std::pair<int, int>> conditions;
    int i = b;
    while (i < e) {
        Node *n = &seq[i];
        if (isJoinWord(n) || isTok(n, SqlToken::Comma)) {
            ++i;
            continue;
        }
        FromItem item;
        if (n->type == Node::Group) {
            if (!startsQuery(n->kids)) {
                from(n->kids, 0, int(n->kids.size()), scope, outer); // ( a JOIN b ON ... )
                ++i;
                continue;
            }
            // A derived table is translated with outer rather than scope, so it does not see its
            // siblings in this FROM.
            const QueryInfo q = query(n->kids, 0, int(n->kids.size()), outer);
            n->isQuery = true;
            n->queryKind = q.columns.empty() ? Kind::Unknown : q.columns[0].kind;
            item.columns = q.columns;
            item.known = q.complete;
            ++i;
        } else if (isTableName(n)) {
            QString name = tableNameOf(n);
            ++i;
            // For main.T or 'main'.'T', the name after the last dot is kept.
            while (i + 1 < e && isTok(&seq[i], SqlToken::Dot) && isTableName(&seq[i + 1])) {
                name = tableNameOf(&seq[i + 1]);
                i += 2;
            }
            item = tableItem(name);
        } else {
            ++i;
            continue;
        }
        // An optional AS, then an alias. SET, WHERE, ON and the join words are keywords, so none
        // of them is taken as an alias.
        if (i < e && isWord(&seq[i], u"AS"))
            ++i;
        if (i < e && isName(&seq[i])) {
            item.alias = nameOf(&seq[i]);
            ++i;
        }
        scope.items.push_back(std::move(item));
        if (i < e && isWord(&seq[i], u"ON")) {
            const int start = ++i;
            // The condition runs to the next comma or join word: in a JOIN b ON a.x = b.x LEFT
            // JOIN c, it is a.x = b.x.
            while (i < e && !isTok(&seq[i], SqlToken::Comma) && !isJoinWord(&seq[i]))
                ++i;
            conditions.emplace_back(start, i);
        } else if (i < e && isWord(&seq[i], u"USING")) {
            // USING (cols) is skipped because it names columns, not expressions.
            ++i;
            if (i < e && seq[i].type == Node::Group)
                ++i;
        }
    }
    for (const auto &[s, t] : conditions)
        range(seq, s, t, &scope);
}

// Translates one member of a compound query and returns its columns. Clause words are found at
// this level only, because groups hide nested ones. Only the first FROM counts, and FOR counts
// only after a FROM.
QueryInfo Translator::select(std::vector<Node> &seq, int b, int e, const Scope *outer)
{
    QueryInfo info;
    // A member that does not start with SELECT, such as VALUES, is translated as a plain range and
    // reports no columns.
    if (b >= e || !isWord(&seq[b], u"SELECT")) {
        range(seq, b, e, outer);
        return info;
    }
    // Clause positions at this level.
    std::vector<int> clauses;
    int fromPos = -1;
    for (int i = b + 1; i < e; ++i) {
        const Node *n = &seq[i];
        if (isWord(n, u"FROM") && fromPos < 0) {
            fromPos = i;
            clauses.push_back(i);
        } else if (isWord(n, u"WHERE") || isWord(n, u"GROUP") || isWord(n, u"HAVING") ||
                   isWord(n, u"ORDER") || isWord(n, u"CONNECT") || isWord(n, u"START") ||
                   isWord(n, u"LIMIT") || (isWord(n, u"FOR") && fromPos >= 0)) {
            clauses.push_back(i);
        }
    }
    // Gives the end of the clause or list starting at pos: the next clause position after it, or
    // e.
    const auto clauseEnd = [&](int pos) {
        for (int c : clauses)
            if (c > pos)
                return c;
        return e;
    };

    Scope scope;
    scope.outer = outer;
    // FROM is handled first so that the select list and the later clauses find its tables in
    // scope.
    if (fromPos >= 0)
        from(seq, fromPos + 1, clauseEnd(fromPos), scope, outer);

    int listB = b + 1;
    // DISTINCT, ALL or UNIQUE before the list are not part of the first item.
    while (listB < e && (isWord(&seq[listB], u"DISTINCT") || isWord(&seq[listB], u"ALL") ||
                         isWord(&seq[listB], u"UNIQUE")))
        ++listB;
    const int listE = clauseEnd(b);

    info.complete = true;
    // How each result column got its name, for ORDER BY (see
    // orderBySelectNames): 0 from "*", 1 an alias, 2 a qualified column
    // (t.C), 3 anything else.
    std::vector<int> naming;
    int itemB = listB;
    // i runs up to listE inclusive so the last item is closed like the others. Items split at
    // top-level commas, and empty items are skipped.
    for (int i = listB; i <= listE; ++i) {
        if (i < listE && !isTok(&seq[i], SqlToken::Comma))
            continue;
        const int itemE = i;
        if (itemB >= itemE) {
            itemB = i + 1;
            continue;
        }
        // "*" and "t.*" stand for the columns of the tables in scope.
        if (itemE - itemB == 1 && isOp(&seq[itemB], u"*")) {
            // Every item in scope contributes its columns; a single unknown item makes the list
            // incomplete.
            for (const FromItem &it : scope.items) {
                info.complete = info.complete && it.known;
                info.columns.insert(info.columns.end(), it.columns.begin(), it.columns.end());
            }
            // Columns from * are marked 0, so orderBySelectNames never turns a name into their
            // position.
            naming.resize(info.columns.size(), 0);
        } else if (itemE - itemB == 3 && isName(&seq[itemB]) &&
                   isTok(&seq[itemB + 1], SqlToken::Dot) && isOp(&seq[itemB + 2], u"*")) {
            const QString q = nameOf(&seq[itemB]);
            bool found = false;
            for (const FromItem &it : scope.items) {
                if (q == (it.alias.isEmpty() ? it.table : it.alias)) {
                    found = true;
                    info.complete = info.complete && it.known;
                    info.columns.insert(info.columns.end(), it.columns.begin(), it.columns.end());
                }
            }
            // A qualifier that matches no item leaves the list incomplete.
            info.complete = info.complete && found;
            naming.resize(info.columns.size(), 0);
        } else {
            int exprE = itemE;
            QString alias;
            const Node *last = &seq[itemE - 1];
            // The last node is an alias when it is a name and follows either AS or a node that is
            // not a dot, an operator or a keyword. So t.c x gives alias X; t.c has none because a
            // dot precedes c; a - b has none; count(*) n gives N.
            if (itemE - itemB >= 2 && isName(last)) {
                const Node *before = &seq[itemE - 2];
                if (isWord(before, u"AS")) {
                    alias = nameOf(last);
                    exprE = itemE - 2;
                } else if (!isTok(before, SqlToken::Dot) && !isTok(before, SqlToken::Operator) &&
                           !isKeyword(before)) {
                    alias = nameOf(last);
                    exprE = itemE - 1;
                }
            }
            Column col;
            int named = 3;
            if (!alias.isEmpty()) {
                col.name = alias;
                named = 1;
            } else {
                // Without an alias, a lone plain column keeps its name: c gives C, marked 3, and
                // t.c gives C, marked 2. A call or any longer expression is headed by its text.
                const View original = flatten(seq, itemB, exprE);
                const int end = primaryEnd(original, 0, int(original.size()));
                if (end == int(original.size()) && isName(original.back()) &&
                    !(original.size() >= 2 && original[original.size() - 1]->type == Node::Group)) {
                    col.name = nameOf(original.back()); // a plain column keeps its name
                    if (original.size() >= 3)
                        named = 2;
                } else {
                    for (int k = itemB; k < exprE; ++k)
                        headingInto(seq[k], col.name);
                }
            }
            // The heading was taken above, before range rewrites these nodes. The kind is taken
            // after range, so subquery kinds are stored by then and a rebuilt || run reads as an
            // OMBRIL_CONCAT call of kind Text.
            range(seq, itemB, exprE, &scope);
            const View expr = flatten(seq, itemB, exprE);
            col.kind = kindOf(expr, 0, int(expr.size()), &scope);
            info.columns.push_back(col);
            naming.push_back(named);
        }
        itemB = i + 1;
    }

    // Each clause after FROM runs to the next clause. In ORDER BY, names are resolved before
    // range, while they are still bare. NULLS is added after range, since concatenation could
    // otherwise move the node that carries the suffix inside a generated call.
    for (size_t c = 0; c < clauses.size(); ++c) {
        if (clauses[c] == fromPos)
            continue;
        const int end = c + 1 < clauses.size() ? clauses[c + 1] : e;
        if (isWord(&seq[clauses[c]], u"ORDER"))
            orderBySelectNames(seq, clauses[c] + 1, end, info.columns, naming);
        range(seq, clauses[c] + 1, end, &scope);
        if (isWord(&seq[clauses[c]], u"ORDER"))
            nullsOrder(seq, clauses[c] + 1, end);
    }
    return info;
}

// ORDER BY a name orders by the result column of that name first, also
// one named after a qualified column (ORDER BY EMPRESA after SELECT
// MC.EMPRESA), where SQLite would look for EMPRESA in every table and find
// it ambiguous. Such an item becomes the column's position. An alias SQLite
// finds itself; a name two result columns share is left as written.
void Translator::orderBySelectNames(std::vector<Node> &seq, int b, int e,
                                    const std::vector<Column> &columns,
                                    const std::vector<int> &naming)
{
    // Skips the BY after ORDER.
    if (b < e && isWord(&seq[b], u"BY"))
        ++b;
    int itemB = b;
    for (int i = b; i <= e; ++i) {
        if (i < e && !isTok(&seq[i], SqlToken::Comma))
            continue;
        // An item is bare when it is a single name, or a name followed by ASC, DESC or NULLS.
        // Example: after SELECT MC.EMPRESA, X.NOME, ORDER BY EMPRESA DESC becomes ORDER BY 1 DESC,
        // with the token keeping its trivia.
        const bool bare = i > itemB && isName(&seq[itemB]) &&
                          (i == itemB + 1 || isWord(&seq[itemB + 1], u"ASC") ||
                           isWord(&seq[itemB + 1], u"DESC") || isWord(&seq[itemB + 1], u"NULLS"));
        if (bare) {
            const QString name = nameOf(&seq[itemB]);
            int found = -1, count = 0;
            bool alias = false;
            for (size_t c = 0; c < columns.size() && c < naming.size(); ++c) {
                if (columns[c].name != name)
                    continue;
                alias = alias || naming[c] == 1;
                if (naming[c] == 2) {
                    found = int(c);
                    ++count;
                }
            }
            // If any result column of that name is an alias, or two qualified columns share the
            // name, the item is left as written. Otherwise the token becomes the 1-based position
            // of the one column marked 2.
            if (!alias && count == 1) {
                seq[itemB].tok.kind = SqlToken::Number;
                seq[itemB].tok.text = QString::number(found + 1);
            }
        }
        itemB = i + 1;
    }
}

// Nulls sort after every value, so last in ascending order and first in
// descending order, unless the statement says otherwise.
void Translator::nullsOrder(std::vector<Node> &seq, int b, int e)
{
    if (b < e && isWord(&seq[b], u"BY"))
        ++b;
    int itemB = b;
    for (int i = b; i <= e; ++i) {
        if (i < e && !isTok(&seq[i], SqlToken::Comma))
            continue;
        // Example: ORDER BY a, b DESC becomes ORDER BY a NULLS LAST, b DESC NULLS FIRST. An item
        // that already says NULLS keeps its own order, and an empty item is skipped.
        if (i > itemB) {
            bool stated = false;
            for (int k = itemB; k < i; ++k)
                stated = stated || isWord(&seq[k], u"NULLS");
            if (!stated) {
                // The last node that writes anything (a rewritten run may
                // leave empty nodes behind it).
                int last = i - 1;
                // If every later node is empty, the item's first node, which holds the rebuilt
                // run, takes the suffix.
                while (last > itemB && seq[last].type == Node::Seq && seq[last].kids.empty())
                    --last;
                seq[last].suffix +=
                    isWord(&seq[last], u"DESC") ? u" NULLS FIRST"_qs : u" NULLS LAST"_qs;
            }
        }
        itemB = i + 1;
    }
}

// Translates a query with an optional WITH and compound members, and returns the first member's
// columns. A later member only fills in kinds the first left Unknown, position by position: in
// SELECT NULL ... UNION SELECT d ..., the first column takes d's kind. complete comes from the
// first member alone.
QueryInfo Translator::query(std::vector<Node> &seq, int b, int e, const Scope *outer)
{
    int i = b;
    if (i < e && isWord(&seq[i], u"WITH")) {
        // Common table expressions: rewritten, their columns not followed.
        ++i;
        while (i < e && !isWord(&seq[i], u"SELECT")) {
            // Each group before SELECT, whether a CTE body or a column list, is translated with
            // the outer scope. CTE names are added to no scope, so their columns stay unknown.
            if (seq[i].type == Node::Group)
                subqueries(seq, i, i + 1, outer);
            ++i;
        }
    }
    std::vector<std::pair<int, int>> members;
    int start = i;
    for (; i < e; ++i) {
        const Node *n = &seq[i];
        // Compound operators at this level split the members; for UNION ALL the ALL is skipped as
        // well.
        if (isWord(n, u"UNION") || isWord(n, u"INTERSECT") || isWord(n, u"EXCEPT") ||
            isWord(n, u"MINUS")) {
            members.emplace_back(start, i);
            start = i + 1;
            if (start < e && isWord(&seq[start], u"ALL"))
                ++start;
        }
    }
    members.emplace_back(start, e);
    QueryInfo first;
    for (size_t m = 0; m < members.size(); ++m) {
        QueryInfo q = select(seq, members[m].first, members[m].second, outer);
        if (m == 0) {
            first = std::move(q);
            continue;
        }
        for (size_t c = 0; c < first.columns.size() && c < q.columns.size(); ++c)
            if (first.columns[c].kind == Kind::Unknown)
                first.columns[c].kind = q.columns[c].kind;
    }
    return first;
}

// UPDATE t [a] SET ..., DELETE [FROM] t [a] ..., INSERT INTO t [a]: the
// target table is the scope of the rest of the statement.
void Translator::tableScope(std::vector<Node> &seq, int &i, int e, Scope &scope)
{
    // Reads the target like a FROM table: the last part of a dotted name, then an optional AS and
    // alias, and leaves i after them. Nothing is added when no table name stands at i.
    if (i < e && isTableName(&seq[i])) {
        QString name = tableNameOf(&seq[i]);
        ++i;
        while (i + 1 < e && isTok(&seq[i], SqlToken::Dot) && isTableName(&seq[i + 1])) {
            name = tableNameOf(&seq[i + 1]);
            i += 2;
        }
        FromItem item = tableItem(name);
        if (i < e && isWord(&seq[i], u"AS"))
            ++i;
        if (i < e && isName(&seq[i])) {
            item.alias = nameOf(&seq[i]);
            ++i;
        }
        scope.items.push_back(std::move(item));
    }
}

// CAST(x AS NUMBER(p, s)) (NUMERIC, DECIMAL) gives x rounded half away
// from zero to s decimals on the database the dialect stands for, and to
// a whole number for NUMBER(p), whose scale is 0; SQLite's CAST keeps every
// decimal. The call is wrapped in ROUND(..., s), the dialect's decimal
// rounding; a NUMBER without a size keeps what it is given. Written by the
// CAST token and after its group, so that the column's heading and kind
// still read the CAST as written. Called on seq[i] before the rest of the
// pass looks at it.
void roundedCast(std::vector<Node> &seq, size_t i)
{
    // Example: CAST(x AS NUMBER(10,2)) is written ROUND(CAST(x AS NUMBER(10,2)), 2); NUMBER(5)
    // gives scale 0, and NUMBER(5,-2) gives scale -2. A qualified CAST, or one not followed by a
    // group, is left alone.
    if (i + 1 >= seq.size() || !isWord(&seq[i], u"CAST") ||
        (i > 0 && isTok(&seq[i - 1], SqlToken::Dot)) || seq[i + 1].type != Node::Group)
        return;
    const std::vector<Node> &a = seq[i + 1].kids;
    const size_t n = a.size();
    // The type must close the call, as in x AS NUMBER (size), so the group holds at least four
    // nodes.
    if (n < 4 || a[n - 1].type != Node::Group || !isWord(&a[n - 3], u"AS") ||
        !(isWord(&a[n - 2], u"NUMBER") || isWord(&a[n - 2], u"NUMERIC") ||
          isWord(&a[n - 2], u"DECIMAL")))
        return;
    // A size part counts only when it is plain digits, so a value such as 2.5, or a parameter,
    // leaves the CAST as it is.
    const auto whole = [](const Node &k) {
        if (!isTok(&k, SqlToken::Number))
            return false;
        return std::all_of(k.tok.text.begin(), k.tok.text.end(),
                           [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    const std::vector<Node> &size = a[n - 1].kids;
    QString scale;
    if (size.size() == 1 && whole(size[0]))
        scale = QStringLiteral("0");
    else if (size.size() == 3 && whole(size[0]) && isTok(&size[1], SqlToken::Comma) &&
             whole(size[2]))
        scale = size[2].tok.text;
    else if (size.size() == 4 && whole(size[0]) && isTok(&size[1], SqlToken::Comma) &&
             isOp(&size[2], u"-") && whole(size[3]))
        scale = u'-' + size[3].tok.text;
    else
        return;
    // Builds on out when an earlier rewrite has set it, and writes ROUND( in front of the word.
    seq[i].out = QStringLiteral("ROUND(") + (seq[i].out.isNull() ? seq[i].tok.text : seq[i].out);
    // The closing ", s)" goes at the front of the suffix, so ROUND closes right after the CAST's
    // own parenthesis and before any text added later.
    seq[i + 1].suffix.prepend(QStringLiteral(", ") + scale + u')');
}

// LISTAGG(x [, sep]) WITHIN GROUP (ORDER BY k [ASC|DESC] [NULLS FIRST|LAST], ...)
// becomes OMBRIL_LISTAGG(x, sep, k, flags, ...), an aggregate that sorts what
// it gathered itself: SQLite takes ORDER BY inside an aggregate's call only
// from 3.44 on. flags: 1 descending, 2 nulls first; without NULLS the
// dialect's order holds (nulls last ascending, first descending). The key
// expressions move into the call, where the rest of the translation reaches
// them. Called on seq[i] before the rest of the pass looks at it.
void orderedAggregate(std::vector<Node> &seq, size_t i)
{
    // Example: LISTAGG(n, ', ') WITHIN GROUP (ORDER BY n DESC) becomes OMBRIL_LISTAGG(n, ', ', n,
    // 3). DESC sets 1, and with no NULLS a descending key also sets 2. Each key appends a comma,
    // its nodes, then a comma and its flags.
    if (i + 4 >= seq.size() || !isWord(&seq[i], u"LISTAGG") ||
        (i > 0 && isTok(&seq[i - 1], SqlToken::Dot)) || seq[i + 1].type != Node::Group ||
        !isWord(&seq[i + 2], u"WITHIN") || !isWord(&seq[i + 3], u"GROUP") ||
        seq[i + 4].type != Node::Group)
        return;
    std::vector<Node> &ordem = seq[i + 4].kids;
    if (ordem.size() < 3 || !isWord(&ordem[0], u"ORDER") || !isWord(&ordem[1], u"BY"))
        return;
    std::vector<Node> &args = seq[i + 1].kids;
    const bool temSeparador = std::any_of(args.begin(), args.end(),
                                          [](const Node &k) { return isTok(&k, SqlToken::Comma); });
    // Without a separator argument, NULL is added as one, so the keys start at the third argument.
    if (!temSeparador) {
        args.push_back(tokenNode(SqlToken::Comma, u","_qs));
        args.push_back(tokenNode(SqlToken::Word, u"NULL"_qs));
    }
    std::vector<Node> item;
    const auto fechaItem = [&] {
        int flags = 0;
        bool nullsDito = false, nullsPrimeiro = false;
        // Reads trailing words from the end: NULLS FIRST or NULLS LAST, then DESC or ASC. A FIRST
        // or LAST not preceded by NULLS stays in the key. Example: k DESC NULLS LAST gives flags
        // 1, and k NULLS FIRST gives 2.
        while (!item.empty()) {
            const Node &ultimo = item.back();
            if (isWord(&ultimo, u"FIRST") || isWord(&ultimo, u"LAST")) {
                if (item.size() < 2 || !isWord(&item[item.size() - 2], u"NULLS"))
                    break;
                nullsDito = true;
                nullsPrimeiro = isWord(&ultimo, u"FIRST");
                item.pop_back();
                item.pop_back();
            } else if (isWord(&ultimo, u"DESC")) {
                flags |= 1;
                item.pop_back();
            } else if (isWord(&ultimo, u"ASC")) {
                item.pop_back();
            } else {
                break;
            }
        }
        // When NULLS is not stated, nulls go first exactly when the key is descending.
        if (nullsDito ? nullsPrimeiro : (flags & 1) != 0)
            flags |= 2;
        args.push_back(tokenNode(SqlToken::Comma, u","_qs));
        for (Node &k : item)
            args.push_back(std::move(k));
        Node f = tokenNode(SqlToken::Number, QString::number(flags));
        f.tok.trivia = u" "_qs;
        args.push_back(tokenNode(SqlToken::Comma, u","_qs));
        args.push_back(std::move(f));
        item.clear();
    };
    // Commas inside nested groups are hidden, so ORDER BY f(a, b) is a single key.
    for (size_t k = 2; k < ordem.size(); ++k) {
        if (isTok(&ordem[k], SqlToken::Comma))
            fechaItem();
        else
            item.push_back(std::move(ordem[k]));
    }
    fechaItem();
    // Only out changes: tok stays LISTAGG, so callKind still reads the call as Text.
    seq[i].out = u"OMBRIL_LISTAGG"_qs;
    // WITHIN GROUP (...) goes: the clause words must not be read as the
    // query's own GROUP BY.
    seq.erase(seq.begin() + std::ptrdiff_t(i + 2), seq.begin() + std::ptrdiff_t(i + 5));
}

// ---- UPDATE of a join view --------------------------------------------------
//
// The dialect updates a join by updating a query over it:
//   UPDATE (SELECT d.A A_D, o.A A_O FROM T d, T o WHERE <cond>) SET A_D = A_O
// SQLite has no updatable views; its UPDATE ... FROM says the same:
//   UPDATE T SET A = o.A FROM T o WHERE <cond, d. written as T.>
// The updated table is the one whose columns the SET names; every name the
// SET uses must be a column of the query's list, and the statement may have
// no WHERE of its own (the query's condition is the whole condition).

// The nodes of a sequence split at its top-level commas.
std::vector<std::vector<const Node *>> splitAtCommas(const std::vector<Node> &seq, size_t b,
                                                     size_t e)
{
    // Returns at least one part: an empty range gives one empty part, and a trailing comma gives
    // an empty last part. Only this level's commas split.
    std::vector<std::vector<const Node *>> parts(1);
    for (size_t i = b; i < e; ++i) {
        if (seq[i].type == Node::Tok && seq[i].tok.kind == SqlToken::Comma)
            parts.emplace_back();
        else
            parts.back().push_back(&seq[i]);
    }
    return parts;
}

// The text of nodes with the qualifier `alias.` written as `table.`.
void writeQualified(const std::vector<const Node *> &nodes, const QString &alias,
                    const QString &table, QString &s);

// Tokens are written as usual. A group or CASE is written around its children, which pass through
// writeQualified so qualifiers are renamed at any depth. out is not read; this runs before any
// rewrite sets it.
void writeQualifiedNode(const Node &n, const QString &alias, const QString &table, QString &s)
{
    if (n.type == Node::Tok) {
        writeNode(n, s);
        return;
    }
    s += n.tok.trivia + n.tok.text;
    std::vector<const Node *> kids;
    for (const Node &k : n.kids)
        kids.push_back(&k);
    writeQualified(kids, alias, table, s);
    s += n.close.trivia + n.close.text + n.suffix;
}

void writeQualified(const std::vector<const Node *> &nodes, const QString &alias,
                    const QString &table, QString &s)
{
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node &n = *nodes[i];
        // A word is a qualifier when it equals alias in any case, is followed by a dot, and is not
        // preceded by one. With alias D and table T, d.A = o.A is written T.A = o.A, while x.d.A
        // is left alone.
        const bool qualifier = n.type == Node::Tok && n.tok.kind == SqlToken::Word &&
                               n.tok.text.compare(alias, Qt::CaseInsensitive) == 0 &&
                               i + 1 < nodes.size() && isTok(nodes[i + 1], SqlToken::Dot) &&
                               (i == 0 || !isTok(nodes[i - 1], SqlToken::Dot));
        if (qualifier)
            s += n.tok.trivia + table;
        else
            writeQualifiedNode(n, alias, table, s);
    }
}

// Gives the nodes' text with leading and trailing blanks removed; used for a SET right side that
// is not a bare list name.
QString textOf(const std::vector<const Node *> &nodes)
{
    QString s;
    writeQualified(nodes, QString(), QString(), s);
    return s.trimmed();
}

// Rewrites UPDATE (SELECT q.c name, ... FROM t a, ... [WHERE cond]) SET name = expr, ... into
// UPDATE ... FROM, or gives nullopt when any part has another shape, leaving the statement to the
// usual pass. Example: UPDATE (SELECT d.A A_D, o.A A_O FROM T d, T o WHERE d.K = o.K) SET A_D =
// A_O gives UPDATE T SET A = o.A FROM T o WHERE T.K = o.K.
std::optional<QString> joinViewUpdate(const std::vector<Node> &top, size_t end)
{
    if (end < 4 || !isWord(&top[0], u"UPDATE") || top[1].type != Node::Group ||
        !isWord(&top[2], u"SET"))
        return std::nullopt;
    const std::vector<Node> &q = top[1].kids;
    if (q.empty() || !isWord(&q[0], u"SELECT"))
        return std::nullopt;
    size_t from = 0, where = q.size();
    for (size_t i = 1; i < q.size(); ++i) {
        // Finds the first FROM after SELECT, then the first WHERE after it; nested queries sit
        // inside groups and are not seen.
        if (!from && isWord(&q[i], u"FROM"))
            from = i;
        else if (from && isWord(&q[i], u"WHERE")) {
            where = i;
            break;
        }
    }
    if (!from)
        return std::nullopt;

    // The query's columns: name -> (qualifier, column).
    QHash<QString, QPair<QString, QString>> columns;
    for (const auto &item : splitAtCommas(q, 1, from)) {
        std::vector<const Node *> expr = item;
        // Each list item must be q.c name or q.c AS name, which is four or five nodes.
        if (expr.size() < 4 || !isName(expr.back()))
            return std::nullopt;
        const QString name = expr.back()->tok.upper();
        expr.pop_back();
        if (isWord(expr.back(), u"AS"))
            expr.pop_back();
        if (expr.size() != 3 || !isName(expr[0]) || !isTok(expr[1], SqlToken::Dot) ||
            !isName(expr[2]))
            return std::nullopt;
        // The list name, upper-cased, maps to the qualifier and column as written.
        columns.insert(name, {expr[0]->tok.text, expr[2]->tok.text});
    }
    // The joined tables: alias -> table.
    QList<QPair<QString, QString>> tables;
    for (const auto &item : splitAtCommas(q, from + 1, where)) {
        // Each FROM item must be exactly a table and its alias, with no joins, no AS and no
        // subqueries.
        if (item.size() != 2 || !isName(item[0]) || !isName(item[1]))
            return std::nullopt;
        tables.append({item[1]->tok.text, item[0]->tok.text});
    }

    QString target;
    QStringList sets;
    for (const auto &assignment : splitAtCommas(top, 3, end)) {
        // Each assignment must begin with name =, where the name is a column of the query's list.
        if (assignment.size() < 3 || !isName(assignment[0]) || !isOp(assignment[1], u"="))
            return std::nullopt;
        const auto left = columns.constFind(assignment[0]->tok.upper());
        // Every SET column must come from one qualifier, and that qualifier's table is the one
        // updated.
        if (left == columns.cend() || (!target.isEmpty() && target != left->first))
            return std::nullopt;
        target = left->first;
        QString right;
        // A right side that is a single list name is written as its qualifier and column (A_O as
        // o.A); anything else is written as it stands.
        const auto named = assignment.size() == 3 && isName(assignment[2])
                               ? columns.constFind(assignment[2]->tok.upper())
                               : columns.cend();
        if (named != columns.cend())
            right = named->first + u'.' + named->second;
        else
            right = textOf({assignment.begin() + 2, assignment.end()});
        sets << left->second + QStringLiteral(" = ") + right;
    }
    QString table;
    QStringList others;
    // The table under the target alias is the one updated; every other table joins in the FROM
    // with its alias.
    for (const auto &[alias, name] : tables) {
        if (alias.compare(target, Qt::CaseInsensitive) == 0)
            table = name;
        else
            others << name + u' ' + alias;
    }
    // If the qualifier names no FROM item, the result is nullopt.
    if (table.isEmpty())
        return std::nullopt;

    QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                  sets.join(QStringLiteral(", "));
    if (!others.isEmpty())
        sql += QStringLiteral(" FROM ") + others.join(QStringLiteral(", "));
    // The query's WHERE becomes the statement's WHERE, with the target alias renamed to its table,
    // since the UPDATE names the table without an alias.
    if (where < q.size()) {
        std::vector<const Node *> cond;
        for (size_t i = where + 1; i < q.size(); ++i)
            cond.push_back(&q[i]);
        sql += QStringLiteral(" WHERE");
        writeQualified(cond, target, table, sql);
    }
    return sql;
}

} // namespace

// Substring match on the upper-cased type: DATE, DATETIME and TIMESTAMP(6) all count as dates,
// whatever surrounds the word.
bool OracleDialect::isDateType(const QString &declaredType)
{
    const QString t = declaredType.toUpper();
    return t.contains(u"DATE") || t.contains(u"TIMESTAMP");
}

// Builds the tree, tries the join-view UPDATE form, runs the type-free token rewrites, then runs
// the Translator pass chosen by the first word, and writes the tree back. Only the part before the
// first top-level semicolon is translated by type; what follows is written back as tokensPass left
// it.
OracleDialect::Translation OracleDialect::translate(const QString &sql, const Catalog &catalog)
{
    Translation result;
    std::vector<SqlToken> tokens = SqlTokenizer::tokenize(sql);

    std::vector<Node> top;
    size_t pos = 0;
    if (!build(tokens, pos, top, 0, nullptr)) {
        // Unbalanced text: leave it to the database to report.
        result.sql = sql;
        return result;
    }

    {
        size_t end = 0;
        while (end < top.size() && !isTok(&top[end], SqlToken::Semicolon))
            ++end;
        // The rewritten text is translated again from the start so its expressions get the
        // dialect's rewrites. It begins UPDATE followed by a table name, not a group, so it cannot
        // match this form again.
        if (const std::optional<QString> join = joinViewUpdate(top, end))
            return translate(*join, catalog);
    }

    // Token rewrites that need no types. The original token text stays in the
    // node, for column headings.
    std::function<void(std::vector<Node> &)> tokensPass = [&](std::vector<Node> &seq) {
        // Visits every node depth first. orderedAggregate and roundedCast act on position i before
        // n is taken, since both change seq[i] and orderedAggregate erases the nodes after i + 1.
        for (size_t i = 0; i < seq.size(); ++i) {
            orderedAggregate(seq, i);
            roundedCast(seq, i);
            Node &n = seq[i];
            if (n.type != Node::Tok) {
                tokensPass(n.kids);
                continue;
            }
            // An empty string literal is written as NULL; its tok stays a String, so kindOf still
            // reads it as Text.
            if (n.tok.kind == SqlToken::String && n.tok.text == u"''") {
                n.out = QStringLiteral("NULL");
                continue;
            }
            if (n.tok.isOperator(u"/")) {
                // Division is exact: 5 / 2 is 2.5, not SQLite's integer 2.
                // "a * 1.0 / b" keeps the left-to-right grouping of * and /.
                n.out = QStringLiteral("* 1.0 /");
                continue;
            }
            if (n.tok.kind != SqlToken::Word)
                continue;
            const QString w = n.tok.upper();
            // Bare SYSDATE and CURRENT_DATE are written SYSDATE(), and bare SYSTIMESTAMP and
            // CURRENT_TIMESTAMP SYSTIMESTAMP(). t.SYSDATE, or a word already followed by a group,
            // is left alone.
            const bool clock = w == u"SYSDATE" || w == u"CURRENT_DATE";
            const bool stamp = w == u"SYSTIMESTAMP" || w == u"CURRENT_TIMESTAMP";
            const bool qualified = i > 0 && isTok(&seq[i - 1], SqlToken::Dot);
            const bool called = i + 1 < seq.size() && seq[i + 1].type == Node::Group;
            if ((clock || stamp) && !qualified && !called)
                n.out = clock ? QStringLiteral("SYSDATE()") : QStringLiteral("SYSTIMESTAMP()");
        }
    };
    tokensPass(top);

    // end is found again after tokensPass, since orderedAggregate may have removed top-level
    // nodes.
    int end = int(top.size());
    for (int i = 0; i < int(top.size()); ++i) {
        if (isTok(&top[i], SqlToken::Semicolon)) {
            end = i;
            break;
        }
    }

    Translator tr(catalog);
    // SELECT or WITH: a query whose columns and completeness are reported. UPDATE and DELETE: the
    // target table scopes the rest. INSERT: the target is read and its column list skipped, then a
    // query or a VALUES range follows. Anything else is one range with no tables in scope.
    if (end > 0 && (isWord(&top[0], u"SELECT") || isWord(&top[0], u"WITH"))) {
        const QueryInfo q = tr.query(top, 0, end, nullptr);
        result.columnsKnown = q.complete;
        for (const Column &c : q.columns)
            result.columns.push_back({c.name, c.kind});
    } else if (end > 0 && (isWord(&top[0], u"UPDATE") || isWord(&top[0], u"DELETE"))) {
        int i = 1;
        // DELETE FROM t and DELETE t both reach the table.
        if (i < end && isWord(&top[i], u"FROM"))
            ++i;
        Scope scope;
        tr.tableScope(top, i, end, scope);
        tr.range(top, i, end, &scope);
    } else if (end > 0 && isWord(&top[0], u"INSERT")) {
        int i = 1;
        if (i < end && isWord(&top[i], u"INTO"))
            ++i;
        Scope scope;
        tr.tableScope(top, i, end, scope);
        if (i < end && top[i].type == Node::Group)
            ++i; // the column list
        if (i < end && (isWord(&top[i], u"SELECT") || isWord(&top[i], u"WITH")))
            tr.query(top, i, end, nullptr);
        else
            tr.range(top, i, end, nullptr);
    } else {
        tr.range(top, 0, end, nullptr);
    }

    for (const Node &n : top)
        writeNode(n, result.sql);
    // Adds the trivia of the last token, which the tree does not hold when build stopped at the
    // End token.
    result.sql += tokens.back().trivia;
    return result;
}

QStringList OracleDialect::catalogViews()
{
    // Names are given in upper case, as the dialect's catalog gives them.
    // Primary keys are constraints named PK_<table>; unique constraints keep
    // their index numbers (UK_<table>_<n>); foreign keys are FK_<table>_<n>.
    const QString tables = QStringLiteral("main.sqlite_master m WHERE m.type = 'table' "
                                          "AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    // NOT LIKE 'sqlite\_%' ESCAPE '\' leaves out SQLite's internal tables; the escape makes _
    // literal, since LIKE reads a bare _ as any character. In USER_TAB_COLUMNS, DATA_TYPE is the
    // declared type before any "(" in upper case (varchar(20) gives VARCHAR), NULLABLE is 'N' for
    // NOT NULL or key columns, and COLUMN_ID counts from 1. In the foreign key rows, DISTINCT
    // folds the one row per column of a multi-column key into one row per key.
    return {
        QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS DUAL AS SELECT 'X' AS DUMMY"),
        QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS \"V$INSTANCE\" AS "
                       "SELECT '19.0.0.0.0' AS VERSION"),
        QStringLiteral(
            "CREATE TEMP VIEW IF NOT EXISTS USER_TAB_COLUMNS AS "
            "SELECT upper(m.name) AS TABLE_NAME, upper(p.name) AS COLUMN_NAME, "
            "upper(CASE WHEN instr(p.type, '(') > 0 "
            "THEN trim(substr(p.type, 1, instr(p.type, '(') - 1)) ELSE p.type END) AS DATA_TYPE, "
            "CASE WHEN p.\"notnull\" = 1 OR p.pk > 0 THEN 'N' ELSE 'Y' END AS NULLABLE, "
            "p.cid + 1 AS COLUMN_ID "
            "FROM main.sqlite_master m, pragma_table_info(m.name, 'main') p "
            "WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
        QStringLiteral(
            "CREATE TEMP VIEW IF NOT EXISTS USER_CONSTRAINTS AS "
            "SELECT DISTINCT upper(m.name) AS TABLE_NAME, 'PK_' || upper(m.name) AS "
            "CONSTRAINT_NAME, 'P' AS CONSTRAINT_TYPE, NULL AS R_CONSTRAINT_NAME "
            "FROM %1 AND EXISTS (SELECT 1 FROM pragma_table_info(m.name, 'main') p WHERE p.pk > 0) "
            "UNION ALL "
            "SELECT upper(m.name), replace(upper(il.name), 'SQLITE_AUTOINDEX_', 'UK_'), 'U', NULL "
            "FROM main.sqlite_master m, pragma_index_list(m.name, 'main') il "
            "WHERE m.type = 'table' AND il.origin = 'u' "
            "UNION ALL "
            "SELECT DISTINCT upper(m.name), 'FK_' || upper(m.name) || '_' || fk.id, 'R', "
            "'PK_' || upper(fk.\"table\") "
            "FROM main.sqlite_master m, pragma_foreign_key_list(m.name, 'main') fk "
            "WHERE m.type = 'table'")
            .arg(tables),
        QStringLiteral(
            "CREATE TEMP VIEW IF NOT EXISTS USER_CONS_COLUMNS AS "
            "SELECT upper(m.name) AS TABLE_NAME, 'PK_' || upper(m.name) AS CONSTRAINT_NAME, "
            "upper(p.name) AS COLUMN_NAME, p.pk AS POSITION "
            "FROM main.sqlite_master m, pragma_table_info(m.name, 'main') p "
            "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND p.pk > 0 "
            "UNION ALL "
            "SELECT upper(m.name), replace(upper(il.name), 'SQLITE_AUTOINDEX_', 'UK_'), "
            "upper(ii.name), ii.seqno + 1 "
            "FROM main.sqlite_master m, pragma_index_list(m.name, 'main') il, "
            "pragma_index_info(il.name, 'main') ii "
            "WHERE m.type = 'table' AND il.origin = 'u' "
            "UNION ALL "
            "SELECT upper(m.name), 'FK_' || upper(m.name) || '_' || fk.id, upper(fk.\"from\"), "
            "fk.seq + 1 "
            "FROM main.sqlite_master m, pragma_foreign_key_list(m.name, 'main') fk "
            "WHERE m.type = 'table'"),
    };
}
