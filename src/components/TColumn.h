#pragma once

#include <QString>
#include <Qt>

// One column of the classic grid: the field it shows, named rather than
// pointed to, so that the column outlives the dataset being closed and
// opened again; its title and its width in pixels. A column's position is
// its place in the grid's column list.
class TColumn
{
public:
    struct TColumnTitle {
        QString Caption;
        Qt::Alignment Alignment = Qt::AlignLeft;
    };

    QString FieldName;
    TColumnTitle Title;
    int Width = 64;
};
