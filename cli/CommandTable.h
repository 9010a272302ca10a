// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>

namespace ovrin::cli {

class Runner;  // one run of a command: its request, streams and reader (cli/Commands.cpp)

// One command of ovrin-config. The table of them (cli/Commands.cpp) makes the parser's
// subcommands, the help and error texts that name the commands, and the dispatch.
struct CommandSpec {
    std::string_view name;
    std::string_view help;         // its line in --help
    bool takesFormat = false;      // the FORMAT options
    std::string_view timeoutHelp;  // set: takes --timeout S, so described
    std::string_view fileHelp;     // set: takes an optional FILE, so described
    int (*run)(Runner&) = nullptr;
    bool takesAll = false;         // --all: every reader present
    std::string_view countHelp{};  // set: takes --count N, so described
    std::string_view bellHelp{};   // set: takes --bell, so described
};

// Every command, in the order the texts name them.
std::span<const CommandSpec> CommandTable();

}  // namespace ovrin::cli
