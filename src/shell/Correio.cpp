/*
 * Implements the internal mail window. It holds three tabs (inbox, sent and trash) over two shared
 * message datasets, a read-only memo for the current message, and action buttons. The inbox and
 * the trash share the received dataset and differ only by the filter pgeCaixaChange sets on it.
 * Browsing the inbox with the grid focused marks messages read through AplicaMensagens, and a
 * failed apply is undone with CancelUpdates. Replies and forwards prefill TfrmNovaMensagem.
 * Printing copies the message into a report that a print preview draws.
 */
#include "Correio.h"

#include "FormatSettings.h"
#include "NovaMensagem.h"
#include "OpcoesCorreio.h"
#include "TApplication.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TFieldDataLink.h"
#include "TGradeMensagens.h"
#include "TRelatorioCorreio.h"
#include "TrevaskUtils.h"
#include "TrevaskUtilsGerais.h"
#include "UAplicacao.h"
#include "udmGeral.h"
#include "udmGeralBD.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

// Passed to PermissaoFuncao to decide whether trash deletion is allowed; the trash caption shows
// the same number.
constexpr int kFuncaoExcluiLixeira = 342;

QPushButton *Botao(QWidget *pai, const char *nome, const QString &texto, const QString &dica)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(dica);
    return b;
}

QString Campo(TDataSet *cds, const char *nome)
{
    return cds->FieldByName(QLatin1String(nome))->AsString();
}

// The weekday (in Portuguese) and the date-time text of a moment.
QString DiaEHora(const QDateTime &quando)
{
    QString dia;
    // The meaning of the first argument is set by NomeDiaSemana; the weekday text is written into
    // dia.
    NomeDiaSemana(1, dia, quando);
    return dia + QStringLiteral(", ") + DateTimeToStr(quando);
}

// A menu item of a menu bar by its caption, accelerator marks ignored.
QAction *ItemDeMenu(const QList<QAction *> &itens, const QString &titulo)
{
    // Captions are compared with every '&' removed, so "&Peças" matches "Peças". The first match
    // is returned.
    for (QAction *a : itens)
        if (a->text().remove(u'&') == titulo)
            return a;
    return nullptr;
}

} // namespace

