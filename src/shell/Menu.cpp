#include "Menu.h"

#include "ControlesTela.h"
#include "Exception.h"
#include "FormatSettings.h"
#include "Login.h"
#include "SQLDataSetVorn.h"
#include "SqlQuote.h"
#include "StrToInt.h"
#include "SystemIdentity.h"
#include "TApplication.h"
#include "TControlesGeralRegistro.h"
#include "TIntList.h"
#include "TJanelaSelecaoRegistros.h"
#include "TTimer.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "Unit1.h"
#include "udmConexao.h"
#include "udmFuncoesGerais.h"
#include "udmGeral.h"
#include "udmGeralBD.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QThread>

#include <optional>

TfrmMenu *frmMenu = nullptr;

namespace
{

const QString kTitulo =
    QStringLiteral("Vorn DMS Ombril (Troca Número, Série, Contador e Transação da NF)");

// The name of an option (upper case, before the first "=") and its value
// (between the first and the second "=", or to the end).
std::pair<QString, QString> Opcao(const QString &argumento)
{
    const QStringList partes = argumento.split(u'=');
    return {partes.value(0).toUpper(), partes.size() > 1 ? partes[1] : QString()};
}

// A message of the update check. Nobody watches a scheduled run: there it
// goes to the log of unattended runs instead of waiting on a dialog.
void AvisaAtualizacao(const QString &texto, TMsgDlgType tipo)
{
    if (!Aplicacao->ProcessoLoginAutomatico().isEmpty())
        TfrmMenu::GravaLogSemPessoa(frmMenu ? frmMenu->Argumentos() : QStringList(), texto);
    else
        MensagemDlg(texto, tipo, mbOK, 0);
}

} // namespace

TfrmMenu::TOpcoes TfrmMenu::LeOpcoes(const QStringList &argumentos)
{
    TOpcoes o;
    for (const QString &arg : argumentos) {
        const auto [nome, valor] = Opcao(arg);
        if (nome == QLatin1String("/USU"))
            o.Usuario = Opcao(arg.trimmed()).second.toUpper();
        else if (nome == QLatin1String("/SEN"))
            o.Senha = Opcao(arg.trimmed()).second.toUpper();
        else if (nome == QLatin1String("/EMP"))
            o.Empresa = valor;
        else if (nome == QLatin1String("/REV"))
            o.Revenda = valor;
        else if (nome == QLatin1String("/MEN"))
            o.Menu = valor;
    }
    return o;
}

QString TfrmMenu::LeProcessoLoginAutomatico(const QStringList &argumentos)
{
    QString processo;
    for (const QString &arg : argumentos) {
        if (Opcao(arg).first != QLatin1String("/PRO"))
            continue;
        const int igual = arg.indexOf(u'=');
        processo = igual < 0 ? arg : arg.mid(igual + 1);
    }
    return processo;
}

bool TfrmMenu::SemPessoa(const QStringList &argumentos)
{
    const TOpcoes o = LeOpcoes(argumentos);
    return (!o.Usuario.isEmpty() && !o.Senha.isEmpty()) ||
           TfrmLogin::ArgumentosSaoUsuarioESenha(argumentos) ||
           !LeProcessoLoginAutomatico(argumentos).isEmpty();
}

bool TfrmMenu::Agendada(const QStringList &argumentos)
{
    return !LeOpcoes(argumentos).Menu.isEmpty() && !LeProcessoLoginAutomatico(argumentos).isEmpty();
}

QString TfrmMenu::PrefixoAgenda(const QStringList &argumentos)
{
    return PrefixoAgenda(LeOpcoes(argumentos).Menu, LeProcessoLoginAutomatico(argumentos));
}

QString TfrmMenu::PrefixoAgenda(const QString &menu, const QString &contador)
{
    return QStringLiteral("Agendamento [%1/%2]: ").arg(menu.trimmed(), contador.trimmed());
}

void TfrmMenu::GravaLogSemPessoa(const QStringList &argumentos, const QString &texto)
{
    const QString prefixo = Agendada(argumentos) ? PrefixoAgenda(argumentos) : QString();
    GravaLinhaArquivo(QStringLiteral("logombril.txt"), prefixo + texto);
}

TModalGate::Output TfrmMenu::SaidaSemPessoa(const QStringList &argumentos)
{
    if (!SemPessoa(argumentos))
        return {};
    return [argumentos](const TModalGate::TJanela &janela) {
        QStringList partes;
        for (const QString &parte : {janela.Caption, janela.Text})
            if (!parte.isEmpty())
                partes << parte;
        GravaLogSemPessoa(argumentos, partes.join(u": "));
    };
}

