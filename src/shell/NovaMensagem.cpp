/*
 * Runs the new message dialog: recipients as comma-separated logins, a subject and a body. Send
 * checks the three fields, resolves each login to a user id in dmGeral's logged-user dataset and
 * drops repeated ids. GravaMensagens then appends one row per recipient to dmGeralBD's
 * sent-message dataset and applies them through AplicaMensagens. It collects reconcile errors and
 * drops local changes on any failure. Para picks recipients through TfrmSelUsuario, and Abrir and
 * Salvar load and save the body as Windows-1252 text files. Every button handler runs inside
 * GuardEvent.
 */
#include "NovaMensagem.h"

#include "Cp1252.h"
#include "SelUsuario.h"
#include "TApplication.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TFileDialogService.h"
#include "TStringLista.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmGeral.h"
#include "udmGeralBD.h"

#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// With autoDefault off, none of these buttons becomes the dialog's default by taking focus.
QPushButton *Botao(QWidget *pai, const char *nome, const QString &texto, const QString &dica)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(dica);
    b->setAutoDefault(false);
    return b;
}

void Aviso(const QString &texto)
{
    MensagemDlg(texto, mtWarning, TMsgDlgButtons(mbOK), 0);
}

} // namespace

TfrmNovaMensagem::TfrmNovaMensagem(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNovaMensagem"));
    setWindowTitle(QStringLiteral("Nova Mensagem"));
    edtPara = new QLineEdit(this);
    edtPara->setObjectName(QStringLiteral("edtPara"));
    edtAssunto = new QLineEdit(this);
    edtAssunto->setObjectName(QStringLiteral("edtAssunto"));
    edtAssunto->setMaxLength(kMaxAssunto);
    mmoMensagem = new QPlainTextEdit(this);
    mmoMensagem->setObjectName(QStringLiteral("mmoMensagem"));
    mmoMensagem->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoMensagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoMensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnPara = Botao(this, "btnPara", QStringLiteral("&Para"), QString());
    btnEnviar =
        Botao(this, "btnEnviar", QStringLiteral("&Enviar"), QStringLiteral("Envia mensagem"));
    btnCancelar =
        Botao(this, "btnCancelar", QStringLiteral("&Cancelar"), QStringLiteral("Cancela mensagem"));
    btnSalvar = Botao(this, "btnSalvar", QStringLiteral("&Salvar"),
                      QStringLiteral("Salva mensagem em arquivo"));
    btnAbrir = Botao(this, "btnAbrir", QStringLiteral("&Abrir"),
                     QStringLiteral("Abri arquivo de mensagem"));
    dtsUsuario = new TDataSource(this);
    dtsUsuario->setObjectName(QStringLiteral("dtsUsuario"));
    dtsMensagem = new TDataSource(this);
    dtsMensagem->setObjectName(QStringLiteral("dtsMensagem"));

    auto *para = new QHBoxLayout;
    para->addWidget(btnPara);
    para->addWidget(edtPara, 1);
    auto *assunto = new QHBoxLayout;
    auto *rotulo = new QLabel(QStringLiteral("Assunto"), this);
    rotulo->setBuddy(edtAssunto);
    assunto->addWidget(rotulo);
    assunto->addWidget(edtAssunto, 1);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnEnviar, btnCancelar, btnSalvar, btnAbrir})
        botoes->addWidget(b);
    botoes->addStretch();
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(para);
    tudo->addLayout(assunto);
    tudo->addWidget(mmoMensagem, 1);
    tudo->addLayout(botoes);
    resize(520, 380);

    // Logins are upper case whatever is typed.
    connect(edtPara, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const QString maiusculas = texto.toUpper();
        if (maiusculas != texto) {
            // setText moves the cursor to the end, so the typing position is saved and put back.
            // setText does not emit textEdited, so this handler does not call itself.
            const int cursor = edtPara->cursorPosition();
            edtPara->setText(maiusculas);
            edtPara->setCursorPosition(cursor);
        }
    });
    // The body holds at most kMaxMensagem characters; what goes past is cut.
    connect(mmoMensagem, &QPlainTextEdit::textChanged, this, [this] {
        const QString texto = mmoMensagem->toPlainText();
        if (texto.size() <= kMaxMensagem)
            return;
        // setPlainText here emits textChanged again, but that call finds the size within the limit
        // and returns. The cursor is clamped to the limit: with a limit of 100, a cursor at 130
        // ends at 100.
        QTextCursor c = mmoMensagem->textCursor();
        const int posicao = qMin(c.position(), kMaxMensagem);
        mmoMensagem->setPlainText(texto.left(kMaxMensagem));
        c = mmoMensagem->textCursor();
        c.setPosition(posicao);
        mmoMensagem->setTextCursor(c);
    });
    // liga takes a member pointer so that all five buttons share the same GuardEvent wrapping.
    const auto liga = [this](QPushButton *b, void (TfrmNovaMensagem::*acao)()) {
        connect(b, &QPushButton::clicked, this,
                [this, acao] { GuardEvent([&] { (this->*acao)(); }); });
    };
    liga(btnPara, &TfrmNovaMensagem::btnParaClick);
    liga(btnEnviar, &TfrmNovaMensagem::btnEnviarClick);
    liga(btnCancelar, &TfrmNovaMensagem::btnCancelarClick);
    liga(btnSalvar, &TfrmNovaMensagem::btnSalvarClick);
    liga(btnAbrir, &TfrmNovaMensagem::btnAbrirClick);
    // The data sources are bound at construction, before any show.
    FormCreate();
}

