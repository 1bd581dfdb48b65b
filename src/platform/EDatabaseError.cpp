#include "EDatabaseError.h"

EDatabaseError::EDatabaseError(const QString &message, int errorCode)
    : Exception(message), m_errorCode(errorCode)
{
}
