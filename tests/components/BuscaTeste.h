#pragma once

#include "TDataSetModel.h"
#include "TcxGridDBTableView.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <QTest>

// Clicks, as a user does, the cell of the field in the first shown row
// whose text there is `texto`; false when no shown row has it.
inline bool ClicaLinha(TcxGridDBTableView *view, const QString &campo, const QString &texto)
{
    TcxGridDBColumn *coluna = view->ColumnByFieldName(campo);
    if (!coluna)
        return false;
    QTableView *t = view->Table();
    const int logica = view->Model()->ColumnOfField(campo);
    for (int i = 0; i < view->ShownRowCount(); ++i) {
        if (view->ShownText(i, coluna) != texto)
            continue;
        const QModelIndex indice = t->model()->index(i, logica);
        t->scrollTo(indice);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(indice).center());
        return true;
    }
    return false;
}
