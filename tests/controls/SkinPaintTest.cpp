// The owner drawing at the pixels it is about: frame, edges, face colours, caption, focus
// rectangle and the parent copy of transparent mode.
#include <QPainter>
#include <QTest>

#include <optional>

#include "SkinTestSupport.h"

namespace ovrin {
namespace {

using namespace skintest;

constexpr int kW = 40;
constexpr int kH = 20;
constexpr COLORREF kBlack = SkinRgb(0, 0, 0);

COLORREF Inverted(COLORREF c)
{
    return c ^ 0x00FFFFFFu;
}

// The bounding box of the pixels of one colour, if there are any.
std::optional<QRect> BoxOf(const QImage& image, COLORREF color)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelAt(image, x, y) == color)
                box = box.united(QRect(x, y, 1, 1));
    if (box.isNull())
        return std::nullopt;
    return box;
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
    EXPECT_EQ(PixelAt(image, 2, 2), kFace);
    EXPECT_EQ(PixelAt(image, kW - 3, kH - 3), kFace);
}

TEST_F(SkinPaintTest, ANonFlatPressedButtonHasOnlyAShadowFrame)
{
    m_button.SetFlat(false, false);
    const QImage image = m_button.Render(ODS_SELECTED);
    for (const QPoint p : {QPoint(0, 0), QPoint(kW - 1, 0), QPoint(0, kH - 1), QPoint(kW - 1, kH - 1), QPoint(7, 0)})
        EXPECT_EQ(PixelAt(image, p.x(), p.y()), kShadow) << p.x() << "," << p.y();
    EXPECT_EQ(PixelAt(image, 1, 1), kFace);
    EXPECT_EQ(PixelAt(image, kW - 2, kH - 2), kFace);
}

TEST_F(SkinPaintTest, FlatEdgesAreRaisedWhenHotSunkenWhenPressedAndAbsentAtRest)
{
    m_button.ShiftColor(SKINCLR_FACE_HOT, -50, false);
    const COLORREF hot = m_button.GetColor(SKINCLR_FACE_HOT);

    const QImage rest = m_button.Render(0);
    EXPECT_EQ(BoxOf(rest, kFace), QRect(0, 0, kW, kH)) << "face only, edge to edge";

    m_button.SetHover(true);
    const QImage raised = m_button.Render(0);
    EXPECT_EQ(PixelAt(raised, 0, 0), kHighlight);
    EXPECT_EQ(PixelAt(raised, kW - 2, 0), kHighlight);
    EXPECT_EQ(PixelAt(raised, 0, kH - 2), kHighlight);
    EXPECT_EQ(PixelAt(raised, kW - 1, 0), kShadow);
    EXPECT_EQ(PixelAt(raised, 0, kH - 1), kShadow);
    EXPECT_EQ(PixelAt(raised, kW - 1, kH - 1), kShadow);
    EXPECT_EQ(PixelAt(raised, 1, 1), hot);

    m_button.SetHover(false);
    const QImage sunken = m_button.Render(ODS_SELECTED);
    EXPECT_EQ(PixelAt(sunken, 0, 0), kShadow);
    EXPECT_EQ(PixelAt(sunken, kW - 1, kH - 1), kHighlight);
    EXPECT_EQ(PixelAt(sunken, kW - 1, 0), kHighlight);
    EXPECT_EQ(PixelAt(sunken, 1, 1), hot);

    m_button.SetFlatEdge(false);
    m_button.SetHover(true);
    EXPECT_EQ(BoxOf(m_button.Render(0), hot), QRect(0, 0, kW, kH));
    EXPECT_EQ(BoxOf(m_button.Render(ODS_SELECTED), hot), QRect(0, 0, kW, kH));
}

TEST_F(SkinPaintTest, BlackFrameMovesEdgesInAndTheFocusRectangleSitsFourPixelsInside)
{
    m_button.SetFlat(false, false);
    const QImage focused = m_button.Render(ODS_FOCUS);
    EXPECT_EQ(BoxOf(focused, kBlack), QRect(0, 0, kW, kH));
    EXPECT_EQ(PixelAt(focused, 5, 0), kBlack);
    EXPECT_EQ(PixelAt(focused, 1, 1), kHighlight);
    EXPECT_EQ(PixelAt(focused, kW - 2, kH - 2), kDkShadow);
    EXPECT_EQ(PixelAt(focused, kW - 3, 5), kShadow);
    // The dotted rectangle inverts every other pixel of the frame 4 pixels in.
    EXPECT_EQ(PixelAt(focused, 4, 4), Inverted(kFace));
    EXPECT_EQ(PixelAt(focused, 5, 4), kFace);
    EXPECT_EQ(PixelAt(focused, 6, 4), Inverted(kFace));
    EXPECT_EQ(PixelAt(focused, kW - 5, kH - 5), Inverted(kFace));  // 35 + 15 is even
    EXPECT_EQ(PixelAt(focused, 3, 3), kFace);
    EXPECT_EQ(PixelAt(focused, 5, 5), kFace);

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
    EXPECT_EQ(BoxOf(plain, focusFace), QRect(0, 0, kW, kH));

    m_button.SetFlatFocusRect(true);
    const QImage withRect = m_button.Render(ODS_FOCUS);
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
        m_button.setText(QStringLiteral("Ovrin"));
        m_button.ShiftColor(SKINCLR_TEXT_HOT, 200, false);  // tell the two caption colours apart
    }
};

