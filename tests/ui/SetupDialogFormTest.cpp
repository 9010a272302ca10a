// SPDX-License-Identifier: MIT
// The output-format form: its start state, the sentinel edits, the exclusive CR options and the
// factory format, driven through real clicks and keys.
#include <QRadioButton>

#include "tests/ui/SetupDialogFixture.h"

namespace ovrin::test {
namespace {

struct BoxState {
    int id;
    bool checked;
    bool enabled;
};

class SetupFormTest : public SetupDialogTest {
protected:
    // The form as it stands right after start and after Set default format.
    void ExpectFactory()
    {
        EXPECT_EQ(Edit(ctl::kStart1)->text(), QStringLiteral("%"));
        EXPECT_EQ(Edit(ctl::kEnd1)->text(), QStringLiteral("?"));
        EXPECT_EQ(Edit(ctl::kStart2)->text(), QStringLiteral(";"));
        EXPECT_EQ(Edit(ctl::kEnd2)->text(), QStringLiteral("?"));
        EXPECT_EQ(Edit(ctl::kStart3)->text(), QStringLiteral("+"));
        EXPECT_EQ(Edit(ctl::kEnd3)->text(), QStringLiteral("?"));
        const BoxState expected[] = {
            {ctl::kOutputTrack1, true, true}, {ctl::kOutputTrack2, true, true}, {ctl::kOutputTrack3, true, true},
            {ctl::kCrTrack1, false, false},   {ctl::kCrTrack2, false, false},   {ctl::kCrTrack3, false, false},
            {ctl::kCrPacket, true, true},
        };
        for (const BoxState& box : expected) {
            EXPECT_EQ(Checked(box.id), box.checked) << "control " << box.id;
            EXPECT_EQ(Enabled(box.id), box.enabled) << "control " << box.id;
        }
    }

    void ExpectCr(bool t1, bool t2, bool t3, bool packet, bool packetEnabled, bool tracksEnabled)
    {
        EXPECT_EQ(Checked(ctl::kCrTrack1), t1);
        EXPECT_EQ(Checked(ctl::kCrTrack2), t2);
        EXPECT_EQ(Checked(ctl::kCrTrack3), t3);
        EXPECT_EQ(Checked(ctl::kCrPacket), packet);
        EXPECT_EQ(Enabled(ctl::kCrPacket), packetEnabled);
        for (const int id : {ctl::kCrTrack1, ctl::kCrTrack2, ctl::kCrTrack3}) {
            EXPECT_EQ(Enabled(id), tracksEnabled) << "control " << id;
        }
    }
};

TEST_F(SetupFormTest, StartsAtTheFactoryFormatInChineseWithAnEmptyStatusLine)
{
    ExpectFactory();
    EXPECT_TRUE(Checked(ctl::kChinese));
    EXPECT_FALSE(Checked(ctl::kEnglish));
    EXPECT_EQ(Button(ctl::kFindDevice)->text(), QStringLiteral("查找设备"));
    EXPECT_TRUE(Status().isEmpty());
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Ovrin系列设置程序"));
    EXPECT_FALSE(m_dialog->IsConnected());
    EXPECT_EQ(m_transport->OpenCount(), 0);
}

TEST_F(SetupFormTest, SentinelEditsHoldOneCharacter)
{
    QLineEdit* edit = Edit(ctl::kStart1);
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("ab"));
    EXPECT_EQ(edit->text(), QStringLiteral("%"));  // a second character cannot be typed

    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("xy"));
    EXPECT_EQ(edit->text(), QStringLiteral("x"));  // typing over the selection replaces it

    edit->clear();
    edit->insert(QStringLiteral("中文"));  // as a paste arrives
    EXPECT_EQ(edit->text(), QStringLiteral("中"));

    // What one character of code page 936 cannot stand for is refused.
    for (const QString& refused : {QString::fromUcs4(U"\U0001F600"), QStringLiteral("\t"), QStringLiteral("\n")}) {
        edit->setText(QStringLiteral("%"));
        edit->selectAll();
        edit->insert(refused);
        EXPECT_EQ(edit->text(), QStringLiteral("%")) << refused.toStdString();
    }
}

TEST_F(SetupFormTest, UncheckingThePacketCrEnablesTheTrackBoxesUnchecked)
{
    Click(ctl::kCrPacket);
    ExpectCr(false, false, false, false, true, true);
}

TEST_F(SetupFormTest, TrackCrBoxesGreyThePacketBoxUntilNoneIsChecked)
{
    Click(ctl::kCrPacket);
    Click(ctl::kCrTrack2);
    ExpectCr(false, true, false, false, false, true);
    Click(ctl::kCrTrack3);
    Click(ctl::kCrTrack2);
    ExpectCr(false, false, true, false, false, true);
    Click(ctl::kCrTrack3);
    ExpectCr(false, false, false, false, true, true);  // 1017 comes back enabled, still unchecked

    // No CR at all is a state of its own, and it holds.
    const FormatSettings format = m_dialog->ReadForm();
    EXPECT_FALSE(format.crAfterPacket);
    EXPECT_EQ(format.crAfterTrack, (std::array<bool, 3>{false, false, false}));

    // Checking the packet box again clears and greys the track boxes.
    Click(ctl::kCrTrack1);
    Click(ctl::kCrTrack1);
    Click(ctl::kCrPacket);
    ExpectCr(false, false, false, true, true, false);
}

