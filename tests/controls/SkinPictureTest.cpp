// SPDX-License-Identifier: MIT
// Whole pictures of the skin button: every combination of item state and look against the picture
// its painting rules give, and the caption's ink at exact pixels for odd and even room around it.
#include <QFont>

#include <string>
#include <vector>

#include "SkinTestSupport.h"

namespace ovrin {
namespace {

using namespace skintest;

constexpr COLORREF kBlack = SkinRgb(0, 0, 0);
constexpr COLORREF kWhite = SkinRgb(255, 255, 255);
constexpr COLORREF kUntouched = SkinRgb(255, 0, 255);

QFont CaptionFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

// Six slots of six different colours, none of them a system colour, so each pixel tells its slot.
void SetDistinctSlots(CSkinButton& button)
{
    button.ResetColors(false);
    const short shifts[SKINCLR_COUNT] = {30, 100, -20, 50, 50, 150};
    for (int slot = 0; slot < SKINCLR_COUNT; ++slot)
        button.ShiftColor(static_cast<std::uint8_t>(slot), shifts[slot], false);
}

SkinRect Measure(const QString& text, int width)
{
    return MeasureCaption(CaptionFont(), text, width);
}

void Ink(CSkinDC& dc, const QString& text, const SkinRect& size, int left, int top, COLORREF colour)
{
    InkCaption(dc, text, size, left, top, colour);
}

// Paints the button into a surface of a colour that no step uses.
QImage Paint(CSkinButton& button, unsigned state)
{
    QImage surface = Solid(button.width(), button.height(), kUntouched);
    CSkinDC dc(surface, button.font());
    button.DrawItem({&dc, state, {0, 0, button.width(), button.height()}});
    return surface;
}

std::string FirstDifference(const QImage& got, const QImage& want)
{
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y))
                return "first difference at " + std::to_string(x) + "," + std::to_string(y);
    return "same";
}

// The raised edges of a 3-D button at rest: each line a move and two line draws, later lines
// over earlier ones.
void RaisedEdges(CSkinDC& dc, const SkinRect& r)
{
    const int l = r.left;
    const int t = r.top;
    const int rt = r.right;
    const int b = r.bottom;
    struct Path {
        COLORREF colour;
        QPoint from, via, to;
    };
    const Path paths[] = {
        {kHighlight, {l, b - 1}, {l, t}, {rt, t}},
        {kLight3d, {l + 1, b - 1}, {l + 1, t + 1}, {rt, t + 1}},
        {kDkShadow, {l, b - 1}, {rt - 1, b - 1}, {rt - 1, t - 1}},
        {kShadow, {l + 1, b - 2}, {rt - 2, b - 2}, {rt - 2, t}},
    };
    for (const Path& p : paths) {
        dc.SelectPen(p.colour);
        dc.MoveTo(p.from.x(), p.from.y());
        dc.LineTo(p.via.x(), p.via.y());
        dc.LineTo(p.to.x(), p.to.y());
    }
}

struct Look {
    bool flat;
    bool pressed;
    bool focused;
    bool hot;
    bool asDefault;
    bool disabled;

    unsigned ItemState() const
    {
        return (pressed ? ODS_SELECTED : 0u) | (focused ? ODS_FOCUS : 0u) | (disabled ? ODS_DISABLED : 0u);
    }
    std::string Name() const
    {
        std::string name = flat ? "flat" : "3-D";
        for (const auto& [on, word] : {std::pair{pressed, " pressed"}, std::pair{focused, " focused"},
                                       std::pair{hot, " hot"}, std::pair{asDefault, " default"},
                                       std::pair{disabled, " disabled"}})
            if (on)
                name += word;
        return name;
    }
};

class SkinPictureTest : public PinnedPaletteTest {
protected:
    void SetUp() override
    {
        PinnedPaletteTest::SetUp();
        m_button.setFont(CaptionFont());
        m_button.setText(m_caption);
        SetDistinctSlots(m_button);
        m_size = Measure(m_caption, 1000);
        // Room of 7 across and 5 down: the caption's block sits at (3, 2), halvings toward zero.
        m_button.resize(m_size.Width() + 7, m_size.Height() + 5);
    }

