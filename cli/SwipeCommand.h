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
#include "reader/SwipeCheck.h"

namespace ovrin::cli {

struct SwipeLimits {
    std::chrono::milliseconds firstKey{30000};  // --timeout
    std::chrono::milliseconds idleGap{500};     // a reader types a whole swipe without pausing
    std::size_t maxKeys = 4096;                 // far more than three tracks hold
};

// Reads one swipe: it ends at the last CR the format asks for, after an idle gap, or at the end of
// the input. A CR or LF is a CR, a CR LF pair one CR; bytes are UTF-8. None when nothing came
// within the first limit.
std::optional<std::vector<KeyRecord>> ReadSwipe(KeyInput& input, std::size_t expectedCrs, const SwipeLimits& limits);

// The report as lines (masked tracks only when showMasked) or as one JSON object with no card
// data at all.
void PrintSwipeReport(const SwipeReport& report, Language language, bool json, bool showMasked, std::ostream& out);

}  // namespace ovrin::cli
