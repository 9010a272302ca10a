// SPDX-License-Identifier: MIT
// Icon and bitmap pairs: loading, result codes, masks, the grey copy, placement and painting.
#include <QDir>
#include <QTemporaryDir>

#include <functional>

#include "SkinTestSupport.h"

namespace ovrin {
namespace {

using namespace skintest;

// Attaches tiny icons and bitmaps to a button and checks the result codes, the stored images and
// the rendered pixels. Image 0 is the one for a hot or pressed button and image 1, if there is
// one, the one at rest; a check box picks between them by its pushed or checked state instead. A
// button holds icons or bitmaps but not both, and attaching either kind drops what was there.
// Marked pixels in red, blue, key colour or none show where an image landed and what its mask let
// through.
constexpr COLORREF kWhite = SkinRgb(255, 255, 255);
constexpr COLORREF kRed = SkinRgb(200, 30, 40);
constexpr COLORREF kBlue = SkinRgb(20, 40, 220);

// An icon of w x h: blue with a red top-left pixel, its last column see-through.
QImage IconImage(int w, int h)
{
    // The format needs an alpha channel, or the last column could not be see-through.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qc(kBlue));
    // In an icon one pixel wide the see-through column falls on this pixel and overwrites it.
    image.setPixelColor(0, 0, Qc(kRed));
    for (int y = 0; y < h; ++y)
        image.setPixelColor(w - 1, y, QColor(0, 0, 0, 0));
    return image;
}

SkinIconHandle Icon(int w, int h)
{
    // The hot spot is half the size, rounded down, and layout uses twice the hot spot: an odd
    // width of 21 counts as 20, and a width of 1 as 0.
    return SkinIconFromImage(IconImage(w, h));
}

// A bitmap of w x h in one colour with a key-coloured first row.
SkinBitmapHandle Bitmap(int w, int h, COLORREF color, COLORREF key)
{
    auto image = std::make_unique<QImage>(Solid(w, h, color));
    for (int x = 0; x < w; ++x)
        image->setPixelColor(x, 0, Qc(key));
    return image;
}

class SkinImageTest : public PinnedPaletteTest {
protected:
    void SetUp() override
    {
        PinnedPaletteTest::SetUp();
        // The button is a member and so was constructed before SetUp ran; its slots are read again
        // now that the base class has done its part.
        m_button.ResetColors(false);
        m_button.resize(40, 20);
    }

    bool HasNoImages() const
    {
        // The in-bitmap's mask and the icon width are included, so a setter that drops the handles
        // but leaves these behind is noticed.
        return !m_button.Icon(0).hIco && !m_button.Icon(1).hIco && !m_button.Bitmap(0).hBmp &&
               !m_button.Bitmap(1).hBmp && !m_button.Bitmap(0).hMaskBmp && m_button.Icon(0).cx == 0;
    }

