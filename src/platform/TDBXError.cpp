#include "TDBXError.h"

TDBXError::TDBXError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}
