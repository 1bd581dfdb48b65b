#pragma once

#include <QList>
#include <QtGlobal>

// An ordered list of 64-bit keys (menu codes and the like): append, linear
// search, delete and an explicit sort. The list never reorders itself.
// Every value, argument and result is 64-bit, so keys beyond the 32-bit range
// are stored, found and returned whole.
class TIntList
{
public:
    TIntList() = default;

    void Add(qint64 PValor);
    // True when the value is in the list; PPosicao is then its first
    // position. Not found gives false with PPosicao 0.
    bool Find(qint64 PValor, int &PPosicao) const;
    // Removes the value at the position and answers it; a position outside
    // the list raises EListError.
    qint64 Delete(int PPosicao);
    int Count() const { return VCount; }
    // Ascending by signed value.
    void Sort();
    void Clear();

    // A position outside the list raises EListError.
    qint64 GetInts(int PPosicao) const;
    // A position outside the list is ignored.
    void SetInts(int PPosicao, qint64 Num);
    qint64 operator[](int PPosicao) const { return GetInts(PPosicao); }

private:
    // Invariant: VCount == Lista.size().
    int VCount = 0;
    QList<qint64> Lista;
};
