#include "EListError.h"

EListError::EListError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

EListError EListError::IndexOutOfBounds(qint64 index)
{
    return EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}
