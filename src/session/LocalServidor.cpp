#include "LocalServidor.h"

#include "TrevaskUtils.h"
#include "UAplicacao.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmLocalServidor::TfrmLocalServidor(QWidget *parent)
    : QDialog(parent),
      lblLocalServidor(new QLabel(QStringLiteral("Informe o caminho do servidor"), this)),
      edtLocalServidor(new QLineEdit(this)), btnOk(new QPushButton(QStringLiteral("OK"), this)),
      btnCancelar(new QPushButton(QStringLiteral("Cancelar"), this))
{
    setObjectName(QStringLiteral("frmLocalServidor"));
    setWindowTitle(QStringLiteral("Local Servidor"));
    lblLocalServidor->setObjectName(QStringLiteral("lblLocalServidor"));
    edtLocalServidor->setObjectName(QStringLiteral("edtLocalServidor"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

    btnOk->setDefault(true);
    btnOk->setEnabled(false);
    btnCancelar->setAutoDefault(false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblLocalServidor);
    layout->addWidget(edtLocalServidor);
    layout->addLayout(botoes);

    connect(edtLocalServidor, &QLineEdit::textChanged, this,
            &TfrmLocalServidor::edtLocalServidorChange);
    connect(btnOk, &QPushButton::clicked, this, &TfrmLocalServidor::btnOkClick);
    // Escape also ends the dialog with the cancel result (QDialog::reject).
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    edtLocalServidor->setFocus();
    resize(420, sizeHint().height());
    setFixedSize(size());
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TfrmLocalServidor::edtLocalServidorChange()
{
    btnOk->setEnabled(!edtLocalServidor->text().trimmed().isEmpty());
}

void TfrmLocalServidor::btnOkClick()
{
    // The same file, by the same name, that the start-up opens next: on a
    // file system that tells cases apart, another spelling would pass here
    // and then fail there.
    if (QFileInfo::exists(TAplicacao::CaminhoArquivoConexao(edtLocalServidor->text()))) {
        accept();
        return;
    }
    MensagemDlg(QStringLiteral("Caminho inválido. Arquivo [%1] não foi encontrado.")
                    .arg(TAplicacao::NomeArquivoConexao()),
                mtWarning, TMsgDlgButtons(mbOK), 0);
}
