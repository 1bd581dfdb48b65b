#include "TIndexDefs.h"

#include "EDatabaseError.h"

TIndexDef &TIndexDefs::Add(const QString &name, const QString &fields, TIndexOptions options)
{
    if (IndexOf(name) >= 0)
        throw EDatabaseError(QStringLiteral("Nome de índice duplicado: '%1'").arg(name));
    m_defs.push_back(TIndexDef{name, fields, options});
    if (m_onChange)
        m_onChange();
    return m_defs.back();
}

void TIndexDefs::Clear()
{
    m_defs.clear();
    if (m_onChange)
        m_onChange();
}

int TIndexDefs::IndexOf(const QString &name) const
{
    for (size_t i = 0; i < m_defs.size(); ++i) {
        if (m_defs[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

const TIndexDef *TIndexDefs::Find(const QString &name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &m_defs[size_t(i)];
}
