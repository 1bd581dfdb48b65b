#include "ReconcileError.h"

#include "EReconcileError.h"
#include "Exception.h"
#include "TDataSet.h"
#include "TField.h"
#include "ValueConv.h"
#include "Variants.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace
{

// The entry a data row of the grid shows is kept on its name cell.
constexpr int kRoleEntrada = Qt::UserRole + 1;

QString ValorTexto(const TField *field, const QVariant &value)
{
    if (VarIsEmpty(value))
        return TReconcileErrorForm::NaoModificado();
    switch (field->DataType()) {
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftCursor:
        return QStringLiteral("(Binário)");
    case ftADT:
        return QStringLiteral("(ADT)");
    case ftArray:
        return QStringLiteral("(Array)");
    default:
        break;
    }
    // The dialog reports an error; a value it cannot show must not hide it.
    try {
        return ValueConv::ToText(value);
    } catch (const std::exception &e) {
        return TextoDoErro(e);
    }
}

} // namespace

QString NomeTipoAlteracao(TUpdateKind UpdateKind)
{
    switch (UpdateKind) {
    case ukModify:
        return QStringLiteral("Alteração");
    case ukInsert:
        return QStringLiteral("Inclusão");
    case ukDelete:
        return QStringLiteral("Exclusão");
    }
    return QString();
}

QString NomeAcaoAjuste(TReconcileAction Action)
{
    switch (Action) {
    case raSkip:
        return QStringLiteral("Ignorar");
    case raAbort:
        return QStringLiteral("Abortar");
    case raMerge:
        return QStringLiteral("Unir");
    case raCorrect:
        return QStringLiteral("Corrigir");
    case raCancel:
        return QStringLiteral("Cancelar");
    case raRefresh:
        return QStringLiteral("Reler");
    }
    return QString();
}

TReconcileErrorForm::TReconcileErrorForm(TDataSet *DataSet, TUpdateKind UpdateKind,
                                         const EReconcileError &Error, QWidget *parent)
    : QDialog(parent), FDataSet(DataSet), FUpdateKind(UpdateKind), FErrorMessage(Error.Message()),
      FErrorContext(Error.Context())
{
    setObjectName(QStringLiteral("ReconcileErrorForm"));
    setWindowTitle(QStringLiteral("Erro na Alteração"));
    resize(560, 400);

    auto *icone = new QLabel(this);
    icone->setObjectName(QStringLiteral("IconImage"));
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    icone->setAlignment(Qt::AlignTop);

    auto *rotuloTipo = new QLabel(QStringLiteral("Tipo de alteração:"), this);
    UpdateType = new QLabel(this);
    UpdateType->setObjectName(QStringLiteral("UpdateType"));
    auto *rotuloMensagem = new QLabel(QStringLiteral("Mensagem de erro:"), this);
    ErrorMsg = new QPlainTextEdit(this);
    ErrorMsg->setObjectName(QStringLiteral("ErrorMsg"));
    ErrorMsg->setReadOnly(true);
    ErrorMsg->setMaximumHeight(ErrorMsg->fontMetrics().lineSpacing() * 4);

    ConflictsOnly = new QCheckBox(QStringLiteral("Exibir apenas campos em conflito"), this);
    ConflictsOnly->setObjectName(QStringLiteral("ConflictsOnly"));
    ChangedOnly = new QCheckBox(QStringLiteral("Exibir apenas campos modificados"), this);
    ChangedOnly->setObjectName(QStringLiteral("ChangedOnly"));

    ActionGroup = new QGroupBox(QStringLiteral(" Ação de Ajuste "), this);
    ActionGroup->setObjectName(QStringLiteral("ActionGroup"));
    new QVBoxLayout(ActionGroup);
    ActionGroup->setVisible(false);
    FAcoes = new QButtonGroup(this);

    UpdateData = new QTableWidget(1, 4, this);
    UpdateData->setObjectName(QStringLiteral("UpdateData"));
    UpdateData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UpdateData->verticalHeader()->setVisible(false);
    UpdateData->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    UpdateData->verticalHeader()->setDefaultSectionSize(20);
    UpdateData->horizontalHeader()->setDefaultSectionSize(119);
    UpdateData->horizontalHeader()->setSectionsClickable(false);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancelar"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // Escape and the window's close box reject as Cancelar does.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *textos = new QVBoxLayout;
    auto *linhaTipo = new QHBoxLayout;
    linhaTipo->addWidget(rotuloTipo);
    linhaTipo->addWidget(UpdateType, 1);
    textos->addLayout(linhaTipo);
    textos->addWidget(rotuloMensagem);
    textos->addWidget(ErrorMsg);
    auto *topo = new QHBoxLayout;
    topo->addWidget(icone);
    topo->addLayout(textos, 1);

    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(ConflictsOnly);
    opcoes->addWidget(ChangedOnly);
    opcoes->addStretch(1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(OKBtn);
    botoes->addWidget(CancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(ActionGroup);
    layout->addLayout(opcoes);
    layout->addWidget(UpdateData, 1);
    layout->addLayout(botoes);

    if (FDataSet)
        FormCreate();

    connect(ConflictsOnly, &QCheckBox::toggled, this, [this] { DisplayFieldValues(); });
    connect(ChangedOnly, &QCheckBox::toggled, this, [this] { DisplayFieldValues(); });
    connect(FAcoes, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
        if (marcado)
            DisplayFieldValues();
    });
    connect(UpdateData, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        UpdateDataSetEditText(item->column(), item->row(), item->text());
    });
}

