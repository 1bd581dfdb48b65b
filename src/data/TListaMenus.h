#pragma once

#include "TMenuUsuario.h"

#include <QList>
#include <QObject>

// The web menus released to the user, read from the web API's reply.
class TListaMenus : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<TMenuUsuario *> Menus MEMBER Menus)
public:
    Q_INVOKABLE explicit TListaMenus(QObject *parent = nullptr);
    // Frees every element and empties the array.
    ~TListaMenus() override;
    TListaMenus(const TListaMenus &) = delete;
    TListaMenus &operator=(const TListaMenus &) = delete;

    // Owned.
    QList<TMenuUsuario *> Menus;
};
