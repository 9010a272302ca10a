// SPDX-License-Identifier: MIT
// Every control of the main window against template 102, written out here once more so that a
// change to the window's own table shows: its class, rectangle, styles and place in the tab order.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "res/DialogUnits.h"
#include "tests/ui/SetupDialogFixture.h"
#include "ui/SetupTemplate.h"
#include "ui/SwipeTemplate.h"

namespace ovrin::test {
namespace {

using K = ControlKind;
namespace s = style;

// Checks one hand-written list of controls twice: field by field against the table the window is
// built from, then against the live widgets in the open dialog. A failure in the first test alone
// points at the table, and one in the later tests at how widgets are made from it. The order of
// kExpected carries meaning, since the first test compares by index and the tab order test reads
// its stops in sequence. Rectangles are in dialog units and become pixels through DialogBase
// before they are compared with widget geometry.
constexpr unsigned kEdit = s::kSentinelEdit;
constexpr unsigned kLabelRow = s::kGroup | s::kRight | s::kVCentre;  // "SS:", "ES:"
constexpr unsigned kColumnHead = s::kGroup | s::kCentre;             // "TRK1".."TRK3"

// In template order; the swipe check button last, as the window adds it.
const ControlTemplate kExpected[] = {
    {ctl::kDeviceGroup, K::GroupBox, "设备控制", 7, 4, 197, 34, 0},
    {ctl::kFindDevice, K::PushButton, "查找设备", 17, 15, 73, 18, s::kTabStop},
    {ctl::kNone, K::GroupBox, "语言选项(Language option)", 212, 4, 146, 32, 0},
    {ctl::kChinese, K::AutoRadio, "中文(Chinese)", 221, 18, 60, 9, 0},
    {ctl::kEnglish, K::AutoRadio, "English(英文)", 288, 18, 60, 9, 0},
    {ctl::kSentinelGroup, K::GroupBox, "轨道起始符和结束符号", 7, 41, 95, 64, 0},
    {ctl::kNone, K::Static, "SS:", 10, 65, 13, 13, kLabelRow},
    {ctl::kNone, K::Static, "ES:", 10, 82, 13, 13, kLabelRow},
    {ctl::kStart1, K::Edit, "", 24, 65, 15, 13, kEdit},
    {ctl::kEnd1, K::Edit, "", 24, 82, 15, 13, kEdit},
    {ctl::kEnd2, K::Edit, "", 48, 82, 15, 13, kEdit},
    {ctl::kEnd3, K::Edit, "", 72, 82, 15, 13, kEdit},
    {ctl::kStart3, K::Edit, "", 72, 65, 15, 13, kEdit},
    {ctl::kStart2, K::Edit, "", 48, 65, 15, 13, kEdit},
    {ctl::kTrackGroup, K::GroupBox, "输出轨道", 105, 42, 104, 64, 0},
    {ctl::kOutputTrack1, K::AutoCheck, "输出一轨道数据", 112, 56, 80, 9, s::kTabStop},
    {ctl::kOutputTrack2, K::AutoCheck, "输出二轨道数据", 112, 72, 80, 9, s::kTabStop},
    {ctl::kOutputTrack3, K::AutoCheck, "输出三轨道数据", 112, 88, 80, 9, s::kTabStop},
    {ctl::kCrGroup, K::GroupBox, "输出轨道回车CR标志", 212, 42, 148, 64, 0},
    {ctl::kCrTrack1, K::AutoCheck, "一轨数据结束时带回车(CR)", 219, 52, 139, 9, s::kTabStop},
    {ctl::kCrTrack2, K::AutoCheck, "二轨数据结束时带回车(CR)", 219, 63, 139, 9, s::kTabStop},
    {ctl::kCrTrack3, K::AutoCheck, "三轨数据结束时带回车(CR)", 219, 74, 139, 9, s::kTabStop},
    {ctl::kCrPacket, K::AutoCheck, "整包数据结束时带回车(CR)", 219, 90, 139, 9, s::kTabStop},
    {ctl::kNone, K::Static, "TRK1", 21, 56, 21, 8, kColumnHead},
    {ctl::kNone, K::Static, "TRK2", 45, 56, 21, 8, kColumnHead},
    {ctl::kNone, K::Static, "TRK3", 69, 56, 21, 8, kColumnHead},
    {ctl::kSetDevice, K::PushButton, "设置设备", 83, 172, 72, 21, s::kTabStop},
    {ctl::kSetDefault, K::PushButton, "恢复默认设置", 156, 172, 72, 21, s::kTabStop},
    {ctl::kStatusCaption, K::Static, "状态信息", 4, 198, 37, 10, s::kGroup | s::kRight},
    {ctl::kStatus, K::Static, "", 44, 197, 321, 11, s::kGroup | s::kSunken},
    {ctl::kDisconnect, K::PushButton, "断开连接", 100, 15, 73, 18, s::kTabStop},
    {ctl::kGetVersion, K::PushButton, "获取版本", 229, 172, 72, 21, s::kTabStop},
    {ctl::kGuide, K::GroupBox, "使用说明", 7, 109, 353, 61, 0},
    {ctl::kGuide1, K::Static, "首先，插入USB读卡器，并点击\"查找设备\"", 17, 120, 338, 10, s::kGroup},
    {ctl::kNote, K::Static, "注: \"整包数据结束时带回车(CR)\"与\"轨道数据局结束时带回车(CR)\"，不能同时选中", 18,
     147, 334, 21, s::kGroup},
    {ctl::kGuide2, K::Static, "其次，若提示\"检测设备成功\"，便可进行设置刷卡器", 17, 135, 338, 10, s::kGroup},
    {ctl::kSwipeCheck, K::PushButton, "刷卡检测", 303, 172, 57, 21, s::kTabStop},
};

bool operator==(const ControlTemplate& a, const ControlTemplate& b)
{
    return a.id == b.id && a.kind == b.kind && a.caption == b.caption && a.x == b.x && a.y == b.y &&
           a.width == b.width && a.height == b.height && a.styles == b.styles;
}

// Labels failure messages. Controls without an identifier share kNone, so their caption tells them
// apart, as with "SS:" and "ES:".
std::string Name(const ControlTemplate& c)
{
    return c.id != ctl::kNone ? std::to_string(c.id) : std::string(c.caption);
}

// Right is tried before centre, and neither bit means left; without the vertical bit the text sits
// at the top. So kLabelRow gives right and vertically centred, while kColumnHead gives
// horizontally centred and top.
Qt::Alignment ExpectedAlignment(unsigned styles)
{
    const Qt::Alignment horizontal = (styles & s::kRight)    ? Qt::AlignRight
                                     : (styles & s::kCentre) ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
    return horizontal | ((styles & s::kVCentre) ? Qt::AlignVCenter : Qt::AlignTop);
}

class SetupTemplateTest : public SetupDialogTest {
protected:
    // Taken from the dialog's own font, so the expected pixels follow whatever font the test
    // machine supplies.
    DialogBase Base() const { return DialogBase::FromFont(m_dialog->font()); }

