#pragma once

#include <QString>
#include <QVariant>

class QIODevice;
class TColuna;
class TDataSet;

// A delimited text layout as its callers hold it: through a shared pointer,
// so that the layout and its columns go with the last holder.
class ILayoutTXT
{
public:
    virtual ~ILayoutTXT() = default;

    // Both give the layout itself, so that columns can be chained.
    virtual ILayoutTXT &AddColuna(const QString &Coluna, const QString &FieldName, int Tamanho,
                                  const QString &strPad, const QVariant &ValorDefault) = 0;
    virtual ILayoutTXT &AddColuna(const QString &Coluna, const QString &FieldName, int Tamanho,
                                  const QString &strPad) = 0;
    // Zero-based; nullptr outside the columns.
    virtual TColuna *ColunaPorID(int Index) const = 0;
    // The first column whose field name (or caption) equals the argument
    // without regard to case; nullptr when none.
    virtual TColuna *ColunaPorFieldName(const QString &FieldName) const = 0;
    virtual TColuna *ColunaPorNomeColuna(const QString &NomeColuna) const = 0;
    virtual QString TextoLayout() const = 0;
    // One line per record, in cp1252 with CR LF. False, with nothing
    // written, for no dataset or an empty one.
    virtual bool GeraArquivo(TDataSet *dataset, const QString &Arquivo) const = 0;
    virtual bool GeraArquivo(TDataSet *dataset, QIODevice &Arquivo) const = 0;
};
