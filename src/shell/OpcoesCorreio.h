#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

// The signed-in user's mail options ("Opções de Correio Eletrônico"): how
// many minutes the main window waits between looks for new mail, stored
// in the user's row. A save the server refuses shows the reason and leaves
// the dialog open with the value typed.
class TfrmOpcoesCorreio : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmOpcoesCorreio(QWidget *parent = nullptr);

    QSpinBox *edtIntervaloMsg = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancelar = nullptr;

    void FormShow();
    void edtIntervaloMsgChange();
    void btnOkClick();

protected:
    void showEvent(QShowEvent *event) override;
};
