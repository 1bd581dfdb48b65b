#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

// Asks for the file a module's text export goes to (Portuguese only, no
// filter): the name is typed in edtArquivo or chosen with the browse
// button; the caller reads edtArquivo after OK.
class TfrmBuscaDiretorioExportacao : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBuscaDiretorioExportacao(QWidget *AOwner = nullptr);

    QGroupBox *GroupBox2;
    QLineEdit *edtArquivo;
    QPushButton *btnExplora;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

    void btnExploraClick();
};

// Set by the window's creators.
extern TfrmBuscaDiretorioExportacao *frmBuscaDiretorioExportacao;
