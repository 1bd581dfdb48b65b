#pragma once

#include "Exception.h"

// The silent exception: it ends what is being done (a post that a
// before-post handler refuses, say) without a message; whoever catches
// exceptions to show them lets this one pass unshown.
class EAbort : public Exception
{
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

// Raises EAbort.
[[noreturn]] inline void Abort()
{
    throw EAbort();
}
