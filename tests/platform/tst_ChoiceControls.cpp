/*
 * Checks three choice controls. TRadioGroup keeps an item index from -1 up to the last item, and a
 * value outside that range raises EListError and leaves the old index. It follows a user's click
 * on its buttons, rebuilds its buttons when the items change, and emits Changed both times.
 * TCheckListBox reads and sets checks by index with the same range error and sees a check made on
 * the item directly. TListBox::SetItems replaces its lines rather than adding to them.
 */
#include "EListError.h"
#include "TCheckListBox.h"
#include "TListBox.h"
#include "TRadioGroup.h"
#include "TestRegistry.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

class TestChoiceControls : public QObject
{
    Q_OBJECT
private slots:
    // expected is the index after the call. Rows that raise expect 1, the index set just before,
    // because a refused value leaves the group unchanged.
    void radioGroupIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("raises");
        QTest::addColumn<int>("expected");
        QTest::newRow("first") << 0 << false << 0;
        QTest::newRow("last") << 2 << false << 2;
        QTest::newRow("none") << -1 << false << -1;
        // With three items the last index is 2, so 3 is one past the end.
        QTest::newRow("past the end") << 3 << true << 1;
        // -1 means no selection and is allowed; -2 is below it and is refused.
        QTest::newRow("below none") << -2 << true << 1;
    }
    void radioGroupIndex()
    {
        QFETCH(int, index);
        QFETCH(bool, raises);
        QFETCH(int, expected);
        TRadioGroup group;
        group.SetItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        // Setting the items selects nothing.
        QCOMPARE(group.ItemIndex(), -1);
        // A known earlier index lets a refused value be told apart from a reset to -1.
        group.SetItemIndex(1);
        bool raised = false;
        try {
            group.SetItemIndex(index);
        } catch (const EListError &) {
            raised = true;
        }
        QCOMPARE(raised, raises);
        QCOMPARE(group.ItemIndex(), expected);
    }

    void radioGroupFollowsTheUserAndNewItems()
    {
        TRadioGroup group;
        group.SetItems({QStringLiteral("A"), QStringLiteral("B")});
        QSignalSpy changed(&group, &TRadioGroup::Changed);
        // The group makes one QRadioButton child per item, in item order.
        auto buttons = group.findChildren<QRadioButton *>();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(1)->text(), QStringLiteral("B"));
        // A real click on the button, not SetItemIndex: the group's index must follow the user,
        // and this counts as one Changed.
        buttons.at(1)->click();
        QCOMPARE(group.ItemIndex(), 1);
        QCOMPARE(changed.count(), 1);
        // New items rebuild the buttons (three now) and clear the selection from 1 to -1, and this
        // counts as a second Changed.
        group.SetItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
        QCOMPARE(group.Items(), (QStringList{"X", "Y", "Z"}));
        QCOMPARE(group.findChildren<QRadioButton *>().size(), 3);
        QCOMPARE(group.ItemIndex(), -1);
        QCOMPARE(changed.count(), 2);
    }

    void checkListBoxItems()
    {
        TCheckListBox list;
        list.SetItems({QStringLiteral("Um"), QStringLiteral("Dois"), QStringLiteral("Três")});
        QCOMPARE(list.Items(), (QStringList{"Um", "Dois", "Três"}));
        list.SetChecked(0, true);
        list.SetChecked(2, true);
        // Unchecking an item after checking it leaves it unchecked, so SetChecked sets the state
        // rather than toggling it.
        list.SetChecked(2, false);
        QCOMPARE(list.Checked(0), true);
        QCOMPARE(list.Checked(1), false);
        QCOMPARE(list.Checked(2), false);
        // With three items, index 3 is past the end and -1 is below the start. Both raise, for
        // reading and for writing alike.
        QVERIFY_THROWS_EXCEPTION(EListError, list.Checked(3));
        QVERIFY_THROWS_EXCEPTION(EListError, list.SetChecked(-1, true));
        // The user's click on the box is the same check.
        list.item(1)->setCheckState(Qt::Checked);
        QCOMPARE(list.Checked(1), true);
    }

    void listBoxLines()
    {
        TListBox list;
        list.SetItems({QStringLiteral("a"), QStringLiteral("b")});
        // The second call replaces the list; the earlier "a" and "b" are gone.
        list.SetItems({QStringLiteral("c")});
        QCOMPARE(list.Items(), QStringList{QStringLiteral("c")});
    }
};

OMBRIL_TEST(TestChoiceControls)
#include "tst_ChoiceControls.moc"
