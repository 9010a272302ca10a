// The drawing surface's primitives, whose exact pixels the buttons' drawing relies on.
#include <QFontMetrics>

#include "SkinTestSupport.h"

namespace ovrin {
namespace {

using namespace skintest;

constexpr COLORREF kBack = SkinRgb(10, 10, 10);
constexpr COLORREF kInk = SkinRgb(200, 50, 60);

struct LineCase {
    QPoint from;
    QPoint to;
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

    const QImage paint = Solid(2, 1, SkinRgb(0x30, 0x0F, 0x00));
    dc.BitBlt(0, 0, 2, 1, paint, 0, 0, SkinRop::Paint);
    EXPECT_EQ(PixelAt(image, 0, 0), SkinRgb(0x3F, 0xFF, 0x3C));
    EXPECT_EQ(PixelAt(image, 1, 0), SkinRgb(0x30, 0x0F, 0x00));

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
    const QFontMetrics fm([&] {
        QFont f = font;
        f.setStyleStrategy(QFont::NoAntialias);
        return f;
    }());
    QImage image = Solid(200, 60, kBack);
    CSkinDC dc(image, font);

    const int oneWord = fm.horizontalAdvance(QStringLiteral("Ovrin"));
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

    SkinRect lines{0, 0, 200, 100};
    dc.DrawText(QStringLiteral("a\nb"), lines, SKIN_DT_CALCRECT);
    EXPECT_EQ(lines.Height(), 2 * fm.height());

    SkinRect prefixed{0, 0, 200, 100};
    dc.DrawText(QStringLiteral("&Ovrin"), prefixed, SKIN_DT_CALCRECT);
    EXPECT_EQ(prefixed.Width(), oneWord) << "the mnemonic marker is not drawn";

    dc.SetBkMode(SKIN_BK_TRANSPARENT);
    dc.SetTextColor(kInk);
    SkinRect draw{0, 0, 200, 60};
    dc.DrawText(QStringLiteral("Ovrin"), draw, SKIN_DT_CENTER);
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
    EXPECT_LE(std::abs((left + right) / 2 - 100), 3);
}

}  // namespace
}  // namespace ovrin
