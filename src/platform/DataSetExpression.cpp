#include "DataSetExpression.h"

#include "EDatabaseError.h"
#include "TBcd.h"
#include "ValueConv.h"

#include <cmath>

namespace
{

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Add, Sub, Mul, Div };
enum class AggFn { Sum, Count, Min, Max, Avg };

struct Token {
    enum Type { End, Number, Text, Name, Symbol } type = End;
    QString text;
    int pos = 0;
};

} // namespace

struct DataSetExpression::Node {
    enum Kind { Literal, Field, Neg, Not, And, Or, Cmp, Arith, IsNull, Like, In, Agg } kind;
    QVariant value;
    int slot = -1;
    Op op = Op::Eq;
    bool negate = false;
    AggFn fn = AggFn::Sum;
    bool star = false;
    int aggIndex = -1;
    std::vector<std::unique_ptr<Node>> kids;

    explicit Node(Kind k) : kind(k) {}
};

namespace
{

using Node = DataSetExpression::Node;

class Parser
{
public:
    Parser(const QString &text, const DataSetExpression::FieldResolver &resolve, bool aggregate,
           std::vector<const Node *> &aggregates)
        : m_text(text), m_resolve(resolve), m_aggregate(aggregate), m_aggregates(aggregates)
    {
        Advance();
    }

    std::unique_ptr<Node> ParseAll()
    {
        auto n = ParseOr();
        if (m_tok.type != Token::End)
            Error(QStringLiteral("texto inesperado '%1'").arg(m_tok.text));
        return n;
    }

private:
    [[noreturn]] void Error(const QString &what) const
    {
        throw EDatabaseError(QStringLiteral("Expressão inválida \"%1\": %2 (posição %3)")
                                 .arg(m_text, what)
                                 .arg(m_tok.pos + 1));
    }

