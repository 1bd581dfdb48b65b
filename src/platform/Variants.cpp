#include "Variants.h"

QVariant VarNull()
{
    return QVariant::fromValue(nullptr);
}

QVariant VarUnassigned()
{
    return QVariant();
}

bool VarIsNull(const QVariant &v)
{
    return v.isValid() && v.typeId() == QMetaType::Nullptr;
}

bool VarIsEmpty(const QVariant &v)
{
    return !v.isValid();
}

bool VarIsClear(const QVariant &v)
{
    return !v.isValid() || v.typeId() == QMetaType::Nullptr;
}
