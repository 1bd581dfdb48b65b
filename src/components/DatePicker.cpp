/*
 * Runs a date edit whose masked inner line edit and drop-down button come from MontaSeletorData,
 * with an invalid FDate meaning no date. SetDate writes FDate and the edit's text, and the edit's
 * textChanged signal then raises OnChange. Typed text reaches FDate only through ValidaData, which
 * runs on Enter and, through the default OnExit, on leaving the control; a day picked in the popup
 * comes back through FechaPopup. An event filter on both the edit and the button turns Qt events
 * into the picker's handlers, each run under GuardEvent. FDroppedDown is flipped by the button and
 * cleared by FechaPopup.
 */
#include "DatePicker.h"

#include "Calendario.h"
#include "EConvertError.h"
#include "FormatSettings.h"
#include "MontaSeletorData.h"
#include "TApplication.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

namespace
{

// The mask with no digit typed.
const QString kMascaraVazia = QStringLiteral("  /  /    ");

// Focus that moves to a popup (the edit's context menu) or to another
// window comes back unchanged: the control is neither left nor entered.
bool MudaDeControle(Qt::FocusReason Motivo)
{
    return Motivo != Qt::ActiveWindowFocusReason && Motivo != Qt::PopupFocusReason;
}

} // namespace

TDatePicker::TDatePicker(QWidget *AOwner) : QWidget(AOwner), TAparenciaCalendario(QWidget::font())
{
    // In the mask, each 0 is a digit the user may leave out and the blank after ";" fills the
    // empty places, so an untouched edit reads as kMascaraVazia.
    const TPartesSeletorData partes = MontaSeletorData(this, QStringLiteral("00/00/0000; "));
    FEdit = partes.Edit;
    FBotao = partes.Botao;

    FEdit->installEventFilter(this);
    FBotao->installEventFilter(this);
    // Every handler runs under the application's guard: an error a form's
    // handler lets escape (or a refused text) is shown as the application
    // shows errors and never unwinds Qt's event loop.
    connect(FEdit, &QLineEdit::textChanged, this, [this] { GuardEvent([this] { Change(); }); });
    connect(FBotao, &QToolButton::clicked, this, [this] { GuardEvent([this] { BotaoClick(); }); });
    // The defaults are plain handlers that a form may replace; the event filter calls whichever is
    // set.
    OnEnter = [this](QObject *) { Entra(); };
    OnExit = [this](QObject *) { ValidaData(true); };

    FPopup = new TDropDown(this);
    FPopup->OnFechaPopup = [this](QObject *s, const QDate &d) {
        GuardEvent([&] { FechaPopup(s, d); });
    };
    // OnChange is still empty here, so starting at today notifies no one.
    SetDate(QDate::currentDate());
}

TDatePicker::~TDatePicker()
{
    // The popup must not call back into a picker being destroyed.
    FPopup->OnFechaPopup = nullptr;
}

void TDatePicker::SetDate(const QDate &Value)
{
    FDate = Value;
    FEdit->setText(Value.isValid() ? DateToStr(Value) : QString());
}

QString TDatePicker::Text() const
{
    return FDate.isValid() ? DateToStr(FDate) : QString();
}

// A text that StrToDateDef cannot read leaves Date as it was while the edit still shows the text.
void TDatePicker::SetText(const QString &Value)
{
    if (Value.isEmpty()) {
        SetDate(QDate());
    } else if (const QDate d = StrToDateDef(Value); d.isValid()) {
        FDate = d;
    }
    FEdit->setText(Value);
}

QString TDatePicker::EditText() const
{
    return FEdit->displayText();
}

void TDatePicker::SetEditText(const QString &Value)
{
    FEdit->setText(Value);
}

