#include "EServerError.h"

EServerError::EServerError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}
