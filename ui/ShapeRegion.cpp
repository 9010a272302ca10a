#include "ui/ShapeRegion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <vector>

namespace ovrin {
namespace {

// A component lies in the range when (component - low) mod 256 <= span: one unsigned comparison
// that the compiler can do for many pixels at once.
struct Range {
    std::uint8_t low;
    std::uint8_t span;
};

Range KeyRange(int key, int tolerance)
{
    return {static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(std::min(key + tolerance, 255) - key)};
}

// Marks each transparent pixel of a row with 1, each opaque one with 0. A plain loop without
// early exits, so it runs over whole vectors of pixels.
void MarkTransparent(std::span<const QRgb> row, std::span<std::uint8_t> marks, Range red, Range green,
                     Range blue)
{
    const std::size_t width = std::min(row.size(), marks.size());
    for (std::size_t x = 0; x < width; ++x) {
        const std::uint32_t px = row[x];
        const auto r = static_cast<std::uint8_t>((px >> 16) - red.low);
        const auto g = static_cast<std::uint8_t>((px >> 8) - green.low);
        const auto b = static_cast<std::uint8_t>(px - blue.low);
        // Three comparisons joined by & rather than &&: no branch, so the loop vectorises.
        // NOLINTNEXTLINE(readability-implicit-bool-conversion)
        marks[x] = static_cast<std::uint8_t>((r <= red.span) & (g <= green.span) & (b <= blue.span));
    }
}

// The first position from `from` whose mark is `mark`, or the end of the marks.
std::size_t NextMarked(std::span<const std::uint8_t> marks, std::size_t from, std::uint8_t mark)
{
    const std::span<const std::uint8_t> rest = marks.subspan(from);
    const void* found = std::memchr(rest.data(), mark, rest.size());
    return found == nullptr ? marks.size()
                            : static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - marks.data());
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

    const int width = pixels.width();
    const int height = pixels.height();
    try {
        RectBatch batch(stats);
        std::vector<std::uint8_t> marks(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            const std::span<const QRgb> row(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), marks.size());
            MarkTransparent(row, marks, red, green, blue);
            // Each run of opaque pixels, from the first opaque one to the next transparent one.
            std::size_t x = NextMarked(marks, 0, 0);
            while (x < marks.size()) {
                const std::size_t end = NextMarked(marks, x, 1);
                batch.Append(QRect(static_cast<int>(x), y, static_cast<int>(end - x), 1));
                x = NextMarked(marks, end, 0);
            }
        }
        batch.Flush();
        return batch.Result();
    } catch (const std::bad_alloc&) {
        // No room for the rectangles: the window keeps its rectangle.
        return std::nullopt;
    }
}

}  // namespace ovrin
