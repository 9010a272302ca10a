// SPDX-License-Identifier: MIT
// Windows has the templates' faces, "Microsoft Sans Serif" and 宋体 (SimSun), and its own
// fallbacks for the characters a face lacks.
#include "ui/TemplateFonts.h"

namespace ovrin {

void InstallFontSubstitutions() {}

// The system's faces stay: its message and menu faces are its own, and no fallback is monospaced.
void InstallApplicationFont() {}

}  // namespace ovrin