    SkinProbe m_button;
};

// The sum is truncated once, at the end: the pure colours give 76 + 149 + 29 = 254, yet white
// gives 255. A grey input need not map to itself, as 23 becomes 22.
TEST(SkinGray, GreyValuesFollowTheWeightedSumTruncated)
{
    struct Case {
        int r, g, b, gray;
    };
    const Case cases[] = {
        {255, 255, 255, 255}, {255, 0, 0, 76},    {0, 255, 0, 149}, {0, 0, 255, 29},
        {200, 100, 50, 124},  {23, 23, 23, 22},   {1, 1, 1, 1},     {0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkinGrayValue(c.r, c.g, c.b), c.gray) << c.r << "," << c.g << "," << c.b;
}

// The 5 x 3 image has its hot spot at (2, 1), so the grey colours measure 4 x 2 while the mask
// keeps the full 5 x 3. Anything that combines the two has to allow for the different sizes.
TEST(SkinGray, TheGreyIconIsCutToTwiceTheHotSpotAndKeepsBlackAndTheMask)
{
    QImage image(5, 3, QImage::Format_ARGB32);
    image.fill(QColor(23, 23, 23));
    image.setPixelColor(1, 1, QColor(0, 0, 0));
    image.setPixelColor(2, 1, QColor(200, 100, 50));
    image.setPixelColor(3, 0, QColor(0, 0, 0, 0));
    const SkinIconHandle icon = SkinIconFromImage(image);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->hotspot, QPoint(2, 1));

    const SkinIconHandle gray = MakeGrayIcon(*icon);
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->color.size(), QSize(4, 2));
    EXPECT_EQ(PixelAt(gray->color, 0, 0), SkinRgb(22, 22, 22));
    EXPECT_EQ(PixelAt(gray->color, 1, 1), SkinRgb(0, 0, 0));
    EXPECT_EQ(PixelAt(gray->color, 2, 1), SkinRgb(124, 124, 124));
    EXPECT_EQ(gray->mask.size(), QSize(5, 3));
    // A mask bit of 1 marks a see-through pixel, 0 an opaque one.
    EXPECT_EQ(gray->mask.pixelIndex(3, 0), 1);
    EXPECT_EQ(gray->mask.pixelIndex(2, 0), 0);
}

TEST_F(SkinImageTest, IconsLayOutAtTwiceTheirHotSpot)
{
    EXPECT_EQ(m_button.AttachIcons(Icon(21, 14), nullptr), SKIN_OK);
    EXPECT_EQ(m_button.Icon(0).cx, 20u);
    EXPECT_EQ(m_button.Icon(0).cy, 14u);
    EXPECT_FALSE(m_button.Icon(1).hIco);
}

TEST_F(SkinImageTest, TheSmallCloseButtonShowsTheSameIconCentredInEveryStateMovedWhenPressed)
{
    m_button.resize(30, 20);
    ASSERT_EQ(m_button.AttachIcons(Icon(21, 14), 0), SKIN_OK);
    // (30 - 20) / 2 and (20 - 14) / 2; drawn at its real size, 21 wide.
    for (const bool hot : {false, true}) {
        m_button.SetHover(hot);
        const QImage image = m_button.Render(0);
        EXPECT_EQ(PixelAt(image, 5, 3), kRed) << hot;
        // The icon starts at (5, 3), so this is its last opaque column, 5 + 19, and its last row,
        // 3 + 13.
        EXPECT_EQ(PixelAt(image, 24, 16), kBlue) << hot;
        EXPECT_EQ(PixelAt(image, 25, 10), kFace) << "the see-through last column shows the face";
    }
    m_button.SetHover(false);
    // Pressing moves the image one pixel right and down, from (5, 3) to (6, 4).
    const QImage pressed = m_button.Render(ODS_SELECTED);
    EXPECT_EQ(PixelAt(pressed, 6, 4), kRed);
    EXPECT_NE(PixelAt(pressed, 5, 3), kRed);
}

// The shape is every pixel that is neither white nor see-through. It appears once in the highlight
// colour, one pixel right and down, and once in the shadow colour at its own place. The shadow
// lies on top: (7, 7) also receives the highlight of (6, 6) but shows shadow.
TEST_F(SkinImageTest, ADisabledIconIsEmbossedWithoutItsWhitePixels)
{
    m_button.resize(30, 20);
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qc(kBlue));
    image.setPixelColor(3, 3, Qt::white);
    // Nothing lies up and left of this corner to cast a highlight on it, so the face must show;
    // the white pixel at (3, 3) does have such a neighbour.
    image.setPixelColor(0, 0, Qt::white);
    ASSERT_EQ(m_button.AttachIcons(SkinIconFromImage(image), nullptr), SKIN_OK);
    const QImage disabled = m_button.Render(ODS_DISABLED);
    const int x0 = (30 - 8) / 2;
    const int y0 = (20 - 8) / 2;
    EXPECT_EQ(PixelAt(disabled, x0 + 1, y0), kShadow);
    EXPECT_EQ(PixelAt(disabled, x0 + 7, y0 + 7), kShadow);
    EXPECT_EQ(PixelAt(disabled, x0 + 8, y0 + 8), kHighlight) << "the highlight copy, one right and down";
    EXPECT_EQ(PixelAt(disabled, x0, y0), kFace) << "a white pixel is no part of the shape";
    EXPECT_EQ(PixelAt(disabled, x0 + 3, y0 + 3), kHighlight) << "only the highlight of its neighbour shows there";
    EXPECT_EQ(PixelAt(disabled, x0 + 4, y0 + 4), kShadow);
    EXPECT_EQ(PixelAt(disabled, x0 - 1, y0), kFace);
}

