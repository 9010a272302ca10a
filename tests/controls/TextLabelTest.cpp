// SPDX-License-Identifier: MIT
#include "controls/TextLabel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ovrin {
namespace {

// Drives a CTextLabel inside a shown parent window and checks what its setters, timer events and
// clicks lead to. A test sets the label up through setters, then looks at the result from three
// sides: the getters, the brush and painter state that CtlColor leaves, and the pixels that Render
// collects. Tick stands in for the flash timer, so flashing moves one step at a time. The mouse
// tests build on the same fixture and record what the label hands to its opener. A QApplication
// must exist before the fixture is made, since it holds a QWidget.
constexpr COLORREF kRed = 0x0000FF;
// A COLORREF keeps red in its lowest byte and blue in its third, the reverse of 0xRRGGBB, so
// 0xFF0000 comes back as QColor(0, 0, 255).
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kGreen = 0x00FF00;

// Counts the paints a widget receives, so a test can tell a repaint that happened at once.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        // The base class answers false, so the paint is counted and still goes on to the label.
        return QObject::eventFilter(watched, event);
    }
};

class TextLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent.resize(200, 60);
        // The parent owns the label and deletes it when the fixture goes, so m_label is never
        // deleted by hand.
        m_label = new CTextLabel(&m_parent);
        m_label->setGeometry(10, 10, 150, 30);
        m_label->setText(QStringLiteral("Hg"));
        m_parent.show();
        // Qt does not paint a hidden widget, so the paint counts need the window on screen first.
        // A failed ASSERT in SetUp makes gtest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    }

    // Paints the label into an image of its own size at a pixel ratio of 1, so a label coordinate
    // is also a pixel coordinate. This sends the label a paint event, which an installed
    // PaintCounter counts too.
    QImage Render()
    {
        QImage image(m_label->size(), QImage::Format_RGB32);
        image.setDevicePixelRatio(1.0);
        // A new QImage holds undefined pixels until it is filled.
        image.fill(Qt::black);
        m_label->render(&image);
        return image;
    }

    // Delivers a timer event directly. sendEvent returns after the label has handled it, so the
    // effect can be checked on the next line without running the event loop.
    void Tick()
    {
        QTimerEvent tick(1);
        QCoreApplication::sendEvent(m_label, &tick);
    }

    QWidget m_parent;
    CTextLabel* m_label = nullptr;
};

TEST_F(TextLabelTest, StartsWithDefaultFontAndSystemColours)
{
    const QPalette palette = QApplication::palette();
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    // Packs the colour as a COLORREF: red as it is, green shifted by 8, blue by 16. A text colour
    // of (1, 2, 3) would give 0x030201.
    EXPECT_EQ(m_label->ForeColor(),
              COLORREF(text.red()) | COLORREF(text.green()) << 8 | COLORREF(text.blue()) << 16);
    EXPECT_EQ(m_label->Description(), LogFont::FromFont(QApplication::font()));
    EXPECT_EQ(m_label->font(), m_label->TextFont());

    const QImage image = Render();
    EXPECT_EQ(image.pixelColor(1, 1), face);  // the background brush fills the whole label
    EXPECT_EQ(image.pixelColor(m_label->width() - 2, m_label->height() - 2), face);
}