TfrmCorreio::TfrmCorreio(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCorreio"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Correio Eletrônico"));
    dtsMensagemRec = new TDataSource(this);
    dtsMensagemRec->setObjectName(QStringLiteral("dtsMensagemRec"));
    dtsMensagemEnv = new TDataSource(this);
    dtsMensagemEnv->setObjectName(QStringLiteral("dtsMensagemEnv"));
    FormCreate();

    const TGradeMensagens::TColunas recebidas = {
        {QStringLiteral("LIDA"), QStringLiteral("Lida")},
        {QStringLiteral("ENVIADOPOR"), QStringLiteral("Enviado por")},
        {QStringLiteral("ASSUNTO"), QStringLiteral("Assunto")},
        {QStringLiteral("DTA_MENSAGEM"), QStringLiteral("Data Mensagem")},
        {QStringLiteral("USUARIO_ORIGEM"), QStringLiteral("Usuário origem")},
        {QStringLiteral("USUARIO_DESTINO"), QStringLiteral("Usuário destino")}};
    // The sent grid uses the same columns, except that column 1 shows the recipient instead of the
    // sender.
    TGradeMensagens::TColunas enviadas = recebidas;
    enviadas[1] = {QStringLiteral("ENVIADOPARA"), QStringLiteral("Enviado para")};
    pgeCaixa = new QTabWidget(this);
    pgeCaixa->setObjectName(QStringLiteral("pgeCaixa"));
    grdEntrada = new TGradeMensagens(dtsMensagemRec, recebidas);
    grdEntrada->setObjectName(QStringLiteral("grdEntrada"));
    grdEnviados = new TGradeMensagens(dtsMensagemEnv, enviadas);
    grdEnviados->setObjectName(QStringLiteral("grdEnviados"));
    // The trash grid shares dtsMensagemRec with the inbox grid; the two differ only by the filter
    // pgeCaixaChange applies.
    grdLixeira = new TGradeMensagens(dtsMensagemRec, recebidas);
    grdLixeira->setObjectName(QStringLiteral("grdLixeira"));
    pgeCaixa->addTab(grdEntrada, QStringLiteral("&Entrada"));
    pgeCaixa->addTab(grdEnviados, QStringLiteral("En&viados"));
    pgeCaixa->addTab(grdLixeira, QStringLiteral("Li&xeira"));
    mmoMensagem = new QPlainTextEdit(this);
    mmoMensagem->setObjectName(QStringLiteral("mmoMensagem"));
    mmoMensagem->setReadOnly(true);
    auto *divisor = new QSplitter(Qt::Vertical, this);
    divisor->addWidget(pgeCaixa);
    divisor->addWidget(mmoMensagem);
    ckbTodas = new QCheckBox(QStringLiteral("Todas as Mensagens"), this);
    ckbTodas->setObjectName(QStringLiteral("ckbTodas"));
    btnNova = Botao(this, "btnNova", QStringLiteral("&Nova"), QStringLiteral("Nova mensagem"));
    btnExcluir =
        Botao(this, "btnExcluir", QStringLiteral("Ex&cluir"), QStringLiteral("Exclui mensagem"));
    btnResponder = Botao(this, "btnResponder", QStringLiteral("&Responder"),
                         QStringLiteral("Responde ao rementente"));
    btnEncaminhar = Botao(this, "btnEncaminhar", QStringLiteral("Encamin&har"),
                          QStringLiteral("Encaminha mensagem"));
    btnReceber = Botao(this, "btnReceber", QStringLiteral("Rece&ber"),
                       QStringLiteral("Atualiza caixa de entrada"));
    btnImprimeEmail = Botao(this, "btnImprimeEmail", QStringLiteral("Imprimir "), QString());
    btnOpcoes = Botao(this, "btnOpcoes", QStringLiteral("&Opções"),
                      QStringLiteral("Configura opções do correio"));
    btnFechar = Botao(this, "btnFechar", QStringLiteral("&Fechar"), QString());
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(ckbTodas);
    botoes->addStretch();
    for (QPushButton *b : {btnNova, btnExcluir, btnResponder, btnEncaminhar, btnReceber,
                           btnImprimeEmail, btnOpcoes, btnFechar})
        botoes->addWidget(b);
    auto *tudo = new QVBoxLayout(this);
    tudo->addWidget(divisor, 1);
    tudo->addLayout(botoes);

    // The one-line-per-row data of the printed message.
    cdsMensagem = new TClientDataSet(this);
    cdsMensagem->SetName(QStringLiteral("cdsMensagem"));
    // Sets a width of 200, which is why btnImprimeEmailClick cuts each line to 200 characters.
    cdsMensagem->FieldDefs().Add(QStringLiteral("MENSAGEM"), ftString, 200);

    // The memo shows the message of the page's dataset.
    auto *texto = new TFieldDataLink(mmoMensagem);
    texto->setObjectName(QStringLiteral("lnkMensagem"));
    texto->SetFieldName(QStringLiteral("MENSAGEM"));
    // Bound to the received messages at first; pgeCaixaChange rebinds it to whichever dataset the
    // open tab shows.
    texto->SetDataSource(dtsMensagemRec);
    texto->OnDataChange = [this, texto] {
        mmoMensagem->setPlainText(texto->Field() ? texto->Field()->AsString() : QString());
    };

    // Every button runs its handler through GuardEvent, which receives the handler as a callable.
    const auto liga = [this](QPushButton *b, void (TfrmCorreio::*acao)()) {
        connect(b, &QPushButton::clicked, this,
                [this, acao] { GuardEvent([&] { (this->*acao)(); }); });
    };
    liga(btnNova, &TfrmCorreio::btnNovaClick);
    liga(btnExcluir, &TfrmCorreio::btnExcluirClick);
    liga(btnResponder, &TfrmCorreio::btnResponderClick);
    liga(btnEncaminhar, &TfrmCorreio::btnEncaminharClick);
    liga(btnReceber, &TfrmCorreio::btnReceberClick);
    liga(btnImprimeEmail, &TfrmCorreio::btnImprimeEmailClick);
    liga(btnOpcoes, &TfrmCorreio::btnOpcoesClick);
    liga(btnFechar, &TfrmCorreio::btnFecharClick);
    connect(ckbTodas, &QCheckBox::clicked, this,
            [this] { GuardEvent([this] { ckbTodasClick(); }); });
    connect(pgeCaixa, &QTabWidget::currentChanged, this,
            [this] { GuardEvent([this] { pgeCaixaChange(); }); });
    connect(grdEntrada, &QAbstractItemView::clicked, this,
            [this] { GuardEvent([this] { MarcaComoLida(); }); });
    connect(grdEntrada, &QAbstractItemView::doubleClicked, this,
            [this] { GuardEvent([this] { grdEntradaDblClick(); }); });
    // Marking a message read edits and applies the dataset; it runs once
    // the notification that asked for it has ended, never inside the
    // dataset's or the grid's own handling of the move.
    connect(dmGeralBD->cdsMensagemRec, &TDataSet::RecordChanged, this,
            [this] { dtsMensagemRecDataChange(); });
    // Lets Escape close the window from the grids and the memo through eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(grdEntrada), static_cast<QWidget *>(grdEnviados),
                       static_cast<QWidget *>(grdLixeira), static_cast<QWidget *>(mmoMensagem)})
        w->installEventFilter(this);
}

