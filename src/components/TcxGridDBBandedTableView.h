#pragma once

#include "TcxGridDBTableView.h"

class TcxGridBand;
class TcxGridBandHeader;

// A table view whose columns stand under bands: the band captions run above
// the column headers, a column shows only while its band is visible, and
// columns follow their bands' order. Bands are part of the stored layout.
class TcxGridDBBandedTableView : public TcxGridDBTableView
{
    Q_OBJECT
public:
    explicit TcxGridDBBandedTableView(QWidget *parent = nullptr);

    TcxGridBand *AddBand(const QString &caption);
    int BandCount() const { return int(m_bands.size()); }
    TcxGridBand *Bands(int index) const { return m_bands.value(index); }
    int BandIndexOf(const TcxGridBand *band) const;
    void MoveBand(TcxGridBand *band, int index);
    // Whether a column shows: its own setting and its band's.
    bool ColumnShown(const TcxGridDBColumn *column) const;

protected:
    void StoreItems(QByteArray &stream) const override;
    bool RestoreItem(const QStringList &fields) override;
    void AfterColumnsChanged() override;

private:
    QList<TcxGridBand *> m_bands;
    TcxGridBandHeader *m_header;
};
