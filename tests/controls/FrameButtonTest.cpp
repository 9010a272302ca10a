// SPDX-License-Identifier: MIT
// The rounded-frame button: its framed hot face, the missing flat edge, and the base face at rest.
#include <QTest>

#include "SkinTestSupport.h"

namespace ovrin {
namespace {

using namespace skintest;

// Paints a framed button and a plain skin button into images and compares their pixels. SetUp
// gives both the same size and the same shifted hot colour, which it reads back as the expected
// fill; Paint then draws one state of one button over a marker colour. The tests set the hover
// flag and the state bits before painting, since either can bring out the hot face. The
// transparent case instead binds its own button to a shown window.
constexpr int kW = 120;
constexpr int kH = 60;
constexpr COLORREF kBlack = SkinRgb(0, 0, 0);
constexpr COLORREF kUntouched = SkinRgb(255, 0, 255);

class FrameButtonTest : public PinnedPaletteTest {
protected:
    void SetUp() override
    {
        PinnedPaletteTest::SetUp();
        for (CSkinButton* b : {static_cast<CSkinButton*>(&m_frame), static_cast<CSkinButton*>(&m_skin)}) {
            // The reset comes first, so the shift starts from the same colours on both buttons and
            // their images can be compared whole.
            b->ResetColors(false);
            b->ShiftColor(SKINCLR_FACE_HOT, 30, false);
            b->resize(kW, kH);
        }
        m_hot = m_frame.GetColor(SKINCLR_FACE_HOT);
    }

    // Paints over a surface of a colour no step uses, so untouched pixels show.
    QImage Paint(CSkinButton& button, unsigned state)
    {
        QImage surface = Solid(kW, kH, kUntouched);
        CSkinDC dc(surface, button.font());
        // Right and bottom lie one past the last pixel: with a width of 120 the last column is
        // 119, which the tests reach as kW - 1.
        button.DrawItem({&dc, state, {0, 0, kW, kH}});
        return surface;
    }

