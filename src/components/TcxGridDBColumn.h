#pragma once

#include <QObject>
#include <QString>

class TcxGridDBTableView;

enum TcxDataSortOrder { soNone, soAscending, soDescending };
enum TcxSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };

// A column of a table view, bound to a field of the view's dataset by name.
// Everything here is part of the view's stored layout; a change repaints
// the view (and filters or sorts again when it touches those).
class TcxGridDBColumn : public QObject
{
    Q_OBJECT
public:
    TcxGridDBColumn(TcxGridDBTableView *view, const QString &name);

    TcxGridDBTableView *GridView() const { return m_view; }
    QString Name() const { return objectName(); }

    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString &name);
    // The header text; empty means the field's display label.
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    int Width() const { return m_width; }
    void SetWidth(int width);
    // Position among the view's columns.
    int Index() const;
    void SetIndex(int index);

    TcxDataSortOrder SortOrder() const { return m_sortOrder; }
    void SetSortOrder(TcxDataSortOrder order);
    // Rank among the sorted columns; -1 when not sorted.
    int SortIndex() const { return m_sortIndex; }
    void SetSortIndex(int index);

    // Rank among the columns the rows are grouped by (outermost 0); -1
    // when the column does not group.
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int index);

    // The filter row's value: rows whose text in this column holds it,
    // ignoring case, pass. Empty filters nothing.
    QString Filter() const { return m_filter; }
    void SetFilter(const QString &filter);

    // The choice of the header's drop-down list: one value (the exact text
    // shown), the blank rows or the rows that are not blank; AnyValue
    // filters nothing (a TcxGridFilterModel::ValueKind). Applies on top of
    // Filter().
    int ValueFilterKind() const { return m_valueKind; }
    QString ValueFilter() const { return m_valueFilter; }
    void SetValueFilter(int kind, const QString &value = QString());

    TcxSummaryKind FooterSummaryKind() const { return m_summary; }
    void SetFooterSummaryKind(TcxSummaryKind kind);

    // Band of a banded view (index among its bands); 0 elsewhere.
    int BandIndex() const { return m_band; }
    void SetBandIndex(int band);

private:
    TcxGridDBTableView *m_view;
    QString m_fieldName;
    QString m_caption;
    bool m_visible = true;
    int m_width = 64;
    TcxDataSortOrder m_sortOrder = soNone;
    int m_sortIndex = -1;
    int m_groupIndex = -1;
    QString m_filter;
    int m_valueKind = 0;
    QString m_valueFilter;
    TcxSummaryKind m_summary = skNone;
    int m_band = 0;
};