    bool IsKeyword(const char *kw) const
    {
        return m_tok.type == Token::Name &&
               m_tok.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(const char *s) const
    {
        return m_tok.type == Token::Symbol && m_tok.text == QLatin1String(s);
    }
    void Expect(const char *s)
    {
        if (!IsSymbol(s))
            Error(QStringLiteral("esperado '%1'").arg(QLatin1String(s)));
        Advance();
    }

    void Advance()
    {
        const qsizetype n = m_text.size();
        while (m_pos < n && m_text[m_pos].isSpace())
            ++m_pos;
        m_tok = Token();
        m_tok.pos = int(m_pos);
        if (m_pos >= n)
            return;
        const QChar c = m_text[m_pos];
        if (c.isDigit() || (c == u'.' && m_pos + 1 < n && m_text[m_pos + 1].isDigit())) {
            qsizetype j = m_pos;
            while (j < n && (m_text[j].isDigit() || m_text[j] == u'.'))
                ++j;
            m_tok.type = Token::Number;
            m_tok.text = m_text.mid(m_pos, j - m_pos);
            m_pos = j;
            return;
        }
        if (c == u'\'') {
            QString s;
            qsizetype j = m_pos + 1;
            for (;;) {
                if (j >= n) {
                    m_pos = j;
                    Error(QStringLiteral("texto sem aspa final"));
                }
                if (m_text[j] == u'\'') {
                    if (j + 1 < n && m_text[j + 1] == u'\'') {
                        s += u'\'';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                s += m_text[j++];
            }
            m_tok.type = Token::Text;
            m_tok.text = s;
            m_pos = j;
            return;
        }
        if (c == u'[') {
            const qsizetype j = m_text.indexOf(u']', m_pos + 1);
            if (j < 0)
                Error(QStringLiteral("nome sem ']' final"));
            m_tok.type = Token::Name;
            m_tok.text = m_text.mid(m_pos + 1, j - m_pos - 1);
            m_quotedName = true;
            m_pos = j + 1;
            return;
        }
        if (c.isLetter() || c == u'_') {
            qsizetype j = m_pos;
            while (j < n && (m_text[j].isLetterOrNumber() || m_text[j] == u'_'))
                ++j;
            m_tok.type = Token::Name;
            m_tok.text = m_text.mid(m_pos, j - m_pos);
            m_quotedName = false;
            m_pos = j;
            return;
        }
        static const char *const two[] = {"<>", "<=", ">=", "!="};
        for (const char *s : two) {
            if (m_text.mid(m_pos, 2) == QLatin1String(s)) {
                m_tok.type = Token::Symbol;
                m_tok.text = QLatin1String(s);
                m_pos += 2;
                return;
            }
        }
        if (QStringLiteral("=<>+-*/(),").contains(c)) {
            m_tok.type = Token::Symbol;
            m_tok.text = c;
            ++m_pos;
            return;
        }
        Error(QStringLiteral("caractere inesperado '%1'").arg(c));
    }

    std::unique_ptr<Node> Binary(Node::Kind kind, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>(kind);
        n->kids.push_back(std::move(a));
        n->kids.push_back(std::move(b));
        return n;
    }

    std::unique_ptr<Node> ParseOr()
    {
        auto left = ParseAnd();
        while (IsKeyword("OR")) {
            Advance();
            left = Binary(Node::Or, std::move(left), ParseAnd());
        }
        return left;
    }

    std::unique_ptr<Node> ParseAnd()
    {
        auto left = ParseNot();
        while (IsKeyword("AND")) {
            Advance();
            left = Binary(Node::And, std::move(left), ParseNot());
        }
        return left;
    }

    std::unique_ptr<Node> ParseNot()
    {
        if (IsKeyword("NOT")) {
            Advance();
            auto n = std::make_unique<Node>(Node::Not);
            n->kids.push_back(ParseNot());
            return n;
        }
        return ParseCmp();
    }

    std::unique_ptr<Node> ParseCmp()
    {
        auto left = ParseSum();
        static const struct {
            const char *sym;
            Op op;
        } ops[] = {{"=", Op::Eq}, {"<>", Op::Ne}, {"!=", Op::Ne}, {"<", Op::Lt},
                   {">", Op::Gt}, {"<=", Op::Le}, {">=", Op::Ge}};
        for (const auto &o : ops) {
            if (IsSymbol(o.sym)) {
                Advance();
                auto n = Binary(Node::Cmp, std::move(left), ParseSum());
                n->op = o.op;
                return n;
            }
        }
        if (IsKeyword("IS")) {
            Advance();
            auto n = std::make_unique<Node>(Node::IsNull);
            if (IsKeyword("NOT")) {
                n->negate = true;
                Advance();
            }
            if (!IsKeyword("NULL"))
                Error(QStringLiteral("esperado NULL"));
            Advance();
            n->kids.push_back(std::move(left));
            return n;
        }
        bool negate = false;
        if (IsKeyword("NOT")) {
            negate = true;
            Advance();
            if (!IsKeyword("LIKE") && !IsKeyword("IN"))
                Error(QStringLiteral("esperado LIKE ou IN"));
        }
        if (IsKeyword("LIKE")) {
            Advance();
            auto n = Binary(Node::Like, std::move(left), ParseSum());
            n->negate = negate;
            return n;
        }
        if (IsKeyword("IN")) {
            Advance();
            Expect("(");
            auto n = std::make_unique<Node>(Node::In);
            n->negate = negate;
            n->kids.push_back(std::move(left));
            n->kids.push_back(ParseOr());
            while (IsSymbol(",")) {
                Advance();
                n->kids.push_back(ParseOr());
            }
            Expect(")");
            return n;
        }
        return left;
    }

    std::unique_ptr<Node> ParseSum()
    {
        auto left = ParseTerm();
        while (IsSymbol("+") || IsSymbol("-")) {
            const Op op = IsSymbol("+") ? Op::Add : Op::Sub;
            Advance();
            left = Binary(Node::Arith, std::move(left), ParseTerm());
            left->op = op;
        }
        return left;
    }

    std::unique_ptr<Node> ParseTerm()
    {
        auto left = ParseUnary();
        while (IsSymbol("*") || IsSymbol("/")) {
            const Op op = IsSymbol("*") ? Op::Mul : Op::Div;
            Advance();
            left = Binary(Node::Arith, std::move(left), ParseUnary());
            left->op = op;
        }
        return left;
    }

    std::unique_ptr<Node> ParseUnary()
    {
        if (IsSymbol("-")) {
            Advance();
            auto n = std::make_unique<Node>(Node::Neg);
            n->kids.push_back(ParseUnary());
            return n;
        }
        if (IsSymbol("+")) {
            Advance();
            return ParseUnary();
        }
        return ParsePrimary();
    }

    std::unique_ptr<Node> Literal(const QVariant &v)
    {
        auto n = std::make_unique<Node>(Node::Literal);
        n->value = v;
        Advance();
        return n;
    }

    std::unique_ptr<Node> ParsePrimary()
    {
        switch (m_tok.type) {
        case Token::End:
            Error(QStringLiteral("fim inesperado"));
        case Token::Number: {
            if (m_tok.text.contains(u'.')) {
                bool ok = false;
                const TBcd b = TBcd::FromString(m_tok.text, &ok);
                if (!ok)
                    Error(QStringLiteral("número inválido '%1'").arg(m_tok.text));
                return Literal(QVariant::fromValue(b));
            }
            bool ok = false;
            const qlonglong v = m_tok.text.toLongLong(&ok);
            if (ok)
                return Literal(v);
            bool bok = false;
            const TBcd b = TBcd::FromString(m_tok.text, &bok);
            if (!bok)
                Error(QStringLiteral("número inválido '%1'").arg(m_tok.text));
            return Literal(QVariant::fromValue(b));
        }
        case Token::Text:
            return Literal(m_tok.text);
        case Token::Symbol:
            if (IsSymbol("(")) {
                Advance();
                auto n = ParseOr();
                Expect(")");
                return n;
            }
            Error(QStringLiteral("símbolo inesperado '%1'").arg(m_tok.text));
        case Token::Name:
            break;
        }
        if (!m_quotedName) {
            if (IsKeyword("NULL"))
                return Literal(QVariant());
            if (IsKeyword("TRUE"))
                return Literal(true);
            if (IsKeyword("FALSE"))
                return Literal(false);
            static const struct {
                const char *name;
                AggFn fn;
            } fns[] = {{"SUM", AggFn::Sum},
                       {"COUNT", AggFn::Count},
                       {"MIN", AggFn::Min},
                       {"MAX", AggFn::Max},
                       {"AVG", AggFn::Avg}};
            for (const auto &f : fns) {
                if (IsKeyword(f.name) && PeekIsOpenParen())
                    return ParseAggregate(f.fn);
            }
        }
        const QString name = m_tok.text;
        if (m_aggregate && m_inAggregate == 0)
            Error(QStringLiteral("o campo '%1' deve estar dentro de uma função de agregação")
                      .arg(name));
        const int slot = m_resolve(name);
        if (slot < 0)
            Error(QStringLiteral("campo '%1' não encontrado").arg(name));
        auto n = std::make_unique<Node>(Node::Field);
        n->slot = slot;
        Advance();
        return n;
    }

    bool PeekIsOpenParen() const
    {
        qsizetype j = m_pos;
        while (j < m_text.size() && m_text[j].isSpace())
            ++j;
        return j < m_text.size() && m_text[j] == u'(';
    }

    std::unique_ptr<Node> ParseAggregate(AggFn fn)
    {
        if (!m_aggregate)
            Error(QStringLiteral("função de agregação fora de um agregado"));
        if (m_inAggregate > 0)
            Error(QStringLiteral("função de agregação dentro de outra"));
        Advance(); // name
        Expect("(");
        auto n = std::make_unique<Node>(Node::Agg);
        n->fn = fn;
        if (IsSymbol("*")) {
            if (fn != AggFn::Count)
                Error(QStringLiteral("'*' só é aceito em COUNT"));
            n->star = true;
            Advance();
        } else {
            ++m_inAggregate;
            n->kids.push_back(ParseOr());
            --m_inAggregate;
        }
        Expect(")");
        n->aggIndex = int(m_aggregates.size());
        m_aggregates.push_back(n.get());
        return n;
    }

    const QString &m_text;
    const DataSetExpression::FieldResolver &m_resolve;
    bool m_aggregate;
    std::vector<const Node *> &m_aggregates;
    qsizetype m_pos = 0;
    Token m_tok;
    bool m_quotedName = false;
    int m_inAggregate = 0;
};

// --- evaluation -------------------------------------------------------------

struct Context {
    const DataSetExpression::FieldReader *read = nullptr;
    bool caseInsensitive = false;
    const std::vector<QVariant> *aggregates = nullptr;
};

QVariant Eval(const Node &n, const Context &ctx);

// Unknown (invalid) or a Boolean.
QVariant Truth(const QVariant &v)
{
    if (!v.isValid())
        return QVariant();
    return ValueConv::ToBool(v);
}

bool LikeMatch(const QString &s, const QString &p, bool ci)
{
    // Iterative wildcard match with backtracking on the last '%'.
    qsizetype si = 0, pi = 0, star = -1, mark = 0;
    auto eq = [ci](QChar a, QChar b) { return ci ? a.toCaseFolded() == b.toCaseFolded() : a == b; };
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == u'_' || (p[pi] != u'%' && eq(p[pi], s[si])))) {
            ++si;
            ++pi;
        } else if (pi < p.size() && p[pi] == u'%') {
            star = pi++;
            mark = si;
        } else if (star >= 0) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == u'%')
        ++pi;
    return pi == p.size();
}

QVariant Arith(Op op, const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return QVariant();
    const TValueKind ka = ValueConv::KindOfVariant(a);
    const TValueKind kb = ValueConv::KindOfVariant(b);
    if (op == Op::Add && ka == TValueKind::Text && kb == TValueKind::Text)
        return a.toString() + b.toString();
    auto isInt = [](TValueKind k) { return k == TValueKind::Int32 || k == TValueKind::Int64; };
    if (op == Op::Div) {
        const double d = ValueConv::ToDouble(b);
        if (d == 0)
            return QVariant(); // no value rather than an infinity
        return ValueConv::ToDouble(a) / d;
    }
    if (isInt(ka) && isInt(kb)) {
        const qint64 x = a.toLongLong();
        const qint64 y = b.toLongLong();
        qint64 r = 0;
        bool overflow = false;
        switch (op) {
        case Op::Add:
            overflow = __builtin_add_overflow(x, y, &r);
            break;
        case Op::Sub:
            overflow = __builtin_sub_overflow(x, y, &r);
            break;
        default:
            overflow = __builtin_mul_overflow(x, y, &r);
            break;
        }
        if (!overflow)
            return qlonglong(r);
        return Arith(op, QVariant::fromValue(TBcd(x)), QVariant::fromValue(TBcd(y)));
    }
    if (ka == TValueKind::Float || kb == TValueKind::Float) {
        const double x = ValueConv::ToDouble(a);
        const double y = ValueConv::ToDouble(b);
        return op == Op::Add ? x + y : (op == Op::Sub ? x - y : x * y);
    }
    const TBcd x = ValueConv::ToBcd(a);
    const TBcd y = ValueConv::ToBcd(b);
    return QVariant::fromValue(op == Op::Add ? x + y : (op == Op::Sub ? x - y : x * y));
}

QVariant Eval(const Node &n, const Context &ctx)
{
    switch (n.kind) {
    case Node::Literal:
        return n.value;
    case Node::Field: {
        const QVariant v = (*ctx.read)(n.slot);
        return ValueConv::KindOfVariant(v) == TValueKind::None ? QVariant() : v;
    }
    case Node::Neg: {
        const QVariant v = Eval(*n.kids[0], ctx);
        if (!v.isValid())
            return QVariant();
        return Arith(Op::Sub, qlonglong(0), v);
    }
    case Node::Not: {
        const QVariant v = Truth(Eval(*n.kids[0], ctx));
        return v.isValid() ? QVariant(!v.toBool()) : QVariant();
    }
    case Node::And: {
        const QVariant a = Truth(Eval(*n.kids[0], ctx));
        if (a.isValid() && !a.toBool())
            return false;
        const QVariant b = Truth(Eval(*n.kids[1], ctx));
        if (b.isValid() && !b.toBool())
            return false;
        if (!a.isValid() || !b.isValid())
            return QVariant();
        return true;
    }
    case Node::Or: {
        const QVariant a = Truth(Eval(*n.kids[0], ctx));
        if (a.isValid() && a.toBool())
            return true;
        const QVariant b = Truth(Eval(*n.kids[1], ctx));
        if (b.isValid() && b.toBool())
            return true;
        if (!a.isValid() || !b.isValid())
            return QVariant();
        return false;
    }
    case Node::Cmp: {
        const QVariant a = Eval(*n.kids[0], ctx);
        const QVariant b = Eval(*n.kids[1], ctx);
        if (!a.isValid() || !b.isValid())
            return QVariant();
        bool comparable = true;
        const int c = ValueConv::CompareLoose(a, b, ctx.caseInsensitive, &comparable);
        if (!comparable)
            return n.op == Op::Ne ? QVariant(true) : QVariant(false);
        switch (n.op) {
        case Op::Eq:
            return c == 0;
        case Op::Ne:
            return c != 0;
        case Op::Lt:
            return c < 0;
        case Op::Gt:
            return c > 0;
        case Op::Le:
            return c <= 0;
        case Op::Ge:
            return c >= 0;
        default:
            return QVariant();
        }
    }
    case Node::Arith:
        return Arith(n.op, Eval(*n.kids[0], ctx), Eval(*n.kids[1], ctx));
    case Node::IsNull: {
        const bool isNull = !Eval(*n.kids[0], ctx).isValid();
        return n.negate ? !isNull : isNull;
    }
    case Node::Like: {
        const QVariant a = Eval(*n.kids[0], ctx);
        const QVariant p = Eval(*n.kids[1], ctx);
        if (!a.isValid() || !p.isValid())
            return QVariant();
        const bool m = LikeMatch(ValueConv::ToText(a), ValueConv::ToText(p), ctx.caseInsensitive);
        return n.negate ? !m : m;
    }
    case Node::In: {
        const QVariant a = Eval(*n.kids[0], ctx);
        if (!a.isValid())
            return QVariant();
        bool unknown = false;
        for (size_t i = 1; i < n.kids.size(); ++i) {
            const QVariant b = Eval(*n.kids[i], ctx);
            if (!b.isValid()) {
                unknown = true;
                continue;
            }
            bool comparable = true;
            if (ValueConv::CompareLoose(a, b, ctx.caseInsensitive, &comparable) == 0 && comparable)
                return !n.negate;
        }
        if (unknown)
            return QVariant();
        return n.negate;
    }
    case Node::Agg:
        return ctx.aggregates ? (*ctx.aggregates)[size_t(n.aggIndex)] : QVariant();
    }
    return QVariant();
}

} // namespace

