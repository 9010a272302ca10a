// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/KeyInput.h"
#include "reader/KeyRecord.h"
#include "reader/Language.h"
#include "reader/SwipeBurst.h"
#include "reader/SwipeCheck.h"

namespace ovrin::cli {

struct SwipeLimits {
    std::chrono::milliseconds firstKey = kSwipeFirstKeyLimit;  // --timeout
    std::chrono::milliseconds quietGap = kSwipeQuietGap;
    std::size_t maxKeys = kMaxSwipeKeys;
};

// Reads one swipe: the burst of keys up to the first quiet gap after the last key, or to the end of
// the input; a CR never ends it. A CR or LF is a CR, a CR LF pair one CR; bytes are UTF-8. Of a
// longer burst than maxKeys, maxKeys + 1 keys are kept and the rest is read and dropped. None
// when nothing came within the first limit.
std::optional<std::vector<KeyRecord>> ReadSwipe(KeyInput& input, const SwipeLimits& limits);

// The report as lines (masked tracks only when showMasked) or as one JSON object with no card
// data at all.
void PrintSwipeReport(const SwipeReport& report, Language language, bool json, bool showMasked, std::ostream& out);

}  // namespace ovrin::cli
