#pragma once

#include <QDialog>
#include <QString>

// The sign-in window ("Identificação "): identifies the user against the
// server's user table and fills the session object. Three roads: the modal
// dialog, the automatic sign-in from the command line (messages to the log
// file, no window shown) and after the federated sign-in. The typed
// password is checked by the server; no stored password reaches this
// program. UI thread only.
class TfrmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget *parent = nullptr);
    ~TfrmLogin() override;

    // The sign-in; true when a user is signed in. Empty texts stand for
    // "not given".
    bool LogaUsuario(const QString &UsuarioLoginAutomatico, const QString &SenhaLoginAutomatico,
                     const QString &EmpresaLoginAutomatico, const QString &RevendaLoginAutomatico,
                     const QString &DtaRetroativaAutomatica, const QString &tokenAutomatico);
};
