/*
 * Runs the sign-in dialog. LogaUsuario resets the per-call state and picks one of three roads: an
 * automatic sign-in without a window when a login comes with a password or token, or when the
 * program has two bare arguments; a federated sign-in, where the browser names the user and the
 * dialog then shows without the credential fields; or the plain modal dialog. Each road reaches
 * btnOkClick, which checks the database, opens dmGeral->cdsUsuario for the typed login and hands
 * over to ConfereUsuario and then CompletaEntrada, which fill the Aplicacao session and end with
 * done(Accepted). bPvAutomatico sends every message to the log instead of a dialog, and bPbEncerra
 * is raised on cancellations and automatic failures.
 */
#include "Login.h"

#include "AzureFederatedAuth.h"
#include "CriterioSenha.h"
#include "DatePicker.h"
#include "Exception.h"
#include "FormatSettings.h"
#include "Menu.h"
#include "MntSenha.h"
#include "PrimeiraLinhaServidor.h"
#include "RelogioParede.h"
#include "SqlQuote.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TMessageDialog.h"
#include "TParam.h"
#include "TParams.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmConexao.h"
#include "udmFuncoesGerais.h"
#include "udmGeral.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace
{

// An unknown login and a wrong password both get this text, so the message never says which of the
// two failed.
const QString kUsuarioOuSenha = QStringLiteral("Usuário ou senha inválida.");

// The current row's named field as text; the caller must have the dataset open on a row.
QString Coluna(const TClientDataSet *ds, const char *nome)
{
    return ds->FieldByName(QLatin1String(nome))->AsString();
}

// A date-time value of a server row: a date-time, or the program's text
// form of one. Invalid when it is neither.
QDateTime DataHoraDe(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString texto = v.toString().trimmed();
    // For text like "D T", the date is the part before the first space and the time the part after
    // it. The time is read as H:m:s, so one-digit parts such as 9:5:0 pass. A missing or
    // unreadable time becomes midnight rather than making the whole value invalid.
    const QDate data = StrToDateDef(texto.section(QLatin1Char(' '), 0, 0));
    if (!data.isValid())
        return QDateTime();
    const QString parteHora = texto.section(QLatin1Char(' '), 1).trimmed();
    const QTime hora =
        parteHora.isEmpty() ? QTime(0, 0) : QTime::fromString(parteHora, QStringLiteral("H:m:s"));
    return QDateTime(data, hora.isValid() ? hora : QTime(0, 0));
}

// An information box captioned "Aviso".
void InformaAviso(const QString &texto)
{
    TMessageDialog dlg = CreateMessageDialog(texto, mtInformation, TMsgDlgButtons(mbOK));
    dlg.Caption = QStringLiteral("Aviso");
    dlg.ShowModal();
}

// The user's default company and dealership as the session chooses them
// when the user signs in (TAplicacao::BuscaRevendaPadraoUsuarioWeb): the
// row marked PADRAO "S", else the user's first row, whatever its mark.
// Nothing when the user has no dealership at all.
std::optional<std::pair<int, int>> RevendaPadraoDoUsuario(int usuario)
{
    // The shared part of both queries; the two look-ups differ only in the PADRAO filter added to
    // it.
    const QString base = QStringLiteral("select EMPRESA, REVENDA, CAIXA, IMPRESSORA, PADRAO  "
                                        "from GER_USUARIO_REVENDA  where USUARIO = ") +
                         QString::number(usuario);
    // upper() makes a lower-case "s" count as the default mark too.
    auto linha = PrimeiraLinhaServidor(base + QStringLiteral(" and upper(PADRAO) = 'S'"));
    if (!linha)
        linha = PrimeiraLinhaServidor(base);
    if (!linha)
        return std::nullopt;
    return std::pair{linha->value(QStringLiteral("EMPRESA")).toInt(),
                     linha->value(QStringLiteral("REVENDA")).toInt()};
}

// A text label named so it can be found by object name; it is parented to pai, so Qt frees it with
// the panel.
QLabel *Logo(QWidget *pai, const char *nome, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

} // namespace

// CustomizeWindowHint with only WindowTitleHint leaves a title bar without close, minimise or
// maximise buttons. Leaving goes through Cancelar or a done() call.
TfrmLogin::TfrmLogin(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Identificação "));

    pnlVW = new QWidget(this);
    pnlVW->setObjectName(QStringLiteral("pnlVW"));
    auto *marcas = new QHBoxLayout(pnlVW);
    imgVW = Logo(pnlVW, "imgVW", QStringLiteral("VW"));
    imgHPE = Logo(pnlVW, "imgHPE", QStringLiteral("HPE"));
    imgMit = Logo(pnlVW, "imgMit", QStringLiteral("Mitsubishi"));
    imgSuz = Logo(pnlVW, "imgSuz", QStringLiteral("Suzuki"));
    imgToyota = Logo(pnlVW, "imgToyota", QStringLiteral("Toyota"));
    imgKarvel = Logo(pnlVW, "imgKarvel", QStringLiteral("Karvel"));
    // Every logo starts hidden; FormShow reveals the ones the application settings ask for.
    for (QLabel *l : {imgVW, imgHPE, imgMit, imgSuz, imgToyota, imgKarvel}) {
        marcas->addWidget(l);
        l->hide();
    }
    pnlVW->hide();

    pnlGeral = new QWidget(this);
    pnlGeral->setObjectName(QStringLiteral("pnlGeral"));
    auto *geral = new QHBoxLayout(pnlGeral);
    Image1 = Logo(pnlGeral, "Image1", QString());
    imgVorn = Logo(pnlGeral, "imgVorn", QStringLiteral("Vorn DMS"));
    lblVersoes = Logo(pnlGeral, "lblVersoes", QString());
    dtpData = new TDatePicker(pnlGeral);
    dtpData->setObjectName(QStringLiteral("dtpData"));
    geral->addWidget(Image1);
    geral->addWidget(imgVorn);
    geral->addWidget(new QLabel(QStringLiteral("Data (247)"), pnlGeral));
    geral->addWidget(dtpData);
    geral->addWidget(lblVersoes);

    pnlDadosUsuario = new QWidget(this);
    pnlDadosUsuario->setObjectName(QStringLiteral("pnlDadosUsuario"));
    auto *dados = new QHBoxLayout(pnlDadosUsuario);
    edtUsuario = new QLineEdit(pnlDadosUsuario);
    edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    // Logins longer than 15 characters cannot be typed.
    edtUsuario->setMaxLength(15);
    edtSenha = new QLineEdit(pnlDadosUsuario);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    dados->addWidget(new QLabel(QStringLiteral("Usuário"), pnlDadosUsuario));
    dados->addWidget(edtUsuario);
    dados->addWidget(new QLabel(QStringLiteral("Senha"), pnlDadosUsuario));
    dados->addWidget(edtSenha);

    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // With no auto-default button, Return is not sent to a focused button. The key handlers below
    // run the OK step themselves.
    btnOk->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnOk);

    auto *tudo = new QVBoxLayout(this);
    tudo->addWidget(pnlVW);
    tudo->addWidget(pnlGeral);
    tudo->addWidget(pnlDadosUsuario);
    tudo->addLayout(botoes);

    // The login is typed in upper case, as the user table keeps it.
    connect(edtUsuario, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int cursor = edtUsuario->cursorPosition();
        edtUsuario->setText(t.toUpper());
        edtUsuario->setCursorPosition(cursor);
    });
    // Each handler runs inside Protegido, so a thrown error becomes a message box and a closed
    // user dataset instead of escaping the event loop.
    connect(btnOk, &QPushButton::clicked, this, [this] { Protegido([this] { btnOkClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this,
            [this] { Protegido([this] { btnCancelarClick(); }); });
    // Return or Enter in the date picker signs in, like in the two text fields.
    dtpData->OnKeyDown = [this](QObject *s, int k, Qt::KeyboardModifiers m) {
        Protegido([&] { dtpDataKeyDown(s, k, m); });
    };
    // Key presses in both fields go to eventFilter, which turns Return and Enter into the OK step.
    edtUsuario->installEventFilter(this);
    edtSenha->installEventFilter(this);

    // A factory, so the federated client and the application settings it reads are created only
    // when EntraFederado starts.
    CriaAutenticacaoFederada = [] {
        return std::make_unique<TAzureFederatedAuth>(Aplicacao->Application_id(),
                                                     Aplicacao->Url_Callback_Desktop(),
                                                     Aplicacao->scopo(), Aplicacao->Tenand_id());
    };
}

TfrmLogin::~TfrmLogin() = default;

bool TfrmLogin::LogaUsuario(const QString &UsuarioLoginAutomatico,
                            const QString &SenhaLoginAutomatico,
                            const QString &EmpresaLoginAutomatico,
                            const QString &RevendaLoginAutomatico,
                            const QString &DtaRetroativaAutomatica, const QString &tokenAutomatico)
{
    dta_compilacao = QStringLiteral("28/03/2026 - 04:17");
    lblVersoes->setText(QStringLiteral("V 5.19"));
    // Only a retroactive date that parses moves the processing date, to its midnight. An
    // unreadable one is ignored and bPvDataInformada stays false, so ConfereUsuario lets the
    // server's clock choose the date.
    bPvDataInformada = false;
    if (!DtaRetroativaAutomatica.isEmpty()) {
        const QDate retroativa = StrToDateDef(DtaRetroativaAutomatica);
        bPvDataInformada = retroativa.isValid();
        if (retroativa.isValid())
            Aplicacao->SetDataProcessamento(QDateTime(retroativa, QTime(0, 0)));
    }
    // The picker shows the retroactive date, or else the session's current processing date;
    // ConfereUsuario later takes the date back from the picker.
    dtpData->SetDate(Aplicacao->DataProcessamento().date());

    edtUsuario->clear();
    edtSenha->clear();
    // Values passed in take precedence over the application's default login and password.
    edtUsuario->setText(UsuarioLoginAutomatico.isEmpty() ? Aplicacao->LoginPadrao()
                                                         : UsuarioLoginAutomatico);
    edtSenha->setText(SenhaLoginAutomatico.isEmpty() ? Aplicacao->SenhaPadrao()
                                                     : SenhaLoginAutomatico);
    EmpresaAutomatico = EmpresaLoginAutomatico;
    RevendaAutomatico = RevendaLoginAutomatico;
    sPvToken.clear();
    // With a token, the password field is emptied. The server password check in ConfereUsuario
    // then fails at once, and ValidaToken alone decides.
    if (!tokenAutomatico.isEmpty()) {
        sPvToken = tokenAutomatico;
        edtSenha->clear();
    }
    // Every flag is reset so that a repeated call on the same dialog does not inherit the outcome
    // of an earlier one.
    Tentativas = 0;
    bPbEncerra = false;
    bPbTokenValido = false;
    bPvAutomatico = false;
    bPvFederado = false;
    // EntraSemJanela reads result(). A path that returns without done(), such as a wrong password,
    // therefore leaves the automatic sign-in failed.
    setResult(Rejected);

    // An automatic sign-in needs a login plus either a password or a token; a login alone falls
    // through to the other roads.
    if (!UsuarioLoginAutomatico.isEmpty() &&
        (!SenhaLoginAutomatico.isEmpty() || !tokenAutomatico.isEmpty()))
        return EntraSemJanela();
    // Two bare arguments are taken as user then password, but only before the first successful
    // sign-in of the program. A later sign-in in the same run never reuses them.
    if (ArgumentosSaoUsuarioESenha(ArgumentosPrograma) && !Aplicacao->JaLogou) {
        edtSenha->setText(ArgumentosPrograma.at(1));
        edtUsuario->setText(ArgumentosPrograma.at(0));
        return EntraSemJanela();
    }
    if (Aplicacao->UtilizaAutenticacaoFederada())
        return EntraFederado();
    return exec() == Accepted;
}

bool TfrmLogin::ArgumentosSaoUsuarioESenha(const QStringList &argumentos)
{
    // An option ("/usu=", "/MEN=", ...) is never one: "/usu=X /MEN=5" must
    // not sign in as the user "/usu=X".
    return argumentos.size() == 2 &&
           std::none_of(argumentos.cbegin(), argumentos.cend(),
                        [](const QString &a) { return a.startsWith(u'/'); });
}

// The OK step runs without the window. Errors are not caught by Protegido here, so they are caught
// below and logged; the outcome is whatever result() the step left.
bool TfrmLogin::EntraSemJanela()
{
    bPvAutomatico = true;
    try {
        btnOkClick();
    } catch (const std::exception &e) {
        // No one watches an automatic sign-in: the reason goes to its log.
        RegistraLog(TextoDoErro(e));
        FechaUsuario();
        bPbEncerra = true;
        return false;
    }
    return result() == Accepted;
}

bool TfrmLogin::EntraFederado()
{
    // RequestUserLogin starts the browser flow, and WaitForAuthorizationCode returns its code. An
    // empty code ends the federated road with false, without showing the dialog.
    const std::unique_ptr<TAzureFederatedAuth> federada = CriaAutenticacaoFederada();
    federada->RequestUserLogin();
    const QString codigo = federada->WaitForAuthorizationCode();
    // The browser had the focus: the sign-in comes back to the front.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (codigo.isEmpty())
        return false;
    QString email;
    try {
        // The code is exchanged for a token, and the login is read from the decoded token; any
        // error there is shown as an error box and the sign-in fails.
        const QString token = federada->GetAccessToken(codigo);
        federada->decodeJWTpart(token);
        email = federada->Usuario().Login;
    } catch (const std::exception &e) {
        MensagemDlg(TextoDoErro(e), mtError, TMsgDlgButtons(mbOK), 0);
        return false;
    }
    // The e-mail must match a user of the program. The stored login goes into the field, and
    // bPvFederado makes ConfereUsuario skip the password and FormShow hide the credential panel.
    // The dialog then shows only the date and the buttons.
    if (email.isEmpty() || !Aplicacao->BuscaUsuarioAutenticacaoFederada(email))
        return false;
    edtUsuario->setText(Aplicacao->UsuarioAutenticacaoFederada().Login);
    edtSenha->clear();
    bPvFederado = true;
    return exec() == Accepted;
}

void TfrmLogin::showEvent(QShowEvent *event)
{
    // FormShow runs on every show, so the logos and the credential panel follow the current
    // settings and the federated flag.
    QDialog::showEvent(event);
    FormShow();
}

void TfrmLogin::FormShow()
{
    // The /MARCA=value option is matched case-insensitively. The last one given wins, and its
    // value is upper-cased before the comparison below.
    QString marca;
    for (const QString &arg : QCoreApplication::arguments()) {
        const QString a = arg.trimmed();
        if (a.startsWith(QLatin1String("/MARCA"), Qt::CaseInsensitive))
            marca = a.section(QLatin1Char('='), 1).toUpper();
    }
    // Several settings can each call this, and each reveals its own logo in the same panel. Every
    // call hides the general images and moves the version label.
    const auto mostra = [this](QLabel *logo) {
        Image1->hide();
        imgVorn->hide();
        lblVersoes->move(155, 150);
        logo->show();
        pnlVW->show();
    };
    if (Aplicacao->MostrarParametrosToyota())
        mostra(imgToyota);
    if (Aplicacao->MostrarParametrosVW())
        mostra(imgVW);
    if (Aplicacao->MostrarParametrosHPE())
        mostra(marca == u"MITSUBISHI" ? imgMit : marca == u"SUZUKI" ? imgSuz : imgHPE);
    if (Aplicacao->MostrarParametrosKarvel())
        mostra(imgKarvel);
    // Only a federated sign-in that found its user hides the credential fields. Every other case
    // shows them and puts the focus on the login.
    if (Aplicacao->UtilizaAutenticacaoFederada() && bPvFederado) {
        pnlDadosUsuario->hide();
    } else {
        pnlDadosUsuario->show();
        edtUsuario->setFocus();
    }
}

void TfrmLogin::RegistraLog(const QString &texto) const
{
    TfrmMenu::GravaLogSemPessoa(ArgumentosPrograma, texto);
}

// Unlike Avisa, a refusal in an automatic sign-in also raises bPbEncerra. Interactively, both only
// show a box and leave the dialog open.
void TfrmLogin::Recusa(const QString &texto)
{
    if (bPvAutomatico) {
        RegistraLog(texto);
        bPbEncerra = true;
    } else {
        MensagemDlg(texto, mtWarning, TMsgDlgButtons(mbOK), 0);
    }
}

void TfrmLogin::Avisa(const QString &texto, TMsgDlgType tipo)
{
    if (bPvAutomatico)
        RegistraLog(texto);
    else
        MensagemDlg(texto, tipo, TMsgDlgButtons(mbOK), 0);
}

// A run counts as scheduled whenever the application holds an automatic-login process name.
bool TfrmLogin::Agendado() const
{
    return !Aplicacao->ProcessoLoginAutomatico().isEmpty();
}

// Closing the user dataset makes every later attempt open it again for the login typed at that
// time.
void TfrmLogin::FechaUsuario()
{
    dmGeral->cdsUsuario->Close();
}

// done(Rejected) ends the dialog's exec, or, in an automatic sign-in, sets the result that
// EntraSemJanela reads.
void TfrmLogin::Cancela()
{
    bPbEncerra = true;
    FechaUsuario();
    done(Rejected);
}

// Pumps events every 100 ms and returns only once JaCriouDM is set, so the window stays responsive
// while the data modules are created.
void TfrmLogin::EsperaModulos()
{
    while (!Aplicacao->JaCriouDM) {
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
}

void TfrmLogin::btnOkClick()
{
    EsperaModulos();

    // With ATUALIZADO values of "S" and "N", min() gives "N" as soon as any row holds "N". For
    // example, rows "S" and "N" give "N" and stop the sign-in.
    if (dmConexao->ExecutaSQLString(QStringLiteral("select min(ATUALIZADO) from GER_DBVERSAO")) ==
        u"N") {
        Avisa(QStringLiteral("Para continuar, é necessário rodar o conversor de encerramento "
                             "mensal.\r\nExecute o programa <ConversorEncerramento.exe>, para "
                             "concluir o processo."),
              mtWarning);
        // The program ends: LogaUsuario answers false.
        Cancela();
        return;
    }

    // These defaults hold when company 1, dealership 1 has no row.
    iPvForcaSenha = 0;
    sPvUsaControleSenhas = QStringLiteral("N");
    iPvNroSenhas = 0;
    iPvLimiteSenhas = 0;
    // The password policy is always read from company 1, dealership 1, whatever the user's own
    // dealership is.
    if (const auto politica = PrimeiraLinhaServidor(
            QStringLiteral("select CRITERIO_SEGURANCA_SENHA, USA_CONTROLE_SENHAS, "
                           "NRO_SENHAS_UTILIZADAS, LIMITE_SENHAS_DIGITADAS from GER_REVENDA "
                           "where EMPRESA = 1 and REVENDA = 1"))) {
        iPvForcaSenha = int(
            CriterioSegurancaSenha(politica->value(QStringLiteral("CRITERIO_SEGURANCA_SENHA"))));
        sPvUsaControleSenhas = politica->value(QStringLiteral("USA_CONTROLE_SENHAS")).toString();
        iPvNroSenhas = politica->value(QStringLiteral("NRO_SENHAS_UTILIZADAS")).toInt();
        iPvLimiteSenhas = politica->value(QStringLiteral("LIMITE_SENHAS_DIGITADAS")).toInt();
    }

    TClientDataSet *usuario = dmGeral->cdsUsuario;
    usuario->Close();
    // The parameter is the login as it stands in the field, upper-cased when it was typed by hand.
    usuario->Params().ParamByName(QStringLiteral("LOGIN"))->SetAsString(edtUsuario->text());
    usuario->Open();
    // No row means no such login. The token text is used only when a token came in and has not
    // been validated.
    if (usuario->IsEmpty()) {
        Recusa(!sPvToken.isEmpty() && !bPbTokenValido
                   ? QStringLiteral("Usuário inválido, verifique se login VornDMS(web) está ativo!")
                   : kUsuarioOuSenha);
        FimDoHandler();
        return;
    }
    // On false, after a cancellation or a password-change detour, FimDoHandler is skipped; every
    // true path goes through it.
    if (ConfereUsuario())
        FimDoHandler();
}

bool TfrmLogin::ConfereUsuario()
{
    TClientDataSet *usuario = dmGeral->cdsUsuario;
    const int numero = usuario->FieldByName(QStringLiteral("USUARIO"))->AsInteger();

    // Inventory count running in the user's default company and dealership
    // (1 and 1 for a user without any).
    const auto padrao = RevendaPadraoDoUsuario(numero);
    // Structured binding of the default pair, with company 1 and dealership 1 when the user has
    // none.
    const auto [empresa, revenda] = padrao.value_or(std::pair{1, 1});
    // The first session flagged ACERTA_ESTOQUE in that dealership, lowest user number first,
    // blocks or questions the sign-in.
    if (const auto contagem = PrimeiraLinhaServidor(
            QStringLiteral("select S.USUARIO, U.NOME from GER_SESSAO_USUARIO S join GER_USUARIO U "
                           "on U.USUARIO = S.USUARIO where S.EMPRESA = ") +
            QString::number(empresa) + QStringLiteral(" and S.REVENDA = ") +
            QString::number(revenda) +
            QStringLiteral(" and S.ACERTA_ESTOQUE = 'S' order by S.USUARIO"))) {
        const QString texto =
            QStringLiteral("O usuário ") + contagem->value(QStringLiteral("NOME")).toString() +
            QStringLiteral(" está executando o processo de Apuração de quantidades e saldos do "
                           "estoque, para todo o estoque.");
        // Nobody answers in an automatic sign-in or a scheduled run: the
        // sign-in fails with the reason in the log instead of waiting on a
        // dialog.
        if (bPvAutomatico || Agendado()) {
            RegistraLog(texto + QStringLiteral(" Login cancelado."));
            Cancela();
            return false;
        }
        // Only user number 0 may choose to go on: user 5 is told and cancelled, while user 0 gets
        // a Yes/No question.
        if (numero != 0) {
            MensagemDlg(texto + QStringLiteral(" Login cancelado."), mtInformation,
                        TMsgDlgButtons(mbOK), 0);
            Cancela();
            return false;
        }
        if (MensagemDlg(texto + QStringLiteral(" Fazer login?"), mtWarning,
                        TMsgDlgButtons(mbYes) | mbNo, 0) != mrYes) {
            Cancela();
            return false;
        }
    }

    // Aplicacao->Usuario() still holds the previous user here, since SetUsuario runs further down.
    if (Aplicacao->JaLogou) {
        // A new sign-in from the running program frees the station of the
        // user signed in so far.
        dmConexao->ExecutaDML(
            QStringLiteral("update ger_usuario  set IP = null  where usuario = ") +
            QString::number(Aplicacao->Usuario()) + QStringLiteral(" and   IP = ") +
            QuotedStr(Aplicacao->IP()));
    }

    // Inactivity is tested first, so a user both inactive and blocked sees the inactive text.
    if (Coluna(usuario, "ATIVO") == u"N" || Coluna(usuario, "BLOQUEADO") == u"S") {
        const QString texto =
            (Coluna(usuario, "ATIVO") == u"N"
                 ? QStringLiteral("Usuário inativo não permite Login.")
                 : QStringLiteral("Usuário bloqueado não permite Login.")) +
            QStringLiteral("\r\nFavor entrar em contato com o Administrador do Sistema para "
                           "desbloqueio.");
        Recusa(texto);
        bPbEncerra = bPbEncerra || bPvAutomatico;
        FechaUsuario();
        // The dialog is closed with Rejected, yet true is returned so btnOkClick still runs
        // FimDoHandler.
        done(Rejected);
        return true;
    }

    // The server alone holds the stored password; it answers whether the
    // typed one matches (case ignored without a strength criterion). The
    // federated sign-in has no password: the identity platform vouched
    // for the user.
    const QString senha = edtSenha->text();
    // An empty typed password never reaches the server; it falls to ValidaToken, which fails
    // without a token.
    const bool senhaOk =
        bPvFederado || (!senha.isEmpty() && dmGeral->ValidaSenhaUsuario(numero, senha));
    // Returning true without done() leaves an interactive dialog open for another try. In an
    // automatic sign-in the result stays Rejected.
    if (!senhaOk && !ValidaToken()) {
        Recusa(!sPvToken.isEmpty() && !bPbTokenValido
                   ? QStringLiteral("Token inválido, verifique se login VornDMS(web) está ativo!")
                   : kUsuarioOuSenha);
        return true;
    }

    // The user's row is copied into the session before the dealership look-ups run.
    Aplicacao->SetLoginUsuario(edtUsuario->text());
    Aplicacao->SetUsuario(numero);
    Aplicacao->SetNomeUsuario(Coluna(usuario, "NOME"));
    Aplicacao->SetGerente(Coluna(usuario, "GERENTE") == u"S" ? 1 : 0);
    Aplicacao->SetStatusUsuario(Coluna(usuario, "STATUS"));
    Aplicacao->SetGrupoUsu(usuario->FieldByName(QStringLiteral("GRUPO"))->AsInteger());
    Aplicacao->SetPct_Usuario(usuario->FieldByName(QStringLiteral("PCTDESC_PERMITIDO"))->AsFloat());
    Aplicacao->SetPct_Usuario_MO(
        usuario->FieldByName(QStringLiteral("PCTDESC_PERMITIDO_MO"))->AsFloat());
    Aplicacao->SetLimite_Credito_Usu(
        usuario->FieldByName(QStringLiteral("LIMITE_CREDITO"))->AsFloat());
    // The chosen date is taken at midnight.
    Aplicacao->SetDataProcessamento(QDateTime(dtpData->Date(), QTime(0, 0)));
    const TField *troca = usuario->FieldByName(QStringLiteral("DTA_ULT_TROCA_SENHA"));
    Aplicacao->SetDtaUltTrocaSenha(troca->IsNull() ? QDateTime() : troca->AsDateTime());
    // The password as typed: the web API signs in with it later.
    Aplicacao->SetsPbSenhaUsuario(bPvFederado ? QString() : senha);
    // FindField tolerates a row without TEMPO_MAXIMO, giving 0.
    const TField *tempo = usuario->FindField(QStringLiteral("TEMPO_MAXIMO"));
    Aplicacao->SetTempoMaximo(tempo ? tempo->AsInteger() : 0);
    // These are cleared here and filled by AtualizaVarLogin in CompletaEntrada, so no value of an
    // earlier user survives a failed step in between.
    Aplicacao->SetVendedorUsuario(0);
    Aplicacao->SetMecanicoUsuario(0);
    Aplicacao->SetRamalUsuario(QString());

    // Only a user without any dealership is refused: one whose rows are all
    // marked "N" works in the first of them, as the look-up below chooses.
    if (!padrao) {
        Avisa(QStringLiteral("[Erro 2009] Nenhuma Revenda vinculada a este usuário. Comunique o "
                             "administrador do sistema."),
              mtError);
        Cancela();
        return false;
    }

    // Nobody chose a date in an automatic sign-in without a retroactive
    // one: the processing date is the server's, taken from the same reading
    // of its clock that the permission check compares with. The session's
    // default was taken when the program started, which may have been
    // before midnight.
    Aplicacao->DataProcessamentoPeloServidor = bPvAutomatico && !bPvDataInformada;
    // The guard clears the flag however ConfereUsuario leaves, including through CompletaEntrada
    // or a thrown error.
    const auto soNestaEntrada =
        qScopeGuard([] { Aplicacao->DataProcessamentoPeloServidor = false; });
    // In an automatic sign-in the look-ups hand their message back (the
    // road of a caller that shows it itself), and it goes to the log.
    QString mensagem;
    // The && order means the dealership data is fetched only when the default dealership was
    // found; both write any failure text into mensagem.
    const bool revendaOk =
        Aplicacao->BuscaRevendaPadraoUsuarioWeb(EmpresaAutomatico, RevendaAutomatico, true,
                                                bPvAutomatico, mensagem) &&
        Aplicacao->BuscaDadosRevendaWeb(true, bPvAutomatico, mensagem);
    if (!revendaOk) {
        if (bPvAutomatico && !mensagem.isEmpty())
            RegistraLog(mensagem);
        bPbEncerra = bPbEncerra || bPvAutomatico;
        FechaUsuario();
        done(Rejected);
        return true;
    }
    return CompletaEntrada();
}

bool TfrmLogin::CompletaEntrada()
{
    TClientDataSet *usuario = dmGeral->cdsUsuario;
    const bool agendado = Agendado();
    // Scheduled runs skip the expiry checks. A forced change opens the password dialog modally and
    // returns false, so this sign-in is not completed.
    if (!agendado && Aplicacao->VerificaTrocaSenha()) {
        if (Aplicacao->UsuarioTrocaSenha()) {
            TfrmMntSenha troca(this);
            troca.exec();
            return false;
        }
        if (Aplicacao->UsuarioSenhaExpirada())
            return false;
    }

    // The first-access change depends on the dealership now chosen in the session, read from that
    // dealership's row.
    const auto revenda = PrimeiraLinhaServidor(
        QStringLiteral("select TROCA_SENHA_USR_NOVO from GER_REVENDA where EMPRESA = ") +
        QString::number(Aplicacao->Empresa()) + QStringLiteral(" and REVENDA = ") +
        QString::number(Aplicacao->Revenda()));
    if (revenda && revenda->value(QStringLiteral("TROCA_SENHA_USR_NOVO")).toString() == u"S" &&
        Coluna(usuario, "ALTERA_SENHA_PRIMEIRO_ACESSO") == u"S") {
        if (agendado) {
            // Nobody is there to choose the new password.
            RegistraLog(QStringLiteral("Usuário [%1] deve trocar a senha no primeiro "
                                       "acesso. Login cancelado.")
                            .arg(edtUsuario->text()));
            Cancela();
            return false;
        }
        TfrmMntSenha troca(this);
        troca.exec();
        return false;
    }

    // The station recorded on the user row, as read when the dataset was opened.
    const QString ipUsuario = Coluna(usuario, "IP");
    // bPbMenuLinhaComando skips the single-session check entirely.
    if (!bPbMenuLinhaComando && UsuarioJaLogado()) {
        Avisa(QStringLiteral("Usuário [%1] já está logado no sistema. Estação [%2]. Não é "
                             "permitido abrir nova sessão.")
                  .arg(edtUsuario->text(), ipUsuario),
              mtWarning);
        Cancela();
        return false;
    }
    if (!ipUsuario.isEmpty() && Aplicacao->IP() != u"999.999.999.999" &&
        ipUsuario != Aplicacao->IP())
        Avisa(QStringLiteral("Usuário [%1] já está logado no sistema. Estação [%2].")
                  .arg(edtUsuario->text(), ipUsuario),
              mtWarning);

    // The out-parameters are filled by AtualizaVarLogin and then copied into the session one by
    // one.
    QString ramal, modalidade, tipoMarca;
    int vendedor = 0, departamento = 0, mecanico = 0;
    dmGeral->AtualizaVarLogin(Aplicacao->Usuario(), Aplicacao->Empresa(), Aplicacao->Revenda(),
                              Aplicacao->IP(), ramal, modalidade, tipoMarca, vendedor, departamento,
                              mecanico);
    Aplicacao->SetRamalUsuario(ramal);
    Aplicacao->SetModalidade(modalidade);
    Aplicacao->SetTipoMarca(tipoMarca);
    Aplicacao->SetVendedorUsuario(vendedor);
    Aplicacao->SetDepartamentoUsuario(departamento);
    Aplicacao->SetMecanicoUsuario(mecanico);

    // A processing date that differs from the database date is only reported, as a box or a log
    // line, and the sign-in goes on.
    const QDate dataBanco = dmGeral->DataBD().date();
    if (dataBanco != Aplicacao->DataProcessamento().date()) {
        const QString texto =
            QStringLiteral("Data de Processamento [%1]\r\nData do Banco de Dados [%2].")
                .arg(Aplicacao->DataProcessamento().date().toString(QStringLiteral("dd/MM/yyyy")),
                     dataBanco.toString(QStringLiteral("dd/MM/yyyy")));
        if (bPvAutomatico)
            RegistraLog(QStringLiteral("Aviso\r\n") + texto);
        else
            InformaAviso(texto);
    }

    dmGeral->cdsMntMenu->Close();
    dmFuncoesGerais->PovoaUsa4CasasDecimais();
    Aplicacao->VerificaUsaPPSoJSON();
    Aplicacao->ProjetoAtivo_StatusGerProjetos(QStringLiteral("P537"));

    // VerificaVersao may throw. The test-base warning goes only to users of status "A" outside
    // scheduled runs.
    try {
        dmFuncoesGerais->VerificaVersao(dta_compilacao);
        if (!dmGeral->EhBaseDeProducao() && Aplicacao->StatusUsuario() == u"A" && !agendado)
            Avisa(QStringLiteral(
                      "Esta base é proveniente de uma restauração de backup, o que "
                      "caracteriza ser uma base de testes.\r\nCaso ela seja uma base de "
                      "testes, não é necessário fazer nada!\r\nPorém, se você restaurou um "
                      "backup para o ambiente de produção, é necessário ativar ela como "
                      "produção em: \r\n Configuração > Cadastros > Empresas e Revendas "
                      "\r\n Aba Parâmetros > Troca de Senha / Banco de dados \r\n Clicar "
                      "no botão [Ativar base como produção]"),
                  mtWarning);
    } catch (const std::exception &e) {
        // A missing COM class gets a fixed text naming the libraries to register. Returning true
        // without done() leaves JaLogou unset and the dialog open, and an automatic sign-in fails.
        const QString erro = TextoDoErro(e);
        Avisa(erro.contains(QLatin1String("Classe não registrada"))
                  ? QStringLiteral("Classe não Registrada, favor registrar as seguintes "
                                   "DLL's:\r\nCapicom.dll, Msxml5.dll e Msxml6.dll")
                  : erro,
              mtWarning);
        return true;
    }

    // Only a sign-in that succeeded is registered on the server and marks
    // the session as signed in.
    Aplicacao->JaLogou = true;
    Aplicacao->AtualizaAplicacaoServer();
    dmConexao->IncluiSessaoUsuario(Aplicacao->Usuario());
    done(Accepted);
    return true;
}

// Runs after every completed OK step. When AbrirWebControleMenus answers true, the dialog is
// rejected and bPbEncerra raised, even after an accepted sign-in.
void TfrmLogin::FimDoHandler()
{
    FechaUsuario();
    if (dmGeral->AbrirWebControleMenus()) {
        bPbEncerra = true;
        done(Rejected);
    }
}

bool TfrmLogin::UsuarioJaLogado()
{
    // Only users with UTILIZAR_SESSAO_UNICA "S" are checked; every other user is never counted as
    // signed in elsewhere.
    const auto unica = PrimeiraLinhaServidor(
        QStringLiteral("select UTILIZAR_SESSAO_UNICA from GER_USUARIO where USUARIO = ") +
        QString::number(Aplicacao->Usuario()));
    if (!unica || unica->value(QStringLiteral("UTILIZAR_SESSAO_UNICA")).toString() != u"S")
        return false;
    // The latest validity among this user's sessions of this executable name; sessions of other
    // programs do not count.
    const auto sessao = PrimeiraLinhaServidor(
        QStringLiteral("select max(DTA_VALIDADE) DTA_VALIDADE from GER_SESSAO_USUARIO where "
                       "USUARIO = ") +
        QString::number(Aplicacao->Usuario()) + QStringLiteral(" and NOME_APLICATIVO = ") +
        QuotedStr(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    const QDateTime validade =
        sessao ? DataHoraDe(sessao->value(QStringLiteral("DTA_VALIDADE"))) : QDateTime();
    // No session, or an unreadable validity, counts as not signed in.
    if (!validade.isValid())
        return false;
    // The validity is a time on the server's wall clock: its seconds are
    // counted on that clock, also on the day summer time changes.
    return Aplicacao->DataHora(true, false) <= SomaSegundosNoRelogio(validade, -1440);
}

// Needs cdsUsuario open on the user's row. Its session settings and dealership look-ups run before
// the server call.
bool TfrmLogin::ValidaToken()
{
    // Asked only with a token in hand: an empty one proves nothing.
    if (sPvToken.isEmpty())
        return false;
    try {
        Aplicacao->SetLoginUsuario(edtUsuario->text());
        Aplicacao->SetUsuario(
            dmGeral->cdsUsuario->FieldByName(QStringLiteral("USUARIO"))->AsInteger());
        if (!Aplicacao->BuscaRevendaPadraoUsuario(EmpresaAutomatico, RevendaAutomatico, true) ||
            !Aplicacao->BuscaDadosRevenda(true))
            return false;
        // Serialising a one-element array escapes the token as JSON, and mid() drops the brackets.
        // For example, ab"c becomes ["ab\"c"], and then the string "ab\"c".
        const QByteArray token = QJsonDocument(QJsonArray{sPvToken}).toJson(QJsonDocument::Compact);
        const QString corpo = QStringLiteral("{ \"Token\": ") +
                              QString::fromUtf8(token.mid(1, token.size() - 2)) +
                              QStringLiteral(" }");
        const QString resposta = dmGeral->RequisicaoJSON(
            Aplicacao->APIVornDMS() + QStringLiteral("/Geral/Cadastros/Usuarios/ValidarToken"),
            QStringLiteral("POST"), corpo, false, false);
        // The reply is judged by its JSON value: true, and nothing else.
        const QJsonDocument valor =
            QJsonDocument::fromJson(QByteArray("[") + resposta.trimmed().toUtf8() + "]");
        bPbTokenValido = valor.isArray() && valor.array().size() == 1 &&
                         valor.array().first().isBool() && valor.array().first().toBool();
    } catch (const std::exception &) {
        bPbTokenValido = false;
    }
    return bPbTokenValido;
}

// Only std::exception is caught; the user dataset is closed so the next try reopens it.
void TfrmLogin::Protegido(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const std::exception &e) {
        // A failed server call ends this try; the window stays for another.
        FechaUsuario();
        MensagemDlg(TextoDoErro(e), mtError, TMsgDlgButtons(mbOK), 0);
    }
}

void TfrmLogin::btnCancelarClick()
{
    // The wait cursor covers the wait for the data modules. Cancelling does not raise bPbEncerra,
    // unlike Cancela.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    EsperaModulos();
    QGuiApplication::restoreOverrideCursor();
    done(Rejected);
}

void TfrmLogin::dtpDataKeyDown(QObject *, int Key, Qt::KeyboardModifiers Shift)
{
    // Only Shift, Control and Alt count. A keypad Enter carries KeypadModifier, which the mask
    // drops, so it signs in too.
    const Qt::KeyboardModifiers mods =
        Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && mods == 0)
        btnOkClick();
}

bool TfrmLogin::eventFilter(QObject *watched, QEvent *event)
{
    // Every key press in the two fields passes through dtpDataKeyDown. Return and Enter are
    // swallowed so neither the field nor the dialog handles them a second time; other keys go on
    // as usual.
    if ((watched == edtUsuario || watched == edtSenha) && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        Protegido([&] { dtpDataKeyDown(watched, k->key(), k->modifiers()); });
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
