// SPDX-License-Identifier: MIT
#include "bench/ShapeImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ovrin::bench {
namespace {

// A small deterministic hash, so the torn edge looks random but never changes between runs.
int Jitter(int i, int salt)
{
    std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761U ^ static_cast<std::uint32_t>(salt) * 40503U;
    h ^= h >> 15;
    h *= 2246822519U;
    h ^= h >> 13;
    return static_cast<int>(h % 5U) - 2;  // -2 … 2
}

// How far the edge is pushed in at position i along it: slow waves plus pixel-level tearing.
int EdgeInset(int i, int size, int salt)
{
    const double scale = size / 256.0;
    const double t = i / scale;
    const double wave = 2.0 + 1.5 * std::sin(t * 0.11 + salt) + 1.0 * std::sin(t * 0.37 + 2 * salt);
    return static_cast<int>(std::lround(wave * scale)) + Jitter(i, salt);
}

struct Circle {
    double cx, cy, r;
    bool Holds(int x, int y) const
    {
        const double dx = x + 0.5 - cx;
        const double dy = y + 0.5 - cy;
        return dx * dx + dy * dy <= r * r;
    }
};

}  // namespace

QImage MakeCardImage(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(0xff000000U);

    const double s = size;
    const int left = static_cast<int>(s * 0.05);
    const int right = static_cast<int>(s * 0.95);
    const int top = static_cast<int>(s * 0.2);
    const int bottom = static_cast<int>(s * 0.2 + (right - left) / 1.586);
    const double radius = s * 0.06;

    // The lanyard slot (two circles joined by their band) and a row of punched holes.
    const double slotY = top + s * 0.07;
    const Circle slotA{left + s * 0.08, slotY, s * 0.018};
    const Circle slotB{left + s * 0.2, slotY, s * 0.018};
    std::array<Circle, 7> holes{};
    for (std::size_t i = 0; i < holes.size(); ++i) {
        holes[i] = {left + s * (0.3 + 0.08 * static_cast<double>(i)), bottom - s * 0.08, s * (0.01 + 0.004 * static_cast<double>(i))};
    }

    // The top and bottom edges' insets per column, worked out once.
    std::vector<int> topEdge(static_cast<std::size_t>(size));
    std::vector<int> bottomEdge(static_cast<std::size_t>(size));
    for (int x = 0; x < size; ++x) {
        topEdge[static_cast<std::size_t>(x)] = top + EdgeInset(x, size, 3);
        bottomEdge[static_cast<std::size_t>(x)] = bottom - EdgeInset(x, size, 4);
    }

    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int rowLeft = left + EdgeInset(y, size, 1);
        const int rowRight = right - EdgeInset(y, size, 2);
        for (int x = std::max(rowLeft, 0); x < std::min(rowRight, size); ++x) {
            if (y < topEdge[static_cast<std::size_t>(x)] || y >= bottomEdge[static_cast<std::size_t>(x)]) continue;
            // Rounded corners.
            const double cx = std::clamp<double>(x + 0.5, left + radius, right - radius);
            const double cy = std::clamp<double>(y + 0.5, top + radius, bottom - radius);
            if (Circle{cx, cy, radius}.Holds(x, y) == false) continue;
            // Holes.
            const bool inSlot = slotA.Holds(x, y) || slotB.Holds(x, y) ||
                                (x + 0.5 > slotA.cx && x + 0.5 < slotB.cx && std::abs(y + 0.5 - slotY) <= slotA.r);
            if (inSlot || std::any_of(holes.begin(), holes.end(), [&](const Circle& c) { return c.Holds(x, y); })) {
                continue;
            }
            // The print: a gradient with a pattern, and bands of near-black text.
            const bool text = ((y * 16 / size) % 5 == 2) && ((x / std::max(1, size / 128)) % 3 != 0);
            row[x] = text ? qRgb(1, 1, 1)
                          : qRgb(30 + x * 180 / size, 60 + y * 150 / size, 100 + ((x ^ y) & 63));
        }
    }
    return image;
}

}  // namespace ovrin::bench