    COLORREF Slot(int slot) const { return m_button.GetColor(slot); }

    // The picture the painting steps give for a look, step by step.
    QImage Expected(const Look& look)
    {
        QImage image = Solid(m_button.width(), m_button.height(), kUntouched);
        CSkinDC dc(image, m_button.font());
        SkinRect r{0, 0, m_button.width(), m_button.height()};
        if (!look.flat && (look.focused || look.asDefault)) {
            dc.FrameRect(r, kBlack);
            r.Deflate(1);
        }
        const bool hotOrPressed = look.hot || look.pressed;
        dc.FillRect(r, Slot(hotOrPressed ? SKINCLR_FACE_HOT : look.focused ? SKINCLR_FACE_FOCUS : SKINCLR_FACE_NORMAL));
        if (look.flat && look.pressed)
            dc.Draw3dRect(r, kShadow, kHighlight);
        else if (look.flat && look.hot)
            dc.Draw3dRect(r, kHighlight, kShadow);
        else if (!look.flat && look.pressed)
            dc.FrameRect(r, kShadow);
        else if (!look.flat)
            RaisedEdges(dc, r);
        const int left = look.pressed ? 4 : 3;
        const int top = look.pressed ? 3 : 2;
        if (look.disabled) {
            Ink(dc, m_caption, m_size, left + 1, top + 1, kHighlight);
            Ink(dc, m_caption, m_size, left, top, kShadow);
        } else {
            Ink(dc, m_caption, m_size, left, top, Slot(hotOrPressed ? SKINCLR_TEXT_HOT : SKINCLR_TEXT_NORMAL));
        }
        if (look.focused && !look.flat) {
            r.Deflate(3);
            dc.DrawFocusRect(r);
        }
        return image;
    }

    const QString m_caption = QStringLiteral("Ovrin");
    SkinProbe m_button;
    SkinRect m_size;
};

TEST_F(SkinPictureTest, EveryLookInEveryItemStateIsTheWholeExpectedPicture)
{
    std::vector<Look> looks;
    for (int bits = 0; bits < 64; ++bits) {
        const Look look{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0,
                        (bits & 8) != 0, (bits & 16) != 0, (bits & 32) != 0};
        if (look.flat || !look.hot)  // only a flat button is ever hot
            looks.push_back(look);
    }
    for (const Look& look : looks) {
        m_button.SetFlat(look.flat, false);
        m_button.OnBmSetStyle(look.asDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, false);
        m_button.SetHover(look.hot);
        const QImage got = Paint(m_button, look.ItemState());
        const QImage want = Expected(look);
        EXPECT_EQ(got, want) << look.Name() << ": " << FirstDifference(got, want);
    }
}

// Where the disabled caption's two copies overlap, the shadow copy is on top; the caption has such
// pixels, or the order could not show.
TEST_F(SkinPictureTest, TheDisabledCaptionsCopiesOverlapSoTheirOrderShows)
{
    QImage ink = Solid(m_button.width(), m_button.height(), kWhite);
    CSkinDC dc(ink, m_button.font());
    Ink(dc, m_caption, m_size, 3, 2, kBlack);
    int overlaps = 0;
    for (int y = 1; y < ink.height(); ++y)
        for (int x = 1; x < ink.width(); ++x)
            overlaps += PixelAt(ink, x, y) == kBlack && PixelAt(ink, x - 1, y - 1) == kBlack ? 1 : 0;
    EXPECT_GT(overlaps, 0);
}

struct CaptionCase {
    const char* name;
    QString text;
    int roomX, roomY;         // the button's size beyond the caption's
    unsigned itemState;
    std::uint32_t type;       // BS_PUSHBUTTON or BS_AUTOCHECKBOX
    QSize image;              // an image of key colour only: it moves the caption, shows nothing
    std::uint8_t align;
    int left, top;            // where the caption's block goes
};

