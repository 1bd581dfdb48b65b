#pragma once

#include "ILayoutTXT.h"

#include <memory>
#include <vector>

class TField;

// The text put on the left of `texto` until it reaches `largura`; a result
// that overshoots is cut back to its last `largura` characters. A text
// already as long as the width, or an empty pad, leaves the text unchanged
// (an empty pad could never fill it).
QString PreencheEsquerda(const QString &texto, int largura, const QString &pad);

// A value written as money: rounded to four decimals, then to two with
// halves away from zero on its decimal value, "0.00" with the process
// decimal separator.
QString TextoMonetario(double valor);

// A delimited text layout: its columns, owned, in order, and the separator
// written between cells.
class TLayoutTxt : public ILayoutTXT
{
public:
    explicit TLayoutTxt(const QString &Separador);
    ~TLayoutTxt() override;
    TLayoutTxt(const TLayoutTxt &) = delete;
    TLayoutTxt &operator=(const TLayoutTxt &) = delete;

    ILayoutTXT &AddColuna(const QString &Coluna, const QString &FieldName, int Tamanho,
                          const QString &strPad, const QVariant &ValorDefault) override;
    ILayoutTXT &AddColuna(const QString &Coluna, const QString &FieldName, int Tamanho,
                          const QString &strPad) override;
    TColuna *ColunaPorID(int Index) const override;
    TColuna *ColunaPorFieldName(const QString &FieldName) const override;
    TColuna *ColunaPorNomeColuna(const QString &NomeColuna) const override;
    QString TextoLayout() const override;
    bool GeraArquivo(TDataSet *dataset, const QString &Arquivo) const override;
    bool GeraArquivo(TDataSet *dataset, QIODevice &Arquivo) const override;

    int Count() const { return int(colunas.size()); }
    const QString &Separador() const { return FSeparador; }

    // The cell of one column for the dataset's current record.
    QString ValorColuna(const TColuna &coluna, const TDataSet &dataset) const;

private:
    // The same with the column's field already found (nullptr: no field).
    static QString ValorColuna(const TColuna &coluna, const TField *campo);

    std::vector<std::unique_ptr<TColuna>> colunas;
    QString FSeparador;
};
