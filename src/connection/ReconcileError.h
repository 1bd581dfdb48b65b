#pragma once

#include "DBTypes.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class EReconcileError;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TDataSet;
class TField;

// One data field of the refused row as the dialog shows it: its new, old
// and current (conflicting) values as texts, and what the user typed over
// the new value.
struct TFieldData {
    TField *Field = nullptr;
    QString NewValue;
    QString OldValue;
    QString CurValue;
    QString EditValue;
    bool Edited = false;
};

// The dialog that shows a change the provider refused: the kind of change,
// the database's message and, field by field, the new, conflicting and
// original values, so the user sees what was lost. It must be created while
// the dataset's reconcile event runs: the fields' OldValue, NewValue and
// CurValue are read then.
//
// The grid's header row holds the column titles (the fixed row) and column
// 0 the field names (the fixed column); data rows start at row 0 of the
// table. The choice of action stays hidden and the grid read-only, so in use
// OK skips the row and any other close aborts the apply.
class TReconcileErrorForm : public QDialog
{
    Q_OBJECT
public:
    // Shown in place of a value the change left alone (unassigned).
    static QString NaoModificado() { return QStringLiteral("<Não Modificado>"); }

    // DataSet may be null: the dialog then shows only its design-time
    // caption and empty grid.
    TReconcileErrorForm(TDataSet *DataSet, TUpdateKind UpdateKind, const EReconcileError &Error,
                        QWidget *parent = nullptr);
    ~TReconcileErrorForm() override;

    // A top-level dialog: it centres itself on the screen when shown.
    static std::unique_ptr<TReconcileErrorForm>
    CreateForm(TDataSet *DataSet, TUpdateKind UpdateKind, const EReconcileError &Error);

    // The action of the selected item of ActionGroup (skip when none is).
    TReconcileAction AcaoSelecionada() const;
    // Writes the edited texts into the new values of their fields (the
    // correct action). Raises the field's conversion error for a text its
    // type cannot take.
    void GravaValoresEditados();

    const std::vector<TFieldData> &DataFields() const { return FDataFields; }
    int NewColIdx() const { return FNewColIdx; }
    int CurColIdx() const { return FCurColIdx; }
    int OldColIdx() const { return FOldColIdx; }

    // Refills the grid from the field entries by the check boxes and the
    // selected action; does nothing while the dialog is hidden.
    void DisplayFieldValues();
    // The grid's edit event: the text typed into a cell goes to the field
    // entry of that cell's row. ARow counts the data rows from 0.
    void UpdateDataSetEditText(int ACol, int ARow, const QString &Value);

    // The dialog's components, named as the form names them.
    QLabel *UpdateType = nullptr;
    QPlainTextEdit *ErrorMsg = nullptr;
    QCheckBox *ConflictsOnly = nullptr;
    QCheckBox *ChangedOnly = nullptr;
    QGroupBox *ActionGroup = nullptr;
    QTableWidget *UpdateData = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void AdicionaAcao(TReconcileAction acao);
    QTableWidgetItem *Celula(const QString &texto, bool fixa = false) const;

    TDataSet *FDataSet;
    TUpdateKind FUpdateKind;
    QString FErrorMessage;
    QString FErrorContext;
    std::vector<TFieldData> FDataFields;
    QButtonGroup *FAcoes = nullptr; // button id = TReconcileAction
    // Grid columns of the new, current and old values (0 when absent).
    int FNewColIdx = 0;
    int FCurColIdx = 0;
    int FOldColIdx = 0;
};

// The names of the update kinds ("Alteração", "Inclusão", "Exclusão") and of
// the reconcile actions ("Ignorar", "Abortar", "Unir", "Corrigir",
// "Cancelar", "Reler").
QString NomeTipoAlteracao(TUpdateKind UpdateKind);
QString NomeAcaoAjuste(TReconcileAction Action);

// Shows the dialog modally for a refused change and answers the reconcile
// action: OK gives the selected action (for correct, the edited texts first
// go into the fields' new values); any other close gives abort. Meant to be
// called from a client dataset's OnReconcileError.
TReconcileAction TrataErroReconciliacao(TDataSet *DataSet, TUpdateKind UpdateKind,
                                        const EReconcileError &ReconcileError);