int TfrmMenu::CodigoSaida() const
{
    if (!SemPessoa(m_argumentos))
        return 0;
    return m_falhou || TApplication::Instance()->Terminated() ? 1 : 0;
}

QString TfrmMenu::ImagemFundo(int larguraTela)
{
    if (larguraTela <= 800)
        return QStringLiteral("Fundo800.bmp");
    if (larguraTela > 1024)
        return QStringLiteral("Fundo1280.bmp");
    return QStringLiteral("Fundo1024.bmp");
}

TfrmMenu::TfrmMenu(const QStringList &argumentos, QWidget *parent)
    : QMainWindow(parent), m_argumentos(argumentos)
{
    frmMenu = this;
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(kTitulo);
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(palette().color(QPalette::Dark));
    // A child window comes up as it was made, whatever the one before it
    // was: the invoice screen's frame keeps its size even after a
    // maximised mail window or About box.
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(m_mdi);

    barAmbiente = new QStatusBar(this);
    barAmbiente->setObjectName(QStringLiteral("barAmbiente"));
    barAmbiente->setToolTip(QStringLiteral("Duplo clique para alterar ambiente"));
    barAmbiente->installEventFilter(this);
    const int larguras[4] = {80, 120, 50, 50};
    for (int i = 0; i < 4; ++i) {
        painel[i] = new QLabel(barAmbiente);
        painel[i]->setMinimumWidth(larguras[i]);
        painel[i]->installEventFilter(this);
        barAmbiente->addWidget(painel[i], i == 3 ? 1 : 0);
    }
    setStatusBar(barAmbiente);
    menuBar()->setObjectName(QStringLiteral("mnuPrincipal"));

    // The right-click menu of the frame; its commands come with the main
    // window's commands.
    popMenu = new QMenu(this);
    popMenu->setObjectName(QStringLiteral("popMenu"));
    MonitordeSQLmonitortxt1 = popMenu->addAction(QStringLiteral("Monitor de SQL (monitor.txt)"));
    MonitordeSQLmonitortxt1->setObjectName(QStringLiteral("MonitordeSQLmonitortxt1"));
    MonitordeSQLmonitortxt1->setCheckable(true);
    connect(MonitordeSQLmonitortxt1, &QAction::triggered, this,
            [this] { MonitordeSQLmonitortxt1Click(); });
    Abretelaprograma1 = popMenu->addAction(QStringLiteral("Abre tela programa"));
    Abretelaprograma1->setObjectName(QStringLiteral("Abretelaprograma1"));
    connect(Abretelaprograma1, &QAction::triggered, this, [this] { Abretelaprograma1Click(); });
    m_mdi->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_mdi, &QWidget::customContextMenuRequested, this,
            [this] { popMenu->popup(QCursor::pos()); });

    tmrIntervaloMsg = new TTimer(this, QStringLiteral("tmrIntervaloMsg"), 10000, false);
    tmrIntervaloMsg->SetOnTimer([this](QObject *Sender) { tmrIntervaloMsgTimer(Sender); });
    tmrMonitorando = new TTimer(this, QStringLiteral("tmrMonitorando"), 1000, false);

    RegistraControlesTela();
    // Nobody watches a scheduled run: from here to its end no window of it
    // waits, each goes to the log. A run that only came with its user and
    // password has its start watched so, the sign-in (which may ask for a
    // new password) and what follows are a person's again.
    std::optional<TModalGate::Scope> inicioSemPessoa;
    if (TModalGate::Output saida = SaidaSemPessoa(argumentos)) {
        if (Agendada(argumentos))
            m_portaoAgenda = std::make_unique<TModalGate::Scope>(
                [this, saida](const TModalGate::TJanela &janela) {
                    saida(janela);
                    if (!janela.Informativa)
                        m_falhou = true;
                });
        else
            inicioSemPessoa.emplace(std::move(saida));
    }
    // A module that cannot bind (the connection lost, the server failing
    // the module's creation) raises: the start ends with the reason shown
    // instead of the error leaving the program to abort.
    try {
        FormCreate();
    } catch (const std::exception &e) {
        AvisaFalhaInicio(QStringLiteral("Não foi possível iniciar o programa: ") + TextoDoErro(e));
        Encerra();
    }
}

