// SPDX-License-Identifier: MIT
// "--simulate FAULTS" beside "--simulate=FAULTS": which word after a bare --simulate is its value.
#include <gtest/gtest.h>

#include "reader/SimulateArgument.h"

namespace ovrin {
namespace {

const std::vector<std::string> kCommands{"list", "version", "set", "default", "frame", "descriptor"};

struct JoinCase {
    std::vector<std::string> given;
    std::vector<std::string> joined;
};

TEST(SimulateArgument, TakesAValidFaultListThatIsNoCommandName)
{
    const JoinCase cases[] = {
        {{"--simulate", "denied", "version"}, {"--simulate=denied", "version"}},
        {{"--simulate", "absent,version=V2", "list"}, {"--simulate=absent,version=V2", "list"}},
        {{"--simulate=denied", "version"}, {"--simulate=denied", "version"}},
        // A command name stays the command, on the healthy reader.
        {{"--simulate", "default"}, {"--simulate", "default"}},
        {{"--simulate", "version"}, {"--simulate", "version"}},
        {{"--simulate", "version=X", "version"}, {"--simulate=version=X", "version"}},
        // Not a fault list: left for the parser to name.
        {{"--simulate", "bogus", "list"}, {"--simulate", "bogus", "list"}},
        {{"--simulate", "--trace", "list"}, {"--simulate", "--trace", "list"}},
        {{"--simulate", ""}, {"--simulate", ""}},
        {{"--simulate"}, {"--simulate"}},
        // Past "--" nothing is an option.
        {{"--", "--simulate", "denied"}, {"--", "--simulate", "denied"}},
        {{"--lang", "en", "--simulate", "unplug", "set", "--tracks", "1"},
         {"--lang", "en", "--simulate=unplug", "set", "--tracks", "1"}},
    };
    for (const JoinCase& c : cases) {
        EXPECT_EQ(JoinSimulatedFaults(c.given, kCommands), c.joined) << testing::PrintToString(c.given);
    }
    // Without commands (ovrin-setup) the same words are faults.
    EXPECT_EQ(JoinSimulatedFaults(std::vector<std::string>{"--simulate", "absent"}, {}),
              std::vector<std::string>{"--simulate=absent"});
}

TEST(SimulateArgument, AWordLeftAfterABareSimulateGetsTheEqualsForm)
{
    const std::vector<std::string> given{"--simulate", "bogus", "list"};
    const std::string hint = SimulateFormHint(given, "bogus");
    EXPECT_NE(hint.find("--simulate=FAULTS"), std::string::npos) << hint;
    EXPECT_NE(hint.find("\"bogus\""), std::string::npos) << hint;
    EXPECT_EQ(SimulateFormHint(given, "list"), "");
    EXPECT_EQ(SimulateFormHint(std::vector<std::string>{"bogus"}, "bogus"), "");
    EXPECT_EQ(SimulateFormHint(std::vector<std::string>{"--simulate", "--"}, "--"), "");
}

}  // namespace
}  // namespace ovrin
