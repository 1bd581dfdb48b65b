#pragma once

#include "DBTypes.h"

#include <QString>

// A named index of a client dataset: fields separated by ";" and options
// (unique, descending, case-insensitive).
struct TIndexDef {
    QString Name;
    QString Fields;
    TIndexOptions Options;
};
