// SPDX-License-Identifier: MIT
#include "reader/hid/HidapiTransport.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>

#include "FakeHidapi.h"
#include "LinesHost.h"
#include "TestData.h"
#include "reader/ReaderLink.h"

namespace ovrin {
namespace {

using testing::FakeDevice;
using testing::FakeHidapi;
using testing::LoadDescriptor;
using testing::WriteMode;
using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

constexpr milliseconds kLimit{1000};
// Short limits for waits that are meant to run out.
constexpr milliseconds kShort{20};

const std::string kReaderPath = "/dev/hidraw1";

// The reader's own shape: 64 bytes in each direction, no report IDs.
Bytes ReaderDescriptor()
{
    // 0x75 0x08 sets fields of 8 bits and 0x95 0x40 a count of 64, so the Input item (0x81) and
    // the Output item (0x91) describe 64 bytes each. With the ID byte in front a report takes 65,
    // the size of most buffers below.
    return {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x40, 0x09, 0x01,
            0x81, 0x02, 0x95, 0x40, 0x09, 0x01, 0x91, 0x02, 0xC0};
}

// The vendor and product IDs stay at FakeDevice's defaults, which the listing test expects to be
// the reader's.
FakeDevice Reader(const std::string& path = kReaderPath)
{
    FakeDevice device;
    device.path = path;
    device.descriptor = ReaderDescriptor();
    return device;
}

class HidapiBackend : public ::testing::Test {
protected:
    // ASSERT macros work only in functions returning void, so a failed open is recorded with
    // ADD_FAILURE and gives null. Callers must check the pointer before using it.
    std::unique_ptr<HidDevice> OpenOrFail(HidapiTransport& transport, const std::string& path = kReaderPath)
    {
        auto opened = transport.Open(path);
        if (!opened) {
            ADD_FAILURE() << "open " << path << ": " << opened.error().message;
            return nullptr;
        }
        return std::move(*opened);
    }

