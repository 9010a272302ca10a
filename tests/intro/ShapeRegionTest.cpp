// SPDX-License-Identifier: MIT
// The region scan over small images whose right answer can be seen at a glance.
#include "ui/ShapeRegion.h"

#include <QColor>
#include <QImage>
#include <QRegion>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "res/IntroTemplate.h"
#include "res/ResourcePaths.h"

namespace ovrin {
namespace {

constexpr COLORREF kBlack = 0;
constexpr QRgb kOpaque = 0xFF3366CCu;

// An image from rows of characters: '#' opaque, '.' black.
QImage Picture(const std::vector<std::string>& rows)
{
    QImage image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#' ? kOpaque : 0xFF000000u);
        }
    }
    return image;
}

// `rows` rows of `pattern` each.
QImage Stripes(const std::string& pattern, int rows)
{
    return Picture(std::vector<std::string>(static_cast<std::size_t>(rows), pattern));
}

// The region the scan should give, pixel by pixel.
QRegion PixelsWhere(const QImage& image, bool (*keep)(QRgb))
{
    QRegion region;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (keep(image.pixel(x, y))) region += QRect(x, y, 1, 1);
        }
    }
    return region;
}

bool NotBlack(QRgb c) { return (c & 0xFFFFFF) != 0; }

std::vector<QRect> Rects(const QRegion& region) { return {region.begin(), region.end()}; }

bool SameArea(const QRegion& a, const QRegion& b) { return a.xored(b).isEmpty(); }

TEST(ShapeRegion, NullImageGivesNoRegion)
{
    EXPECT_FALSE(BuildShapeRegion(QImage(), kBlack, 0).has_value());
}

TEST(ShapeRegion, ImageWithoutBlackGivesOneRectanglePerRow)
{
    ShapeScanStats stats;
    const auto region = BuildShapeRegion(Stripes("#####", 3), kBlack, 0, &stats);
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(Rects(*region), (std::vector<QRect>{QRect(0, 0, 5, 1), QRect(0, 1, 5, 1), QRect(0, 2, 5, 1)}));
    EXPECT_TRUE(SameArea(*region, QRegion(0, 0, 5, 3)));
    EXPECT_EQ(stats.flushSizes, std::vector<int>{3});
    EXPECT_EQ(stats.peakCapacity, 100);
}

TEST(ShapeRegion, OnlyPureBlackIsCutOut)
{
    QImage image(5, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(1, 0, 0));
    image.setPixel(1, 0, qRgb(0, 1, 0));
    image.setPixel(2, 0, qRgb(0, 0, 1));
    image.setPixel(3, 0, qRgb(0, 0, 0));
    image.setPixel(4, 0, qRgb(1, 1, 1));
    const auto region = BuildShapeRegion(image, kBlack, 0);
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(Rects(*region), (std::vector<QRect>{QRect(0, 0, 3, 1), QRect(4, 0, 1, 1)}));
}

TEST(ShapeRegion, AllBlackGivesAnEmptyRegionAfterAnEmptyFlush)
{
    ShapeScanStats stats;
    const auto region = BuildShapeRegion(Stripes("....", 4), kBlack, 0, &stats);
    ASSERT_TRUE(region.has_value());
    EXPECT_TRUE(region->isEmpty());
    EXPECT_EQ(stats.flushSizes, std::vector<int>{0});
}

TEST(ShapeRegion, BlackBetweenOpaqueRunsSplitsTheRow)
{
    const QImage image = Picture({"##.#", "#..#", "...#", "#..."});
    const auto region = BuildShapeRegion(image, kBlack, 0);
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(Rects(*region), (std::vector<QRect>{QRect(0, 0, 2, 1), QRect(3, 0, 1, 1), QRect(0, 1, 1, 1),
                                                  QRect(3, 1, 1, 1), QRect(3, 2, 1, 1), QRect(0, 3, 1, 1)}));
    EXPECT_FALSE(region->contains(QPoint(2, 0)));
    EXPECT_FALSE(region->contains(QPoint(1, 1)));
}

// Rectangle counts around the batch size: how many partial regions are made, how large each is,
// how far the buffer grows, and that uniting them loses and adds nothing.
struct BatchCase {
    const char* name;
    std::string pattern;  // one row; "#.#" gives two rectangles a row
    int rows;
    std::vector<int> flushSizes;
    int peakCapacity;
};

