// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include "cli/CommandTable.h"
#include "reader/FormatSettings.h"
#include "reader/ReaderLink.h"
#include "reader/SimulatedReader.h"

namespace ovrin::cli {

// What one run of ovrin-config is asked to do.
struct Request {
    const CommandSpec* command = nullptr;     // its row of CommandTable()
    std::optional<SimulatedFaults> simulate;  // set: the simulated reader with these faults
    std::optional<std::string> devicePath;    // set: only this path is searched
    Language language = Language::English;
    bool trace = false;
    bool json = false;
    FormatSettings format = FormatSettings::Factory();  // fields not given keep factory values
    // descriptor: the descriptor file, "-" standard input, none the reader's own; report: the file
    // the report goes to, none standard output.
    std::optional<std::string> descriptorFile;
    std::chrono::milliseconds swipeTimeout{30000};      // swipe: how long to wait for the first key
    std::optional<std::chrono::milliseconds> timeout;   // --timeout as given (watch: quiet time that ends it)
    bool all = false;                                   // --all: every reader present
    std::optional<int> count;                           // watch: end after this many readers
    bool bell = false;                                  // watch: a terminal bell on each outcome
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
