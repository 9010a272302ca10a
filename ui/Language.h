// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace ovrin {

// The interface language of this run: 0 Chinese, 1 English. The main settings window's
// constructor clears it; only its two language handlers change it; the reader texts are picked
// by it each time they are composed.
extern std::uint8_t g_bEnglish;

}  // namespace ovrin
