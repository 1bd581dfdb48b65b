/*
 * Binds a masked date, date-time or time edit with a calendar button to one field.
 * MontaSeletorData builds the inner edit and button, and the event filter routes their keys, mouse
 * and focus to the On... handlers. Typing runs textChanged, then Change, which asks the link to
 * edit. Leaving the edit or pressing Enter runs ValidaData, which reads the text into Date and the
 * field through SetDate and UpdateData. Field changes come back through DataChange and
 * MostraCampo, which rewrite the text. Resize picks the mask and button from Kind and TimeFormat.
 */
#include "DBDatePicker.h"

#include "Calendario.h"
#include "EConvertError.h"
#include "FormatSettings.h"
#include "MontaSeletorData.h"
#include "TApplication.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "ValueConv.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStringList>
#include <QToolButton>

namespace
{

// The texts of an edit in which no digit was typed, for every mask the
// picker uses (blanks read as spaces), and the underscores of an untouched
// date mask.
const QStringList kMascarasVazias = {
    QStringLiteral("  /  /  "),
    QStringLiteral("  /  /     :  :  "),
    QStringLiteral("  /  /     :  "),
    QStringLiteral("  /  /   00:00:00"),
    QStringLiteral("  /  /   00:00"),
    QStringLiteral("  /  /    "),
    QStringLiteral("  /  /       :  :  "),
    QStringLiteral("  /  /       :  "),
    QStringLiteral("  /  /     00:00:00"),
    QStringLiteral("  /  /     00:00"),
    QStringLiteral("__/__/____"),
};

// A bare time is held on this day, as date-time fields hold it.
const QDate kDiaDaHora(1899, 12, 30);

// Blank time digits read as zeros: "10/05/2024   :  :  " becomes
// "10/05/2024 00:00:00", "10:  " becomes "10:00".
QString ZeraHora(QString Texto)
{
    // The two-blank pair goes first: the other order would turn "  :  " into "  :00" and leave the
    // hour blank.
    Texto.replace(QStringLiteral("  :  "), QStringLiteral("00:00"));
    Texto.replace(QStringLiteral(":  "), QStringLiteral(":00"));
    return Texto;
}

// Focus that moves to another window or a popup comes back unchanged: the
// control is neither left nor entered.
bool MudaDeControle(Qt::FocusReason Motivo)
{
    return Motivo != Qt::ActiveWindowFocusReason && Motivo != Qt::PopupFocusReason;
}

} // namespace

TDBDatePicker::TDBDatePicker(QWidget *AOwner)
    : QWidget(AOwner), TAparenciaCalendario(QWidget::font())
{
    FDataLink.OnDataChange = [this] { DataChange(); };
    FDataLink.OnUpdateData = [this] { UpdateData(); };

    // The date mask matches the default kind, dtkDate.
    const TPartesSeletorData partes = MontaSeletorData(this, QStringLiteral("00/00/0000;_"));
    FEdit = partes.Edit;
    FBotao = partes.Botao;

    FEdit->installEventFilter(this);
    FBotao->installEventFilter(this);
    // Every callback below runs inside GuardEvent, as in the other data-aware controls.
    connect(FEdit, &QLineEdit::textChanged, this, [this] { GuardEvent([this] { Change(); }); });
    connect(FBotao, &QToolButton::clicked, this, [this] { GuardEvent([this] { BotaoClick(); }); });
    // A form that replaces OnExit also drops the validation of the typed text.
    OnEnter = [this](QObject *) { Entra(); };
    OnExit = [this](QObject *) { ValidaData(true); };

    FPopup = new TDropDown(this);
    // Capturing by reference is enough because the popup calls this from its own hideEvent.
    FPopup->OnFechaPopup = [this](QObject *s, const QDate &d) {
        GuardEvent([&] { FechaPopup(s, d); });
    };
    // No field is linked yet, so only Date and the text change.
    SetDate(QDateTime::currentDateTime());
}

TDBDatePicker::~TDBDatePicker()
{
    // Neither the popup nor the link may call back into a picker being
    // destroyed.
    FPopup->OnFechaPopup = nullptr;
    FDataLink.OnDataChange = nullptr;
    FDataLink.OnUpdateData = nullptr;
}

QString TDBDatePicker::TextoEdit() const
{
    QString texto = FEdit->displayText();
    texto.replace(u'_', u' ');
    return texto;
}