TEST_F(SkinImageTest, TheGreyOutIconShowsAtRestAndTheColouredOneWhileHot)
{
    // SKIN_GRAY_ICON asks for the second icon to be made from the first as a grey copy.
    ASSERT_EQ(m_button.AttachIcons(Icon(9, 9), SKIN_GRAY_ICON), SKIN_OK);
    ASSERT_TRUE(m_button.Icon(1).hIco);
    // A 9 x 9 icon has its hot spot at (4, 4) and is centred as 8 x 8.
    const int x0 = (40 - 8) / 2;
    const int y0 = (20 - 8) / 2;
    const int redGray = SkinGrayValue(200, 30, 40);
    EXPECT_EQ(PixelAt(m_button.Render(0), x0, y0), SkinRgb(redGray, redGray, redGray));
    m_button.SetHover(true);
    EXPECT_EQ(PixelAt(m_button.Render(0), x0, y0), kRed);
    m_button.SetHover(false);
    // Pressed counts like hot for choosing the icon, even with the mouse elsewhere, and also moves
    // it by one.
    EXPECT_EQ(PixelAt(m_button.Render(ODS_SELECTED), x0 + 1, y0 + 1), kRed);
}

TEST_F(SkinImageTest, ACheckBoxShowsItsInImageOnlyWhilePushedOrChecked)
{
    // The parent is declared before the box bound to it, so the box is destroyed first; a QWidget
    // deletes the children it still has, which must not happen to an object on the stack.
    QWidget parent;
    SkinProbe box;
    box.Bind(&parent, 3, BS_CHECKBOX, QRect(0, 0, 40, 20));
    ASSERT_EQ(box.AttachBitmaps(Bitmap(8, 8, kRed, kWhite), kWhite, Bitmap(8, 8, kBlue, kWhite), kWhite), SKIN_OK);
    // The left column, four rows down, is clear of the key-coloured first row. An image moved by
    // one would leave the face here, so this one pixel shows both which image was drawn and that
    // it stayed put.
    const QPoint at((40 - 8) / 2, (20 - 8) / 2 + 4);
    box.SetHover(true);
    EXPECT_EQ(PixelAt(box.Render(0), at.x(), at.y()), kBlue) << "hot alone is not enough";
    EXPECT_EQ(PixelAt(box.Render(ODS_SELECTED), at.x(), at.y()), kRed) << "and the image does not move";
    box.SetCheckState(1, false);
    box.SetHover(false);
    EXPECT_EQ(PixelAt(box.Render(0), at.x(), at.y()), kRed);
}

