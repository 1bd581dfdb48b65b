#pragma once

#include <QListWidget>
#include <QStringList>

// A plain list of text lines.
class TListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit TListBox(QWidget *parent = nullptr) : QListWidget(parent) {}

    QStringList Items() const;
    void SetItems(const QStringList &items);
};
