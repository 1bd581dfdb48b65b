#pragma once

#include "TFieldDataLink.h"

#include <QLineEdit>

#include <functional>

class TDataSource;
class TField;

// The data-aware edit: one field of the current record through a
// TFieldDataLink. Unfocused it shows the field's DisplayText; focused, its
// edit text (Text). Typing puts the dataset into edit state (a dataset or
// field that cannot be modified swallows the keystroke); Esc drops what was
// typed and shows the field again; leaving the control writes the field.
// A write that fails keeps the focus here, all text selected, and the error
// is shown by the application.
//
// Descendants hook the platform's dynamic handlers: DoEnter and DoExit run
// after the control has taken or left the focus, Change after every change
// of the text (typed or set from code), KeyDown and KeyUp before the edit
// sees the key (a key set to 0 goes no further). Every handler runs under
// GuardEvent, so an error in one is shown and never reaches Qt's event loop.
class TDBEdit : public QLineEdit
{
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TDBEdit(QWidget *parent = nullptr);

    TDataSource *DataSource() const { return m_link.DataSource(); }
    void SetDataSource(TDataSource *source) { m_link.SetDataSource(source); }
    const QString &DataField() const { return m_link.FieldName(); }
    void SetDataField(const QString &name) { m_link.SetFieldName(name); }
    TField *Field() const { return m_link.Field(); }
    TFieldDataLink &DataLink() { return m_link; }
    // The control's own read-only flag.
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void SetReadOnly(bool readOnly);
    // What the user does can reach the field: a field is linked and
    // neither the control, the field nor the dataset is read-only.
    bool CanModify() const { return m_link.CanModify(); }

    QString Text() const { return text(); }
    void SetText(const QString &text) { setText(text); }
    // 0 means no limit.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);
    bool Modified() const { return isModified(); }
    void SetModified(bool modified) { setModified(modified); }
    void SelectAll() { selectAll(); }
    // The control holds the focus (between its enter and its exit).
    bool Focused() const { return m_focused; }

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
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;

private:
    // The line edit's read-only flag := not CanModify.
    void AplicaSomenteLeitura();
    // The user changed the text without a key press that started editing:
    // puts the dataset into edit state keeping the new text; false (the
    // field shown again) when the dataset cannot be edited.
    bool ComecaEdicao();
    void TextoMudou();
    void DataChange();
    void UpdateData();
    void SetFocused(bool focused);
    bool IsValidChar(QChar c) const;

    TFieldDataLink m_link;
    bool m_focused = false;
    int m_maxLength = 0;
    bool m_fieldMaxLength = false; // the limit came from a text field's size
    bool m_aplicando = false;      // the control sets the line edit's flag itself
    bool m_editado = false;        // the text change under way is the user's
};
