// SPDX-License-Identifier: MIT
// Linux: fontconfig finds the installed faces, and the program's own substitutions stand in for
// the templates' faces.
#include "tests/support/TestPlatform.h"

namespace ovrin::test {

void PrepareTestPlatform() {}

void PrepareTestFonts() {}

}  // namespace ovrin::test
