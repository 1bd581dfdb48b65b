#pragma once

#include <QObject>
#include <QString>

// One menu the web API released to the user: the number (as decimal text),
// its parent, description, web route and the web application serving it.
class TMenuUsuario : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString menu MEMBER menu)
    Q_PROPERTY(QString menuPai MEMBER menuPai)
    Q_PROPERTY(QString desMenu MEMBER desMenu)
    Q_PROPERTY(QString rota MEMBER rota)
    Q_PROPERTY(QString aplicacao MEMBER aplicacao)
public:
    Q_INVOKABLE explicit TMenuUsuario(QObject *parent = nullptr);

    QString menu;
    QString menuPai;
    QString desMenu;
    QString rota;
    QString aplicacao;
};
