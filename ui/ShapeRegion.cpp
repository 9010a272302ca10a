#include "ui/ShapeRegion.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace ovrin {
namespace {

struct Range {
    int low;
    int high;

    bool Holds(int v) const { return v >= low && v <= high; }
};

Range KeyRange(int key, int tolerance) { return {key, std::min(key + tolerance, 255)}; }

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
    auto transparent = [&](QRgb px) {
        return red.Holds(qRed(px)) && green.Holds(qGreen(px)) && blue.Holds(qBlue(px));
    };

    const int width = pixels.width();
    const int height = pixels.height();
    try {
        RectBatch batch(stats);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
            int x = 0;
            while (x < width) {
                const int x0 = x;
                while (x < width && !transparent(row[x])) {
                    ++x;
                }
                if (x > x0) {
                    batch.Append(QRect(x0, y, x - x0, 1));
                }
                ++x;  // the pixel at x is transparent, or x is past the row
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
