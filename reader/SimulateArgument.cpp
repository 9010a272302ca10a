// SPDX-License-Identifier: MIT
#include "reader/SimulateArgument.h"
#include "reader/Compat.h"

#include <algorithm>

#include "reader/SimulatedReader.h"

namespace ovrin {
namespace {

// Rewrites a command line so that a bare --simulate and a valid fault list after it become one
// argument. JoinSimulatedFaults walks the arguments once and asks TakesAsSimulatedFaults about
// each candidate word. SimulateFormHint looks at the arguments again for the error text when a
// word was left over.
constexpr std::string_view kSimulate = "--simulate";

}  // namespace

bool TakesAsSimulatedFaults(std::string_view word, std::span<const std::string> commandNames)
{
    if (word.empty() || word.starts_with("-")) return false;
    // Command names win over fault names, so a word that is both stays a command.
    if (ranges::find(commandNames, word) != commandNames.end()) return false;
    return ParseSimulatedFaults(word).has_value();
}

std::vector<std::string> JoinSimulatedFaults(std::span<const std::string> arguments,
                                             std::span<const std::string> commandNames)
{
    std::vector<std::string> joined;
    joined.reserve(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == kSimulate && i + 1 < arguments.size() &&
            TakesAsSimulatedFaults(arguments[i + 1], commandNames)) {
            joined.push_back(std::string(kSimulate) + "=" + arguments[i + 1]);
            // Skips the word just joined. It cannot be "--", since a word starting with "-" is not
            // taken.
            ++i;
        } else {
            joined.push_back(arguments[i]);
        }
        // After "--" everything is a plain argument.
        if (arguments[i] == "--") {
            joined.insert(joined.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
            break;
        }
    }
    return joined;
}

std::string SimulateFormHint(std::span<const std::string> arguments, std::string_view unexpected)
{
    // Comparing i + 1 with the size keeps an empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] != kSimulate || arguments[i + 1] != unexpected || unexpected.starts_with("-")) continue;
        const auto faults = ParseSimulatedFaults(unexpected);
        const std::string reason = faults ? std::string{} : faults.error() + "; ";
        return " (after --simulate: " + reason + "faults go as --simulate=FAULTS)";
    }
    return {};
}

}  // namespace ovrin