    // GoogleTest builds a new fixture for each test, so no queued input or recorded call carries
    // over. The fake also outlives the transports and devices that are local to a test body.
    FakeHidapi fake;
};

// ---- Listing and opening ----

TEST_F(HidapiBackend, ListsOnlyTheReaderCopyingEachEntry)
{
    FakeDevice mouse;
    mouse.path = "/dev/hidraw0";
    mouse.vendorId = 0x046D;
    mouse.productId = 0xC077;
    fake.AddDevice(mouse);
    FakeDevice first = Reader("/dev/hidraw1");
    first.releaseNumber = 0x0123;
    fake.AddDevice(first);
    FakeDevice sameVendor = Reader("/dev/hidraw2");
    // Differs from the reader in the product ID alone, so a match on the vendor by itself would
    // list four entries where three are expected.
    sameVendor.productId = 0x2008;
    fake.AddDevice(sameVendor);
    fake.AddDevice(Reader(""));  // the platform gave no path
    fake.AddDevice(Reader("/dev/hidraw4"));

    HidapiTransport transport(fake.Calls());
    const auto devices = transport.Enumerate(kReaderVendorId, kReaderProductId);
    ASSERT_TRUE(devices);
    ASSERT_EQ(devices->size(), 3U);
    EXPECT_EQ((*devices)[0].path, "/dev/hidraw1");
    EXPECT_EQ((*devices)[0].vendorId, kReaderVendorId);
    EXPECT_EQ((*devices)[0].productId, kReaderProductId);
    EXPECT_EQ((*devices)[0].versionNumber, 0x0123);
    // An entry without a path is still listed, with an empty string in its place, and keeps its
    // position between the other two.
    EXPECT_EQ((*devices)[1].path, "");
    EXPECT_EQ((*devices)[2].path, "/dev/hidraw4");
    // Every list taken from the library must have been given back by the time Enumerate returns,
    // and the entries checked above must not depend on it.
    EXPECT_EQ(fake.OutstandingLists(), 0);
    EXPECT_TRUE(fake.OpenedPaths().empty());
}

TEST_F(HidapiBackend, NoDevicesIsAnEmptyList)
{
    HidapiTransport transport(fake.Calls());
    const auto devices = transport.Enumerate(kReaderVendorId, kReaderProductId);
    ASSERT_TRUE(devices);
    EXPECT_TRUE(devices->empty());
}

// Two error numbers decide the kind: the one from the open and the one from checking access to the
// path. EACCES, EPERM and ENODEV from the open settle it alone. EIO says too little, so the check
// decides: with EACCES it is PermissionDenied, with ENOENT it is Gone, with 0 it stays Other.
struct OpenFailureCase {
    const char* name;
    int openErrno;
    int accessErrno;
    OpenFailure expected;
};

const std::vector<OpenFailureCase> kOpenFailures = {
    {"OpenRefused", EACCES, 0, OpenFailure::PermissionDenied},
    {"OpenNotPermitted", EPERM, 0, OpenFailure::PermissionDenied},
    {"ReasonLostButAccessRefused", EIO, EACCES, OpenFailure::PermissionDenied},
    {"NodeGone", ENOENT, ENOENT, OpenFailure::Gone},
    {"ReasonLostButNodeGone", EIO, ENOENT, OpenFailure::Gone},
    {"DeviceGoneUnderneath", ENODEV, 0, OpenFailure::Gone},
    {"Busy", EBUSY, 0, OpenFailure::Other},
    {"InputOutputError", EIO, 0, OpenFailure::Other},
};

// A log names the case, not its bytes.
void PrintTo(const OpenFailureCase& c, std::ostream* os) { *os << c.name; }

class HidapiOpenFailure : public ::testing::TestWithParam<OpenFailureCase> {};

TEST_P(HidapiOpenFailure, IsToldApart)
{
    // The parameterized fixture does not derive from HidapiBackend, so the test needs a fake of
    // its own.
    FakeHidapi fake;
    FakeDevice device = Reader();
    device.openErrno = GetParam().openErrno;
    device.accessErrno = GetParam().accessErrno;
    fake.AddDevice(device);

    HidapiTransport transport(fake.Calls());
    const auto opened = transport.Open(kReaderPath);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, GetParam().expected);
    // The library's own text must reach the caller whatever kind the failure is sorted into.
    EXPECT_NE(opened.error().message.find("Failed to open a device with path '/dev/hidraw1'"), std::string::npos)
        << opened.error().message;
    // A failed open yields no handle, so there is nothing to close.
    EXPECT_EQ(fake.CloseCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HidapiOpenFailure, ::testing::ValuesIn(kOpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HidapiBackend, AnUnpluggedDeviceIsGone)
{
    fake.AddDevice(Reader());
    fake.Vanish(kReaderPath);
    HidapiTransport transport(fake.Calls());
    const auto opened = transport.Open(kReaderPath);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, OpenFailure::Gone);
}

TEST_F(HidapiBackend, ClosesTheHandleOnceWhenTheDeviceGoes)
{
    fake.AddDevice(Reader());
    HidapiTransport transport(fake.Calls());
    auto device = OpenOrFail(transport);
    ASSERT_TRUE(device);
    // Opening must not close anything by itself; the one close counted below then belongs to the
    // device's destruction.
    EXPECT_EQ(fake.CloseCount(), 0);
    device.reset();
    EXPECT_EQ(fake.CloseCount(), 1);
}

// ---- Lengths ----

struct RealLengthsCase {
    const char* fixture;
    ReportLengths expected;
};

TEST_F(HidapiBackend, LengthsComeFromRealDevicesDescriptors)
{
    // The expected values are input, output, feature and numbered. Lengths count the ID byte even
    // for unnumbered reports, so the second device's 5 stands for 4 data bytes. A kind of report
    // the device lacks has length 0, not 1.
    const std::array<RealLengthsCase, 3> cases{{
        {"17CC_1130_0000_FF01", {53, 95, 33, true}},
        {"046D_C077_0002_0001", {5, 0, 0, false}},
        {"1532_00A3_0002_0001", {9, 0, 91, false}},
    }};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Paths run from /dev/hidraw10 to /dev/hidraw12; the second loop builds them the same way,
        // so both must change together.
        FakeDevice device = Reader("/dev/hidraw" + std::to_string(10 + i));
        device.descriptor = LoadDescriptor(cases[i].fixture);
        fake.AddDevice(device);
    }
    HidapiTransport transport(fake.Calls());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].fixture);
        auto device = OpenOrFail(transport, "/dev/hidraw" + std::to_string(10 + i));
        ASSERT_TRUE(device);
        const auto lengths = device->Lengths();
        ASSERT_TRUE(lengths) << lengths.error();
        EXPECT_EQ(lengths->input, cases[i].expected.input);
        EXPECT_EQ(lengths->output, cases[i].expected.output);
        EXPECT_EQ(lengths->feature, cases[i].expected.feature);
        EXPECT_EQ(lengths->numbered, cases[i].expected.numbered);
    }
}

