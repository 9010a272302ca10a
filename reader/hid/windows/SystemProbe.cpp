// SPDX-License-Identifier: MIT
#include "reader/hid/SystemProbe.h"
#include "reader/hid/windows/WindowsProbe.h"

namespace ovrin {

// Builds the Windows probe around the real system calls and hands its ownership to the caller.
std::unique_ptr<SystemProbe> MakeSystemProbe()
{
    return std::make_unique<WindowsProbe>(SystemWindowsProbeCalls());
}

}  // namespace ovrin
