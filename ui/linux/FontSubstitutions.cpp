// SPDX-License-Identifier: MIT
// Linux has none of the templates' Windows faces: metric-alikes stand in for them.
#include "ui/TemplateFonts.h"

namespace ovrin {

void InstallFontSubstitutions()
{
    InstallStandInFaces();
}

}  // namespace ovrin
