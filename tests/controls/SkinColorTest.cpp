// SPDX-License-Identifier: MIT
// Colour slots: constructor values, ResetColors, and ShiftColor's arithmetic and result codes.
#include "SkinTestSupport.h"

namespace ovrin {
namespace {

using namespace skintest;

// Checks what a button's colour slots hold and how they change. A slot takes its face or text
// colour from the application palette when the button is constructed or ResetColors runs, and a
// later palette change does not reach it, so a test sets the palette first and builds the button
// afterwards. ShiftColor then moves one slot, or returns a code and leaves every slot alone.
class SkinColorTest : public PinnedPaletteTest {};

TEST_F(SkinColorTest, SlotsStartFromTheSystemColoursAndDoNotFollowThem)
{
    CSkinButton button;
    for (const int slot : {SKINCLR_FACE_HOT, SKINCLR_FACE_NORMAL, SKINCLR_FACE_FOCUS})
        EXPECT_EQ(button.GetColor(slot), kFace) << slot;
    for (const int slot : {SKINCLR_TEXT_HOT, SKINCLR_TEXT_NORMAL, SKINCLR_TEXT_FOCUS})
        EXPECT_EQ(button.GetColor(slot), kText) << slot;

    // The button already exists here, so the new palette must stay invisible to it until
    // ResetColors reads the colours again.
    QPalette other = PinnedPalette();
    other.setColor(QPalette::Button, QColor(1, 2, 3));
    other.setColor(QPalette::ButtonText, QColor(4, 5, 6));
    QApplication::setPalette(other);
    EXPECT_EQ(button.GetColor(SKINCLR_FACE_NORMAL), kFace);

    EXPECT_EQ(button.ResetColors(false), SKIN_OK);
    EXPECT_EQ(button.GetColor(SKINCLR_FACE_HOT), SkinRgb(1, 2, 3));
    EXPECT_EQ(button.GetColor(SKINCLR_TEXT_FOCUS), SkinRgb(4, 5, 6));
}

struct ShiftCase {
    COLORREF start;
    short delta;
    COLORREF expected;
};

// The component nearest its limit decides the amount for all three, which keeps the differences
// between them: -255 on (200, 100, 50) is cut to -50, since blue can fall no further. Each case
// needs its own button, built after the palette, so that the slot begins at the start colour.
TEST_F(SkinColorTest, ShiftMovesAllComponentsByTheSameBoundedAmount)
{
    const ShiftCase cases[] = {
        {SkinRgb(236, 233, 216), 30, SkinRgb(255, 252, 235)},   // d = 19, stops at red
        {SkinRgb(192, 192, 192), 30, SkinRgb(222, 222, 222)},
        {SkinRgb(200, 100, 50), -255, SkinRgb(150, 50, 0)},     // stops at blue
        {SkinRgb(200, 100, 50), 0, SkinRgb(200, 100, 50)},
        {SkinRgb(10, 20, 30), -5, SkinRgb(5, 15, 25)},
        {SkinRgb(255, 0, 0), 1, SkinRgb(255, 0, 0)},            // already at the top
        {SkinRgb(0, 128, 255), -1, SkinRgb(0, 128, 255)},       // already at the bottom
        {SkinRgb(0, 0, 0), 255, SkinRgb(255, 255, 255)},
        {SkinRgb(255, 255, 255), -255, SkinRgb(0, 0, 0)},
    };
    for (const ShiftCase& c : cases) {
        QPalette p = PinnedPalette();
        p.setColor(QPalette::Button, Qc(c.start));
        QApplication::setPalette(p);
        CSkinButton button;
        EXPECT_EQ(button.ShiftColor(SKINCLR_FACE_HOT, c.delta, false), SKIN_OK);
        EXPECT_EQ(button.GetColor(SKINCLR_FACE_HOT), c.expected)
            << std::hex << c.start << " by " << std::dec << c.delta;
        EXPECT_EQ(button.GetColor(SKINCLR_FACE_NORMAL), c.start) << "other slots stay";
    }
}

struct CodeCase {
    int slot;
    int delta;
    std::uint32_t code;
};

// Slots 0 to 5 and offsets from -255 to 255 are accepted.
TEST_F(SkinColorTest, ShiftRejectsBadSlotsAndOffsetsWithoutChangingAnything)
{
    const CodeCase cases[] = {
        // The codes as numbers: SKIN_BAD_DELTA is 5, not 4.
        {0, 0, 0},   {5, 255, 0},   {5, -255, 0},
        {6, 0, 3},   {255, 30, 3},  {6, 256, 3},  // the slot is checked first
        {0, 256, 5}, {0, -256, 5},  {2, 32767, 5},
    };
    for (const CodeCase& c : cases) {
        CSkinButton button;
        // A shift by 0 leaves the slot at kText, which the check after a rejected call relies on.
        button.ShiftColor(SKINCLR_TEXT_FOCUS, 0, false);
        const std::uint32_t code =
            button.ShiftColor(static_cast<std::uint8_t>(c.slot), static_cast<short>(c.delta), false);
        EXPECT_EQ(code, c.code) << c.slot << " " << c.delta;
        if (code != SKIN_OK) {
            // Even slots hold face colours, odd ones text colours.
            for (int slot = 0; slot < SKINCLR_COUNT; ++slot)
                EXPECT_EQ(button.GetColor(slot), slot % 2 == 0 ? kFace : kText) << slot;
        }
    }
}

}  // namespace
}  // namespace ovrin
