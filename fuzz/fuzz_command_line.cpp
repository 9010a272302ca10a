// SPDX-License-Identifier: MIT
// ovrin-config's command line from arbitrary arguments (NUL separates them), then the command it
// asks for against the simulated reader with whatever faults the line names. No real device and
// no file is ever touched: the hidapi backend is stood in for by an absent simulated reader, and a
// descriptor file is not opened.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"

namespace {

constexpr std::size_t kMaxArgs = 24;

std::vector<std::string> SplitArgs(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != 0) {
            args.back().push_back(static_cast<char>(data[i]));
        } else if (args.size() < kMaxArgs) {
            args.emplace_back();
        }
    }
    if (size == 0) args.clear();
    return args;
}

ovrin::cli::Transports SimulatedOnly()
{
    return {
        [](const ovrin::SimulatedFaults& faults) { return ovrin::MakeSimulatedBackend(faults); },
        [] {
            ovrin::SimulatedFaults absent;
            absent.absent = true;
            return ovrin::MakeSimulatedTransport(absent);
        },
    };
}

void CheckJson(const std::string& out)
{
    // One JSON object on one line.
    FUZZ_CHECK(!out.empty() && out.back() == '\n');
    FUZZ_CHECK(out.find('\n') == out.size() - 1);
    FUZZ_CHECK(nlohmann::json::accept(out));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> args = SplitArgs(data, size);
    const bool json = std::find(args.begin(), args.end(), "--json") != args.end();
    const ovrin::cli::Transports transports = SimulatedOnly();
    ovrin::ReaderLinkOptions options;
    options.transferLimit = std::chrono::milliseconds(0);
    options.sleep = [](std::chrono::milliseconds) {};

    const auto request = ovrin::cli::ParseCommandLine(args, ovrin::Language::English);
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    int status = 0;
    if (!request) {
        const ovrin::cli::Stop& stop = request.error();
        FUZZ_CHECK(stop.exitStatus == 0 || stop.exitStatus == 2);
        if (stop.exitStatus == 2) {
            // One line naming the problem.
            FUZZ_CHECK(stop.error.starts_with("ovrin-config: "));
            FUZZ_CHECK(stop.error.find('\n') == std::string::npos);
        }
        status = ovrin::cli::RunCli(args, transports, ovrin::Language::English, {in, out, err}, options);
        FUZZ_CHECK(status == stop.exitStatus);
        if (json && status == 2) CheckJson(out.str());
        return 0;
    }
    // Only descriptor takes a file.
    if (request->descriptorFile && *request->descriptorFile != "-") return 0;
    status = ovrin::cli::RunCommand(*request, transports, {in, out, err}, options);
    FUZZ_CHECK(status >= 0 && status <= 4);
    if (request->json) CheckJson(out.str());
    return 0;
}