TEST_F(SkinImageTest, KeyColouredPixelsShowWhatLiesBehindAndOnlyExactMatchesAreKeys)
{
    // One step of red away from the key, to show that the match has no tolerance.
    const COLORREF nearWhite = SkinRgb(254, 255, 255);
    auto bitmap = Bitmap(6, 4, kRed, kWhite);
    bitmap->setPixelColor(2, 2, Qc(nearWhite));
    ASSERT_EQ(m_button.AttachBitmaps(std::move(bitmap), kWhite, nullptr, 0), SKIN_OK);

    // The handle was moved into the button, so the bitmap is inspected through the button from
    // here on.
    const SKINBITMAP& stored = m_button.Bitmap(0);
    EXPECT_EQ(stored.cx, 6u);
    EXPECT_EQ(stored.cy, 4u);
    EXPECT_EQ(stored.crKey, kWhite);
    // Black where the mask is 1 adds nothing when the colours are combined by OR, so what lies
    // behind can survive there.
    EXPECT_EQ(PixelAt(*stored.hBmp, 3, 0), SkinRgb(0, 0, 0)) << "key pixels turn black";
    EXPECT_EQ(stored.hMaskBmp->pixelIndex(3, 0), 1);
    EXPECT_EQ(stored.hMaskBmp->pixelIndex(2, 2), 0);
    EXPECT_EQ(PixelAt(*stored.hBmp, 2, 2), nearWhite);

    const QImage image = m_button.Render(0);
    const int x0 = (40 - 6) / 2;
    const int y0 = (20 - 4) / 2;
    EXPECT_EQ(PixelAt(image, x0 + 3, y0), kFace);
    EXPECT_EQ(PixelAt(image, x0 + 3, y0 + 1), kRed);
    EXPECT_EQ(PixelAt(image, x0 + 2, y0 + 2), nearWhite);
}

TEST_F(SkinImageTest, ADisabledBitmapIsEmbossedWithoutItsKeyPixelsUnlessTurnedOff)
{
    ASSERT_EQ(m_button.AttachBitmaps(Bitmap(6, 4, kRed, kWhite), kWhite, nullptr, 0), SKIN_OK);
    const int x0 = (40 - 6) / 2;
    const int y0 = (20 - 4) / 2;
    const QImage embossed = m_button.Render(ODS_DISABLED);
    // The key row is the image's first row, and no row above it casts a highlight onto it.
    EXPECT_EQ(PixelAt(embossed, x0, y0), kFace) << "a key pixel is no part of the shape";
    EXPECT_EQ(PixelAt(embossed, x0, y0 + 1), kShadow);
    EXPECT_EQ(PixelAt(embossed, x0 + 1, y0 + 3), kShadow);

    // With the option off, a disabled button draws its bitmap in full colour.
    m_button.SetGrayWhenDisabled(false);
    EXPECT_EQ(PixelAt(m_button.Render(ODS_DISABLED), x0, y0 + 1), kRed);
}

TEST_F(SkinImageTest, EachAttachReplacesTheOtherKind)
{
    // The grey copy fills both icon places, so the bitmap has to clear both.
    ASSERT_EQ(m_button.AttachIcons(Icon(8, 8), SKIN_GRAY_ICON), SKIN_OK);
    ASSERT_EQ(m_button.AttachBitmaps(Bitmap(4, 4, kRed, kWhite), kWhite, nullptr, 0), SKIN_OK);
    EXPECT_FALSE(m_button.Icon(0).hIco);
    EXPECT_FALSE(m_button.Icon(1).hIco);
    ASSERT_EQ(m_button.AttachIcons(Icon(8, 8), nullptr), SKIN_OK);
    EXPECT_FALSE(m_button.Bitmap(0).hBmp);
    EXPECT_FALSE(m_button.Bitmap(0).hMaskBmp);
    EXPECT_TRUE(m_button.Icon(0).hIco);
}

