#include "MsgErro.h"

#include "EDatabaseError.h"
#include "FormatSettings.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TServicosGerais.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TfrmMsgErro *frmMsgErro = nullptr;

TfrmMsgErro::TfrmMsgErro(QWidget *AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      imgIcone(new QLabel(this)), lblForm(new QLabel(QStringLiteral("Form:"), this)),
      lblData(new QLabel(QStringLiteral("Data:"), this)), labFormulario(new QLabel(this)),
      labDataErro(new QLabel(this)), memoLog(new QPlainTextEdit(this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)), pnlRodape(new QFrame(this)),
      lblRodape(new QLabel(QStringLiteral("Consultar Configuração/Log de erros para maiores "
                                          "detalhes"),
                           pnlRodape)),
      dtsLogErro(new TDataSource(this))
{
    setObjectName(QStringLiteral("frmMsgErro"));
    setWindowTitle(QStringLiteral("Aviso de Erro"));
    imgIcone->setObjectName(QStringLiteral("imgIcone"));
    labFormulario->setObjectName(QStringLiteral("labFormulario"));
    labDataErro->setObjectName(QStringLiteral("labDataErro"));
    memoLog->setObjectName(QStringLiteral("memoLog"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    pnlRodape->setObjectName(QStringLiteral("pnlRodape"));
    dtsLogErro->setObjectName(QStringLiteral("dtsLogErro"));
    if (TServicosGerais::LogErro)
        dtsLogErro->SetDataSet(TServicosGerais::LogErro());

    const int lado = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    imgIcone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(lado, lado));
    memoLog->setReadOnly(true);
    memoLog->setMinimumSize(420, 140);
    pnlRodape->setFrameShape(QFrame::StyledPanel);
    lblRodape->setAlignment(Qt::AlignCenter);
    auto *rodape = new QHBoxLayout(pnlRodape);
    rodape->addWidget(lblRodape);

    auto *dados = new QGridLayout;
    dados->addWidget(lblForm, 0, 0);
    dados->addWidget(labFormulario, 0, 1);
    dados->addWidget(lblData, 1, 0);
    dados->addWidget(labDataErro, 1, 1);
    dados->setColumnStretch(1, 1);
    auto *topo = new QHBoxLayout;
    topo->addWidget(imgIcone, 0, Qt::AlignTop);
    topo->addLayout(dados, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addStretch();
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(memoLog, 1);
    tudo->addLayout(botoes);
    tudo->addWidget(pnlRodape);

    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(sizeHint());
}

TfrmMsgErro::~TfrmMsgErro()
{
    if (frmMsgErro == this)
        frmMsgErro = nullptr;
}

void TfrmMsgErro::GravaLogErro(const QString &PForm, const QString &PMens, const QString &PSQL,
                               const QString &PEmesage, int PUsuario, int PEmpresa, int PRevenda,
                               const QDateTime &PDataHora)
{
    auto *cds = qobject_cast<TClientDataSet *>(dtsLogErro->DataSet());
    if (!cds)
        throw EDatabaseError(QStringLiteral("dtsLogErro: sem conjunto de dados."));
    cds->Close();
    // No row has user -1: the query serves only to insert.
    cds->SetCommandText(QStringLiteral("select * from GER_LOG_ERRO where USUARIO = -1"));
    cds->Open();
    cds->Insert();
    cds->FieldByName(QStringLiteral("USUARIO"))->SetAsInteger(PUsuario);
    cds->FieldByName(QStringLiteral("DTA_ERRO"))->SetAsDateTime(PDataHora);
    cds->FieldByName(QStringLiteral("FORMULARIO"))->SetAsString(PForm);
    cds->FieldByName(QStringLiteral("MENSAGEM"))->SetAsString(PMens);
    cds->FieldByName(QStringLiteral("SQL"))->SetAsString(PSQL);
    cds->FieldByName(QStringLiteral("EMESSAGE"))->SetAsString(PEmesage);
    cds->FieldByName(QStringLiteral("EMPRESA"))->SetAsInteger(PEmpresa);
    cds->FieldByName(QStringLiteral("REVENDA"))->SetAsInteger(PRevenda);
    cds->FieldByName(QStringLiteral("VORN_DMS"))->SetAsString(QStringLiteral("N"));
    cds->Post();
    cds->Close();

    labFormulario->setText(PForm);
    labDataErro->setText(DateTimeToStr(PDataHora));
    memoLog->setPlainText(PMens);
}

void TfrmMsgErro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect area = frameGeometry();
        area.moveCenter(tela->availableGeometry().center());
        move(area.topLeft());
    }
    btnOK->setFocus();
}
