// SPDX-License-Identifier: MIT
// ovrin-config on the hidapi backend, with a stand-in for the library underneath.
#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "FakeHidapi.h"
#include "PlatformTexts.h"
#include "cli/Cli.h"
#include "reader/hid/HidapiTransport.h"

namespace ovrin {
namespace {

using testing::FakeDevice;
using testing::FakeHidapi;
using Lines = std::vector<std::string>;

// What one run of the command line leaves behind; exitStatus stays -1 until RunCli has returned.
struct CliRun {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

// Newlines are dropped and a final one adds no empty line, so the size is the number of lines
// printed; empty text gives no lines.
Lines SplitLines(const std::string& text)
{
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The reader's own shape: 64 bytes in each direction, no report IDs.
FakeDevice Reader(const std::string& path, int openErrno = 0)
{
    FakeDevice device;
    device.path = path;
    device.descriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x40, 0x09,
                         0x01, 0x81, 0x02, 0x95, 0x40, 0x09, 0x01, 0x91, 0x02, 0xC0};
    device.openErrno = openErrno;
    return device;
}

// Runs the real command line in process over a fake hidapi. A test first sets up devices and
// replies on the fake, then calls Invoke as often as it likes; each call gets fresh streams, but
// the fake and its state last for the whole test.
class CliOnHidapi : public ::testing::Test {
protected:
    CliRun Invoke(const std::vector<std::string>& args)
    {
        const cli::Transports transports{
            [](const SimulatedFaults& faults) {
                // The failure is not fatal to the function, so a backend is still returned and the
                // run can finish.
                ADD_FAILURE() << "the simulated reader was used without --simulate";
                return MakeSimulatedBackend(faults);
            },
            [this] { return std::make_unique<HidapiTransport>(fake.Calls()); },
        };
        ReaderLinkOptions options;
        // Waits return at once, so tests that run into timeouts and retries take no real time.
        options.sleep = [](std::chrono::milliseconds) {};
        std::istringstream in;
        std::ostringstream out, err;
        CliRun run;
        run.exitStatus = cli::RunCli(args, transports, Language::English, {in, out, err}, options);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    FakeHidapi fake;
};

TEST_F(CliOnHidapi, AReaderRefusingAccessIsSaidOnceWithItsPathAndTheRemedy)
{
    fake.AddDevice(Reader("/dev/hidraw1", EACCES));
    const CliRun run = Invoke({"default"});
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_EQ(run.out, "");
    const Lines lines = SplitLines(run.err);
    // Stops the test here on a wrong count, since the lines below are read by index.
    ASSERT_EQ(lines.size(), 3U) << run.err;
    EXPECT_EQ(lines[0], "Device disconnected!");
    EXPECT_EQ(lines[1], "No device connected!");
    EXPECT_TRUE(lines[2].starts_with("Error: Permission denied opening the reader at /dev/hidraw1.")) << lines[2];
    EXPECT_NE(lines[2].find(kAccessRemedyMarkers.back()), std::string::npos);
    EXPECT_NE(lines[2].find("ovrin-config doctor"), std::string::npos);

    // With --json the same refusal is looked for on standard output. The searched text has no
    // closing quote, because the remedy follows in the same string.
    const CliRun json = Invoke({"--json", "version"});
    EXPECT_EQ(json.exitStatus, 3);
    EXPECT_NE(json.out.find("\"error\":\"Permission denied opening the reader at /dev/hidraw1."), std::string::npos)
        << json.out;
}

TEST_F(CliOnHidapi, AReaderFailingToOpenForAnotherReasonGetsOnlyTheSearchTexts)
{
    // Only the errno differs from the test above: EBUSY must not bring the permission text, so the
    // exact list has two lines, not three.
    fake.AddDevice(Reader("/dev/hidraw1", EBUSY));
    const CliRun run = Invoke({"version"});
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_EQ(SplitLines(run.err), (Lines{"Device disconnected!", "No device connected!"}));
}

TEST_F(CliOnHidapi, TraceShowsTheReportIdByteThatHidrawLeftOut)
{
    fake.AddDevice(Reader("/dev/hidraw1"));
    // The reply is 64 bytes with no report ID in front: five bytes of frame, then zeros. The
    // program must print just the V2 between 05 and 03.
    std::vector<std::uint8_t> reply(64, 0x00);  // a whole unnumbered report, as hidraw gives it
    const std::vector<std::uint8_t> text = {0x02, 0x05, 'V', '2', 0x03};
    std::copy(text.begin(), text.end(), reply.begin());
    fake.ReplyToWrites("/dev/hidraw1", reply);

    const CliRun run = Invoke({"--trace", "version"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "V2\n");
    // Each byte is three characters, a space and two digits. The write shows 4 + 60 + 1 = 65 bytes
    // and the read 6 + 59 = 65: a leading 00 for the report ID, then the 64 of the report.
    std::string zeros;
    for (int i = 0; i < 60; ++i) zeros += " 00";
    const Lines lines = SplitLines(run.err);
    ASSERT_GE(lines.size(), 4U) << run.err;
    EXPECT_EQ(lines[1], "> 00 02 05 03" + std::string(zeros.begin(), zeros.end()) + " 00");
    EXPECT_EQ(lines[3], "< 00 02 05 56 32 03" + zeros.substr(0, 59 * 3));
}

TEST_F(CliOnHidapi, DeviceRestrictsTheSearchToItsPath)
{
    fake.AddDevice(Reader("/dev/hidraw1"));
    fake.AddDevice(Reader("/dev/hidraw2"));
    // Only the second reader is given a reply, so the output B shows which one was asked.
    fake.ReplyToWrites("/dev/hidraw2", {0x02, 0x05, 'B', 0x03});

    const CliRun run = Invoke({"--device", "/dev/hidraw2", "version"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "B\n");
    // Checked before the list runs below, which use the same fake.
    EXPECT_EQ(fake.OpenedPaths(), Lines{"/dev/hidraw2"});

    const std::string fields = " 5131:2007 0100 interface=0 usage=ff00:0001 input_len=65 output_len=65 role=configuration";
    const std::string product = " product=\"Card Reader\"";
    // Without --device both readers are listed and the first added is the selected one; with it,
    // only the named reader is listed, and selected.
    EXPECT_EQ(Invoke({"list"}).out,
              "/dev/hidraw1" + fields + " selected" + product + "\n/dev/hidraw2" + fields + product + "\n");
    EXPECT_EQ(Invoke({"--device", "/dev/hidraw2", "list"}).out, "/dev/hidraw2" + fields + " selected" + product + "\n");
}

TEST_F(CliOnHidapi, AProductStringsControlsAreShownNotObeyedAndJsonKeepsThem)
{
    FakeDevice reader = Reader("/dev/hidraw1");
    // The literal is split after \x9B because the 2 is also a hex digit and would be read as part
    // of the escape.
    reader.product = L"R\x1B]0;owned\x07\x9B" L"2J";
    fake.AddDevice(reader);

    const CliRun text = Invoke({"list"});
    EXPECT_NE(text.out.find(" product=\"R\\x1B]0;owned\\x07\\u009B2J\"\n"), std::string::npos) << text.out;
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\x1B'), 0);

    const CliRun json = Invoke({"--json", "list"});
    // JSON keeps the characters themselves; once parsed, U+009B is the two UTF-8 bytes C2 9B.
    EXPECT_EQ(nlohmann::json::parse(json.out)["readers"][0]["product"], "R\x1B]0;owned\x07\xC2\x9B" "2J");
}

TEST_F(CliOnHidapi, TraceAndJsonGiveThePlatformsReasonForAFailedTransfer)
{
    fake.AddDevice(Reader("/dev/hidraw1"));
    fake.SetWriteMode(testing::WriteMode::Fail);
    const CliRun traced = Invoke({"--trace", "version"});
    EXPECT_EQ(traced.exitStatus, 4);
    const Lines lines = SplitLines(traced.err);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "# write failed: Input/output error (errno 5)"), lines.end())
        << traced.err;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("# "); }), 2)
        << traced.err;  // the write's reason and the read's