DataSetExpression::~DataSetExpression() = default;

std::unique_ptr<DataSetExpression>
DataSetExpression::Parse(const QString &text, const FieldResolver &resolve, bool aggregate)
{
    std::unique_ptr<DataSetExpression> e(new DataSetExpression);
    Parser p(text, resolve, aggregate, e->m_aggregates);
    e->m_root = p.ParseAll();
    return e;
}

QVariant DataSetExpression::Evaluate(const FieldReader &read, bool caseInsensitive) const
{
    Context ctx;
    ctx.read = &read;
    ctx.caseInsensitive = caseInsensitive;
    return Eval(*m_root, ctx);
}

bool DataSetExpression::Matches(const FieldReader &read, bool caseInsensitive) const
{
    const QVariant v = Truth(Evaluate(read, caseInsensitive));
    return v.isValid() && v.toBool();
}

QVariant
DataSetExpression::EvaluateAggregate(int rowCount,
                                     const std::function<QVariant(int row, int slot)> &read) const
{
    std::vector<QVariant> results;
    results.reserve(m_aggregates.size());
    for (const Node *agg : m_aggregates) {
        if (agg->star) {
            results.push_back(qlonglong(rowCount));
            continue;
        }
        QVariant acc;
        qlonglong count = 0;
        for (int r = 0; r < rowCount; ++r) {
            const FieldReader rowRead = [&read, r](int slot) { return read(r, slot); };
            Context ctx;
            ctx.read = &rowRead;
            const QVariant v = Eval(*agg->kids[0], ctx);
            if (!v.isValid())
                continue;
            ++count;
            switch (agg->fn) {
            case AggFn::Sum:
            case AggFn::Avg:
                acc = acc.isValid() ? Arith(Op::Add, acc, v) : v;
                break;
            case AggFn::Min:
            case AggFn::Max: {
                if (!acc.isValid()) {
                    acc = v;
                    break;
                }
                bool comparable = true;
                const int c = ValueConv::CompareLoose(v, acc, false, &comparable);
                if (comparable &&
                    ((agg->fn == AggFn::Min && c < 0) || (agg->fn == AggFn::Max && c > 0)))
                    acc = v;
                break;
            }
            case AggFn::Count:
                break;
            }
        }
        switch (agg->fn) {
        case AggFn::Count:
            results.push_back(count);
            break;
        case AggFn::Avg:
            results.push_back(count == 0 ? QVariant()
                                         : QVariant(ValueConv::ToDouble(acc) / double(count)));
            break;
        case AggFn::Sum:
            // A sum over text makes no sense; booleans count as numbers.
            if (acc.isValid() && ValueConv::KindOfVariant(acc) == TValueKind::Text)
                throw EDatabaseError(QStringLiteral("SUM sobre texto não é permitido"));
            results.push_back(acc.isValid() && ValueConv::KindOfVariant(acc) == TValueKind::Int32
                                  ? QVariant(qlonglong(acc.toInt()))
                                  : acc);
            break;
        default:
            results.push_back(acc);
            break;
        }
    }
    const FieldReader none = [](int) { return QVariant(); };
    Context ctx;
    ctx.read = &none;
    ctx.aggregates = &results;
    return Eval(*m_root, ctx);
}
