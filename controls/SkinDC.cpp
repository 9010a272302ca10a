// SPDX-License-Identifier: MIT
#include "controls/SkinDC.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ovrin {

// Provides a small drawing context in the style of GDI on top of a QImage. Colours, pen, brush and
// text settings are kept as state that later calls use, so their order matters. Shapes and blits
// are set pixel by pixel, without smoothing and clipped to the surface, while text is broken into
// lines here and drawn through QPainter. Rectangles include their left and top edges and exclude
// the right and bottom ones. COLORREF values are converted to Qt's colour order just before they
// reach the image.
QRgb RgbFromColorref(COLORREF color)
{
    return qRgb(SkinRed(color), SkinGreen(color), SkinBlue(color));
}

COLORREF ColorrefFromRgb(QRgb rgb)
{
    return SkinRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

namespace {

// Captions are drawn without smoothing, so every text pixel is exactly the text colour.
QFont CrispFont(QFont font)
{
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Separates the sources whose pixels BitBlt reads as a bit from those it reads as a colour.
bool IsMono(const QImage& image)
{
    return image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
}

// One laid-out line. Its width is measured after trailing spaces are cut, so centring ignores
// them; mnemonic stays -1 on lines without the underlined character.
struct TextLine {
    QString text;
    int width = 0;
    int mnemonic = -1;  // index of the underlined character within the line
};

// '&' marks the next character as the mnemonic and is not drawn; "&&" draws one '&'.
QString StripPrefix(const QString& text, int& mnemonic)
{
    QString shown;
    mnemonic = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&Open && Close" becomes "Open & Close" with mnemonic 0. Only the first marked character
        // counts, and a single '&' at the very end has nothing to mark and is drawn as it stands.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&' && mnemonic < 0)
                mnemonic = static_cast<int>(shown.size());
        }
        shown += text[i];
    }
    return shown;
}

// Greedy filling at the line-break opportunities of the text: a line takes words while they fit;
// a word wider than the rectangle stands on a line of its own. Spaces at a line end do not count.
std::vector<TextLine> LayoutText(const QString& text, const QFontMetrics& fm, int width, bool wrap)
{
    int mnemonic = -1;
    // The markers are removed before anything is measured, so widths and line breaks match the
    // text that is drawn.
    const QString shown = StripPrefix(text, mnemonic);
    std::vector<TextLine> lines;
    auto addLine = [&](qsizetype from, qsizetype to) {
        QString part = shown.mid(from, to - from);
        while (!part.isEmpty() && part.back() == u' ')
            part.chop(1);
        TextLine line{part, fm.horizontalAdvance(part), -1};
        if (mnemonic >= from && mnemonic < from + part.size())
            line.mnemonic = static_cast<int>(mnemonic - from);
        lines.push_back(std::move(line));
    };
    // Cuts trailing spaces just as addLine does; otherwise a line could be refused for a space
    // that is never drawn.
    auto fits = [&](qsizetype from, qsizetype to) {
        QString part = shown.mid(from, to - from);
        while (!part.isEmpty() && part.back() == u' ')
            part.chop(1);
        return fm.horizontalAdvance(part) <= width;
    };

    qsizetype paragraph = 0;
    // The comparison includes the size itself, so an empty text still gives one line and a text
    // ending in a newline gets an empty last line.
    while (paragraph <= shown.size()) {
        qsizetype end = shown.indexOf(u'\n', paragraph);
        if (end < 0)
            end = shown.size();
        qsizetype next = end + 1;
        qsizetype stop = end;
        // Drops the carriage return of a "\r\n" pair so that it is neither measured nor drawn.
        if (stop > paragraph && shown[stop - 1] == u'\r')
            --stop;
        if (!wrap) {
            addLine(paragraph, stop);
        } else {
            qsizetype start = paragraph;
            qsizetype lastFit = start;
            QTextBoundaryFinder finder(QTextBoundaryFinder::Line, shown.mid(paragraph, stop - paragraph));
            finder.toStart();
            for (qsizetype b = finder.toNextBoundary(); b >= 0; b = finder.toNextBoundary()) {
                const qsizetype at = paragraph + b;
                if (at <= start)
                    continue;
                if (fits(start, at)) {
                    lastFit = at;
                    continue;
                }
                if (lastFit > start) {
                    addLine(start, lastFit);
                    start = lastFit;
                    // The piece that overflowed the old line is tried again on a fresh one before
                    // it is treated as too wide.
                    if (fits(start, at)) {
                        lastFit = at;
                        continue;
                    }
                }
                // Reached only when the piece from start does not fit even alone; it gets its own
                // line and sticks out of the rectangle.
                addLine(start, at);
                start = at;
                lastFit = at;
            }
            // Adds what is left after the last break. The second condition keeps an empty
            // paragraph as a blank line, while a paragraph whose last word was already added gets
            // nothing extra.
            if (start < stop || start == paragraph)
                addLine(start, stop);
        }
        if (end >= shown.size())
            break;
        paragraph = next;
    }
    return lines;
}

}  // namespace

