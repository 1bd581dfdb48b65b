#pragma once

#include "Exception.h"

// Raised when a picture cannot be decoded or encoded: its data is broken,
// its kind has no decoder, or it claims a size beyond what the program lets
// an image take in memory. The text is the codec's own.
class EInvalidGraphic : public Exception
{
public:
    explicit EInvalidGraphic(const QString &message) : Exception(message) {}
};