// A flat button without edges: the picture is the face, an invisible image and the caption.
TEST_F(SkinPictureTest, TheCaptionsInkSitsWhereItsLayoutPutsIt)
{
    const QString two = QStringLiteral("Ovrin Setup");
    const CaptionCase cases[] = {
        {"even room", m_caption, 6, 6, 0, BS_PUSHBUTTON, {}, 0, 3, 3},
        {"odd room", m_caption, 7, 5, 0, BS_PUSHBUTTON, {}, 0, 3, 2},
        {"one pixel of room", m_caption, 1, 1, 0, BS_PUSHBUTTON, {}, 0, 0, 0},
        {"wider than the button", m_caption, -3, 5, 0, BS_PUSHBUTTON, {}, 0, -1, 2},
        {"pressed, odd room", m_caption, 7, 5, ODS_SELECTED, BS_PUSHBUTTON, {}, 0, 4, 3},
        {"pressed, even room", m_caption, 6, 6, ODS_SELECTED, BS_PUSHBUTTON, {}, 0, 4, 4},
        {"pushed box stays", m_caption, 7, 5, ODS_SELECTED, BS_AUTOCHECKBOX, {}, 0, 3, 2},
        {"two lines, odd room", two, 9, 7, 0, BS_PUSHBUTTON, {}, 0, 4, 3},
        {"image left", m_caption, 11 + 3 + 5, 5, 0, BS_PUSHBUTTON, {11, 6}, SKIN_IMAGE_LEFT, 14 + 2, 2},
        {"image left, pressed", m_caption, 11 + 3 + 5, 5, ODS_SELECTED, BS_PUSHBUTTON, {11, 6}, SKIN_IMAGE_LEFT,
         15 + 2, 3},
        {"image top", m_caption, 7, 6 + 5, 0, BS_PUSHBUTTON, {11, 6}, SKIN_IMAGE_TOP, 3, 6 + 2},
        {"disabled, odd room", m_caption, 7, 5, ODS_DISABLED, BS_PUSHBUTTON, {}, 0, 3, 2},
    };
    for (const CaptionCase& c : cases) {
        const SkinRect words = Measure(c.text, 1);  // one word a line where the button is narrow
        const bool wraps = c.text.contains(u' ');
        const SkinRect size = wraps ? words : Measure(c.text, 1000);
        const int w = size.Width() + c.roomX;
        const int h = size.Height() + c.roomY;
        ASSERT_EQ(Measure(c.text, w).Width(), size.Width()) << c.name;

        SkinProbe button;
        button.Bind(nullptr, 1, c.type, QRect(0, 0, w, h));
        button.setFont(CaptionFont());
        button.setText(c.text);
        SetDistinctSlots(button);
        button.SetFlatEdge(false);
        button.SetImageAlign(c.align);
        if (!c.image.isEmpty()) {
            auto blank = std::make_unique<QImage>(Solid(c.image.width(), c.image.height(), kWhite));
            ASSERT_EQ(button.AttachBitmaps(std::move(blank), kWhite, nullptr, 0), SKIN_OK) << c.name;
        }

        const bool pressed = (c.itemState & ODS_SELECTED) != 0;
        QImage want = Solid(w, h, button.GetColor(pressed ? SKINCLR_FACE_HOT : SKINCLR_FACE_NORMAL));
        CSkinDC dc(want, button.font());
        if ((c.itemState & ODS_DISABLED) != 0) {
            Ink(dc, c.text, size, c.left + 1, c.top + 1, kHighlight);
            Ink(dc, c.text, size, c.left, c.top, kShadow);
        } else {
            Ink(dc, c.text, size, c.left, c.top, button.GetColor(pressed ? SKINCLR_TEXT_HOT : SKINCLR_TEXT_NORMAL));
        }
        const QImage got = Paint(button, c.itemState);
        EXPECT_EQ(got, want) << c.name << ": " << FirstDifference(got, want);
    }
}

}  // namespace
}  // namespace ovrin
