#pragma once

#include <QComboBox>
#include <QString>

#include <functional>

// A month and year typed or picked, "mm/yyyy" (05/2024), on an editable
// combo box. A click in it opens the month picker under it (above it near
// the bottom of its screen, moved left near the right edge); leaving it
// warns when the text is no valid month and year, and keeps the text.
class TCustomMesAnoEdit : public QComboBox
{
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TCustomMesAnoEdit(QWidget *parent = nullptr);

    QString Text() const { return currentText(); }
    void SetText(const QString &text) { setEditText(text); }
    QStringList Items() const;
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }
    // 0 or 256 and above mean 255.
    int MaxLength() const;
    void SetMaxLength(int length);
    int SelStart() const;
    int SelLength() const;
    QString SelText() const;
    bool DroppedDown() const { return m_droppedDown; }
    // Empties the text and the items.
    void Clear();
    void SelectAll();

    // "mm/yyyy" of a date written under the format settings.
    static QString DataParaTexto(const QString &data);
    // Warns, keeping the text, when it is no valid month and year.
    void ValidaMesAno();
    // The picker between the control's screen corners; true when a month
    // was chosen.
    bool MostraCalendario(const QPoint &topLeft, const QPoint &bottomRight);

    TNotifyEvent OnChange, OnClick, OnDropDown;

protected:
    virtual void Change();
    virtual void DropDown();
    // The left button went down on the control (its text or its button).
    void LeftButtonDown();

    void mousePressEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showPopup() override;
    void hidePopup() override;

private:
    bool CalMesAtivo = false;
    bool m_droppedDown = false;
    int m_maxLength = 0;
};

// The month/year edit as forms place it.
class TMesAnoEdit : public TCustomMesAnoEdit
{
    Q_OBJECT
public:
    explicit TMesAnoEdit(QWidget *parent = nullptr) : TCustomMesAnoEdit(parent) {}
};
