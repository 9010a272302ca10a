// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

#include <string_view>

namespace ovrin {

// Each face a template names is asked for by its own name. On Windows they are there. On Linux
// they are not, and the stand-ins below take their place (linux/ and
// windows/FontSubstitutions.cpp). Idempotent.
void InstallFontSubstitutions();

// A metric-alike for each template face, installed by scripts/deps, with a CJK face for the
// Chinese text, so that dialog units come out as the templates mean them. Idempotent.
void InstallStandInFaces();

// A template's font: the face at its point size, as pixels at 96 dpi (9 pt is 12 px).
QFont TemplateFont(std::string_view face, int points);

// The main window's face as the application's font, so that every window that names no face of
// its own (message boxes, menus, tooltips, the dialogs and menus Qt makes) shows in it rather than
// in fontconfig's default face, a monospaced one where only the package's fonts are installed.
// Windows with a template face of their own (the About box, the intro) keep it. Call once, after
// the QApplication is made. Windows' own faces are no fallback: there the system's message and
// menu faces stay (linux/ and windows/FontSubstitutions.cpp).
void InstallApplicationFont();

}  // namespace ovrin
