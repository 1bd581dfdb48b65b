#pragma once

#include <QLineEdit>
#include <QPointer>

#include <functional>

class TVornTabelaORM;

// An edit for a number typed under a float format (the mask, such as
// "##0.00"). Unfocused it shows the number formatted with the mask; focused
// it shows the number without thousands separators, all selected, and takes
// back (by a queued Backspace) any character that is not a digit, a leading
// "-" or, when the mask has decimals, a ","; and any digit beyond the mask's
// integer or decimal places. Ctrl pressed twice opens a calculator whose
// result must fit the mask.
class TEditNumero : public QLineEdit
{
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TEditNumero(QWidget *parent = nullptr);

    Qt::Alignment Alignment() const { return alignment(); }
    void SetAlignment(Qt::Alignment alignment) { setAlignment(alignment); }

    // The edit's text, trimmed.
    QString Text() const;
    // A number (thousands separators allowed) is kept in Value and shown
    // formatted with the mask; anything else empties the edit and Value.
    void SetText(const QString &value);

    const QString &MascaraEdicao() const { return StMascara; }
    void SetMascaraEdicao(const QString &mascara) { StMascara = mascara; }
    // Held and streamed only.
    unsigned DecimalPlaces = 2;
    bool DecimalPlacesAlwaysShown = false;
    QString DisplayFormat;
    double MaxValue = 0;
    bool ShowButton = true;
    // The binder that copies this control, and the name of the bound
    // object's property it shows.
    QPointer<TVornTabelaORM> TabelaORM;
    QString NomeCampo;

    double Value() const { return m_value; }
    void SetValue(double value);

    // The number in the text: thousands separators dropped, "," read as the
    // decimal point; 0 for an empty or unreadable text.
    double ValorFloat() const;

    TNotifyEvent OnChange, OnEnter, OnExit;

protected:
    virtual void DoEnter();
    virtual void DoExit();
    virtual void Change();
    virtual void KeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void KeyUp(int &key, Qt::KeyboardModifiers shift);

    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void AjustaMascara();
    // Sets the text with Change silenced.
    void Limpa();

    QString StMascara;
    double m_value = 0;
    bool saindo = false;    // the control is being left
    bool editando = false;  // the control has the focus
    bool naopassou = false; // the control is clearing itself: Change does nothing
    int iPvQtdVezesTeclaCtrl = 0;
};
