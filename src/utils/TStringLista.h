#pragma once

#include "TStringList.h"

#include <QString>

class TDataSet;
class TSQLDataSet;

// The utility unit's string list: exact searches (case and blanks count,
// unlike IndexOf), loaders from a dataset's column, a pivot of a query into
// columns, fillers from a comma-separated text and from pairs of periods,
// the month-year display form, and a sort by integer value. Like its base it
// keeps the order its items are added in.
class TStringLista : public TStringList
{
public:
    using TStringList::TStringList;

    // True when an item equals PString exactly; PIndex is the first such
    // position, else -1.
    bool Encontra(const QString &PString, int &PIndex) const;
    // Items of the form first part "-" second part (at most one hyphen; the
    // blanks in either part do not count): true when either part equals
    // PString. An item without a hyphen is one part, the whole item.
    // PIndex as in Encontra.
    bool EncontraGrupo(const QString &PString, int &PIndex) const;

    // Fills the list with the distinct texts of the column numbered PCampo
    // (0-based), in the order of their first row, walking the open dataset
    // from its first row (the cursor is left past the last). The first row's
    // text is always taken, so an empty dataset gives one empty item; a
    // PCampo that is not below the number of columns leaves the list empty.
    // The dataset's errors (a closed dataset, a negative column) reach the
    // caller.
    void CarregaQuery(TSQLDataSet *PQuery, int PCampo);
    void CarregaDataSet(TDataSet *PDataSet, int PCampo);
    // Pivots a query into columns: the groups are the distinct texts of
    // column PCampo2 (as CarregaQuery finds them); line j holds the texts of
    // column PCampo1 of the j-th row of each group, joined by Separador, one
    // group after another. The first group's empty texts are left out; a
    // group with more rows than there are lines adds its extra texts as new
    // lines of their own. A PCampo1 that is not below the number of columns
    // leaves the list empty.
    void CarregaQueryGrupo(TSQLDataSet *PQuery, int PCampo1, int PCampo2, const QString &Separador);

    // Fills the list with paired periods: a main period from PData1 to
    // PData2 and a parallel one starting at PData3, one item per step,
    // written as the main step, "- " and the parallel step.
    // With PPeriodo "Diario" the texts are dates in the short date format
    // and the step is a day (from PData1 up to and including PData2); a text
    // that is no date raises EConvertError and leaves the list empty.
    // Otherwise they are year-month texts ("yyyymm") and the step is a
    // month, while the main step is not after PData2 as a text; the list
    // ends where a step cannot be advanced (an invalid year-month text).
    void CarregaDatasGrupo(const QString &PData1, const QString &PData2, const QString &PData3,
                           const QString &PPeriodo);
    // Turns every year-month item into its month-year form ("mm/yyyy"); an
    // item with a hyphen has the texts before and after its first hyphen
    // turned separately and joined with "-". A text that is no year-month
    // becomes empty.
    void ConvAmPMa();

    // Fills the list from a comma-separated text: double quotes are dropped,
    // every item is trimmed, and an empty text or a trailing comma gives an
    // empty item.
    void CarregaDeStringVirgula(const QString &PString);

    // Orders the items by the integer value of the trimmed item, ascending;
    // items of equal value keep their order. When an item is not a (64-bit)
    // integer the list is left as it was and the answer is false; with fewer
    // than two items nothing is checked and the answer is true.
    bool SortInt();
};
