#pragma once

#include "EDatabaseError.h"

// One row that the provider could not apply, as the dataset's reconcile
// event receives it: the database's message, an optional context line, the
// database's error code and, when the same row failed before, the previous
// code.
class EReconcileError : public EDatabaseError
{
public:
    EReconcileError(const QString &message, const QString &context = QString(), int errorCode = 0,
                    int previousError = 0);

    const QString &Context() const { return m_context; }
    int PreviousError() const { return m_previousError; }

private:
    QString m_context;
    int m_previousError;
};
