// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QRect>

namespace ovrin {

// Dialog-template units turn into pixels through the dialog font's average character width and
// height, as the original platform converts them: x · baseX / 4 and y · baseY / 8, rounded.
struct DialogBase {
    int x = 0;
    int y = 0;

    static DialogBase FromFont(const QFont& font);

    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QRect ToPixels(int left, int top, int width, int height) const;
};

}  // namespace ovrin
