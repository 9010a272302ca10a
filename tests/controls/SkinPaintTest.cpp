// SPDX-License-Identifier: MIT
// The owner drawing at the pixels it is about: frame, edges, face colours, caption, focus
// rectangle and the parent copy of transparent mode.
#include <QPainter>
#include <QTest>

#include <optional>
#include <utility>

#include "SkinTestSupport.h"

namespace ovrin {
namespace {

using namespace skintest;

// Renders a skin button into an image for a given item state and compares single pixels or the
// whole picture with what the painting order should leave there. The fixtures build on each other:
// the palette is pinned first, then the colour slots are reset to it, and only then does a test
// shift a slot to make it recognisable. The caption tests paint their own expected picture with
// the same drawing calls. The transparent mode tests put the button on a shown parent whose pixel
// colours encode their position.
constexpr int kW = 40;
constexpr int kH = 20;
constexpr COLORREF kBlack = SkinRgb(0, 0, 0);

// Flips the three colour bytes and leaves the top byte alone, as the focus rectangle does to a
// pixel: 192 becomes 63 in each channel of kFace.
COLORREF Inverted(COLORREF c)
{
    return c ^ 0x00FFFFFFu;
}

class SkinPaintTest : public PinnedPaletteTest {
protected:
    void SetUp() override
    {
        PinnedPaletteTest::SetUp();
        m_button.ResetColors(false);  // made before the palette was pinned
        m_button.resize(kW, kH);
    }

