// SPDX-License-Identifier: MIT
#include "reader/hid/LinuxProbe.h"
#include "reader/hid/SystemProbe.h"

namespace ovrin {

// Gives doctor a probe of the running system, with root "/" and real calls.
std::unique_ptr<SystemProbe> MakeSystemProbe()
{
    return std::make_unique<LinuxProbe>("/", OVRIN_INSTALL_RULES_DIR, SystemLinuxProbeCalls());
}

}  // namespace ovrin
