#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

// Asks for the file the grid's text export goes to: the name is typed in
// edtArquivo or chosen with the browse button; the caller reads edtArquivo
// after OK. Speaks Spanish with iPbIdioma 2, Portuguese otherwise, and can
// offer CSV first.
class TBuscaDirExp : public QDialog
{
    Q_OBJECT
public:
    explicit TBuscaDirExp(QWidget *AOwner = nullptr);

    QGroupBox *gpbArquivo;
    QLineEdit *edtArquivo;
    QPushButton *btnExplora;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

    bool bPbForcarCSV = false;
    int iPbIdioma = 1;

    void FormCreate();
    void FormShow();
    void btnExploraClick();

protected:
    void showEvent(QShowEvent *event) override;
};

// The window the grid's export made last; set by its creator.
extern TBuscaDirExp *BuscaDirExp;
