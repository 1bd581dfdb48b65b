#include "EReconcileError.h"

EReconcileError::EReconcileError(const QString &message, const QString &context, int errorCode,
                                 int previousError)
    : EDatabaseError(message, errorCode), m_context(context), m_previousError(previousError)
{
}
