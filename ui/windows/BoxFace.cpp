// SPDX-License-Identifier: MIT
// Windows draws message boxes in its own message face (Tahoma, Segoe UI), which Qt's theme
// already gives the box; the dialog's template face is not for boxes.
#include "ui/BoxFace.h"

namespace ovrin {

void SetBoxFace(QWidget& /*box*/, const QWidget& /*owner*/) {}

}  // namespace ovrin
