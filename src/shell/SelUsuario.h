#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class TStringList;

// The recipient picker ("Seleção de Usuários"): a sorted check list of the
// suite's logins, narrowed by one display option (all, signed in, of a
// group, of a dealership, receiving corrective actions) and, unless
// "Incluir Inativos" is checked, to active users. Accepted, lstUsuarios
// holds the checked logins in list order.
class TfrmSelUsuario : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSelUsuario(QWidget *parent = nullptr);
    // Takes its display filter off the shared users dataset.
    ~TfrmSelUsuario() override;

    QListWidget *clbUsuarios = nullptr;
    QRadioButton *radTodos = nullptr;
    QRadioButton *radLogados = nullptr;
    QRadioButton *radGrupo = nullptr;
    QComboBox *cbxGrupo = nullptr;
    QRadioButton *radRevenda = nullptr;
    QComboBox *cbxRevenda = nullptr;
    QRadioButton *rbtAcaoCorretiva = nullptr;
    QCheckBox *chkInativos = nullptr;
    QPushButton *btnMarcaTodos = nullptr;
    QPushButton *btnDesmarcaTodos = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancelar = nullptr;
    // Created with the form and freed with it.
    std::unique_ptr<TStringList> lstUsuarios;

    // The logins the list shows, in its order.
    QStringList Logins() const;

    void FormShow();
    void btnOkClick();
    void btnCancelarClick();
    void btnMarcaTodosClick();
    void btnDesmarcaTodosClick();
    void radTodosClick();
    void radLogadosClick();
    void radGrupoClick();
    void cbxGrupoChange();
    void radRevendaClick();
    void cbxRevendaChange();
    void rbtAcaoCorretivaClick();
    void chkInativosClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The users dataset reopened under a filter (none when empty), each
    // combo box enabled only for its own option, then the list rebuilt.
    void AplicaFiltro(const QString &filtro, QComboBox *combo);
    void FiltraUsuarios();
    void MarcaTodos(bool marca);
};