    // The widget that stands for a control: by its identifier, or by its caption where it has none.
    QWidget* Widget(const ControlTemplate& c) const
    {
        // The guide's group box carries an object name that is not the plain number, so the
        // numeric lookup below would not find it.
        if (c.id == ctl::kGuide) return m_dialog->findChild<QGroupBox*>(QStringLiteral("1026-frame"));
        const QString caption = QString::fromUtf8(c.caption.data(), static_cast<qsizetype>(c.caption.size()));
        // Direct children only, so the inner parts of a composite widget are not mistaken for a
        // control.
        for (QWidget* widget : m_dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (c.id != ctl::kNone) {
                if (widget->objectName() == QString::number(c.id)) return widget;
                // A numbered control must be found by its number; without this, a widget with the
                // right caption but the wrong number would pass.
                continue;
            }
            // The first match wins, which works because the captions of the controls without an
            // identifier all differ.
            if (auto* label = qobject_cast<QLabel*>(widget); label && label->text() == caption) return widget;
            if (auto* group = qobject_cast<QGroupBox*>(widget); group && group->title() == caption) return widget;
        }
        return nullptr;
    }
};

TEST_F(SetupTemplateTest, TheWindowsTableIsTheTemplate)
{
    // Fatal, because the loop and the last check index kExpected by the size of the window's
    // table. The one extra entry is the swipe button, which the window keeps in a constant of its
    // own.
    ASSERT_EQ(std::size(kExpected), kSetupTemplate.size() + 1);
    for (std::size_t i = 0; i < kSetupTemplate.size(); ++i) {
        EXPECT_TRUE(kSetupTemplate[i] == kExpected[i]) << i << " " << Name(kExpected[i]);
    }
    EXPECT_TRUE(kSwipeButton == kExpected[kSetupTemplate.size()]);
}

TEST_F(SetupTemplateTest, EveryControlHasItsClassRectangleAndStyles)
{
    const DialogBase base = Base();
    for (const ControlTemplate& c : kExpected) {
        const std::string name = Name(c);
        QWidget* widget = Widget(c);
        // Fatal, as the checks below dereference the widget.
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->geometry(), base.ToPixels(c.x, c.y, c.width, c.height)) << name;
        // Asks whether the control would show once the dialog does, so it holds even if the dialog
        // itself is not on screen.
        EXPECT_TRUE(widget->isVisibleTo(m_dialog.get())) << name;
        const bool tabStop = (widget->focusPolicy() & Qt::TabFocus) != 0;
        switch (c.kind) {
        case K::GroupBox: EXPECT_NE(qobject_cast<QGroupBox*>(widget), nullptr) << name; break;
        case K::PushButton:
            EXPECT_NE(qobject_cast<QPushButton*>(widget), nullptr) << name;
            EXPECT_EQ(tabStop, (c.styles & s::kTabStop) != 0) << name;
            break;
        // Focus is left out here: the table gives the radio buttons no tab stop, yet the checked
        // one is a stop. The tab order test covers that.
        case K::AutoRadio: EXPECT_NE(qobject_cast<QRadioButton*>(widget), nullptr) << name; break;
        case K::AutoCheck:
            EXPECT_NE(qobject_cast<QCheckBox*>(widget), nullptr) << name;
            EXPECT_EQ(tabStop, (c.styles & s::kTabStop) != 0) << name;
            break;
        case K::Static: {
            auto* label = qobject_cast<QLabel*>(widget);
            ASSERT_NE(label, nullptr) << name;
            EXPECT_EQ(label->alignment(), ExpectedAlignment(c.styles)) << name;
            // A label with a sunken shadow but no frame shape draws no frame, so both are needed.
            // Comparing with the style bit works both ways: the status line must have the frame
            // and the other labels must not.
            EXPECT_EQ(label->frameShadow() == QFrame::Sunken && label->frameShape() != QFrame::NoFrame,
                      (c.styles & s::kSunken) != 0)
                << name;
            EXPECT_FALSE(tabStop) << name;
            break;
        }
        case K::Edit: {
            auto* edit = qobject_cast<QLineEdit*>(widget);
            ASSERT_NE(edit, nullptr) << name;
            // The mask drops the vertical part, so just the horizontal centring is held to.
            EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << name;
            EXPECT_TRUE(edit->hasFrame()) << name;
            EXPECT_TRUE(tabStop) << name;
            break;
        }
        }
    }
}

// The tab stops in table order; of the language pair only the checked button is one.
TEST_F(SetupTemplateTest, TheTabOrderIsTheTablesOrder)
{
    std::vector<int> expected;
    for (const ControlTemplate& c : kExpected) {
        // The Chinese button has no tab stop style but is the checked one at the start, so it is
        // added by hand. The list thus begins with find device, Chinese, start 1, end 1, and the
        // English button is absent.
        if ((c.styles & s::kTabStop) || c.id == ctl::kChinese) expected.push_back(c.id);
    }
    std::vector<int> chain;
    // The first tab stop of the table, so that both lists begin at the same control.
    QWidget* first = Item(ctl::kFindDevice);
    QWidget* widget = first;
    do {
        // The focus chain also runs through the dialog and through inner widgets, which are not
        // controls of the table.
        if (widget->parentWidget() == m_dialog.get() && (widget->focusPolicy() & Qt::TabFocus)) {
            // A tab stop whose name is not a number enters as 0 and shows up as a mismatch instead
            // of being passed over.
            chain.push_back(widget->objectName().toInt());
        }
        // The focus chain is a ring, so the walk ends when it is back at its start. The test comes
        // after the step because the two pointers are equal at the outset.
        widget = widget->nextInFocusChain();
    } while (widget != first);
    EXPECT_EQ(chain, expected);
}

// The status line lies inside the window with its whole frame, the lower edge included.
TEST_F(SetupTemplateTest, TheStatusLineFrameIsWhollyInsideTheWindow)
{
    QWidget* status = Item(ctl::kStatus);
    EXPECT_TRUE(m_dialog->rect().contains(status->geometry()));
    // QRect::bottom() is the last row inside the rectangle, so a height of 300 allows 298 at most:
    // one row of the window stays free below the frame.
    EXPECT_LT(status->geometry().bottom(), m_dialog->height() - 1);
}

}  // namespace
}  // namespace ovrin::test
