/*
 * Implements the 64-bit list over a QList with a separate counter that every mutator updates
 * together with the list. Reads and deletes check positions against that counter, while SetInts
 * quietly skips a bad one.
 */
#include "TIntList.h"

#include "EListError.h"

#include <algorithm>

void TIntList::Add(qint64 PValor)
{
    Lista.append(PValor);
    ++VCount;
}

bool TIntList::Find(qint64 PValor, int &PPosicao) const
{
    // Reset first, so a miss leaves 0; callers must test the result, since 0 is also a real
    // position.
    PPosicao = 0;
    for (int i = 0; i < VCount; ++i) {
        if (Lista.at(i) == PValor) {
            PPosicao = i;
            return true;
        }
    }
    return false;
}

qint64 TIntList::Delete(int PPosicao)
{
    if (PPosicao < 0 || PPosicao >= VCount)
        throw EListError::IndexOutOfBounds(PPosicao);
    const qint64 removido = Lista.takeAt(PPosicao);
    --VCount;
    return removido;
}

void TIntList::Sort()
{
    if (VCount >= 2)
        std::sort(Lista.begin(), Lista.end());
}

void TIntList::Clear()
{
    Lista.clear();
    VCount = 0;
}

qint64 TIntList::GetInts(int PPosicao) const
{
    if (PPosicao < 0 || PPosicao >= VCount)
        throw EListError::IndexOutOfBounds(PPosicao);
    return Lista.at(PPosicao);
}

void TIntList::SetInts(int PPosicao, qint64 Num)
{
    // A write outside the list is dropped without notice, whereas GetInts throws for the same
    // position.
    if (PPosicao >= 0 && PPosicao < VCount)
        Lista[PPosicao] = Num;
}
