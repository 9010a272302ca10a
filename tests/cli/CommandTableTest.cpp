// SPDX-License-Identifier: MIT
// The table of commands and the list of faults as the command line shows and takes them.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace ovrin::cli {
namespace {

// Help is a Stop as well as an error is: it has exit status 0 and its text in out, while a mistake
// has its text in error. A test that wants help therefore asserts that the parse gave no request.
std::expected<Request, Stop> Parse(std::vector<std::string> args)
{
    return ParseCommandLine(args, Language::English);
}

// Builds the list the error messages should show, with ", " between names and none in front, from
// the table itself, so a new command needs no change here.
std::string TableNames()
{
    std::string names;
    for (const CommandSpec& command : CommandTable()) names += (names.empty() ? "" : ", ") + std::string(command.name);
    return names;
}

TEST(CommandTable, EachCommandIsParsedToItsRowAndTakesWhatTheRowSays)
{
    for (const CommandSpec& command : CommandTable()) {
        const std::string name(command.name);
        SCOPED_TRACE(name);
        ASSERT_NE(command.run, nullptr);
        const auto request = Parse({name});
        ASSERT_TRUE(request) << request.error().error;
        // Compares addresses: the request must point at the row in the table, not at a copy, so
        // CommandTable has to return the same rows on each call.
        EXPECT_EQ(request->command, &command);

        const auto formatted = Parse({name, "--tracks", "12"});
        // Checked in both directions, so an option that a row does not allow must be refused as
        // well.
        EXPECT_EQ(formatted.has_value(), command.takesFormat);
        if (formatted) {
            EXPECT_EQ(formatted->format.outputTrack, (std::array<bool, 3>{true, true, false}));
        }
        const auto timed = Parse({name, "--timeout", "2"});
        // The help texts of a row double as switches: an empty timeoutHelp means that the command
        // refuses --timeout, and an empty fileHelp that it takes no file.
        EXPECT_EQ(timed.has_value(), !command.timeoutHelp.empty());
        if (timed) {
            EXPECT_EQ(timed->swipeTimeout, std::chrono::seconds(2));
        }
        const auto filed = Parse({name, "descriptor.bin"});
        EXPECT_EQ(filed.has_value(), !command.fileHelp.empty());
        if (filed) {
            EXPECT_EQ(filed->descriptorFile, "descriptor.bin");
        }

        const auto help = Parse({name, "--help"});
        ASSERT_FALSE(help);
        EXPECT_EQ(help.error().exitStatus, 0);
        EXPECT_NE(help.error().out.find(std::string(command.help)), std::string::npos) << help.error().out;
    }
}

TEST(CommandTable, HelpAndTheErrorsNameEveryCommandInTheTablesOrder)
{
    const auto help = Parse({"--help"});
    ASSERT_FALSE(help);
    std::size_t at = 0;
    for (const CommandSpec& command : CommandTable()) {
        // The two spaces before and the one after keep a name from matching inside a longer word.
        const std::string line = "  " + std::string(command.name) + " ";
        // Each search starts where the last name was found, so a command listed out of the table's
        // order is not found and fails.
        at = help.error().out.find(line, at);
        ASSERT_NE(at, std::string::npos) << command.name << " in\n" << help.error().out;
    }

    const auto none = Parse({});
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().error, "ovrin-config: no command given; commands: " + TableNames());
    const auto unknown = Parse({"lst"});
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().error, "ovrin-config: unknown command \"lst\"; commands: " + TableNames());
}

TEST(CommandTable, HelpNamesEverySimulatedFault)
{
    const auto help = Parse({"--help"});
    ASSERT_FALSE(help);
    for (const SimulatedFaultName& fault : SimulatedFaultNames()) {
        // A fault without a value must be followed by a comma in the help, and one with a value by
        // '=' and that value. The closing comma keeps a short name from matching the start of a
        // longer one.
        const std::string named = std::string(fault.name) + (fault.value.empty() ? "," : "=" + std::string(fault.value));
        EXPECT_NE(help.error().out.find(named), std::string::npos) << named;
        if (!fault.choices.empty()) {
            EXPECT_NE(help.error().out.find(std::string(fault.choices)), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace ovrin::cli