// A log names the case, not its bytes.
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class ShapeRegionBatches : public ::testing::TestWithParam<BatchCase> {};

TEST_P(ShapeRegionBatches, FlushesEveryTwoThousandRectanglesAndOnceAtTheEnd)
{
    const BatchCase& c = GetParam();
    const QImage image = Stripes(c.pattern, c.rows);
    ShapeScanStats stats;
    const auto region = BuildShapeRegion(image, kBlack, 0, &stats);
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(stats.flushSizes, c.flushSizes);
    EXPECT_EQ(stats.peakCapacity, c.peakCapacity);
    EXPECT_TRUE(SameArea(*region, PixelsWhere(image, NotBlack)));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ShapeRegionBatches,
    ::testing::Values(BatchCase{"Below", "#.#", 999, {1998}, 2000},
                      BatchCase{"Exactly", "#.#", 1000, {2000, 0}, 2000},
                      BatchCase{"OneMore", "#", 2001, {2000, 1}, 2000},
                      BatchCase{"SplitInsideARow", "#.#.#", 700, {2000, 100}, 2000},
                      BatchCase{"SeveralBatches", "#.#", 2250, {2000, 2000, 500}, 2000},
                      BatchCase{"FirstGrowth", "#", 101, {101}, 200}),
    [](const auto& info) { return std::string(info.param.name); });

// Key and tolerance ranges, one pixel at a time: key and tolerance are 0x00BBGGRR.
struct KeyCase {
    const char* name;
    COLORREF key;
    COLORREF tolerance;
    QRgb pixel;
    bool cut;
};

// A log names the case, not its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ShapeRegionKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ShapeRegionKeys, CutsExactlyThePixelsInsideTheRange)
{
    const KeyCase& c = GetParam();
    QImage image(1, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, c.pixel);
    const auto region = BuildShapeRegion(image, c.key, c.tolerance);
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(region->isEmpty(), c.cut);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ShapeRegionKeys,
    ::testing::Values(
        // 250 + 10 is cut to 255, not wrapped round to 4.
        KeyCase{"ToleranceCutAt255Top", SkinRgb(250, 250, 250), SkinRgb(10, 10, 10), qRgb(255, 255, 255), true},
        KeyCase{"ToleranceCutAt255Low", SkinRgb(250, 250, 250), SkinRgb(10, 10, 10), qRgb(250, 250, 250), true},
        KeyCase{"ToleranceCutAt255Below", SkinRgb(250, 250, 250), SkinRgb(10, 10, 10), qRgb(249, 255, 255), false},
        KeyCase{"ToleranceUpperEdge", SkinRgb(10, 20, 30), SkinRgb(5, 5, 5), qRgb(15, 25, 35), true},
        KeyCase{"ToleranceJustOutside", SkinRgb(10, 20, 30), SkinRgb(5, 5, 5), qRgb(15, 25, 36), false},
        // A non-grey key: red in the key is red in the pixel, not blue.
        KeyCase{"RedKeyCutsRed", SkinRgb(255, 0, 0), 0, qRgb(255, 0, 0), true},
        KeyCase{"RedKeyKeepsBlue", SkinRgb(255, 0, 0), 0, qRgb(0, 0, 255), false},
        KeyCase{"OrangeKeyCutsOrange", SkinRgb(255, 128, 0), SkinRgb(0, 10, 0), qRgb(255, 135, 0), true},
        KeyCase{"OrangeKeyKeepsSwapped", SkinRgb(255, 128, 0), SkinRgb(0, 10, 0), qRgb(0, 135, 255), false}),
    [](const auto& info) { return std::string(info.param.name); });

// The scan reads any format the loader gives; each is made 32-bit first.
TEST(ShapeRegion, ReadsEveryImageFormatAlike)
{
    QImage image = Picture({"#.##", "..#.", "####"});
    image.setPixel(3, 2, qRgb(255, 255, 255));
    for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_Indexed8, QImage::Format_ARGB32,
                                        QImage::Format_RGB16, QImage::Format_Mono}) {
        const QImage converted = image.convertToFormat(format, Qt::ThresholdDither);
        const auto region = BuildShapeRegion(converted, kBlack, 0);
        ASSERT_TRUE(region.has_value()) << format;
        EXPECT_TRUE(SameArea(*region, PixelsWhere(converted, NotBlack))) << format;
        EXPECT_TRUE(region->contains(QPoint(3, 2))) << format;
    }
}

}  // namespace
}  // namespace ovrin