TEST_F(SetupFormTest, GreyedBoxesIgnoreClicksAndTheSpaceBarIsAClick)
{
    Click(ctl::kCrTrack1);  // greyed while 1017 is checked
    ExpectCr(false, false, false, true, true, false);

    Button(ctl::kCrPacket)->setFocus();
    QTest::keyClick(Button(ctl::kCrPacket), Qt::Key_Space);
    ExpectCr(false, false, false, false, true, true);
}

TEST_F(SetupFormTest, CheckStatesSetFromCodeRunNoHandler)
{
    Click(ctl::kCrPacket);
    Button(ctl::kCrTrack1)->setChecked(true);
    EXPECT_TRUE(Enabled(ctl::kCrPacket));  // only a click greys it
}

TEST_F(SetupFormTest, SetDefaultFormatRestoresTheStartStateAndKeepsTheLanguage)
{
    Click(ctl::kEnglish);
    Click(ctl::kCrPacket);
    Click(ctl::kCrTrack1);
    Click(ctl::kCrTrack3);
    Click(ctl::kOutputTrack2);
    Edit(ctl::kStart1)->setText(QStringLiteral("A"));
    Edit(ctl::kEnd3)->clear();
    const QString title = m_dialog->windowTitle();

    Click(ctl::kSetDefault);
    ExpectFactory();
    EXPECT_EQ(m_dialog->windowTitle(), title);
    EXPECT_EQ(Button(ctl::kSetDefault)->text(), QStringLiteral("Set default format"));
    EXPECT_TRUE(Checked(ctl::kEnglish));
    EXPECT_EQ(Status(), QStringLiteral("No device connected!"));  // Set Device ran, not connected
}

TEST_F(SetupFormTest, TheFormIsReadIntoTheFormatEachTime)
{
    Click(ctl::kCrPacket);
    Click(ctl::kCrTrack1);
    Click(ctl::kCrTrack2);
    Click(ctl::kOutputTrack1);
    Edit(ctl::kStart1)->clear();
    Edit(ctl::kEnd1)->setText(QStringLiteral("中"));  // D6 D0 in code page 936: the lead byte
    Edit(ctl::kStart2)->setText(QStringLiteral("ก"));  // not in code page 936
    Edit(ctl::kEnd2)->setText(QStringLiteral("A"));

    FormatSettings expected;
    expected.startSentinel = {std::nullopt, std::uint8_t{0x3F}, std::uint8_t{'+'}};
    expected.endSentinel = {std::uint8_t{0xD6}, std::uint8_t{'A'}, std::uint8_t{'?'}};
    expected.outputTrack = {false, true, true};
    expected.crAfterTrack = {true, true, false};
    expected.crAfterPacket = false;
    EXPECT_EQ(m_dialog->ReadForm(), expected);
}

// What Set Device sends is what the form holds, byte for byte.
TEST_F(SetupFormTest, SetDeviceSendsTheFormAsItsFrame)
{
    Click(ctl::kFindDevice);
    Click(ctl::kSetDevice);
    using Frame = std::array<std::uint8_t, 12>;
    EXPECT_EQ(m_transport->LastAcceptedFrame(),
              (Frame{0x00, 0x02, 0x30, 0x25, 0x3F, 0x3B, 0x3F, 0x2B, 0x3F, 0x37, 0x38, 0x03}));

    for (const int id : {ctl::kStart1, ctl::kEnd1, ctl::kStart2, ctl::kEnd2, ctl::kStart3, ctl::kEnd3}) {
        Edit(id)->clear();
    }
    Click(ctl::kCrPacket);
    Click(ctl::kCrTrack3);
    Click(ctl::kOutputTrack1);
    Click(ctl::kSetDevice);
    EXPECT_EQ(m_transport->LastAcceptedFrame(),
              (Frame{0x00, 0x02, 0x30, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x36, 0x31, 0x03}));
}

}  // namespace
// Enter presses only the push button that has the focus: in an edit or on a radio button it sends
// nothing to the reader.
TEST_F(SetupFormTest, EnterPressesOnlyTheFocusedPushButton)
{
    m_dialog->OnFindDevice();  // connected, so a pressed button would write
    m_boxes.clear();
    const int writes = m_transport->WriteCount();
    const QString status = Status();
    for (QWidget* widget : {static_cast<QWidget*>(Edit(ctl::kStart1)), static_cast<QWidget*>(Button(ctl::kEnglish))}) {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
        QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
    }
    EXPECT_EQ(m_transport->WriteCount(), writes);
    EXPECT_EQ(Status(), status);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(m_dialog->isVisible());

    Button(ctl::kGetVersion)->setFocus();
    QTest::keyClick(Button(ctl::kGetVersion), Qt::Key_Return);
    EXPECT_EQ(m_transport->WriteCount(), writes + 1);
}

}  // namespace ovrin::test
