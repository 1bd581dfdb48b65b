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

void TDataPacket::TornaNomesUnicos(QList<Field> &fields)
{
    QStringList usados;
    for (Field &f : fields) {
        QString nome = f.Name;
        for (int n = 1; usados.contains(nome, Qt::CaseInsensitive); ++n)
            nome = f.Name + u'_' + QString::number(n);
        f.Name = nome;
        usados << nome;
    }
}
