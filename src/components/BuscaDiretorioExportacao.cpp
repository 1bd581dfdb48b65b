/*
 * Builds the export-file dialog from the shared export window layout. Its browse button fills
 * edtArquivo from a save dialog that offers all files; a cancelled dialog leaves the typed name
 * unchanged.
 */
#include "BuscaDiretorioExportacao.h"

#include "JanelaExportacao.h"
#include "TApplication.h"
#include "TSaveDialogService.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

// Stays nullptr until a creator assigns it.
TfrmBuscaDiretorioExportacao *frmBuscaDiretorioExportacao = nullptr;

TfrmBuscaDiretorioExportacao::TfrmBuscaDiretorioExportacao(QWidget *AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("frmBuscaDiretorioExportacao"));
    const TJanelaExportacao j = MontaJanelaExportacao(this, QStringLiteral("GroupBox2"), 115);
    GroupBox2 = j.grupo;
    edtArquivo = j.arquivo;
    btnExplora = j.explora;
    BitBtn1 = j.ok;
    BitBtn2 = j.cancela;
    connect(btnExplora, &QPushButton::clicked, this,
            [this] { GuardEvent([this] { btnExploraClick(); }); });
}

void TfrmBuscaDiretorioExportacao::btnExploraClick()
{
    TSaveDialogRequest pedido;
    pedido.Title = QStringLiteral("Save");
    pedido.Parent = this;
    pedido.Filter = QStringLiteral("*.*");
    pedido.DefaultExt = QStringLiteral("*.*");
    if (const auto arquivo = TSaveDialogService::Execute(pedido))
        edtArquivo->setText(*arquivo);
}
