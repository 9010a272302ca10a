// SPDX-License-Identifier: MIT
// A window takes no font from its owner: without this a box is drawn in fontconfig's default
// face, which falls to a monospaced one on a minimal install.
#include "ui/BoxFace.h"

#include <QWidget>

namespace ovrin {

void SetBoxFace(QWidget& box, const QWidget& owner)
{
    box.setFont(owner.font());
}

}  // namespace ovrin
