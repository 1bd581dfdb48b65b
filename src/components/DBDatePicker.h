#pragma once

#include "TAparenciaCalendario.h"
#include "TFieldDataLink.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;
class TDataSource;
class TDropDown;
class TField;

enum TDisplayKind { dtkDate, dtkDateTime, dtkTime };
enum TTimeFormat { hhmmss, hhmm };

// The data-aware date picker: one date, date-and-time or time field of the
// current record, typed under a mask in the inner edit or picked from the
// month calendar. An invalid QDateTime stands for "no value". A time alone is
// held on the day 30/12/1899, as date-time fields hold times.
//
// Two locks keep the field and the text from feeding each other: while the
// field is being shown (text lock) a text change does not start editing, and
// while a typed change is reported to the link (dataset lock) the field's
// notification does not rewrite the text.
class TDBDatePicker : public QWidget, public TAparenciaCalendario
{
    Q_OBJECT
public:
    explicit TDBDatePicker(QWidget *AOwner = nullptr);
    ~TDBDatePicker() override;

    TDataSource *DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(TDataSource *Value) { FDataLink.SetDataSource(Value); }
    const QString &DataField() const { return FDataLink.FieldName(); }
    void SetDataField(const QString &Value) { FDataLink.SetFieldName(Value); }
    TField *Field() const { return FDataLink.Field(); }
    TFieldDataLink &DataLink() { return FDataLink; }

    QDateTime Date() const { return FDate; }
    // A new value is shown by kind and written into the field.
    void SetDate(const QDateTime &Value);
    TDisplayKind Kind() const { return FKind; }
    void SetKind(TDisplayKind Value);
    TTimeFormat TimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(TTimeFormat Value);
    bool IsDroppedDown() const { return FDroppedDown; }

    // Clears the linked field.
    void Clear();
    // The typed text to Date and the field: a blank mask clears both; an
    // unreadable text goes through OnDateConvertError, which must clear
    // RaiseException to keep the previous value (otherwise Date, the edit
    // and the field are cleared and EConvertError raised). Notify reports
    // the change.
    void ValidaData(bool Notify);
    // The popup's notification: takes the day, keeping the time of day the
    // edit shows, and puts the focus back.
    void FechaPopup(QObject *Sender, const QDate &Data);

    std::function<void(QObject *Sender)> OnChange;
    // A click on the button or in the inner edit.
    std::function<void(QObject *Sender)> OnClick;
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
    std::function<void(QObject *Sender, const QString &DateString, QDateTime &Date,
                       bool &RaiseException)>
        OnDateConvertError;
    // Entering the control; puts the focus in the inner edit unless a form
    // replaces it.
    std::function<void(QObject *Sender)> OnEnter;
    // Leaving the control; validates the text unless a form replaces it.
    std::function<void(QObject *Sender)> OnExit;

    QLineEdit *Edit() const { return FEdit; }
    QToolButton *Botao() const { return FBotao; }
    TDropDown *Popup() const { return FPopup; }
    // The inner edit's text with blanks as spaces and the literals kept.
    QString TextoEdit() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Reports a change of the text: OnChange, then, unless the field is being
    // shown, the link starts editing and learns that the control changed.
    virtual void Change();
    // Mask and button for the kind.
    virtual void Resize();

private:
    void AtualizaTexto();
    void DataChange();
    void MostraCampo();
    void UpdateData();
    void BotaoClick();
    void Entra();
    void EscreveEdit(const QString &Texto);

    TFieldDataLink FDataLink;
    QLineEdit *FEdit = nullptr;
    QToolButton *FBotao = nullptr;
    TDropDown *FPopup = nullptr;
    QDateTime FDate;
    TDisplayKind FKind = dtkDate;
    TTimeFormat FTimeFormat = hhmmss;
    bool FDroppedDown = false;
    bool FTextoTravado = false;
    bool FDataSetTravado = false;
};