CSkinDC::CSkinDC(QImage& surface, const QFont& font) : m_surface(surface), m_font(CrispFont(font))
{
    // The drawing code passes colours to setPixel, which in an indexed format would be taken for
    // palette indices, so the surface is brought to 32 bits first.
    if (m_surface.format() != QImage::Format_RGB32)
        m_surface = m_surface.convertToFormat(QImage::Format_RGB32);
}

// Like the other setters here, returns the previous value so that a caller can put it back, as
// DrawRaisedEdges does with the pen.
int CSkinDC::SetBkMode(int mode)
{
    return std::exchange(m_bkMode, mode);
}

COLORREF CSkinDC::SetBkColor(COLORREF color)
{
    return std::exchange(m_bkColor, color);
}

COLORREF CSkinDC::SetTextColor(COLORREF color)
{
    return std::exchange(m_textColor, color);
}

COLORREF CSkinDC::SelectPen(COLORREF color)
{
    return std::exchange(m_pen, color);
}

COLORREF CSkinDC::SelectBrush(COLORREF color)
{
    return std::exchange(m_brush, color);
}

void CSkinDC::SetPixel(int x, int y, COLORREF color)
{
    PutPixel(x, y, color);
}

void CSkinDC::PutPixel(int x, int y, COLORREF color)
{
    // Points off the surface are dropped, so lines and rounded rectangles may run past its edges.
    if (m_surface.rect().contains(x, y))
        m_surface.setPixel(x, y, RgbFromColorref(color));
}

void CSkinDC::FillRect(const SkinRect& rect, COLORREF brush)
{
    // Clipping first keeps the loops inside the image: on a surface 8 wide, a rectangle from -5 to
    // 10 fills columns 0 to 7. An empty or reversed rectangle leaves the loops nothing to do.
    const int x0 = std::max(rect.left, 0);
    const int y0 = std::max(rect.top, 0);
    const int x1 = std::min(rect.right, m_surface.width());
    const int y1 = std::min(rect.bottom, m_surface.height());
    const QRgb rgb = RgbFromColorref(brush);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            m_surface.setPixel(x, y, rgb);
}

void CSkinDC::FrameRect(const SkinRect& rect, COLORREF brush)
{
    // Needed because the strips are one pixel thick whatever the size: a rectangle of zero width
    // at x = 5 would otherwise still paint columns 4 and 5.
    if (rect.IsEmpty())
        return;
    FillRect({rect.left, rect.top, rect.right, rect.top + 1}, brush);
    FillRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, brush);
    FillRect({rect.left, rect.top, rect.left + 1, rect.bottom}, brush);
    FillRect({rect.right - 1, rect.top, rect.right, rect.bottom}, brush);
}

void CSkinDC::MoveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

void CSkinDC::LineTo(int x, int y)
{
    // Bresenham from the current position; the end point itself is left out.
    int cx = m_x;
    int cy = m_y;
    const int dx = std::abs(x - cx);
    const int dy = -std::abs(y - cy);
    const int sx = cx < x ? 1 : -1;
    const int sy = cy < y ? 1 : -1;
    // From (0, 0) to (3, 1), dx is 3, dy is -1 and err starts at 2. The loop sets (0, 0), (1, 0)
    // and (2, 1) and stops on reaching (3, 1) without painting it.
    int err = dx + dy;
    while (cx != x || cy != y) {
        PutPixel(cx, cy, m_pen);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            cx += sx;
        }
        if (e2 <= dx) {
            err += dx;
            cy += sy;
        }
    }
    // The end point becomes the start of the next line, which then paints it, so chained lines
    // have no gap at the joint.
    MoveTo(x, y);
}

