// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "reader/Doctor.h"
#include "reader/SimulatedReader.h"

namespace ovrin {

inline constexpr std::string_view kSimulatedUser = "user";
inline constexpr std::string_view kSimulatedRule = "/usr/lib/udev/rules.d/70-ovrin-reader.rules";

// The platform around the simulated reader: a rule in place and the node open to the user, or,
// with denied, no rule and a node only root may open.
std::unique_ptr<SystemProbe> MakeSimulatedProbe(const SimulatedFaults& faults);

}  // namespace ovrin