TEST_F(SkinCaptionTest, TheCaptionIsCentredAndMovesByOneWhenPressed)
{
    const std::optional<QRect> rest = BoxOf(m_button.Render(0), kText);
    ASSERT_TRUE(rest.has_value());
    EXPECT_LE(std::abs(rest->center().x() - 40), 2);
    EXPECT_LE(std::abs(rest->center().y() - 15), 3);

    const COLORREF hotText = m_button.GetColor(SKINCLR_TEXT_HOT);
    const std::optional<QRect> pressed = BoxOf(m_button.Render(ODS_SELECTED), hotText);
    ASSERT_TRUE(pressed.has_value());
    EXPECT_EQ(pressed->topLeft(), rest->topLeft() + QPoint(1, 1));
    EXPECT_EQ(pressed->size(), rest->size());

    m_button.SetHover(true);
    EXPECT_EQ(BoxOf(m_button.Render(0), hotText), rest) << "hot is coloured, not moved";
}

TEST_F(SkinCaptionTest, ACheckedBoxLooksPushedButItsCaptionStays)
{
    QWidget parent;
    SkinProbe box;
    box.Bind(&parent, 5, BS_AUTOCHECKBOX, QRect(0, 0, 80, 30));
    box.setText(QStringLiteral("Ovrin"));
    const std::optional<QRect> rest = BoxOf(box.Render(0), kText);
    box.SetCheckState(1, false);
    const QImage checked = box.Render(0);
    EXPECT_EQ(box.Pressed(), 1u);
    EXPECT_EQ(BoxOf(checked, kText), rest);
    EXPECT_EQ(PixelAt(checked, 0, 0), kShadow) << "a pushed flat button shows the sunken edge";
}

TEST_F(SkinCaptionTest, ADisabledCaptionIsDrawnTwiceWhateverTheSlotsHold)
{
    const QImage image = m_button.Render(ODS_DISABLED);
    EXPECT_FALSE(BoxOf(image, kText).has_value());
    const std::optional<QRect> light = BoxOf(image, kHighlight);
    const std::optional<QRect> shadow = BoxOf(image, kShadow);
    ASSERT_TRUE(light.has_value());
    ASSERT_TRUE(shadow.has_value());
    EXPECT_EQ(light->bottomRight(), shadow->bottomRight() + QPoint(1, 1));
    const std::optional<QRect> enabled = BoxOf(m_button.Render(0), kText);
    EXPECT_EQ(shadow, enabled) << "the shadow copy sits where the enabled caption does";
}

TEST_F(SkinCaptionTest, AnEmptyCaptionDrawsNoText)
{
    m_button.setText(QString());
    EXPECT_EQ(BoxOf(m_button.Render(ODS_FOCUS), kFace), QRect(0, 0, 80, 30));
}

// A parent whose background says where each pixel is, with a child behind the button (it has a
// child of its own) and one over it.
class GradientParent : public QWidget {
public:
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

constexpr COLORREF kBehind = SkinRgb(200, 10, 10);
constexpr COLORREF kInner = SkinRgb(10, 200, 10);
constexpr COLORREF kOver = SkinRgb(10, 10, 200);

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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
        m_button.SetTransparent(false);
    }

    GradientParent m_parent;
    QWidget m_behind;
    QWidget m_inner;
    SkinProbe m_button;
    QWidget m_over;
};

TEST_F(SkinTransparentTest, TheFaceIsWhatTheParentShowsBehindTheButton)
{
    const QImage image = m_button.Render(0);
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
    changed.setColor(QPalette::Button, QColor(1, 1, 1));
    QApplication::setPalette(changed);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_button.HasParentCopy()) << "a change of the system colours drops it";
    EXPECT_EQ(PixelAt(m_button.Render(0), 2, 2), SkinRgb(32, 22, 50));
    EXPECT_EQ(m_button.GetColor(SKINCLR_FACE_NORMAL), kFace) << "the slots are not refreshed";
}

TEST_F(SkinTransparentTest, ThePaintEventDrawsWhatRenderDraws)
{
    const QImage grabbed = m_button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(PixelAt(grabbed, 5, 5), SkinRgb(35, 25, 100));
    EXPECT_EQ(PixelAt(grabbed, 20, 5), kBehind);
}

}  // namespace
}  // namespace ovrin
