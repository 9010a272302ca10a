// SPDX-License-Identifier: MIT
#include "res/ResourcePaths.h"

namespace ovrin {

QString IconResourcePath(int id) { return QStringLiteral(":/icons/%1.png").arg(id); }

QString BitmapResourcePath(int id)
{
    // The intro's background (132) is a plain bitmap, quick to decode; the others are PNG.
    constexpr int kIntroBackground = 132;
    return (id == kIntroBackground ? QStringLiteral(":/bitmaps/%1.bmp") : QStringLiteral(":/bitmaps/%1.png")).arg(id);
}

}  // namespace ovrin
