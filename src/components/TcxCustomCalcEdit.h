#pragma once

#include "TcxCustomCalcEditProperties.h"

#include <QLineEdit>
#include <QPointer>
#include <QVariant>

#include <memory>

class TCalculadora;

// An edit for a number with a drop-down calculator. The text always shows
// the edit value as the properties write it; the calculator drops down from
// the button at its right (or from code, given the first key), starts from
// the current value, and on Enter hands its display over as the edit's text.
// Descendants hook the key handlers (KeyDown for every key, KeyPress for
// keys that type a character; a key set to 0 goes no further), the change of
// the edit value and the closing of the calculator. Every handler runs under
// GuardEvent.
//
// The properties' ReadOnly is the one read-only state: the line edit takes
// no input while it is set, QLineEdit::setReadOnly sets it, and the
// calculator does not drop down.
class TcxCustomCalcEdit : public QLineEdit
{
    Q_OBJECT
public:
    ~TcxCustomCalcEdit() override;

    TcxCustomCalcEditProperties &ActiveProperties() { return *m_properties; }
    const TcxCustomCalcEditProperties &ActiveProperties() const { return *m_properties; }

    double Value() const { return m_value; }
    void SetValue(double value);
    // The value the data binding stores; null until set.
    QVariant EditValue() const { return m_editValue; }
    void SetEditValue(const QVariant &value);

    bool DroppedDown() const;
    // Opens the calculator; `key` (a character, or empty) is its first key.
    void DropDown(const QString &key = QString());
    TCalculadora *Calculadora() const { return m_calculadora; }

    // Writes the edit value again as the properties now say.
    void Redisplay();
    void SetCaretToEnd() { setCursorPosition(int(text().size())); }

protected:
    TcxCustomCalcEdit(QWidget *parent, std::unique_ptr<TcxCustomCalcEditProperties> properties);

    virtual void KeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void KeyPress(QChar &key);
    virtual void EditValueChanged() {}
    // The calculator closed; when `accepted` its display is now the text.
    virtual void PopupWindowClosed(bool accepted);

    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;

    std::unique_ptr<TcxCustomCalcEditProperties> m_properties;

private:
    // The line edit's flag := the properties' ReadOnly.
    void AplicaSomenteLeitura();

    bool m_aplicando = false; // the edit sets the line edit's flag itself
    double m_value = 0;
    QVariant m_editValue;
    QPointer<TCalculadora> m_calculadora;
};
