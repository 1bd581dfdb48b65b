#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the server folder when "ombril.ini" is missing. OK is offered
// only for a non-blank text and accepted only when the folder holds the
// connection file that the start-up reads next.
class TfrmLocalServidor : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmLocalServidor(QWidget *parent = nullptr);

    QLabel *lblLocalServidor;
    QLineEdit *edtLocalServidor;
    QPushButton *btnOk;
    QPushButton *btnCancelar;

private slots:
    void edtLocalServidorChange();
    void btnOkClick();
};
