// SPDX-License-Identifier: MIT
// ovrin-config swipe as a user runs it: piped in, or typed by the simulated reader (the terminal
// is linux/CliSwipeTerminalTest.cpp). Whatever the way, the test card's account number never
// shows in full.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "RunProgram.h"
#include "cli/Cli.h"
#include "reader/SimulatedReader.h"
#include "tests/cli/SwipeTestSupport.h"

namespace ovrin {
namespace {

using namespace swipetest;

testing::ProgramRun RunSwipe(const std::vector<std::string>& args, const std::string& input = {})
{
    return testing::RunProgram(kProgram, args, {}, input);
}

// ---- Through a pipe ----

struct PipeCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int exitStatus;
    std::string firstLine;
};

class SwipeThroughAPipe : public ::testing::TestWithParam<PipeCase> {};

TEST_P(SwipeThroughAPipe, GivesTheVerdict)
{
    const PipeCase& c = GetParam();
    std::vector<std::string> args = {"--lang", "en", "swipe"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = RunSwipe(args, c.input);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.firstLine) << run.out;
    ExpectNoAccount(run.out, "out");
    ExpectNoAccount(run.err, "err");
    // Not a terminal: not even the masked tracks are printed.
    EXPECT_EQ(run.out.find(kMaskedPan), std::string::npos) << run.out;
}

const PipeCase kPipeCases[] = {
    {"Factory", {}, kFactorySwipe, 0, "Swipe check: matches"},
    {"LfEndsALine", {}, "%B4000123456789010^CARD/TEST^2912?;4000123456789010=2912?\n", 0, "Swipe check: matches"},
    {"PerTrackCrLfLines", {"--cr", "12", "--tracks", "12"},
     "%B4000123456789010^CARD/TEST^2912?\r\n;4000123456789010=2912?\r\n", 0, "Swipe check: matches"},
    {"NoFinalCr", {}, "%B4000123456789010^CARD/TEST^2912?;4000123456789010=2912?", 1, "Swipe check: does not match"},
    {"OtherSentinelsSent", {"--ss1", "{"}, kFactorySwipe, 1, "Swipe check: does not match"},
    {"ReadError", {}, "%E?;4000123456789010=2912?\r", 1, "Swipe check: cannot verify (a track could not be read)"},
    {"UncheckableFormat", {"--ss1", "A"}, kFactorySwipe, 1,
     "Swipe check: cannot verify (a sentinel of Track 1 is also a data character of that track)"},
    {"EmptyInputIsNoSwipe", {}, "", 4, ""},
    {"BadTimeout", {"--timeout", "soon"}, "", 2, ""},  // no input: the program ends before it would read
};

INSTANTIATE_TEST_SUITE_P(Cases, SwipeThroughAPipe, ::testing::ValuesIn(kPipeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SwipeThroughAPipe, JsonHoldsVerdictsAndHintsButNoCardData)
{
    const auto run = RunSwipe({"--json", "swipe", "--ss1", "{"}, kFactorySwipe);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    const auto object = nlohmann::json::parse(run.out);
    EXPECT_EQ(object["verdict"], "does-not-match");
    EXPECT_EQ(object["hints"], nlohmann::json::array({"replug"}));
    EXPECT_EQ(object["tracks"][0]["wrong_start"], true);
    EXPECT_EQ(object["tracks"][1]["state"], "present");
    EXPECT_EQ(run.out.find("4000"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("9010"), std::string::npos) << run.out;
}

TEST(SwipeThroughAPipe, BytesAreUtf8AndABrokenSequenceIsNoCharacterOfAnyTrack)
{
    const struct {
        std::string input;
        nlohmann::json hints;
    } cases[] = {
        {"%B4000123456789010&CARD/TEST&2912:\xC5\x9F" "4000123456789010-2912:\r", {"layout-tr"}},
        {"%B4000123456789010^CARD/TEST^2912?;4000123456789010=2912?\xFF\r", {"layout-other", "reader-suffix"}},
        {"%B4000123456789010^CARD/TEST^2912?;4000123456789010=2912\xC5?\r", {"layout-other"}},
    };
    for (const auto& c : cases) {
        const auto run = RunSwipe({"--json", "swipe"}, c.input);
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        const auto object = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_FALSE(object.is_discarded()) << run.out;
        EXPECT_EQ(object["hints"], c.hints) << run.out;
    }
}

// ---- Typed by the simulated reader ----

TEST(SwipeSimulated, EachFaultGivesItsVerdictAndHint)
{
    const struct {
        std::string faults;
        std::vector<std::string> format;
        int exitStatus;
        std::string verdict;
        nlohmann::json hints;
    } cases[] = {
        {"", {}, 0, "matches", nlohmann::json::array()},
        {"", {"--ss1", "{", "--es1", "}", "--cr", "13"}, 0, "matches", nlohmann::json::array()},
        {"swipe=factory", {"--ss1", "{"}, 1, "does-not-match", {"replug"}},
        {"swipe=caps", {}, 1, "does-not-match", {"caps-lock"}},
        {"swipe=de", {}, 1, "does-not-match", {"layout-de"}},
        {"swipe=tr", {}, 1, "does-not-match", {"layout-tr"}},
        {"swipe=no-track2", {}, 0, "matches", nlohmann::json::array()},
        {"swipe=error-track2", {}, 1, "cannot-verify", {"read-error"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--simulate=" + c.faults, "--json", "--trace", "swipe"};
        args.insert(args.end(), c.format.begin(), c.format.end());
        const auto run = RunSwipe(args);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.faults << ": " << run.err;
        const auto object = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_FALSE(object.is_discarded()) << run.out;
        EXPECT_EQ(object["verdict"], c.verdict) << c.faults;
        EXPECT_EQ(object["hints"], c.hints) << c.faults;
        ExpectNoAccount(run.out, c.faults);
        EXPECT_EQ(run.err, "") << c.faults;  // --trace: a swipe is never traced
    }
}

TEST(SwipeSimulated, AnAbsentReaderTypesNothing)
{
    const auto run = RunSwipe({"--simulate=absent", "--lang", "en", "--json", "swipe"});
    EXPECT_EQ(run.exitStatus, 4);
    EXPECT_EQ(nlohmann::json::parse(run.out), (nlohmann::json{{"error", "No swipe was read."}, {"detail", nullptr}}));
}

// The keys come from what the transport maker hands out with the simulated reader, told the
// format it holds; a backend with nothing that types a card gives no swipe.
TEST(SwipeSimulated, TheMakersTestSwipeSourceTypesInTheFormatGiven)
{
    const std::vector<std::string> args = {"--simulate", "--lang", "en", "swipe", "--tracks", "2", "--cr", "none"};
    FormatSettings expected = FormatSettings::Factory();
    expected.outputTrack = {false, true, false};
    expected.crAfterPacket = false;
    for (const bool withSource : {true, false}) {
        std::vector<SimulatedFaults> made;
        const cli::Transports transports{
            [&](const SimulatedFaults& faults) {
                made.push_back(faults);
                ReaderBackend backend = MakeSimulatedBackend(faults);
                if (!withSource) backend.testSwipe = nullptr;
                return backend;
            },
            [] { return MakeSimulatedTransport(*ParseSimulatedFaults("absent")); },
        };
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        const int status = cli::RunCli(args, transports, Language::English, {in, out, err});
        ASSERT_EQ(made.size(), 1U);
        EXPECT_EQ(made[0].heldFormat, expected);
        if (withSource) {
            EXPECT_EQ(status, 0) << err.str();
            EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "Swipe check: matches");
            ExpectNoAccount(out.str(), "out");
        } else {
            EXPECT_EQ(status, 4);
            EXPECT_EQ(err.str(), "No swipe was read.\n");
        }
    }
}

TEST(SwipeSimulated, ChineseTexts)
{
    const auto run = RunSwipe({"--simulate=swipe=caps", "--lang", "zh", "swipe"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.out.find("刷卡检测：不匹配"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("提示：大写锁定"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace ovrin