    const CliRun json = Invoke({"--json", "version"});
    const auto object = nlohmann::json::parse(json.out);
    // The error field keeps the general text, while the platform's reason goes into detail, even
    // without --trace.
    EXPECT_EQ(object["error"], "Receive data timeout!");
    EXPECT_NE(object["detail"].get<std::string>().find("write failed: Input/output error (errno 5)"), std::string::npos)
        << object;
    // Without --trace nothing of it reaches standard error.
    EXPECT_EQ(Invoke({"version"}).err.find("# "), std::string::npos);
}

TEST_F(CliOnHidapi, AnOpenRefusedIsToldWithTheLibrarysTextAndErrno)
{
    fake.AddDevice(Reader("/dev/hidraw1", EACCES));
    // Both options together: the trace goes to standard error, so standard output still parses as
    // JSON. Errno 13 is EACCES on Linux.
    const CliRun run = Invoke({"--trace", "--json", "version"});
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_NE(run.err.find("# cannot open /dev/hidraw1: Failed to open a device with path '/dev/hidraw1' (errno 13)"),
              std::string::npos)
        << run.err;
    const auto object = nlohmann::json::parse(run.out);
    EXPECT_NE(object["detail"].get<std::string>().find("(errno 13)"), std::string::npos) << object;
}

// A stream that takes nothing, as standard output on a full disk.
class FullBuffer final : public std::streambuf {
protected:
    // Both ways of writing report failure, so the ostream on top sets its badbit whether
    // characters come singly or in blocks.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(CliOnHidapi, AResultThatCannotBeWrittenIsNeverASuccess)
{
    fake.AddDevice(Reader("/dev/hidraw1"));
    // Invoke does not serve here: it collects output in a string stream and counts use of the
    // simulated reader as a failure, while one of these commands runs with --simulate.
    const cli::Transports transports{
        [](const SimulatedFaults& faults) { return MakeSimulatedBackend(faults); },
        [this] { return std::make_unique<HidapiTransport>(fake.Calls()); },
    };
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, {"frame"}, {"--json", "descriptor"}, {"--help"}, {"--simulate", "doctor"}}) {
        // A new buffer and stream for each command, since a stream that has failed stays failed
        // and would affect the next one.
        FullBuffer full;
        std::ostream out(&full);
        std::istringstream in;
        std::ostringstream err;
        // Status 4 is expected even from --help, which has nothing to do but print.
        EXPECT_EQ(cli::RunCli(args, transports, Language::English, {in, out, err}), 4) << args.back();
        EXPECT_NE(err.str().find("cannot write the result to standard output"), std::string::npos) << err.str();
    }
}

TEST_F(CliOnHidapi, DescriptorOfTheReaderComesFromItsReportDescriptor)
{
    fake.AddDevice(Reader("/dev/hidraw1"));
    const CliRun run = Invoke({"descriptor"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The lengths are 65, not 64, because the report ID byte is counted although the reports are
    // unnumbered.
    EXPECT_EQ(run.out, "input_len=65 output_len=65 feature_len=0 numbered=no\n");

}

TEST_F(CliOnHidapi, AReaderWithAMalformedDescriptorIsRefusedNamingTheOffset)
{
    FakeDevice device = Reader("/dev/hidraw1");
    // The first item takes bytes 0 and 1, so the Pop that has no Push before it stands at offset
    // 2, the offset the message must name.
    device.descriptor = {0x05, 0x01, 0xB4};
    fake.AddDevice(device);
    const CliRun run = Invoke({"descriptor"});
    EXPECT_EQ(run.exitStatus, 4);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("offset 2: Pop without Push"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace ovrin