    SkinProbe m_button;
};

// The loop bounds say which line wins where two meet. The dark lines run full length and own the
// shared corners, so with a width of 40 the highlight covers x 0 to 38 and (39, 0) is kDkShadow.
// The inner pair repeats this one pixel further in: kShadow has (38, 1) and kLight3d stops at x
// 37.
TEST_F(SkinPaintTest, RaisedEdgesOfANonFlatButtonPixelForPixel)
{
    m_button.SetFlat(false, false);
    const QImage image = m_button.Render(0);

    for (int x = 0; x < kW; ++x)
        EXPECT_EQ(PixelAt(image, x, kH - 1), kDkShadow) << "outer bottom row at " << x;
    for (int y = 0; y < kH; ++y)
        EXPECT_EQ(PixelAt(image, kW - 1, y), kDkShadow) << "outer right column at " << y;
    for (int x = 1; x <= kW - 2; ++x)
        EXPECT_EQ(PixelAt(image, x, kH - 2), kShadow) << "inner bottom row at " << x;
    for (int y = 1; y <= kH - 2; ++y)
        EXPECT_EQ(PixelAt(image, kW - 2, y), kShadow) << "inner right column at " << y;
    for (int x = 0; x <= kW - 2; ++x)
        EXPECT_EQ(PixelAt(image, x, 0), kHighlight) << "top row at " << x;
    for (int y = 0; y <= kH - 2; ++y)
        EXPECT_EQ(PixelAt(image, 0, y), kHighlight) << "left column at " << y;
    for (int x = 1; x <= kW - 3; ++x)
        EXPECT_EQ(PixelAt(image, x, 1), kLight3d) << "second row at " << x;
    for (int y = 1; y <= kH - 3; ++y)
        EXPECT_EQ(PixelAt(image, 1, y), kLight3d) << "second column at " << y;
    // The edges are two pixels thick on each side, so (2, 2) and (37, 17) are the outermost
    // corners of the bare face.
    EXPECT_EQ(PixelAt(image, 2, 2), kFace);
    EXPECT_EQ(PixelAt(image, kW - 3, kH - 3), kFace);
}

TEST_F(SkinPaintTest, ANonFlatPressedButtonHasOnlyAShadowFrame)
{
    m_button.SetFlat(false, false);
    const QImage image = m_button.Render(ODS_SELECTED);
    for (const QPoint p : {QPoint(0, 0), QPoint(kW - 1, 0), QPoint(0, kH - 1), QPoint(kW - 1, kH - 1), QPoint(7, 0)})
        EXPECT_EQ(PixelAt(image, p.x(), p.y()), kShadow) << p.x() << "," << p.y();
    // One pixel in is already face, so the frame is a single line. A pressed button takes its face
    // from the hot slot, which still equals kFace because this test shifts nothing.
    EXPECT_EQ(PixelAt(image, 1, 1), kFace);
    EXPECT_EQ(PixelAt(image, kW - 2, kH - 2), kFace);
}

TEST_F(SkinPaintTest, FlatEdgesAreRaisedWhenHotSunkenWhenPressedAndAbsentAtRest)
{
    // After the reset the hot face equals the normal one. The shift separates them, and the result
    // is read back from the button instead of being computed here.
    m_button.ShiftColor(SKINCLR_FACE_HOT, -50, false);
    const COLORREF hot = m_button.GetColor(SKINCLR_FACE_HOT);

    // There is no SetFlat call in this test, so it relies on the button being flat from the start.
    const QImage rest = m_button.Render(0);
    EXPECT_EQ(rest, Solid(kW, kH, kFace)) << "face only, edge to edge";

    m_button.SetHover(true);
    const QImage raised = m_button.Render(0);
    EXPECT_EQ(PixelAt(raised, 0, 0), kHighlight);
    // The first edge colour stops one pixel short: (38, 0) is highlight but (39, 0) is shadow. The
    // second colour owns the top right and bottom left corners, which is why (39, 0) turns to
    // highlight when sunken.
    EXPECT_EQ(PixelAt(raised, kW - 2, 0), kHighlight);
    EXPECT_EQ(PixelAt(raised, 0, kH - 2), kHighlight);
    EXPECT_EQ(PixelAt(raised, kW - 1, 0), kShadow);
    EXPECT_EQ(PixelAt(raised, 0, kH - 1), kShadow);
    EXPECT_EQ(PixelAt(raised, kW - 1, kH - 1), kShadow);
    EXPECT_EQ(PixelAt(raised, 1, 1), hot);

    // With the hover flag cleared, the sunken edges and the hot face can come from the pressed
    // state alone.
    m_button.SetHover(false);
    const QImage sunken = m_button.Render(ODS_SELECTED);
    EXPECT_EQ(PixelAt(sunken, 0, 0), kShadow);
    EXPECT_EQ(PixelAt(sunken, kW - 1, kH - 1), kHighlight);
    EXPECT_EQ(PixelAt(sunken, kW - 1, 0), kHighlight);
    EXPECT_EQ(PixelAt(sunken, 1, 1), hot);

    // Switching the edge off removes only the lines. Hover and press still choose the hot face,
    // now right up to the border.
    m_button.SetFlatEdge(false);
    m_button.SetHover(true);
    EXPECT_EQ(m_button.Render(0), Solid(kW, kH, hot));
    EXPECT_EQ(m_button.Render(ODS_SELECTED), Solid(kW, kH, hot));
}

TEST_F(SkinPaintTest, BlackFrameMovesEdgesInAndTheFocusRectangleSitsFourPixelsInside)
{
    m_button.SetFlat(false, false);
    const QImage focused = m_button.Render(ODS_FOCUS);
    for (int x = 0; x < kW; ++x) {
        EXPECT_EQ(PixelAt(focused, x, 0), kBlack) << x;
        EXPECT_EQ(PixelAt(focused, x, kH - 1), kBlack) << x;
    }
    for (int y = 0; y < kH; ++y) {
        EXPECT_EQ(PixelAt(focused, 0, y), kBlack) << y;
        EXPECT_EQ(PixelAt(focused, kW - 1, y), kBlack) << y;
    }
    EXPECT_EQ(PixelAt(focused, 5, 0), kBlack);
    // The black frame takes ring 0, so each edge line sits one pixel further in than without
    // focus: highlight starts at (1, 1), kDkShadow is in column 38 and kShadow in column 37.
    EXPECT_EQ(PixelAt(focused, 1, 1), kHighlight);
    EXPECT_EQ(PixelAt(focused, kW - 2, kH - 2), kDkShadow);
    EXPECT_EQ(PixelAt(focused, kW - 3, 5), kShadow);
    // The dotted rectangle inverts every other pixel of the frame 4 pixels in.
    EXPECT_EQ(PixelAt(focused, 4, 4), Inverted(kFace));
    // 5 + 4 is odd, so this pixel keeps its colour; pixels of the rectangle with an even sum are
    // inverted.
    EXPECT_EQ(PixelAt(focused, 5, 4), kFace);
    EXPECT_EQ(PixelAt(focused, 6, 4), Inverted(kFace));
    EXPECT_EQ(PixelAt(focused, kW - 5, kH - 5), Inverted(kFace));  // 35 + 15 is even
    // Ring 0 is the frame and rings 1 and 2 are the edges, which leaves ring 3 as plain face
    // between them and the dotted rectangle.
    EXPECT_EQ(PixelAt(focused, 3, 3), kFace);
    // The sum is even here too, yet the pixel is face, which shows that the rectangle is one pixel
    // thick.
    EXPECT_EQ(PixelAt(focused, 5, 5), kFace);

    // The default style brings the black frame without ODS_FOCUS, so frame and focus rectangle are
    // decided separately.
    m_button.OnBmSetStyle(BS_DEFPUSHBUTTON, false);
    const QImage byDefault = m_button.Render(0);
    EXPECT_EQ(PixelAt(byDefault, 0, 0), kBlack);
    EXPECT_EQ(PixelAt(byDefault, 1, 1), kHighlight);
    EXPECT_EQ(PixelAt(byDefault, 4, 4), kFace) << "no focus, no focus rectangle";
}

TEST_F(SkinPaintTest, AFlatFocusedButtonUsesTheFocusFaceAndDrawsTheRectangleOnlyWhenAsked)
{
    m_button.ShiftColor(SKINCLR_FACE_FOCUS, 40, false);
    const COLORREF focusFace = m_button.GetColor(SKINCLR_FACE_FOCUS);

    const QImage plain = m_button.Render(ODS_FOCUS);
    EXPECT_EQ(plain, Solid(kW, kH, focusFace));

    m_button.SetFlatFocusRect(true);
    const QImage withRect = m_button.Render(ODS_FOCUS);
    // A flat button has no black frame to step over, so its rectangle lies three pixels in, not
    // four: from (3, 3) to (36, 16). It inverts the focus face that was painted before it.
    EXPECT_EQ(PixelAt(withRect, 3, 3), Inverted(focusFace));
    EXPECT_EQ(PixelAt(withRect, 4, 3), focusFace);
    EXPECT_EQ(PixelAt(withRect, 2, 2), focusFace);
    EXPECT_EQ(PixelAt(withRect, kW - 4, kH - 4), Inverted(focusFace));
}

class SkinCaptionTest : public SkinPaintTest {
protected:
    void SetUp() override
    {
        SkinPaintTest::SetUp();
        m_button.resize(80, 30);
        m_button.setText(m_caption);
        m_button.ShiftColor(SKINCLR_TEXT_HOT, 200, false);  // tell the two caption colours apart
        // The wrapping width has to match the button's width set above, and the font has to be the
        // button's own, or the expected block would differ from the painted one.
        m_size = MeasureCaption(m_button.font(), m_caption, 80);
    }

