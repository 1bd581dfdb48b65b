#pragma once

#include "DBTypes.h"

#include <QString>

// The definition of one stored column of a dataset: what CreateDataSet
// builds the in-memory table from, and what an opened data packet describes.
struct TFieldDef {
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    int Precision = 0;
    bool Required = false;
};