void CSkinDC::Draw3dRect(const SkinRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    const int x = rect.left;
    const int y = rect.top;
    const int w = rect.Width();
    const int h = rect.Height();
    // The top and left strips stop one pixel short, which leaves the top right and bottom left
    // corners to the second colour. In a 4 x 4 rectangle the top strip covers columns 0 to 2 and
    // the right one column 3 over all four rows.
    FillRect({x, y, x + w - 1, y + 1}, topLeft);
    FillRect({x, y, x + 1, y + h - 1}, topLeft);
    FillRect({x + w - 1, y, x + w, y + h}, bottomRight);
    FillRect({x, y + h - 1, x + w, y + h}, bottomRight);
}

void CSkinDC::Rectangle(const SkinRect& rect)
{
    if (rect.IsEmpty())
        return;
    // The fill comes first so that the pen border stays visible on top of it.
    FillRect(rect, m_brush);
    FrameRect(rect, m_pen);
}

void CSkinDC::RoundRect(const SkinRect& rect, int ellipseWidth, int ellipseHeight)
{
    if (rect.IsEmpty())
        return;
    // As the platform does: the ellipse's size counts without its sign and is cut to the
    // rectangle's; one of two pixels or less rounds nothing.
    const int w = std::min(std::abs(ellipseWidth), rect.Width());
    const int h = std::min(std::abs(ellipseHeight), rect.Height());
    if (w <= 2 || h <= 2) {
        Rectangle(rect);
        return;
    }
    // Each corner is the quarter of an ellipse of w x h pixels set into that corner. Centres are in
    // pixel-centre coordinates, half-integers where the size is even, so the mirror image of every
    // pixel tests exactly as the pixel does and the figure is symmetric in both axes.
    const double a = w / 2.0;
    const double b = h / 2.0;
    const double left = rect.left + (w - 1) / 2.0;
    const double right = rect.right - 1 - (w - 1) / 2.0;
    const double top = rect.top + (h - 1) / 2.0;
    const double bottom = rect.bottom - 1 - (h - 1) / 2.0;
    // For a 10 x 10 rectangle at (0, 0) and a 4 x 4 ellipse, left and top are 1.5 and a and b are
    // 2. Pixel (0, 0) gives 0.5625 + 0.5625 = 1.125 and falls outside; pixel (1, 0) gives 0.0625 +
    // 0.5625 = 0.625 and stays inside.
    auto inside = [&](int x, int y) {
        if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom)
            return false;
        const double dx = x < left ? x - left : (x > right ? x - right : 0.0);
        const double dy = y < top ? y - top : (y > bottom ? y - bottom : 0.0);
        // Between the corner centres on either axis the figure is a plain rectangle, so no ellipse
        // test is needed.
        if (dx == 0.0 || dy == 0.0)
            return true;
        return (dx * dx) / (a * a) + (dy * dy) / (b * b) <= 1.0;
    };
    // The outline is the figure's own border pixels: it covers the left and top edge and stops
    // one short of the right and bottom, as the other primitives do.
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (!inside(x, y))
                continue;
            // A pixel is border when one of its four direct neighbours lies outside. Since
            // inside() rejects points beyond the rectangle, the straight sides are found by the
            // same test as the curves.
            const bool border = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            PutPixel(x, y, border ? m_pen : m_brush);
        }
    }
}

int CSkinDC::DrawText(const QString& text, SkinRect& rect, unsigned format)
{
    const QFontMetrics fm(m_font);
    const bool wrap = (format & SKIN_DT_WORDBREAK) != 0;
    const std::vector<TextLine> lines = LayoutText(text, fm, rect.Width(), wrap);
    const int lineHeight = fm.height();
    const int height = lineHeight * static_cast<int>(lines.size());

    // Measuring changes only the right and bottom edges and draws nothing. The new width is that
    // of the longest line, so drawing into the result breaks the text at the same places, provided
    // no single word was wider than the original rectangle.
    if ((format & SKIN_DT_CALCRECT) != 0) {
        int width = 0;
        for (const TextLine& line : lines)
            width = std::max(width, line.width);
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
        return height;
    }

    QPainter painter(&m_surface);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(m_font);
    // Lines that stick out, such as a word wider than the rectangle, are cut off at its edges.
    painter.setClipRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
    const QColor textColor(RgbFromColorref(m_textColor));
    painter.setPen(textColor);
    int y = rect.top;
    for (const TextLine& line : lines) {
        const int x = (format & SKIN_DT_CENTER) != 0 ? rect.left + (rect.Width() - line.width) / 2 : rect.left;
        // In transparent mode the background colour is ignored and the surface shows between the
        // letters.
        if (m_bkMode == SKIN_BK_OPAQUE)
            painter.fillRect(QRect(x, y, line.width, lineHeight), QColor(RgbFromColorref(m_bkColor)));
        // QPainter places text by its baseline, so the ascent is added to the top of the line.
        painter.drawText(QPoint(x, y + fm.ascent()), line.text);
        if (line.mnemonic >= 0) {
            // The underline starts after the width of the characters before the mnemonic and is as
            // wide as that character alone.
            const int ux = x + fm.horizontalAdvance(line.text.left(line.mnemonic));
            const int uw = fm.horizontalAdvance(line.text.mid(line.mnemonic, 1));
            painter.fillRect(QRect(ux, y + fm.ascent() + fm.underlinePos(), uw, 1), textColor);
        }
        y += lineHeight;
    }
    return height;
}