    // A flat button's face, its thin edge in two colours if it has one, and the caption centred
    // with the halvings toward zero, moved by (d, d).
    QImage Expected(int d, COLORREF ink, std::optional<std::pair<COLORREF, COLORREF>> edge = std::nullopt) const
    {
        // The order matters: face, then edge, then ink on top. For a block 31 wide, left is (80 -
        // 31) / 2 = 24, and d = 1 makes it 25.
        QImage image = Solid(80, 30, kFace);
        CSkinDC dc(image, m_button.font());
        if (edge)
            dc.Draw3dRect({0, 0, 80, 30}, edge->first, edge->second);
        InkCaption(dc, m_caption, m_size, (80 - m_size.Width()) / 2 + d, (30 - m_size.Height()) / 2 + d, ink);
        return image;
    }

    const QString m_caption = QStringLiteral("Ovrin");
    SkinRect m_size;
};

TEST_F(SkinCaptionTest, TheCaptionIsCentredAndMovesByOneWhenPressed)
{
    const QImage rest = m_button.Render(0);
    EXPECT_EQ(rest, Expected(0, kText));

    const COLORREF hotText = m_button.GetColor(SKINCLR_TEXT_HOT);
    // Only the hot text slot was shifted, so the face stays kFace while the ink changes. Shadow
    // comes first in the pair for a sunken edge, highlight first for a raised one.
    EXPECT_EQ(m_button.Render(ODS_SELECTED), Expected(1, hotText, std::pair{kShadow, kHighlight}));

    m_button.SetHover(true);
    EXPECT_EQ(m_button.Render(0), Expected(0, hotText, std::pair{kHighlight, kShadow})) << "hot is coloured, not moved";
}

TEST_F(SkinCaptionTest, ACheckedBoxLooksPushedButItsCaptionStays)
{
    QWidget parent;
    SkinProbe box;
    box.Bind(&parent, 5, BS_AUTOCHECKBOX, QRect(0, 0, 80, 30));
    box.setText(m_caption);
    EXPECT_EQ(box.Render(0), Expected(0, kText));
    box.SetCheckState(1, false);
    const QImage checked = box.Render(0);
    // Pressed() reads the state that the last paint left in the button, so it is checked after
    // Render.
    EXPECT_EQ(box.Pressed(), 1u);
    EXPECT_EQ(checked, Expected(0, kText, std::pair{kShadow, kHighlight})) << "pushed, the caption in place";
}

// SetUp made the two text slots differ, and neither colour appears in the expected picture: a
// disabled caption uses only kHighlight and kShadow.
TEST_F(SkinCaptionTest, ADisabledCaptionIsDrawnTwiceWhateverTheSlotsHold)
{
    QImage expected = Solid(80, 30, kFace);
    CSkinDC dc(expected, m_button.font());
    const int left = (80 - m_size.Width()) / 2;
    const int top = (30 - m_size.Height()) / 2;
    InkCaption(dc, m_caption, m_size, left + 1, top + 1, kHighlight);
    InkCaption(dc, m_caption, m_size, left, top, kShadow);
    EXPECT_EQ(m_button.Render(ODS_DISABLED), expected) << "the shadow copy over the light one";
}

TEST_F(SkinCaptionTest, AnEmptyCaptionDrawsNoText)
{
    m_button.setText(QString());
    // The focus face slot is unshifted and a flat button draws no rectangle unless asked, so
    // nothing but kFace may remain.
    EXPECT_EQ(m_button.Render(ODS_FOCUS), Solid(80, 30, kFace));
}

// A parent whose background says where each pixel is, with a child behind the button (it has a
// child of its own) and one over it.
class GradientParent : public QWidget {
public:
    // Only the blue part is used; red and green carry x and y. Changing it lets a test tell a
    // fresh copy of the parent from a kept one.
    QColor base = QColor(0, 0, 100);

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                painter.fillRect(x, y, 1, 1, QColor(x, y, base.blue()));
    }
};

// The gradient's red stays below 120 and its green below 80 on a 120 by 80 parent, so kBehind and
// kInner cannot be mistaken for it.
constexpr COLORREF kBehind = SkinRgb(200, 10, 10);
constexpr COLORREF kInner = SkinRgb(10, 200, 10);
constexpr COLORREF kOver = SkinRgb(10, 10, 200);

// A plain child widget leaves its background to the parent. Without auto-fill the gradient would
// show through and the child could not be seen in the copy.
void Fill(QWidget& widget, COLORREF colour)
{
    QPalette p = widget.palette();
    p.setColor(QPalette::Window, Qc(colour));
    widget.setPalette(p);
    widget.setAutoFillBackground(true);
}

class SkinTransparentTest : public PinnedPaletteTest {
protected:
    void SetUp() override
    {
        PinnedPaletteTest::SetUp();
        m_button.ResetColors(false);
        m_parent.resize(120, 80);
        // Qt stacks later children above earlier ones, so the order of the calls here puts
        // m_behind under the button and m_over on top of it.
        m_behind.setParent(&m_parent);
        m_behind.setGeometry(45, 15, 15, 15);  // the button's (15, 0) to (29, 9) and beyond its top
        Fill(m_behind, kBehind);
        m_inner.setParent(&m_behind);
        m_inner.setGeometry(10, 5, 3, 3);  // the button's (25, 0) to (27, 2)
        Fill(m_inner, kInner);
        m_button.Bind(&m_parent, 1, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, QRect(30, 20, kW, kH));
        m_over.setParent(&m_parent);
        m_over.setGeometry(60, 20, 5, 5);  // the button's (30, 0) to (34, 4), above the button
        Fill(m_over, kOver);
        m_parent.show();
        // A fatal failure in SetUp keeps the test body from running, so no pixel is checked before
        // the parent is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
        // The argument does not switch the mode off: after this call the button's face is the
        // parent's picture.
        m_button.SetTransparent(false);
    }

