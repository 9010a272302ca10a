// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

#include <QImage>
#include <QRegion>

#include "controls/SkinTypes.h"

namespace ovrin {

// What one scan did, for tests and benchmarks: the rectangle count of every partial region in
// the order they were made (the last one is the final flush, which may be empty) and the largest
// capacity the rectangle buffer reached.
struct ShapeScanStats {
    std::vector<int> flushSizes;
    int peakCapacity = 0;
};

// Rectangles gathered before they are turned into a partial region and united into the result.
inline constexpr int kShapeFlushRectangles = 2000;
// The rectangle buffer starts with room for this many and grows by as many again.
inline constexpr int kShapeBufferStep = 100;

// The region of every pixel of `image` whose colour lies outside the key range, in the image's
// coordinates, as a union of one-pixel-high rectangles. A component lies inside the range when it
// is between the key's component and that plus the tolerance's (cut at 255), both included; a
// pixel is cut out when all three components do. `key` and `tolerance` are 0x00BBGGRR.
// No result for a null image, or when the pixels or the rectangle buffer cannot be had.
std::optional<QRegion> BuildShapeRegion(const QImage& image, COLORREF key, COLORREF tolerance,
                                        ShapeScanStats* stats = nullptr);

}  // namespace ovrin
