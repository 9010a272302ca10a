// SPDX-License-Identifier: MIT
#pragma once

// Shared pieces of the skin button suites: a pinned palette with a distinct colour per system
// colour, access to the button's paint-time state, and small image helpers.
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPalette>

#include <gtest/gtest.h>

#include "controls/FrameButton.h"
#include "controls/SkinButton.h"

namespace ovrin::skintest {

// System colours, each one distinct so a pixel tells which one painted it.
inline constexpr COLORREF kFace = SkinRgb(192, 192, 192);
inline constexpr COLORREF kText = SkinRgb(10, 20, 30);
inline constexpr COLORREF kHighlight = SkinRgb(250, 250, 240);  // Light
inline constexpr COLORREF kLight3d = SkinRgb(220, 221, 222);    // Midlight
inline constexpr COLORREF kShadow = SkinRgb(128, 120, 112);     // Dark
inline constexpr COLORREF kDkShadow = SkinRgb(40, 41, 42);      // Shadow
inline constexpr COLORREF kWindowText = SkinRgb(1, 2, 3);
inline constexpr COLORREF kWindow = SkinRgb(60, 90, 150);       // the parent's plain background

inline QColor Qc(COLORREF c)
{
    return QColor(SkinRed(c), SkinGreen(c), SkinBlue(c));
}

inline QPalette PinnedPalette()
{
    QPalette p;
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Button, Qc(kFace));
        p.setColor(g, QPalette::ButtonText, Qc(kText));
        p.setColor(g, QPalette::Light, Qc(kHighlight));
        p.setColor(g, QPalette::Midlight, Qc(kLight3d));
        p.setColor(g, QPalette::Dark, Qc(kShadow));
        p.setColor(g, QPalette::Shadow, Qc(kDkShadow));
        p.setColor(g, QPalette::WindowText, Qc(kWindowText));
        p.setColor(g, QPalette::Window, Qc(kWindow));
    }
    return p;
}

// Pins the application palette for a test and puts the previous one back afterwards.
class PinnedPaletteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = QApplication::palette();
        QApplication::setPalette(PinnedPalette());
    }
    void TearDown() override { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

inline COLORREF PixelAt(const QImage& image, int x, int y)
{
    return ColorrefFromRgb(image.pixel(x, y));
}

// Reaches the state a paint leaves behind and the hover flag, as a variant of the button can.
template <class Button>
class Probe : public Button {
public:
    using Button::Button;
    void SetHover(bool hover) { this->m_bHover = hover; }
    bool Hover() const { return this->m_bHover; }
    bool Default() const { return this->m_bDefault; }
    bool CheckMode() const { return this->m_bCheckMode; }
    bool MenuOpen() const { return this->m_bMenuOpen; }
    unsigned Pressed() const { return this->m_bPressed; }
    unsigned Focused() const { return this->m_bFocused; }
    unsigned Disabled() const { return this->m_bDisabled; }
    const SKINICON& Icon(int i) const { return this->m_icons.at(static_cast<std::size_t>(i)); }
    const SKINBITMAP& Bitmap(int i) const { return this->m_bitmaps.at(static_cast<std::size_t>(i)); }
    bool HasParentCopy() const { return !this->m_bmpParentCopy.isNull(); }
    void Place(bool hasCaption, const SkinRect& item, SkinRect& caption, bool pressed, std::uint32_t cx,
               std::uint32_t cy, SkinRect& image) const
    {
        this->PlaceImage(hasCaption, item, caption, pressed, cx, cy, image);
    }
};

using SkinProbe = Probe<CSkinButton>;
using FrameProbe = Probe<CFrameButton>;

// Counts the paints a widget receives.
class PaintCount : public QObject {
public:
    explicit PaintCount(QObject* watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A solid image of one colour.
inline QImage Solid(int w, int h, COLORREF c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qc(c));
    return image;
}

// The size of a caption's block as the painting measures it, word-wrapped in the given width.
inline SkinRect MeasureCaption(const QFont& font, const QString& text, int width)
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    CSkinDC dc(scratch, font);
    SkinRect q{0, 0, width, 1000};
    dc.DrawText(text, q, SKIN_DT_WORDBREAK | SKIN_DT_CENTER | SKIN_DT_CALCRECT);
    return q;
}

// A caption's ink with its block's top left at (left, top), as the painting's last DrawText
// draws it.
inline void InkCaption(CSkinDC& dc, const QString& text, const SkinRect& size, int left, int top, COLORREF colour)
{
    dc.SetBkMode(SKIN_BK_TRANSPARENT);
    dc.SetTextColor(colour);
    SkinRect q{left, top, left + size.Width(), top + size.Height()};
    dc.DrawText(text, q, SKIN_DT_WORDBREAK | SKIN_DT_CENTER);
}

}  // namespace ovrin::skintest