namespace ovrin {
namespace {

// Whether a pixel lies in the key range, one component at a time, as the rule reads.
bool InRange(QRgb pixel, COLORREF key, COLORREF tolerance)
{
    const auto inside = [](int component, int low, int add) {
        return component >= low && component <= std::min(low + add, 255);
    };
    return inside(qRed(pixel), SkinRed(key), SkinRed(tolerance)) &&
           inside(qGreen(pixel), SkinGreen(key), SkinGreen(tolerance)) &&
           inside(qBlue(pixel), SkinBlue(key), SkinBlue(tolerance));
}

// Runs of random length, each of one colour drawn from around the key: the key itself, each
// component one off either way, the range's far edge and one past it, and far colours. Runs cross
// the blocks the scan tests together, and many end inside one.
QImage RunsAroundKey(int width, int height, COLORREF key, COLORREF tolerance, unsigned seed)
{
    const int r = SkinRed(key), g = SkinGreen(key), b = SkinBlue(key);
    const int tr = std::min(r + SkinRed(tolerance), 255), tg = std::min(g + SkinGreen(tolerance), 255),
              tb = std::min(b + SkinBlue(tolerance), 255);
    const auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    const std::vector<QRgb> palette = {qRgb(r, g, b),
                                       qRgb(tr, tg, tb),
                                       qRgb(clamp(tr + 1), tg, tb),
                                       qRgb(tr, clamp(tg + 1), tb),
                                       qRgb(tr, tg, clamp(tb + 1)),
                                       qRgb(clamp(r - 1), g, b),
                                       qRgb(r, clamp(g - 1), b),
                                       qRgb(r, g, clamp(b - 1)),
                                       qRgb(b, g, r),
                                       qRgb(1, 1, 1),
                                       qRgb(0, 0, 0),
                                       qRgb(200, 100, 50)};
    std::mt19937 random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width;) {
            const int length = std::uniform_int_distribution<int>(1, 80)(random);
            const QRgb colour = palette[random() % palette.size()];
            for (const int end = std::min(width, x + length); x < end; ++x) row[x] = colour;
        }
    }
    return image;
}

struct EqualCase {
    const char* name;
    COLORREF key;
    COLORREF tolerance;
};

// A log names the case, not its bytes.
void PrintTo(const EqualCase& c, std::ostream* os) { *os << c.name; }

class ShapeRegionEqual : public ::testing::TestWithParam<EqualCase> {};

// The scan gives exactly the pixels outside the range, at widths around the block it tests at once.
TEST_P(ShapeRegionEqual, GivesThePixelsOutsideTheRangeAtEveryWidth)
{
    const EqualCase& c = GetParam();
    for (const int width : {1, 15, 31, 32, 33, 63, 64, 65, 97, 460}) {
        const QImage image = RunsAroundKey(width, 12, c.key, c.tolerance, static_cast<unsigned>(width));
        QRegion expected;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < width; ++x) {
                if (!InRange(image.pixel(x, y), c.key, c.tolerance)) expected += QRect(x, y, 1, 1);
            }
        }
        const auto region = BuildShapeRegion(image, c.key, c.tolerance);
        ASSERT_TRUE(region.has_value());
        EXPECT_TRUE(SameArea(*region, expected)) << "width " << width;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ShapeRegionEqual,
    ::testing::Values(EqualCase{"BlackExactly", 0, 0}, EqualCase{"ColourExactly", SkinRgb(255, 128, 0), 0},
                      EqualCase{"GreyWithToleranceCut", SkinRgb(250, 250, 250), SkinRgb(10, 10, 10)},
                      EqualCase{"OneComponentTolerance", SkinRgb(255, 128, 0), SkinRgb(0, 10, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// The background the program ships, against the pixel-by-pixel answer.
TEST(ShapeRegion, GivesTheShippedBackgroundsOpaquePixels)
{
    const QImage image(BitmapResourcePath(IDB_INTRO));
    ASSERT_FALSE(image.isNull());
    const auto region = BuildShapeRegion(image, kBlack, 0);
    ASSERT_TRUE(region.has_value());
    EXPECT_TRUE(SameArea(*region, PixelsWhere(image, NotBlack)));
}

}  // namespace
}  // namespace ovrin
