#pragma once

#include <stdexcept>

// The silent exception: it ends what is being done (a post that a
// before-post handler refuses, say) without a message; whoever catches
// exceptions to show them lets this one pass unshown.
class EAbort : public std::runtime_error
{
public:
    EAbort() : std::runtime_error("Operation aborted") {}
};

// Raises EAbort.
[[noreturn]] inline void Abort()
{
    throw EAbort();
}