void TDBDatePicker::EscreveEdit(const QString &Texto)
{
    FEdit->setText(Texto);
}

void TDBDatePicker::SetDate(const QDateTime &Value)
{
    // Invalid values count as equal here, so setting "no value" twice neither rewrites the text
    // nor writes the field again.
    if (Value == FDate && Value.isValid() == FDate.isValid())
        return;
    FDate = Value;
    // The text goes first because UpdateData writes the field from the edit's text, not from
    // FDate.
    AtualizaTexto();
    UpdateData();
}

void TDBDatePicker::SetKind(TDisplayKind Value)
{
    FKind = Value;
    Resize();
    AtualizaTexto();
}

void TDBDatePicker::SetTimeFormat(TTimeFormat Value)
{
    FTimeFormat = Value;
    Resize();
    AtualizaTexto();
}

void TDBDatePicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Resize();
}

void TDBDatePicker::Resize()
{
    QString mascara;
    if (FKind == dtkTime) {
        mascara = FTimeFormat == hhmm ? QStringLiteral("00:00;_") : QStringLiteral("00:00:00;_");
        // A bare time has no calendar, so the button is hidden.
        FBotao->hide();
    } else {
        FBotao->show();
        if (FKind == dtkDate)
            mascara = QStringLiteral("00/00/0000;_");
        else if (FTimeFormat == hhmm)
            mascara = QStringLiteral("00/00/0000 00:00;_");
        else
            mascara = QStringLiteral("00/00/0000 00:00:00;_");
    }
    // A new mask rewrites the text; the same one is left alone.
    if (FEdit->inputMask() != mascara)
        FEdit->setInputMask(mascara);
}

void TDBDatePicker::AtualizaTexto()
{
    if (!FDate.isValid()) {
        FEdit->clear();
        return;
    }
    QString texto;
    switch (FKind) {
    case dtkDate:
        // In these patterns "mm" is the month and "nn" the minutes.
        texto = FormatDateTime(QStringLiteral("dd/mm/yyyy"), FDate);
        break;
    case dtkDateTime:
        texto = FormatDateTime(FTimeFormat == hhmm ? QStringLiteral("dd/mm/yyyy hh:nn")
                                                   : QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                               FDate);
        break;
    case dtkTime:
        texto = TimeToStr(FDate.time());
        if (FTimeFormat == hhmm)
            texto = texto.left(5);
        break;
    }
    // Each write fires textChanged and thus Change, so the edit is only written when its text
    // differs.
    if (texto != TextoEdit())
        EscreveEdit(texto);
    // Blank time positions left by the mask are then zeroed, as ZeraHora shows.
    const QString zerado = ZeraHora(TextoEdit());
    if (zerado != TextoEdit())
        EscreveEdit(zerado);
}

void TDBDatePicker::Clear()
{
    // Without a field nothing happens; with one, Date and the edit are left for DataChange to
    // refresh.
    if (TField *campo = FDataLink.Field()) {
        if (TDataSource *fonte = FDataLink.DataSource())
            fonte->Edit();
        campo->Clear();
    }
}

void TDBDatePicker::ValidaData(bool Notify)
{
    QString texto = TextoEdit();
    // UpdateData is called again because SetDate returns early when Date is already invalid, and
    // the field must still be cleared.
    if (texto.isEmpty() || kMascarasVazias.contains(texto)) {
        SetDate(QDateTime());
        UpdateData();
    } else {
        // Positions 10 to 15 of "10/05/2024   :  :  " are the separator, a blank hour, the colon
        // and blank minutes. A date typed with no time is completed with zeros, and the edit shows
        // them.
        if (FKind == dtkDateTime && texto.mid(10, 6) == QStringLiteral("   :  ")) {
            texto = ZeraHora(texto);
            EscreveEdit(texto);
        }
        QDateTime valor;
        switch (FKind) {
        case dtkDate:
            if (const QDate d = StrToDateDef(texto); d.isValid())
                valor = QDateTime(d, QTime(0, 0));
            break;
        case dtkDateTime:
            valor = ValueConv::StrToDateTime(texto);
            break;
        case dtkTime:
            if (const QTime t = ValueConv::StrToTime(texto); t.isValid())
                valor = QDateTime(kDiaDaHora, t);
            break;
        }
        if (valor.isValid()) {
            SetDate(valor);
            UpdateData();
        } else {
            // The handler gets a copy of the current value and may replace it, or clear levanta to
            // keep it.
            QDateTime copia = FDate;
            bool levanta = true;
            if (OnDateConvertError)
                OnDateConvertError(this, texto, copia, levanta);
            if (levanta) {
                // The refused text goes with the value: the edit is emptied
                // and the field cleared.
                SetDate(QDateTime());
                throw EConvertError(QStringLiteral("'%1' não é uma data válida.").arg(texto));
            }
            // The handler's value goes into FDate directly, bypassing SetDate, so the text is
            // shown again but the field is not written.
            FDate = copia;
            AtualizaTexto();
        }
    }
    // The change is reported in every branch, a cleared value included.
    if (Notify)
        Change();
}

