// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ovrin::testing {

struct ProgramRun {
    int exitStatus = -1;  // -1: it did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with exactly these arguments and environment, feeding it stdin, and collects
// what it writes on both streams.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& environment = {}, const std::string& input = {});

}  // namespace ovrin::testing
