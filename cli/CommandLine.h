// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include "reader/FormatSettings.h"
#include "reader/ReaderLink.h"
#include "reader/SimulatedReader.h"

namespace ovrin::cli {

enum class Command { List, Doctor, Version, Set, Default, Frame, Descriptor, Swipe };

// What one run of ovrin-config is asked to do.
struct Request {
    Command command = Command::List;
    std::optional<SimulatedFaults> simulate;  // set: the simulated reader with these faults
    std::optional<std::string> devicePath;    // set: only this path is searched
    Language language = Language::English;
    bool trace = false;
    bool json = false;
    FormatSettings format = FormatSettings::Factory();  // fields not given keep factory values
    std::optional<std::string> descriptorFile;          // "-" is standard input; none: the reader's own
    std::chrono::milliseconds swipeTimeout{30000};      // swipe: how long to wait for the first key
};

// The run ends at the command line: --help, --version, or a bad command line.
struct Stop {
    int exitStatus = 0;
    std::string out;    // for standard output: help or version text
    std::string error;  // one line for standard error
};

// args without the program name.
std::expected<Request, Stop> ParseCommandLine(std::span<const std::string> args, Language defaultLanguage);

}  // namespace ovrin::cli
