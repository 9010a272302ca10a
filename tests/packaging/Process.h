// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ovrin::test {

struct ProcessResult {
    int exitCode = -1;  // -1 when the program could not be started or did not exit normally
    std::string out;
    std::string err;
};

// Runs a program to its end with extra environment variables on top of ours, standard input from
// /dev/null, and both outputs collected through files in scratch (no pipe to fill and stall on).
ProcessResult RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                  const std::map<std::string, std::string>& extraEnv = {});

// The program's full path if PATH has it.
std::optional<std::filesystem::path> FindProgram(const std::string& name);

std::string ReadFile(const std::filesystem::path& path);

}  // namespace ovrin::test
