// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "ui/GlyphWarmUp.h"

namespace ovrin {

// Every caption the main settings window draws, in each font it draws captions in (the window's,
// and its labels' as they are styled), Chinese first, as its first paint shows them, then English;
// then the reader's status and message texts in the status line's and the message boxes' fonts.
std::vector<WarmText> SetupDialogWarmTexts();

}  // namespace ovrin
