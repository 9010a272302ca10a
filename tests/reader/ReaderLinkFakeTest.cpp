// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "reader/Messages.h"
#include "reader/Protocol.h"
#include "reader/SimulatedReader.h"
#include "tests/reader/RecordingHost.h"

namespace ovrin {
namespace {

using test::ErrorBox;
using test::InfoBox;
using test::Pause;
using test::RecordingHost;
using test::Shown;
using test::Status;
using Bytes = std::vector<std::uint8_t>;

// A transport for what the simulated reader cannot show: several devices, odd lists, late replies.
class FakeTransport final : public HidTransport {
public:
    // How one device behaves. By default it opens, has 65-byte reports and answers a write with
    // zeros. An opened device refers to the entry in the devices map, so a test can change the
    // behaviour between two commands.
    struct Device {
        HidDeviceInfo info;
        std::optional<OpenFailure> openFailure;
        std::expected<ReportLengths, std::string> lengths = ReportLengths{65, 65, 0, false};
        Bytes reply;           // queued on every write, padded to the input length
        int lateReads = 0;     // reads that time out while the reply stays queued
        // When set, a report with ID 1 arrives this long after the first read starts, before the reply.
        std::optional<std::chrono::milliseconds> foreignAfter;
    };

    // Holds an error when listing itself is to fail. Add writes through it, so it must hold a list
    // by then.
    std::expected<std::vector<HidDeviceInfo>, std::string> listResult;
    // Keyed by path. A std::map keeps its entries in place as others are added, which the
    // references held by open devices need.
    std::map<std::string, Device> devices;
    // The calls in the order they came, except Lengths, which leaves no entry. Tests compare it
    // whole, so an extra call fails as surely as a missing one.
    std::vector<std::string> log;
    std::vector<std::size_t> readSizes;
    std::vector<std::chrono::milliseconds> readLimits;
    // Set when any opened device is destroyed and not set back.
    bool closed = false;

    void Add(Device device)
    {
        listResult->push_back(device.info);
        // std::move is only a cast, so the path is still there to be copied as the key; the device
        // is emptied by the assignment after that.
        devices[device.info.path] = std::move(device);
    }

    std::expected<std::vector<HidDeviceInfo>, std::string> Enumerate(std::uint16_t vendorId,
                                                                   std::uint16_t productId) override
    {
        // The ids are logged in decimal: 0x5131 and 0x2007 appear as 20785:8199. The list goes
        // back unfiltered, so the link has to compare the ids itself.
        log.push_back("enumerate " + std::to_string(vendorId) + ":" + std::to_string(productId));
        return listResult;
    }

    std::expected<std::unique_ptr<HidDevice>, OpenError> Open(const std::string& path) override
    {
        // Logged before the look-up, so a failed attempt to open shows too.
        log.push_back("open " + path);
        const auto it = devices.find(path);
        if (it == devices.end()) return std::unexpected(OpenError{OpenFailure::Gone, "no such device"});
        if (it->second.openFailure) return std::unexpected(OpenError{*it->second.openFailure, "refused"});
        return std::make_unique<FakeDevice>(*this, it->second);
    }

private:
    class FakeDevice final : public HidDevice {
    public:
        FakeDevice(FakeTransport& owner, Device& device) : m_owner(owner), m_device(device) {}
        ~FakeDevice() override
        {
            // Writes to the transport from a destructor, so the transport has to outlive each
            // device it opened.
            m_owner.log.push_back("close " + m_device.info.path);
            m_owner.closed = true;
        }

        std::expected<ReportLengths, std::string> Lengths() override { return m_device.lengths; }

        IoResult Write(std::span<const std::uint8_t> report, std::chrono::milliseconds) override
        {
            // Four bytes tell the commands apart: 00 02 05 03 is the version query, 00 02 30 25
            // the factory format. The min keeps first() within a shorter report.
            m_owner.log.push_back("write " + FormatHex(report.first(std::min<std::size_t>(report.size(), 4))));
            // A copy is queued, so a reply the test changes later affects later writes but not one
            // already waiting.
            Bytes reply = m_device.reply;
            // Pads a short reply and cuts a long one to the input length; without lengths the
            // reply is empty.
            reply.resize(m_device.lengths ? m_device.lengths->input : 0, 0);
            m_pending.push_back(std::move(reply));
            return {IoStatus::Ok, report.size(), {}};
        }

