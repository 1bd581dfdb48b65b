#include "EListError.h"

EListError::EListError(const QString &message) : Exception(message) {}

EListError EListError::IndexOutOfBounds(qint64 index)
{
    return EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}
