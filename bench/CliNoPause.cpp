// SPDX-License-Identifier: MIT
// ovrin-config as it is, but with the search's 200 ms pause before Get Version taken out: what the
// program spends of its own beside that fixed wait. For the benchmark only; not installed.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "reader/Language.h"
#include "reader/hid/HidapiTransport.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ovrin::cli::Transports transports{
        [](const ovrin::SimulatedFaults& faults) { return ovrin::MakeSimulatedBackend(faults); },
        [] { return ovrin::MakeHidapiTransport(); },
    };
    const auto language = ovrin::LanguageFromLocale([](const char* name) { return std::getenv(name); });
    ovrin::ReaderLinkOptions options;
    options.findPause = std::chrono::milliseconds{0};
    return ovrin::cli::RunCli(args, transports, language, {std::cin, std::cout, std::cerr}, options);
}
