// SPDX-License-Identifier: MIT
// The intro's region scan against Qt's own way to the same region and against a plain pass over
// the same pixels: on the background the program ships (460 x 320), the headline, and on a
// realistic card shape at three sizes.
#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/Goals.h"
#include "bench/MedianReporter.h"
#include "bench/ShapeImage.h"
#include "res/IntroTemplate.h"
#include "res/ResourcePaths.h"
#include "ui/ShapeRegion.h"

namespace {

// 0 stands for the shipped background; the others are square cards of that side.
constexpr int kShipped = 0;
constexpr std::array<int, 4> kSizes = {kShipped, 256, 1024, 4096};
constexpr ovrin::COLORREF kBlack = 0;

QRegion OurWay(const QImage& image) { return *ovrin::BuildShapeRegion(image, kBlack, 0); }

// What a Qt program writes for the same shape: a mask of the key colour, made a bitmap, made a
// region. With MaskInColor the bitmap's region is that of the pixels that are not the key colour;
// the set-up check holds it to that.
QRegion QtWay(const QImage& image)
{
    return QRegion(QBitmap::fromImage(image.createMaskFromColor(qRgb(0, 0, 0), Qt::MaskInColor)));
}

// The memory floor: every pixel read once and compared with the key.
std::int64_t PixelPass(const QImage& image)
{
    std::int64_t opaque = 0;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) opaque += (row[x] & 0x00ffffffU) != 0 ? 1 : 0;
    }
    return opaque;
}

std::int64_t Area(const QRegion& region)
{
    std::int64_t area = 0;
    for (const QRect& rect : region) area += static_cast<std::int64_t>(rect.width()) * rect.height();
    return area;
}

const QImage& CardImage(int size)
{
    static std::map<int, std::unique_ptr<QImage>> images;
    auto& image = images[size];
    if (!image) {
        // The shipped one as the intro gets it: decoded, then made 32-bit by the scan itself.
        image = std::make_unique<QImage>(size == kShipped ? QImage(ovrin::BitmapResourcePath(ovrin::IDB_INTRO))
                                                          : ovrin::bench::MakeCardImage(size));
    }
    return *image;
}

// The three ways must agree before any of them is timed.
bool SameRegions(int size)
{
    const QImage& image = CardImage(size);
    const QRegion ours = OurWay(image);
    const QRegion qt = QtWay(image);
    const std::int64_t opaque = PixelPass(image);
    const bool same = ours.xored(qt).isEmpty() && Area(ours) == opaque && Area(qt) == opaque;
    std::printf("set-up %4d x %-4d  %8lld opaque pixels, %6d rectangles: %s\n", image.width(), image.height(),
                static_cast<long long>(opaque), ours.rectCount(), same ? "regions equal" : "REGIONS DIFFER");
    return same && !image.isNull();
}

// "460x320" or "256^2".
std::string SizeName(int size)
{
    if (size == kShipped) {
        const QImage& image = CardImage(size);
        return std::to_string(image.width()) + "x" + std::to_string(image.height());
    }
    std::string name = std::to_string(size);
    name += "^2";
    return name;
}

// "region/ours/256^2"; built by appending, which g++ 12 does not mistake for an overlapping copy.
std::string Name(const char* way, int size)
{
    std::string name("region/");
    name += way;
    name += '/';
    name += SizeName(size);
    return name;
}

void Register(int size)
{
    benchmark::RegisterBenchmark(Name("ours", size).c_str(), [size](benchmark::State& state) {
        const QImage& image = CardImage(size);
        for (auto _ : state) benchmark::DoNotOptimize(OurWay(image));
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Name("qt", size).c_str(), [size](benchmark::State& state) {
        const QImage& image = CardImage(size);
        for (auto _ : state) benchmark::DoNotOptimize(QtWay(image));
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Name("floor", size).c_str(), [size](benchmark::State& state) {
        const QImage& image = CardImage(size);
        for (auto _ : state) benchmark::DoNotOptimize(PixelPass(image));
    })->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv)
{
    // QBitmap is a pixmap: Qt's way needs a GUI application, and this one needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    bool same = true;
    for (int size : kSizes) same = SameRegions(size) && same;
    if (!same) return 2;

    for (int size : kSizes) Register(size);
    ovrin::bench::MedianReporter reporter;
    if (!ovrin::bench::RunWithMedians(argc, argv, 9, reporter)) return 2;

    using ovrin::bench::FormatSeconds;
    std::vector<ovrin::bench::Goal> goals;
    for (int size : kSizes) {
        const auto ours = reporter.Seconds(Name("ours", size));
        const auto qt = reporter.Seconds(Name("qt", size));
        const auto floor = reporter.Seconds(Name("floor", size));
        if (!ours || !qt || !floor) continue;  // filtered out on the command line
        std::string name("region ");
        name += SizeName(size);
        if (size == kShipped) name += " (shipped)";
        goals.push_back({.name = name + " against a pixel pass",
                         .value = *ours / *floor,
                         .limit = 1.1,
                         .ours = FormatSeconds(*ours),
                         .floor = FormatSeconds(*floor) + " (one plain pass over the pixels)"});
        goals.push_back({.name = name + " against Qt's way",
                         .value = *ours / *qt,
                         .limit = 1.0,
                         .strict = true,
                         .ours = FormatSeconds(*ours),
                         .floor = FormatSeconds(*qt) + " (a QRegion from a QBitmap mask of the key colour)"});
    }
    const bool met = ovrin::bench::PrintGoals("region scan", goals);
    return reporter.AnyError() ? 2 : (met ? 0 : 1);
}
