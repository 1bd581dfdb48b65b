#pragma once

#include "DBTypes.h"

#include <QString>

class TClientDataSet;

// The record-selection window as the general functions drive it. The window
// itself belongs to the components area, above this one; that area hands
// out its windows through TJanelasFuncoes. Fields are named by the caller;
// in multiple selection the window puts its Boolean check field "Sel" first.
class IJanelaSelecao
{
public:
    virtual ~IJanelaSelecao() = default;

    virtual void SetCaption(const QString &caption) = 0;
    virtual bool SelecaoMultipla() const = 0;
    virtual void SetSelecaoMultipla(bool valor) = 0;
    virtual void CriaCampos(const QString &TNome, TFieldType TTipo, const QString &TCampoSQL,
                            int TTamanho) = 0;
    virtual void CriaDataSet() = 0;
    // The primary index on the fields; creates the rows' dataset when it
    // does not exist yet.
    virtual void CriaIndice(const QString &TIndice) = 0;
    // The rows the window shows.
    virtual TClientDataSet &Registros() = 0;
    // Shows the window modally; true when the user confirmed it.
    virtual bool Executa() = 0;
    // Closes the window's datasets and frees its lists.
    virtual void FinalizaSelecao() = 0;
};
