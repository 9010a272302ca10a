// SPDX-License-Identifier: MIT
// ovrin-config swipe as a user runs it: piped in, or typed by the simulated reader (the terminal
// is linux/CliSwipeTerminalTest.cpp). Whatever the way, the test card's account number never
// shows in full.
#include <gtest/gtest.h>

#include <deque>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <variant>

#include "RunProgram.h"
#include "cli/Cli.h"
#include "cli/SwipeCommand.h"
#include "reader/SimulatedReader.h"
#include "tests/cli/SwipeTestSupport.h"

namespace ovrin {
namespace {

using namespace swipetest;

// Gives args to the program unchanged, so a test that compares texts must pass --lang itself.
// Input defaults to empty, which suits the runs with --simulate: there the keys come from the
// simulated reader.
testing::ProgramRun RunSwipe(const std::vector<std::string>& args, const std::string& input = {})
{
    return testing::RunProgram(kProgram, args, {}, input);
}

// ---- Where a swipe ends: a scripted input with pauses ----

// Bytes, pauses (milliseconds) and restarts (a stop and continue), in order, as a reader and a
// terminal give them; pauses pass in real time, for the reader's own clock.
class ScriptedInput final : public cli::KeyInput {
public:
    // Counts down in place: Read takes off what it has slept, so a pause longer than one Read's
    // limit is spread over several calls.
    struct Pause {
        int ms;
    };
    struct Restart {};
    using Step = std::variant<std::string, Pause, Restart>;

    // Copies the steps, since Read eats them from the front. A ScriptedInput therefore plays its
    // script once, while the caller's list stays whole.
    explicit ScriptedInput(std::vector<Step> steps) : m_steps(steps.begin(), steps.end()) {}

    // Gives one event per call: the next byte of the script, a restart, or a timeout. Bytes and
    // restarts come at once; time passes in pauses and after the script's end.
    cli::InputRead Read(std::chrono::milliseconds limit) override
    {
        while (!m_steps.empty()) {
            Step& step = m_steps.front();
            if (auto* bytes = std::get_if<std::string>(&step)) {
                // A string whose bytes are all read stays in front as an empty one. It is dropped
                // without an event, because a timeout here would put a pause into the script that
                // nobody wrote.
                if (bytes->empty()) {
                    m_steps.pop_front();
                    continue;
                }
                // Where char is signed, a byte above 0x7F would be negative; the cast brings it to
                // 128 to 255.
                const auto byte = static_cast<std::uint8_t>(bytes->front());
                bytes->erase(0, 1);
                return {cli::InputEvent::Byte, byte};
            }
            if (std::holds_alternative<Restart>(step)) {
                m_steps.pop_front();
                return {cli::InputEvent::Restart, 0};
            }
            auto& pause = std::get<Pause>(step);
            // Sleeps for the shorter of pause and limit. With a limit of 150, a pause of 400 gives
            // three timeouts after 150, 150 and 100 ms. A pause of 20 gives its timeout after 20
            // ms, well before the limit, so a timeout does not prove that the whole limit has
            // passed: the caller has to measure the gap by its own clock.
            const int wait = std::min<int>(pause.ms, static_cast<int>(limit.count()));
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            pause.ms -= wait;
            if (pause.ms <= 0) m_steps.pop_front();
            return {cli::InputEvent::Timeout, 0};
        }
        // After the last step the script is silent and does not report an end of input. Sleeping
        // the full limit lets the caller's clock reach its quiet gap; returning at once would make
        // it spin until then.
        std::this_thread::sleep_for(limit);
        return {cli::InputEvent::Timeout, 0};
    }
    bool IsTerminal() const override { return true; }

private:
    std::deque<Step> m_steps;
};

// Writes a CR key as '\r' and narrows other characters to one byte, so the result is readable for
// ASCII keys, which is what the scripts below type.
std::string Text(const std::vector<KeyRecord>& keys)
{
    std::string text;
    for (const KeyRecord& key : keys) text += key.cr ? '\r' : static_cast<char>(key.character);
    return text;
}

// A quiet gap after the last key ends a swipe, and so does going over the key limit. A CR cannot,
// because a reader may send one after each track.
TEST(ReadSwipe, TheBurstEndsAtTheQuietGapNeverAtACr)
{
    using P = ScriptedInput::Pause;
    // The pauses in the cases lie well to either side of the quiet gap: 20 ms must not end the
    // burst and 400 ms must. Move these numbers together, and leave room for a slow machine.
    cli::SwipeLimits limits;
    limits.firstKey = std::chrono::milliseconds(2000);
    limits.quietGap = std::chrono::milliseconds(150);
    // Small enough for a short script to pass it. In the first case "%1?\r" and ";2?\r" make 8
    // keys, and the '+' is the ninth and last one kept; that extra key is how a caller can tell
    // too long from exactly full.
    limits.maxKeys = 8;
    const struct {
        const char* name;
        std::vector<ScriptedInput::Step> steps;
        std::string read;
    } cases[] = {
        {"CrsInsideTheBurst", {"%1?\r", P{20}, ";2?\r", P{20}, "+3?\r"}, "%1?\r;2?\r+"},  // 8 + 1 kept
        {"APauseEndsIt", {";2?\r", P{400}, "+3?\r"}, ";2?\r"},
        {"CrLfIsOneCr", {";2?\r\n;2?"}, ";2?\r;2?"},
        {"BeyondTheLimitOneMoreIsKept", {std::string(20, '4')}, std::string(9, '4')},
        {"AfterARestartOnlyWhatFollows", {"%B40", ScriptedInput::Restart{}, P{20}, ";2?\r"}, ";2?\r"},
    };
    for (const auto& c : cases) {
        ScriptedInput input(c.steps);
        const auto keys = cli::ReadSwipe(input, limits);
        // The next line dereferences keys, so a missing swipe has to stop the test here.
        ASSERT_TRUE(keys.has_value()) << c.name;
        EXPECT_EQ(Text(*keys), c.read) << c.name;
    }
    // The script has no key at all and its pause outlasts the 30 ms allowed for the first one. The
    // result must be no value, which differs from a swipe with zero keys.
    ScriptedInput nothing({P{50}});
    limits.firstKey = std::chrono::milliseconds(30);
    EXPECT_FALSE(cli::ReadSwipe(nothing, limits).has_value());
}

// ---- Through a pipe ----

struct PipeCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int exitStatus;
    // Compared with standard output up to its first newline. Empty stands for a run that prints
    // nothing there, as with a bad argument or no swipe.
    std::string firstLine;
};

// A log names the case, not its bytes.
void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }

