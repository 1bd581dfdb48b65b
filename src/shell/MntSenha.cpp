/*
 * Runs the password change dialog over a TdmSenhaFrm module that the dialog owns. Each show asks
 * the module for the password policy through PreparaSenha. Typing a new password asks
 * ForcadaSenhaFrm for a strength level and colours one to three panels. OK checks the fields
 * locally, then sends the current and new password, with the policy values, to TrocaSenha and acts
 * on the reply. Finaliza, reached from done and from the destructor, releases the module once;
 * after that every handler that needs the module returns early.
 */
#include "MntSenha.h"

#include "TrevaskUtils.h"
#include "UAplicacao.h"
#include "udmSenhaFrm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

void Aviso(const QString &texto)
{
    MensagemDlg(texto, mtWarning, TMsgDlgButtons(mbOK), 0);
}

void Pinta(QLabel *painel, const QString &texto, const char *cor)
{
    painel->setText(texto);
    painel->setStyleSheet(QStringLiteral("background: %1; color: white;").arg(QLatin1String(cor)));
    painel->show();
}

} // namespace

TfrmMntSenha::TfrmMntSenha(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowTitleHint),
      FdmSenha(std::make_unique<TdmSenhaFrm>())
{
    setWindowTitle(QStringLiteral("Altera Senha"));
    const auto edit = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    edtSenhaAtual = edit("edtSenhaAtual");
    edtNovaSenha = edit("edtNovaSenha");
    edtConfirmacao = edit("edtConfirmacao");
    const auto painel = [this](const char *nome) {
        auto *p = new QLabel(this);
        p->setObjectName(QLatin1String(nome));
        p->setAlignment(Qt::AlignCenter);
        p->hide();
        return p;
    };
    pnlFraca = painel("pnlFraca");
    pnlMedia = painel("pnlMedia");
    pnlForte = painel("pnlForte");
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Senha Atual"), edtSenhaAtual);
    form->addRow(QStringLiteral("Nova Senha"), edtNovaSenha);
    form->addRow(QStringLiteral("Confirma Senha"), edtConfirmacao);
    auto *forca = new QHBoxLayout;
    forca->addWidget(pnlFraca);
    forca->addWidget(pnlMedia);
    forca->addWidget(pnlForte);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(form);
    tudo->addLayout(forca);
    tudo->addLayout(botoes);

    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(edtNovaSenha, &QLineEdit::textChanged, this, [this] { edtNovaSenhaChange(); });
}

// This covers a dialog destroyed without done; if done already ran, Finaliza returns at once.
TfrmMntSenha::~TfrmMntSenha()
{
    Finaliza();
}

void TfrmMntSenha::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmMntSenha::FormShow()
{
    // Once Finaliza has released the module, a later show does nothing.
    if (!FdmSenha)
        return;
    // When the policy comes back null, btnOkClick leaves the policy fields of TTrocaSenha as
    // constructed.
    FPolitica = FdmSenha->PreparaSenha();
    edtSenhaAtual->setFocus();
}

void TfrmMntSenha::btnOkClick()
{
    const auto recusa = [this](const QString &texto) {
        Aviso(texto);
        edtNovaSenha->setFocus();
    };
    // The checks run in this order, each refusal focusing the new password: blank (spaces alone
    // count as blank), a confirmation that differs exactly, then equal to the current password
    // once both are trimmed.
    if (edtNovaSenha->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Senha não pode estar em branco."));
    if (edtNovaSenha->text() != edtConfirmacao->text())
        return recusa(QStringLiteral("\"Senha\" e \"Confirma senha\" devem ser iguais."));
    if (edtNovaSenha->text().trimmed() == edtSenhaAtual->text().trimmed())
        return recusa(QStringLiteral("Nova Senha não pode ser igual Senha Atual."));
    if (!FdmSenha)
        return;
    TTrocaSenha troca;
    if (FPolitica) {
        troca.ForcaSenha = FPolitica->ForcaSenha;
        troca.NroSenhas = FPolitica->NroSenhas;
        troca.UsaControleSenhas = FPolitica->UsaControleSenhas;
    }
    troca.SenhaAtual = edtSenhaAtual->text();
    troca.SenhaNova = edtNovaSenha->text();
    const std::unique_ptr<TTrocaSenhaResposta> resposta = FdmSenha->TrocaSenha(troca);
    // The session keeps the new password only once the server stored it.
    if (resposta->Ok)
        Aplicacao->SetsPbSenhaUsuario(troca.SenhaNova);
    // Any error message from the reply is shown, whether Ok is true or not.
    if (!resposta->MensagemErro.isEmpty())
        Aviso(resposta->MensagemErro);
    // arRetry keeps the dialog open for another try. Any other action closes it, with Accepted
    // only when the server stored the password.
    if (resposta->Acao == arRetry)
        edtNovaSenha->setFocus();
    else
        done(resposta->Ok ? Accepted : Rejected);
}

void TfrmMntSenha::btnCancelarClick()
{
    reject();
}

void TfrmMntSenha::edtNovaSenhaChange()
{
    const QString senha = edtNovaSenha->text();
    // All panels are hidden first, so an emptied field shows none of them.
    pnlFraca->hide();
    pnlMedia->hide();
    pnlForte->hide();
    if (senha.isEmpty() || !FdmSenha)
        return;
    // Level 0 shows only the red weak panel. Level 1 shows weak and medium in blue and colours the
    // strong panel while it stays hidden. Any other value shows all three in green.
    switch (FdmSenha->ForcadaSenhaFrm(senha)) {
    case 0:
        Pinta(pnlFraca, QStringLiteral("Fraca"), "red");
        break;
    case 1:
        Pinta(pnlFraca, QString(), "blue");
        Pinta(pnlMedia, QStringLiteral("Media"), "blue");
        pnlForte->setStyleSheet(QStringLiteral("background: blue;"));
        break;
    default:
        Pinta(pnlFraca, QString(), "green");
        Pinta(pnlMedia, QString(), "green");
        Pinta(pnlForte, QStringLiteral("Forte"), "green");
        break;
    }
}

void TfrmMntSenha::done(int r)
{
    // Finaliza runs before the base done, so the module is released whether the dialog was
    // accepted or rejected.
    Finaliza();
    QDialog::done(r);
}

void TfrmMntSenha::Finaliza()
{
    if (!FdmSenha)
        return;
    // Only a std::exception from FinalizaMntSenha is caught here, so closing and destruction go
    // on. reset follows either way, which makes a second call return at once.
    try {
        FdmSenha->FinalizaMntSenha();
    } catch (const std::exception &) {
        // The read-only query is opened again on its next use.
    }
    FdmSenha.reset();
}
