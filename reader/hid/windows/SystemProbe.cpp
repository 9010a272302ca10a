// SPDX-License-Identifier: MIT
#include "reader/hid/SystemProbe.h"

namespace ovrin {

// Windows has no probe of its own: doctor gives the interfaces and their roles.
std::unique_ptr<SystemProbe> MakeSystemProbe()
{
    return std::make_unique<NullProbe>();
}

}  // namespace ovrin
