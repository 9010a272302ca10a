// SPDX-License-Identifier: MIT
// Windows under Wine: offscreen, Qt reads its fonts from one folder (tests/CMakeLists.txt links
// it). Wine has none of the templates' Windows faces: the metric-alikes the Linux program uses
// stand in for them here, as those faces do on Windows.
#include "tests/support/TestPlatform.h"

#include <QtGlobal>

#include "ui/TemplateFonts.h"

namespace ovrin::test {

void PrepareTestPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) qputenv("QT_QPA_FONTDIR", OVRIN_TEST_FONT_DIR);
}

void PrepareTestFonts()
{
    InstallStandInFaces();
}

}  // namespace ovrin::test