TfrmCorreio::~TfrmCorreio() = default;

void TfrmCorreio::FormCreate()
{
    dtsMensagemRec->SetDataSet(dmGeralBD->cdsMensagemRec);
    dtsMensagemEnv->SetDataSet(dmGeralBD->cdsMensagemEnv);
    resize(653, 423);
}

void TfrmCorreio::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events, such as a restore, are skipped. The "mostrado" property makes
    // FormShow run only on the first programmatic show.
    if (event->spontaneous() || property("mostrado").toBool())
        return;
    setProperty("mostrado", true);
    // Inside the main window's work area the sub-window goes with it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        connect(this, &QObject::destroyed, sub, &QObject::deleteLater);
    GuardEvent([this] { FormShow(); });
}

void TfrmCorreio::FormShow()
{
    CampoIndice = QStringLiteral("DTA_MENSAGEM");
    btnReceberClick();
    {
        // The signal is blocked and pgeCaixaChange is called directly, so it runs exactly once.
        // Setting an index the widget already has emits nothing, and a real change would otherwise
        // run it twice.
        const QSignalBlocker bloqueio(pgeCaixa);
        pgeCaixa->setCurrentIndex(pgEntrada);
    }
    pgeCaixaChange();
}

bool TfrmCorreio::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCorreio::AbreMensagens(TClientDataSet *cds)
{
    // The dataset is closed before its parameters change, then reopened.
    cds->Close();
    // With "Todas" checked, everything since the fixed 1900 start is loaded. Otherwise only
    // messages from 30 days before the processing date, from midnight, are loaded.
    const QDateTime inicio =
        ckbTodas->isChecked()
            ? QDateTime(QDate(1900, 1, 1), QTime(0, 0))
            : QDateTime(Aplicacao->DataProcessamento().date().addDays(-30), QTime(0, 0));
    cds->Params().ParamByName(QStringLiteral("DataIni"))->SetAsDateTime(inicio);
    cds->Params().ParamByName(QStringLiteral("Usuario"))->SetAsInteger(Aplicacao->Usuario());
    cds->Open();
}

void TfrmCorreio::btnReceberClick()
{
    AbreMensagens(dmGeralBD->cdsMensagemRec);
    // The sent dataset is reopened only while its tab is showing; switching to it reopens it
    // anyway in pgeCaixaChange.
    if (pgeCaixa->currentIndex() == pgEnviados)
        AbreMensagens(dmGeralBD->cdsMensagemEnv);
}

