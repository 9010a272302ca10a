// SPDX-License-Identifier: MIT
// Windows has the templates' faces, "Microsoft Sans Serif" and 宋体 (SimSun), and its own
// fallbacks for the characters a face lacks.
#include "ui/TemplateFonts.h"

namespace ovrin {

void InstallFontSubstitutions() {}

}  // namespace ovrin
