/*
 * Builds the exception with the given message, passed to Exception unchanged.
 */
#include "TDBXError.h"

TDBXError::TDBXError(const QString &message) : Exception(message) {}
