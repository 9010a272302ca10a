// SPDX-License-Identifier: MIT
// How the window looks where a theme or a font could spoil it: edit borders under a dark palette,
// the status text on its caption's baseline. Checked by pixels at the places that matter.
#include <QApplication>
#include <QLabel>
#include <QPalette>

#include "tests/ui/SetupDialogFixture.h"

namespace ovrin::test {
namespace {

// A dark theme's colours (those of Breeze Dark).
QPalette DarkPalette()
{
    QPalette dark;
    const std::pair<QPalette::ColorRole, QRgb> roles[] = {
        {QPalette::Window, 0x2a2e32}, {QPalette::WindowText, 0xfcfcfc}, {QPalette::Base, 0x1b1e20},
        {QPalette::Text, 0xfcfcfc},   {QPalette::Button, 0x31363b},     {QPalette::ButtonText, 0xfcfcfc},
        {QPalette::Light, 0x40464c},  {QPalette::Midlight, 0x363b40},   {QPalette::Mid, 0x25292c},
        {QPalette::Dark, 0x191b1d},   {QPalette::Shadow, 0x101112},     {QPalette::Highlight, 0x3daee9},
    };
    for (const auto& [role, rgb] : roles) dark.setColor(role, QColor(rgb));
    return dark;
}

class SetupLookTest : public SetupDialogTest {
protected:
    void TearDown() override { QApplication::setPalette(m_saved); }

    // The lightest difference between a control's left border, the window beside it and its inside.
    int BorderContrast(int id)
    {
        QWidget* edit = Item(id);
        const QImage image = m_dialog->grab().toImage();
        const int y = edit->geometry().center().y();
        const int x = edit->x();
        const int border = image.pixelColor(x, y).lightness();
        const int outside = image.pixelColor(x - 2, y).lightness();
        const int inside = image.pixelColor(x + 3, y).lightness();
        return std::min(std::abs(border - outside), std::abs(border - inside));
    }

    // Where a widget's text stands: the lowest row with a real share of ink, and from it the
    // baseline (Latin letters end just above it, ideographs reach a pixel below it).
    int Baseline(int id, bool red, const QString& text)
    {
        const bool ideographs = std::ranges::any_of(text, [](QChar c) { return c.unicode() >= 0x3000; });
        return InkBottom(id, red) + (ideographs ? -1 : 1);
    }

    int InkBottom(int id, bool red)
    {
        const QImage image = m_dialog->grab().toImage();
        const QRect area = Item(id)->geometry().adjusted(3, 2, -3, -2);
        int bottom = -1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            int ink = 0;
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                ink += red ? (c.red() > 180 && c.green() < 80) : (c.lightness() < 80);
            }
            if (ink >= 3) bottom = y;
        }
        return bottom;
    }

    QPalette m_saved = QApplication::palette();
};

TEST_F(SetupLookTest, EditsAndGroupFramesKeepVisibleBordersUnderADarkPalette)
{
    const int light = BorderContrast(ctl::kStart1);
    EXPECT_GE(light, 20);
    QApplication::setPalette(DarkPalette());
    Open({});
    for (const int id : {ctl::kStart1, ctl::kEnd3, ctl::kSentinelGroup, ctl::kCrGroup}) {
        EXPECT_GE(BorderContrast(id), 40) << id;
    }
}

// A Latin status text under the Chinese caption stood 3 px high: the line of ideographs is taller.
TEST_F(SetupLookTest, TheStatusTextStandsOnItsCaptionsBaseline)
{
    for (const char* status : {"SIM-V1.2", "设备尚未连接!"}) {
        for (const int language : {ctl::kChinese, ctl::kEnglish}) {
            Click(language);
            m_dialog->SetStatus(status);
            const QString caption = Item<QLabel>(ctl::kStatusCaption)->text();
            EXPECT_LE(std::abs(Baseline(ctl::kStatus, true, QString::fromUtf8(status)) -
                               Baseline(ctl::kStatusCaption, false, caption)),
                      1)
                << status << " " << caption.toStdString();
        }
    }
}

// The status line's sunken frame on its template rectangle, all four edges inside the window: the
// dark upper and left edges on its top row and left column, the light lower edge on its bottom row.
TEST_F(SetupLookTest, TheStatusLinesWholeFrameLiesOnItsRectangle)
{
    for (const int language : {ctl::kChinese, ctl::kEnglish}) {
        Click(language);
        m_dialog->SetStatus("SIM-V1.2");
        const QImage image = m_dialog->grab().toImage();
        const QRect r = Item(ctl::kStatus)->geometry();
        ASSERT_TRUE(m_dialog->rect().contains(r));
        const int x = r.right() - 20;  // clear of the text
        const int inside = image.pixelColor(x, r.center().y()).lightness();
        EXPECT_LT(image.pixelColor(x, r.top()).lightness(), inside - 20) << language;
        EXPECT_LT(image.pixelColor(r.left(), r.center().y()).lightness(), inside - 20) << language;
        EXPECT_GT(image.pixelColor(x, r.bottom()).lightness(), image.pixelColor(x, r.bottom() - 1).lightness())
            << language;
        // Nothing of the frame below or above its rectangle.
        EXPECT_EQ(image.pixelColor(x, r.top() + 3).lightness(), inside) << language;
    }
}

}  // namespace
}  // namespace ovrin::test
