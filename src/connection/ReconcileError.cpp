#include "ReconcileError.h"

#include "EReconcileError.h"
#include "TDataSet.h"
#include "TField.h"
#include "ValueConv.h"
#include "Variants.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

QString NomeTipoAlteracao(TUpdateKind kind)
{
    switch (kind) {
    case ukModify:
        return QStringLiteral("Alteração");
    case ukInsert:
        return QStringLiteral("Inclusão");
    case ukDelete:
        return QStringLiteral("Exclusão");
    }
    return QString();
}

QString NomeAcaoAjuste(TReconcileAction action)
{
    switch (action) {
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
                                         const EReconcileError &Error, QWidget *AOwner)
    : QDialog(AOwner), FDataSet(DataSet), FUpdateKind(UpdateKind), FErrorMessage(Error.Message()),
      FErrorContext(Error.Context())
{
    setObjectName(QStringLiteral("ReconcileErrorForm"));
    setWindowTitle(QStringLiteral("Erro na Alteração"));

    auto *icone = new QLabel(this);
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    UpdateType = new QLabel(this);
    UpdateType->setObjectName(QStringLiteral("UpdateType"));
    ErrorMsg = new QPlainTextEdit(this);
    ErrorMsg->setObjectName(QStringLiteral("ErrorMsg"));
    ErrorMsg->setReadOnly(true);
    ConflictsOnly = new QCheckBox(QStringLiteral("Exibir apenas campos em conflito"), this);
    ConflictsOnly->setObjectName(QStringLiteral("ConflictsOnly"));
    ChangedOnly = new QCheckBox(QStringLiteral("Exibir apenas campos modificados"), this);
    ChangedOnly->setObjectName(QStringLiteral("ChangedOnly"));
    ActionGroup = new QGroupBox(QStringLiteral(" Ação de Ajuste "), this);
    ActionGroup->setObjectName(QStringLiteral("ActionGroup"));
    ActionGroup->setVisible(false);
    FBotoesAcao = new QButtonGroup(this);
    UpdateData = new QTableWidget(2, 4, this);
    UpdateData->setObjectName(QStringLiteral("UpdateData"));
    UpdateData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UpdateData->horizontalHeader()->setDefaultSectionSize(119);
    UpdateData->verticalHeader()->setDefaultSectionSize(20);
    // The first row holds the column titles and the first column the field
    // names, as fixed cells.
    UpdateData->horizontalHeader()->setVisible(false);
    UpdateData->verticalHeader()->setVisible(false);

    auto *botoes = new QDialogButtonBox(this);
    QPushButton *ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    QPushButton *cancelar =
        botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("CancelBtn"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *topo = new QHBoxLayout;
    topo->addWidget(icone);
    auto *textos = new QVBoxLayout;
    auto *linhaTipo = new QHBoxLayout;
    linhaTipo->addWidget(new QLabel(QStringLiteral("Tipo de alteração:"), this));
    linhaTipo->addWidget(UpdateType, 1);
    textos->addLayout(linhaTipo);
    textos->addWidget(new QLabel(QStringLiteral("Mensagem de erro:"), this));
    textos->addWidget(ErrorMsg);
    topo->addLayout(textos, 1);
    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(ConflictsOnly);
    opcoes->addWidget(ChangedOnly);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(ActionGroup);
    layout->addLayout(opcoes);
    layout->addWidget(UpdateData, 1);
    layout->addWidget(botoes);

    if (FDataSet)
        FormCreate();

    connect(ConflictsOnly, &QCheckBox::clicked, this, [this] { DisplayFieldValues(); });
    connect(ChangedOnly, &QCheckBox::clicked, this, [this] { DisplayFieldValues(); });
    connect(FBotoesAcao, &QButtonGroup::idClicked, this, [this] { DisplayFieldValues(); });
    connect(UpdateData, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (UpdateData->signalsBlocked())
            return;
        UpdateDataSetEditText(col, row, UpdateData->item(row, col)->text());
    });
    connect(UpdateData, &QTableWidget::cellClicked, this,
            [this](int row, int col) { UpdateDataSelectCell(col, row); });
}

TReconcileErrorForm::~TReconcileErrorForm() = default;

QString TReconcileErrorForm::ValorTexto(const TField *field, const QVariant &value) const
{
    if (VarIsEmpty(value))
        return NaoModificado;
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
    try {
        return ValueConv::ToText(value);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

void TReconcileErrorForm::FormCreate()
{
    bool conflito = false;
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        TField *f = FDataSet->Fields(i);
        if (f->FieldKind() != fkData)
            continue;
        TFieldData d;
        d.Field = f;
        if (FUpdateKind != ukDelete)
            d.NewValue = ValorTexto(f, f->NewValue());
        const QVariant atual = f->CurValue();
        d.CurValue = ValorTexto(f, atual);
        if (!VarIsEmpty(atual))
            conflito = true;
        if (FUpdateKind != ukInsert)
            d.OldValue = ValorTexto(f, f->OldValue());
        FDataFields.push_back(d);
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
    UpdateData->setRowCount(1);
    for (int c = 0; c < titulos.size(); ++c)
        UpdateData->setItem(0, c, new QTableWidgetItem(titulos[c]));

    setWindowTitle(QStringLiteral("Problema na alteração - %1").arg(FDataSet->Name()));
    UpdateType->setText(NomeTipoAlteracao(FUpdateKind));
    ErrorMsg->setPlainText(FErrorContext.isEmpty() ? FErrorMessage
                                                   : FErrorMessage + u'\n' + FErrorContext);

    ConflictsOnly->setEnabled(FCurColIdx > 0);
    ConflictsOnly->setChecked(FCurColIdx > 0);
    ChangedOnly->setEnabled(FNewColIdx > 0);

    QList<TReconcileAction> acoes{raSkip, raCancel, raCorrect};
    if (FCurColIdx > 0)
        acoes << raRefresh << raMerge;
    auto *grupo = new QVBoxLayout(ActionGroup);
    for (int i = 0; i < acoes.size(); ++i) {
        auto *r = new QRadioButton(NomeAcaoAjuste(acoes[i]), ActionGroup);
        grupo->addWidget(r);
        FBotoesAcao->addButton(r, i);
    }
    FAcoes = acoes;
    FBotoesAcao->button(0)->setChecked(true);

    UpdateData->verticalHeader()->setDefaultSectionSize(QFontMetrics(UpdateData->font()).height() +
                                                        7);
}

TReconcileAction TReconcileErrorForm::Action() const
{
    const int id = FBotoesAcao->checkedId();
    return id >= 0 && id < FAcoes.size() ? FAcoes[id] : raSkip;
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
    const QSignalBlocker bloqueio(UpdateData);
    const int colunas = UpdateData->columnCount();
    UpdateData->setRowCount(2);
    UpdateData->setItem(1, 0, new QTableWidgetItem(QStringLiteral("<Nenhum Registro>")));
    for (int c = 1; c < colunas; ++c)
        UpdateData->setItem(1, c, new QTableWidgetItem(QString()));
    FLinhas.clear();

    const TReconcileAction acao = Action();
    for (int i = 0; i < int(FDataFields.size()); ++i) {
        const TFieldData &d = FDataFields[size_t(i)];
        if (ConflictsOnly->isChecked() && d.CurValue == NaoModificado)
            continue;
        if (ChangedOnly->isChecked() && d.NewValue == NaoModificado)
            continue;
        const int linha = FLinhas.empty() ? 1 : UpdateData->rowCount();
        if (linha >= UpdateData->rowCount())
            UpdateData->setRowCount(linha + 1);
        FLinhas.push_back(i);
        UpdateData->setItem(linha, 0, new QTableWidgetItem(d.Field->DisplayName()));
        if (FNewColIdx > 0) {
            QString novo;
            if (acao == raCorrect)
                novo = d.Edited ? d.EditValue : d.NewValue;
            else if (acao == raCancel || acao == raRefresh)
                novo = NaoModificado;
            else
                novo = d.NewValue;
            UpdateData->setItem(linha, FNewColIdx, new QTableWidgetItem(novo));
        }
        if (FCurColIdx > 0)
            UpdateData->setItem(linha, FCurColIdx, new QTableWidgetItem(d.CurValue));
        if (FOldColIdx > 0) {
            const bool atual =
                (acao == raMerge || acao == raRefresh) && d.CurValue != NaoModificado;
            UpdateData->setItem(linha, FOldColIdx,
                                new QTableWidgetItem(atual ? d.CurValue : d.OldValue));
        }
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
    if (ARow < 1 || ARow > int(FLinhas.size()))
        return;
    TFieldData &d = FDataFields[size_t(FLinhas[size_t(ARow - 1)])];
    d.EditValue = Value;
    d.Edited = true;
}

void TReconcileErrorForm::UpdateDataSelectCell(int ACol, int ARow)
{
    Q_UNUSED(ACol);
    Q_UNUSED(ARow);
}

void TReconcileErrorForm::AplicaEdicoes()
{
    for (const TFieldData &d : FDataFields)
        if (d.Edited)
            d.Field->SetNewValue(d.EditValue);
}

TReconcileAction TrataErroReconciliacao(TDataSet *DataSet, TUpdateKind UpdateKind,
                                        const EReconcileError &ReconcileError)
{
    TReconcileErrorForm form(DataSet, UpdateKind, ReconcileError, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return raAbort;
    const TReconcileAction acao = form.Action();
    if (acao == raCorrect)
        form.AplicaEdicoes();
    return acao;
}
