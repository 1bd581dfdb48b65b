#pragma once

#include <QLineEdit>
#include <QPointer>

class TVornTabelaORM;

// A plain edit bound to one property of a model object: TabelaORM is the
// binder that copies it, NomeCampo the property it shows.
class TVornEditORM : public QLineEdit
{
    Q_OBJECT
public:
    explicit TVornEditORM(QWidget *parent = nullptr) : QLineEdit(parent) {}

    QPointer<TVornTabelaORM> TabelaORM;
    QString NomeCampo;
};
