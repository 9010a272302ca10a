// SPDX-License-Identifier: MIT
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/Console.h"
#include "reader/Language.h"
#include "reader/hid/HidapiTransport.h"
#include "reader/hid/SystemProbe.h"

// Wires the platform's streams, arguments, key input and reader back ends into RunCli, whose
// result becomes the process exit code.
int main(int argc, char** argv)
{
    // Comes before any stream is used: on Windows it switches them to binary mode and the
    // console's output to UTF-8.
    ovrin::cli::PrepareStandardStreams();
    const std::vector<std::string> args = ovrin::cli::Utf8Arguments(argc, argv);
    // Filled by position, so the lambdas must keep the order of the members; nothing is opened,
    // and no terminal mode changed, until one is called.
    const ovrin::cli::Transports transports{
        [](const ovrin::SimulatedFaults& faults) { return ovrin::MakeSimulatedBackend(faults); },
        [] { return ovrin::MakeHidapiTransport(); },
        [] { return ovrin::MakeSystemProbe(); },
        [] { return ovrin::cli::OpenStandardKeyInput(); },
        [] { return ovrin::cli::StandardOutputIsTerminal(); },
        [] { return ovrin::HidapiVersionText(); },
        [] { return ovrin::cli::SystemName(); },
    };
    const auto language = ovrin::LanguageFromLocale([](const char* name) { return std::getenv(name); },
                                                    ovrin::cli::UserInterfaceLanguage());
    return ovrin::cli::RunCli(args, transports, language, {std::cin, std::cout, std::cerr});
}
