// SPDX-License-Identifier: MIT
#include "controls/SkinImage.h"

#include <QColor>

#include <algorithm>
#include <limits>

#include "controls/SkinDC.h"
#include "controls/SkinSysColor.h"

namespace ovrin {

namespace {

// Turns loaded images into icons and key-colour masks, and draws them pixel by pixel. An image
// with alpha becomes a colour image plus a one-bit mask, with black stored under the see-through
// pixels; the XOR in DrawSkinIcon relies on that black to leave the background as it was.
// MakeGrayIcon derives a second icon from such a pair. Disabled images take another path: a
// one-bit shape is worked out first, and DrawEmbossed stamps it twice. The functions that build
// images report failure by a null handle or null image, so their results need a test before use.
constexpr QRgb kRgbMask = 0x00FFFFFFu;
constexpr QRgb kWhite = 0x00FFFFFFu;

// A new QImage has uninitialised pixels, so the fill is what makes a mask start at 0. A zero width
// or height gives a null image, which callers check.
QImage NewMono(int width, int height)
{
    QImage mono(width, height, QImage::Format_Mono);
    if (mono.isNull())
        return mono;
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    return mono;
}

// Guards the casts to int in MakeMask: 2147483648 would turn into a negative size.
bool Fits(std::uint32_t value)
{
    return value <= static_cast<std::uint32_t>(std::numeric_limits<int>::max());
}

QString ResourcePath(const QString& root, const char* folder, int id)
{
    // The number is cut to 16 bits, so 65537 and 1 name the same file.
    return QStringLiteral("%1/%2/%3.png").arg(root, QLatin1String(folder)).arg(id & 0xFFFF);
}

}  // namespace

// The kind is read from the handle before the move empties it, because members are initialised in
// declaration order and m_kind comes first.
SkinOutIcon::SkinOutIcon(SkinIconHandle icon) : m_kind(icon ? Kind::Icon : Kind::None), m_icon(std::move(icon)) {}

SkinOutIcon::SkinOutIcon(int handleValue)
    : m_kind(handleValue == 0 ? Kind::None : handleValue == SKIN_GRAY_ICON ? Kind::Gray : Kind::Invalid)
{
}

SkinIconHandle SkinIconFromImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    auto icon = std::make_unique<SkinIcon>();
    icon->color = QImage(argb.size(), QImage::Format_RGB32);
    icon->mask = NewMono(argb.width(), argb.height());
    if (icon->color.isNull() || icon->mask.isNull())
        return nullptr;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            // Alpha shrinks to one bit here: 127 is see-through, 128 is opaque.
            const bool seeThrough = qAlpha(p) < 128;
            icon->color.setPixel(x, y, seeThrough ? qRgb(0, 0, 0) : (p | 0xFF000000u));
            icon->mask.setPixel(x, y, seeThrough ? 1u : 0u);
        }
    }
    icon->hotspot = QPoint(argb.width() / 2, argb.height() / 2);
    return icon;
}

SkinIconHandle LoadSkinIcon(const QString& root, int id)
{
    return SkinIconFromImage(QImage(ResourcePath(root, "icons", id)));
}

SkinBitmapHandle LoadSkinBitmap(const QString& root, int id)
{
    const QImage image(ResourcePath(root, "bitmaps", id));
    if (image.isNull())
        return nullptr;
    return std::make_unique<QImage>(image.convertToFormat(QImage::Format_RGB32));
}

int SkinGrayValue(int r, int g, int b)
{
    // The order of the sum matters: (23, 23, 23) comes out as 22.999... and so as 22.
    const double gray = (g * 0.587 + b * 0.114) + r * 0.299;
    // The cast truncates: pure red (255, 0, 0) gives 76.245 and so 76.
    return static_cast<int>(gray);
}

SkinBitmapHandle MakeMask(QImage& bitmap, std::uint32_t cx, std::uint32_t cy, COLORREF key)
{
    if (!Fits(cx) || !Fits(cy))
        return nullptr;
    const int w = static_cast<int>(cx);
    const int h = static_cast<int>(cy);
    QImage mask = NewMono(w, h);
    if (mask.isNull())
        return nullptr;

    // This has to run before the AND below, which blackens the key pixels and would leave nothing
    // to match a key other than black.
    BlitColorToMono(mask, 0, 0, w, h, bitmap, 0, 0, key);

    // The mask's 1 bits come out black and its 0 bits white: AND turns the key pixels black.
    CSkinDC dc(bitmap, QFont());
    dc.SetTextColor(SkinRgb(255, 255, 255));
    dc.SetBkColor(SkinRgb(0, 0, 0));
    dc.BitBlt(0, 0, w, h, mask, 0, 0, SkinRop::And);
    return std::make_unique<QImage>(std::move(mask));
}

