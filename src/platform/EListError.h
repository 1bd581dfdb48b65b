#pragma once

#include "Exception.h"

#include <QString>

// The error a list raises when it is asked for a position it does not hold.
// Callers of the lists see it as the platform's list-index error: the text
// names the position that was asked for.
class EListError : public Exception
{
public:
    explicit EListError(const QString &message);

    // "List index out of bounds (7)" for position 7.
    static EListError IndexOutOfBounds(qint64 index);
};