// StartFromFont replaces the whole description, while a later setter changes its own field. Here
// the 17 pixel italic serif font wipes out the earlier bold, and SetCharHeight(12) then changes
// the height but keeps face, weight and slant.
TEST_F(TextLabelTest, StartsOverFromAWindowsFontAndTheSettersAddUpOnIt)
{
    QFont window(QStringLiteral("Liberation Serif"));
    window.setPixelSize(17);
    window.setItalic(true);
    m_label->SetBold(true);
    m_label->StartFromFont(window);  // what was set before is gone
    EXPECT_EQ(m_label->Description(), LogFont::FromFont(window));
    EXPECT_EQ(m_label->font(), m_label->TextFont());
    m_label->SetCharHeight(12);
    EXPECT_EQ(m_label->Description().faceName, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(m_label->Description().height, -12);
    // 400 shows that the SetBold(true) made before StartFromFont has left no trace.
    EXPECT_EQ(m_label->Description().weight, 400);
    EXPECT_TRUE(m_label->TextFont().italic());
}

TEST_F(TextLabelTest, StaticColourAnswerStylesThePainter)
{
    m_label->SetForeColor(kRed).SetCharHeight(20).SetBold(true);
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter dc(&image);
    // A painter starts out transparent, so it is made opaque first; otherwise the last check would
    // pass even if CtlColor never touched the mode.
    dc.setBackgroundMode(Qt::OpaqueMode);
    const QBrush brush = m_label->CtlColor(dc, CtlColorType::Static);
    // No back colour was set, so the brush is still the button face from the palette.
    EXPECT_EQ(brush.color(), QApplication::palette().color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(dc.pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(dc.font(), m_label->TextFont());
    EXPECT_EQ(dc.backgroundMode(), Qt::TransparentMode);
}

TEST_F(TextLabelTest, OtherColourQueriesGetABrushAndLeaveThePainterAlone)
{
    // Red and a height of 20 differ from a new painter's black pen and default font, so styling
    // applied by mistake would show up below.
    m_label->SetForeColor(kRed).SetCharHeight(20);
    for (const CtlColorType type : {CtlColorType::MsgBox, CtlColorType::Edit, CtlColorType::ListBox,
                                    CtlColorType::Button, CtlColorType::Dlg, CtlColorType::ScrollBar}) {
        // A new painter for each type keeps a change made by one query from hiding in the next.
        QImage image(10, 10, QImage::Format_RGB32);
        QPainter dc(&image);
        dc.setBackgroundMode(Qt::OpaqueMode);
        const QPen pen = dc.pen();
        const QFont font = dc.font();
        const QBrush brush = m_label->CtlColor(dc, type);
        // The type is streamed as a number so that a failure tells which round of the loop it came
        // from.
        EXPECT_NE(brush.style(), Qt::NoBrush) << static_cast<int>(type);
        EXPECT_EQ(dc.pen(), pen) << static_cast<int>(type);
        EXPECT_EQ(dc.font(), font) << static_cast<int>(type);
        EXPECT_EQ(dc.backgroundMode(), Qt::OpaqueMode) << static_cast<int>(type);
    }
}

TEST_F(TextLabelTest, TextIsDrawnInTheForeColourOverTheBackBrush)
{
    m_label->SetForeColor(kRed).SetBackColor(kBlue).SetCharHeight(24).SetBold(true);
    m_label->setText(QStringLiteral("\u2588\u2588\u2588"));  // full blocks leave solid text pixels
    const QImage image = Render();
    bool sawText = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The match is exact, which antialiased glyph edges would miss because they blend red
            // with blue. The inside of a full block has unblended pixels.
            sawText = sawText || image.pixelColor(x, y) == QColor(255, 0, 0);
        }
    }
    EXPECT_TRUE(sawText);
    // The top right corner is expected to lie outside the three blocks and so to show the
    // background.
    EXPECT_EQ(image.pixelColor(image.width() - 1, 0), QColor(0, 0, 255));
}

// Both the stored weight and the font made from it are checked, so a setter that updated one and
// forgot the other would fail.
TEST_F(TextLabelTest, BoldFollowsAnyNonZeroValueAndSwitchesOff)
{
    m_label->SetBold(true);
    EXPECT_EQ(m_label->Description().weight, 700);
    EXPECT_EQ(m_label->TextFont().weight(), QFont::Bold);
    m_label->SetBold(false);
    EXPECT_EQ(m_label->Description().weight, 400);
    EXPECT_EQ(m_label->TextFont().weight(), QFont::Normal);
}

// The sign of the stored height picks its meaning, as in a Windows LOGFONT: negative is the
// character height, positive the cell height. Passing 12 stores -12 and gives a pixel size of 12;
// passing -12 stores 12, and the font has to fit its ascent and descent into that.
TEST_F(TextLabelTest, CharHeightIsStoredNegated)
{
    m_label->SetCharHeight(12);
    EXPECT_EQ(m_label->Description().height, -12);
    EXPECT_EQ(m_label->TextFont().pixelSize(), 12);
    m_label->SetCharHeight(-12);
    EXPECT_EQ(m_label->Description().height, 12);
    // A cell height: ascent plus descent near 12, so the em comes out smaller.
    EXPECT_LE(m_label->TextFont().pixelSize(), 12);
    // Pixel sizes are whole numbers, so the cell can miss 12 slightly; one pixel either way is
    // accepted.
    EXPECT_NEAR(QFontMetrics(m_label->TextFont()).height(), 12, 1);
}

TEST_F(TextLabelTest, SettersAddUpInAnyOrder)
{
    // This label lives on the stack but has a parent. It is destroyed at the end of the test,
    // before m_parent, and takes itself off the parent's child list, so it is not deleted twice.
    CTextLabel other(&m_parent);
    m_label->SetCharHeight(12).SetBold(true).SetFaceName(QStringLiteral("Liberation Sans"));
    other.SetFaceName(QStringLiteral("Liberation Sans")).SetBold(true).SetCharHeight(12);
    EXPECT_EQ(m_label->Description(), other.Description());
    EXPECT_EQ(m_label->Description().height, -12);
    EXPECT_EQ(m_label->Description().weight, 700);
    EXPECT_EQ(m_label->Description().faceName, QStringLiteral("Liberation Sans"));
    // QFont::family gives the name that was asked for, so this holds even where the font is not
    // installed.
    EXPECT_EQ(m_label->TextFont().family(), QStringLiteral("Liberation Sans"));
}

// A LOGFONT face name has room for 32 characters including the closing zero, which leaves 31. The
// 36 letters are cut after "abcde", and a name of exactly 31 stays whole.
TEST_F(TextLabelTest, FaceNameLongerThanTheFieldIsCutAt31Characters)
{
    const QString name = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij");  // 36
    m_label->SetFaceName(name);
    EXPECT_EQ(m_label->Description().faceName, name.left(31));
    m_label->SetFaceName(name.left(31));
    EXPECT_EQ(m_label->Description().faceName, name.left(31));
    // A cut never leaves half a surrogate pair behind.
    m_label->SetFaceName(QString(30, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F600"));
    // The name is 30 letters plus a surrogate pair, 32 UTF-16 units. Cutting at 31 would keep the
    // first half of the pair, so the cut moves back to 30.
    EXPECT_EQ(m_label->Description().faceName, QString(30, QLatin1Char('x')));
}

TEST_F(TextLabelTest, EverySetterRepaintsBeforeItReturnsAlsoWithoutAChange)
{
    PaintCounter counter;
    // The counter is destroyed before the label, and Qt then drops it as a filter by itself.
    m_label->installEventFilter(&counter);
    // The colour, height and face name are fed back as they already are. The height goes in with
    // its sign turned, because SetCharHeight negates it again: a stored -12 is passed as 12.
    const std::vector<std::function<void()>> setters = {
        [&] { m_label->SetForeColor(m_label->ForeColor()); },
        [&] { m_label->SetBold(false); },
        [&] { m_label->SetCharHeight(-m_label->Description().height); },
        [&] { m_label->SetFaceName(m_label->Description().faceName); },
    };
    for (std::size_t i = 0; i < setters.size(); ++i) {
        const int before = counter.paints;
        setters[i]();
        // No events are processed between the setter and this check, so a paint that was merely
        // queued with update() would not be counted. Exactly one is expected, so painting twice
        // fails as well.
        EXPECT_EQ(counter.paints, before + 1) << "setter " << i;
    }
}

// With background flashing on, the resting phase shows the flash colour and the first tick brings
// the back colour. The sequence here is green, blue, green.
TEST_F(TextLabelTest, BackgroundFlashingAlternatesTheBrushesOnTimerEvents)
{
    m_label->SetBackColor(kBlue).SetFlashColor(kGreen);
    m_label->SetFlashMode(CTextLabel::kFlashBackground);
    QImage scratch(4, 4, QImage::Format_RGB32);
    QPainter dc(&scratch);
    EXPECT_EQ(m_label->CtlColor(dc, CtlColorType::Static).color(), QColor(0, 255, 0));  // at rest
    PaintCounter counter;
    // Installed after the setters above, so their own repaints stay out of the count.
    m_label->installEventFilter(&counter);
    Tick();
    // This has to come before Render, which would raise the count to 2.
    EXPECT_EQ(counter.paints, 1);  // repainted at once
    EXPECT_EQ(m_label->CtlColor(dc, CtlColorType::Static).color(), QColor(0, 0, 255));
    EXPECT_EQ(Render().pixelColor(1, 1), QColor(0, 0, 255));
    Tick();
    // Asked with Edit this time: the alternating brush is not limited to the Static query.
    EXPECT_EQ(m_label->CtlColor(dc, CtlColorType::Edit).color(), QColor(0, 255, 0));
    EXPECT_EQ(Render().pixelColor(1, 1), QColor(0, 255, 0));
}

// The first tick empties the text and the second puts in the blink text, not the text the label
// had. With no blink text set, "Hg" is therefore gone for good.
TEST_F(TextLabelTest, TextBlinkingLosesTheTextUnlessABlinkTextIsSet)
{
    m_label->SetFlashMode(CTextLabel::kBlinkText);
    Tick();
    EXPECT_TRUE(m_label->text().isEmpty());
    Tick();
    EXPECT_TRUE(m_label->text().isEmpty());  // the blink text was never set

    // Two ticks have brought the phase back to its start, so the third tick empties the text and
    // the fourth shows "Ready".
    m_label->SetBlinkText(QStringLiteral("Ready"));
    Tick();
    EXPECT_TRUE(m_label->text().isEmpty());
    Tick();
    EXPECT_EQ(m_label->text(), QStringLiteral("Ready"));
}

// The phase starts as false and turns with each tick, but without a mode neither text nor brush
// follows it. A green pixel would mean that the phase alone had picked the flash brush.
TEST_F(TextLabelTest, WithoutAFlashModeTimerEventsOnlyFlipThePhase)
{
    m_label->SetBackColor(kBlue).SetFlashColor(kGreen);
    for (const bool phase : {true, false, true}) {
        Tick();
        EXPECT_EQ(m_label->FlashPhase(), phase);
        EXPECT_EQ(m_label->text(), QStringLiteral("Hg"));
        EXPECT_EQ(Render().pixelColor(1, 1), QColor(0, 0, 255));
    }
}

TEST_F(TextLabelTest, KeepsTheColoursReadAtConstruction)
{
    const QPalette original = QApplication::palette();
    const COLORREF fore = m_label->ForeColor();
    const QColor face = original.color(QPalette::Active, QPalette::Button);
    QPalette changed = original;
    changed.setColor(QPalette::WindowText, Qt::magenta);
    changed.setColor(QPalette::Button, Qt::cyan);
    QApplication::setPalette(changed);
    EXPECT_EQ(m_label->ForeColor(), fore);
    EXPECT_EQ(Render().pixelColor(1, 1), face);
    // The palette belongs to the whole process and later tests read it. The checks above are
    // EXPECTs, so this line is reached even when one fails.
    QApplication::setPalette(original);
}

// Clicks and the hover cursor reach a label only when it is made to take the mouse.
class TextLabelMouseTest : public TextLabelTest {
protected:
    void SetUp() override
    {
        // Must run first: m_label is null until the base class has made the label.
        TextLabelTest::SetUp();
        m_label->SetOpener([this](const QString& text) { m_opened.push_back(text); });
    }

    std::vector<QString> m_opened;
};

TEST_F(TextLabelMouseTest, AClickOpensTheLabelsOwnText)
{
    m_label->SetTakesMouse(true);
    m_label->setText(QStringLiteral("https://example.org/"));
    // Clicking the window makes Qt look for the widget under the point. The label's geometry is in
    // parent coordinates, which are the window's own here; its centre is (84, 24).
    QTest::mouseClick(m_parent.windowHandle(), Qt::LeftButton, {}, m_label->geometry().center());
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(m_opened.size(), 1U);
    EXPECT_EQ(m_opened[0], QStringLiteral("https://example.org/"));

    m_label->setText(QString());
    QTest::mouseClick(m_label, Qt::LeftButton);
    ASSERT_EQ(m_opened.size(), 2U);
    EXPECT_TRUE(m_opened[1].isEmpty());  // an empty text is handed on as it is
}

// SetTakesMouse is not called, so this also pins down that a label ignores the mouse by default.
TEST_F(TextLabelMouseTest, ALabelThatTakesNoMouseLetsTheClickThrough)
{
    class ClickCatcher : public QObject {
    public:
        int presses = 0;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress) ++presses;
            return QObject::eventFilter(watched, event);
        }
    } catcher;
    m_parent.installEventFilter(&catcher);
    // Through the window, as a real click comes, and straight at the label.
    QTest::mouseClick(m_parent.windowHandle(), Qt::LeftButton, {}, m_label->geometry().center());
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(catcher.presses, 1);  // the window beneath got it
    // This click skips the search for a widget under the point and reaches the label directly,
    // which still must not call the opener.
    QTest::mouseClick(m_label, Qt::LeftButton);
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(TextLabelMouseTest, HoverCursorIsShownOnlyWhenSet)
{
    m_label->SetTakesMouse(true);
    EXPECT_FALSE(m_label->testAttribute(Qt::WA_SetCursor));  // the default chooses
    m_label->SetHoverCursor(QCursor(Qt::PointingHandCursor));
    EXPECT_EQ(m_label->cursor().shape(), Qt::PointingHandCursor);
    // Qt sets WA_SetCursor when a widget has a cursor of its own. Clearing the hover cursor has to
    // unset it; setting an arrow instead would leave the attribute on and fail.
    m_label->SetHoverCursor(std::nullopt);
    EXPECT_FALSE(m_label->testAttribute(Qt::WA_SetCursor));
}

}  // namespace
}  // namespace ovrin
