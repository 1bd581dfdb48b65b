#pragma once

#include "MessageDialogTypes.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TAzureFederatedAuth;
class TDatePicker;

// The sign-in window ("Identificação "): identifies the user against the
// server's user table and fills the session object. Three roads: the modal
// dialog, the automatic sign-in from the command line (messages to
// "logombril.txt", no window shown) and after the federated sign-in. The
// typed password is checked by the server; no stored password reaches this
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

    // ---- Controls ---------------------------------------------------------------
    QWidget *pnlGeral = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *imgVorn = nullptr;
    QLabel *lblVersoes = nullptr;
    TDatePicker *dtpData = nullptr;
    QWidget *pnlVW = nullptr;
    QLabel *imgVW = nullptr, *imgHPE = nullptr, *imgMit = nullptr, *imgSuz = nullptr,
           *imgToyota = nullptr, *imgKarvel = nullptr;
    QWidget *pnlDadosUsuario = nullptr;
    QLineEdit *edtUsuario = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnOk = nullptr;

    // ---- Fields -------------------------------------------------------------------
    int iPvForcaSenha = 0;
    int Tentativas = 0;
    QString sPvUsaControleSenhas = QStringLiteral("N");
    int iPvNroSenhas = 0;
    int iPvLimiteSenhas = 0;
    QString dta_compilacao;
    QString EmpresaAutomatico, RevendaAutomatico;
    QString sPvToken;
    bool bPbEncerra = false;
    bool bPbTokenValido = false;
    // A menu command ("/MEN") or a scheduled run ("/PRO") came from the
    // command line: the single-session check is not made. The main window
    // sets it from its arguments.
    bool bPbMenuLinhaComando = false;
    // The program's command-line arguments (without the program itself);
    // the main window hands them over. Exactly two, neither an option
    // (starting with "/"), are a login and a password.
    QStringList ArgumentosPrograma;
    // Whether `argumentos` are such a login and password. The main window
    // reads the same rule to know a run nobody watches.
    static bool ArgumentosSaoUsuarioESenha(const QStringList &argumentos);

    // How the federated sign-in is made; the real one by default. Tests put
    // one in whose browser is a stand-in.
    std::function<std::unique_ptr<TAzureFederatedAuth>()> CriaAutenticacaoFederada;

    // ---- Handlers ------------------------------------------------------------------
    void FormShow();
    void btnOkClick();
    void btnCancelarClick();
    void dtpDataKeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);

    // Whether the last sign-in ran without the window (its messages went
    // to the log file).
    bool Automatico() const { return bPvAutomatico; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool UsuarioJaLogado();
    // A scheduled run ("/PRO"): nobody is at the screen to answer.
    bool Agendado() const;
    bool ValidaToken();
    // Runs the OK handler without the window and answers its result.
    bool EntraSemJanela();
    bool EntraFederado();
    // The message of a refused step: to the log file in an automatic
    // sign-in (which then ends), else a warning.
    void Recusa(const QString &texto);
    // A line of the log file of unattended runs, with a scheduled run's
    // prefix.
    void RegistraLog(const QString &texto) const;
    // A message of the sign-in: a line of the log file in an automatic
    // sign-in, else a dialog of that kind with an OK button.
    void Avisa(const QString &texto, TMsgDlgType tipo);
    // Ends the sign-in without success.
    void Cancela();
    void FechaUsuario();
    // The steps of btnOkClick after the user row was read; false when the
    // handler stopped without reaching the end.
    bool ConfereUsuario();
    bool CompletaEntrada();
    // The end of the handler for the ways that reach it.
    void FimDoHandler();
    void EsperaModulos();
    // Runs a handler of the window's events: an error it lets escape is
    // shown and never reaches the event loop.
    void Protegido(const std::function<void()> &acao);

    bool bPvAutomatico = false;
    // A retroactive date came with the sign-in: the processing date was
    // chosen.
    bool bPvDataInformada = false;
    // The user was identified by the federated sign-in: the identity
    // platform vouched for the login, no password was typed.
    bool bPvFederado = false;
};
