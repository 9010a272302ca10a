// SPDX-License-Identifier: MIT
#include "ui/Language.h"

namespace ovrin {

std::uint8_t g_bEnglish = 0;

}  // namespace ovrin
