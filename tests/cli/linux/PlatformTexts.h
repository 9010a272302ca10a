// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

namespace ovrin {

// What the access-denied text names in both languages wherever the rule is, for the tests that
// look for it.
inline constexpr std::array<std::string_view, 2> kAccessRemedyMarkers{
    "70-ovrin-reader.rules", "sudo udevadm control --reload-rules && sudo udevadm trigger"};

}  // namespace ovrin
