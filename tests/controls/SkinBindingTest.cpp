// SPDX-License-Identifier: MIT
// Binding to a template control, default-button tracking and the check-state messages.
#include <QDialog>
#include <QTest>

#include "SkinTestSupport.h"

namespace ovrin {
namespace {

using namespace skintest;

// Checks how a button bound from a template control reads its style, and how its default flag and
// check state change afterwards. A table of styles is run first, with a fresh button per row. The
// other tests change the default flag by style message and by focus, and send check messages to
// one button in check mode and one outside it. A button is bound to its parent before anything is
// asked of it.
struct StyleCase {
    std::uint32_t style;
    bool checkMode;
    bool isDefault;
};

TEST(SkinBinding, TemplateStyleDecidesCheckModeAndDefault)
{
    // Check mode follows bit 0x2 of the type, while the default flag needs the whole type to
    // match: 0x09 has bit 0x1 set and is still not a default button, but 0x21 has type 1 and is.
    const StyleCase cases[] = {
        {BS_PUSHBUTTON, false, false},
        {BS_DEFPUSHBUTTON, false, true},
        {BS_CHECKBOX, true, false},
        {BS_AUTOCHECKBOX, true, false},
        {BS_OWNERDRAW, true, false},  // 0x0B has the bit 0x2 set
        {0x06, true, false},          // BS_AUTO3STATE
        {0x04, false, false},         // BS_RADIOBUTTON
        {0x21, false, true},          // a higher bit does not hide the default type
        {0x09, false, false},         // BS_AUTORADIOBUTTON
        {WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, false, true},
    };
    QWidget parent;
    for (const StyleCase& c : cases) {
        SkinProbe button;
        button.Bind(&parent, 7, c.style, QRect(1, 2, 30, 20));
        EXPECT_EQ(button.CheckMode(), c.checkMode) << std::hex << c.style;
        EXPECT_EQ(button.Default(), c.isDefault) << std::hex << c.style;
        // Binding replaces the type bits and keeps the rest, so 0x21 becomes 0x2B. The template's
        // type can no longer be read from the style, which is why check mode and default are asked
        // for separately.
        EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, BS_OWNERDRAW) << std::hex << c.style;
        EXPECT_EQ(button.GetStyle() & ~BS_TYPEMASK, c.style & ~BS_TYPEMASK) << std::hex << c.style;
        EXPECT_EQ(button.parentWidget(), &parent);
        EXPECT_EQ(button.geometry(), QRect(1, 2, 30, 20));
        EXPECT_EQ(button.GetDlgCtrlID(), 7);
        EXPECT_EQ(button.objectName(), QStringLiteral("7"));
    }
}

TEST(SkinBinding, SetStyleTracksTheDefaultButtonAndStaysOwnerDrawn)
{
    QWidget parent;
    SkinProbe button;
    button.Bind(&parent, 1, WS_TABSTOP | BS_PUSHBUTTON, QRect(0, 0, 40, 20));
    EXPECT_EQ(button.OnGetDlgCode(), DLGC_BUTTON | 0x20u);

    EXPECT_EQ(button.OnBmSetStyle(BS_DEFPUSHBUTTON, true), 0u);
    EXPECT_TRUE(button.Default());
    EXPECT_EQ(button.OnGetDlgCode(), DLGC_BUTTON | 0x10u);
    // The requested type shows in the default flag and the dialog code, not in the style, whose
    // type stays owner-drawn.
    EXPECT_EQ(button.GetStyle(), WS_TABSTOP | BS_OWNERDRAW);

    button.OnBmSetStyle(BS_CHECKBOX, false);  // neither push type: the flag stays
    EXPECT_TRUE(button.Default());
    button.OnBmSetStyle(0x8000 | BS_PUSHBUTTON, false);
    EXPECT_FALSE(button.Default());
    // The mask leaves out WS_TABSTOP, which lies above the low 16 bits.
    EXPECT_EQ(button.GetStyle() & 0xFFFF, 0x8000u | BS_OWNERDRAW) << "higher bits of the new style are kept";
}

TEST(SkinBinding, DefaultFollowsTheFocusAmongTheDialogsButtons)
{
    QDialog dialog;
    dialog.resize(200, 100);
    SkinProbe first;
    SkinProbe second;
    first.Bind(&dialog, 1, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, QRect(10, 10, 60, 24));
    second.Bind(&dialog, 2, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, QRect(80, 10, 60, 24));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(first.isDefault());

    second.setFocus(Qt::TabFocusReason);
    // Runs the event loop, so that events caused by the focus change are handled before the flags
    // are read.
    QTest::qWait(20);
    EXPECT_TRUE(second.Default());
    EXPECT_FALSE(first.Default());
    EXPECT_EQ(first.OnGetDlgCode() & 0x30, 0x20u);
    dialog.hide();
}

TEST(SkinBinding, CheckMessagesActOnlyInCheckMode)
{
    QWidget parent;
    SkinProbe box;
    box.Bind(&parent, 3, BS_AUTOCHECKBOX, QRect(0, 0, 40, 20));
    // The order of the rows matters, as each starts from the state the last one left. 2 turns 0
    // into 1, while 3 and 7 turn 1 into 0: values above 1 flip the state. -1 leaves it at 0.
    const std::pair<int, int> checks[] = {{1, 1}, {0, 0}, {2, 1}, {3, 0}, {1, 1}, {7, 0}, {-1, 0}};
    for (const auto& [wParam, state] : checks) {
        EXPECT_EQ(box.OnBmSetCheck(wParam), 0u);
        EXPECT_EQ(box.OnBmGetCheck(), state) << wParam;
    }
    // The state is 0 after the last row, so 5 flips it to 1.
    EXPECT_EQ(box.SetCheckState(5, false), 0u);
    EXPECT_EQ(box.GetCheckState(), 1);

    SkinProbe push;
    push.Bind(&parent, 4, BS_PUSHBUTTON, QRect(0, 0, 40, 20));
    EXPECT_EQ(push.OnBmSetCheck(BST_CHECKED), 0u);
    EXPECT_EQ(push.SetCheckState(1, true), 0u);
    // The calls above return 0 just as they do in check mode, so only the state shows that they
    // had no effect.
    EXPECT_EQ(push.OnBmGetCheck(), 0);
}

}  // namespace
}  // namespace ovrin
