// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include <expected>
#include <optional>
#include <string>

#include "reader/SimulatedReader.h"

namespace ovrin {

// What `ovrin-setup [--simulate[=FAULTS]] [--help] [--version]` asks for.
struct SetupCommandLine {
    bool help = false;
    bool version = false;
    std::optional<SimulatedFaults> simulate;  // set: the simulated reader instead of real ones
};

// The arguments with the program name first. Qt's standard options (-style and the like) are passed
// over for the application object; anything else than the three options is an error,
// given as one line of text.
std::expected<SetupCommandLine, std::string> ParseSetupCommandLine(const QStringList& arguments);

// The text --help prints.
std::string SetupHelpText();

}  // namespace ovrin