// The plain tests further down use the same suite name. They do not clash, because the
// parameterized ones are registered under the prefix Cases/, which a test filter has to include.
class SwipeThroughAPipe : public ::testing::TestWithParam<PipeCase> {};

TEST_P(SwipeThroughAPipe, GivesTheVerdict)
{
    const PipeCase& c = GetParam();
    // The language is fixed because the verdicts are compared as English text. It stands before
    // the command, and the options of the case follow the command.
    std::vector<std::string> args = {"--lang", "en", "swipe"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = RunSwipe(args, c.input);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
    // Without a newline, find gives npos and substr returns the whole output, so an empty output
    // equals an empty firstLine.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.firstLine) << run.out;
    ExpectNoAccount(run.out, "out");
    ExpectNoAccount(run.err, "err");
    // Not a terminal: not even the masked tracks are printed.
    EXPECT_EQ(run.out.find(kMaskedPan), std::string::npos) << run.out;
}

// Exit status 0 goes with a match, 1 with both "does not match" and "cannot verify", 2 with a bad
// argument and 4 with no swipe. The input has to fit the format that the arguments describe: "--cr
// 12" asks for a CR after Track 1 and after Track 2, so the factory swipe with its single CR fails
// under it.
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
    // A CR after every track, the factory format asking for one after the packet: all of it is read.
    {"CrAfterEveryTrack", {},
     "%B4000123456789010^CARD/TEST^2912?\r;4000123456789010=2912?\r+0140001234567890=0?\r", 1,
     "Swipe check: does not match"},
    {"NoTrackAtAll", {}, "xxxx", 1, "Swipe check: does not match"},
    {"CrListWithOneCr", {"--cr", "12"}, kFactorySwipe, 1, "Swipe check: does not match"},
    {"FiveThousandKeys", {}, std::string(5000, '4'), 1,
     "Swipe check: cannot verify (not one swipe: too long, more than 1024 keys)"},
    // A French AZERTY layout: shifted symbols for digits, 'm' for ';'.
    {"French", {}, "5B'ààà&é\"'(-è_çà&à6CQRD!TEST6éç&é§m'ààà&é\"'(-è_çà&à=éç&é§\r", 1,
     "Swipe check: does not match"},
    {"EmptyInputIsNoSwipe", {}, "", 4, ""},
    {"BadTimeout", {"--timeout", "soon"}, "", 2, ""},  // no input: the program ends before it would read
};

