#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A titled box of mutually exclusive choices, one radio button per item.
// ItemIndex is the checked button's position, -1 when none is checked
// (a fresh group, or one whose items were replaced).
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    QStringList Items() const { return m_items; }
    // Replaces the buttons; no item is checked afterwards.
    void SetItems(const QStringList &items);
    int ItemIndex() const;
    // -1 unchecks every button; any other position outside the items raises
    // EListError and leaves the choice as it was.
    void SetItemIndex(int index);

signals:
    // The checked item changed, by the user or from code.
    void Changed();

private:
    QStringList m_items;
    QButtonGroup *m_group;
};
