#pragma once

#include "DBTypes.h"

#include <QDialog>
#include <QString>

#include <vector>

class EReconcileError;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;
class TDataSet;
class TField;

// One data field of the failed row as the dialog shows it: its new, old
// and current (conflicting) values as texts, and what the user typed.
struct TFieldData {
    TField *Field = nullptr;
    QString NewValue;
    QString OldValue;
    QString CurValue;
    QString EditValue;
    bool Edited = false;
};

// The dialog that shows a change the server refused: the kind of change,
// the error and, per field, the new, conflicting and original values. Its
// reconcile-action choice stays hidden and its grid read-only, so OK skips
// the row and any other close aborts.
class TReconcileErrorForm : public QDialog
{
    Q_OBJECT
public:
    static inline const QString NaoModificado = QStringLiteral("<Não Modificado>");

    TReconcileErrorForm(TDataSet *DataSet, TUpdateKind UpdateKind, const EReconcileError &Error,
                        QWidget *AOwner = nullptr);
    ~TReconcileErrorForm() override;

    // The action of the selected item of ActionGroup.
    TReconcileAction Action() const;
    // Writes the edited texts into the new values of their fields.
    void AplicaEdicoes();

    // Components, named as the dialog's form names them.
    QLabel *UpdateType;
    QPlainTextEdit *ErrorMsg;
    QCheckBox *ConflictsOnly;
    QCheckBox *ChangedOnly;
    QGroupBox *ActionGroup;
    QTableWidget *UpdateData;

    // Grid columns of the new, current and old values (0 when absent).
    int FNewColIdx = 0;
    int FCurColIdx = 0;
    int FOldColIdx = 0;

    const std::vector<TFieldData> &DataFields() const { return FDataFields; }
    void DisplayFieldValues();
    // Grid events.
    void UpdateDataSetEditText(int ACol, int ARow, const QString &Value);
    void UpdateDataSelectCell(int ACol, int ARow);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    QString ValorTexto(const TField *field, const QVariant &value) const;
    QList<TReconcileAction> FAcoes; // per item of ActionGroup, in order
    QButtonGroup *FBotoesAcao;

    TDataSet *FDataSet;
    TUpdateKind FUpdateKind;
    QString FErrorMessage;
    QString FErrorContext;
    std::vector<TFieldData> FDataFields;
    // The entry shown on each data row of the grid (row 1 is the first).
    std::vector<int> FLinhas;
};

// The name of an update kind ("Alteração", "Inclusão", "Exclusão") and of a
// reconcile action ("Ignorar", "Abortar", "Unir", "Corrigir", "Cancelar",
// "Reler").
QString NomeTipoAlteracao(TUpdateKind kind);
QString NomeAcaoAjuste(TReconcileAction action);

// Shows the dialog modally for a refused change and gives the reconcile
// action: OK gives the chosen action (for "Corrigir" the edited texts go
// into the fields' new values first); any other close gives raAbort.
TReconcileAction TrataErroReconciliacao(TDataSet *DataSet, TUpdateKind UpdateKind,
                                        const EReconcileError &ReconcileError);