TEST_F(HidapiBackend, AnUnusableDescriptorLeavesTheDeviceWithoutLengths)
{
    FakeDevice malformed = Reader("/dev/hidraw1");
    // 0x05 0x01 fills offsets 0 and 1, so the Pop (0xB4) sits at offset 2 with nothing pushed
    // before it. Opening still succeeds; the error comes out of Lengths.
    malformed.descriptor = {0x05, 0x01, 0xB4};
    fake.AddDevice(malformed);
    FakeDevice unreadable = Reader("/dev/hidraw2");
    unreadable.descriptorError = "cannot open /sys/class/hidraw/hidraw2/device/report_descriptor";
    fake.AddDevice(unreadable);

    HidapiTransport transport(fake.Calls());
    auto first = OpenOrFail(transport, "/dev/hidraw1");
    ASSERT_TRUE(first);
    const auto broken = first->Lengths();
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().find("offset 2: Pop without Push"), std::string::npos) << broken.error();

    auto second = OpenOrFail(transport, "/dev/hidraw2");
    ASSERT_TRUE(second);
    const auto missing = second->Lengths();
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("report_descriptor"), std::string::npos) << missing.error();
}

// ---- Reads ----

TEST_F(HidapiBackend, UnnumberedReportsGetTheirIdByteBack)
{
    fake.AddDevice(Reader());
    // The descriptor has no report IDs, so the report is queued as its four data bytes alone. Read
    // puts a zero ID byte in front and counts it, which makes five.
    fake.QueueInput(kReaderPath, {0x02, 0x30, 'Y', 0x03});
    HidapiTransport transport(fake.Calls());
    auto device = OpenOrFail(transport);
    ASSERT_TRUE(device);

    std::array<std::uint8_t, 65> buffer{};
    const IoResult read = device->Read(buffer, kLimit);
    ASSERT_EQ(read.status, IoStatus::Ok) << read.error;
    EXPECT_EQ(read.bytes, 5U);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 5), (Bytes{0x00, 0x02, 0x30, 'Y', 0x03}));
}

TEST_F(HidapiBackend, NumberedReportsComeAsTheyAre)
{
    FakeDevice device = Reader();
    device.descriptor = LoadDescriptor("17CC_1130_0000_FF01");
    fake.AddDevice(device);
    // Here the first byte, 0x01, is the report ID itself, so Read must add nothing and return
    // three bytes.
    fake.QueueInput(kReaderPath, {0x01, 0xAA, 0xBB});
    HidapiTransport transport(fake.Calls());
    auto opened = OpenOrFail(transport);
    ASSERT_TRUE(opened);

    std::array<std::uint8_t, 53> buffer{};
    const IoResult read = opened->Read(buffer, kLimit);
    ASSERT_EQ(read.status, IoStatus::Ok) << read.error;
    EXPECT_EQ(read.bytes, 3U);
    // The fourth byte lies past the three that were read and still holds the zero it was
    // initialized with.
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 4), (Bytes{0x01, 0xAA, 0xBB, 0x00}));
}

TEST_F(HidapiBackend, AReportLongerThanTheBufferIsRefusedWithoutTouchingIt)
{
    // Both forms are tried because an unnumbered report has to be shifted by one byte to make room
    // for its ID, while a numbered one is passed on as it came.
    for (const bool numbered : {false, true}) {
        SCOPED_TRACE(numbered ? "numbered" : "unnumbered");
        // Hides the fixture's fake, so that the second round does not start with the first round's
        // device and queue.
        FakeHidapi fake;
        FakeDevice device = Reader();
        if (numbered) device.descriptor = LoadDescriptor("17CC_1130_0000_FF01");
        fake.AddDevice(device);
        fake.QueueInput(kReaderPath, Bytes(2000, 0x11));
        HidapiTransport transport(fake.Calls());
        auto opened = OpenOrFail(transport);
        ASSERT_TRUE(opened);

        // The buffer is the front of a larger array, whose rest must stay as it was.
        std::array<std::uint8_t, 80> memory{};
        memory.fill(0xEE);
        // Read is given 65 of the 80 bytes, which leaves 15 behind the buffer to show an overrun.
        const IoResult read = opened->Read(std::span(memory).first(65), kLimit);
        EXPECT_EQ(read.status, IoStatus::Failed);
        EXPECT_NE(read.error.find("longer than"), std::string::npos) << read.error;
        // Looks at the buffer as well as the bytes behind it: a refused report must not leave even
        // its first part there.
        EXPECT_TRUE(std::all_of(memory.begin(), memory.end(), [](std::uint8_t b) { return b == 0xEE; }));
    }
}

