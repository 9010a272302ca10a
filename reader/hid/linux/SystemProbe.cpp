// SPDX-License-Identifier: MIT
#include "reader/hid/SystemProbe.h"
#include "reader/hid/linux/LinuxProbe.h"

namespace ovrin {

// Builds the Linux probe over the real root directory, the build's rules directory and the
// system's calls.
std::unique_ptr<SystemProbe> MakeSystemProbe()
{
    return std::make_unique<LinuxProbe>("/", OVRIN_INSTALL_RULES_DIR, SystemLinuxProbeCalls());
}

}  // namespace ovrin