bool TfrmMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == barAmbiente || watched->parent() == barAmbiente)) {
        TrocaAmbiente(barAmbiente);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

TfrmMenu::~TfrmMenu()
{
    // FormDestroy: the lists and the session object go with the window.
    lstMenus.reset();
    lstPossuiTodosFilhos.reset();
    m_frmLogin.reset();
    if (Aplicacao) {
        delete Aplicacao;
        Aplicacao = nullptr;
    }
    if (frmMenu == this)
        frmMenu = nullptr;
}

void TfrmMenu::AvisaFalhaInicio(const QString &texto) const
{
    // Nobody watches a run whose user and password, or whose scheduled
    // process, came on the command line: a dialog would keep it from ever
    // ending, so the reason goes to the log of unattended runs.
    if (SemPessoa(m_argumentos))
        GravaLogSemPessoa(m_argumentos, texto);
    else
        MensagemDlg(texto, mtError, mbOK, 0);
}

void TfrmMenu::Encerra()
{
    TApplication::Instance()->Terminate();
}

void TfrmMenu::CriaDMGeral()
{
    new TdmGeralBD(QCoreApplication::instance());
}

void TfrmMenu::FormCreate()
{
    lstMenus = std::make_unique<TIntList>();
    lstPossuiTodosFilhos = std::make_unique<TIntList>();

    TFormatSettings &fs = FormatSettings();
    fs.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    fs.DateSeparator = u'/';
    fs.ShortTimeFormat = QStringLiteral("HH:mm:ss");
    fs.TimeSeparator = u':';

    // The data modules are owned by the application and live until it ends.
    new TdmConexao(QCoreApplication::instance());
    Aplicacao = new TAplicacao;
    if (!Aplicacao->AbriArqIni() || !Aplicacao->AbriArqDat() || !Aplicacao->VersaoOk())
        return Encerra();
    try {
        dmConexao->AtribuiConexao();
    } catch (const std::exception &) {
        AvisaFalhaInicio(QStringLiteral("[Erro 2004] Não consegui conectar com o banco de dados."));
        return Encerra();
    }
    new TdmGeral(QCoreApplication::instance());
    if (TApplication::Instance()->Terminated())
        return; // the general data module refused the server library
    m_frmLogin = std::make_unique<TfrmLogin>();
    m_frmLogin->hide();
    m_frmLogin->ArgumentosPrograma = m_argumentos;
    RegistraJanelasFuncoes();
    RegistraControlesGeral();
    new TdmFuncoesGerais(QCoreApplication::instance());
    if (TApplication::Instance()->Terminated())
        return;
    CriaDMGeral();

    ProcessoLoginAutomatico = LeProcessoLoginAutomatico(m_argumentos);
    Aplicacao->SetProcessoLoginAutomatico(ProcessoLoginAutomatico);
    Aplicacao->SetIP(ProcessoLoginAutomatico.isEmpty() ? LocalIPv4Address()
                                                       : QStringLiteral("999.999.999.999"));
    if (!dmGeral->ConexaoOK())
        return Encerra();
    dmGeralBD->PreparaCampos();
    // Once, before anyone signs in: the federated sign-in settings decide
    // whether the sign-in goes through the identity platform.
    Aplicacao->VersaoBDValida();
}

void TfrmMenu::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_mostrada || TApplication::Instance()->Terminated())
        return;
    m_mostrada = true;
    m_emFormShow = true;
    struct TFimShow {
        bool &emShow;
        ~TFimShow() { emShow = false; }
    } fim{m_emFormShow};
    FormShow();
}

