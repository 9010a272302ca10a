// SPDX-License-Identifier: MIT
// The floor for ovrin-config: a program linked with the same libraries (the CLI with CLI11 and
// nlohmann-json, the reader link, the hidapi backend) that exits at once.
#include "cli/Cli.h"
#include "reader/SimulatedReader.h"
#include "reader/hid/HidapiTransport.h"

int main()
{
    // Kept, never called: the same code is linked and the same shared libraries are loaded.
    auto* volatile run = &ovrin::cli::RunCli;
    auto* volatile hidapi = &ovrin::MakeHidapiTransport;
    auto* volatile simulated = &ovrin::MakeSimulatedBackend;
    (void)run;
    (void)hidapi;
    (void)simulated;
    return 0;
}