TEST_F(SkinImageTest, ResultCodesAndFailurePathsOfTheSetters)
{
    struct Case {
        const char* what;
        // Each function creates its images when called, because the setter takes them over and
        // they could not be handed out twice.
        std::function<std::uint32_t(CSkinButton&)> attach;
        std::uint32_t code;
        // Whether the button has any image afterwards. In the true cases that is the new pair, not
        // the icon attached before.
        bool keepsImages;
    };
    // A null in-image is a valid way to remove the images and returns 0. Code 1 means an image
    // could not be used, and a bad second image also discards a good first one. The 1 x 1 icon
    // fails because its hot spot is (0, 0), which leaves the grey copy no size.
    const Case cases[] = {
        {"null in-icon", [](CSkinButton& b) { return b.AttachIcons(nullptr, Icon(8, 8)); }, 0, false},
        {"icon that cannot be queried",
         [](CSkinButton& b) { return b.AttachIcons(std::make_unique<SkinIcon>(), nullptr); }, 1, false},
        {"out-icon that cannot be queried",
         [](CSkinButton& b) { return b.AttachIcons(Icon(8, 8), std::make_unique<SkinIcon>()); }, 1, false},
        {"out-icon handle that names no icon", [](CSkinButton& b) { return b.AttachIcons(Icon(8, 8), 77); }, 1,
         false},
        {"grey copy that cannot be made", [](CSkinButton& b) { return b.AttachIcons(Icon(1, 1), SKIN_GRAY_ICON); },
         1, false},
        {"icon pair", [](CSkinButton& b) { return b.AttachIcons(Icon(8, 8), Icon(6, 6)); }, 0, true},
        {"null in-bitmap", [](CSkinButton& b) { return b.AttachBitmaps(nullptr, 0, Bitmap(2, 2, kRed, 0), 0); }, 0,
         false},
        {"bitmap that cannot be queried",
         [](CSkinButton& b) { return b.AttachBitmaps(std::make_unique<QImage>(), 0, nullptr, 0); }, 1, false},
        {"out-bitmap that cannot be queried",
         [](CSkinButton& b) {
             return b.AttachBitmaps(Bitmap(2, 2, kRed, 0), 0, std::make_unique<QImage>(), 0);
         },
         1, false},
        {"bitmap pair",
         [](CSkinButton& b) { return b.AttachBitmaps(Bitmap(2, 2, kRed, 0), 0, Bitmap(3, 3, kBlue, 0), 0); }, 0,
         true},
    };
    for (const Case& c : cases) {
        // Each case starts with an icon in place, so passing means the setter removed the old
        // image even when it failed.
        ASSERT_EQ(m_button.AttachIcons(Icon(4, 4), nullptr), SKIN_OK);
        EXPECT_EQ(c.attach(m_button), c.code) << c.what;
        EXPECT_EQ(!HasNoImages(), c.keepsImages) << c.what;
    }
}

TEST_F(SkinImageTest, AMaskThatCannotBeMadeIsNull)
{
    QImage bitmap = Solid(2, 2, kRed);
    // This width exceeds the range of a signed 32-bit int; the next call has a size of zero. Both
    // give a null handle.
    EXPECT_FALSE(MakeMask(bitmap, 0x80000000u, 2, kWhite));
    EXPECT_FALSE(MakeMask(bitmap, 0, 0, kWhite));
}

TEST_F(SkinImageTest, ResourcesLoadByIdentifierAndAMissingOneIsANullHandle)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("icons")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("bitmaps")));
    ASSERT_TRUE(IconImage(21, 14).save(root.filePath(QStringLiteral("icons/131.png"))));
    // PNG is lossless, so the key-coloured row still matches exactly after loading.
    ASSERT_TRUE(Bitmap(85, 21, kBlue, kWhite)->save(root.filePath(QStringLiteral("bitmaps/133.png"))));
    m_button.SetResourceRoot(root.path());

    EXPECT_EQ(m_button.LoadIcons(131, 0), SKIN_OK);
    EXPECT_EQ(m_button.Icon(0).cx, 20u);
    EXPECT_EQ(m_button.LoadIcons(0x10000 + 131, SKIN_GRAY_ICON), SKIN_OK) << "low 16 bits of the identifier";
    EXPECT_TRUE(m_button.Icon(1).hIco);
    // A missing resource is no error: the result stays SKIN_OK, and a caller who needs to know has
    // to look at the stored handle.
    EXPECT_EQ(m_button.LoadIcons(131, 999), SKIN_OK);
    EXPECT_FALSE(m_button.Icon(1).hIco) << "a missing out-icon means none";
    // The out-icon exists this time but is not kept without an in-icon.
    EXPECT_EQ(m_button.LoadIcons(999, 131), SKIN_OK);
    EXPECT_TRUE(HasNoImages()) << "a missing in-icon leaves no images";

    // An identifier of 0 for the second bitmap means there is none.
    EXPECT_EQ(m_button.LoadBitmaps(133, 0xFFFFFF, 0, 0), SKIN_OK);
    EXPECT_EQ(m_button.Bitmap(0).cx, 85u);
    EXPECT_EQ(m_button.Bitmap(0).cy, 21u);
    EXPECT_EQ(m_button.Bitmap(0).hMaskBmp->pixelIndex(40, 0), 1);
    EXPECT_FALSE(m_button.Bitmap(1).hBmp);
    EXPECT_EQ(m_button.LoadBitmaps(998, 0xFFFFFF, 133, 0), SKIN_OK);
    EXPECT_TRUE(HasNoImages());
}

