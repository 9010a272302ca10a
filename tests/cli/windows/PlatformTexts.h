// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

namespace ovrin {

// What the access-denied text names in both languages on a system without udev, for the tests
// that look for it.
inline constexpr std::array<std::string_view, 1> kAccessRemedyMarkers{"Windows"};

}  // namespace ovrin
