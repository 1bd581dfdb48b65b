#include "TDataPacket.h"

int TDataPacket::FieldIndex(const QString &name) const
{
    for (int i = 0; i < Fields.size(); ++i) {
        if (Fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
