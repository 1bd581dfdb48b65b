/*
 * Adds bands to the table view. It keeps the ordered band list and puts a caption strip in the
 * header area. Whenever the columns change, it reorders the header sections so that each band's
 * columns sit together in band order, and it hides the columns of hidden bands. Columns refer to
 * bands by their position in the list, so moving a band renumbers the columns. Bands are stored as
 * "B" lines, written before the column lines of the layout.
 */
#include "TcxGridDBBandedTableView.h"

#include "TDataSetModel.h"
#include "TcxGridBand.h"
#include "TcxGridBandHeader.h"
#include "TcxGridLayoutText.h"

#include <QHeaderView>
#include <QLayout>
#include <QTableView>

#include <algorithm>

TcxGridDBBandedTableView::TcxGridDBBandedTableView(QWidget *parent)
    : TcxGridDBTableView(parent), m_header(new TcxGridBandHeader(this))
{
    // The caption strip joins the header area's vertical layout.
    HeaderArea()->layout()->addWidget(m_header);
}

TcxGridBand *TcxGridDBBandedTableView::AddBand(const QString &caption)
{
    // The band is created with the list's size before appending, 0 for the first band.
    auto *b = new TcxGridBand(this, int(m_bands.size()), caption);
    m_bands.append(b);
    // Refreshes the header sections and the strip for the new band.
    ColumnsChanged();
    return b;
}

int TcxGridDBBandedTableView::BandIndexOf(const TcxGridBand *band) const
{
    return int(m_bands.indexOf(const_cast<TcxGridBand *>(band)));
}

void TcxGridDBBandedTableView::MoveBand(TcxGridBand *band, int index)
{
    const int from = BandIndexOf(band);
    if (from < 0)
        return;
    // Targets outside the list clamp to its ends: with three bands, 7 becomes 2 and -1 becomes 0.
    index = std::clamp(index, 0, int(m_bands.size()) - 1);
    // Columns name their band by position: renumber them with the move.
    QList<int> antes;
    // Each column's old band position is recorded before the move, because afterwards the same
    // numbers name different bands.
    for (int i = 0; i < ColumnCount(); ++i)
        antes << Columns(i)->BandIndex();
    QList<TcxGridBand *> velhas = m_bands;
    m_bands.move(from, index);
    for (int i = 0; i < ColumnCount(); ++i) {
        const int b = antes[i];
        // Example: bands A, B, C with A moved to 2 become B, C, A; a column in old band 0 (A) gets
        // 2, one in old band 1 (B) gets 0. A column whose number named no band keeps it.
        if (b >= 0 && b < velhas.size())
            Columns(i)->SetBandIndex(BandIndexOf(velhas[b]));
    }
    ColumnsChanged();
}

bool TcxGridDBBandedTableView::ColumnShown(const TcxGridDBColumn *column) const
{
    // value() gives null for an out-of-range band index, so such a column depends only on its own
    // Visible setting.
    const TcxGridBand *b = m_bands.value(column->BandIndex());
    return column->Visible() && (!b || b->Visible());
}

void TcxGridDBBandedTableView::AfterColumnsChanged()
{
    // Columns follow their bands' order (stable within a band), and a
    // hidden band hides its columns.
    QHeaderView *h = Table()->horizontalHeader();
    // A sorted copy is used, so m_columns keeps its own order and only the header sections move.
    QList<TcxGridDBColumn *> ordem;
    for (int i = 0; i < ColumnCount(); ++i)
        ordem << Columns(i);
    // Stable, so within a band the columns keep their list order; with bands 1, 0, 1, 0 the second
    // and fourth columns come first.
    std::stable_sort(ordem.begin(), ordem.end(),
                     [](const auto *a, const auto *b) { return a->BandIndex() < b->BandIndex(); });
    int visual = 0;
    for (TcxGridDBColumn *c : ordem) {
        const int logical = Model()->ColumnOfField(c->FieldName());
        if (logical < 0)
            continue;
        // Blocking signals keeps these moves from reaching HeaderSectionMoved, which would re-sort
        // m_columns from the header.
        h->blockSignals(true);
        // Each column found takes the next visual slot, so the sorted order becomes the
        // left-to-right order.
        h->moveSection(h->visualIndex(logical), visual++);
        h->setSectionHidden(logical, !ColumnShown(c));
        h->blockSignals(false);
    }
    m_header->update();
}

void TcxGridDBBandedTableView::StoreItems(QByteArray &stream) const
{
    using namespace TcxGridLayoutText;
    // Each band writes its id, list position, visibility as 0 or 1, and width.
    for (int i = 0; i < m_bands.size(); ++i)
        stream += Line({QStringLiteral("B"), QString::number(m_bands[i]->Id()), QString::number(i),
                        QString::number(int(m_bands[i]->Visible())),
                        QString::number(m_bands[i]->Width())});
}

bool TcxGridDBBandedTableView::RestoreItem(const QStringList &fields)
{
    using namespace TcxGridLayoutText;
    // Returns false for lines that are not band lines or have fewer than five fields.
    if (fields.value(0) != QLatin1String("B") || fields.size() < 5)
        return false;
    const int id = ToInt(fields[1]), posicao = ToInt(fields[2]), visivel = ToInt(fields[3]),
              largura = ToInt(fields[4]);
    // An id that matches no band changes nothing, but the line still counts as handled.
    for (TcxGridBand *b : m_bands)
        if (b->Id() == id) {
            // The columns' band positions come after, as they were saved.
            const int from = BandIndexOf(b);
            // The saved position is clamped to the current band count, so a layout with more bands
            // cannot move a band past the end.
            m_bands.move(from, std::clamp(posicao, 0, int(m_bands.size()) - 1));
            b->SetVisible(visivel != 0);
            b->SetWidth(largura);
        }
    return true;
}
