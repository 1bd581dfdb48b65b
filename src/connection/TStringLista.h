#pragma once

#include "TStringList.h"

#include <QString>

// The utility unit's string list: exact searches (case and blanks count,
// unlike IndexOf), a filler from a comma-separated text and a sort by
// integer value. Like its base it keeps the order its items are added in.
class TStringLista : public TStringList {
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
