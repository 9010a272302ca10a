// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "reader/Messages.h"
#include "reader/Protocol.h"
#include "reader/SimulatedReader.h"
#include "tests/reader/RecordingHost.h"

namespace ovrin {
namespace {

using test::ErrorBox;
using test::ErrorUpperBox;
using test::InfoBox;
using test::Pause;
using test::RecordingHost;
using test::Shown;
using test::Status;

// Replays tables of commands against a simulated reader and compares, entry by entry, what the
// link shows the user. A scenario's fault list builds a SimulatedTransport, a ReaderLink runs over
// it, and a RecordingHost collects statuses, boxes and pauses in the order they arrive. The steps
// of a scenario share one link, so connection state carries over between commands. The tests after
// the table check what texts cannot show: bytes written, open and write counts, the format the
// reader kept and the lifetime of a device.
enum class Cmd { Find, Set, Version, Disconnect };

struct Step {
    Cmd cmd;
    Outcome outcome;
    std::vector<Shown> shown;
};

// Picks the text of the scenario's language; both are written out in full.
using Pick = std::function<std::string(const char* english, const char* chinese)>;

struct Scenario {
    // Becomes part of a test name, which GoogleTest limits to letters, digits and underscores;
    // hence outLen8 here beside the fault out-len=8.
    const char* name;
    const char* faults;
    std::function<std::vector<Step>(const Pick&)> steps;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Scenario. A failing case then prints as outLen8 (out-len=8) instead of raw bytes.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name << " (" << scenario.faults << ")"; }

Outcome RunCommand(ReaderLink& link, Cmd cmd, const FormatSettings& form)
{
    // Without a default label, a compiler that warns about unhandled enumerators can point here
    // when Cmd grows.
    switch (cmd) {
    case Cmd::Find: return link.Find(form);
    case Cmd::Set: return link.SendFormat(form);
    case Cmd::Version: return link.ReadVersion(form);
    case Cmd::Disconnect: return link.Disconnect();
    }
    return Outcome::Done;
}

// The texts a healthy search shows before its Get Version's.
std::vector<Shown> FoundThenVersion(const Pick& t, const std::string& version)
{
    // The version is expected twice, as a status and in a box, and is not translated because it
    // comes from the reader. The pause falls between detecting the device and reporting the query,
    // so a link that paused elsewhere would fail the comparison.
    return {Status(t("Detect device OK,ver100", "设备已连接,ver100")), Pause(),
            Status(t("Set Command OK!", "发送命令数据成功")), Status(version), InfoBox(version)};
}

const Scenario kScenarios[] = {
    {"healthy", "",
     [](const Pick& t) {
         // The order walks through both connection states: the second Find meets an open link and
         // only reports it, the first Disconnect closes it, and the last three commands must
         // answer NotConnected. Their English text is the same, but the Chinese one of Disconnect
         // differs from that of Set and Version.
         return std::vector<Step>{
             {Cmd::Find, Outcome::Done, FoundThenVersion(t, "SIM-V1.2")},
             {Cmd::Set, Outcome::Done,
              {Status(t("Send data success", "发送数据成功")), Status(t("Set format OK!", "设置命令成功")),
               InfoBox(t("Set format OK!", "设置命令成功"))}},
             {Cmd::Version, Outcome::Done,
              {Status(t("Set Command OK!", "发送命令数据成功")), Status("SIM-V1.2"), InfoBox("SIM-V1.2")}},
             {Cmd::Find, Outcome::AlreadyConnected, {Status(t("Detect Device OK!", "设备已连接!"))}},
             {Cmd::Disconnect, Outcome::Done, {Status(t("Device disconnected!", "设备已断开!"))}},
             {Cmd::Disconnect, Outcome::NotConnected, {Status(t("No device connected!", "设备未连接!"))}},
             {Cmd::Set, Outcome::NotConnected, {Status(t("No device connected!", "设备尚未连接!"))}},
             {Cmd::Version, Outcome::NotConnected, {Status(t("No device connected!", "设备尚未连接!"))}},
         };
     }},
    {"absent", "absent",
     [](const Pick& t) {
         return std::vector<Step>{
             {Cmd::Find, Outcome::NotFound,
              {Status(t("Device disconnected!", "设备未连接!")), Pause(),
               Status(t("No device connected!", "设备尚未连接!"))}},
         };
     }},
    {"denied", "denied",
     [](const Pick& t) {
         // The texts of an absent reader plus an error box. Both languages are built although one
         // is used; the c_str() pointers stay valid because the temporaries live until the end of
         // the return statement, and Pick copies the chosen text into a string of its own.
         return std::vector<Step>{
             {Cmd::Find, Outcome::AccessDenied,
              {Status(t("Device disconnected!", "设备未连接!")), Pause(),
               Status(t("No device connected!", "设备尚未连接!")),
               ErrorBox(t(AccessDeniedText("sim:0", Language::English).c_str(),
                          AccessDeniedText("sim:0", Language::Chinese).c_str()))}},
         };
     }},
    // The keyboard interface comes first and is passed over: the search shows what a plain one does.
    {"composite", "composite",
     [](const Pick& t) {
         return std::vector<Step>{
             {Cmd::Find, Outcome::Done, FoundThenVersion(t, "SIM-V1.2")},
             {Cmd::Set, Outcome::Done,
              {Status(t("Send data success", "发送数据成功")), Status(t("Set format OK!", "设置命令成功")),
               InfoBox(t("Set format OK!", "设置命令成功"))}},
         };
     }},
    {"compositeDenied", "composite,denied",
     [](const Pick& t) {
         return std::vector<Step>{
             {Cmd::Find, Outcome::AccessDenied,
              {Status(t("Device disconnected!", "设备未连接!")), Pause(),
               Status(t("No device connected!", "设备尚未连接!")),
               ErrorBox(t(AccessDeniedText("sim:0", Language::English).c_str(),
                          AccessDeniedText("sim:0", Language::Chinese).c_str()))}},
         };
     }},
    {"refuse", "refuse",
     [](const Pick& t) {
         // The write succeeds, so its status still comes first and the verdict then turns Set into
         // Refused. This box is titled ERROR, the one for denied access Error, and the comparison
         // tells them apart.
         return std::vector<Step>{
             {Cmd::Find, Outcome::Done, FoundThenVersion(t, "SIM-V1.2")},
             {Cmd::Set, Outcome::Refused,
              {Status(t("Send data success", "发送数据成功")), Status(t("Set format failed!", "设置命令失败")),
               ErrorUpperBox(t("Set format failed!", "设置命令失败"))}},
         };
     }},
    {"noVerdict", "no-verdict",
     [](const Pick& t) {
         // The search still succeeds under this fault. Set stops after its send status: without a
         // verdict it may claim neither success nor failure.
         return std::vector<Step>{
             {Cmd::Find, Outcome::Done, FoundThenVersion(t, "SIM-V1.2")},
             {Cmd::Set, Outcome::NoVerdict, {Status(t("Send data success", "发送数据成功"))}},
         };
     }},
    {"writeTimeout", "write-timeout",
     [](const Pick& t) {
         // The two commands report the same failed write differently. In the search the send
         // timeout is a box and the receive timeout a status with an exclamation mark; in Set the
         // receive timeout has no mark and appears as both status and box. The Chinese receive
         // texts are identical, so only the English run catches a mix-up.
         return std::vector<Step>{
             {Cmd::Find, Outcome::TransferFailed,
              {Status(t("Detect device OK,ver100", "设备已连接,ver100")), Pause(),
               ErrorBox(t("Send data timeout!", "发送数据超时")),
               Status(t("Receive data timeout!", "接收数据超时"))}},
             {Cmd::Set, Outcome::TransferFailed,
              {Status(t("Send data timeout!", "发送数据超时")), Status(t("Receive data timeout", "接收数据超时")),
               ErrorUpperBox(t("Receive data timeout", "接收数据超时"))}},
         };
     }},
    {"readTimeout", "read-timeout",
     [](const Pick& t) {
         return std::vector<Step>{
             {Cmd::Find, Outcome::TransferFailed,
              {Status(t("Detect device OK,ver100", "设备已连接,ver100")), Pause(),
               Status(t("Set Command OK!", "发送命令数据成功")), Status(t("Receive data timeout!", "接收数据超时"))}},
             {Cmd::Set, Outcome::TransferFailed,
              {Status(t("Send data success", "发送数据成功")), Status(t("Receive data timeout", "接收数据超时")),
               ErrorUpperBox(t("Receive data timeout", "接收数据超时"))}},
         };
     }},
    // Failed transfers are reported as their timeouts, never as a success; the link stays connected.
    {"unplug", "unplug",
     [](const Pick& t) {
         // The second Find answers AlreadyConnected although the reader is gone, because it goes
         // by the link's state and not by the device. Only after Disconnect does a search start
         // afresh and find nothing.
         return std::vector<Step>{
             {Cmd::Find, Outcome::TransferFailed,
              {Status(t("Detect device OK,ver100", "设备已连接,ver100")), Pause(),
               ErrorBox(t("Send data timeout!", "发送数据超时")),
               Status(t("Receive data timeout!", "接收数据超时"))}},
             {Cmd::Set, Outcome::TransferFailed,
              {Status(t("Send data timeout!", "发送数据超时")), Status(t("Receive data timeout", "接收数据超时")),
               ErrorUpperBox(t("Receive data timeout", "接收数据超时"))}},
             {Cmd::Find, Outcome::AlreadyConnected, {Status(t("Detect Device OK!", "设备已连接!"))}},
             {Cmd::Disconnect, Outcome::Done, {Status(t("Device disconnected!", "设备已断开!"))}},
             {Cmd::Find, Outcome::NotFound,
              {Status(t("Device disconnected!", "设备未连接!")), Pause(),
               Status(t("No device connected!", "设备尚未连接!"))}},
         };
     }},
    {"version", "version=固件 V2",
     [](const Pick& t) { return std::vector<Step>{{Cmd::Find, Outcome::Done, FoundThenVersion(t, "固件 V2")}}; }},
    {"longVersion", "version=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
     [](const Pick& t) {
         // The 36 characters given must come back as 29: the 26 letters and 012. The default
         // 65-byte report has room for all of them, so this limit is not the report's length.
         return std::vector<Step>{{Cmd::Find, Outcome::Done, FoundThenVersion(t, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012")}};
     }},
    {"emptyVersion", "version=",
     [](const Pick& t) { return std::vector<Step>{{Cmd::Find, Outcome::Done, FoundThenVersion(t, "")}}; }},
    // Room for the version query but not for the set-format frame.
    {"outLen8", "out-len=8",
     [](const Pick& t) {
         // The version query takes 4 bytes and the set-format frame 12, so an 8-byte report
         // carries the first but not the second. The refusal is a status without a box.
         return std::vector<Step>{
             {Cmd::Find, Outcome::Done, FoundThenVersion(t, "SIM-V1.2")},
             {Cmd::Set, Outcome::FrameRefused,
              {Status(t("The reader's output report is too short for the command frame: nothing was sent!",
                        "读卡器的输出报告太短,无法容纳命令帧,未发送任何数据!"))}},
         };
     }},
    {"outLen3", "out-len=3",
     [](const Pick& t) {
         // Three bytes cannot hold even the 4-byte query, so the search itself ends in
         // FrameRefused. The link is connected by then, which is why Set is refused for its length
         // too and not with NotConnected.
         const std::string refused = t("The reader's output report is too short for the command frame: nothing was sent!",
                                       "读卡器的输出报告太短,无法容纳命令帧,未发送任何数据!");
         return std::vector<Step>{
             {Cmd::Find, Outcome::FrameRefused,
              {Status(t("Detect device OK,ver100", "设备已连接,ver100")), Pause(), Status(refused)}},
             {Cmd::Set, Outcome::FrameRefused, {Status(refused)}},
         };
     }},
    // A four-byte input report: the verdict still fits, the version text is cut by the report.
    {"inLen4", "in-len=4",
     [](const Pick& t) {
         // The version text starts at byte 3 of the report, so 4 - 3 = 1 character of SIM-V1.2
         // arrives.
         return std::vector<Step>{
             {Cmd::Find, Outcome::Done, FoundThenVersion(t, "S")},
             {Cmd::Set, Outcome::Done,
              {Status(t("Send data success", "发送数据成功")), Status(t("Set format OK!", "设置命令成功")),
               InfoBox(t("Set format OK!", "设置命令成功"))}},
         };
     }},
    {"inLen3", "in-len=3",
     [](const Pick& t) {
         // One byte less than in the case above loses both: no character of the version is left,
         // which still counts as a completed search, and the verdict no longer fits, so Set ends
         // in NoVerdict.
         return std::vector<Step>{
             {Cmd::Find, Outcome::Done, FoundThenVersion(t, "")},
             {Cmd::Set, Outcome::NoVerdict, {Status(t("Send data success", "发送数据成功"))}},
         };
     }},
    // Longer than the reply buffer: refused whole, never read past the buffer or cut short.
    {"inLen4096", "in-len=4096,out-len=4096",
     [](const Pick& t) {
         return std::vector<Step>{
             {Cmd::Find, Outcome::TransferFailed,
              {Status(t("Detect device OK,ver100", "设备已连接,ver100")), Pause(),
               Status(t("Set Command OK!", "发送命令数据成功")), Status(t("Receive data timeout!", "接收数据超时"))}},
             {Cmd::Set, Outcome::TransferFailed,
              {Status(t("Send data success", "发送数据成功")), Status(t("Receive data timeout", "接收数据超时")),
               ErrorUpperBox(t("Receive data timeout", "接收数据超时"))}},
         };
     }},
};

class SimulatedReaderLink : public ::testing::TestWithParam<std::tuple<Scenario, Language>> {};

TEST_P(SimulatedReaderLink, ShowsEveryTextInOrder)
{
    const auto& [scenario, language] = GetParam();
    const auto faults = ParseSimulatedFaults(scenario.faults);
    ASSERT_TRUE(faults) << faults.error();
    SimulatedTransport transport(*faults);
    // Declared before the link and so destroyed after it, because the link's sleep option calls
    // back into this host.
    RecordingHost host;
    host.language = language;
    ReaderLink link(transport, host, host.Options());

    const Pick pick = [language](const char* english, const char* chinese) {
        return std::string(language == Language::English ? english : chinese);
    };
    const std::vector<Step> steps = scenario.steps(pick);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Cleared for each step so that a comparison sees that command's texts alone, while the
        // link keeps its state. EXPECT instead of ASSERT lets the later steps run after a
        // mismatch.
        host.shown.clear();
        EXPECT_EQ(RunCommand(link, steps[i].cmd, host.form), steps[i].outcome) << "step " << i;
        EXPECT_EQ(host.shown, steps[i].shown) << "step " << i;
    }
    // A Pause entry in shown gives the position of a pause but not its length, so the length is
    // checked here.
    for (const auto pause : host.pauses) EXPECT_EQ(pause, std::chrono::milliseconds(200));
}

INSTANTIATE_TEST_SUITE_P(Faults, SimulatedReaderLink,
                         ::testing::Combine(::testing::ValuesIn(kScenarios),
                                            ::testing::Values(Language::English, Language::Chinese)),
                         [](const auto& info) {
                             // Gives names such as outLen8_Chinese. They must be unique within the
                             // suite, so two scenarios cannot share a name.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Language::English ? "_English" : "_Chinese");
                         });

TEST(SimulatedReaderLinkFrames, SetDeviceWritesTheFactoryFrameAtFullLengthAndTheReaderKeepsIt)
{
    SimulatedTransport transport(SimulatedFaults{});
    RecordingHost host;
    ReaderLink link(transport, host, host.Options());
    ASSERT_EQ(link.Find(host.form), Outcome::Done);
    EXPECT_EQ(link.LastVersion(), "SIM-V1.2");
    // The query is compared over the whole 65-byte report, 00 02 05 03 and then 61 zeros, so a
    // stray byte in the padding fails too.
    std::vector<std::uint8_t> query(65, 0);
    query[1] = 0x02;
    query[2] = 0x05;
    query[3] = 0x03;
    EXPECT_EQ(link.LastWritten(), query);

    ASSERT_EQ(link.SendFormat(host.form), Outcome::Done);
    std::string zeros;
    // The frame has 12 bytes, so indexes 12 to 64 add 53 zeros and 12 + 53 = 65. Each piece begins
    // with the space that separates bytes in the FormatHex text.
    for (int i = 12; i < 65; ++i) zeros += " 00";
    EXPECT_EQ(FormatHex(link.LastWritten()), "00 02 30 25 3F 3B 3F 2B 3F 37 38 03" + zeros);
    EXPECT_EQ(transport.LastAcceptedFormat(), FormatSettings::Factory());
    // Set must reuse the device that the search opened.
    EXPECT_EQ(transport.OpenCount(), 1);
}

TEST(SimulatedReaderLinkFrames, ReaderKeepsTheLastAcceptedFormatOnly)
{
    SimulatedTransport transport(SimulatedFaults{});
    RecordingHost host;
    ReaderLink link(transport, host, host.Options());
    ASSERT_EQ(link.Find(host.form), Outcome::Done);

    // The values differ from track to track, so settings stored under the wrong track would not
    // compare equal. Track 1 is not output yet has a start sentinel and a CR, which means that the
    // settings of a track that is off must survive the trip as well.
    FormatSettings custom;
    custom.startSentinel = {std::uint8_t{'A'}, std::nullopt, std::uint8_t{'C'}};
    custom.endSentinel = {std::nullopt, std::uint8_t{'b'}, std::nullopt};
    custom.outputTrack = {false, true, true};
    custom.crAfterTrack = {true, false, true};
    host.form = custom;
    ASSERT_EQ(link.SendFormat(host.form), Outcome::Done);
    EXPECT_EQ(transport.LastAcceptedFormat(), custom);

    // A form with no track never reaches the reader.
    host.form.outputTrack = {false, false, false};
    host.shown.clear();
    EXPECT_EQ(link.SendFormat(host.form), Outcome::NoTrack);
    EXPECT_EQ(host.shown, std::vector<Shown>{ErrorBox("You must select any one track to output!")});
    // Get Version is held back by the same check, although it sends no format.
    EXPECT_EQ(link.ReadVersion(host.form), Outcome::NoTrack);
    EXPECT_EQ(transport.LastAcceptedFormat(), custom);
    EXPECT_EQ(transport.WriteCount(), 2);  // the search's version query and the one set-format
}

TEST(SimulatedReaderLinkFrames, LastWrittenAndLastVersionBelongToTheLastCommand)
{
    SimulatedTransport transport(*ParseSimulatedFaults("out-len=8"));
    RecordingHost host;
    ReaderLink link(transport, host, host.Options());
    ASSERT_EQ(link.Find(host.form), Outcome::Done);
    EXPECT_EQ(link.LastVersion(), "SIM-V1.2");
    // The frame is zero-padded to the report's length: 4 bytes of query and 4 of padding make 8,
    // where the default reader gets 65.
    EXPECT_EQ(link.LastWritten(), (std::vector<std::uint8_t>{0x00, 0x02, 0x05, 0x03, 0, 0, 0, 0}));
    // Refused before anything goes out: nothing written, and the search's query is not passed off as it.
    EXPECT_EQ(link.SendFormat(host.form), Outcome::FrameRefused);
    EXPECT_TRUE(link.LastWritten().empty());
    EXPECT_EQ(transport.WriteCount(), 1);
}

TEST(SimulatedReaderLinkFrames, AFailedGetVersionLeavesNoOldVersion)
{
    SimulatedTransport transport(*ParseSimulatedFaults("unplug"));
    RecordingHost host;
    ReaderLink link(transport, host, host.Options());
    EXPECT_EQ(link.Find(host.form), Outcome::TransferFailed);
    EXPECT_EQ(link.LastVersion(), "");
}

TEST(SimulatedReaderLinkFrames, RefusedFormatIsNotKept)
{
    SimulatedTransport transport(*ParseSimulatedFaults("refuse"));
    RecordingHost host;
    ReaderLink link(transport, host, host.Options());
    ASSERT_EQ(link.Find(host.form), Outcome::Done);
    EXPECT_EQ(link.SendFormat(host.form), Outcome::Refused);
    // The search sends only a version query, so the reader held no format before this Set. An
    // empty result therefore shows that the refused one was not stored.
    EXPECT_FALSE(transport.LastAcceptedFormat());
}

TEST(SimulatedReaderLinkFrames, NoTrackAfterASuccessfulSearch)
{
    SimulatedTransport transport(SimulatedFaults{});
    RecordingHost host;
    host.language = Language::Chinese;
    // The track check comes after connecting: the device is reported and the pause taken before
    // the box appears. Find thus returns NoTrack with the link left open, and callers cannot read
    // that outcome as not connected.
    host.form.outputTrack = {false, false, false};
    ReaderLink link(transport, host, host.Options());
    EXPECT_EQ(link.Find(host.form), Outcome::NoTrack);
    EXPECT_TRUE(link.IsConnected());
    EXPECT_EQ(host.shown, (std::vector<Shown>{Status("设备已连接,ver100"), Pause(), ErrorBox("至少要选择任意一个轨道输出")}));
    EXPECT_EQ(transport.WriteCount(), 0);
}

TEST(SimulatedReaderLinkFrames, ACompositeReadersKeyboardIsNeverOpenedOrWritten)
{
    SimulatedTransport transport(*ParseSimulatedFaults("composite"));
    // The keyboard is listed first, so a link that simply took the first entry would open the
    // wrong interface. The rest of the test depends on this order.
    const auto list = transport.Enumerate(kReaderVendorId, kReaderProductId);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2U);
    EXPECT_EQ((*list)[0].path, kSimulatedKeyboardPath);
    EXPECT_EQ((*list)[1].path, kSimulatedPath);

    RecordingHost host;
    ReaderLink link(transport, host, host.Options());
    ASSERT_EQ(link.Find(host.form), Outcome::Done);
    ASSERT_EQ(link.SendFormat(host.form), Outcome::Done);
    // Checked before the test opens the keyboard by hand below. One open serves both commands, and
    // the two writes are the version query and the set-format frame.
    EXPECT_EQ(transport.OpenCount(), 1);
    EXPECT_EQ(transport.WriteCount(), 2);
    EXPECT_EQ(transport.KeyboardWriteCount(), 0);

    // Opened on purpose, the keyboard's two-byte output report is the last guard: nothing is sent.
    auto keyboard = transport.Open(std::string(kSimulatedKeyboardPath));
    ASSERT_TRUE(keyboard);
    ASSERT_TRUE((*keyboard)->Lengths());
    // Two bytes are fewer than the 4 of the version query, the shorter of the two frames sent
    // here.
    EXPECT_EQ((*keyboard)->Lengths()->output, kSimulatedKeyboardOutputLength);
}

TEST(SimulatedReaderLinkFrames, TransportsArePerInstance)
{
    // The failing transport is used first and on the same host, so a fault or a vanished flag kept
    // in shared state would show up in the healthy one.
    SimulatedTransport unplugged(*ParseSimulatedFaults("unplug"));
    SimulatedTransport healthy(SimulatedFaults{});
    RecordingHost host;
    ReaderLink first(unplugged, host, host.Options());
    ReaderLink second(healthy, host, host.Options());
    EXPECT_EQ(first.Find(host.form), Outcome::TransferFailed);
    EXPECT_TRUE(unplugged.Vanished());
    EXPECT_EQ(second.Find(host.form), Outcome::Done);
    EXPECT_FALSE(healthy.Vanished());
}

TEST(SimulatedReaderLinkFrames, DeviceMayOutliveItsTransport)
{
    RecordingHost host;
    auto transport = MakeSimulatedTransport(SimulatedFaults{});
    auto opened = transport->Open("sim:0");
    ASSERT_TRUE(opened);
    // From here on the device has to keep alive whatever it needs; a plain pointer back to the
    // transport would dangle at the Write below.
    transport.reset();
    std::vector<std::uint8_t> report(65, 0);
    ASSERT_TRUE(BuildVersionQuery(report));
    EXPECT_EQ((*opened)->Write(report, std::chrono::milliseconds(1000)).status, IoStatus::Ok);
}

}  // namespace
}  // namespace ovrin
