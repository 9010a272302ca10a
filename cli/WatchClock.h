// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>

namespace ovrin::cli {

// How watch waits; tests stand in for the clock, the sleep and Ctrl+C.
struct WatchClock {
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void(std::chrono::milliseconds)> sleep;  // may return early when stopped
    std::function<bool()> stopped;                          // Ctrl+C was pressed
};

}  // namespace ovrin::cli
