#include "TDBEdit.h"

#include "FormatSettings.h"
#include "TApplication.h"
#include "TDataSet.h"
#include "TField.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>

#include <utility>

namespace
{

bool IsNumeric(TValueKind kind)
{
    return kind == TValueKind::Int32 || kind == TValueKind::Int64 || kind == TValueKind::Float ||
           kind == TValueKind::Bcd;
}

// Focus that moves to another window or a popup comes back to this control
// unchanged: the control is not being left.
bool LeavesControl(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

TDBEdit::TDBEdit(QWidget *parent) : QLineEdit(parent)
{
    m_link.OnDataChange = [this] { DataChange(); };
    m_link.OnUpdateData = [this] { UpdateData(); };
    m_link.OnEditingChange = [this] { AplicaSomenteLeitura(); };
    m_link.OnActiveChange = [this] { AplicaSomenteLeitura(); };
    // QLineEdit tells textEdited (a change the user made) just before
    // textChanged.
    connect(this, &QLineEdit::textEdited, this, [this] { m_editado = true; });
    connect(this, &QLineEdit::textChanged, this, [this] { GuardEvent([this] { TextoMudou(); }); });
    SetMaxLength(0);
    AplicaSomenteLeitura();
}

void TDBEdit::SetReadOnly(bool readOnly)
{
    m_link.SetReadOnly(readOnly);
    AplicaSomenteLeitura();
}

void TDBEdit::AplicaSomenteLeitura()
{
    const bool somenteLeitura = !m_link.CanModify();
    if (isReadOnly() == somenteLeitura)
        return;
    m_aplicando = true;
    setReadOnly(somenteLeitura);
    m_aplicando = false;
}

void TDBEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // Someone set the line edit's flag (a container's read-only switch):
    // it is the control's flag.
    if (event->type() == QEvent::ReadOnlyChange && !m_aplicando)
        SetReadOnly(isReadOnly());
}

void TDBEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu offers paste, cut and delete only when they can reach the
    // field (a dataset's flag may have changed since).
    AplicaSomenteLeitura();
    QLineEdit::contextMenuEvent(event);
}

void TDBEdit::dragEnterEvent(QDragEnterEvent *event)
{
    AplicaSomenteLeitura();
    QLineEdit::dragEnterEvent(event);
}

void TDBEdit::TextoMudou()
{
    if (std::exchange(m_editado, false) && !m_link.Editing() && !ComecaEdicao())
        return;
    Change();
}

bool TDBEdit::ComecaEdicao()
{
    const QString feito = text();
    const int cursor = cursorPosition();
    bool editando = false;
    try {
        editando = m_link.Edit();
    } catch (...) {
        m_link.Reset();
        throw;
    }
    if (!editando) {
        m_link.Reset();
        return false;
    }
    // Starting an insert shows the new record's empty field.
    if (text() != feito) {
        setText(feito);
        setCursorPosition(cursor);
    }
    return true;
}

void TDBEdit::SetMaxLength(int length)
{
    m_maxLength = length;
    m_fieldMaxLength = false;
    // A new limit leaves the text and its selection as they are (QLineEdit
    // would write the text again, dropping the selection).
    const int inicio = selectionStart();
    const int tamanho = int(selectedText().size());
    const int cursor = cursorPosition();
    setMaxLength(length > 0 ? length : 32767);
    if (inicio >= 0)
        setSelection(inicio, tamanho);
    else
        setCursorPosition(cursor);
}

void TDBEdit::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TDBEdit::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TDBEdit::Change()
{
    m_link.Modified();
    if (OnChange)
        OnChange(this);
}

void TDBEdit::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Delete || (key == Qt::Key_Insert && (shift & Qt::ShiftModifier)))
        m_link.Edit();
}

void TDBEdit::KeyUp(int &, Qt::KeyboardModifiers) {}

void TDBEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!LeavesControl(event->reason()))
        return;
    GuardEvent([&] {
        AplicaSomenteLeitura();
        SetFocused(true);
        if (event->reason() != Qt::MouseFocusReason)
            selectAll();
        DoEnter();
    });
}

void TDBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!LeavesControl(event->reason()))
        return;
    GuardEvent([&] {
        try {
            m_link.UpdateRecord();
        } catch (...) {
            selectAll();
            setFocus();
            throw;
        }
        SetFocused(false);
        DoExit();
    });
}

void TDBEdit::keyPressEvent(QKeyEvent *event)
{
    bool pass = false;
    int key = event->key();
    GuardEvent([&] {
        KeyDown(key, event->modifiers());
        if (key == 0)
            return;
        if (key == Qt::Key_Escape) {
            if (m_link.Field()) {
                m_link.Reset();
                selectAll();
            }
            return;
        }
        const QString typed = key == event->key() ? event->text() : QString();
        const bool printable = !typed.isEmpty() && typed[0].isPrint();
        if (printable && m_link.Field() && !IsValidChar(typed[0]))
            return;
        const bool modifies = printable || key == Qt::Key_Backspace || key == Qt::Key_Delete ||
                              event->matches(QKeySequence::Paste) ||
                              event->matches(QKeySequence::Cut);
        if (modifies && !m_link.Edit())
            return;
        pass = true;
    });
    if (!pass) {
        event->accept();
        return;
    }
    if (key == event->key()) {
        GuardEvent([&] { QLineEdit::keyPressEvent(event); });
        return;
    }
    // KeyDown turned the key into another one (Backspace into Delete, say).
    QKeyEvent other(QEvent::KeyPress, key, event->modifiers());
    GuardEvent([&] { QLineEdit::keyPressEvent(&other); });
}

void TDBEdit::keyReleaseEvent(QKeyEvent *event)
{
    bool pass = false;
    GuardEvent([&] {
        int key = event->key();
        KeyUp(key, event->modifiers());
        pass = key != 0;
    });
    if (pass)
        QLineEdit::keyReleaseEvent(event);
}

void TDBEdit::DataChange()
{
    AplicaSomenteLeitura();
    TField *field = m_link.Field();
    if (!field) {
        setText(QString());
        return;
    }
    const TValueKind kind = ValueKindOf(field->DataType());
    setAlignment(IsNumeric(kind) ? Qt::AlignRight | Qt::AlignVCenter
                                 : Qt::AlignLeft | Qt::AlignVCenter);
    if (kind == TValueKind::Text && (m_maxLength == 0 || m_fieldMaxLength) && field->Size() > 0) {
        m_maxLength = field->Size();
        m_fieldMaxLength = true;
        setMaxLength(m_maxLength);
    }
    setText(m_focused && m_link.CanModify() ? field->Text() : field->DisplayText());
}

void TDBEdit::UpdateData()
{
    if (TField *field = m_link.Field())
        field->SetText(text());
}

void TDBEdit::SetFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    m_link.Reset();
}

bool TDBEdit::IsValidChar(QChar c) const
{
    const TField *field = m_link.Field();
    switch (ValueKindOf(field->DataType())) {
    case TValueKind::Int32:
    case TValueKind::Int64:
        return c.isDigit() || c == u'+' || c == u'-';
    case TValueKind::Float:
    case TValueKind::Bcd:
        return c.isDigit() || c == u'+' || c == u'-' || c == u'e' || c == u'E' ||
               c == FormatSettings().DecimalSeparator;
    default:
        return true;
    }
}
