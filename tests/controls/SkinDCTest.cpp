// SPDX-License-Identifier: MIT
// The drawing surface's primitives, whose exact pixels the buttons' drawing relies on.
#include <QFontMetrics>

#include <string>

#include "SkinTestSupport.h"

namespace ovrin {
namespace {

using namespace skintest;

// Draws on small one-colour images through a CSkinDC and reads single pixels back, so a primitive
// that is off by one pixel fails. The surface is bound to its image when constructed, and pens,
// brushes, colours and modes have to be chosen before the call that uses them. Rectangles are half
// open throughout: the right and bottom coordinates lie one past the last pixel drawn. The two
// colours here differ in each component, so ground and ink cannot be confused.
constexpr COLORREF kBack = SkinRgb(10, 10, 10);
constexpr COLORREF kInk = SkinRgb(200, 50, 60);

struct LineCase {
    QPoint from;
    QPoint to;
    // Empty when start and end coincide, because then even the start pixel is left out.
    std::vector<QPoint> covered;
};

TEST(SkinDC, ALineCoversItsStartAndStopsOneShortOfItsEnd)
{
    const LineCase cases[] = {
        {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{3, 5}, {3, 2}, {{3, 5}, {3, 4}, {3, 3}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{4, 4}, {4, 4}, {}},
    };
    // The ink is counted over the whole image and then each listed pixel is checked; together
    // these prove that exactly the listed pixels were drawn, with none astray.
    for (const LineCase& c : cases) {
        QImage image = Solid(8, 8, kBack);
        CSkinDC dc(image, QFont());
        dc.SelectPen(kInk);
        dc.MoveTo(c.from.x(), c.from.y());
        dc.LineTo(c.to.x(), c.to.y());
        int inked = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                inked += PixelAt(image, x, y) == kInk ? 1 : 0;
        EXPECT_EQ(inked, static_cast<int>(c.covered.size())) << c.from.x() << "," << c.from.y();
        for (const QPoint p : c.covered)
            EXPECT_EQ(PixelAt(image, p.x(), p.y()), kInk) << p.x() << "," << p.y();
        EXPECT_EQ(PixelAt(image, c.to.x(), c.to.y()), kBack) << "the end point stays";
    }
}

// The rectangle is 6 x 5, so its last column is 5 and its last row is 4. The first colour ends at
// (4, 0) and (0, 3); the second takes all of the right column and bottom row, including the two
// corners where the colours meet.
TEST(SkinDC, Draw3dRectGivesTheTopLeftToTheFirstColourAndTheCornersToTheSecond)
{
    QImage image = Solid(6, 5, kBack);
    CSkinDC dc(image, QFont());
    dc.Draw3dRect({0, 0, 6, 5}, SkinRgb(1, 1, 1), SkinRgb(2, 2, 2));
    EXPECT_EQ(PixelAt(image, 0, 0), SkinRgb(1, 1, 1));
    EXPECT_EQ(PixelAt(image, 4, 0), SkinRgb(1, 1, 1));
    EXPECT_EQ(PixelAt(image, 0, 3), SkinRgb(1, 1, 1));
    EXPECT_EQ(PixelAt(image, 5, 0), SkinRgb(2, 2, 2));
    EXPECT_EQ(PixelAt(image, 0, 4), SkinRgb(2, 2, 2));
    EXPECT_EQ(PixelAt(image, 5, 4), SkinRgb(2, 2, 2));
    EXPECT_EQ(PixelAt(image, 1, 1), kBack);
}

// The rectangle {1, 1, 7, 5} covers columns 1 to 6 and rows 1 to 4. Its outline therefore runs
// through (6, 4), and (7, 5) keeps the ground colour.
TEST(SkinDC, RectangleOutlinesInsideItsEdgesAndFillsTheRest)
{
    QImage image = Solid(8, 6, kBack);
    CSkinDC dc(image, QFont());
    dc.SelectPen(SkinRgb(0, 0, 0));
    dc.SelectBrush(kInk);
    dc.Rectangle({1, 1, 7, 5});
    EXPECT_EQ(PixelAt(image, 1, 1), SkinRgb(0, 0, 0));
    EXPECT_EQ(PixelAt(image, 6, 4), SkinRgb(0, 0, 0));
    EXPECT_EQ(PixelAt(image, 2, 2), kInk);
    EXPECT_EQ(PixelAt(image, 7, 5), kBack);
    EXPECT_EQ(PixelAt(image, 0, 0), kBack);
}

// One size of rectangle and corner, with where the straight edges must begin. By symmetry they end
// at the same distance from the far side: with w = 120 and edgeFrom = 20, the top edge is columns
// 20 to 99.
struct RoundCase {
    int w, h;          // the rectangle
    int ew, eh;        // the corner ellipse
    int edgeFrom;      // first column of the straight top and bottom edge
    int sideFrom;      // first row of the straight left and right side
};

// The figure lies in a margin of untouched pixels, so its edges, its mirror images and the
// border between outline and fill can all be checked.
TEST(SkinDC, ARoundRectangleHasQuarterEllipseCornersAndIsSymmetricInBothAxes)
{
    constexpr COLORREF kPen = SkinRgb(0, 0, 0);
    constexpr int m = 2;
    // A pixel belongs to the corner when its centre lies within the ellipse. For 50 x 50 the
    // radius is 25 and the top row's centres are 24.5 from the middle, leaving about 4.97
    // sideways; 25 - 4.97 is 20.03, and the first column whose centre passes it is 20, not 25.
    const RoundCase cases[] = {
        {120, 60, 50, 50, 20, 20},  // the frame button's corners on a wide button
        {96, 28, 50, 50, 18, 11},   // the ellipse cut to the button's height
        {7, 5, 4, 4, 1, 1},         // odd rectangle, even ellipse
        {9, 9, 5, 3, 1, 1},         // odd ellipse, wider than high
        {10, 6, 50, 50, 2, 2},      // a whole ellipse
        {8, 6, 0, 0, 0, 0},         // no ellipse: a plain rectangle
        {9, 7, 3, 3, 0, 0},         // three pixels: each corner pixel's centre lies within the ellipse
        {9, 7, 4, 4, 1, 1},         // four pixels: the corner pixels' do not
    };
    for (const RoundCase& c : cases) {
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h) + " " + std::to_string(c.ew) + "x" +
                               std::to_string(c.eh);
        // The margin is equally wide on all sides, so mirroring the whole image maps the figure
        // onto itself.
        QImage image = Solid(c.w + 2 * m, c.h + 2 * m, kBack);
        CSkinDC dc(image, QFont());
        dc.SelectPen(kPen);
        dc.SelectBrush(kInk);
        dc.RoundRect({m, m, m + c.w, m + c.h}, c.ew, c.eh);

        EXPECT_EQ(image.mirrored(true, false), image) << at << ": mirrored left to right";
        EXPECT_EQ(image.mirrored(false, true), image) << at << ": mirrored top to bottom";
        for (int x = 0; x < c.w; ++x) {
            // The comparison works both ways: columns within the straight edge must carry the pen,
            // and those in the corners must not.
            const bool edge = x >= c.edgeFrom && x < c.w - c.edgeFrom;
            EXPECT_EQ(PixelAt(image, m + x, m) == kPen, edge) << at << ": top row at " << x;
            EXPECT_EQ(PixelAt(image, m + x, m + c.h - 1) == kPen, edge) << at << ": bottom row at " << x;
        }
        for (int y = 0; y < c.h; ++y) {
            const bool side = y >= c.sideFrom && y < c.h - c.sideFrom;
            EXPECT_EQ(PixelAt(image, m, m + y) == kPen, side) << at << ": left column at " << y;
            EXPECT_EQ(PixelAt(image, m + c.w - 1, m + y) == kPen, side) << at << ": right column at " << y;
        }
        // A closed outline one pixel thin: fill never meets the outside, every outline pixel does.
        auto outside = [&](int x, int y) { return PixelAt(image, x, y) == kBack; };
        // The outermost pixels are skipped so that each neighbour read stays inside the image.
        // With a margin of 2 they are no part of the figure.
        for (int y = 1; y < image.height() - 1; ++y) {
            for (int x = 1; x < image.width() - 1; ++x) {
                const bool touches = outside(x - 1, y) || outside(x + 1, y) || outside(x, y - 1) || outside(x, y + 1);
                // Fill beside the ground would mean a gap in the outline. Only the four direct
                // neighbours count, so the outline may step diagonally.
                if (PixelAt(image, x, y) == kInk) {
                    EXPECT_FALSE(touches) << at << ": fill at " << x << "," << y;
                }
                // An outline pixel with no ground beside it would make the line thicker than one
                // pixel.
                if (PixelAt(image, x, y) == kPen) {
                    EXPECT_TRUE(touches) << at << ": outline inside at " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(PixelAt(image, m + c.w / 2, m + c.h / 2), kInk) << at;
        // These are the whole rows of margin above and below, where a figure one row too high or
        // too low would show.
        for (int x = 0; x < image.width(); ++x)
            for (const int y : {0, m - 1, m + c.h, image.height() - 1})
                EXPECT_EQ(PixelAt(image, x, y), kBack) << at << ": beyond the rectangle at " << x << "," << y;
    }

    QImage round = Solid(12, 10, kBack);
    // copy() gives the second image pixels of its own, so each surface draws on a separate
    // picture.
    QImage plain = round.copy();
    CSkinDC roundDc(round, QFont());
    CSkinDC plainDc(plain, QFont());
    for (CSkinDC* dc : {&roundDc, &plainDc}) {
        dc->SelectPen(kPen);
        dc->SelectBrush(kInk);
    }
    plainDc.Rectangle({1, 1, 11, 9});
    // One side of 2 or less is enough to switch rounding off, however long the other is. The
    // centre rule alone would not give this: 2 x 50, cut to 2 x 8, has the corner pixel's centre
    // at 0.25 + 0.77, just outside the ellipse.
    for (const QSize ellipse : {QSize(1, 1), QSize(2, 50), QSize(50, 2), QSize(-2, 6)}) {
        // The ground is restored for each size, or a figure from the previous round could hide
        // missing pixels. The pen and brush stay selected.
        round.fill(Qc(kBack));
        roundDc.RoundRect({1, 1, 11, 9}, ellipse.width(), ellipse.height());
        EXPECT_EQ(round, plain) << ellipse.width() << "x" << ellipse.height() << ": an ellipse this thin rounds nothing";
    }

    QImage negative = Solid(12, 10, kBack);
    QImage positive = negative.copy();
    CSkinDC negativeDc(negative, QFont());
    CSkinDC positiveDc(positive, QFont());
    // Neither surface selects a pen or brush, so both draw with their initial ones; only the
    // equality of the pictures matters here.
    negativeDc.RoundRect({1, 1, 11, 9}, -6, -4);
    positiveDc.RoundRect({1, 1, 11, 9}, 6, 4);
    EXPECT_EQ(negative, positive) << "the size counts without its sign";
}

// Inversion flips the 24 colour bits, turning (200, 50, 60) into (55, 205, 195), and doing it
// twice restores them. Among the border pixels checked, those with an even x + y are inverted.
// Drawing the same rectangle again is thus the way to remove it, without saving what was there.
TEST(SkinDC, TheFocusRectangleInvertsEveryOtherPixelAndComesOffWhenDrawnAgain)
{
    QImage image = Solid(10, 8, kInk);
    const QImage before = image.copy();
    CSkinDC dc(image, QFont());
    dc.DrawFocusRect({1, 1, 9, 7});
    EXPECT_EQ(PixelAt(image, 1, 1), kInk ^ 0xFFFFFFu);
    EXPECT_EQ(PixelAt(image, 2, 1), kInk);
    EXPECT_EQ(PixelAt(image, 1, 2), kInk);
    EXPECT_EQ(PixelAt(image, 1, 3), kInk ^ 0xFFFFFFu);
    EXPECT_EQ(PixelAt(image, 8, 6), kInk ^ 0xFFFFFFu);
    EXPECT_EQ(PixelAt(image, 8, 5), kInk);
    EXPECT_EQ(PixelAt(image, 3, 3), kInk) << "inside is untouched";
    dc.DrawFocusRect({1, 1, 9, 7});
    EXPECT_EQ(image, before);
}

TEST(SkinDC, BlockCopiesMapMonochromeThroughTheColoursAndCombine)
{
    QImage mono(2, 1, QImage::Format_Mono);
    // Index 1 is the left pixel and 0 the right. On copying to a colour image, a 1 becomes the
    // background colour and a 0 the text colour, so both are set before the copy.
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.setPixel(0, 0, 1);
    mono.setPixel(1, 0, 0);

    QImage image = Solid(2, 1, SkinRgb(0x0F, 0xF0, 0x3C));
    CSkinDC dc(image, QFont());
    dc.SetBkColor(SkinRgb(255, 255, 255));
    dc.SetTextColor(SkinRgb(0, 0, 0));
    dc.BitBlt(0, 0, 2, 1, mono, 0, 0, SkinRop::And);
    EXPECT_EQ(PixelAt(image, 0, 0), SkinRgb(0x0F, 0xF0, 0x3C)) << "1 -> white, AND keeps";
    EXPECT_EQ(PixelAt(image, 1, 0), SkinRgb(0, 0, 0)) << "0 -> black, AND clears";

    // Paint is a bitwise OR on top of the AND result: 0x0F | 0x30 is 0x3F and 0xF0 | 0x0F is 0xFF
    // on the left, while the right pixel, cleared to black, takes the paint unchanged.
    const QImage paint = Solid(2, 1, SkinRgb(0x30, 0x0F, 0x00));
    dc.BitBlt(0, 0, 2, 1, paint, 0, 0, SkinRop::Paint);
    EXPECT_EQ(PixelAt(image, 0, 0), SkinRgb(0x3F, 0xFF, 0x3C));
    EXPECT_EQ(PixelAt(image, 1, 0), SkinRgb(0x30, 0x0F, 0x00));

    // A new QImage has undefined pixels, so the conversion has to write the zeros as well as the
    // ones. pixelIndex reads the raw bits, whatever the colour table.
    QImage toMono(3, 1, QImage::Format_Mono);
    QImage colour = Solid(3, 1, kInk);
    colour.setPixelColor(1, 0, Qc(kInk + 1));
    BlitColorToMono(toMono, 0, 0, 3, 1, colour, 0, 0, kInk);
    EXPECT_EQ(toMono.pixelIndex(0, 0), 1);
    EXPECT_EQ(toMono.pixelIndex(1, 0), 0) << "only an exact match";
    EXPECT_EQ(toMono.pixelIndex(2, 0), 1);
}

TEST(SkinDC, TextIsMeasuredWordWrappedAndDrawnCentredInItsColourOnly)
{
    QFont font;
    font.setPixelSize(12);
    // The metrics come from a copy of the font without smoothing, matching the unsmoothed text the
    // surface draws, since smoothing can change a font's widths.
    const QFontMetrics fm([&] {
        QFont f = font;
        f.setStyleStrategy(QFont::NoAntialias);
        return f;
    }());
    QImage image = Solid(200, 60, kBack);
    CSkinDC dc(image, font);

    const int oneWord = fm.horizontalAdvance(QStringLiteral("Ovrin"));
    // Four pixels more than one word is too little for two, which forces the wrap.
    // SKIN_DT_CALCRECT shrinks the rectangle to the text, keeping its left and top even for
    // centred text.
    SkinRect calc{10, 5, 10 + oneWord + 4, 100};
    dc.DrawText(QStringLiteral("Ovrin Ovrin"), calc, SKIN_DT_WORDBREAK | SKIN_DT_CENTER | SKIN_DT_CALCRECT);
    EXPECT_EQ(calc.left, 10);
    EXPECT_EQ(calc.top, 5);
    EXPECT_EQ(calc.Width(), oneWord) << "two lines, each one word";
    EXPECT_EQ(calc.Height(), 2 * fm.height());

    SkinRect narrow{0, 0, 5, 100};
    dc.DrawText(QStringLiteral("Ovrin"), narrow, SKIN_DT_WORDBREAK | SKIN_DT_CALCRECT);
    EXPECT_EQ(narrow.Width(), oneWord) << "a word wider than the rectangle stays whole";

    SkinRect wide{0, 0, 200, 100};
    dc.DrawText(QStringLiteral("Ovrin Ovrin"), wide, SKIN_DT_WORDBREAK | SKIN_DT_CALCRECT);
    EXPECT_EQ(wide.Height(), fm.height());

    // Without SKIN_DT_WORDBREAK a newline still starts a new line.
    SkinRect lines{0, 0, 200, 100};
    dc.DrawText(QStringLiteral("a\nb"), lines, SKIN_DT_CALCRECT);
    EXPECT_EQ(lines.Height(), 2 * fm.height());

    SkinRect prefixed{0, 0, 200, 100};
    dc.DrawText(QStringLiteral("&Ovrin"), prefixed, SKIN_DT_CALCRECT);
    EXPECT_EQ(prefixed.Width(), oneWord) << "the mnemonic marker is not drawn";

    // With a transparent background only the glyphs change pixels, so ground and ink are the only
    // colours allowed below.
    dc.SetBkMode(SKIN_BK_TRANSPARENT);
    dc.SetTextColor(kInk);
    SkinRect draw{0, 0, 200, 60};
    dc.DrawText(QStringLiteral("Ovrin"), draw, SKIN_DT_CENTER);
    // Both begin beyond the opposite side, so the first ink pixel replaces them; right stays -1
    // when nothing was drawn, and the assertion after the loop catches that.
    int left = 200;
    int right = -1;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = PixelAt(image, x, y);
            ASSERT_TRUE(c == kBack || c == kInk) << "no smoothing at " << x << "," << y;
            if (c == kInk) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, 0);
    // Centring goes by the text's advance width, and the ink need not fill it evenly, hence the
    // tolerance of 3 pixels.
    EXPECT_LE(std::abs((left + right) / 2 - 100), 3);
}

}  // namespace
}  // namespace ovrin
