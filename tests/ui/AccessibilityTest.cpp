// SPDX-License-Identifier: MIT
// The windows as a screen reader and voice control reach them: names in both languages, the
// accessible actions running the same handlers as a click, the status line's announcement, and
// the keyboard's way to every control.
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>

#include "tests/ui/SetupDialogFixture.h"
#include "ui/IntroDialog.h"
#include "ui/Language.h"
#include "ui/SwipeTemplate.h"

namespace ovrin::test {
namespace {

QAccessibleInterface* Accessible(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(iface, nullptr) << widget->objectName().toStdString();
    return iface;
}

QString Name(QWidget* widget)
{
    return Accessible(widget)->text(QAccessible::Name);
}

void DoAction(QWidget* widget, const QString& action)
{
    QAccessibleActionInterface* actions = Accessible(widget)->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(action);
}

class AccessibilityTest : public SetupDialogTest {
protected:
    QWidget* GuideFrame() const { return m_dialog->findChild<QGroupBox*>(QStringLiteral("%1-frame").arg(ctl::kGuide)); }
};

struct NamedControl {
    int id;
    const char* chinese;
    const char* english;
};

TEST_F(AccessibilityTest, ControlsWithoutACaptionAreNamedInTheCurrentLanguage)
{
    const NamedControl table[] = {
        {ctl::kStart1, "一轨起始符(SS)", "Track 1 start sentinel (SS)"},
        {ctl::kEnd1, "一轨结束符(ES)", "Track 1 end sentinel (ES)"},
        {ctl::kStart2, "二轨起始符(SS)", "Track 2 start sentinel (SS)"},
        {ctl::kEnd2, "二轨结束符(ES)", "Track 2 end sentinel (ES)"},
        {ctl::kStart3, "三轨起始符(SS)", "Track 3 start sentinel (SS)"},
        {ctl::kEnd3, "三轨结束符(ES)", "Track 3 end sentinel (ES)"},
        {ctl::kStatus, "状态信息", "Status"},
    };
    for (const bool english : {false, true}) {
        Click(english ? ctl::kEnglish : ctl::kChinese);
        for (const NamedControl& control : table) {
            EXPECT_EQ(Name(Item(control.id)), QString::fromUtf8(english ? control.english : control.chinese))
                << control.id;
        }
        EXPECT_EQ(Name(GuideFrame()), english ? QStringLiteral("Specification") : QStringLiteral("使用说明"));
        EXPECT_EQ(Accessible(Edit(ctl::kEnd3))->text(QAccessible::Description),
                  english ? QStringLiteral("One character; empty for none") : QStringLiteral("一个字符，留空为无"));
        EXPECT_EQ(Name(Item(ctl::kCrTrack3)), Button(ctl::kCrTrack3)->text());  // captioned controls keep theirs
    }
}

// Voice control and screen readers toggle a box through its accessible action, not a click.
TEST_F(AccessibilityTest, TheToggleActionRunsTheFormRulesAndTheLanguageSwitch)
{
    QAccessibleInterface* packet = Accessible(Button(ctl::kCrPacket));
    EXPECT_EQ(packet->role(), QAccessible::CheckBox);
    EXPECT_TRUE(packet->state().checked);
    ASSERT_TRUE(packet->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    EXPECT_FALSE(Accessible(Button(ctl::kCrTrack1))
                     ->actionInterface()
                     ->actionNames()
                     .contains(QAccessibleActionInterface::toggleAction()));  // greyed: nothing to do

    const QString toggle = QAccessibleActionInterface::toggleAction();
    DoAction(Button(ctl::kCrTrack1), toggle);  // greyed: refused
    EXPECT_FALSE(Checked(ctl::kCrTrack1));
    DoAction(Button(ctl::kCrPacket), toggle);
    EXPECT_FALSE(Checked(ctl::kCrPacket));
    EXPECT_TRUE(Enabled(ctl::kCrTrack1) && Enabled(ctl::kCrTrack2) && Enabled(ctl::kCrTrack3));
    DoAction(Button(ctl::kCrTrack2), toggle);
    EXPECT_TRUE(Checked(ctl::kCrTrack2));
    EXPECT_FALSE(Enabled(ctl::kCrPacket));
    EXPECT_FALSE(packet->state().checked);

    QAccessibleInterface* english = Accessible(Button(ctl::kEnglish));
    EXPECT_EQ(english->role(), QAccessible::RadioButton);
    DoAction(Button(ctl::kEnglish), toggle);
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Ovrin series demo"));
    EXPECT_TRUE(english->state().checked);
    EXPECT_EQ(Button(ctl::kFindDevice)->text(), QStringLiteral("Find Device"));
    DoAction(Button(ctl::kEnglish), toggle);  // the checked one stays checked, as a click leaves it
    EXPECT_TRUE(Checked(ctl::kEnglish));
    DoAction(Button(ctl::kChinese), toggle);
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Ovrin系列设置程序"));
    EXPECT_EQ(Button(ctl::kFindDevice)->text(), QStringLiteral("查找设备"));
}

TEST_F(AccessibilityTest, ThePressActionRunsTheButtonsCommand)
{
    QSignalSpy clicked(Button(ctl::kFindDevice), &QAbstractButton::clicked);
    DoAction(Button(ctl::kFindDevice), QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(clicked.count() > 0 || clicked.wait());
    EXPECT_TRUE(m_dialog->IsConnected());
    EXPECT_EQ(Status(), QStringLiteral("SIM-V1.2"));
}

// Orca speaks a notification's name and description as it shows (the window sends that event
// with each new text; offscreen, Qt delivers no accessibility events, so the run under Orca checks
// it); a label's changes it passes over.
TEST_F(AccessibilityTest, TheStatusLineIsANotificationThatCarriesItsText)
{
    Click(ctl::kSetDevice);  // no reader: the outcome shows only on the status line
    QAccessibleInterface* status = Accessible(Item(ctl::kStatus));
    EXPECT_EQ(status->role(), QAccessible::Notification);
    EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("状态信息"));
    EXPECT_EQ(status->text(QAccessible::Description), QStringLiteral("设备尚未连接!"));
    Click(ctl::kEnglish);
    EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("Status"));
    EXPECT_EQ(status->text(QAccessible::Description), QStringLiteral("设备尚未连接!"));  // as it was written
}

TEST_F(AccessibilityTest, TabReachesTheCheckedLanguageAndArrowsSwitchIt)
{
    m_dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    QTest::keyClick(Button(ctl::kFindDevice), Qt::Key_Tab);
    ASSERT_EQ(m_dialog->focusWidget(), Item(ctl::kChinese));
    QTest::keyClick(Button(ctl::kChinese), Qt::Key_Right);
    EXPECT_EQ(m_dialog->focusWidget(), Item(ctl::kEnglish));
    EXPECT_TRUE(Checked(ctl::kEnglish));
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Ovrin series demo"));
    EXPECT_EQ(Button(ctl::kFindDevice)->text(), QStringLiteral("Find Device"));
    QTest::keyClick(Button(ctl::kEnglish), Qt::Key_Tab);
    EXPECT_EQ(m_dialog->focusWidget(), Item(ctl::kStart1));
    QTest::keyClick(Edit(ctl::kStart1), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(m_dialog->focusWidget(), Item(ctl::kEnglish));
}

// Enter presses only the focused button, so none may look like the default: each push button's
// frame is drawn as a plain button's, except the focused one, whose focus shows from the start.
TEST_F(AccessibilityTest, NoPushButtonIsDrawnAsTheDefaultAndFocusShows)
{
    const auto framePixels = [](QWidget* widget) {
        const QImage image = widget->grab().toImage();
        return std::vector<QRgb>{image.pixel(widget->width() / 2, 0), image.pixel(0, widget->height() / 2),
                                 image.pixel(widget->width() / 2, widget->height() - 1)};
    };
    const auto plainPixels = [&](QWidget* like) {
        QWidget host;
        QPushButton plain(&host);
        plain.setFont(like->font());
        plain.resize(like->size());
        return framePixels(&plain);
    };
    const int buttons[] = {ctl::kFindDevice, ctl::kDisconnect, ctl::kSetDevice, ctl::kSetDefault, ctl::kGetVersion,
                           ctl::kSwipeCheck};
    EXPECT_NE(framePixels(Item(ctl::kFindDevice)), plainPixels(Item(ctl::kFindDevice)));  // focused at start
    for (const int focus : {ctl::kStart1, ctl::kCrPacket, ctl::kGetVersion}) {
        Item(focus)->setFocus();
        for (const int id : buttons) {
            if (id == focus) continue;
            EXPECT_EQ(framePixels(Item(id)), plainPixels(Item(id))) << id << " with focus on " << focus;
        }
    }
}

TEST(IntroAccessibility, TheScreenAndItsImageButtonsHaveNames)
{
    g_bEnglish = 0;
    CIntroDialog intro;
    EXPECT_EQ(Name(&intro), QStringLiteral("Ovrin系列设置程序"));
    EXPECT_EQ(Name(&intro.EnterButton()), QStringLiteral("进入"));
    EXPECT_EQ(Name(&intro.CloseButton()), QStringLiteral("关闭"));
    EXPECT_EQ(Accessible(&intro.CloseButton())->text(QAccessible::Description), QStringLiteral("退出程序"));
}

}  // namespace
}  // namespace ovrin::test
