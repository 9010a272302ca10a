// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace ovrin::cli {

// Text that came from a device, made safe to write to a terminal or a pipe as text: C0 controls
// and DEL become \xNN, C1 controls (U+0080 to U+009F) \u00NN, and a byte that is not part of valid
// UTF-8 \xNN, so a reader can neither move the cursor nor retitle, clear or script the terminal.
// Everything else, backslashes included, stays as it is.
std::string VisibleText(std::string_view text);

}  // namespace ovrin::cli