void TfrmCorreio::ckbTodasClick()
{
    btnReceberClick();
}

void TfrmCorreio::IndicePorCampo(TClientDataSet *cds)
{
    // An index already set is kept; CampoIndice applies only to a dataset with no index fields.
    if (cds->IndexFieldNames().isEmpty())
        cds->SetIndexFieldNames(CampoIndice);
}

void TfrmCorreio::pgeCaixaChange()
{
    TClientDataSet *rec = dmGeralBD->cdsMensagemRec;
    TClientDataSet *env = dmGeralBD->cdsMensagemEnv;
    auto *texto = mmoMensagem->findChild<TFieldDataLink *>(QStringLiteral("lnkMensagem"));
    // The caption is reset on every tab change, because only the trash tab sets the "(342)" text.
    btnExcluir->setText(QStringLiteral("Ex&cluir"));
    switch (pgeCaixa->currentIndex()) {
    case pgEntrada:
        rec->SetFilter(QStringLiteral("SITUACAO = 'N' OR SITUACAO = 'L'"));
        rec->SetFiltered(true);
        IndicePorCampo(rec);
        // Moves to the first unread ("N") message.
        rec->Locate(QStringLiteral("SITUACAO"), QStringLiteral("N"));
        texto->SetDataSource(dtsMensagemRec);
        btnExcluir->setEnabled(true);
        grdEntrada->setFocus();
        btnResponder->setEnabled(true);
        break;
    case pgEnviados:
        env->Close();
        // Only messages whose sender has not moved them to trash are shown; btnExcluirClick sets
        // SITUACAO_ORIGEM to "E" to hide one.
        env->SetFilter(QStringLiteral("SITUACAO_ORIGEM IS NULL"));
        env->SetFiltered(true);
        AbreMensagens(env);
        IndicePorCampo(env);
        texto->SetDataSource(dtsMensagemEnv);
        btnExcluir->setEnabled(true);
        grdEnviados->setFocus();
        btnResponder->setEnabled(false);
        break;
    case pgLixeira:
        rec->SetFilter(QStringLiteral("SITUACAO = 'E'"));
        rec->SetFiltered(true);
        IndicePorCampo(rec);
        texto->SetDataSource(dtsMensagemRec);
        // Deletion from the trash is enabled only when the user holds the permission for function
        // kFuncaoExcluiLixeira.
        btnExcluir->setEnabled(
            dmGeral->PermissaoFuncao(Aplicacao->Usuario(), kFuncaoExcluiLixeira));
        btnExcluir->setText(QStringLiteral("Ex&cluir (342)"));
        grdLixeira->setFocus();
        btnResponder->setEnabled(true);
        break;
    }
}

void TfrmCorreio::dtsMensagemRecDataChange()
{
    // Whether the user is moving through the inbox is judged when the
    // record changes; the marking itself waits until that change is done.
    if (m_marcando || !grdEntrada->hasFocus())
        return;
    // Queued, so Marca runs after the record change has been fully handled. m_marcando stops the
    // change Marca itself posts from queuing another mark.
    QMetaObject::invokeMethod(
        this, [this] { GuardEvent([this] { Marca(); }); }, Qt::QueuedConnection);
}

void TfrmCorreio::MarcaComoLida()
{
    // A click marks the row only when the inbox grid has focus.
    if (grdEntrada->hasFocus())
        Marca();
}