TEST_F(HidapiBackend, AReadThatErrorsCarriesTheLibrarysText)
{
    fake.AddDevice(Reader());
    fake.QueueReadError(kReaderPath);
    HidapiTransport transport(fake.Calls());
    auto device = OpenOrFail(transport);
    ASSERT_TRUE(device);

    std::array<std::uint8_t, 65> buffer{};
    const IoResult read = device->Read(buffer, kLimit);
    EXPECT_EQ(read.status, IoStatus::Failed);
    EXPECT_EQ(read.error, "Input/output error");
}

TEST_F(HidapiBackend, NothingWithinTheLimitIsATimeout)
{
    fake.AddDevice(Reader());
    HidapiTransport transport(fake.Calls());
    auto device = OpenOrFail(transport);
    ASSERT_TRUE(device);

    std::array<std::uint8_t, 65> buffer{};
    const IoResult read = device->Read(buffer, kLimit);
    EXPECT_EQ(read.status, IoStatus::Timeout);
    // The read reaches the library once, with a positive timeout no longer than the caller's
    // limit. In hidapi a timeout of 0 does not wait at all and a negative one waits without end,
    // so neither may be passed here.
    ASSERT_EQ(fake.ReadTimeouts().size(), 1U);
    EXPECT_GT(fake.ReadTimeouts()[0], 0);
    EXPECT_LE(fake.ReadTimeouts()[0], 1000);
}

TEST_F(HidapiBackend, AVanishedDeviceFailsBothWays)
{
    fake.AddDevice(Reader());
    HidapiTransport transport(fake.Calls());
    auto device = OpenOrFail(transport);
    ASSERT_TRUE(device);
    // The device goes after it was opened, so the handle exists and the calls on it fail. Both
    // must report Failed with the library's text, not run into a Timeout.
    fake.Vanish(kReaderPath);

    const Bytes report(65, 0x00);
    const IoResult written = device->Write(report, kLimit);
    EXPECT_EQ(written.status, IoStatus::Failed);
    EXPECT_EQ(written.error, "No such device");
    std::array<std::uint8_t, 65> buffer{};
    const IoResult read = device->Read(buffer, kLimit);
    EXPECT_EQ(read.status, IoStatus::Failed);
    EXPECT_EQ(read.error, "No such device");
}

// ---- Writes ----

TEST_F(HidapiBackend, WritesTheWholeReportIdByteFirst)
{
    fake.AddDevice(Reader());
    HidapiTransport transport(fake.Calls());
    auto device = OpenOrFail(transport);
    ASSERT_TRUE(device);

    Bytes report(65, 0x00);
    report[1] = 0x02;
    report[2] = 0x05;
    report[3] = 0x03;
    const IoResult written = device->Write(report, kLimit);
    ASSERT_EQ(written.status, IoStatus::Ok) << written.error;
    EXPECT_EQ(written.bytes, 65U);
    // One call carries all 65 bytes, padding included. hidapi expects the report ID first, as 0
    // for a device without numbered reports, so the leading zero must not be stripped.
    ASSERT_EQ(fake.Writes().size(), 1U);
    EXPECT_EQ(fake.Writes()[0], report);
}

TEST_F(HidapiBackend, AFailedWriteCarriesTheLibrarysText)
{
    fake.AddDevice(Reader());
    fake.SetWriteMode(WriteMode::Fail);
    HidapiTransport transport(fake.Calls());
    auto device = OpenOrFail(transport);
    ASSERT_TRUE(device);

    const IoResult written = device->Write(Bytes(65, 0x00), kLimit);
    EXPECT_EQ(written.status, IoStatus::Failed);
    EXPECT_EQ(written.error, "Input/output error");
}

