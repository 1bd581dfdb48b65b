#include "TListaMenus.h"

TListaMenus::TListaMenus(QObject *parent) : QObject(parent) {}

TListaMenus::~TListaMenus()
{
    // Elements read from JSON are also this object's children; deleting
    // one takes it off the children as well, so none is freed twice.
    qDeleteAll(Menus);
    Menus.clear();
}
