// SPDX-License-Identifier: MIT
// Bad input on the form of the real window, offscreen: what a paste or a keystroke leaves in a
// sentinel edit, and the one byte that then goes to the reader for it; and a version text whose
// bytes are not code page 936.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QGuiApplication>
#include <QKeySequence>

#include "FaultyReader.h"
#include "WindowRig.h"
#include "reader/Protocol.h"
#include "reader/SimulatedReader.h"

namespace ovrin::faults {
namespace {

struct PasteCase {
    const char* name;
    const char32_t* pasted;
    const char32_t* shown;  // what the edit holds afterwards
    std::uint8_t sent;      // the sentinel byte in the frame
};

void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.name; }

// The edit starts at the factory "%"; all of it is selected, so a paste replaces it.
const PasteCase kPastes[] = {
    // Code page 936 has no Hangul: the character stays on the form and goes out as '?'.
    {"ACharacterCodePage936CannotHold", U"한", U"한", 0x3F},
    {"AnotherOne", U"ก", U"ก", 0x3F},
    {"TheEuroSign", U"€", U"€", 0x80},
    // The edit keeps the first character of a longer text.
    {"AMultiCharacterString", U"ABC", U"A", 'A'},
    {"AMultiCharacterChineseString", U"中文", U"中", 0xD6},
    // A double-width character is two bytes in code page 936: its lead byte goes out.
    {"ADoubleWidthCharacter", U"％", U"％", 0xA3},
    {"ADoubleWidthLetter", U"Ｙ", U"Ｙ", 0xA3},
    // What one character of the code page cannot stand for is refused: the edit keeps its text.
    {"ACharacterOutsideTheBasicPlane", U"😀", U"%", '%'},
    {"AControlCharacter", U"\t", U"%", '%'},
};

class PasteIntoASentinel : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteIntoASentinel, LeavesOneDefinedByteForTheReader)
{
    const PasteCase& c = GetParam();
    SimulatedTransport transport({});
    WindowRig window(transport);
    QLineEdit* edit = window.Edit(ctl::kStart1);
    edit->setFocus();
    edit->selectAll();
    QGuiApplication::clipboard()->setText(QString::fromUcs4(c.pasted));
    QTest::keySequence(edit, QKeySequence::Paste);
    EXPECT_EQ(edit->text(), QString::fromUcs4(c.shown));

    window.Click(ctl::kFindDevice);
    window.Click(ctl::kSetDevice);
    EXPECT_EQ(window.Status(), QStringLiteral("设置命令成功"));
    const auto frame = transport.LastAcceptedFrame();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ((*frame)[3], c.sent);
    // The rest of the frame is the factory format's.
    EXPECT_EQ((*frame)[4], '?');
    EXPECT_EQ((*frame)[5], ';');
}

INSTANTIATE_TEST_SUITE_P(Form, PasteIntoASentinel, ::testing::ValuesIn(kPastes),
                         [](const auto& info) { return std::string(info.param.name); });

// Typed rather than pasted, as an input method commits it: a double-width character takes the
// edit's one place, and a further keystroke is refused.
TEST(TypeIntoASentinel, ADoubleWidthCharacterTakesTheOnePlace)
{
    SimulatedTransport transport({});
    WindowRig window(transport);
    QLineEdit* edit = window.Edit(ctl::kEnd3);
    edit->setFocus();
    edit->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUcs4(U"？"));
    QApplication::sendEvent(edit, &commit);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(edit->text(), QString::fromUcs4(U"？"));
    EXPECT_EQ(window.Dialog().ReadForm().endSentinel[2], std::uint8_t{0xA3});
}

// The reader's version text in bytes that are not code page 936: each bad byte shows as U+FFFD,
// on the status line and in the box, and the good ones around it as they are.
TEST(VersionText, BytesThatAreNotCodePage936ShowAsReplacementCharacters)
{
    ReaderScript script;
    script.replies = [](std::span<const std::uint8_t>, int) {
        Bytes reply = {kFrameStart, kCommandVersion, 'V', 0x81, 0x20, 0xFF, 0xD6, 0xD0, 0xFE, '1', kFrameEnd};
        reply.resize(64, 0x00);
        return std::vector<Bytes>{reply};
    };
    FaultyReader reader(script);
    const auto transport = reader.Transport();
    WindowRig window(*transport);
    window.Click(ctl::kFindDevice);

    // 0x81 needs a trail byte and 0x20 is none; 0xFF leads nothing; D6 D0 is 中; FE '1' is no pair.
    const QString expected = QString::fromUcs4(U"V\uFFFD \uFFFD中\uFFFD1");
    EXPECT_EQ(window.Status(), expected);
    ASSERT_EQ(window.boxes.size(), 1U);
    EXPECT_EQ(window.boxes[0].text, expected);
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Information"));
}

}  // namespace
}  // namespace ovrin::faults