void TDBDatePicker::FechaPopup(QObject *, const QDate &Data)
{
    // The calendar picks a day: the time of day typed or shown stays.
    const QDateTime atual = ValueConv::StrToDateTime(TextoEdit());
    // When the edit holds no readable time, the picked day is taken at midnight.
    SetDate(QDateTime(Data, atual.isValid() ? atual.time() : QTime(0, 0)));
    // The popup has closed, so the next button click opens it again.
    FDroppedDown = false;
    FEdit->setFocus();
}

void TDBDatePicker::Entra()
{
    if (isEnabled() && !FEdit->hasFocus())
        FEdit->setFocus();
}

void TDBDatePicker::Change()
{
    if (OnChange)
        OnChange(this);
    // While the field is being shown, text changes caused by MostraCampo do not start an edit.
    if (FTextoTravado)
        return;
    // Any DataChange triggered by Edit or Modified returns early under this lock, so the typed
    // text is not overwritten. Both paths release the lock, the failing one before rethrowing.
    FDataSetTravado = true;
    try {
        FDataLink.Edit();
        FDataLink.Modified();
    } catch (...) {
        FDataSetTravado = false;
        throw;
    }
    FDataSetTravado = false;
}

void TDBDatePicker::DataChange()
{
    // A notification caused by a typed change is ignored so that the text being typed stays as it
    // is.
    if (FDataSetTravado)
        return;
    // The lock is released on both paths, and the error is rethrown.
    FTextoTravado = true;
    try {
        MostraCampo();
    } catch (...) {
        FTextoTravado = false;
        throw;
    }
    FTextoTravado = false;
}

void TDBDatePicker::MostraCampo()
{
    TField *campo = FDataLink.Field();
    if (!campo)
        return;
    // The mask already limits the edit to the length of its kind's format.
    // Showing a record neither edits it nor writes the field back, and a
    // read-only field is shown too.
    if (TextoEdit() != campo->Text()) {
        FDate = campo->IsNull() ? QDateTime() : campo->AsDateTime();
        if (!FDate.isValid()) {
            FEdit->clear();
        } else {
            QString texto;
            switch (FKind) {
            case dtkDate:
                texto = DateToStr(FDate.date());
                break;
            case dtkDateTime:
                texto = DateTimeToStr(FDate);
                if (FTimeFormat == hhmm)
                    texto = texto.left(16);
                break;
            case dtkTime:
                texto = TimeToStr(FDate.time());
                if (FTimeFormat == hhmm)
                    texto = texto.left(5);
                break;
            }
            EscreveEdit(texto);
        }
    }
    // The text now comes from the field, so it is not marked as typed.
    FEdit->setModified(false);
}

void TDBDatePicker::UpdateData()
{
    TField *campo = FDataLink.Field();
    if (!campo)
        return;
    // SetDate also reaches here, so setting Date from code asks the data source to edit the
    // record.
    if (TDataSource *fonte = FDataLink.DataSource())
        fonte->Edit();
    const QString texto = TextoEdit();
    // Blank-mask texts clear the field; any other text has its blank time zeroed and is handed to
    // the field as text, e.g. "10/05/2024   :  " becomes "10/05/2024 00:00".
    if (kMascarasVazias.contains(texto))
        campo->Clear();
    else
        campo->SetText(ZeraHora(texto));
    FEdit->setModified(true);
}