        IoResult Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds limit) override
        {
            m_owner.log.push_back("read");
            m_owner.readSizes.push_back(buffer.size());
            m_owner.readLimits.push_back(limit);
            // Needs a write first, so that the real reply is already waiting. The exchange clears
            // the setting, so this happens once, and the reply stays queued for the next read.
            if (m_device.foreignAfter && !m_pending.empty()) {
                std::this_thread::sleep_for(*std::exchange(m_device.foreignAfter, std::nullopt));
                std::ranges::fill(buffer, std::uint8_t{0xAA});
                buffer[0] = 0x01;
                return {IoStatus::Ok, buffer.size(), {}};
            }
            // Returns at once instead of waiting out the limit. With lateReads set, the reply
            // stays queued behind the timeout, as if it came just after the link gave up.
            if (m_device.lateReads > 0 || m_pending.empty()) {
                if (m_device.lateReads > 0) --m_device.lateReads;
                return {IoStatus::Timeout, 0, {}};
            }
            const Bytes reply = m_pending.front();
            m_pending.pop_front();
            // What does not fit the buffer is lost, since the reply has already left the queue: of
            // 5000 bytes, a buffer of 1024 gets the first 1024.
            const std::size_t n = std::min(buffer.size(), reply.size());
            std::copy_n(reply.begin(), n, buffer.begin());
            return {IoStatus::Ok, n, {}};
        }

        void DiscardPendingInput() override
        {
            m_owner.log.push_back("discard");
            // This drops the reply that a timed-out read left behind.
            m_pending.clear();
        }

    private:
        FakeTransport& m_owner;
        Device& m_device;
        std::deque<Bytes> m_pending;
    };
};

// A reader that matches the ids and answers each write with the version text V1, whichever command
// was sent.
FakeTransport::Device Reader(std::string path, std::uint16_t version = 0x0100)
{
    FakeTransport::Device device;
    device.info = {std::move(path), kReaderVendorId, kReaderProductId, version};
    device.reply = {0x00, 0x02, 0x05, 'V', '1', 0x03};
    return device;
}

class FakeReaderLink : public ::testing::Test {
protected:
    FakeTransport transport;
    RecordingHost host;
    // Declared last, so it is destroyed first: closing its device still writes to the transport's
    // log.
    std::unique_ptr<ReaderLink> link;