// The field entries go with the vector.
TReconcileErrorForm::~TReconcileErrorForm() = default;

std::unique_ptr<TReconcileErrorForm> TReconcileErrorForm::CreateForm(TDataSet *DataSet,
                                                                     TUpdateKind UpdateKind,
                                                                     const EReconcileError &Error)
{
    return std::make_unique<TReconcileErrorForm>(DataSet, UpdateKind, Error);
}

QTableWidgetItem *TReconcileErrorForm::Celula(const QString &texto, bool fixa) const
{
    auto *item = new QTableWidgetItem(texto);
    if (fixa) {
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(palette().button());
    }
    return item;
}

void TReconcileErrorForm::FormCreate()
{
    bool conflito = false;
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        TField *field = FDataSet->Fields(i);
        if (field->FieldKind() != fkData)
            continue;
        TFieldData entrada;
        entrada.Field = field;
        if (FUpdateKind != ukDelete)
            entrada.NewValue = ValorTexto(field, field->NewValue());
        const QVariant atual = field->CurValue();
        entrada.CurValue = ValorTexto(field, atual);
        conflito = conflito || !VarIsEmpty(atual);
        if (FUpdateKind != ukInsert)
            entrada.OldValue = ValorTexto(field, field->OldValue());
        FDataFields.push_back(std::move(entrada));
    }

    QStringList titulos{QStringLiteral("Nome do Campo")};
    if (FUpdateKind == ukDelete) {
        FOldColIdx = int(titulos.size());
        titulos << QStringLiteral("Valor Original");
    } else {
        FNewColIdx = int(titulos.size());
        titulos << NomeTipoAlteracao(FUpdateKind) + QStringLiteral(" Valor");
    }
    if (conflito) {
        FCurColIdx = int(titulos.size());
        titulos << QStringLiteral("Valor Conflitante");
    }
    if (FUpdateKind == ukModify) {
        FOldColIdx = int(titulos.size());
        titulos << QStringLiteral("Valor Original");
    }
    UpdateData->setColumnCount(int(titulos.size()));
    UpdateData->setHorizontalHeaderLabels(titulos);

    setWindowTitle(QStringLiteral("Problema na alteração - %1").arg(FDataSet->Name()));
    UpdateType->setText(NomeTipoAlteracao(FUpdateKind));
    ErrorMsg->setPlainText(FErrorContext.isEmpty() ? FErrorMessage
                                                   : FErrorMessage + u'\n' + FErrorContext);

    ConflictsOnly->setEnabled(FCurColIdx > 0);
    ConflictsOnly->setChecked(FCurColIdx > 0);
    ChangedOnly->setEnabled(FNewColIdx > 0);

    AdicionaAcao(raSkip);
    AdicionaAcao(raCancel);
    AdicionaAcao(raCorrect);
    if (FCurColIdx > 0) {
        AdicionaAcao(raRefresh);
        AdicionaAcao(raMerge);
    }
    FAcoes->buttons().constFirst()->setChecked(true);

    UpdateData->verticalHeader()->setDefaultSectionSize(
        QFontMetrics(UpdateData->font())
            .size(Qt::TextSingleLine, QStringLiteral("SWgjp"))
            .height() +
        7);
}

