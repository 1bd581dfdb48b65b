#include "TRadioGroup.h"

#include "EListError.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(QWidget *parent) : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    new QVBoxLayout(this);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit Changed();
    });
}

void TRadioGroup::SetItems(const QStringList &items)
{
    const bool hadChoice = ItemIndex() >= 0;
    // The buttons are this box's children; a destroyed button leaves the group.
    qDeleteAll(m_group->buttons());
    m_items = items;
    for (int i = 0; i < m_items.size(); ++i) {
        auto *button = new QRadioButton(m_items.at(i), this);
        m_group->addButton(button, i);
        layout()->addWidget(button);
    }
    if (hadChoice)
        emit Changed();
}

int TRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index < -1 || index >= m_items.size())
        throw EListError::IndexOutOfBounds(index);
    if (index == ItemIndex())
        return;
    if (index == -1) {
        // An exclusive group never lets the last checked button go.
        m_group->setExclusive(false);
        m_group->checkedButton()->setChecked(false);
        m_group->setExclusive(true);
        emit Changed();
        return;
    }
    m_group->button(index)->setChecked(true);
}
