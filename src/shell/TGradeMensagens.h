#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QTableView>

class QIdentityProxyModel;
class TDataSetModel;
class TDataSource;

// A read-only grid of the mail window: the named fields of a data source's
// dataset as columns, in the order given and under the captions given,
// whole rows selected, its current row always the dataset's current
// record (moving in the grid moves the dataset, and the other way round).
// The captions are the grid's own, so the fields' labels, which other
// screens share, stay as the data module set them.
class TGradeMensagens : public QTableView
{
    Q_OBJECT
public:
    // Field name and caption of each column, left to right.
    using TColunas = QList<QPair<QString, QString>>;

    TGradeMensagens(TDataSource *source, const TColunas &colunas, QWidget *parent = nullptr);

    TDataSetModel *Modelo() const { return m_modelo; }
    // The caption of the visible column at a position from the left; empty
    // past the last.
    QString Titulo(int posicao) const;
    // The visible columns' captions, left to right.
    QStringList Titulos() const;

private:
    // Shows the named fields in their order and hides every other column.
    void ArrumaColunas();
    void SegueDataSet(int linha);

    TDataSetModel *m_modelo;
    QIdentityProxyModel *m_titulos;
    TColunas m_colunas;
    bool m_seguindo = false;
};
