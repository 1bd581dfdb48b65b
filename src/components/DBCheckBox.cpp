/*
 * Binds a check box to one field through its data link. The link's data-change callback turns the
 * field's text into a check state, and its update callback turns the state back into text or a
 * null. A user toggle goes through nextCheckState, which asks the link to edit before the state
 * moves, so a link that refuses leaves the box as the field says.
 */
#include "DBCheckBox.h"

#include "TApplication.h"
#include "TField.h"

TDBCheckBox::TDBCheckBox(QWidget *parent) : QCheckBox(parent), m_link(this)
{
    m_link.OnDataChange = [this] { DataChange(); };
    m_link.OnUpdateData = [this] { UpdateData(); };
}

TDBCheckBox::~TDBCheckBox()
{
    // The link is a member and outlives this body, so its callbacks, which capture this box, are
    // emptied first.
    m_link.OnDataChange = nullptr;
    m_link.OnUpdateData = nullptr;
}

void TDBCheckBox::DataChange()
{
    const TField *f = m_link.Field();
    Qt::CheckState estado = Qt::Unchecked;
    if (f && !f->IsNull()) {
        const QString v = f->AsString();
        // Case is ignored: with ValueChecked "True", a field holding "TRUE" checks the box. A text
        // matching neither value grays it only with AllowGrayed, and otherwise it stays unchecked.
        if (v.compare(ValueChecked, Qt::CaseInsensitive) == 0)
            estado = Qt::Checked;
        else if (v.compare(ValueUnchecked, Qt::CaseInsensitive) != 0 && AllowGrayed())
            estado = Qt::PartiallyChecked;
    } else if (f && AllowGrayed()) {
        // A null field is grayed only with AllowGrayed; with no field at all the box is unchecked.
        estado = Qt::PartiallyChecked;
    }
    setCheckState(estado);
}

void TDBCheckBox::nextCheckState()
{
    // A dataset that refuses to edit shows its error here.
    GuardEvent([this] {
        // Returning before the base call keeps the old state, which is how a missing field or a
        // refused edit blocks clicks and Space alike.
        if (!m_link.Field() || !m_link.Edit())
            return;
        QCheckBox::nextCheckState();
        // Marking the link modified before UpdateRecord lets the new state reach the field through
        // the OnUpdateData callback set in the constructor.
        m_link.Modified();
        m_link.UpdateRecord();
    });
}

void TDBCheckBox::UpdateData()
{
    TField *f = m_link.Field();
    if (!f)
        return;
    switch (checkState()) {
    case Qt::Checked:
        f->SetAsString(ValueChecked);
        break;
    case Qt::Unchecked:
        f->SetAsString(ValueUnchecked);
        break;
    // PartiallyChecked, the only state left, writes a null.
    default:
        f->Clear();
        break;
    }
}
