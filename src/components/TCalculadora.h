#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;

// The pop-up calculator of the numeric and money edits. It works as a
// pocket calculator: digits and the decimal separator build the number on
// display, + - * / take it as an operand (running the operation already
// pending, so 2 + 3 * 4 gives 20), = runs the pending operation, Backspace
// takes back the last digit typed, C or Delete clears everything. A
// division by zero shows ErrorText() until the next digit or clear.
//
// Shown modally (Execute), Enter runs the pending operation and confirms,
// Esc cancels. Shown as a drop-down under a control (DropDown), Enter runs
// the pending operation and closes handing the display over (OnCloseUp with
// true); Esc or a click elsewhere closes it without (false).
class TCalculadora : public QDialog
{
    Q_OBJECT
public:
    explicit TCalculadora(QWidget *owner = nullptr);

    // The text shown when an operation cannot be done.
    static QString ErrorText();

    // The number on display; 0 while the error text is shown.
    double Value() const;
    // Shows a number (its general form) and starts a new calculation.
    void SetValue(double value);
    QString DisplayText() const { return m_display; }
    bool HasError() const { return m_error; }

    // Runs the calculator modally; true when the user confirmed.
    bool Execute();
    // Shows it as a drop-down at the given screen point.
    void DropDown(const QPoint &at);
    // Feeds one key as if typed on the calculator: "0".."9", the decimal
    // separator, "+", "-", "*", "/", "=", Backspace, Esc, Enter, "C".
    void Tecla(int key, const QString &text);

    std::function<void(bool accepted)> OnCloseUp;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Digito(QChar digit);
    void Operacao(QChar op);
    void Igual();
    void Limpa();
    void Apaga();
    void Fecha(bool accepted);
    void Mostra();

    QLabel *m_visor;
    QString m_display = QStringLiteral("0");
    double m_acumulador = 0;
    QChar m_pendente;         // the operation waiting for its second operand
    bool m_novoNumero = true; // the next digit starts a new number
    bool m_error = false;
    bool m_dropDown = false;
    bool m_fechando = false;
};