void TfrmNovaMensagem::FormCreate()
{
    dtsUsuario->SetDataSet(dmGeral->cdsUsuarioConUsuLog);
    dtsMensagem->SetDataSet(dmGeralBD->cdsMensagemEnv);
}

void TfrmNovaMensagem::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the dialog's own show refreshes users and sets focus. A show from the window system,
    // such as a restore, leaves both as they are.
    if (!event->spontaneous())
        GuardEvent([this] { FormShow(); });
}

void TfrmNovaMensagem::FormShow()
{
    TClientDataSet *usuarios = dmGeral->cdsUsuarioConUsuLog;
    // An open, non-empty user list is refreshed so that newer users can be found. A closed list is
    // opened later, by Send.
    if (usuarios->Active() && !usuarios->IsEmpty())
        usuarios->Refresh();
    if (!edtPara->text().isEmpty())
        mmoMensagem->setFocus();
    else
        edtPara->setFocus();
}

void TfrmNovaMensagem::btnEnviarClick()
{
    // The fields are checked in the order Para, Assunto, Mensagem. The first blank one (spaces
    // alone count as blank) is named in the warning and given focus.
    const struct {
        QString Texto;
        QWidget *Controle;
        const char *Nome;
    } requeridos[] = {{edtPara->text(), edtPara, "Para"},
                      {edtAssunto->text(), edtAssunto, "Assunto"},
                      {mmoMensagem->toPlainText(), mmoMensagem, "Mensagem"}};
    for (const auto &r : requeridos)
        if (r.Texto.trimmed().isEmpty()) {
            Aviso(QStringLiteral("Campo requerido não informado. [%1]").arg(QLatin1String(r.Nome)));
            r.Controle->setFocus();
            return;
        }

    TStringLista lista;
    lista.CarregaDeStringVirgula(edtPara->text());
    TClientDataSet *usuarios = dmGeral->cdsUsuarioConUsuLog;
    if (!usuarios->Active())
        usuarios->Open();
    // Each recipient once: a user named twice would get the same message
    // twice at the same moment, which the table's key refuses, and the
    // whole send with it.
    QList<int> destinos;
    for (int i = 0; i < lista.Count(); ++i) {
        // An unknown login stops the send before anything is written, so no recipient gets the
        // message.
        if (!usuarios->Locate(QStringLiteral("LOGIN"), lista[i])) {
            Aviso(QStringLiteral("Usuário não encontrado. [%1].").arg(lista[i]));
            edtPara->setFocus();
            return;
        }
        const int destino = usuarios->FieldByName(QStringLiteral("USUARIO"))->AsInteger();
        if (!destinos.contains(destino))
            destinos << destino;
    }

    // On failure GravaMensagens has already shown the error, and the dialog stays open for a
    // retry.
    if (GravaMensagens(destinos))
        accept();
}

