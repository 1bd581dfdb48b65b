#include "TFieldDefs.h"

#include "EDatabaseError.h"

TFieldDef &TFieldDefs::Add(const QString &name, TFieldType type, int size, bool required)
{
    if (name.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Nome de campo em branco"));
    if (IndexOf(name) >= 0)
        throw EDatabaseError(QStringLiteral("Nome de campo duplicado: '%1'").arg(name));
    if (!IsSupportedFieldType(type))
        throw EDatabaseError(QStringLiteral("Tipo de campo não suportado: %1 (campo '%2')")
                                 .arg(FieldTypeName(type), name));
    TFieldDef d;
    d.Name = name;
    d.DataType = type;
    d.Size = size;
    d.Required = required;
    m_defs.push_back(d);
    return m_defs.back();
}

int TFieldDefs::IndexOf(const QString &name) const
{
    for (size_t i = 0; i < m_defs.size(); ++i) {
        if (m_defs[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

TFieldDef *TFieldDefs::Find(const QString &name)
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &m_defs[size_t(i)];
}
