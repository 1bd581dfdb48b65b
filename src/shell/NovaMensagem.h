#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDataSource;

// The composition of an internal mail message ("Nova Mensagem"): the
// recipients' logins separated by ",", a subject and a body, stored as one
// unread row per recipient (a login named twice counts once) in the
// sent-mail dataset of the parts data module. The caller may fill the
// three fields before showing it; an accepted dialog means the message was
// stored. A send the server refuses shows the reason, stores nothing (no
// audit record either) and leaves the dialog open.
class TfrmNovaMensagem : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNovaMensagem(QWidget *parent = nullptr);

    // Longest subject and body the user can type.
    static constexpr int kMaxAssunto = 40;
    static constexpr int kMaxMensagem = 2000;

    QLineEdit *edtPara = nullptr;
    QLineEdit *edtAssunto = nullptr;
    QPlainTextEdit *mmoMensagem = nullptr;
    QPushButton *btnPara = nullptr;
    QPushButton *btnEnviar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnAbrir = nullptr;
    // The users with their logins, and the sent mail the rows go to.
    TDataSource *dtsUsuario = nullptr;
    TDataSource *dtsMensagem = nullptr;

    void FormCreate();
    void FormShow();
    void btnParaClick();
    void btnEnviarClick();
    void btnCancelarClick();
    void btnAbrirClick();
    void btnSalvarClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Stores one row per recipient (user numbers), with the audit record
    // of each, all or none in one server transaction; false, with nothing
    // stored or left pending, when the server refused any of them (the
    // reason has been shown).
    bool GravaMensagens(const QList<int> &destinos);
};