void CSkinDC::DrawFocusRect(const SkinRect& rect)
{
    if (rect.IsEmpty())
        return;
    // Every other pixel of the one-pixel border, on the grid of the surface, is inverted.
    auto invert = [this](int x, int y) {
        // The test uses surface coordinates, not the rectangle's, so where the dots fall does not
        // depend on the rectangle's corner. The mask leaves the top byte alone, and drawing the
        // same rectangle a second time restores the pixels.
        if (((x + y) & 1) == 0 && m_surface.rect().contains(x, y))
            m_surface.setPixel(x, y, m_surface.pixel(x, y) ^ 0x00FFFFFFu);
    };
    for (int x = rect.left; x < rect.right; ++x) {
        invert(x, rect.top);
        // In a rectangle one pixel high both rows are the same, and a second inversion would undo
        // the first. The column loop has the same guard for a width of one.
        if (rect.bottom - 1 > rect.top)
            invert(x, rect.bottom - 1);
    }
    // The corners were handled with the rows, so the columns leave them out to avoid inverting
    // them twice.
    for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
        invert(rect.left, y);
        if (rect.right - 1 > rect.left)
            invert(rect.right - 1, y);
    }
}

void CSkinDC::BitBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy, SkinRop rop)
{
    const bool mono = IsMono(source);
    // A one-bit source has no colours of its own: set bits take the current background colour and
    // clear bits the text colour. The caller has to set both before blitting a mask.
    const QRgb one = RgbFromColorref(m_bkColor) & 0x00FFFFFFu;
    const QRgb zero = RgbFromColorref(m_textColor) & 0x00FFFFFFu;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const int dx = x + i;
            const int dy = y + j;
            // Each pixel is checked against both images, so a blit that reaches past either one
            // copies just the common part.
            if (!m_surface.rect().contains(dx, dy) || !source.rect().contains(sx + i, sy + j))
                continue;
            const QRgb s = mono ? (source.pixelIndex(sx + i, sy + j) != 0 ? one : zero)
                                : source.pixel(sx + i, sy + j) & 0x00FFFFFFu;
            const QRgb d = m_surface.pixel(dx, dy) & 0x00FFFFFFu;
            QRgb out = s;
            // With a surface pixel of 0x336699, AND with white keeps it and AND with black gives
            // 0; OR with black keeps it too. A mask followed by a bitmap uses this to cut out a
            // shape and fill it.
            if (rop == SkinRop::And)
                out = d & s;
            else if (rop == SkinRop::Paint)
                out = d | s;
            // The top byte was masked off for the operation and is set again to keep the pixel
            // opaque.
            m_surface.setPixel(dx, dy, out | 0xFF000000u);
        }
    }
}

void BlitColorToMono(QImage& mono, int x, int y, int width, int height, const QImage& source, int sx, int sy,
                     COLORREF sourceBkColor)
{
    // The top byte is left out on both sides of the comparison, so alpha cannot prevent a match.
    // The colour itself must match exactly; a shade that differs by one counts as image.
    const QRgb key = RgbFromColorref(sourceBkColor) & 0x00FFFFFFu;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            if (!mono.rect().contains(x + i, y + j) || !source.rect().contains(sx + i, sy + j))
                continue;
            const bool isKey = (source.pixel(sx + i, sy + j) & 0x00FFFFFFu) == key;
            // In a one-bit image setPixel takes a palette index, so 1 marks a key pixel and 0 an
            // image pixel. Pixels skipped by the range check keep their earlier value.
            mono.setPixel(x + i, y + j, isKey ? 1u : 0u);
        }
    }
}

}  // namespace ovrin
