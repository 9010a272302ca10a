// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "reader/Doctor.h"

namespace ovrin {

// The platform's own probe for doctor, chosen by the build.
std::unique_ptr<SystemProbe> MakeSystemProbe();

}  // namespace ovrin
