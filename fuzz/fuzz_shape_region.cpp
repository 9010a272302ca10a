// SPDX-License-Identifier: MIT
// BuildShapeRegion on small images made from arbitrary bytes, in any pixel format, with any key
// and tolerance: the region holds exactly the pixels outside the key range, stays inside the
// image, and no partial region is made from more than 2000 rectangles.
#include <fuzzer/FuzzedDataProvider.h>

#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "ui/ShapeRegion.h"

namespace {

// Checks BuildShapeRegion against a slow pixel-by-pixel model. One input supplies, in this order,
// the key, the tolerance and an image. The region's bounds and the scan statistics are checked
// first, then its rectangles are painted into a mark per pixel and compared with what InRange says
// of the colours. The Qt application that LLVMFuzzerInitialize creates stays alive across all
// inputs.
constexpr int kLargestSide = 64;

constexpr std::array kFormats = {
    QImage::Format_RGB32,    QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
    QImage::Format_RGB888,   QImage::Format_RGB16,  QImage::Format_Indexed8,
    QImage::Format_Mono,     QImage::Format_Grayscale8, QImage::Format_RGBA8888,
};

// The range runs upward from the key and stops at 255: key 250 with tolerance 10 takes 250 to 255,
// and 249 is outside.
bool InRange(int value, int key, int tolerance)
{
    return value >= key && value <= std::min(key + tolerance, 255);
}

QImage MakeImage(FuzzedDataProvider& input)
{
    const int width = input.ConsumeIntegralInRange(0, kLargestSide);
    const int height = input.ConsumeIntegralInRange(0, kLargestSide);
    const QImage::Format format = kFormats[input.ConsumeIntegralInRange<std::size_t>(0, kFormats.size() - 1)];
    QImage image(width, height, format);
    // A side of 0 gives a null image, which has no pixels to fill; the caller tests that case too.
    if (image.isNull()) return image;
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono) {
        QList<QRgb> table(format == QImage::Format_Mono ? 2 : 256);
        for (QRgb& entry : table) entry = input.ConsumeIntegral<std::uint32_t>();
        image.setColorTable(table);
    }
    // Counts the padding that aligns each row to 4 bytes: three RGB888 pixels take 12 bytes, not
    // 9.
    const auto bytes = static_cast<std::size_t>(image.sizeInBytes());
    const std::vector<std::uint8_t> pixels = input.ConsumeBytes<std::uint8_t>(bytes);
    // QImage leaves new pixels uninitialised and ConsumeBytes may return fewer than asked, so
    // without this a finding might not repeat from its input.
    std::memset(image.bits(), 0, bytes);
    if (!pixels.empty()) std::memcpy(image.bits(), pixels.data(), pixels.size());
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Has to precede the QGuiApplication, which picks its platform plugin when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto key = input.ConsumeIntegral<std::uint32_t>() & 0xFFFFFFU;
    const auto tolerance = input.ConsumeIntegral<std::uint32_t>() & 0xFFFFFFU;
    const QImage image = MakeImage(input);

    ovrin::ShapeScanStats stats;
    const std::optional<QRegion> region = ovrin::BuildShapeRegion(image, key, tolerance, &stats);
    if (image.isNull()) {
        FUZZ_CHECK(!region.has_value());
        return 0;
    }
    FUZZ_CHECK(region.has_value());
    // An image cut away entirely gives an empty region, whose null bounding rectangle contains()
    // would reject. For the others this bound also keeps the inRegion indexes below in range.
    FUZZ_CHECK(QRect(QPoint(0, 0), image.size()).contains(region->boundingRect()) || region->isEmpty());
    FUZZ_CHECK(!stats.flushSizes.empty());
    for (const int flushed : stats.flushSizes) FUZZ_CHECK(flushed >= 0 && flushed <= ovrin::kShapeFlushRectangles);
    FUZZ_CHECK(stats.peakCapacity % ovrin::kShapeBufferStep == 0);

    // Pixel by pixel, with the colours the scan sees. The region's own rectangles do not overlap,
    // so painting them marks each pixel of the region once.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<char> inRegion(static_cast<std::size_t>(rgb.width()) * rgb.height(), 0);
    for (const QRect& rect : *region) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                char& mark = inRegion[static_cast<std::size_t>(y) * rgb.width() + x];
                // Fails if two rectangles of the region share a pixel.
                FUZZ_CHECK(mark == 0);
                mark = 1;
            }
        }
    }
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb px = rgb.pixel(x, y);
            // Red is the low byte of key and tolerance, and a pixel is cut when all three channels
            // match. Key 0x102030 with tolerance 0x000005 cuts red 0x30 to 0x35 with green 0x20
            // and blue 0x10 exactly.
            const bool cut = InRange(qRed(px), int(key & 0xFF), int(tolerance & 0xFF)) &&
                             InRange(qGreen(px), int((key >> 8) & 0xFF), int((tolerance >> 8) & 0xFF)) &&
                             InRange(qBlue(px), int((key >> 16) & 0xFF), int((tolerance >> 16) & 0xFF));
            // Works both ways: a kept pixel missing from the region fails, and so does a cut pixel
            // left in it.
            FUZZ_CHECK((inRegion[static_cast<std::size_t>(y) * rgb.width() + x] == 1) == !cut);
        }
    }
    return 0;
}
