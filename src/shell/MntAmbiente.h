#pragma once

#include <QDate>
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class TDatePicker;

// The working environment dialog ("Ambiente"): another processing date and
// another company and dealership for the signed-in user. On OK it refuses
// the change while an inventory count runs in the chosen dealership, looks
// up the user's cash desk, salesman and department there and moves the
// user's server session; the main window then applies the choice.
class TfrmMntAmbiente : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMntAmbiente(QWidget *parent = nullptr);

    TDatePicker *dtpData = nullptr;
    QComboBox *cbxRevenda = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancelar = nullptr;
    QLabel *lblBanco = nullptr;
    QLabel *lblLocal = nullptr;

    // Read by the main window after OK.
    QDate NovaData;
    int NovaEmpresa = 0;
    int NovaRevenda = 0;

    void FormShow();
    // The company and dealership of an entry "[company.dealership] name";
    // false when the text has no such pair.
    static bool LeEntrada(const QString &texto, int &empresa, int &revenda);
    // Moves the user's server session to that company and dealership.
    static void MoveSessao(int empresa, int revenda);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;

private:
    // The closing with OK; false when the change is refused.
    bool FormCloseOk();
};
