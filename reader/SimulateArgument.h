// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ovrin {

// "--simulate WORD" as well as "--simulate=WORD". The word after a bare --simulate is its fault
// list only when it is a valid one and no command name: `--simulate denied list` simulates a
// denied reader, `--simulate default` runs the command default on a healthy one. Anything else
// stays where it stands; a word that fails as a fault list and as a command is then named in an
// error that shows the "=" form (see SimulateFormHint).
bool TakesAsSimulatedFaults(std::string_view word, std::span<const std::string> commandNames);

// The arguments with each "--simulate" WORD that the rule takes joined into "--simulate=WORD".
std::vector<std::string> JoinSimulatedFaults(std::span<const std::string> arguments,
                                             std::span<const std::string> commandNames);

// For an argument nobody took: when it came right after a bare --simulate, the reason it is no
// fault list and the "=" form, e.g. ` (after --simulate: unknown simulated fault "x" …; faults go
// as --simulate=FAULTS)`; otherwise empty.
std::string SimulateFormHint(std::span<const std::string> arguments, std::string_view unexpected);

}  // namespace ovrin
