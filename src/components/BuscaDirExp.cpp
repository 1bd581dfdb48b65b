/*
 * Builds the export-file dialog from the shared export window layout and connects its browse
 * button to a save dialog whose choice fills edtArquivo. FormCreate, run by the constructor, sets
 * bPbForcarCSV to false and iPbIdioma to 1. FormShow reads iPbIdioma when the dialog is shown, and
 * btnExploraClick reads bPbForcarCSV on each click, so values set between construction and showing
 * take effect.
 */
#include "BuscaDirExp.h"

#include "JanelaExportacao.h"
#include "TApplication.h"
#include "TSaveDialogService.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TBuscaDirExp *BuscaDirExp = nullptr;

TBuscaDirExp::TBuscaDirExp(QWidget *AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("BuscaDirExp"));
    const TJanelaExportacao j = MontaJanelaExportacao(this, QStringLiteral("gpbArquivo"), 108);
    gpbArquivo = j.grupo;
    edtArquivo = j.arquivo;
    btnExplora = j.explora;
    BitBtn1 = j.ok;
    BitBtn2 = j.cancela;
    connect(btnExplora, &QPushButton::clicked, this,
            [this] { GuardEvent([this] { btnExploraClick(); }); });
    FormCreate();
}

void TBuscaDirExp::FormCreate()
{
    bPbForcarCSV = false;
    iPbIdioma = 1;
}

void TBuscaDirExp::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows the program asks for run FormShow; spontaneous ones, which come from the window
    // system, do not re-apply the captions or re-centre the window.
    if (!event->spontaneous())
        GuardEvent([this] { FormShow(); });
}

void TBuscaDirExp::FormShow()
{
    // Only the value 2 gives Spanish captions; any other value gives Portuguese.
    if (iPbIdioma == 2) {
        gpbArquivo->setTitle(QStringLiteral("Directorio/Nombre del Archivo "));
        setWindowTitle(QStringLiteral("Seleccionar el Directorio de exportación"));
    } else {
        gpbArquivo->setTitle(QStringLiteral("Diretório/Nome do Arquivo "));
        setWindowTitle(QStringLiteral("Seleciona Diretório de exportação"));
    }
    CentraNaPrincipal(this);
}

void TBuscaDirExp::btnExploraClick()
{
    TSaveDialogRequest pedido;
    pedido.Title = QStringLiteral("Save");
    pedido.Parent = this;
    if (bPbForcarCSV) {
        pedido.Filter = QStringLiteral("*.csv|*.csv|*.*|*.*");
        pedido.DefaultExt = QStringLiteral("*.csv");
    } else {
        pedido.Filter = QStringLiteral("*.*");
        pedido.DefaultExt = QStringLiteral("*.*");
    }
    // A cancelled save dialog leaves edtArquivo as typed.
    if (const auto arquivo = TSaveDialogService::Execute(pedido))
        edtArquivo->setText(*arquivo);
}
