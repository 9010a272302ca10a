// SPDX-License-Identifier: MIT
// Windows: the window system is part of the session; there is nothing to find missing.
#include "app/DisplayCheck.h"

namespace ovrin {

DisplayFinding CheckThisDisplay(int /*argc*/, char** /*argv*/)
{
    return {};
}

}  // namespace ovrin