    FrameProbe m_frame;
    SkinProbe m_skin;
    COLORREF m_hot = 0;
};

TEST_F(FrameButtonTest, AtRestItLooksLikeTheSkinButton)
{
    EXPECT_EQ(Paint(m_frame, 0), Paint(m_skin, 0));
    EXPECT_EQ(Paint(m_frame, ODS_FOCUS), Paint(m_skin, ODS_FOCUS));
    // The two must also agree with the flat style off, so it is changed on both before the next
    // comparison.
    m_frame.SetFlat(false, false);
    m_skin.SetFlat(false, false);
    EXPECT_EQ(Paint(m_frame, ODS_FOCUS), Paint(m_skin, ODS_FOCUS));
}

TEST_F(FrameButtonTest, HotOrPressedItIsAHotFillWithABlackOutlineAndNoFlatEdge)
{
    for (const bool pressed : {false, true}) {
        // Hover is off in the pressed pass, so there the selected state alone has to bring out the
        // hot face.
        m_frame.SetHover(!pressed);
        const QImage image = Paint(m_frame, pressed ? ODS_SELECTED : 0);
        for (const QPoint p : {QPoint(0, 0), QPoint(kW - 1, 0), QPoint(0, kH - 1), QPoint(kW - 1, kH - 1),
                               QPoint(kW / 2, 0), QPoint(0, kH / 2), QPoint(kW - 1, kH / 2), QPoint(kW / 2, kH - 1)})
            EXPECT_EQ(PixelAt(image, p.x(), p.y()), kBlack) << pressed << " " << p.x() << "," << p.y();
        // The points at (1, 1) and (kW - 2, kH - 2) touch the outline's corners from inside, so a
        // thicker outline would fail here.
        for (const QPoint p : {QPoint(1, 1), QPoint(kW - 2, kH - 2), QPoint(kW / 2, kH / 2)})
            EXPECT_EQ(PixelAt(image, p.x(), p.y()), m_hot) << pressed << " " << p.x() << "," << p.y();
    }

    m_skin.SetHover(true);
    EXPECT_EQ(PixelAt(Paint(m_skin, 0), 0, 0), kHighlight) << "where the skin button draws its flat edge";
}

TEST_F(FrameButtonTest, RoundCornersLeaveThePixelsOutsideThemAsTheyWere)
{
    m_frame.SetRoundFrame(true);
    m_frame.SetHover(true);
    const QImage image = Paint(m_frame, 0);
    EXPECT_EQ(PixelAt(image, 0, 0), kUntouched);
    EXPECT_EQ(PixelAt(image, kW - 1, 0), kUntouched);
    EXPECT_EQ(PixelAt(image, 0, kH - 1), kUntouched);
    EXPECT_EQ(PixelAt(image, kW - 1, kH - 1), kUntouched);
    // With a radius of 25 the corner's centre is near (25, 25). Pixel (4, 4) is about 21 away on
    // both axes, some 29 in all, and so outside; with 25 as the diameter it would be inside and
    // painted.
    EXPECT_EQ(PixelAt(image, 4, 4), kUntouched) << "well inside a 25-pixel corner radius";
    EXPECT_EQ(PixelAt(image, kW / 2, 0), kBlack);
    EXPECT_EQ(PixelAt(image, 0, kH / 2), kBlack);
    EXPECT_EQ(PixelAt(image, kW - 1, kH / 2), kBlack);
    EXPECT_EQ(PixelAt(image, kW / 2, kH - 1), kBlack);
    EXPECT_EQ(PixelAt(image, kW / 2, kH / 2), m_hot);
    EXPECT_EQ(PixelAt(image, 12, 12), m_hot);

    // The gallery's size, the intro's, and odd ones: the frame mirrors onto itself in both axes.
    for (const QSize size : {QSize(kW, kH), QSize(96, 28), QSize(85, 21), QSize(121, 61), QSize(30, 90)}) {
        QImage face = Solid(size.width(), size.height(), kUntouched);
        CSkinDC dc(face, m_frame.font());
        m_frame.resize(size);
        m_frame.DrawItem({&dc, ODS_SELECTED, {0, 0, size.width(), size.height()}});
        EXPECT_EQ(face.mirrored(true, false), face) << size.width() << "x" << size.height();
        EXPECT_EQ(face.mirrored(false, true), face) << size.width() << "x" << size.height();
        // Symmetry alone would also hold if opposite edges were both missing, so the far edges are
        // checked for black as well.
        EXPECT_EQ(PixelAt(face, size.width() - 1, size.height() / 2), kBlack) << "the last column is outlined";
        EXPECT_EQ(PixelAt(face, size.width() / 2, size.height() - 1), kBlack) << "the last row is outlined";
    }
}

TEST_F(FrameButtonTest, AShiftOfTheHotSlotShowsAtTheNextPaint)
{
    m_frame.SetHover(true);
    m_frame.ShiftColor(SKINCLR_FACE_HOT, -100, false);
    EXPECT_EQ(PixelAt(Paint(m_frame, 0), kW / 2, kH / 2), m_frame.GetColor(SKINCLR_FACE_HOT));
    // Without this the comparison above would also pass if the shift had changed nothing.
    EXPECT_NE(m_frame.GetColor(SKINCLR_FACE_HOT), m_hot);
}

TEST_F(FrameButtonTest, InTransparentModeTheFrameIsNeverDrawn)
{
    QWidget parent;
    parent.resize(200, 100);
    parent.setAutoFillBackground(true);
    QPalette p = PinnedPalette();
    parent.setPalette(p);
    // Declared after the parent and so destroyed first; a Qt parent deletes the children it still
    // has, which must not happen to a local object.
    FrameProbe button;
    button.Bind(&parent, 1, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, QRect(10, 10, kW, kH));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    button.SetTransparent(false);
    for (const unsigned state : {0u, unsigned(ODS_SELECTED), unsigned(ODS_FOCUS)}) {
        // Hover goes with state 0 only, so the passes are hot, pressed and focused, in that order.
        button.SetHover(state == 0);
        const QImage image = button.Render(state);
        EXPECT_EQ(PixelAt(image, 0, 0), kWindow) << state;
        EXPECT_EQ(PixelAt(image, kW / 2, kH / 2), kWindow) << state;
    }
    parent.hide();
}

}  // namespace
}  // namespace ovrin