    // Members are destroyed in reverse order, so the child widgets go before their parents. A Qt
    // parent destroyed first would try to delete children that are not on the heap.
    GradientParent m_parent;
    QWidget m_behind;
    QWidget m_inner;
    SkinProbe m_button;
    QWidget m_over;
};

TEST_F(SkinTransparentTest, TheFaceIsWhatTheParentShowsBehindTheButton)
{
    const QImage image = m_button.Render(0);
    // The button sits at (30, 20) in the parent, so its pixel (x, y) must show (30 + x, 20 + y,
    // 100).
    EXPECT_EQ(PixelAt(image, 0, 0), SkinRgb(30, 20, 100));
    EXPECT_EQ(PixelAt(image, 5, 5), SkinRgb(35, 25, 100));
    EXPECT_EQ(PixelAt(image, kW - 1, kH - 1), SkinRgb(30 + kW - 1, 20 + kH - 1, 100));
    EXPECT_EQ(PixelAt(image, 14, 0), SkinRgb(44, 20, 100));
    EXPECT_EQ(PixelAt(image, 15, 0), kBehind) << "a child behind the button is in the copy";
    EXPECT_EQ(PixelAt(image, 29, 9), kBehind);
    EXPECT_EQ(PixelAt(image, 29, 10), SkinRgb(59, 30, 100));
    EXPECT_EQ(PixelAt(image, 25, 0), kInner) << "with its own children";
    EXPECT_EQ(PixelAt(image, 27, 2), kInner);
    EXPECT_EQ(PixelAt(image, 28, 2), kBehind);
    EXPECT_EQ(PixelAt(image, 30, 0), SkinRgb(60, 20, 100)) << "a child over the button is not";
}

TEST_F(SkinTransparentTest, TheCopyCoversTheBlackFrameToo)
{
    m_button.SetFlat(false, false);
    const QImage image = m_button.Render(ODS_FOCUS);
    // Black would be expected here from the focused 3-D look, but the copy fills the whole button
    // and covers ring 0.
    EXPECT_EQ(PixelAt(image, 0, 0), SkinRgb(30, 20, 100)) << "the copy is painted after the frame";
    EXPECT_EQ(PixelAt(image, kW - 1, 10), SkinRgb(30 + kW - 1, 30, 100));
    EXPECT_EQ(PixelAt(image, kW - 2, 10), kDkShadow) << "edges, one pixel in, still go over the copy";
}

TEST_F(SkinTransparentTest, TheCopyIsTakenOnceAndDroppedBySetTransparentAndColourChanges)
{
    m_button.Render(0);
    EXPECT_TRUE(m_button.HasParentCopy());
    m_parent.base = QColor(0, 0, 200);
    EXPECT_EQ(PixelAt(m_button.Render(0), 2, 2), SkinRgb(32, 22, 100)) << "kept from the first paint";

    m_button.SetTransparent(false);
    EXPECT_FALSE(m_button.HasParentCopy());
    EXPECT_EQ(PixelAt(m_button.Render(0), 2, 2), SkinRgb(32, 22, 200));

    m_parent.base = QColor(0, 0, 50);
    QPalette changed = PinnedPalette();
    // The Button role supplies the face colour, so this one change tests both that the copy is
    // dropped and that the slot keeps its old value.
    changed.setColor(QPalette::Button, QColor(1, 1, 1));
    // No clean-up is needed here, since TearDown restores the palette saved before the pinned one.
    QApplication::setPalette(changed);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_button.HasParentCopy()) << "a change of the system colours drops it";
    EXPECT_EQ(PixelAt(m_button.Render(0), 2, 2), SkinRgb(32, 22, 50));
    EXPECT_EQ(m_button.GetColor(SKINCLR_FACE_NORMAL), kFace) << "the slots are not refreshed";
}

TEST_F(SkinTransparentTest, ThePaintEventDrawsWhatRenderDraws)
{
    // grab() goes through the widget's own paint event instead of a direct Render call, and the
    // conversion gives the image the format that Solid uses.
    const QImage grabbed = m_button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(PixelAt(grabbed, 5, 5), SkinRgb(35, 25, 100));
    EXPECT_EQ(PixelAt(grabbed, 20, 5), kBehind);
}

}  // namespace
}  // namespace ovrin
