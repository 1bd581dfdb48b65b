#pragma once

#include "TModeloJson.h"

#include <QString>

// The user part of the web front end's sign-in payload.
class TUsuarioExternalLogin : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(QString login MEMBER login)
    Q_PROPERTY(QString senha MEMBER senha)
public:
    Q_INVOKABLE explicit TUsuarioExternalLogin(QObject *parent = nullptr);

    QString login;
    QString senha;
};

// The payload the web front end signs in with and opens a screen from:
// `user` is owned, `data` (the screen's own filters) stays its owner's.
class TDadosExternalLogin : public TModeloJson
{
    Q_OBJECT
    Q_PROPERTY(int empresa MEMBER empresa)
    Q_PROPERTY(int revenda MEMBER revenda)
    Q_PROPERTY(TUsuarioExternalLogin *user MEMBER user)
    Q_PROPERTY(QString pathFrontend MEMBER pathFrontend)
    Q_PROPERTY(QObject *data MEMBER data)
public:
    Q_INVOKABLE explicit TDadosExternalLogin(QObject *parent = nullptr);

    int empresa = 0;
    int revenda = 0;
    TUsuarioExternalLogin *user;
    QString pathFrontend;
    QObject *data = nullptr;
};