// Notify raises OnChange once more even if the shown text did not change and textChanged stayed
// quiet.
void TDatePicker::ValidaData(bool Notify)
{
    const QString texto = FEdit->displayText();
    // Through the Date setter, so that an accepted "5 /3 /2024" shows as
    // "05/03/2024".
    if (texto.isEmpty() || texto == kMascaraVazia) {
        SetDate(QDate());
    } else if (const QDate d = StrToDateDef(texto); d.isValid()) {
        SetDate(d);
    } else {
        // The handler gets the current date as the one to keep and may replace it with another.
        QDate copia = FDate;
        bool levanta = false;
        if (OnDateConvertError)
            OnDateConvertError(this, texto, copia, levanta);
        if (levanta) {
            // The refused text goes with the date: the edit is emptied.
            SetDate(QDate());
            // On the Enter and leave paths this throw ends inside GuardEvent, so the application
            // shows the message.
            throw EConvertError(QStringLiteral("'%1' não é uma data válida.").arg(texto));
        }
        SetDate(copia);
    }
    if (Notify)
        Change();
}

void TDatePicker::Entra()
{
    if (!FEdit->hasFocus() && FEdit->isEnabled())
        FEdit->setFocus();
}

void TDatePicker::FechaPopup(QObject *, const QDate &Data)
{
    FDroppedDown = false;
    SetDate(Data);
    FEdit->setFocus();
}

void TDatePicker::Change()
{
    if (OnChange)
        OnChange(this);
}

void TDatePicker::BotaoClick()
{
    if (OnClick)
        OnClick(this);
    // A click while dropped down only clears the flag; the popup is shown only when the flag was
    // clear.
    const bool estava = FDroppedDown;
    FDroppedDown = !FDroppedDown;
    if (estava)
        return;
    // The popup opens at the picker's lower-left corner, in screen coordinates, starting at the
    // current date.
    const QPoint ponto = mapToGlobal(QPoint(0, height()));
    FPopup->Mostra(ponto.x(), ponto.y(), FDate);
}

bool TDatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FBotao) {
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
        // The button's events only feed the mouse handlers and still reach the button.
        return QWidget::eventFilter(watched, event);
    }
    if (watched != FEdit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Keypad and other modifiers are masked off, so the keypad Enter with no Shift, Ctrl or
        // Alt still counts as a plain Enter.
        const Qt::KeyboardModifiers mods =
            k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        bool consumida = false;
        GuardEvent([&] {
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == 0)
                ValidaData(true);
            if (OnKeyDown)
                OnKeyDown(this, k->key(), k->modifiers());
            // Only keys that type exactly one character go through OnKeyPress; keys such as arrows
            // or function keys are left out.
            if (OnKeyPress && k->text().size() == 1) {
                const QChar original = k->text().front();
                QChar tecla = original;
                OnKeyPress(this, tecla);
                if (tecla != original) {
                    // The handler's character goes in instead of the typed one.
                    if (!tecla.isNull())
                        FEdit->insert(QString(tecla));
                    consumida = true;
                }
            }
        });
        // A replaced or nulled character must not reach the edit as well, so the original key
        // stops here.
        if (consumida)
            return true;
        break;
    }
    case QEvent::KeyRelease:
        if (OnKeyUp) {
            const auto *k = static_cast<QKeyEvent *>(event);
            GuardEvent([&] { OnKeyUp(this, k->key(), k->modifiers()); });
        }
        break;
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
            // A release dragged outside the edit still raises OnMouseUp but is no click.
            if (OnClick && m->button() == Qt::LeftButton &&
                FEdit->rect().contains(m->position().toPoint()))
                OnClick(this);
        });
        break;
    }
    case QEvent::FocusIn:
        if (OnEnter && MudaDeControle(static_cast<QFocusEvent *>(event)->reason()))
            GuardEvent([this] { OnEnter(this); });
        break;
    case QEvent::FocusOut:
        // Focus lost while the calendar is open is not leaving, so the text is not validated as
        // the popup takes over.
        if (OnExit && !FPopup->isVisible() &&
            MudaDeControle(static_cast<QFocusEvent *>(event)->reason()))
            GuardEvent([this] { OnExit(this); });
        break;
    case QEvent::MouseButtonDblClick:
        // A double click sets today and is consumed, so the edit does not also select a word.
        GuardEvent([this] { SetDate(QDate::currentDate()); });
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
