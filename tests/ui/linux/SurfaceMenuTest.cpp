// SPDX-License-Identifier: MIT
// Linux: a menu on the main window's surface stands in for the system menu, with the About item.
// On Windows the item is in the real system menu (tests/ui/windows/desktop).
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>

#include "tests/ui/SetupDialogFixture.h"

namespace ovrin::test {
namespace {

// Opens the main window's surface menu by context-menu event or Shift+F10 and checks its About
// item: the text in both languages, and the modal box it opens. The tests share the fixture's
// dialog; AboutItem() opens the menu, hides it again and hands back the last action for a test to
// read or trigger.
class SurfaceMenuTest : public SetupDialogTest {
protected:
    QAction* AboutItem()
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), m_dialog->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(m_dialog.get(), &event);
        QMenu& menu = *m_dialog->SystemMenu().SurfaceMenu();
        EXPECT_TRUE(menu.isVisible());
        const QList<QAction*> actions = menu.actions();
        // EXPECT, as gtest's ASSERT cannot be used in a function that returns a value; an empty
        // menu is recorded as a failure and gives nullptr.
        EXPECT_FALSE(actions.isEmpty());
        menu.hide();
        return actions.isEmpty() ? nullptr : actions.back();
    }
};

TEST_F(SurfaceMenuTest, HoldsTheAboutItemInBothLanguages)
{
    EXPECT_EQ(AboutItem()->text(), QStringLiteral("关于Tamsk(&A)..."));
    Click(ctl::kEnglish);
    // The item stays Chinese after the switch to English.
    EXPECT_EQ(AboutItem()->text(), QStringLiteral("关于Tamsk(&A)..."));
}

TEST_F(SurfaceMenuTest, ItsAboutItemOpensTheAboutBoxModallyAndItsButtonClosesIt)
{
    bool seen = false;
    // Set before the trigger, which blocks until this handler's click closes the box. A failed
    // ASSERT leaves only the lambda, so seen stays false.
    OnNextModal([&seen](QWidget& modal) {
        EXPECT_EQ(modal.windowTitle(), QStringLiteral("关于 Tamsk"));
        auto* ok = modal.findChild<QPushButton*>(QStringLiteral("3"));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("确定"));
        EXPECT_TRUE(ok->isDefault());
        seen = true;
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    AboutItem()->trigger();  // returns only when the box is closed
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SurfaceMenuTest, ShiftF10OpensItOnAControlWithoutAMenuOfItsOwn)
{
    for (const int id : {ctl::kSetDevice, ctl::kCrPacket}) {
        Item(id)->setFocus();
        QTest::keyClick(Item(id), Qt::Key_F10, Qt::ShiftModifier);
        QMenu& menu = *m_dialog->SystemMenu().SurfaceMenu();
        EXPECT_TRUE(menu.isVisible()) << id;
        ASSERT_EQ(menu.actions().size(), 1);
        EXPECT_EQ(menu.actions().first()->text(), QStringLiteral("关于Tamsk(&A)..."));
        // Closed so that the next control's visibility check proves a new opening.
        menu.close();
    }
}

}  // namespace
}  // namespace ovrin::test
