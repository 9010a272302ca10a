// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

namespace ovrin::bench {

// A card as an intro background might be drawn: a rounded card with a torn, irregular edge, a
// lanyard slot and a row of punched holes, on black. Inside, a busy print in colours that are never
// pure black (dark print of 1,1,1 included, which must stay). Format_RGB32, `size` × `size`,
// the same pixels on every call.
QImage MakeCardImage(int size);

}  // namespace ovrin::bench