void TReconcileErrorForm::AdicionaAcao(TReconcileAction acao)
{
    auto *botao = new QRadioButton(NomeAcaoAjuste(acao), ActionGroup);
    ActionGroup->layout()->addWidget(botao);
    FAcoes->addButton(botao, int(acao));
}

TReconcileAction TReconcileErrorForm::AcaoSelecionada() const
{
    const int id = FAcoes->checkedId();
    return id < 0 ? raSkip : TReconcileAction(id);
}

void TReconcileErrorForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    DisplayFieldValues();
}

void TReconcileErrorForm::DisplayFieldValues()
{
    if (!isVisible())
        return;
    // Filling the grid is no edit by the user.
    const QSignalBlocker bloqueio(UpdateData);
    const int colunas = UpdateData->columnCount();
    UpdateData->clearContents();
    UpdateData->setRowCount(1);
    UpdateData->setItem(0, 0, Celula(QStringLiteral("<Nenhum Registro>"), true));
    for (int c = 1; c < colunas; ++c)
        UpdateData->setItem(0, c, Celula(QString()));

    const TReconcileAction acao = AcaoSelecionada();
    int linha = 0;
    for (int i = 0; i < int(FDataFields.size()); ++i) {
        const TFieldData &entrada = FDataFields[size_t(i)];
        if (ConflictsOnly->isChecked() && entrada.CurValue == NaoModificado())
            continue;
        if (ChangedOnly->isChecked() && entrada.NewValue == NaoModificado())
            continue;
        if (linha >= UpdateData->rowCount())
            UpdateData->setRowCount(linha + 1);
        auto *nome = Celula(entrada.Field->DisplayName(), true);
        nome->setData(kRoleEntrada, i);
        UpdateData->setItem(linha, 0, nome);
        if (FNewColIdx > 0) {
            QString novo = entrada.NewValue;
            if (acao == raCorrect && entrada.Edited)
                novo = entrada.EditValue;
            else if (acao == raCancel || acao == raRefresh)
                novo = NaoModificado();
            UpdateData->setItem(linha, FNewColIdx, Celula(novo));
        }
        if (FCurColIdx > 0)
            UpdateData->setItem(linha, FCurColIdx, Celula(entrada.CurValue));
        if (FOldColIdx > 0) {
            const bool mostraAtual =
                (acao == raMerge || acao == raRefresh) && entrada.CurValue != NaoModificado();
            UpdateData->setItem(linha, FOldColIdx,
                                Celula(mostraAtual ? entrada.CurValue : entrada.OldValue));
        }
        ++linha;
    }

    if (colunas > 1) {
        const int largura =
            (UpdateData->viewport()->width() - UpdateData->columnWidth(0)) / (colunas - 1) - 1;
        for (int c = 1; c < colunas; ++c)
            UpdateData->setColumnWidth(c, largura);
    }
}

void TReconcileErrorForm::UpdateDataSetEditText(int ACol, int ARow, const QString &Value)
{
    Q_UNUSED(ACol);
    const QTableWidgetItem *nome = UpdateData->item(ARow, 0);
    if (!nome)
        return;
    const QVariant entrada = nome->data(kRoleEntrada);
    if (!entrada.isValid())
        return; // the "<Nenhum Registro>" row shows no field
    TFieldData &dados = FDataFields[size_t(entrada.toInt())];
    dados.EditValue = Value;
    dados.Edited = true;
}

void TReconcileErrorForm::GravaValoresEditados()
{
    for (const TFieldData &entrada : FDataFields)
        if (entrada.Edited)
            entrada.Field->SetNewValue(entrada.EditValue);
}

TReconcileAction TrataErroReconciliacao(TDataSet *DataSet, TUpdateKind UpdateKind,
                                        const EReconcileError &ReconcileError)
{
    const auto form = TReconcileErrorForm::CreateForm(DataSet, UpdateKind, ReconcileError);
    if (form->exec() != QDialog::Accepted)
        return raAbort;
    const TReconcileAction acao = form->AcaoSelecionada();
    if (acao == raCorrect)
        form->GravaValoresEditados();
    return acao;
}
