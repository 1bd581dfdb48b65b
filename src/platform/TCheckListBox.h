#pragma once

#include <QListWidget>
#include <QStringList>

// A list whose every item carries a check box of its own.
class TCheckListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget *parent = nullptr) : QListWidget(parent) {}

    QStringList Items() const;
    // Replaces the items, all unchecked.
    void SetItems(const QStringList &items);
    // A position outside the items raises EListError.
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);

private:
    QListWidgetItem *Item(int index) const;
};
