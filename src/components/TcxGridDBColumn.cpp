/*
 * Column setters store the new value and tell the owning view what to redo. Display settings call
 * ColumnsChanged, and settings that change which rows show or their order (sort, group, filters)
 * call DataChanged. Some setters return early when the value is unchanged; the others notify the
 * view every time.
 */
#include "TcxGridDBColumn.h"

#include "TcxGridDBTableView.h"

TcxGridDBColumn::TcxGridDBColumn(TcxGridDBTableView *view, const QString &name)
    : QObject(view), m_view(view)
{
    setObjectName(name);
}

void TcxGridDBColumn::SetFieldName(const QString &name)
{
    m_fieldName = name;
    m_view->ColumnsChanged();
}

void TcxGridDBColumn::SetCaption(const QString &caption)
{
    m_caption = caption;
    m_view->ColumnsChanged();
}

void TcxGridDBColumn::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    m_view->ColumnsChanged();
}

void TcxGridDBColumn::SetWidth(int width)
{
    if (m_width == width)
        return;
    m_width = width;
    m_view->ColumnsChanged();
}

int TcxGridDBColumn::Index() const
{
    // The position is looked up in the view's list on each call; it is -1 if the view does not
    // hold the column.
    return m_view->ColumnIndexOf(this);
}

void TcxGridDBColumn::SetIndex(int index)
{
    // The view clamps the index into range and refreshes the header.
    m_view->MoveColumn(this, index);
}

void TcxGridDBColumn::SetSortOrder(TcxDataSortOrder order)
{
    m_sortOrder = order;
    // Clearing the order also clears the rank, so a column set to soNone reports -1.
    if (order == soNone)
        m_sortIndex = -1;
    m_view->DataChanged();
}

void TcxGridDBColumn::SetSortIndex(int index)
{
    // The rank is stored as given. DataChanged puts sorted columns with a negative rank after all
    // ranked ones.
    m_sortIndex = index;
    m_view->DataChanged();
}

void TcxGridDBColumn::SetGroupIndex(int index)
{
    if (m_groupIndex == index)
        return;
    m_groupIndex = index;
    m_view->DataChanged();
}

void TcxGridDBColumn::SetValueFilter(int kind, const QString &value)
{
    m_valueKind = kind;
    m_valueFilter = value;
    m_view->DataChanged();
}

void TcxGridDBColumn::SetFilter(const QString &filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    m_view->DataChanged();
}

void TcxGridDBColumn::SetFooterSummaryKind(TcxSummaryKind kind)
{
    m_summary = kind;
    m_view->ColumnsChanged();
}

void TcxGridDBColumn::SetBandIndex(int band)
{
    // The band index is not checked against a band count: a banded view shows such a column by its
    // own setting alone and gives it no band caption.
    m_band = band;
    m_view->ColumnsChanged();
}
