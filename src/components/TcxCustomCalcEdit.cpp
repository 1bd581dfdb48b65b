/*
 * Keeps a number, its stored edit value and the shown text of a line edit in step, and opens a
 * calculator popup from a trailing button or from code. SetValue goes through SetEditValue, which
 * updates the number, rewrites the text through the properties and then signals the change. The
 * read-only flag is kept in step both ways with the properties. Key presses pass through the
 * KeyDown and KeyPress hooks before reaching the line edit.
 */
#include "TcxCustomCalcEdit.h"

#include "TApplication.h"
#include "TCalculadora.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QStyle>

TcxCustomCalcEdit::TcxCustomCalcEdit(QWidget *parent,
                                     std::unique_ptr<TcxCustomCalcEditProperties> properties)
    : QLineEdit(parent), m_properties(std::move(properties))
{
    QAction *botao =
        addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    botao->setObjectName(QStringLiteral("BotaoCalculadora"));
    connect(botao, &QAction::triggered, this, [this] { GuardEvent([this] { DropDown(); }); });
}

TcxCustomCalcEdit::~TcxCustomCalcEdit() = default;

void TcxCustomCalcEdit::SetValue(double value)
{
    m_value = value;
    SetEditValue(value);
}

void TcxCustomCalcEdit::SetEditValue(const QVariant &value)
{
    m_editValue = value;
    // A null or invalid edit value leaves m_value as it was, so the calculator still starts from
    // the last number.
    if (value.isValid() && !value.isNull())
        m_value = value.toDouble();
    Redisplay();
    EditValueChanged();
}

void TcxCustomCalcEdit::Redisplay()
{
    setAlignment(m_properties->Alignment);
    AplicaSomenteLeitura();
    setText(m_properties->PrepareDisplayValue(m_editValue));
}

void TcxCustomCalcEdit::AplicaSomenteLeitura()
{
    // m_aplicando is true only around this setReadOnly call, so changeEvent knows the change came
    // from the properties and does not copy it back.
    if (isReadOnly() == m_properties->ReadOnly)
        return;
    m_aplicando = true;
    setReadOnly(m_properties->ReadOnly);
    m_aplicando = false;
}

void TcxCustomCalcEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // Someone set the line edit's flag (a container's read-only switch):
    // it is the properties' flag.
    if (event->type() == QEvent::ReadOnlyChange && !m_aplicando)
        m_properties->ReadOnly = isReadOnly();
}

void TcxCustomCalcEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The properties may have changed since the text was last written.
    AplicaSomenteLeitura();
    QLineEdit::contextMenuEvent(event);
}

void TcxCustomCalcEdit::dragEnterEvent(QDragEnterEvent *event)
{
    AplicaSomenteLeitura();
    QLineEdit::dragEnterEvent(event);
}

bool TcxCustomCalcEdit::DroppedDown() const
{
    return m_calculadora && m_calculadora->isVisible();
}

void TcxCustomCalcEdit::DropDown(const QString &key)
{
    // The calculator changes the value: a read-only edit does not open it.
    if (m_properties->ReadOnly)
        return;
    // Created once and reused; the QPointer becomes null if the calculator is destroyed, and a new
    // one is then made here.
    if (!m_calculadora) {
        m_calculadora = new TCalculadora(this);
        m_calculadora->OnCloseUp = [this](bool accepted) {
            // accepted is captured by reference, so the narrowed value is the one passed to
            // PopupWindowClosed.
            GuardEvent([&] {
                // Made read-only while the calculator was open: nothing
                // is handed over.
                accepted = accepted && !m_properties->ReadOnly;
                if (accepted)
                    setText(m_calculadora->DisplayText());
                PopupWindowClosed(accepted);
            });
        };
    }
    m_calculadora->SetValue(m_value);
    m_calculadora->DropDown(mapToGlobal(QPoint(0, height())));
    if (!key.isEmpty())
        m_calculadora->Tecla(0, key);
}

void TcxCustomCalcEdit::KeyDown(int &, Qt::KeyboardModifiers) {}

void TcxCustomCalcEdit::KeyPress(QChar &) {}

void TcxCustomCalcEdit::PopupWindowClosed(bool) {}

void TcxCustomCalcEdit::keyPressEvent(QKeyEvent *event)
{
    bool pass = false;
    GuardEvent([&] {
        int key = event->key();
        KeyDown(key, event->modifiers());
        // A hook that sets the key to 0 swallows the event: it is accepted without reaching
        // QLineEdit.
        if (key == 0)
            return;
        const QString text = event->text();
        if (!text.isEmpty()) {
            QChar c = text[0];
            KeyPress(c);
            if (c.isNull())
                return;
        }
        pass = true;
    });
    if (pass)
        QLineEdit::keyPressEvent(event);
    else
        event->accept();
}
