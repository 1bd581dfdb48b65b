/*
 * Edits the signed-in user's interval between checks for new mail, kept in the shared users
 * dataset of the general data module. Each programmatic show loads the stored value into the spin
 * box and disables OK, so OK only becomes available once the user changes the value. OK edits and
 * posts the user's row, then applies it to the server while a temporary reconcile handler collects
 * the refusal reasons. A refusal or exception drops the pending change and keeps the dialog open;
 * success tells the user to restart and accepts.
 */
#include "OpcoesCorreio.h"

#include "TApplication.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmGeral.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmOpcoesCorreio::TfrmOpcoesCorreio(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpcoesCorreio"));
    setWindowTitle(QStringLiteral("Opções de Correio Eletrônico"));
    edtIntervaloMsg = new QSpinBox(this);
    edtIntervaloMsg->setObjectName(QStringLiteral("edtIntervaloMsg"));
    // Allowed interval is 1 to 99 minutes; until a stored value is loaded the box shows the
    // minimum, 1.
    edtIntervaloMsg->setRange(1, 99);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Verificar novas mensagens a cada"), this));
    linha->addWidget(edtIntervaloMsg);
    linha->addWidget(new QLabel(QStringLiteral("minutos."), this));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(linha);
    tudo->addLayout(botoes);

    connect(edtIntervaloMsg, &QSpinBox::valueChanged, this, [this] { edtIntervaloMsgChange(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { GuardEvent([this] { btnOkClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmOpcoesCorreio::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window; only
    // shows the program asks for reload the stored value.
    if (!event->spontaneous())
        GuardEvent([this] { FormShow(); });
}

void TfrmOpcoesCorreio::FormShow()
{
    TClientDataSet *usuarios = dmGeral->cdsUsuarioCon;
    // Made writable so btnOkClick can edit the user's row in this shared dataset.
    usuarios->SetReadOnly(false);
    if (!usuarios->Active())
        usuarios->Open();
    {
        // Blocks valueChanged so loading the stored value does not enable OK; if the user's row is
        // not found the box keeps what it showed.
        const QSignalBlocker bloqueio(edtIntervaloMsg);
        if (usuarios->Locate(QStringLiteral("USUARIO"), Aplicacao->Usuario()))
            edtIntervaloMsg->setValue(
                usuarios->FieldByName(QStringLiteral("INTERVALO_MSG"))->AsInteger());
    }
    btnOk->setEnabled(false);
}

void TfrmOpcoesCorreio::edtIntervaloMsgChange()
{
    btnOk->setEnabled(true);
}

void TfrmOpcoesCorreio::btnOkClick()
{
    TClientDataSet *usuarios = dmGeral->cdsUsuarioCon;
    // No row for the signed-in user: nothing is saved, no message appears and the dialog stays
    // open.
    if (!usuarios->Locate(QStringLiteral("USUARIO"), Aplicacao->Usuario()))
        return;
    usuarios->Edit();
    usuarios->FieldByName(QStringLiteral("INTERVALO_MSG"))->SetAsInteger(edtIntervaloMsg->value());
    usuarios->Post();
    QStringList motivos;
    // The dataset's own handler is kept and restored after the apply, also when the apply throws,
    // so other users of the shared dataset keep their handling.
    const auto tratador = usuarios->OnReconcileError;
    usuarios->OnReconcileError = [&motivos](TClientDataSet *, EReconcileError &E, TUpdateKind,
                                            TReconcileAction &Action) {
        motivos << E.Message();
        Action = raCancel;
    };
    int erros = 0;
    QString falha;
    try {
        erros = usuarios->ApplyUpdates(-1);
    } catch (const std::exception &e) {
        falha = TextoDoErro(e);
    }
    usuarios->OnReconcileError = tratador;
    if (erros > 0 || !falha.isEmpty()) {
        // Nothing stays pending that a later apply of the shared users
        // dataset would store unasked.
        if (usuarios->ChangeCount() > 0)
            usuarios->CancelUpdates();
        // An exception's text is shown in preference to the collected reasons.
        MensagemDlg(QStringLiteral("As opções não foram gravadas.\n%1")
                        .arg(falha.isEmpty() ? motivos.join(u'\n') : falha),
                    mtError, TMsgDlgButtons(mbOK), 0);
        return;
    }
    MensagemDlg(QStringLiteral("A aplicação precisa ser reinicializada para que as novas "
                               "configurações sejam aplicadas."),
                mtInformation, TMsgDlgButtons(mbOK), 0);
    accept();
}