// The case name becomes part of the test name. GoogleTest takes letters, digits and underscores
// there and wants each name once, so a new case needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Cases, SwipeThroughAPipe, ::testing::ValuesIn(kPipeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Looks past the verdict at the explaining lines. The absent texts matter as much as the present
// ones: when no track is found, a hint about Caps Lock or a remark that a track is not on the card
// would mislead the user.
TEST(SwipeThroughAPipe, TheLinesNameWhatCameAndWhy)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::vector<std::string> lines;  // each somewhere in the output
        std::vector<std::string> absent;
    } cases[] = {
        {"CrAfterEveryTrack",
         {},
         "%B4000123456789010^CARD/TEST^2912?\r;4000123456789010=2912?\r+0140001234567890=0?\r",
         {"CR: extra CR (3 came, 1 asked for)", "Track 3: present"},
         {"absent"}},
        {"NoTrackAtAll",
         {},
         "xxxx",
         {"CR: CR missing (0 came, 1 asked for)", "Track 1: not found"},
         {"Caps Lock", "CR where it was asked for", "not on the card"}},
        {"NoTrackAtAllCrList", {"--cr", "12"}, "xxxx", {"Track 2: not found"}, {"Caps Lock", "not on the card"}},
        {"CrListWithOneCr", {"--cr", "12"}, kFactorySwipe, {"CR: CR missing (1 came, 2 asked for)"}, {}},
        {"French",
         {},
         "5B'ààà&é\"'(-è_çà&à6CQRD!TEST6éç&é§m'ààà&é\"'(-è_çà&à=éç&é§\r",
         {"Hint: The keyboard layout seems to be French (AZERTY)"},
         {"Caps Lock"}},
        {"FiveThousandKeys", {}, std::string(5000, '4'), {"Hint: More keys came than one swipe holds"},
         {"Characters no reader types", "wrong end sentinel"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--lang", "en", "swipe"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = RunSwipe(args, c.input);
        // These checks do not stop the test, so one run reports each missing or unwanted text of a
        // case together with the full output.
        for (const auto& line : c.lines) EXPECT_NE(run.out.find(line), std::string::npos) << c.name << ":\n" << run.out;
        for (const auto& text : c.absent) EXPECT_EQ(run.out.find(text), std::string::npos) << c.name << ":\n" << run.out;
    }
}

// The format asks for '{' as Track 1's start sentinel while the swipe has the factory one. So
// Track 1, at index 0, has a wrong start, and Track 2, at index 1, is still present.
TEST(SwipeThroughAPipe, JsonHoldsVerdictsAndHintsButNoCardData)
{
    const auto run = RunSwipe({"--json", "swipe", "--ss1", "{"}, kFactorySwipe);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    const auto object = nlohmann::json::parse(run.out);
    EXPECT_EQ(object["verdict"], "does-not-match");
    EXPECT_EQ(object["hints"], nlohmann::json::array({"replug"}));
    EXPECT_EQ(object["tracks"][0]["wrong_start"], true);
    EXPECT_EQ(object["tracks"][1]["state"], "present");
    // These are the first and last four digits of 4000123456789010. JSON may hold neither, so even
    // a shortened form of the number would fail here.
    EXPECT_EQ(run.out.find("4000"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("9010"), std::string::npos) << run.out;
}

// The first input holds a complete two-byte character, C5 9F, and leads to a layout hint. The
// other two are broken: FF occurs nowhere in UTF-8, and C5 followed by '?' lacks its second byte.
// The first literal is split after \x9F because a hex escape takes in every hex digit that
// follows, and "4000" would become part of it.
TEST(SwipeThroughAPipe, BytesAreUtf8AndABrokenSequenceIsNoCharacterOfAnyTrack)
{
    const struct {
        std::string input;
        // A braced list of strings becomes a JSON array, even with one string in it, which is the
        // shape the program prints.
        nlohmann::json hints;
    } cases[] = {
        {"%B4000123456789010&CARD/TEST&2912:\xC5\x9F" "4000123456789010-2912:\r", {"layout-tr"}},
        {"%B4000123456789010^CARD/TEST^2912?;4000123456789010=2912?\xFF\r", {"layout-other", "reader-suffix"}},
        {"%B4000123456789010^CARD/TEST^2912?;4000123456789010=2912\xC5?\r", {"layout-other"}},
    };
    for (const auto& c : cases) {
        const auto run = RunSwipe({"--json", "swipe"}, c.input);
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        // With exceptions off, text that is not JSON gives a discarded value; the assertion can
        // then show the output that failed to parse.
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
        // An empty list is written as json::array(), because plain {} would give null and never
        // equal the printed [].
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

// With --json the error is an object on standard output. Its detail key is present with null when
// there is nothing to add, so a script can rely on the key.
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
    // The two changes mirror the arguments: "--tracks 2" leaves just the middle track on, and
    // "--cr none" turns off the CR after the packet.
    FormatSettings expected = FormatSettings::Factory();
    expected.outputTrack = {false, true, false};
    expected.crAfterPacket = false;
    for (const bool withSource : {true, false}) {
        // Records the faults of each call to the maker. The size check below proves that a run
        // builds one backend, and it guards the access to made[0].
        std::vector<SimulatedFaults> made;
        // The first maker serves runs with --simulate and the second those without. The second
        // hands out an absent reader, so a run that took the wrong one would find nothing to type
        // the card.
        const cli::Transports transports{
            [&](const SimulatedFaults& faults) {
                made.push_back(faults);
                ReaderBackend backend = MakeSimulatedBackend(faults);
                // Takes away the typing alone; the transport stays and its reader can still be
                // found.
                if (!withSource) backend.testSwipe = nullptr;
                return backend;
            },
            [] { return MakeSimulatedTransport(*ParseSimulatedFaults("absent")); },
        };
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        // Runs in this process with an empty input stream, so a match can come from nowhere but
        // the backend's own swipe source.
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
