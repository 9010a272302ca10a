// SPDX-License-Identifier: MIT
#include "Faces.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/Cli.h"

namespace ovrin::faults {

// Runs the reader through its two users, ReaderLink with a recording host and the command line
// program, so that tests can compare what each one reports for the same fault. Both get the short
// kLimit. The command line runs write to string streams and come back as a CliRun, while ErrLines
// turns the recorded texts into the lines expected on standard error.
std::vector<test::Shown> RunLink(HidTransport& transport, bool set)
{
    test::RecordingHost host;
    ReaderLinkOptions options = host.Options();
    options.transferLimit = kLimit;
    ReaderLink link(transport, host, options);
    link.Find(host.form);
    if (set) link.SendFormat(host.form);
    return host.shown;
}

namespace {

CliRun Run(const std::vector<std::string>& args, const cli::Transports& transports)
{
    ReaderLinkOptions options;
    options.transferLimit = kLimit;
    // Returns at once, so a run does not wait out its pauses.
    options.sleep = [](std::chrono::milliseconds) {};
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    CliRun run;
    run.exitStatus = cli::RunCli(args, transports, Language::English, {in, out, err}, options);
    run.out = out.str();
    std::istringstream lines(err.str());
    // A closing line break adds no empty entry, but an empty line in between is kept: "a\n\nb\n"
    // gives three.
    for (std::string line; std::getline(lines, line);) run.err.push_back(line);
    return run;
}

}  // namespace

CliRun RunConfig(const std::vector<std::string>& args,
                 const std::function<std::unique_ptr<HidTransport>()>& hidapi)
{
    return Run(args, {
                         [](const SimulatedFaults& faults) {
                             // ADD_FAILURE marks the test as failed without leaving the function,
                             // so a backend is still returned and the run can finish.
                             ADD_FAILURE() << "the simulated reader was used without --simulate";
                             return MakeSimulatedBackend(faults);
                         },
                         hidapi,
                     });
}

CliRun RunConfigSimulated(const std::vector<std::string>& args)
{
    return Run(args, {
                         [](const SimulatedFaults& faults) { return MakeSimulatedBackend(faults); },
                         [] {
                             ADD_FAILURE() << "real readers were searched with --simulate";
                             SimulatedFaults absent;
                             // With the reader absent, the run that should not have come here
                             // finds no device.
                             absent.absent = true;
                             return MakeSimulatedTransport(absent);
                         },
                     });
}

std::vector<std::string> ErrLines(const std::vector<test::Shown>& shown)
{
    std::vector<std::string> lines;
    for (const test::Shown& s : shown) {
        // Other kinds, such as a pause, add no line. A box gives its title, a colon and its text
        // on one.
        if (s.kind == test::Shown::Kind::Status) lines.push_back(s.text);
        if (s.kind == test::Shown::Kind::Box) lines.push_back(s.title + ": " + s.text);
    }
    return lines;
}

}  // namespace ovrin::faults
