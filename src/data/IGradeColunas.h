#pragma once

#include <QString>

class TDataSet;

// A data grid's columns as the general data module reads, arranges and
// exports them. The module sits below the components that draw grids, so
// it reaches them only through this; the components fill in the adapter
// at start-up (TControlesGeral). Columns are counted from 0 in the order
// the user sees them.
class IGradeColunas
{
public:
    virtual ~IGradeColunas() = default;

    // The grid's component name.
    virtual QString Nome() const = 0;
    virtual int ColunaCount() const = 0;
    virtual QString CampoColuna(int indice) const = 0;
    virtual QString TituloColuna(int indice) const = 0;
    virtual void SetTituloColuna(int indice, const QString &titulo) = 0;
    virtual int LarguraColuna(int indice) const = 0;
    virtual void SetLarguraColuna(int indice, int largura) = 0;
    // Moves a column to another index, as a drag of its title does.
    virtual void MoveColuna(int de, int para) = 0;
    virtual bool ColunaVisivel(int indice) const = 0;
    // The fixed-column count, the indicator column included (1: none of the
    // data columns is frozen).
    virtual int ColunasFixas() const = 0;
    virtual void SetColunasFixas(int quantidade) = 0;
    // The dataset the grid shows; null when it has none.
    virtual TDataSet *DataSet() const = 0;
};
