// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reader/HidTransport.h"
#include "reader/ReaderLink.h"
#include "tests/reader/RecordingHost.h"

namespace ovrin::faults {

// Short enough to keep the suite quick, long enough that a healthy exchange never runs out.
inline constexpr std::chrono::milliseconds kLimit{100};

struct CliRun {
    int exitStatus = -1;
    std::string out;
    std::vector<std::string> err;  // one line each
};

// What the reader link shows for Find Device, then Set Device when `set`, in English.
std::vector<test::Shown> RunLink(HidTransport& transport, bool set);

// ovrin-config on the hidapi backend that `hidapi` makes; the pause is not waited out.
CliRun RunConfig(const std::vector<std::string>& args,
                 const std::function<std::unique_ptr<HidTransport>()>& hidapi);

// ovrin-config with its own simulated reader (the command line says --simulate).
CliRun RunConfigSimulated(const std::vector<std::string>& args);

// The lines ovrin-config writes on standard error for these texts and boxes.
std::vector<std::string> ErrLines(const std::vector<test::Shown>& shown);

}  // namespace ovrin::faults
