#pragma once

#include "TAparenciaCalendario.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;
class TDropDown;
class TVornTabelaORM;

// A date-only edit with a drop-down month calendar. The inner edit does the
// typing under the mask dd/mm/yyyy; the picker turns the text into a whole
// day and back. An invalid QDate stands for "no date".
class TDatePicker : public QWidget, public TAparenciaCalendario
{
    Q_OBJECT
public:
    explicit TDatePicker(QWidget *AOwner = nullptr);
    ~TDatePicker() override;

    QDate Date() const { return FDate; }
    // Shows the day as "dd/mm/yyyy" (empty for no date), which raises
    // OnChange through the edit.
    void SetDate(const QDate &Value);
    void Clear() { SetDate(QDate()); }
    // "dd/mm/yyyy" of Date, empty without one.
    QString Text() const;
    // Empty clears; a date text sets Date; the text is shown either way.
    void SetText(const QString &Value);
    // The inner edit's raw text, literals and blanks included.
    QString EditText() const;
    void SetEditText(const QString &Value);
    bool IsDroppedDown() const { return FDroppedDown; }
    // Held for the forms that set them; they change nothing on screen.
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value) { FChecked = Value; }
    bool AllowNoDate() const { return FAllowNoDate; }
    void SetAllowNoDate(bool Value) { FAllowNoDate = Value; }
    // Free for the form's code (the period check keeps in it whether it has
    // already warned about this control); 0 at creation.
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

    // The typed text to Date: empty or blank mask clears; an unreadable
    // text goes through OnDateConvertError and, unless that asks to raise
    // (EConvertError, with Date and the edit cleared), keeps the previous
    // date and shows it. Notify raises OnChange.
    void ValidaData(bool Notify);
    // The popup's notification: takes the day and puts the focus back.
    void FechaPopup(QObject *Sender, const QDate &Data);

    std::function<void(QObject *Sender)> OnChange;
    // A click on the button or in the inner edit.
    std::function<void(QObject *Sender)> OnClick;
    // Key down in the inner edit (after Enter has validated the text).
    std::function<void(QObject *Sender, int Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    // A character typed in the inner edit; the handler may change it, or
    // make it null to keep it out of the edit.
    std::function<void(QObject *Sender, QChar &Key)> OnKeyPress;
    std::function<void(QObject *Sender, int Key, Qt::KeyboardModifiers Shift)> OnKeyUp;
    // A mouse button pressed or released on the inner edit or the button,
    // at X, Y in the coordinates of the part that was clicked.
    std::function<void(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                       int Y)>
        OnMouseDown;
    std::function<void(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                       int Y)>
        OnMouseUp;
    std::function<void(QObject *Sender, const QString &DateString, QDate &Date,
                       bool &RaiseException)>
        OnDateConvertError;
    // Entering the control; puts the focus in the inner edit unless a form
    // replaces it.
    std::function<void(QObject *Sender)> OnEnter;
    // Leaving the control; validates the text unless a form replaces it.
    // Focus that only goes to a popup (the edit's context menu) or to
    // another window comes back unchanged: that is not leaving.
    std::function<void(QObject *Sender)> OnExit;

    // The binder that copies this control, and the name of the bound
    // object's property it shows.
    QPointer<TVornTabelaORM> TabelaORM;
    QString NomeCampo;

    QLineEdit *Edit() const { return FEdit; }
    QToolButton *Botao() const { return FBotao; }
    TDropDown *Popup() const { return FPopup; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Raises OnChange.
    virtual void Change();

private:
    void BotaoClick();
    void Entra();

    QLineEdit *FEdit = nullptr;
    QToolButton *FBotao = nullptr;
    TDropDown *FPopup = nullptr;
    QDate FDate;
    bool FDroppedDown = false;
    bool FChecked = true;
    bool FAllowNoDate = false;
    int FTag = 0;
};
