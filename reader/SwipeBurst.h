// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>

namespace ovrin {

// Where a swipe ends, the same in the window and on the command line: after the first quiet gap
// that follows the last key, never at a CR. A keyboard-wedge reader decodes the whole card first
// and then types it in one burst, a key every few milliseconds (one or two USB polls per key
// press and release; readers that slow down for old hosts wait at most some tens of
// milliseconds between keys), with no pause between tracks. Half a second is ten times the
// slowest of those, long enough for a loaded desktop or a remote terminal, and short enough that
// the verdict follows the swipe at once.
inline constexpr std::chrono::milliseconds kSwipeQuietGap{500};

// How long to wait for the first key.
inline constexpr std::chrono::milliseconds kSwipeFirstKeyLimit{30000};

// More keys than any swipe holds: three full tracks are 226 characters with their sentinels, plus
// three CRs and a reader's prefix and suffix. A longer burst is kept up to this count plus one,
// and the rest is read and dropped until the gap, so that it is judged "not one swipe: too long".
inline constexpr std::size_t kMaxSwipeKeys = 1024;

}  // namespace ovrin
