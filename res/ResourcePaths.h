// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace ovrin {

// Where the program's icons and bitmaps live in the compiled-in resources, by identifier.
QString IconResourcePath(int id);
QString BitmapResourcePath(int id);

}  // namespace ovrin
