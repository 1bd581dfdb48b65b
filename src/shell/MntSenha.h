#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TPreparaSenhaResposta;
class TdmSenhaFrm;

// The password change dialog ("Altera Senha"): current, new and confirmed
// password, the new one's strength shown while it is typed. The rules live
// in TdmSenhaFrm, which the dialog owns while it is open.
class TfrmMntSenha : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMntSenha(QWidget *parent = nullptr);
    ~TfrmMntSenha() override;

    QLineEdit *edtSenhaAtual = nullptr;
    QLineEdit *edtNovaSenha = nullptr;
    QLineEdit *edtConfirmacao = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancelar = nullptr;
    QLabel *pnlFraca = nullptr;
    QLabel *pnlMedia = nullptr;
    QLabel *pnlForte = nullptr;

    void FormShow();
    void btnOkClick();
    void btnCancelarClick();
    void edtNovaSenhaChange();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;

private:
    // Gives the user dataset back and frees the module, once.
    void Finaliza();

    std::unique_ptr<TdmSenhaFrm> FdmSenha;
    std::unique_ptr<TPreparaSenhaResposta> FPolitica;
};
