/*
 * Turns the filter model's flat rows into a list with heading rows inserted wherever a grouping
 * column's value changes. Rebuild walks the filter rows in order and fills m_linhas, one entry per
 * row here, plus m_shownOf, which maps each filter row back to its data row here. The mapping
 * functions, data and flags all read only these two lists. The lists are rebuilt after each reset,
 * layout change, insertion or removal in the filter model, so the filter model must be sorted by
 * the grouping columns before Rebuild runs.
 */
#include "TcxGridGroupModel.h"

#include "TDataSetModel.h"
#include "TField.h"
#include "TcxGridFilterModel.h"

#include <QFont>

TcxGridGroupModel::TcxGridGroupModel(TcxGridFilterModel *source, QObject *parent)
    : QAbstractProxyModel(parent), m_filter(source)
{
    setSourceModel(source);
    // Any change of the filtered rows changes the headings.
    connect(source, &QAbstractItemModel::modelReset, this, &TcxGridGroupModel::Rebuild);
    connect(source, &QAbstractItemModel::layoutChanged, this, &TcxGridGroupModel::Rebuild);
    connect(source, &QAbstractItemModel::rowsInserted, this, &TcxGridGroupModel::Rebuild);
    connect(source, &QAbstractItemModel::rowsRemoved, this, &TcxGridGroupModel::Rebuild);
    // Edits to cells only repaint; rows that map to nothing here (under a collapsed heading) are
    // dropped.
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &a, const QModelIndex &b) {
                const QModelIndex de = mapFromSource(a), ate = mapFromSource(b);
                if (de.isValid() && ate.isValid())
                    emit dataChanged(de, ate);
            });
}

void TcxGridGroupModel::SetGroups(const QList<GroupColumn> &groups)
{
    m_groups = groups;
    Rebuild();
}

void TcxGridGroupModel::SetTextColumn(int column)
{
    m_textColumn = column;
    if (!m_linhas.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QString TcxGridGroupModel::GroupText(int level, int sourceRow) const
{
    TDataSetModel *dados = m_filter->DataSetModel();
    TField *f = dados->ColumnField(m_groups[level].column);
    // The filter row is mapped to the dataset row, because the display text is read from the
    // unfiltered dataset.
    const int linha = m_filter->mapToSource(m_filter->index(sourceRow, 0)).row();
    const QString valor = f ? dados->RowDisplayText(linha, f) : QString();
    // The caption is part of the compared text, so two levels with equal values still differ per
    // level; a missing field gives "Caption: ".
    return m_groups[level].caption + QStringLiteral(": ") + valor;
}

void TcxGridGroupModel::Rebuild()
{
    beginResetModel();
    m_linhas.clear();
    m_shownOf.clear();
    // Ungrouped, the view does not read this model: nothing to build.
    const int n = m_groups.isEmpty() ? 0 : m_filter->rowCount();
    m_shownOf = QList<int>(n, -1);
    // One empty string per level; it is only compared once primeiro is false, so its initial value
    // never matters.
    QStringList anteriores(m_groups.size());
    bool primeiro = true;
    for (int r = 0; r < n; ++r) {
        // A heading for the first level whose value differs, and every
        // level inside it.
        int desde = primeiro ? 0 : int(m_groups.size());
        QStringList atuais;
        for (int g = 0; g < m_groups.size(); ++g) {
            atuais << GroupText(g, r);
            // Example with groups A,B and rows (x,1),(x,1),(x,2),(y,1): row 0 gives headings A and
            // B, row 1 none, row 2 only B (desde 1), row 3 both A and B (desde 0); each row is
            // then followed by its data row.
            if (desde > g && atuais[g] != anteriores[g])
                desde = g;
        }
        for (int g = desde; g < m_groups.size(); ++g)
            if (!m_collapsed || g == 0)
                m_linhas.append({g, r});
        anteriores = atuais;
        primeiro = false;
        // Collapsed rows keep -1 in m_shownOf, so mapFromSource yields an invalid index for them.
        if (m_collapsed)
            continue;
        m_shownOf[r] = int(m_linhas.size());
        m_linhas.append({-1, r});
    }
    endResetModel();
}

void TcxGridGroupModel::SetCollapsed(bool collapsed)
{
    if (m_collapsed == collapsed)
        return;
    m_collapsed = collapsed;
    Rebuild();
}

int TcxGridGroupModel::GroupLevel(int row) const
{
    return row >= 0 && row < m_linhas.size() ? m_linhas[row].level : -1;
}

QModelIndex TcxGridGroupModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= m_linhas.size() || column < 0 ||
        column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex TcxGridGroupModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int TcxGridGroupModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_linhas.size());
}

int TcxGridGroupModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_filter->columnCount();
}

QModelIndex TcxGridGroupModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.row() >= m_linhas.size())
        return QModelIndex();
    const Linha &l = m_linhas[proxyIndex.row()];
    // Headings have no source cell, so selection and edits on them reach nothing in the filter
    // model.
    return l.level < 0 ? m_filter->index(l.sourceRow, proxyIndex.column()) : QModelIndex();
}

QModelIndex TcxGridGroupModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.row() >= m_shownOf.size())
        return QModelIndex();
    // A -1 entry makes index() return an invalid index, since the row is out of range.
    return index(m_shownOf[sourceIndex.row()], sourceIndex.column());
}

QVariant TcxGridGroupModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_linhas.size())
        return QVariant();
    const Linha &l = m_linhas[index.row()];
    if (l.level < 0)
        return QAbstractProxyModel::data(index, role);
    if (role == Qt::DisplayRole && index.column() == m_textColumn)
        return QString(QString(l.level * 4, QLatin1Char(' ')) + GroupText(l.level, l.sourceRow));
    // Every column of a heading row is bold, including the empty ones.
    if (role == Qt::FontRole) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return QVariant();
}

Qt::ItemFlags TcxGridGroupModel::flags(const QModelIndex &index) const
{
    // Headings are enabled but neither selectable nor editable.
    if (GroupLevel(index.row()) >= 0)
        return Qt::ItemIsEnabled;
    return QAbstractProxyModel::flags(index);
}
