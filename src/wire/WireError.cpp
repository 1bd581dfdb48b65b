#include "WireError.h"

EWireError::EWireError(TWireErrorKind kind, const QString &message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message)
{
}
