// A reader on the hidapi backend that goes wrong in every way the platform lets it, through the
// test double of the hidapi calls: what the reader link shows (texts and boxes, in order), what
// ovrin-config prints and exits with, and that no read waits longer than its limit.
#include <gtest/gtest.h>

#include <algorithm>

#include "Faces.h"
#include "FaultyReader.h"
#include "reader/Protocol.h"

namespace ovrin::faults {
namespace {

using test::ErrorBox;
using test::ErrorUpperBox;
using test::InfoBox;
using test::Pause;
using test::Shown;
using test::Status;
using Texts = std::vector<Shown>;

// A set-format answer with this verdict, as hidraw gives it on an unnumbered device.
Bytes VerdictReply(std::uint8_t verdict)
{
    Bytes reply = {kFrameStart, kCommandSetFormat, verdict, kFrameEnd};
    reply.resize(64, 0x00);
    return reply;
}

// What a device that numbers its reports sends: the ID byte, then the report.
Bytes Numbered(std::uint8_t id, Bytes report)
{
    report.insert(report.begin(), id);
    report.resize(65, 0x00);
    return report;
}

ReaderScript Script(std::function<void(ReaderScript&)> change)
{
    ReaderScript script;
    change(script);
    return script;
}

ReaderScript RepliesCutTo(std::size_t bytes)
{
    return Script([bytes](ReaderScript& s) {
        s.replies = [bytes](std::span<const std::uint8_t> written, int) {
            auto replies = HealthyReplies(written, 64);
            for (Bytes& r : replies) r.resize(bytes);
            return replies;
        };
    });
}

struct FaultCase {
    const char* name;
    ReaderScript script;
    Texts version;  // Find Device, which ends with Get Version
    int versionExit;
    std::string versionOut;
    Texts set;  // Set Device afterwards
    int setExit;
    std::string setOut;  // of `ovrin-config default`
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

const Shown kFound = Status("Detect device OK,ver100");
const Texts kVersionOk = {kFound, Pause(), Status("Set Command OK!"), Status("FAKE-V2"), InfoBox("FAKE-V2")};
const Texts kSetOk = {Status("Send data success"), Status("Set format OK!"), InfoBox("Set format OK!")};
const Texts kNotFound = {Status("Device disconnected!"), Pause(), Status("No device connected!")};
const Texts kVersionWriteFailed = {kFound, Pause(), ErrorBox("Send data timeout!"), Status("Receive data timeout!")};
const Texts kVersionReadFailed = {kFound, Pause(), Status("Set Command OK!"), Status("Receive data timeout!")};
const Texts kSetWriteFailed = {Status("Send data timeout!"), Status("Receive data timeout"),
                               ErrorUpperBox("Receive data timeout")};
const Texts kSetReadFailed = {Status("Send data success"), Status("Receive data timeout"),
                              ErrorUpperBox("Receive data timeout")};

std::vector<FaultCase> Cases()
{
    return {
        {"Healthy", {}, kVersionOk, 0, "FAKE-V2\n", kSetOk, 0, "accepted\n"},
        // Listed, then gone before it is opened: skipped as a device that does not open.
        {"VanishesBetweenListingAndOpening", Script([](ReaderScript& s) { s.vanish = Vanish::AfterListing; }),
         kNotFound, 3, "", {Status("No device connected!")}, 3, ""},
        // A failed transfer is reported as its timeout is, at once; the reader stays connected.
        {"VanishesDuringAWrite", Script([](ReaderScript& s) { s.vanish = Vanish::DuringWrite; }),
         kVersionWriteFailed, 4, "", kSetWriteFailed, 4, ""},
        {"VanishesDuringARead", Script([](ReaderScript& s) { s.vanish = Vanish::DuringRead; }),
         kVersionReadFailed, 4, "", kSetWriteFailed, 4, ""},
        {"ReadsFail", Script([](ReaderScript& s) { s.readsFail = true; }), kVersionReadFailed, 4, "",
         kSetReadFailed, 4, ""},
        // A write stuck in the kernel costs its command the limit, and the read after it the same.
        {"WriteNeverFinishes", Script([](ReaderScript& s) { s.writeMode = testing::WriteMode::Block; }),
         kVersionWriteFailed, 4, "", kSetWriteFailed, 4, ""},
        // Fewer bytes than the report length: the rest of the reply buffer stays zero.
        {"RepliesOfThreeBytes", RepliesCutTo(3),
         {kFound, Pause(), Status("Set Command OK!"), Status("F"), InfoBox("F")}, 0, "F\n", kSetOk, 0, "accepted\n"},
        {"RepliesOfTwoBytes", RepliesCutTo(2), {kFound, Pause(), Status("Set Command OK!"), Status(""), InfoBox("")},
         0, "\n", {Status("Send data success")}, 1, "none\n"},
        // On a device that numbers its reports, a report with another ID is not the reply.
        {"ReportsWithAnotherId",
         Script([](ReaderScript& s) {
             s.descriptor = ReaderDescriptor(64, 64, true);
             s.replies = [](std::span<const std::uint8_t> written, int) {
                 auto replies = HealthyReplies(written, 64);
                 for (Bytes& r : replies) r = Numbered(0x02, r);
                 return replies;
             };
         }),
         kVersionReadFailed, 4, "", kSetReadFailed, 4, ""},
        {"AReportWithAnotherIdBeforeTheReply",
         Script([](ReaderScript& s) {
             s.descriptor = ReaderDescriptor(64, 64, true);
             s.replies = [](std::span<const std::uint8_t> written, int) {
                 auto replies = HealthyReplies(written, 64);
                 for (Bytes& r : replies) r = Numbered(0x00, r);
                 replies.insert(replies.begin(), Numbered(0x01, Bytes(64, 0xAA)));
                 return replies;
             };
         }),
         kVersionOk, 0, "FAKE-V2\n", kSetOk, 0, "accepted\n"},
        // The version reply comes after Get Version has given up; its text starts with 'Y', the
        // accepting verdict at offset 3 if it were taken for Set Device's reply. The reader refuses.
        {"ALateReplyIsNotTakenForTheNextCommands",
         Script([](ReaderScript& s) {
             s.replies = [](std::span<const std::uint8_t>, int index) {
                 return index == 0 ? std::vector<Bytes>{} : std::vector<Bytes>{VerdictReply('N')};
             };
             s.lateReply = {kFrameStart, kCommandVersion, 'Y', '1', '.', '0', kFrameEnd};
         }),
         kVersionReadFailed, 4, "",
         {Status("Send data success"), Status("Set format failed!"), ErrorUpperBox("Set format failed!")}, 1, "refused\n"},
    };
}

class HidapiFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(HidapiFault, TheLinkShowsEachTextInOrderAndWaitsNoLongerThanItsLimit)
{
    const FaultCase& c = GetParam();
    FaultyReader reader(c.script);
    const auto transport = reader.Transport();
    Texts expected = c.version;
    expected.insert(expected.end(), c.set.begin(), c.set.end());
    EXPECT_EQ(RunLink(*transport, true), expected);
    EXPECT_LE(reader.LongestReadWait(), kLimit);
}

TEST_P(HidapiFault, OvrinConfigPrintsTheSameTextsAndExitsWithTheirStatus)
{
    const FaultCase& c = GetParam();
    {
        FaultyReader reader(c.script);
        const CliRun run = RunConfig({"version"}, [&] { return reader.Transport(); });
        EXPECT_EQ(run.exitStatus, c.versionExit);
        EXPECT_EQ(run.out, c.versionOut);
        EXPECT_EQ(run.err, ErrLines(c.version));
        EXPECT_LE(reader.LongestReadWait(), kLimit);
    }
    {
        FaultyReader reader(c.script);
        const CliRun run = RunConfig({"default"}, [&] { return reader.Transport(); });
        EXPECT_EQ(run.exitStatus, c.setExit);
        // Without a reader ovrin-config stops after the search.
        Texts shown = c.version;
        if (c.versionExit != 3) shown.insert(shown.end(), c.set.begin(), c.set.end());
        EXPECT_EQ(run.err, ErrLines(shown));
        EXPECT_EQ(run.out, c.setOut);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, HidapiFault, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// The write that never finished still had its report when the platform let it go: nothing of it
// was freed or overwritten while the command moved on.
TEST(HidapiStuckWrite, KeepsItsReportUntilThePlatformIsDone)
{
    ReaderScript script;
    script.writeMode = testing::WriteMode::Block;
    FaultyReader reader(script);
    const auto transport = reader.Transport();
    EXPECT_EQ(RunLink(*transport, false), kVersionWriteFailed);

    // The link is gone; the write still holds the handle, which closes once the write returns.
    EXPECT_EQ(reader.Fake().CloseCount(), 0);
    reader.Fake().ReleaseWrites();
    ASSERT_TRUE(reader.Fake().WaitForCloses(1));
    Bytes query(65, 0x00);
    std::copy_n(Bytes{0x00, kFrameStart, kCommandVersion, kFrameEnd}.begin(), 4, query.begin());
    ASSERT_EQ(reader.Fake().Writes().size(), 1U);
    EXPECT_EQ(reader.Fake().Writes().front(), query);
}

}  // namespace
}  // namespace ovrin::faults