void TfrmCorreio::Marca()
{
    TClientDataSet *rec = dmGeralBD->cdsMensagemRec;
    // Marks only on the inbox tab, on an open, non-empty dataset in browse mode. m_marcando stops
    // re-entry from the RecordChanged signal raised by its own edit.
    if (m_marcando || pgeCaixa->currentIndex() != pgEntrada || !rec->Active() || rec->IsEmpty() ||
        rec->State() != dsBrowse)
        return;
    m_marcando = true;
    const TDataSet::TBookmark posicao = rec->GetBookmark();
    try {
        // Only unread ("N") rows change to read ("L"); rows already read are left as they are.
        if (Campo(rec, "SITUACAO") == QLatin1String("N")) {
            const auto posta = [rec] {
                rec->Edit();
                rec->FieldByName(QStringLiteral("SITUACAO"))->SetAsString(QStringLiteral("L"));
                rec->Post();
            };
            // A positive result from AplicaMensagens is treated as a refused apply, and the local
            // change is cancelled.
            if (dmGeralBD->AplicaMensagens(rec, posta) > 0)
                Desfaz(rec);
        }
        // Returns to the marked row if its bookmark is still valid after the apply or cancel.
        if (rec->State() == dsBrowse && rec->BookmarkValid(posicao))
            rec->GotoBookmark(posicao);
    } catch (...) {
        m_marcando = false;
        throw;
    }
    m_marcando = false;
}

void TfrmCorreio::Desfaz(TClientDataSet *cds)
{
    // The refused change goes with its audit record (both undone with the
    // transaction): the row shows what is stored, and no later post or
    // apply carries a change whose record is gone.
    cds->CancelUpdates();
}

// Follows Marca's pattern without the tab and cursor checks. m_marcando keeps the queued marking
// out while the status changes.
void TfrmCorreio::MudaSituacao(TClientDataSet *cds, const QString &campo, const QString &valor)
{
    m_marcando = true;
    try {
        // The change and its audit record are stored together or not at
        // all.
        const auto posta = [&] {
            cds->Edit();
            cds->FieldByName(campo)->SetAsString(valor);
            cds->Post();
        };
        if (dmGeralBD->AplicaMensagens(cds, posta) > 0)
            Desfaz(cds);
    } catch (...) {
        m_marcando = false;
        throw;
    }
    m_marcando = false;
}

void TfrmCorreio::btnExcluirClick()
{
    switch (pgeCaixa->currentIndex()) {
    // From the sent tab, a message is moved to the trash through the sender's own status field.
    case pgEnviados:
        if (!dmGeralBD->cdsMensagemEnv->IsEmpty())
            MudaSituacao(dmGeralBD->cdsMensagemEnv, QStringLiteral("SITUACAO_ORIGEM"),
                         QStringLiteral("E"));
        break;
    // From the inbox, the received message's status becomes "E" and it moves to the trash filter.
    case pgEntrada:
        if (!dmGeralBD->cdsMensagemRec->IsEmpty())
            MudaSituacao(dmGeralBD->cdsMensagemRec, QStringLiteral("SITUACAO"),
                         QStringLiteral("E"));
        break;
    case pgLixeira: {
        TClientDataSet *rec = dmGeralBD->cdsMensagemRec;
        if (rec->IsEmpty())
            break;
        if (MensagemDlg(QStringLiteral("Deseja excluir permanentemente esta mensagem?"),
                        mtConfirmation, TMsgDlgButtons(mbYes) | mbNo, 0) != mrYes)
            break;
        // After confirmation, only a row in status "E" becomes "D". Other rows are left unchanged.
        if (Campo(rec, "SITUACAO") == QLatin1String("E"))
            MudaSituacao(rec, QStringLiteral("SITUACAO"), QStringLiteral("D"));
        break;
    }
    }
}

QString TfrmCorreio::NomeUsuario(int usuario)
{
    // Uses the shared query dataset and closes it again. A user number with no row gives an empty
    // name.
    TClientDataSet *consulta = dmGeral->cdsConsulta;
    consulta->Close();
    consulta->SetCommandText(QStringLiteral("select NOME from GER_USUARIO where USUARIO = ") +
                             QString::number(usuario));
    consulta->Open();
    const QString nome = consulta->IsEmpty() ? QString() : Campo(consulta, "NOME");
    consulta->Close();
    return nome;
}