void TfrmMenu::Fecha()
{
    if (m_emFormShow) {
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    close();
}

void TfrmMenu::FormShow()
{
    const TOpcoes o = LeOpcoes(m_argumentos);
    Aplicacao->SetMenuLoginAutomatico(o.Menu);
    if (!o.Usuario.isEmpty() && !o.Senha.isEmpty())
        Aplicacao->SetELoginAutomatico(true);
    // A command or a scheduled run named on the command line may start
    // while the user has a session elsewhere.
    m_frmLogin->bPbMenuLinhaComando = !o.Menu.isEmpty() || !ProcessoLoginAutomatico.isEmpty();
    if (!LogaEAbreTela(o.Usuario, o.Senha, o.Empresa, o.Revenda))
        return;
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowTitle(kTitulo);
    // The first poll runs inside the show event, where an error would go
    // up to the application's error message: it is a failure of the start,
    // said as those are, and the run goes on without the poll.
    try {
        IniciaVerificacaoMensagens();
    } catch (const std::exception &e) {
        AvisaFalhaInicio(TextoDoErro(e));
    }
    // "/MEN" runs a command at once; with "/PRO" it runs the saved process
    // of that menu and ends the program.
    if (!o.Menu.isEmpty()) {
        if (!ProcessoLoginAutomatico.isEmpty())
            ExecutaAgenda(o.Menu);
        else
            // A code that is no whole number is a conversion error, shown
            // like any other.
            m_falhou = !GuardEvent([&] { ExecutaMenuFixo(StrToInt(o.Menu)); }) || m_falhou;
    }
}

bool TfrmMenu::LogaEAbreTela(const QString &usuario, const QString &senha, const QString &empresa,
                             const QString &revenda)
{
    if (VerificaNovaVersao()) {
        Encerra();
        return false;
    }
    bool logado = false;
    try {
        logado = m_frmLogin->LogaUsuario(usuario, senha, empresa, revenda, QString(), QString());
    } catch (const std::exception &e) {
        // The start's own sign-in follows the rule of the start's failures:
        // nobody may be there to answer.
        if (!Aplicacao->JaLogou)
            AvisaFalhaInicio(TextoDoErro(e));
        else
            MensagemDlg(TextoDoErro(e), mtError, mbOK, 0);
    }
    if (!logado) {
        Encerra();
        return false;
    }
    painel[0]->setText(DateToStr(Aplicacao->DataProcessamento().date()));
    painel[1]->setText(QStringLiteral("Usuário: ") + Aplicacao->LoginUsuario());
    painel[2]->clear();
    painel[3]->setText(QStringLiteral("Empresa/Revenda [%1.%2] - %3")
                           .arg(QString::number(Aplicacao->Empresa()),
                                QString::number(Aplicacao->Revenda()), Aplicacao->RevendaRodape()));
    MostraTelaNota();
    return true;
}

bool TfrmMenu::JaExiste(const QWidget *form) const
{
    if (!form)
        return false;
    for (const QMdiSubWindow *sub : m_mdi->subWindowList())
        if (sub->widget() == form)
            return true;
    return false;
}

bool TfrmMenu::VerificaNovaVersao()
{
    const QFileInfo atual(QCoreApplication::applicationFilePath());
    const QString pasta = Aplicacao->DirAtualizacao();
    if (pasta.isEmpty() || !QDir(pasta).exists()) {
        AvisaAtualizacao(QStringLiteral("Não foi possível localizar o diretório configurado para "
                                        "verificar se há nova versão do Vorn DMS.\nConfigure-o "
                                        "para poder utilizar o sistema."),
                         mtConfirmation);
        return false;
    }
    // The folder text is expected to end with a path separator.
    const QFileInfo candidato(pasta + atual.fileName());
    if (!candidato.exists() || candidato.lastModified() <= atual.lastModified())
        return false;
    // An argument list, never a command string: no name can break out of
    // its quotes.
    const QString atualizador = atual.absolutePath() + QStringLiteral("/TrevaskUpd.exe");
    if (QProcess::startDetached(atualizador, {candidato.absoluteFilePath(),
                                              atual.absoluteFilePath(), atual.fileName()}))
        return true;
    AvisaAtualizacao(
        QStringLiteral("[Erro 2099] Não foi possível realizar a atualização do Vorn DMS."),
        mtError);
    return false;
}

void TfrmMenu::closeEvent(QCloseEvent *event)
{
    FormClose();
    QMainWindow::closeEvent(event);
    // The main window is the program: once it closed, the main loop ends
    // even when some other window of the application is still open.
    if (event->isAccepted() && QThread::currentThread()->loopLevel() > 0)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
}

void TfrmMenu::FormClose()
{
    if (!dmConexao || !Aplicacao)
        return;
    try {
        dmConexao->HabilitaMonitor(false);
        if (dmGeral && dmGeral->sdsAux) {
            // Clears the station address only where it is still this
            // station's.
            dmGeral->sdsAux->SetCommandText(
                QStringLiteral(
                    "update ger_usuario  set IP = null  where usuario = %1 and   IP = %2")
                    .arg(QString::number(Aplicacao->Usuario()), QuotedStr(Aplicacao->IP())));
            dmGeral->sdsAux->ExecSQL();
        }
    } catch (...) {
        // Closing goes on whatever the server says.
    }
}

void TfrmMenu::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormPaint();
}

void TfrmMenu::FormPaint()
{
    const QScreen *tela = screen();
    const int largura = tela ? tela->geometry().width() : 1024;
    const QString arquivo =
        QDir(QCoreApplication::applicationDirPath()).filePath(ImagemFundo(largura));
    if (!QFileInfo::exists(arquivo))
        return;
    const QPixmap fundo(arquivo);
    if (!fundo.isNull())
        m_mdi->setBackground(QBrush(fundo)); // tiled over the whole frame
}
