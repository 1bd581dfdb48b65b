#pragma once

#include <QObject>
#include <QString>

class QWidget;
class TTabela;

// Copies between the bound controls of a form and the properties of a
// model object. Bound controls are the TVornEditORM, TDatePicker,
// TEditNumero and TcxMoedaEdit under the form whose TabelaORM is this
// binder; each shows the property its NomeCampo names, looked up on the
// object's actual class. Controls are visited in creation order (depth
// first through the form's widgets).
//
// Values and texts convert through the process format settings. A
// NomeCampo that names no property shows "Campo <name> da integração ORM
// inválido." and the walk goes on; a value that cannot convert raises
// EConvertError and ends the walk, the controls before it already copied.
class TVornTabelaORM : public QObject
{
    Q_OBJECT
public:
    explicit TVornTabelaORM(QObject *parent = nullptr) : QObject(parent) {}

    // Held only.
    QString NomeVariavel;

    // Object to form.
    void Abrir(QWidget *FormAtivo, TTabela *Tabela);
    // Form to object.
    void Salvar(QWidget *FormAtivo, TTabela *Tabela);
};