QString TfrmCorreio::Assinatura()
{
    // Two blank lines, then the current user's name, then the weekday and date-time of now.
    return QStringLiteral("\n\n") + NomeUsuario(Aplicacao->Usuario()) + u'\n' +
           DiaEHora(QDateTime::currentDateTime());
}

void TfrmCorreio::MostraComposicao(TfrmNovaMensagem &dialogo)
{
    // Both datasets are reloaded and the tab refreshed only when the dialog was accepted.
    if (dialogo.exec() == QDialog::Accepted) {
        btnReceberClick();
        pgeCaixaChange();
    }
}

void TfrmCorreio::btnNovaClick()
{
    TfrmNovaMensagem dialogo(this);
    dialogo.mmoMensagem->setPlainText(Assinatura());
    MostraComposicao(dialogo);
}

void TfrmCorreio::RespondeOuEncaminha(bool encaminha)
{
    // Replies always read the received dataset. A forward reads the sent dataset only when the
    // sent tab is open.
    const bool enviados = encaminha && pgeCaixa->currentIndex() == pgEnviados;
    TClientDataSet *cds = enviados ? dmGeralBD->cdsMensagemEnv : dmGeralBD->cdsMensagemRec;
    if (!cds->Active() || cds->IsEmpty())
        return;
    TfrmNovaMensagem dialogo(this);
    if (!encaminha)
        dialogo.edtPara->setText(Campo(cds, "ENVIADOPOR"));
    dialogo.edtAssunto->setText(
        (encaminha ? QStringLiteral("ENC.: ") : QStringLiteral("RESPOSTA: ")) +
        Campo(cds, "ASSUNTO"));
    const QString mensagem = Campo(cds, "MENSAGEM");
    const QString remetente =
        NomeUsuario(cds->FieldByName(QStringLiteral("USUARIO_ORIGEM"))->AsInteger());
    // A message that already carries its sender's signature gets no second
    // copy of it. An empty name (a sender without one, or no longer a user)
    // is never "already there": every text contains the empty text.
    const QString marca = encaminha && !enviados ? Campo(cds, "ENVIADOPOR") : remetente;
    QString corpo = mensagem;
    // For example, a body that already ends with the sender's name and date is quoted as it is.
    // Otherwise the name and the message's date are added after the text.
    if (marca.isEmpty() || !mensagem.contains(marca)) {
        const QDateTime quando = cds->FieldByName(QStringLiteral("DTA_MENSAGEM"))->AsDateTime();
        corpo = mensagem + u'\n' + remetente + u'\n' + DiaEHora(quando);
    }
    dialogo.mmoMensagem->setPlainText(Assinatura() +
                                      QStringLiteral("\n-------------- MENSAGEM ORIGINAL "
                                                     "--------------\n") +
                                      corpo);
    MostraComposicao(dialogo);
}

void TfrmCorreio::btnResponderClick()
{
    RespondeOuEncaminha(false);
}

void TfrmCorreio::btnEncaminharClick()
{
    RespondeOuEncaminha(true);
}

void TfrmCorreio::btnOpcoesClick()
{
    TfrmOpcoesCorreio opcoes(this);
    opcoes.exec();
}

void TfrmCorreio::btnFecharClick()
{
    close();
}