TEST_F(HidapiBackend, AWriteThatNeverFinishesTimesOutAndKeepsItsHandleAndReport)
{
    fake.AddDevice(Reader());
    // The fake holds the write inside the library until ReleaseWrites is called.
    fake.SetWriteMode(WriteMode::Block);
    // Held by pointer so that the test can destroy the transport while the write is still stuck.
    auto transport = std::make_unique<HidapiTransport>(fake.Calls());
    auto device = OpenOrFail(*transport);
    ASSERT_TRUE(device);

    Bytes report(65, 0x00);
    report[1] = 0x02;
    report[2] = 0x05;
    report[3] = 0x03;
    // Kept for the last comparison, because report itself is overwritten below.
    const Bytes sent = report;
    EXPECT_EQ(device->Write(report, kShort).status, IoStatus::Timeout);
    // Write can return before or after the library call begins on the other thread. Waiting here
    // makes sure the write is really under way before the steps that depend on it.
    ASSERT_TRUE(fake.WaitForWritesStarted(1));
    report.assign(65, 0xDD);  // the caller's buffer is its own again

    // While the write is stuck, nothing else reaches the handle.
    EXPECT_EQ(device->Write(report, kShort).status, IoStatus::Timeout);
    std::array<std::uint8_t, 65> buffer{};
    EXPECT_EQ(device->Read(buffer, kShort).status, IoStatus::Timeout);
    device->DiscardPendingInput();
    // Neither the Read nor the discard got as far as a read on the handle; both had to give way to
    // the stuck write.
    EXPECT_TRUE(fake.ReadLengths().empty());

    // The device and its transport go; the handle stays open under the write.
    device.reset();
    transport.reset();
    // Closing now would pull the handle away from a library call that is still using it.
    EXPECT_EQ(fake.CloseCount(), 0);

    fake.ReleaseWrites();
    // The handle is closed from the write's side once the write ends, with no device or transport
    // left, so the test has to wait for it.
    ASSERT_TRUE(fake.WaitForCloses(1));
    // A single write also shows that the second one, which timed out while waiting, was dropped
    // and not sent later.
    ASSERT_EQ(fake.Writes().size(), 1U);
    // The library saw the original bytes although the caller's buffer was filled with 0xDD
    // meanwhile, so the write must work on its own copy.
    EXPECT_EQ(fake.Writes()[0], sent);
    EXPECT_FALSE(fake.OverlappingCalls());
}

// ---- Discarding leftovers ----

TEST_F(HidapiBackend, DiscardDropsEveryQueuedReport)
{
    fake.AddDevice(Reader());
    for (std::uint8_t i = 0; i < 3; ++i) fake.QueueInput(kReaderPath, {0x02, 0x30, 'N', 0x03, i});
    HidapiTransport transport(fake.Calls());
    auto device = OpenOrFail(transport);
    ASSERT_TRUE(device);

    device->DiscardPendingInput();
    // A timeout of 0 takes what is queued without waiting for more. The check has to come before
    // the Read below, which adds a positive timeout to the same record.
    for (int timeout : fake.ReadTimeouts()) EXPECT_EQ(timeout, 0);
    std::array<std::uint8_t, 65> buffer{};
    // With the three reports gone, a Read finds nothing and runs out; a report left behind would
    // make it Ok.
    EXPECT_EQ(device->Read(buffer, kShort).status, IoStatus::Timeout);
}

TEST_F(HidapiBackend, DiscardEndsOnADeviceThatNeverStopsSending)
{
    fake.AddDevice(Reader());
    fake.EndlessInput(kReaderPath);
    HidapiTransport transport(fake.Calls());
    auto device = OpenOrFail(transport);
    ASSERT_TRUE(device);

    // Returning at all is the main thing tested: reading until the queue is empty would never end
    // here, so the discard needs a bound of its own.
    device->DiscardPendingInput();
    EXPECT_FALSE(fake.ReadLengths().empty());
}