bool TfrmNovaMensagem::GravaMensagens(const QList<int> &destinos)
{
    // Every row carries the database's time, not this station's clock, so
    // that messages from stations whose clocks disagree still sort in the
    // order they were sent.
    const QDateTime agora = dmGeral->DataHoraBD(true, false);
    TClientDataSet *mensagens = dmGeralBD->cdsMensagemEnv;
    mensagens->Close();
    mensagens->Open();
    // posta appends one row per recipient, with the same time, subject, body and status N. It is
    // handed to AplicaMensagens rather than run here.
    const auto posta = [&] {
        for (const int destino : destinos) {
            mensagens->Append();
            mensagens->FieldByName(QStringLiteral("USUARIO_ORIGEM"))
                ->SetAsInteger(Aplicacao->Usuario());
            mensagens->FieldByName(QStringLiteral("DTA_MENSAGEM"))->SetAsDateTime(agora);
            mensagens->FieldByName(QStringLiteral("ASSUNTO"))->SetAsString(edtAssunto->text());
            mensagens->FieldByName(QStringLiteral("MENSAGEM"))
                ->SetAsString(mmoMensagem->toPlainText());
            mensagens->FieldByName(QStringLiteral("USUARIO_DESTINO"))->SetAsInteger(destino);
            mensagens->FieldByName(QStringLiteral("SITUACAO"))->SetAsString(QStringLiteral("N"));
            mensagens->Post();
        }
    };
    // All recipients or none, and the audit record of each message with it:
    // a message that reached some of them and not the others would be sent
    // again to all when the user retries.
    QStringList motivos;
    // The dataset's own handler is saved and put back after the apply, on both the success and the
    // exception path. The replacement captures motivos, a local variable.
    const auto tratador = mensagens->OnReconcileError;
    mensagens->OnReconcileError = [&motivos](TClientDataSet *, EReconcileError &E, TUpdateKind,
                                             TReconcileAction &Action) {
        motivos << E.Message();
        // raCancel drops the failed update, and each server message is kept for the error text.
        Action = raCancel;
    };
    int erros = 0;
    QString falha;
    try {
        erros = dmGeralBD->AplicaMensagens(mensagens, posta);
    } catch (const std::exception &e) {
        falha = TextoDoErro(e);
    }
    mensagens->OnReconcileError = tratador;
    // Success needs both no counted reconcile errors and no exception.
    if (erros == 0 && falha.isEmpty())
        return true;
    // A row left in insert state by an exception inside posta is cancelled, then pending rows are
    // dropped, so nothing from this attempt stays in the dataset.
    if (mensagens->State() == dsInsert)
        mensagens->Cancel();
    if (mensagens->ChangeCount() > 0)
        mensagens->CancelUpdates();
    // An exception's text takes precedence; otherwise the reconcile messages are shown, one per
    // line.
    if (falha.isEmpty())
        falha = motivos.join(u'\n');
    MensagemDlg(QStringLiteral("A mensagem não foi enviada.\n%1").arg(falha), mtError,
                TMsgDlgButtons(mbOK), 0);
    return false;
}

void TfrmNovaMensagem::btnParaClick()
{
    TfrmSelUsuario selecao(this);
    if (selecao.exec() != QDialog::Accepted)
        return;
    // The selected logins are joined with commas and chop removes the trailing comma. On an empty
    // selection chop does nothing, and Para becomes empty.
    QString para;
    for (int i = 0; i < selecao.lstUsuarios->Count(); ++i)
        para += selecao.lstUsuarios->Strings(i) + u',';
    para.chop(1);
    edtPara->setText(para);
    edtAssunto->setFocus();
}

void TfrmNovaMensagem::btnCancelarClick()
{
    reject();
}

void TfrmNovaMensagem::btnAbrirClick()
{
    const auto arquivo = TFileDialogService::Execute(
        {TFileDialogRequest::Open, QStringLiteral("Abrir"), QStringLiteral("txt")}, this);
    // A cancelled file dialog returns no file, and nothing changes.
    if (!arquivo)
        return;
    QFile f(*arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        MensagemDlg(QStringLiteral("Não foi possível abrir o arquivo [%1]: %2")
                        .arg(*arquivo, f.errorString()),
                    mtError, TMsgDlgButtons(mbOK), 0);
        return;
    }
    // The bytes are read as Windows-1252 and CR LF becomes LF, the reverse of what btnSalvarClick
    // writes.
    QString texto = DeCp1252(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    mmoMensagem->setPlainText(texto);
}

void TfrmNovaMensagem::btnSalvarClick()
{
    const auto arquivo = TFileDialogService::Execute(
        {TFileDialogRequest::Save, QStringLiteral("Salvar"), QStringLiteral("txt")}, this);
    if (!arquivo)
        return;
    // A text file for Windows readers: Windows-1252, every line ended by
    // CR LF.
    QByteArray bytes;
    // Splitting on LF and adding CR LF to each piece ends the last line with CR LF too; an empty
    // body writes a single CR LF.
    for (const QString &linha : mmoMensagem->toPlainText().split(u'\n'))
        AcrescentaCp1252(bytes, linha + QStringLiteral("\r\n"));
    QFile f(*arquivo);
    // A short write or a failed flush counts as a failure, just like a failed open, and the
    // message reports errorString.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() ||
        !f.flush()) {
        MensagemDlg(QStringLiteral("Não foi possível gravar o arquivo [%1]: %2")
                        .arg(*arquivo, f.errorString()),
                    mtError, TMsgDlgButtons(mbOK), 0);
    }
}
