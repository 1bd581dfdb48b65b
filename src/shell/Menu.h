#pragma once

#include "TModalGate.h"
#include "Unit1.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;

class TIntList;
class TTimer;
class TfrmLogin;

// The program's main window: the frame of its child windows. Creating it
// starts the whole program in a fixed order (formats, connection module,
// session object and its files, connection, data modules, command line,
// connection check); showing it checks for a newer program, signs the user
// in and opens the invoice screen. Wherever start-up ends the program it
// asks the application to terminate and runs no later step; the caller
// checks TApplication::Instance()->Terminated() before the main loop.
// UI thread only; one instance, frmMenu.
class TfrmMenu : public QMainWindow
{
    Q_OBJECT
public:
    // The options of the command line that the showing reads: each
    // argument is a name (upper case, up to the first "=") and a value (up
    // to the second "="); a later argument of the same name wins.
    struct TOpcoes {
        QString Usuario, Senha, Empresa, Revenda, Menu;
    };
    static TOpcoes LeOpcoes(const QStringList &argumentos);
    // The value of the "/PRO" option (scheduled run): the text after the
    // first "=" of the last argument named exactly "/PRO" (the whole
    // argument when it has no "="); empty when none. A longer option name
    // that merely holds "/PRO" is another option.
    static QString LeProcessoLoginAutomatico(const QStringList &argumentos);
    // A run nobody watches: user and password ("/USU" and "/SEN", or the
    // two bare arguments the sign-in takes for them), or "/PRO", on the
    // command line.
    static bool SemPessoa(const QStringList &argumentos);
    // A scheduled run: "/MEN" with "/PRO".
    static bool Agendada(const QStringList &argumentos);
    // The start of a scheduled run's log lines: "Agendamento [menu/counter]: ".
    static QString PrefixoAgenda(const QStringList &argumentos);
    static QString PrefixoAgenda(const QString &menu, const QString &contador);
    // A line of a run nobody watches in "logombril.txt". Every line of a
    // scheduled run begins with its prefix, whoever writes it (the start,
    // the update check, the sign-in, the run's own steps), so that the
    // runs that share the log can be told apart.
    static void GravaLogSemPessoa(const QStringList &argumentos, const QString &texto);
    // Where nobody watches the run, the output of the modal gate: each
    // window goes to "logombril.txt" as a line "caption: text", a scheduled
    // run's with its prefix. Empty when a person is there.
    static TModalGate::Output SaidaSemPessoa(const QStringList &argumentos);
    // The background picture for a screen of that width.
    static QString ImagemFundo(int larguraTela);

    // Creation (FormCreate) runs in the constructor; `argumentos` is the
    // command line without the program's name.
    explicit TfrmMenu(const QStringList &argumentos, QWidget *parent = nullptr);
    ~TfrmMenu() override;

    // The command line it was started with (without the program's name).
    const QStringList &Argumentos() const { return m_argumentos; }

    // The program's exit status: 1 when a run nobody watches failed (its
    // start or its sign-in ended the program, a step of the scheduled run
    // failed, a window of it had to be answered without a person other
    // than a mere notice, a command on the command line was refused), else
    // 0.
    int CodigoSaida() const;

    // The sign-in and opening sequence; also the fixed menu command that
    // signs in again. False when it ended the program.
    bool LogaEAbreTela(const QString &usuario, const QString &senha, const QString &empresa,
                       const QString &revenda);
    // True when it started the updater (the program must end).
    static bool VerificaNovaVersao();
    // True when `form` is one of the frame's child windows.
    bool JaExiste(const QWidget *form) const;
    void CriaDMGeral();

    // ---- Commands (the fixed codes of the menu tables) ---------------------------
    // Runs the fixed command whose code is the Tag of `Sender` (a menu
    // item, TagDe), after logging its use; a failed log is ignored.
    void mniItemFixoClick(QObject *Sender);
    // The same for a code without a menu item.
    void ExecutaMenuFixo(int codigo);
    // Starts the outside program of a variable menu item. The program gets
    // an argument list, never a command line through a shell; the
    // password of items 40001 and 100001 travels in the child's
    // environment (OMBRIL_SENHA), which only the same user can read, not
    // on its command line.
    void mniItemVariavelClick(QObject *Sender);
    // The menu code a menu item carries (its data).
    static int TagDe(const QObject *item);

    // ---- Menu builder ----------------------------------------------------------
    // Fills the children of `item` (nullptr: the menu bar) from GER_MENU.
    void MontaSubMenu(QAction *item);
    // Adds the first child of `item`; true when it has one.
    bool PossuiFilhos(QAction *item);
    void MenuPrincipalHighlighted(QObject *Sender);
    // The hint handler: a hint "MenuOpcao:<code>" shows the code in panel 2.
    void DisplayHint(const QString &hint);

    // ---- Working environment, child windows, mail ------------------------------
    void TrocaAmbiente(QObject *Sender);
    void FechaTelas();
    void IniciaVerificacaoMensagens();
    void tmrIntervaloMsgTimer(QObject *Sender);
    // Shows the mail window, making it when it is not among the child
    // windows.
    void ExibeCorreio(QObject *Sender);
    // The mail window among the child windows; null when none is.
    QWidget *JanelaCorreio() const;

