// SPDX-License-Identifier: MIT
// X11 and Wayland systems: the display is tried the way Qt's xcb plugin opens it.
#include <xcb/xcb.h>

#include <cstdlib>

#include "app/DisplayCheck.h"

namespace ovrin {

DisplayFinding CheckThisDisplay(int argc, char** argv)
{
    return CheckDisplay(
        std::span<char* const>(argv, static_cast<std::size_t>(argc)), [](const char* name) { return std::getenv(name); },
        [](const std::string& display) {
            xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
            const bool opened = xcb_connection_has_error(connection) == 0;
            xcb_disconnect(connection);  // also frees a connection that failed
            return opened;
        });
}

}  // namespace ovrin
