#include "cli/Cli.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace ovrin::cli {

int RunCli(std::span<const std::string> args, const Transports& transports, Language localeLanguage,
           Streams streams, const ReaderLinkOptions& options)
{
    auto request = ParseCommandLine(args, localeLanguage);
    if (request) return RunCommand(*request, transports, streams, options);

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
    return stop.exitStatus;
}

}  // namespace ovrin::cli