    // ---- Scheduled run ("/MEN" with "/PRO") -------------------------------------
    // Runs the saved report process of menu `menu` and the "/PRO" counter,
    // then closes the main window, which ends the program. The row's last
    // generation is stamped together with the moved settings it saves, in
    // one server transaction, before the report's button is pressed: when
    // the server refuses either, neither is stored and nothing is pressed.
    // Nobody watches the run: what keeps it from making its report (a menu
    // code that is no whole number, no saved process, an empty form, panel
    // or button name, a code that is no fixed command or opens a window for
    // a person, a form the command did not open, a button not on it, a
    // write the server refused, an error of the report) goes to
    // "logombril.txt" instead of a dialog, and the program ends all the
    // same.
    void ExecutaAgenda(const QString &menu);

    // ---- Right-click menu ----------------------------------------------------------
    void MonitordeSQLmonitortxt1Click();
    void Abretelaprograma1Click();

    // ---- Helpers for other screens -----------------------------------------------
    // Data controls inside `Compo` read-only (edits, memos, combo and check
    // boxes) or disabled (the suite's combo and date pickers, a button
    // "btnFechar") unless `Habilita`.
    static void HabilitaDesabilitaCampos(QWidget *Compo, bool Habilita);

    // ---- Saved control settings of a screen ---------------------------------------
    // Saves (PGravar) or deletes the settings of the controls of PForm
    // inside PPai for the session's company, dealership and user.
    void GravaDefault(QWidget *PForm, QWidget *PPai, bool PGravar);
    void ObjetoToDefault(QWidget *PForm, QWidget *PPai);
    void RestauraDefault(QWidget *PForm, QWidget *PPai);
    void DefaultToObjeto(QWidget *PForm, QWidget *PPai);

    QAction *MonitordeSQLmonitortxt1 = nullptr;
    QAction *Abretelaprograma1 = nullptr;

    QMdiArea *mdiArea() const { return m_mdi; }
    // The last invoice screen created; null once it closed.
    TForm1 *Form1() const { return m_form1; }

    QStatusBar *barAmbiente;
    QLabel *painel[4];
    QMenu *popMenu;
    // Components of the window, so that a server dialog pauses them as
    // every timer of the application's forms.
    TTimer *tmrIntervaloMsg;
    TTimer *tmrMonitorando;

    std::unique_ptr<TIntList> lstMenus;
    std::unique_ptr<TIntList> lstPossuiTodosFilhos;
    QString ProcessoLoginAutomatico;
    QString Config;
    int iPbUltimoTagMenu = 0;

protected:
    // A double click on the status bar changes the working environment.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Creates a menu item for a GER_MENU row under `pai` (nullptr: the
    // menu bar) with its click action.
    QAction *CriaItem(QAction *pai, int codigo, const QString &caption, const QString &tipo,
                      const QString &programa);
    // The menu of an item, made when it gets its first child.
    QMenu *MenuDe(QAction *item);
    // Shows the invoice screen: the existing one, or a new one.
    void MostraTelaNota();
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormPaint();
    // Ends the program: the application terminates and the window goes.
    void Encerra();
    // The reason a start cannot go on: an error dialog, or a line in
    // "logombril.txt" when the run is unattended (SemPessoa), with a
    // scheduled run's prefix.
    void AvisaFalhaInicio(const QString &texto) const;
    // Closes the main window, which ends the program. Inside the first
    // show event the close waits for the main loop: a window closed there
    // would be shown all the same once the event returns, and the loop
    // that the close must end has not started yet.
    void Fecha();
    // The scheduled process of the agenda row in hand; `prefixo` begins
    // its log lines, `reabre` reads the row again.
    void ExecutaProcessoAgenda(int codigoMenu, int contador, const QString &prefixo,
                               const std::function<void()> &reabre);
    // Stores the moved settings of `painel` and the run's stamp `agora` as
    // one change on the server. False when the server refused either (or
    // the change could not be made whole): nothing of it stays, the row is
    // as it was, and the reason is in the log.
    bool GravaAgendaEGeracao(QWidget *form, QWidget *painel, const QString &botao, int codigoMenu,
                             int contador, const QDateTime &agora, const QString &prefixo,
                             const std::function<void()> &reabre);
    // A line of the scheduled run in the log: a step that failed.
    void RegistraFalhaAgenda(const QString &prefixo, const QString &texto);

    QStringList m_argumentos;
    QMdiArea *m_mdi;
    QPointer<TForm1> m_form1;
    std::unique_ptr<TfrmLogin> m_frmLogin;
    bool m_mostrada = false;
    bool m_emFormShow = false;
    // A step of an unattended run failed.
    bool m_falhou = false;
    // Closed for the whole of a scheduled run: no window of it waits.
    std::unique_ptr<TModalGate::Scope> m_portaoAgenda;
};

extern TfrmMenu *frmMenu;