void TfrmCorreio::grdEntradaDblClick()
{
    TClientDataSet *rec = dmGeralBD->cdsMensagemRec;
    if (!rec->Active() || rec->IsEmpty())
        return;
    const QString assunto = Campo(rec, "ASSUNTO");
    // Only subjects that contain this prefix open the counter-service form.
    if (!assunto.contains(QStringLiteral("Solicitação Atendimento ")))
        return;
    // Skips the 24 characters of "Solicitação Atendimento ". For "Solicitação Atendimento 123",
    // the contact is "123".
    const QString contato = assunto.mid(24);
    QWidget *menu = nullptr;
    // The last top-level widget named "frmMenu" is the one used.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmMenu"))
            menu = w;
    if (!menu)
        return;
    auto recepcao = [menu] {
        return menu->findChild<QWidget *>(QStringLiteral("frmRecepcaoPecas"));
    };
    // When the reception form is not open yet, the menu item Peças > Atendimento Balcão is
    // triggered, and the form is looked up again afterwards.
    if (!recepcao()) {
        auto *principal = qobject_cast<QMainWindow *>(menu);
        QMenuBar *barra = principal ? principal->menuBar() : nullptr;
        if (QAction *pecas =
                barra ? ItemDeMenu(barra->actions(), QStringLiteral("Peças")) : nullptr)
            if (pecas->menu())
                if (QAction *balcao =
                        ItemDeMenu(pecas->menu()->actions(), QStringLiteral("Atendimento Balcão")))
                    balcao->trigger();
    }
    // If the form is still not found, or has no edtContato field, nothing more happens.
    if (QWidget *form = recepcao())
        if (auto *edt = form->findChild<QLineEdit *>(QStringLiteral("edtContato"))) {
            edt->setText(contato);
            edt->setFocus();
            form->raise();
        }
}

void TfrmCorreio::btnImprimeEmailClick()
{
    cdsMensagem->Close();
    // The one-line-per-row dataset is rebuilt empty for each print.
    cdsMensagem->CreateDataSet();
    const int pagina = pgeCaixa->currentIndex();
    TClientDataSet *cds =
        pagina == pgEnviados ? dmGeralBD->cdsMensagemEnv : dmGeralBD->cdsMensagemRec;
    if (!cds->Active() || cds->IsEmpty()) {
        MensagemDlg(QStringLiteral("Mensagem a ser impressa não encontrada!"), mtWarning,
                    TMsgDlgButtons(mbOK), 0);
        return;
    }
    auto relatorio = std::make_unique<TRelatorioCorreio>();
    relatorio->Data = DateToStr(QDate::currentDate());
    relatorio->NomeEmpresa = Aplicacao->NomeEmpresa();
    relatorio->RazaoSocial = Aplicacao->RazaoSocial();
    relatorio->NomeUsuario = Aplicacao->NomeUsuario();
    relatorio->TituloParte = pagina == pgEnviados  ? QStringLiteral("Mensagem Enviada")
                             : pagina == pgEntrada ? QStringLiteral("Mensagem Recebida")
                                                   : QStringLiteral("Mensagem");
    relatorio->De = NomeUsuario(cds->FieldByName(QStringLiteral("USUARIO_ORIGEM"))->AsInteger());
    relatorio->Para = NomeUsuario(cds->FieldByName(QStringLiteral("USUARIO_DESTINO"))->AsInteger());
    relatorio->Assunto = Campo(cds, "ASSUNTO");
    relatorio->EnviadoEm = DiaEHora(cds->FieldByName(QStringLiteral("DTA_MENSAGEM"))->AsDateTime());
    // The message is wrapped at the report's text width, stored line by line in cdsMensagem, and
    // read back into the report's lines.
    for (const QString &linha : TRelatorioCorreio::QuebraLinhas(
             Campo(cds, "MENSAGEM"), TRelatorioCorreio::LarguraTexto())) {
        cdsMensagem->Append();
        cdsMensagem->FieldByName(QStringLiteral("MENSAGEM"))->SetAsString(linha.left(200));
        cdsMensagem->Post();
    }
    for (cdsMensagem->First(); !cdsMensagem->Eof(); cdsMensagem->Next())
        relatorio->Linhas << Campo(cdsMensagem, "MENSAGEM");
    // The report is kept as a member and replaced on the next print. The preview's paint handler
    // holds a raw pointer to it, and the preview may ask for pages again at any time while it is
    // open.
    m_relatorio = std::move(relatorio);

    QPrinter impressora(QPrinter::HighResolution);
    QPrintPreviewDialog previa(&impressora, this);
    previa.setObjectName(QStringLiteral("previaCorreio"));
    const TRelatorioCorreio *r = m_relatorio.get();
    connect(&previa, &QPrintPreviewDialog::paintRequested, &previa,
            [r](QPrinter *p) { r->Imprime(p); });
    previa.exec();
}
