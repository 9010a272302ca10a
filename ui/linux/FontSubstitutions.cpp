// SPDX-License-Identifier: MIT
// Linux has none of the templates' Windows faces: metric-alikes stand in for them. fontconfig's
// default face, which a window that names no face gets, is a monospaced one where only the
// package's fonts are installed: the application's font is the main window's face instead.
#include "ui/TemplateFonts.h"

#include <QApplication>

#include "ui/SetupTemplate.h"

namespace ovrin {

void InstallFontSubstitutions()
{
    InstallStandInFaces();
}

void InstallApplicationFont()
{
    InstallFontSubstitutions();
    QApplication::setFont(TemplateFont(kSetupFace, kSetupPoints));
}

}  // namespace ovrin
