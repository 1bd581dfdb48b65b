#include "EDatabaseError.h"

EDatabaseError::EDatabaseError(const QString &message, int errorCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_errorCode(errorCode)
{
}
