// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include "controls/SkinTypes.h"

namespace ovrin {

// Raster operations of the block copies the buttons use.
enum class SkinRop { Copy, And, Paint };  // SRCCOPY, SRCAND, SRCPAINT

inline constexpr int SKIN_BK_TRANSPARENT = 1;
inline constexpr int SKIN_BK_OPAQUE = 2;

inline constexpr unsigned SKIN_DT_CENTER = 0x001;
inline constexpr unsigned SKIN_DT_WORDBREAK = 0x010;
inline constexpr unsigned SKIN_DT_CALCRECT = 0x400;

// The drawing surface a button paints into: a 32-bit image with the device-context state the
// painting relies on (background mode and colour, text colour, current pen and brush, pen
// position, font). Every operation works on exact pixels, without antialiasing.
class CSkinDC {
public:
    CSkinDC(QImage& surface, const QFont& font);

    QImage& Surface() { return m_surface; }
    const QFont& Font() const { return m_font; }

    int SetBkMode(int mode);
    COLORREF SetBkColor(COLORREF color);
    COLORREF SetTextColor(COLORREF color);
    // A solid pen one pixel wide and a solid brush; each returns the one it replaces.
    COLORREF SelectPen(COLORREF color);
    COLORREF SelectBrush(COLORREF color);

    void SetPixel(int x, int y, COLORREF color);

    void FillRect(const SkinRect& rect, COLORREF brush);
    // A one-pixel frame along the inside of the rectangle.
    void FrameRect(const SkinRect& rect, COLORREF brush);
    // A line from the current position that covers its start pixel and stops one short of the end.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Draw3dRect(const SkinRect& rect, COLORREF topLeft, COLORREF bottomRight);
    // Outline in the current pen, inside filled with the current brush. The round rectangle's
    // corners are quarter ellipses of the given size, symmetric in both axes.
    void Rectangle(const SkinRect& rect);
    void RoundRect(const SkinRect& rect, int ellipseWidth, int ellipseHeight);

    // Word-wrapped text in the current font and text colour. With SKIN_DT_CALCRECT nothing is
    // drawn: the rectangle keeps its left and top and takes the size of the wrapped text.
    // Returns the text's height.
    int DrawText(const QString& text, SkinRect& rect, unsigned format);

    // The dotted focus rectangle, drawn by inverting, so drawing it twice removes it.
    void DrawFocusRect(const SkinRect& rect);

    // A block copy from another image. A monochrome source turns 1 into this context's
    // background colour and 0 into its text colour.
    void BitBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy, SkinRop rop);

private:
    void PutPixel(int x, int y, COLORREF color);

    QImage& m_surface;
    QFont m_font;
    int m_bkMode = SKIN_BK_OPAQUE;
    COLORREF m_bkColor = SkinRgb(255, 255, 255);
    COLORREF m_textColor = SkinRgb(0, 0, 0);
    COLORREF m_pen = SkinRgb(0, 0, 0);
    COLORREF m_brush = SkinRgb(255, 255, 255);
    int m_x = 0;
    int m_y = 0;
};

// Pixel conversions between COLORREF and the 32-bit images.
QRgb RgbFromColorref(COLORREF color);
COLORREF ColorrefFromRgb(QRgb rgb);

// A copy from a colour image into a monochrome one: 1 where the source pixel equals the source
// context's background colour, 0 elsewhere.
void BlitColorToMono(QImage& mono, int x, int y, int width, int height, const QImage& source, int sx,
                     int sy, COLORREF sourceBkColor);

}  // namespace ovrin