    void SetUp() override { transport.listResult = std::vector<HidDeviceInfo>{}; }
    // Made on first use, so a test can set up the transport and host beforehand. Later calls
    // return the same link, which keeps its connection from one command to the next.
    ReaderLink& Link()
    {
        if (!link) link = std::make_unique<ReaderLink>(transport, host, host.Options());
        return *link;
    }
};

TEST_F(FakeReaderLink, TwoReadersOnlyTheFirstIsOpened)
{
    // The two versions differ, so the status text tells which reader was taken.
    transport.Add(Reader("/dev/hidraw1", 0x0001));
    transport.Add(Reader("/dev/hidraw2", 0x0002));
    EXPECT_EQ(Link().Find(host.form), Outcome::Done);
    // A successful Find goes straight on to Get Version. The discard comes before the write, so
    // that a leftover report cannot pass for the answer.
    EXPECT_EQ(transport.log,
              (std::vector<std::string>{"enumerate 20785:8199", "open /dev/hidraw1", "discard",
                                        "write 00 02 05 03", "read"}));
    EXPECT_EQ(host.shown.front(), Status("Detect device OK,ver1"));
}

TEST_F(FakeReaderLink, ADeviceThatWillNotOpenIsSkipped)
{
    FakeTransport::Device gone = Reader("/dev/hidraw1");
    // A device that disappeared between listing and opening gets no message of its own; the search
    // moves on to the next.
    gone.openFailure = OpenFailure::Gone;
    transport.Add(gone);
    transport.Add(Reader("/dev/hidraw2", 0x00AB));
    EXPECT_EQ(Link().Find(host.form), Outcome::Done);
    EXPECT_EQ(host.shown, (std::vector<Shown>{Status("Detect device OK,verAB"), Pause(),
                                              Status("Set Command OK!"), Status("V1"), InfoBox("V1")}));
}

TEST_F(FakeReaderLink, OnlyMatchingDevicesAreEverOpened)
{
    FakeTransport::Device other = Reader("/dev/hidraw0");
    // Each device has one id right and the other wrong, so a check of either id alone would open
    // one of them.
    other.info.productId = 0x2008;
    transport.Add(other);
    FakeTransport::Device keyboard = Reader("/dev/hidraw1");
    keyboard.info.vendorId = 0x046D;
    transport.Add(keyboard);
    EXPECT_EQ(Link().Find(host.form), Outcome::NotFound);
    EXPECT_EQ(transport.log, std::vector<std::string>{"enumerate 20785:8199"});
    EXPECT_EQ(host.shown, (std::vector<Shown>{Status("Device disconnected!"), Pause(), Status("No device connected!")}));
}

TEST_F(FakeReaderLink, DetailFailureEndsTheSearchWithOneBox)
{
    // Three positions: one denied, one whose empty path stands for failed details, and a good one.
    // The second ends the search, so the third is not reached and the denial of the first is not
    // reported.
    FakeTransport::Device gone = Reader("/dev/hidraw1");
    gone.openFailure = OpenFailure::PermissionDenied;
    transport.Add(gone);
    transport.Add(Reader(""));
    transport.Add(Reader("/dev/hidraw3"));
    for (Language language : {Language::English, Language::Chinese}) {
        host.language = language;
        host.shown.clear();
        transport.log.clear();
        EXPECT_EQ(Link().Find(host.form), Outcome::SearchFailed);
        EXPECT_FALSE(Link().IsConnected());
        // No status, no pause, no Get Version; the later position is never looked at.
        EXPECT_EQ(host.shown, std::vector<Shown>{ErrorBox(language == Language::English
                                                              ? "Get HID device information failed!"
                                                              : "获取HID设备细节信息失败!")});
        // The empty path is not even tried: the log ends with the first device.
        EXPECT_EQ(transport.log, (std::vector<std::string>{"enumerate 20785:8199", "open /dev/hidraw1"}));
    }
}

TEST_F(FakeReaderLink, ListFailureShowsItsStatusAndNoGetVersion)
{
    // The transport's own error text is not shown; the user gets the fixed message.
    transport.listResult = std::unexpected(std::string("no hidraw"));
    host.language = Language::Chinese;
    EXPECT_EQ(Link().Find(host.form), Outcome::SearchFailed);
    EXPECT_EQ(host.shown, std::vector<Shown>{Status("获取HID设备信息失败!")});
    host.shown.clear();
    host.language = Language::English;
    // A failed listing leaves nothing behind, so a second Find asks again and ends the same way.
    EXPECT_EQ(Link().Find(host.form), Outcome::SearchFailed);
    EXPECT_EQ(host.shown, std::vector<Shown>{Status("Get HID device information failed!")});
    EXPECT_TRUE(host.pauses.empty());
}

TEST_F(FakeReaderLink, LateReplyToATimedOutCommandIsDiscarded)
{
    // The version reply carries 'N' at offset 3: read as the set-format reply it would be a refusal.
    FakeTransport::Device reader = Reader("/dev/hidraw1");
    reader.reply = {0x00, 0x02, 0x05, 'N', 'Y', 0x03};
    // The first read times out and the reply stays queued for whoever reads next.
    reader.lateReads = 1;
    transport.Add(reader);
    EXPECT_EQ(Link().Find(host.form), Outcome::TransferFailed);
    EXPECT_EQ(host.shown.back(), Status("Receive data timeout!"));

    // Reaches the reader that is already open, as the time-out did not close it. The old 'N' reply
    // is a copy and still waits in the queue.
    transport.devices["/dev/hidraw1"].reply = {0x00, 0x02, 0x30, 'Y', 0x03};
    host.shown.clear();
    transport.log.clear();
    EXPECT_EQ(Link().SendFormat(host.form), Outcome::Done);
    EXPECT_EQ(host.shown, (std::vector<Shown>{Status("Send data success"), Status("Set format OK!"),
                                              InfoBox("Set format OK!")}));
    // There is no new open, and the discard comes before the write. Without it the read would take
    // the old reply, find 'N' at offset 3 and report a refusal.
    EXPECT_EQ(transport.log, (std::vector<std::string>{"discard", "write 00 02 30 25", "read"}));
}

TEST_F(FakeReaderLink, PermissionDeniedGetsOneBoxAfterTheSearchTexts)
{
    FakeTransport::Device first = Reader("/dev/hidraw4");
    first.openFailure = OpenFailure::PermissionDenied;
    FakeTransport::Device second = Reader("/dev/hidraw5");
    second.openFailure = OpenFailure::PermissionDenied;
    transport.Add(first);
    transport.Add(second);
    host.language = Language::Chinese;
    EXPECT_EQ(Link().Find(host.form), Outcome::AccessDenied);
    // Two readers were denied, but there is one box, and it names the first.
    EXPECT_EQ(host.shown, (std::vector<Shown>{Status("设备未连接!"), Pause(), Status("设备尚未连接!"),
                                              ErrorBox(AccessDeniedText("/dev/hidraw4", Language::Chinese))}));
}

TEST_F(FakeReaderLink, PermissionDeniedThenAReaderThatOpens)
{
    // A denial is held back until the search ends, and a later reader that opens makes it void:
    // the last thing shown is the version.
    FakeTransport::Device denied = Reader("/dev/hidraw4");
    denied.openFailure = OpenFailure::PermissionDenied;
    transport.Add(denied);
    transport.Add(Reader("/dev/hidraw5"));
    EXPECT_EQ(Link().Find(host.form), Outcome::Done);
    EXPECT_EQ(host.shown.back(), InfoBox("V1"));
}

TEST_F(FakeReaderLink, ADeviceOtherThanDeniedIsPlainNotFound)
{
    FakeTransport::Device gone = Reader("/dev/hidraw4");
    gone.openFailure = OpenFailure::Other;
    transport.Add(gone);
    EXPECT_EQ(Link().Find(host.form), Outcome::NotFound);
    // Status, pause and status, with no error box: that one is kept for denied access.
    EXPECT_EQ(host.shown.size(), 3U);
}

TEST_F(FakeReaderLink, NoReportLengthsIsEnglishInBothLanguages)
{
    FakeTransport::Device reader = Reader("/dev/hidraw1");
    reader.lengths = std::unexpected(std::string("no descriptor"));
    transport.Add(reader);
    for (Language language : {Language::Chinese, Language::English}) {
        host.language = language;
        // Both rounds use one link, so the reader of the first is dropped to make the second
        // search anew. The texts this shows are cleared on the next line.
        Link().Disconnect();
        host.shown.clear();
        EXPECT_EQ(Link().Find(host.form), Outcome::NoReportInfo);
        EXPECT_EQ(host.shown.back(), Status("Could not get HID preparsed data!"));
        host.shown.clear();
        // The reader counts as connected even without lengths, so this fails for the missing
        // lengths and not for a missing device.
        EXPECT_EQ(Link().SendFormat(host.form), Outcome::NoReportInfo);
        EXPECT_EQ(host.shown, std::vector<Shown>{Status("Could not get HID preparsed data!")});
    }
    // Without a length no report can be sized, so nothing may be written, by Find or by
    // SendFormat.
    EXPECT_EQ(std::ranges::count_if(transport.log, [](const std::string& e) { return e.starts_with("write"); }), 0);
}

TEST_F(FakeReaderLink, InputReportLongerThanTheReplyBufferIsCapped)
{
    FakeTransport::Device reader = Reader("/dev/hidraw1");
    // The input length comes from the device, so it can be larger than the link's buffer.
    reader.lengths = ReportLengths{5000, 65, 0, false};
    reader.reply.assign(5000, 'x');
    reader.reply[0] = 0x05;
    transport.Add(reader);
    EXPECT_EQ(Link().Find(host.form), Outcome::Done);
    EXPECT_EQ(transport.readSizes, std::vector<std::size_t>{1024});
    // The reply is 05 followed by x's with no closing 03, so the text runs on until the limit of
    // 29 bytes cuts it.
    EXPECT_EQ(Link().LastVersion(), std::string(29, 'x'));
}

TEST_F(FakeReaderLink, DisconnectClosesTheReader)
{
    transport.Add(Reader("/dev/hidraw1"));
    ASSERT_EQ(Link().Find(host.form), Outcome::Done);
    // Find leaves the reader open for later commands; only the disconnect below closes it.
    EXPECT_FALSE(transport.closed);
    EXPECT_EQ(Link().Disconnect(), Outcome::Done);
    EXPECT_TRUE(transport.closed);
    EXPECT_FALSE(Link().IsConnected());
}

// A report of another ID that comes just before the limit leaves the read after it only what is
// left of the command's limit, not a fresh one.
TEST_F(FakeReaderLink, AReportOfAnotherIdJustBeforeTheLimitLeavesOnlyTheRest)
{
    FakeTransport::Device device = Reader("/dev/hidraw1");
    device.lengths = ReportLengths{65, 65, 0, true};
    transport.Add(device);
    ASSERT_EQ(Link().Find(host.form), Outcome::Done);
    const std::chrono::milliseconds limit = ReaderLinkOptions{}.transferLimit;
    // With a limit of 1000 ms the other report comes after 900 ms, leaving at most 100, and then
    // after 1000, leaving nothing.
    for (const std::chrono::milliseconds before : {limit - std::chrono::milliseconds(100), limit}) {
        transport.devices["/dev/hidraw1"].foreignAfter = before;
        // Drops the read made by Find, so that entry 0 is the read that gets the other report and
        // entry 1 the one after it.
        transport.readLimits.clear();
        const Outcome outcome = Link().ReadVersion(host.form);
        // An assertion, because the second entry is read below.
        ASSERT_GE(transport.readLimits.size(), 2U) << before.count();
        EXPECT_LE(transport.readLimits[0], limit);
        // Whole milliseconds rounded up: at most what was left when the other report came.
        EXPECT_LE(transport.readLimits[1], limit - before) << before.count();
        // The reply, queued by then, is still taken by a read with nothing left to wait.
        EXPECT_EQ(outcome, Outcome::Done) << before.count();
    }
}

TEST(ReaderLinkLanguage, EachTextIsComposedWhenItIsShown)
{
    SimulatedTransport transport(SimulatedFaults{});
    RecordingHost host;
    // Switches the language after each text, so a text composed too early comes out in the wrong
    // one.
    host.flipLanguageAfterEachText = true;
    ReaderLink link(transport, host, host.Options());
    EXPECT_EQ(link.Find(host.form), Outcome::Done);
    // The first status is in English and the next in Chinese. The pause between them is no text
    // and switches nothing, and the version reads the same in either language.
    EXPECT_EQ(host.shown, (std::vector<Shown>{Status("Detect device OK,ver100"), Pause(), Status("发送命令数据成功"),
                                              Status("SIM-V1.2"), InfoBox("SIM-V1.2")}));
    host.shown.clear();
    host.language = Language::English;
    EXPECT_EQ(link.SendFormat(host.form), Outcome::Done);
    // The last status and the box carry the same message but in two languages, so the box text is
    // looked up anew and not taken from the status.
    EXPECT_EQ(host.shown, (std::vector<Shown>{Status("Send data success"), Status("设置命令成功"),
                                              InfoBox("Set format OK!")}));
}

TEST(ReaderLinkPause, DefaultPauseIsTwoHundredMilliseconds)
{
    const ReaderLinkOptions options;
    // Taken from fresh options, not from the host's, so this holds the defaults themselves.
    EXPECT_EQ(options.findPause, std::chrono::milliseconds(200));
    EXPECT_EQ(options.transferLimit, std::chrono::milliseconds(1000));
}

}  // namespace
}  // namespace ovrin
