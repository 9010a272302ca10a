// SPDX-License-Identifier: MIT
#pragma once

class QMessageBox;

namespace ovrin {

// Widens a message box so that a window manager's title bar has room for the whole title beside
// its buttons; Qt sizes a box by its text and leaves the title a narrow margin, so short messages
// get titles cut to "I…".
void WidenForTitle(QMessageBox& box);

}  // namespace ovrin