void TDBDatePicker::BotaoClick()
{
    if (OnClick)
        OnClick(this);
    // The flag only toggles: when it was already set the click just clears it and opens nothing.
    const bool estava = FDroppedDown;
    FDroppedDown = !FDroppedDown;
    if (estava)
        return;
    // The popup opens under the control's bottom-left corner, in screen coordinates.
    const QPoint ponto = mapToGlobal(QPoint(0, height()));
    FPopup->Mostra(ponto.x(), ponto.y(), FDate.date());
}

bool TDBDatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FBotao) {
        // Mouse events on the button are reported but still reach it.
        if (event->type() == QEvent::MouseButtonPress && OnMouseDown) {
            const auto *m = static_cast<QMouseEvent *>(event);
            GuardEvent([&] {
                OnMouseDown(this, m->button(), m->modifiers(), m->position().toPoint().x(),
                            m->position().toPoint().y());
            });
        } else if (event->type() == QEvent::MouseButtonRelease && OnMouseUp) {
            const auto *m = static_cast<QMouseEvent *>(event);
            GuardEvent([&] {
                OnMouseUp(this, m->button(), m->modifiers(), m->position().toPoint().x(),
                          m->position().toPoint().y());
            });
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched != FEdit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Only Shift, Ctrl and Alt count, so Enter on the keypad, which also carries the keypad
        // modifier, still validates.
        const Qt::KeyboardModifiers mods =
            k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        bool consumida = false;
        GuardEvent([&] {
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == 0)
                ValidaData(true);
            if (OnKeyDown)
                OnKeyDown(this, k->key(), k->modifiers());
            // Only keys with one character of text reach OnKeyPress; arrows and other keys without
            // text skip it.
            if (OnKeyPress && k->text().size() == 1) {
                const QChar original = k->text().front();
                QChar tecla = original;
                OnKeyPress(this, tecla);
                if (tecla != original) {
                    // The handler's character goes in instead of the typed one.
                    if (!tecla.isNull())
                        FEdit->insert(QString(tecla));
                    // Returning true keeps the original keystroke out of the edit, so a handler
                    // that nulls the character swallows it.
                    consumida = true;
                }
            }
        });
        if (consumida)
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
        if (OnMouseDown) {
            const auto *m = static_cast<QMouseEvent *>(event);
            GuardEvent([&] {
                OnMouseDown(this, m->button(), m->modifiers(), m->position().toPoint().x(),
                            m->position().toPoint().y());
            });
        }
        break;
    case QEvent::MouseButtonRelease: {
        const auto *m = static_cast<QMouseEvent *>(event);
        GuardEvent([&] {
            if (OnMouseUp)
                OnMouseUp(this, m->button(), m->modifiers(), m->position().toPoint().x(),
                          m->position().toPoint().y());
            // OnClick is raised only for a left-button release inside the edit.
            if (OnClick && m->button() == Qt::LeftButton &&
                FEdit->rect().contains(m->position().toPoint()))
                OnClick(this);
        });
        break;
    }
    case QEvent::FocusIn:
        // Focus regained from another window or a popup does not count as entering.
        if (OnEnter && MudaDeControle(static_cast<QFocusEvent *>(event)->reason()))
            GuardEvent([this] { OnEnter(this); });
        break;
    case QEvent::KeyRelease: {
        // Any key released in the edit starts editing the record, so that
        // what the user types reaches the field.
        const auto *k = static_cast<QKeyEvent *>(event);
        GuardEvent([&] {
            TDataSource *fonte = FDataLink.DataSource();
            // An edit already being edited or inserted is not asked again.
            if (fonte && fonte->DataSet() && fonte->State() != dsEdit && fonte->State() != dsInsert)
                fonte->Edit();
            if (OnKeyUp)
                OnKeyUp(this, k->key(), k->modifiers());
        });
        break;
    }
    case QEvent::FocusOut:
        // While the calendar popup is open, losing focus to it does not validate the text.
        if (OnExit && !FPopup->isVisible() &&
            MudaDeControle(static_cast<QFocusEvent *>(event)->reason()))
            GuardEvent([this] { OnExit(this); });
        break;
    case QEvent::MouseButtonDblClick:
        // Returning true keeps the edit from handling the double click itself; the control takes
        // the current date and time instead.
        GuardEvent([this] { SetDate(QDateTime::currentDateTime()); });
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
