#include "WireError.h"

EWireError::EWireError(TWireErrorKind kind, const QString &message)
    : Exception(message), m_kind(kind)
{
}
