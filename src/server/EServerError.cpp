/*
 * Builds a server error that carries only its message text.
 */
#include "EServerError.h"

EServerError::EServerError(const QString &message) : Exception(message) {}
