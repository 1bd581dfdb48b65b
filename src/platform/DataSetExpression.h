#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// The expressions of dataset filters and aggregates, parsed once and then
// evaluated per row (filters) or over a set of rows (aggregates).
//
// Grammar (keywords in any case):
//   expr    := and { OR and }
//   and     := not { AND not }
//   not     := NOT not | cmp
//   cmp     := sum [ (= | <> | != | < | > | <= | >=) sum
//                  | IS [NOT] NULL | [NOT] LIKE sum | [NOT] IN ( expr {, expr} ) ]
//   sum     := term { (+ | -) term }
//   term    := unary { (* | /) unary }
//   unary   := (- | +) unary | primary
//   primary := number | 'text' | NULL | TRUE | FALSE | ( expr ) | name | [name]
//            | SUM|COUNT|MIN|MAX|AVG ( * | expr )      (aggregates only)
// Comparisons involving null are unknown (SQL three-valued logic); a filter
// keeps a row only when its expression is true. Texts compare with texts,
// numbers with numbers; a text compared with a number or a date is converted
// first ("DATA >= '01/02/2024'", "CODIGO = 5" on a text field). LIKE takes %
// and _ as wildcards.
class DataSetExpression
{
public:
    // Maps a field name to a slot the caller understands (-1: unknown).
    using FieldResolver = std::function<int(const QString &name)>;
    // The value of a slot for the row being evaluated.
    using FieldReader = std::function<QVariant(int slot)>;

    // Raises EDatabaseError with the position for a malformed expression or
    // an unknown field.
    static std::unique_ptr<DataSetExpression>
    Parse(const QString &text, const FieldResolver &resolve, bool aggregate = false);
    ~DataSetExpression();

    // Value of a row expression; invalid QVariant when null/unknown.
    QVariant Evaluate(const FieldReader &read, bool caseInsensitive = false) const;
    // True only when the row expression is true.
    bool Matches(const FieldReader &read, bool caseInsensitive = false) const;
    // Value of an aggregate expression over rows 0..rowCount-1; `read` gets
    // the row number and the slot.
    QVariant EvaluateAggregate(int rowCount,
                               const std::function<QVariant(int row, int slot)> &read) const;

    struct Node;

private:
    DataSetExpression() = default;
    std::unique_ptr<Node> m_root;
    std::vector<const Node *> m_aggregates;
};
