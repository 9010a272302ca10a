// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace ovrin {

// Gives a message box the face its platform draws such boxes in: Windows has a message face of
// its own; elsewhere the owner's, since the system default may be a monospaced fallback.
void SetBoxFace(QWidget& box, const QWidget& owner);

}  // namespace ovrin
