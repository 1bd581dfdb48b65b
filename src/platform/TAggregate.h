#pragma once

#include <QString>
#include <QVariant>

class TDataSet;

// A named summary of a client dataset's rows: an expression over aggregate
// functions (SUM, COUNT, MIN, MAX, AVG, e.g. "SUM(VALOR)" or
// "SUM(QTD * PRECO) / COUNT(*)"). Its Value is computed over the rows the
// dataset shows (filter applied) when both the aggregate and the dataset's
// AggregatesActive are on; otherwise it is null. An inactive aggregate with
// no expression serves as a named label only.
class TAggregate
{
public:
    explicit TAggregate(TDataSet *dataSet) : m_dataSet(dataSet) {}

    const QString &AggregateName() const { return m_name; }
    void SetAggregateName(const QString &name) { m_name = name; }
    const QString &Expression() const { return m_expression; }
    void SetExpression(const QString &expression) { m_expression = expression; }
    bool Active() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    TDataSet *DataSet() const { return m_dataSet; }

    // Null when inactive; raises EDatabaseError when the expression does not
    // parse.
    QVariant Value() const;

private:
    TDataSet *m_dataSet;
    QString m_name;
    QString m_expression;
    bool m_active = false;
    bool m_visible = true;
};