TEST_F(HidapiBackend, ADiscardAskedDuringAStuckWriteIsDoneBeforeTheNextWrite)
{
    fake.AddDevice(Reader());
    fake.SetWriteMode(WriteMode::Block);
    fake.QueueInput(kReaderPath, {0x02, 0x30, 'N', 0x03});      // left over from long ago
    fake.ReplyToWrites(kReaderPath, {0x02, 0x30, 'N', 0x03});   // the stuck write's late reply
    HidapiTransport transport(fake.Calls());
    auto device = OpenOrFail(transport);
    ASSERT_TRUE(device);

    EXPECT_EQ(device->Write(Bytes(65, 0x00), kShort).status, IoStatus::Timeout);
    // The stuck write holds the handle, so nothing can be dropped yet. The request must be
    // remembered and carried out once the handle is free.
    device->DiscardPendingInput();
    fake.ReleaseWrites();

    // The next command's write finds both leftovers gone; only its own reply is read.
    fake.ReplyToWrites(kReaderPath, {0x02, 0x30, 'Y', 0x03});
    // Gets the long limit because it first has to wait for the released write to finish, and then
    // for the owed discard, before its own report goes out.
    ASSERT_EQ(device->Write(Bytes(65, 0x00), kLimit).status, IoStatus::Ok);
    std::array<std::uint8_t, 65> buffer{};
    ASSERT_EQ(device->Read(buffer, kLimit).status, IoStatus::Ok);
    // Index 0 is the added ID byte, followed by 0x02 and 0x30, so the answer letter is at index 3.
    // An 'N' here would be one of the two leftovers.
    EXPECT_EQ(buffer[3], 'Y');
    EXPECT_FALSE(fake.OverlappingCalls());
}

// ---- The reader link on the real backend ----

using testing::LinesHost;

// Replaces the link's sleep with one that returns at once, so its pauses cost the tests no time.
ReaderLinkOptions NoPause()
{
    ReaderLinkOptions options;
    options.sleep = [](milliseconds) {};
    return options;
}

TEST_F(HidapiBackend, FindDeviceOpensOnlyTheFirstReaderAndReadsItsVersion)
{
    FakeDevice keyboard;
    keyboard.path = "/dev/hidraw0";
    keyboard.vendorId = 0x046D;
    fake.AddDevice(keyboard);
    fake.AddDevice(Reader("/dev/hidraw1"));
    fake.AddDevice(Reader("/dev/hidraw2"));
    // hidraw gives the reply without its ID byte.
    fake.ReplyToWrites("/dev/hidraw1", {0x02, 0x05, 'V', '1', '.', '2', 0x03});

    HidapiTransport transport(fake.Calls());
    LinesHost host;
    ReaderLink link(transport, host, NoPause());
    EXPECT_EQ(link.Find(FormatSettings::Factory()), Outcome::Done);

    // The keyboard has another vendor ID, and the second reader matches but must be left unopened.
    EXPECT_EQ(fake.OpenedPaths(), std::vector<std::string>{"/dev/hidraw1"});
    // The version is the text between 0x05 and the closing 0x03 of the reply. LinesHost writes a
    // message box as title and text, which gives the last line.
    EXPECT_EQ(host.lines, (std::vector<std::string>{"Detect device OK,ver100", "Set Command OK!", "V1.2",
                                                    "Information: V1.2"}));
    ASSERT_EQ(fake.Writes().size(), 1U);
    // The expected query is the zero ID byte, then 0x02 0x05 0x03, then zeros up to 65 bytes. Find
    // sends nothing besides it.
    Bytes query(65, 0x00);
    query[1] = 0x02;
    query[2] = 0x05;
    query[3] = 0x03;
    EXPECT_EQ(fake.Writes()[0], query);
}

TEST_F(HidapiBackend, AReaderUnpluggedAfterFindFailsItsNextCommand)
{
    fake.AddDevice(Reader());
    // Find needs an answer to succeed; without it the test would stop before the reader is
    // unplugged.
    fake.ReplyToWrites(kReaderPath, {0x02, 0x05, 'V', '1', 0x03});
    HidapiTransport transport(fake.Calls());
    LinesHost host;
    ReaderLink link(transport, host, NoPause());
    ASSERT_EQ(link.Find(FormatSettings::Factory()), Outcome::Done);

    fake.Vanish(kReaderPath);
    // Drops the lines from Find, so that the checks below see just what SendFormat reported.
    host.lines.clear();
    EXPECT_EQ(link.SendFormat(FormatSettings::Factory()), Outcome::TransferFailed);
    // Neither success text may appear once the transfer has failed. Which lines do appear is left
    // open.
    EXPECT_EQ(std::find(host.lines.begin(), host.lines.end(), "Send data success"), host.lines.end());
    EXPECT_EQ(std::find(host.lines.begin(), host.lines.end(), "Set format OK!"), host.lines.end());
}

}  // namespace
}  // namespace ovrin
