// SPDX-License-Identifier: MIT
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "reader/Doctor.h"
#include "reader/Language.h"

namespace ovrin::cli {

// doctor's findings as lines to paste into a bug report: each node, the rule search, then one
// verdict line and one line per problem with its remedy.
std::string DoctorText(const DoctorReport& report, Language language);

nlohmann::json DoctorJson(const DoctorReport& report, Language language);

// 0 usable, 3 no reader, 4 a reader that cannot be used.
int DoctorExitStatus(const DoctorReport& report);

}  // namespace ovrin::cli