// With a caption the image sits 3 pixels from its side and the caption gives up room. On the left
// it starts at 3 + 10 = 13; on the right the image is at 40 - 10 - 3 = 27, where the caption ends.
// At the top the caption starts at 8, the image height without the 3. An alignment of 7 matches
// none of the three and leaves the image at the origin, plus 1 when pressed.
struct PlaceCase {
    std::uint8_t align;
    bool caption;
    bool pressed;
    std::uint32_t cx;
    std::uint32_t cy;
    QPoint image;        // the image's top-left corner
    SkinRect captionAfter;
};

TEST_F(SkinImageTest, PlacementTable)
{
    const SkinRect item{0, 0, 40, 20};
    const PlaceCase cases[] = {
        {SKIN_IMAGE_LEFT, true, false, 10, 8, {3, 6}, {13, 0, 40, 20}},
        {SKIN_IMAGE_LEFT, false, false, 10, 8, {15, 6}, item},
        {SKIN_IMAGE_TOP, true, false, 10, 8, {15, 3}, {0, 8, 40, 20}},
        {SKIN_IMAGE_TOP, false, false, 10, 8, {15, 6}, item},
        {SKIN_IMAGE_RIGHT, true, false, 10, 8, {27, 6}, {3, 0, 27, 20}},
        {SKIN_IMAGE_RIGHT, false, false, 10, 8, {15, 0}, item},  // not centred vertically
        {7, true, false, 10, 8, {0, 0}, item},
        {7, false, true, 10, 8, {1, 1}, item},
        {SKIN_IMAGE_LEFT, false, true, 10, 8, {16, 7}, item},
        {SKIN_IMAGE_LEFT, false, false, 45, 25, {-2, -2}, item},  // halved toward zero, not -3
        {SKIN_IMAGE_LEFT, false, false, 11, 7, {14, 6}, item},
    };
    for (const PlaceCase& c : cases) {
        m_button.SetImageAlign(c.align);
        // Place trims this rectangle, so it starts as the whole item each time.
        SkinRect caption = item;
        SkinRect image;
        m_button.Place(c.caption, item, caption, c.pressed, c.cx, c.cy, image);
        // The cast prints the alignment as a number, since an 8-bit value would be streamed as a
        // character.
        EXPECT_EQ(QPoint(image.left, image.top), c.image) << int(c.align) << c.caption << c.pressed << c.cx;
        EXPECT_EQ(caption, c.captionAfter) << int(c.align) << c.caption;
        // The right and bottom are still the item's, so the image's size has to be taken from cx
        // and cy, not from this rectangle.
        if (!c.pressed) {
            EXPECT_EQ(QPoint(image.right, image.bottom), QPoint(40, 20)) << "only left and top move";
        }
    }
}

TEST_F(SkinImageTest, APressedCheckBoxImageDoesNotMove)
{
    QWidget parent;
    SkinProbe box;
    box.Bind(&parent, 3, BS_CHECKBOX, QRect(0, 0, 40, 20));
    SkinRect caption{0, 0, 40, 20};
    SkinRect image;
    box.Place(false, {0, 0, 40, 20}, caption, true, 10, 8, image);
    // This is the plain centred position, (40 - 10) / 2 and (20 - 8) / 2; a pressed push button
    // would have (16, 7).
    EXPECT_EQ(QPoint(image.left, image.top), QPoint(15, 6));
}

}  // namespace
}  // namespace ovrin
