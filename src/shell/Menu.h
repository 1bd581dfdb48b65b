#pragma once

#include "Unit1.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;
class QTimer;

class TIntList;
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
    // The background picture for a screen of that width.
    static QString ImagemFundo(int larguraTela);

    // Creation (FormCreate) runs in the constructor; `argumentos` is the
    // command line without the program's name.
    explicit TfrmMenu(const QStringList &argumentos, QWidget *parent = nullptr);
    ~TfrmMenu() override;

    // The sign-in and opening sequence; also the fixed menu command that
    // signs in again. False when it ended the program.
    bool LogaEAbreTela(const QString &usuario, const QString &senha, const QString &empresa,
                       const QString &revenda);
    // True when it started the updater (the program must end).
    static bool VerificaNovaVersao();
    // True when `form` is one of the frame's child windows.
    bool JaExiste(const QWidget *form) const;
    void CriaDMGeral();

    QMdiArea *mdiArea() const { return m_mdi; }
    // The last invoice screen created; null once it closed.
    TForm1 *Form1() const { return m_form1; }

    QStatusBar *barAmbiente;
    QLabel *painel[4];
    QMenu *popMenu;
    QTimer *tmrIntervaloMsg;
    QTimer *tmrMonitorando;

    std::unique_ptr<TIntList> lstMenus;
    std::unique_ptr<TIntList> lstPossuiTodosFilhos;
    QString ProcessoLoginAutomatico;
    QString Config;
    int iPbUltimoTagMenu = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormPaint();
    // Ends the program: the application terminates and the window goes.
    void Encerra();

    QStringList m_argumentos;
    QMdiArea *m_mdi;
    QPointer<TForm1> m_form1;
    std::unique_ptr<TfrmLogin> m_frmLogin;
    bool m_mostrada = false;
};

extern TfrmMenu *frmMenu;
