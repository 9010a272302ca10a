// SPDX-License-Identifier: MIT
#include "cli/Cli.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/ExitStatus.h"

namespace ovrin::cli {

namespace {

// A result that could not be written (a full disk, /dev/full, a closed pipe) is not a success.
int CheckedOutput(int status, Streams streams)
{
    streams.out.flush();
    if (streams.out) return status;
    streams.err << "ovrin-config: cannot write the result to standard output" << std::endl;
    return status == kExitDone ? kExitTransferFailed : status;
}

}  // namespace

int RunCli(std::span<const std::string> args, const Transports& transports, Language localeLanguage,
           Streams streams, const ReaderLinkOptions& options)
{
    auto request = ParseCommandLine(args, localeLanguage);
    if (request) return CheckedOutput(RunCommand(*request, transports, streams, options), streams);

    const Stop& stop = request.error();
    streams.out << stop.out;
    if (!stop.error.empty()) {
        streams.err << stop.error << '\n';
        // A script that asked for JSON gets its error object even when the rest could not be read.
        if (std::find(args.begin(), args.end(), "--json") != args.end()) {
            streams.out << nlohmann::json{{"error", stop.error}, {"detail", nullptr}}.dump(-1, ' ', false,
                                                                      nlohmann::json::error_handler_t::replace)
                        << '\n';
        }
    }
    return CheckedOutput(stop.exitStatus, streams);
}

}  // namespace ovrin::cli
