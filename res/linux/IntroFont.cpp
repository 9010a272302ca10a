// SPDX-License-Identifier: MIT
#include "res/IntroTemplate.h"

namespace ovrin {

// Liberation Sans at 14 pixels has the System face's dialog base units (8 x 16), whatever the
// screen's dots per inch.
QFont IntroTemplate::Font()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    return font;
}

}  // namespace ovrin