SkinIconHandle MakeGrayIcon(const SkinIcon& icon)
{
    if (icon.color.isNull() || icon.mask.isNull())
        return nullptr;
    // The hot spot was halved by integer division, so a width of 33 gives 16 and then 32, dropping
    // the last column. A width of 1 gives 0 and no grey icon.
    const int w = 2 * icon.hotspot.x();
    const int h = 2 * icon.hotspot.y();
    if (w <= 0 || h <= 0)
        return nullptr;
    QImage gray(w, h, QImage::Format_RGB32);
    if (gray.isNull())
        return nullptr;
    gray.fill(qRgb(0, 0, 0));
    {
        CSkinDC dc(gray, QFont());
        dc.BitBlt(0, 0, w, h, icon.color, 0, 0, SkinRop::Copy);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb v = gray.pixel(x, y) & kRgbMask;
            if (v == 0)
                continue;
            const int g = SkinGrayValue(qRed(v), qGreen(v), qBlue(v));
            gray.setPixel(x, y, qRgb(g, g, g));
        }
    }
    auto result = std::make_unique<SkinIcon>();
    result->color = std::move(gray);
    // The mask is not cut along with the colour image. DrawSkinIcon loops over the colour image's
    // size, so a surplus mask column is not read.
    result->mask = icon.mask.copy();
    result->hotspot = QPoint(w / 2, h / 2);
    return result;
}

void DrawSkinIcon(CSkinDC& dc, const SkinIcon& icon, int x, int y, int cx, int cy, bool disabled)
{
    const int w = std::min(icon.color.width(), cx);
    const int h = std::min(icon.color.height(), cy);
    if (w <= 0 || h <= 0)
        return;
    QImage& surface = dc.Surface();

    if (disabled) {
        // The shape is what the icon shows of itself, without its white pixels.
        QImage shape = NewMono(w, h);
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                const bool seeThrough = icon.mask.rect().contains(i, j) && icon.mask.pixelIndex(i, j) != 0;
                const bool white = (icon.color.pixel(i, j) & kRgbMask) == kWhite;
                shape.setPixel(i, j, !seeThrough && !white ? 1u : 0u);
            }
        }
        DrawEmbossed(dc, shape, x, y, cx, cy);
        return;
    }

    // The platform's icon drawing: the destination ANDed with the mask, then XORed with the colour.
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            if (!surface.rect().contains(x + i, y + j))
                continue;
            const bool seeThrough = icon.mask.rect().contains(i, j) && icon.mask.pixelIndex(i, j) != 0;
            // An opaque pixel starts from 0, so the XOR yields the icon's own colour. A
            // see-through pixel keeps the background if its colour is black; white there would
            // invert it.
            const QRgb d = seeThrough ? surface.pixel(x + i, y + j) & kRgbMask : 0;
            const QRgb c = icon.color.pixel(i, j) & kRgbMask;
            surface.setPixel(x + i, y + j, (d ^ c) | 0xFF000000u);
        }
    }
}

QImage NonWhiteShape(const QImage& image)
{
    QImage shape = NewMono(image.width(), image.height());
    if (shape.isNull())
        return shape;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            shape.setPixel(x, y, (image.pixel(x, y) & kRgbMask) != kWhite ? 1u : 0u);
    return shape;
}

void DrawEmbossed(CSkinDC& dc, const QImage& shape, int x, int y, int cx, int cy)
{
    const COLORREF light = GetSkinSysColor(SkinSysColor::BtnHighlight);
    const COLORREF shadow = GetSkinSysColor(SkinSysColor::BtnShadow);
    auto stamp = [&](int ox, int oy, COLORREF color) {
        for (int j = 0; j < shape.height(); ++j) {
            for (int i = 0; i < shape.width(); ++i) {
                const int px = i + ox;
                const int py = j + oy;
                if (shape.pixelIndex(i, j) == 0 || px >= cx || py >= cy)
                    continue;
                dc.SetPixel(x + px, y + py, color);
            }
        }
    };
    // The shadow goes second so that it wins where the two overlap: shape pixels (0, 0) and (1, 1)
    // put light on (1, 1) and (2, 2), then shadow covers (1, 1).
    stamp(1, 1, light);
    stamp(0, 0, shadow);
}

}  // namespace ovrin
