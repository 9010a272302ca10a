// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "FaultyReader.h"
#include "tests/reader/RecordingHost.h"

namespace ovrin::faults {

using Texts = std::vector<test::Shown>;

// One way the reader goes wrong, and what each face shows for it, in English.
struct FaultCase {
    const char* name;
    ReaderScript script;
    Texts version;  // Find Device, which ends with Get Version
    int versionExit;
    std::string versionOut;
    Texts set;  // Set Device afterwards
    int setExit;
    std::string setOut;  // of `ovrin-config default`
};

inline void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

std::vector<FaultCase> FaultCases();

// A set-format answer with this verdict, as hidraw gives it on an unnumbered device.
Bytes VerdictReply(std::uint8_t verdict);

extern const Texts kVersionWriteFailed;

}  // namespace ovrin::faults
