// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <span>
#include <string>

#include "reader/ReaderLink.h"

namespace ovrin {

// Whether the window system Qt is about to use can be reached. Qt ends the process with an abort
// and a text about plugins when it cannot; this check comes first and says what is missing.
struct DisplayFinding {
    enum class Problem { None, NotSet, CannotOpen };
    Problem problem = Problem::None;
    std::string display;  // CannotOpen: the display that would not open
};

// The decision on a system whose desktop is X11 or Wayland, from the arguments (program name
// first), the environment and a way to try an X display. A platform chosen with -platform or
// QT_QPA_PLATFORM other than xcb is trusted as given (offscreen, wayland, vnc, …); a Wayland
// session is trusted too, as Qt reaches it natively or through Xwayland.
DisplayFinding CheckDisplay(std::span<char* const> arguments,
                            const std::function<const char*(const char*)>& getVariable,
                            const std::function<bool(const std::string&)>& canOpenXDisplay);

// This process's own check, in the file of its platform: X11 and Wayland systems try the display;
// where the window system is always there (Windows) it finds nothing.
DisplayFinding CheckThisDisplay(int argc, char** argv);

// One line without its line break, naming ovrin-config --simulate as the way without a display.
std::string NoDisplayText(const DisplayFinding& finding, Language language);

}  // namespace ovrin
