// SPDX-License-Identifier: MIT
#include "ui/ShapeRegion.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

namespace ovrin {
namespace {

// A component lies in the range when (component - low) mod 256 <= span: one unsigned comparison
// per component, which the compiler does for many pixels at once.
struct Range {
    std::uint32_t low;
    std::uint32_t span;
};

Range KeyRange(int key, int tolerance)
{
    return {static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(std::min(key + tolerance, 255) - key)};
}

// The pixel tests: whether a pixel is transparent, as 1 or 0, computed without early exits so
// that a loop of them runs over whole vectors of pixels.
struct KeyRanges {
    Range red, green, blue;

    std::uint32_t operator()(std::uint32_t px) const
    {
        return static_cast<std::uint32_t>((((px >> 16) - red.low) & 0xFFU) <= red.span) &
               static_cast<std::uint32_t>((((px >> 8) - green.low) & 0xFFU) <= green.span) &
               static_cast<std::uint32_t>(((px - blue.low) & 0xFFU) <= blue.span);
    }
};

// A range without tolerance is one colour: one comparison per pixel instead of three.
struct KeyColour {
    std::uint32_t rgb;

    std::uint32_t operator()(std::uint32_t px) const { return static_cast<std::uint32_t>((px & 0xFFFFFFU) == rgb); }
};

// Pixels tested together before the scan looks at them one by one: runs are long, so whole
// blocks are passed over with one sum each.
constexpr std::size_t kBlock = 32;

// The first position from `from` whose pixel is transparent (or, with `Transparent` false, opaque),
// or the end of the row. Each pixel is tested once, or twice near the end of a run; no mark is
// stored.
template <bool Transparent, class Test>
std::size_t NextWhere(std::span<const QRgb> row, std::size_t from, const Test& transparent)
{
    constexpr std::uint32_t kNone = Transparent ? 0 : static_cast<std::uint32_t>(kBlock);
    std::size_t x = from;
    for (; x + kBlock <= row.size(); x += kBlock) {
        std::uint32_t count = 0;
        for (std::size_t i = 0; i < kBlock; ++i) count += transparent(row[x + i]);
        if (count != kNone) break;
    }
    while (x < row.size() && (transparent(row[x]) != 0) != Transparent) ++x;
    return x;
}

// Rectangles of the current batch; the buffer grows a step at a time and is kept across batches.
class RectBatch {
public:
    explicit RectBatch(ShapeScanStats* stats) : m_stats(stats) { Reserve(kShapeBufferStep); }

    void Append(const QRect& rect)
    {
        if (static_cast<int>(m_rects.size()) == m_capacity) {
            Reserve(m_capacity + kShapeBufferStep);
        }
        m_rects.push_back(rect);
        if (static_cast<int>(m_rects.size()) == kShapeFlushRectangles) {
            Flush();
        }
    }

    // Turns the batch into a partial region and unites it into the result; the first partial
    // region becomes the result.
    void Flush()
    {
        QRegion part;
        part.setRects(m_rects.data(), static_cast<int>(m_rects.size()));
        if (m_stats != nullptr) {
            m_stats->flushSizes.push_back(static_cast<int>(m_rects.size()));
        }
        m_result = m_haveResult ? m_result.united(part) : part;
        m_haveResult = true;
        m_rects.clear();
    }

    QRegion Result() const { return m_result; }

private:
    void Reserve(int capacity)
    {
        m_rects.reserve(static_cast<std::size_t>(capacity));
        m_capacity = capacity;
        if (m_stats != nullptr) {
            m_stats->peakCapacity = std::max(m_stats->peakCapacity, m_capacity);
        }
    }

    ShapeScanStats* m_stats;
    std::vector<QRect> m_rects;
    int m_capacity = 0;
    QRegion m_result;
    bool m_haveResult = false;
};

// Appends each row's runs of opaque pixels, from the first opaque one to the next transparent one.
template <class Test>
void ScanRows(const QImage& pixels, const Test& transparent, RectBatch& batch)
{
    const auto width = static_cast<std::size_t>(pixels.width());
    for (int y = 0; y < pixels.height(); ++y) {
        const std::span<const QRgb> row(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), width);
        std::size_t x = NextWhere<false>(row, 0, transparent);
        while (x < width) {
            const std::size_t end = NextWhere<true>(row, x, transparent);
            batch.Append(QRect(static_cast<int>(x), y, static_cast<int>(end - x), 1));
            x = NextWhere<false>(row, end, transparent);
        }
    }
}

}  // namespace

std::optional<QRegion> BuildShapeRegion(const QImage& image, COLORREF key, COLORREF tolerance,
                                        ShapeScanStats* stats)
{
    if (image.isNull()) {
        return std::nullopt;
    }
    // Every format becomes 0xffRRGGBB words; transparent pixels come out black.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull()) {
        return std::nullopt;
    }
    if (stats != nullptr) {
        *stats = {};
    }

    // Each key component is compared with the same component of the pixel.
    const Range red = KeyRange(SkinRed(key), SkinRed(tolerance));
    const Range green = KeyRange(SkinGreen(key), SkinGreen(tolerance));
    const Range blue = KeyRange(SkinBlue(key), SkinBlue(tolerance));

    try {
        RectBatch batch(stats);
        if (red.span == 0 && green.span == 0 && blue.span == 0) {
            ScanRows(pixels, KeyColour{red.low << 16 | green.low << 8 | blue.low}, batch);
        } else {
            ScanRows(pixels, KeyRanges{red, green, blue}, batch);
        }
        batch.Flush();
        return batch.Result();
    } catch (const std::bad_alloc&) {
        // No room for the rectangles: the window keeps its rectangle.
        return std::nullopt;
    }
}

}  // namespace ovrin
