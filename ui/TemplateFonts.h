// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

#include <string_view>

namespace ovrin {

// The faces the templates name are not on our machines: each is asked for by its own name and
// stands in through a metric-alike installed by scripts/deps, with a CJK face for the Chinese
// text, so that dialog units come out as the templates mean them. Idempotent.
void InstallFontSubstitutions();

// A template's font: the face at its point size, as pixels at 96 dpi (9 pt is 12 px).
QFont TemplateFont(std::string_view face, int points);

}  // namespace ovrin
