#include "TStringLista.h"

#include <QList>

#include <algorithm>
#include <utility>

bool TStringLista::Encontra(const QString &PString, int &PIndex) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Items().at(i) == PString) {
            PIndex = i;
            return true;
        }
    }
    PIndex = -1;
    return false;
}

bool TStringLista::EncontraGrupo(const QString &PString, int &PIndex) const
{
    for (int i = 0; i < Count(); ++i) {
        QString item = Items().at(i);
        item.remove(u' ');
        const int hifen = int(item.indexOf(u'-'));
        const bool encontrou = hifen < 0 ? item == PString
                                         : (item.left(hifen) == PString ||
                                            item.mid(hifen + 1) == PString);
        if (encontrou) {
            PIndex = i;
            return true;
        }
    }
    PIndex = -1;
    return false;
}

void TStringLista::CarregaDeStringVirgula(const QString &PString)
{
    Clear();
    QString atual;
    for (const QChar c : PString) {
        if (c == u'"')
            continue;
        if (c == u',') {
            Add(atual.trimmed());
            atual.clear();
        } else {
            atual += c;
        }
    }
    Add(atual.trimmed());
}

bool TStringLista::SortInt()
{
    if (Count() < 2)
        return true;
    // Every value is read before anything moves, so a text that is not an
    // integer leaves the list exactly as it was.
    QList<std::pair<qint64, QString>> itens;
    itens.reserve(Count());
    for (const QString &s : Items()) {
        bool ok = false;
        const qint64 valor = s.trimmed().toLongLong(&ok, 10);
        if (!ok)
            return false;
        itens.append({valor, s});
    }
    std::stable_sort(itens.begin(), itens.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (int i = 0; i < itens.size(); ++i)
        SetStrings(i, itens.at(i).second);
    return true;
}
