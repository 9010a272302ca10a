// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <ostream>

#include "cli/CommandLine.h"
#include "reader/Doctor.h"
#include "cli/KeyInput.h"
#include "cli/WatchClock.h"
#include "reader/HidTransport.h"
#include "reader/ReaderBackend.h"
#include "reader/ReaderLink.h"
#include "reader/SimulatedReader.h"

namespace ovrin::cli {

// Where the transports come from, so that tests can hand in doubles.
struct Transports {
    // The simulated reader, with what types its test card.
    std::function<ReaderBackend(const SimulatedFaults&)> simulated;
    std::function<std::unique_ptr<HidTransport>()> hidapi;
    // The platform around real readers, for doctor; none: doctor looks only at the interfaces.
    std::function<std::unique_ptr<SystemProbe>()> probe = nullptr;
    // Where swipe reads its keys, and whether what it prints reaches a terminal; unset: the
    // input stream, and not a terminal.
    std::function<std::expected<std::unique_ptr<KeyInput>, std::string>()> keyInput{};
    std::function<bool()> outputIsTerminal{};
    // For report: the hidapi library's version and the system's name; unset: "unknown".
    std::function<std::string()> hidapiVersion{};
    std::function<std::string()> systemName{};
    // How watch waits; unset: the real clock, with Ctrl+C caught.
    std::function<WatchClock()> watchClock{};
};

struct Streams {
    std::istream& in;
    std::ostream& out;  // results
    std::ostream& err;  // status and message texts, trace
};

// Runs one parsed command; returns the exit status.
int RunCommand(const Request& request, const Transports& transports, Streams streams,
               const ReaderLinkOptions& options = {});

}  // namespace ovrin::cli
