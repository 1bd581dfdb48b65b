/*
 * Field lookup, change-order checking, name de-duplication and row expansion for TDataPacket.
 * ChangeOrderValid is the check a loader runs before trusting ChangeOrder; ExpandRows turns the
 * compact Store form into Rows for code that needs values row by row.
 */
#include "TDataPacket.h"

#include <QStringList>

int TDataPacket::FieldIndex(const QString &name) const
{
    for (int i = 0; i < Fields.size(); ++i) {
        if (Fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool TDataPacket::ChangeOrderValid() const
{
    if (ChangeOrder.empty())
        return true;
    // Without a change log no row has a change, and rows still in Store are all unmodified, so any
    // ChangeOrder there is invalid.
    if (!HasChangeLog || Store)
        return false;
    size_t changed = 0;
    for (const Row &r : Rows)
        changed += r.Status != usUnmodified ? 1 : 0;
    if (ChangeOrder.size() != changed)
        return false;
    std::vector<bool> seen(Rows.size(), false);
    for (const quint32 i : ChangeOrder) {
        if (i >= Rows.size() || seen[i] || Rows[i].Status == usUnmodified)
            return false;
        seen[i] = true;
    }
    return true;
}

void TDataPacket::TornaNomesUnicos(QList<Field> &fields)
{
    QStringList usados;
    for (Field &f : fields) {
        QString nome = f.Name;
        // Example: names A, a, A give A, a_1, A_2: "a" clashes with A ignoring case and takes _1;
        // the third A tries A_1, which clashes with a_1, then takes A_2.
        for (int n = 1; usados.contains(nome, Qt::CaseInsensitive); ++n)
            nome = f.Name + u'_' + QString::number(n);
        f.Name = nome;
        usados << nome;
    }
}

void TDataPacket::ExpandRows()
{
    if (!Store)
        return;
    // Appends after any rows already in Rows; once Store is dropped RowCount counts Rows again.
    Rows.reserve(Rows.size() + Store->SlotCount());
    for (size_t i = 0; i < Store->SlotCount(); ++i) {
        Row row;
        row.Values = Store->Values(TRowStore::TSlot(i));
        Rows.push_back(std::move(row));
    }
    Store.reset();
}
