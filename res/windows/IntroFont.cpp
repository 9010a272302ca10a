// SPDX-License-Identifier: MIT
#include "res/IntroTemplate.h"

namespace ovrin {

// The template's own face at 10 pt (13 pixels at 96 dpi): Windows' System font, whose cell is 16
// pixels high and 8 wide on average.
QFont IntroTemplate::Font()
{
    QFont font(QStringLiteral("System"));
    font.setPixelSize(13);
    return font;
}

}  // namespace ovrin
