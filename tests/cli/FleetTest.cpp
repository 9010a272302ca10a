// SPDX-License-Identifier: MIT
// Many readers: --all, watch and the support report, on the simulated readers and on the hidapi
// backend with a stand-in composite reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CompositeDescriptors.h"
#include "FakeHidapi.h"
#include "cli/Cli.h"
#include "cli/ExitStatus.h"
#include "cli/Fleet.h"
#include "reader/Messages.h"
#include "reader/SimulatedReader.h"
#include "reader/TestCard.h"
#include "reader/hid/HidapiTransport.h"
#include "reader/hid/ReportDescriptor.h"

namespace ovrin {
namespace {

using Lines = std::vector<std::string>;
using std::chrono::milliseconds;

// A final newline adds no empty line, while blank lines in between are kept. A comparison of the
// result thus cannot tell whether the last newline was there; tests that care compare the text
// itself.
Lines SplitLines(const std::string& text)
{
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A clock that moves only when watch sleeps, and a Ctrl+C that comes after so many sleeps.
struct FakeClock {
    // Starts at the zero time point, so the time that has passed is now minus a default
    // time_point.
    std::chrono::steady_clock::time_point now{};
    int sleeps = 0;
    // A negative number means that no interrupt ever comes.
    int interruptAfterSleeps = -1;

    // The three functions hold this object's address, so the FakeClock must outlive the WatchClock
    // and stay where it is. In return a test can read now and sleeps after the run.
    cli::WatchClock Clock()
    {
        return {[this] { return now; },
                [this](milliseconds pause) {
                    now += pause;
                    ++sleeps;
                },
                [this] { return interruptAfterSleeps >= 0 && sleeps >= interruptAfterSleeps; }};
    }
};

struct CliRun {
    // Starts at a value that no run is expected to return, so a status that was never set does not
    // look like success.
    int exitStatus = -1;
    std::string out;
    std::string err;
};

// ovrin-config in-process on the simulated readers; the transport stays for the checks after.
class Fleet : public ::testing::Test {
protected:
    // Runs the command line with the fixture's clock, fixed version and system texts, and an empty
    // input. A later call in the same test replaces the kept transport but goes on with the same
    // clock, so time and sleeps add up over the calls.
    CliRun Invoke(const std::vector<std::string>& args)
    {
        cli::Transports transports{
            [this](const SimulatedFaults& faults) {
                ReaderBackend backend = MakeSimulatedBackend(faults);
                // Taken before the transport is moved into the Keeper. The object itself does not
                // move, so the pointer stays good as long as kept shares in owning it, that is
                // until the next run.
                simulated = static_cast<SimulatedTransport*>(backend.transport.get());
                // The run owns its transport; a shadow with the same faults would not see the
                // writes, so the checks read this one before it goes.
                return ReaderBackend{std::make_unique<Keeper>(std::move(backend.transport), kept), backend.testSwipe};
            },
            [] { return std::unique_ptr<HidTransport>(); },
        };
        transports.watchClock = [this] { return clock.Clock(); };
        transports.hidapiVersion = [] { return std::string("0.13.1"); };
        transports.systemName = [] { return std::string("TestOS 1.0"); };
        ReaderLinkOptions options;
        // The waits of the reader link pass at once, so a simulated timeout costs no real time.
        options.sleep = [](milliseconds) {};
        std::istringstream in;
        std::ostringstream out, err;
        CliRun run;
        run.exitStatus = cli::RunCli(args, transports, Language::English, {in, out, err}, options);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    // Passes everything through and keeps the simulated readers alive after the run.
    class Keeper final : public HidTransport {
    public:
        // Turns sole ownership into shared: the run destroys the Keeper, but the fixture's copy
        // keeps the readers alive. Assigning to keep also lets go of the readers of an earlier
        // run.
        Keeper(std::unique_ptr<HidTransport> inner, std::shared_ptr<HidTransport>& keep) : m_inner(std::move(inner))
        {
            keep = m_inner;
        }
        std::expected<std::vector<HidDeviceInfo>, std::string> Enumerate(std::uint16_t v, std::uint16_t p) override
        {
            return m_inner->Enumerate(v, p);
        }
        std::expected<std::unique_ptr<HidDevice>, OpenError> Open(const std::string& path) override
        {
            return m_inner->Open(path);
        }
        // This one and ReportDescriptor must be passed on too. The base class has its own versions
        // of both, since ScriptedList below does without them, so leaving one out here would still
        // compile and would answer for the wrong reader.
        std::expected<ReportLengths, std::string> LengthsOf(const std::string& path) override
        {
            return m_inner->LengthsOf(path);
        }
        std::expected<std::vector<std::uint8_t>, std::string> ReportDescriptor(const std::string& path) override
        {
            return m_inner->ReportDescriptor(path);
        }

    private:
        std::shared_ptr<HidTransport> m_inner;
    };

    std::shared_ptr<HidTransport> kept;
    // Does not own: null before the first simulated run, and valid while kept holds the same
    // transport.
    SimulatedTransport* simulated = nullptr;
    FakeClock clock;
};

// The format that "--ss1 #" should lead to: factory settings with just Track 1's start sentinel,
// at index 0, replaced.
FormatSettings HashSentinel()
{
    FormatSettings format = FormatSettings::Factory();
    format.startSentinel[0] = '#';
    return format;
}

// Checks both sides: the lines a script would read, and the format each simulated reader really
// took. The index i is the number in the path sim:i.
TEST_F(Fleet, AllSetSetsEveryReaderAndPrintsALineEach)
{
    const CliRun run = Invoke({"--simulate=readers=3", "--all", "set", "--ss1", "#"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(SplitLines(run.out), (Lines{"sim:0 accepted version=\"SIM-V1.2\" serial=\"SIM1000\"",
                                          "sim:1 accepted version=\"SIM-V1.2\" serial=\"SIM1001\"",
                                          "sim:2 accepted version=\"SIM-V1.2\" serial=\"SIM1002\""}));
    ASSERT_NE(simulated, nullptr);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(simulated->LastAcceptedFormat(i), HashSentinel()) << i;
    // Each reader's texts on standard error come under its path.
    const Lines err = SplitLines(run.err);
    EXPECT_EQ(std::count(err.begin(), err.end(), "Set format OK!"), 3);
    EXPECT_EQ(err.front(), "sim:0:");
}

// One failing reader: the others still get their format, and the exit status is the worst one.
struct AllCase {
    // A number after '@' picks the reader by its index, so refuse@1 concerns sim:1 and leaves the
    // others alone.
    const char* faults;
    std::vector<std::string> command;
    int exitStatus;
    Lines out;
};

// Each reader must have its line in order, also those after the failing one. A transfer failure
// (4) outweighs a refusal (1) in the second case. An absent reader is not listed, so it gives
// neither a line nor a failure, and a composite reader gives one line although it has several
// interfaces.
TEST_F(Fleet, AFailingReaderDoesNotStopTheOthersAndTheWorstStatusWins)
{
    const AllCase cases[] = {
        {"readers=3,refuse@1", {"default"}, 1, {"sim:0 accepted", "sim:1 refused", "sim:2 accepted"}},
        {"readers=3,unplug@1,refuse@2", {"default"}, 4, {"sim:0 accepted", "sim:1 transfer-failed", "sim:2 refused"}},
        {"readers=3,denied@0,no-verdict@2", {"set"}, 3, {"sim:0 denied", "sim:1 accepted", "sim:2 none"}},
        {"readers=2,read-timeout@0", {"version"}, 4, {"sim:0 transfer-failed", "sim:1 read"}},
        {"readers=2,absent@0", {"version"}, 0, {"sim:1 read"}},
        {"readers=2,composite@1", {"version"}, 0, {"sim:0 read", "sim:1 read"}},
    };
    for (const AllCase& c : cases) {
        SCOPED_TRACE(c.faults);
        std::vector<std::string> args{std::string("--simulate=") + c.faults, "--all"};
        args.insert(args.end(), c.command.begin(), c.command.end());
        const CliRun run = Invoke(args);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
        Lines got;
        for (const std::string& line : SplitLines(run.out)) {
            // Cuts the line before its first quoted field. A reader that failed may have a serial
            // but no version, so both are looked for; with neither, npos keeps the line whole.
            got.push_back(line.substr(0, std::min(line.find(" version="), line.find(" serial="))));
        }
        EXPECT_EQ(got, c.out) << run.out;
    }
}

// The failing reader's object still has a version key, with null, so every line has the same
// shape. The other reader's version holds an escape character, which has to survive parsing
// although the line never contains it as a byte.
TEST_F(Fleet, AllWithJsonGivesOneObjectPerLine)
{
    const CliRun run = Invoke({"--simulate=readers=2,version@1=V\x1b[2J,unplug@0", "--json", "--all", "version"});
    EXPECT_EQ(run.exitStatus, 4);
    const Lines lines = SplitLines(run.out);
    ASSERT_EQ(lines.size(), 2U) << run.out;
    const auto first = nlohmann::json::parse(lines[0]);
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(first, (nlohmann::json{{"path", "sim:0"}, {"serial", "SIM1000"}, {"version", nullptr},
                                     {"outcome", "transfer-failed"}, {"exit_status", 4}}));
    EXPECT_EQ(second["version"], "V\x1b[2J");
    EXPECT_EQ(second["outcome"], "read");
    // The escape is JSON's \u001b, never the byte itself.
    EXPECT_EQ(lines[1].find('\x1b'), std::string::npos);
}

// An empty fleet is an error with status 3, not a success with nothing to do, and with --json the
// error is an object on standard output.
TEST_F(Fleet, AllWithoutAnyReaderIsNoReader)
{
    const CliRun run = Invoke({"--simulate=absent", "--json", "--all", "default"});
    EXPECT_EQ(run.exitStatus, 3);
    // The search's own text for a reader that is not there.
    EXPECT_EQ(nlohmann::json::parse(run.out)["error"], Text(MessageId::FindNotFound, Language::English));
}

// A device could send control sequences in its version text and so steer the terminal. In the
// plain lines they appear as text: the escape byte becomes \x1B and the bell \x07, each a
// backslash, an x and two hex digits.
TEST_F(Fleet, DeviceStringsInTheLinesAreVisible)
{
    const CliRun run = Invoke({"--simulate=readers=1,version=V\x1b]0;x\a", "--all", "version"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "sim:0 read version=\"V\\x1B]0;x\\x07\"\n");
}

// With plug=3 the readers turn up one after another. A reader stays listed after it was set, so
// each poll sees it again, and the open count of 1 shows that it was not taken twice.
TEST_F(Fleet, WatchSetsEachPluggedReaderOnceAndEndsAfterTheCount)
{
    const CliRun run = Invoke({"--simulate=plug=3", "watch", "--count", "3", "--ss1", "#"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(SplitLines(run.out),
              (Lines{"sim:0 accepted version=\"SIM-V1.2\" serial=\"SIM1000\"",
                     "sim:1 accepted version=\"SIM-V1.2\" serial=\"SIM1001\"",
                     "sim:2 accepted version=\"SIM-V1.2\" serial=\"SIM1002\"",
                     "watch: 3 readers, 3 set, 0 failed; ended by count"}));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(simulated->OpenCount(i), 1) << i;  // set once, though listed for several polls
        EXPECT_EQ(simulated->LastAcceptedFormat(i), HashSentinel());
    }
    // Shows that the loop really polled more often than there were readers; without that the open
    // counts would prove little.
    EXPECT_GT(clock.sleeps, 3);
}

// The output has one object per reader and then the summary, so index 1 is the reader that
// refuses. One failure is enough for status 1. The bells go to standard error, which keeps
// standard output readable as JSON.
TEST_F(Fleet, WatchEndsAfterTheQuietTimeWithItsSummaryAndBells)
{
    const CliRun run = Invoke({"--simulate=plug=2,refuse@1", "--json", "watch", "--timeout", "5", "--bell"});
    EXPECT_EQ(run.exitStatus, 1);
    const Lines lines = SplitLines(run.out);
    ASSERT_EQ(lines.size(), 3U) << run.out;
    EXPECT_EQ(nlohmann::json::parse(lines[1])["outcome"], "refused");
    EXPECT_EQ(nlohmann::json::parse(lines[2]),
              (nlohmann::json{{"summary",
                               {{"readers", 2}, {"set", 1}, {"failed", 1}, {"ended", "timeout"}, {"exit_status", 1}}}}));
    // One bell for the reader that took it, two for the one that refused.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\a'), 3);
    EXPECT_EQ(run.out.find('\a'), std::string::npos);
    // About the quiet time after the last reader, in polls of the interval.
    EXPECT_GE(clock.now - std::chrono::steady_clock::time_point{}, std::chrono::seconds(5));
}

// A count that is not reached is a failure with status 3, even if a reader came. Without a count,
// status 3 means that none came at all.
TEST_F(Fleet, WatchWithFewerReadersThanTheCountOrNoneIsNoReader)
{
    EXPECT_EQ(Invoke({"--simulate=plug=1", "watch", "--count", "2", "--timeout", "3"}).exitStatus, 3);
    const CliRun none = Invoke({"--simulate=absent", "watch", "--timeout", "1"});
    EXPECT_EQ(none.exitStatus, 3);
    EXPECT_EQ(none.out, "watch: 0 readers, 0 set, 0 failed; ended by timeout\n");
}

// An interrupt is a normal way to end: the summary is still printed, and the status is 0 because
// the one reader seen was set.
TEST_F(Fleet, CtrlCEndsWatchWithTheSummary)
{
    clock.interruptAfterSleeps = 4;  // after the first reader, before the second
    const CliRun run = Invoke({"--simulate=plug=3", "watch"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(SplitLines(run.out),
              (Lines{"sim:0 accepted version=\"SIM-V1.2\" serial=\"SIM1000\"",
                     "watch: 1 reader, 1 set, 0 failed; ended by interrupted"}));
}

// The loop itself, on a device list a test writes: replugging, staying, unplugging mid-command.
class ScriptedList final : public HidTransport {
public:
    // A poll that holds just "!" stands for a listing that fails; an empty poll is a listing
    // without readers.
    std::vector<std::vector<std::string>> polls;  // the paths of each enumeration; the last repeats
    std::size_t at = 0;

    std::expected<std::vector<HidDeviceInfo>, std::string> Enumerate(std::uint16_t, std::uint16_t) override
    {
        if (polls.empty()) return std::unexpected(std::string("no list"));
        // Moves on by one list per call and then stays at the last, so a loop that ends on quiet
        // time has something to poll for as long as it needs.
        const auto& paths = polls[std::min(at++, polls.size() - 1)];
        if (paths.size() == 1 && paths.front() == "!") return std::unexpected(std::string("cannot list"));
        std::vector<HidDeviceInfo> list;
        for (const std::string& path : paths) {
            HidDeviceInfo info;
            info.path = path;
            info.vendorId = kReaderVendorId;
            info.productId = kReaderProductId;
            // A path ending in "kbd" is listed as a keyboard, page 0x01 and usage 0x06 in the HID
            // usage tables. Others get the vendor page 0xFF00, as a configuration interface.
            info.usagePage = path.ends_with("kbd") ? 0x01 : 0xFF00;
            info.usage = path.ends_with("kbd") ? 0x06 : 0x01;
            list.push_back(info);
        }
        return list;
    }
    // Opening always fails as if the reader had gone. The test hands the loop a function that just
    // notes the path, so nothing needs to be opened.
    std::expected<std::unique_ptr<HidDevice>, OpenError> Open(const std::string& path) override
    {
        return std::unexpected(OpenError{OpenFailure::Gone, path});
    }
};

// Traced through the polls: the second gives a, the third b but not its keyboard, the fourth
// fails, the fifth gives b again, the sixth is empty, the seventh gives a and b, and the eighth
// nothing new. That makes five, and the three of b count as failed.
TEST(WatchReaders, AReaderIsTakenOnceWhileListedAndAgainWhenPluggedBack)
{
    ScriptedList list;
    list.polls = {{}, {"a"}, {"a", "b", "b-kbd"}, {"!"}, {"b"}, {}, {"a", "b"}, {"a", "b"}};
    FakeClock clock;
    std::vector<std::string> handled;
    cli::WatchLimits limits;
    // No count is set, so the loop has to end by itself once no new reader has come for this long
    // on the fake clock.
    limits.quiet = milliseconds(1000);
    const cli::WatchTally tally = cli::WatchReaders(list, limits, clock.Clock(), [&](const HidDeviceInfo& reader) {
        handled.push_back(reader.path);
        return reader.path == "b" ? cli::kExitTransferFailed : cli::kExitDone;
    });
    // A failed listing counts as an empty one: a and b are new again after it.
    EXPECT_EQ(handled, (std::vector<std::string>{"a", "b", "b", "a", "b"}));
    EXPECT_EQ(tally.readers, 5);
    EXPECT_EQ(tally.failed, 3);
    EXPECT_EQ(tally.worst, cli::kExitTransferFailed);
    EXPECT_EQ(tally.end, cli::WatchEnd::Quiet);
}

// A reader that goes while its format is being set fails alone; the next one is set.
TEST(WatchReaders, AReaderUnpluggedMidCommandFailsAndTheNextIsSet)
{
    auto faults = ParseSimulatedFaults("plug=3,unplug@1");
    ASSERT_TRUE(faults) << faults.error();
    SimulatedTransport transport(*faults);
    FakeClock clock;
    cli::WatchLimits limits;
    // The failed reader counts towards the three, so the loop ends after the third although just
    // two were set.
    limits.count = 3;
    std::ostringstream err;
    // A host that drops status and messages, because the test judges each reader by its result
    // line alone.
    class Quiet final : public ReaderHost {
    public:
        Language CurrentLanguage() const override { return Language::English; }
        void SetStatus(const std::string&) override {}
        void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
    } host;
    ReaderLinkOptions options;
    options.sleep = [](milliseconds) {};
    std::vector<std::string> outcomes;
    const cli::WatchTally tally = cli::WatchReaders(transport, limits, clock.Clock(), [&](const HidDeviceInfo& reader) {
        const cli::ReaderResult result = cli::ConfigureReader(transport, host, options, reader, FormatSettings::Factory(), true);
        outcomes.push_back(cli::ReaderLine(result, true));
        return result.exitStatus;
    });
    EXPECT_EQ(outcomes, (std::vector<std::string>{"sim:0 accepted version=\"SIM-V1.2\" serial=\"SIM1000\"",
                                                  "sim:1 transfer-failed serial=\"SIM1001\"",
                                                  "sim:2 accepted version=\"SIM-V1.2\" serial=\"SIM1002\""}));
    EXPECT_EQ(tally.failed, 1);
    EXPECT_EQ(tally.worst, cli::kExitTransferFailed);
    // Shows that the reader really went away, so that the failure comes from unplugging and from
    // nothing else.
    EXPECT_TRUE(transport.Vanished(1));
    EXPECT_TRUE(transport.LastAcceptedFormat(2).has_value());
}

// ---- report ----

const Lines kReportSections = {"== Program ==", "== hidapi ==", "== System ==", "== Interfaces ==", "== Doctor ==",
                               "== Version query trace =="};

// A heading must be a whole line of its own, so its words inside another line do not count. The
// last check wants no raw escape byte, since a report also carries texts the device supplied.
void ExpectEverySectionAndNoCardData(const std::string& report)
{
    const Lines lines = SplitLines(report);
    for (const std::string& section : kReportSections) {
        EXPECT_NE(std::ranges::find(lines, section), lines.end()) << section << "\n" << report;
    }
    EXPECT_EQ(report.find(kTestCardPan), std::string::npos);
    for (const std::string_view track : kTestCardTracks) EXPECT_EQ(report.find(track), std::string::npos);
    EXPECT_EQ(report.find('\x1b'), std::string::npos);
}

// Combines a composite reader, a version text with an escape sequence and a typing fault. So the
// report must show both roles, print the version visibly and still hold nothing of the test card.
TEST_F(Fleet, ReportOnTheSimulatedReaderHoldsEverySectionAndNoSwipe)
{
    // A reader whose test card is all it would type: the report never asks it to.
    const CliRun run = Invoke({"--simulate=composite,version=V\x1b[31m,swipe=caps", "report"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    ExpectEverySectionAndNoCardData(run.out);
    EXPECT_NE(run.out.find("ovrin-config " OVRIN_VERSION), std::string::npos);
    EXPECT_NE(run.out.find("none: the simulated reader"), std::string::npos);
    EXPECT_NE(run.out.find("TestOS 1.0"), std::string::npos);
    EXPECT_NE(run.out.find("role=keyboard"), std::string::npos);
    EXPECT_NE(run.out.find("role=configuration selected"), std::string::npos);
    EXPECT_NE(run.out.find("Verdict:"), std::string::npos);
    EXPECT_NE(run.out.find("> 00 02 05 03"), std::string::npos);
    EXPECT_NE(run.out.find("V\\x1B[31m"), std::string::npos);  // the version text, visibly
    EXPECT_EQ(run.err, "");
}

// The simulated reader states its report lengths in two ways, directly and through its descriptor.
// Parsing the descriptor must give the same numbers for each interface, also when the faults
// change the lengths to 9 and 33.
TEST_F(Fleet, TheSimulatedDescriptorGivesTheSimulatedLengths)
{
    for (const char* faults : {"", "in-len=9,out-len=33", "composite"}) {
        SCOPED_TRACE(faults);
        const auto parsed = ParseSimulatedFaults(faults);
        ASSERT_TRUE(parsed);
        SimulatedTransport transport(*parsed);
        const auto list = transport.Enumerate(kReaderVendorId, kReaderProductId);
        ASSERT_TRUE(list);
        for (const HidDeviceInfo& device : *list) {
            const auto descriptor = transport.ReportDescriptor(device.path);
            ASSERT_TRUE(descriptor) << descriptor.error();
            const auto lengths = ParseReportDescriptor(*descriptor);
            ASSERT_TRUE(lengths);
            const auto listed = transport.LengthsOf(device.path);
            EXPECT_EQ(lengths->input, listed->input) << device.path;
            EXPECT_EQ(lengths->output, listed->output) << device.path;
        }
    }
}

// With a file name the report leaves standard output empty, and a note naming the file goes to
// standard error.
TEST_F(Fleet, ReportGoesToAFileAndJsonHoldsTheSameSections)
{
    const auto file = std::filesystem::path(::testing::TempDir()) / "ovrin-report.txt";
    const CliRun written = Invoke({"--simulate", "report", file.string()});
    EXPECT_EQ(written.exitStatus, 0);
    EXPECT_EQ(written.out, "");
    EXPECT_NE(written.err.find(file.string()), std::string::npos);
    std::ifstream in(file);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // the declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ExpectEverySectionAndNoCardData(text);

    const CliRun json = Invoke({"--simulate", "--json", "report"});
    EXPECT_EQ(json.exitStatus, 0);
    const auto object = nlohmann::json::parse(json.out);
    for (const char* key : {"program", "hidapi", "system", "interfaces", "doctor", "version_trace"}) {
        EXPECT_TRUE(object.contains(key)) << key;
    }
    // Eight characters are three hex bytes with their spaces. In a HID descriptor 06 announces a
    // usage page of two bytes, low byte first, so 00 FF is the vendor page 0xFF00.
    EXPECT_EQ(object["interfaces"][0]["report_descriptor"].get<std::string>().substr(0, 8), "06 00 FF");

    // The parent folder does not exist, so the file cannot be created; the run ends with status 2
    // and says so.
    const CliRun unwritable = Invoke({"--simulate", "report", (file.parent_path() / "no-such-dir" / "r.txt").string()});
    EXPECT_EQ(unwritable.exitStatus, 2);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos);
}

TEST(FleetOnHidapi, ReportOnTheCompositeStandInHoldsEverySection)
{
    // Must outlive the run, as the maker below holds it by reference and builds the transport from
    // its calls.
    testing::FakeHidapi fake;
    fake.AddDevice(testing::Interface("/dev/hidraw4", 0, testing::KeyboardDescriptor()));
    testing::FakeDevice reader = testing::Interface("/dev/hidraw5", 1, testing::VendorDescriptor());
    // Puts an escape sequence into the serial, which hidapi gives as a wide string; the report has
    // to show it in visible form like any other device text.
    reader.serial = L"SN\x1b[0m";
    fake.AddDevice(reader);
    const cli::Transports transports{
        [](const SimulatedFaults& faults) { return MakeSimulatedBackend(faults); },
        [&fake] { return std::make_unique<HidapiTransport>(fake.Calls()); },
    };
    ReaderLinkOptions options;
    options.sleep = [](milliseconds) {};
    std::istringstream in;
    std::ostringstream out, err;
    const int status = cli::RunCli(std::vector<std::string>{"report"}, transports, Language::English, {in, out, err}, options);
    EXPECT_EQ(status, 0) << err.str();
    const std::string report = out.str();
    ExpectEverySectionAndNoCardData(report);
    EXPECT_NE(report.find("/dev/hidraw4 5131:2007"), std::string::npos) << report;
    EXPECT_NE(report.find("role=keyboard"), std::string::npos);
    EXPECT_NE(report.find("serial=\"SN\\x1B[0m\""), std::string::npos);
    EXPECT_NE(report.find("report descriptor ("), std::string::npos);
    EXPECT_NE(report.find("hidapi ==\nunknown"), std::string::npos);  // no version given to this run
}

// Each case must end with status 2 and name the option or word at fault. The expected text is a
// part of the message, so some cases check no more than its beginning.
TEST(FleetCommandLine, AllCountAndBellGoOnlyWhereTheyBelong)
{
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--all", "list"}, "--all goes with version, set, default, not with list"},
        {{"--all", "watch"}, "--all goes with version, set, default, not with watch"},
        {{"watch", "--count", "0"}, "--count takes a number of readers from 1 to 100000, not \"0\""},
        {{"watch", "--count", "x"}, "--count takes a number of readers"},
        {{"watch", "--timeout", "0"}, "--timeout takes seconds from 0.1 to 3600"},
        {{"set", "--bell"}, "--bell"},
        {{"report", "a", "b"}, "\"b\""},
    };
    for (const auto& [args, message] : cases) {
        // The maker for real readers hands out nothing, because these arguments have to be refused
        // before any reader is looked for.
        const cli::Transports transports{[](const SimulatedFaults& f) { return MakeSimulatedBackend(f); },
                                         [] { return std::unique_ptr<HidTransport>(); }};
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(cli::RunCli(args, transports, Language::English, {in, out, err}), 2) << args.front();
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    }
}

}  // namespace
}  // namespace ovrin
