// SPDX-License-Identifier: MIT
// The reader buttons against the simulated reader and its faults: the status line and the message
// boxes, with their exact texts, titles and icons, in both languages.
#include "tests/ui/SetupDialogFixture.h"

namespace ovrin::test {
namespace {

// A text in Chinese and in English.
struct Bi {
    // Both texts are UTF-8 and must be decoded as such in the method below, or the Chinese ones
    // would not match.
    const char* zh;
    const char* en;
    QString In(bool english) const { return QString::fromUtf8(english ? en : zh); }
};

struct ExpectedBox {
    Bi text;
    // One string serves both languages, since the box titles are not translated.
    const char* title;
    MessageIcon icon;
    Bi statusThen;  // what the status line held while the box was open
};

struct ReaderCase {
    const char* name;
    // The fault text handed to ParseSimulatedFaults; a row whose text does not parse fails before
    // anything is clicked.
    const char* faults;
    // Control ids, clicked in this order after the language has been chosen.
    std::vector<int> clicks;
    Bi status;  // the status line at the end
    std::vector<ExpectedBox> boxes;
    bool noTrack = false;  // all three track boxes cleared before the clicks
};

// GoogleTest finds this overload by its argument type and prints the name of a failing case
// instead of the raw bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

// This text comes from the reader, so it is the same in both languages.
constexpr Bi kVersion{"SIM-V1.2", "SIM-V1.2"};
// The status between a successful search and the answer to the version request. A box that opens
// during that request still finds this text behind it.
constexpr Bi kFound{"设备已连接,ver100", "Detect device OK,ver100"};
// The version is already in the status line when its box opens, so both hold the same text.
const ExpectedBox kVersionBox{kVersion, "Information", MessageIcon::Information, kVersion};

// The rows follow the texts exactly, small differences included: a timeout ends in "!" in English
// after a version request but not after a set command, and titles are "Error" or "ERROR". In
// SetWriteTimeout the find click opens a send timeout box over kFound, then the set click changes
// the status first and opens a second box with the same words as the status line.
const ReaderCase kReaderCases[] = {
    {"FindShowsTheVersion", "", {ctl::kFindDevice}, kVersion, {kVersionBox}},
    // The keyboard interface of a composite reader is listed first and passed over.
    {"FindOnACompositeReader", "composite", {ctl::kFindDevice, ctl::kSetDevice}, {"设置命令成功", "Set format OK!"},
     {kVersionBox,
      {{"设置命令成功", "Set format OK!"}, "Information", MessageIcon::Information, {"设置命令成功", "Set format OK!"}}}},
    {"FindWithoutReader", "absent", {ctl::kFindDevice}, {"设备尚未连接!", "No device connected!"}, {}},
    {"FindWhileConnected", "", {ctl::kFindDevice, ctl::kFindDevice}, {"设备已连接!", "Detect Device OK!"},
     {kVersionBox}},
    {"Disconnect", "", {ctl::kFindDevice, ctl::kDisconnect}, {"设备已断开!", "Device disconnected!"},
     {kVersionBox}},
    {"DisconnectTwice", "", {ctl::kFindDevice, ctl::kDisconnect, ctl::kDisconnect},
     {"设备未连接!", "No device connected!"}, {kVersionBox}},
    {"SetAccepted", "", {ctl::kFindDevice, ctl::kSetDevice}, {"设置命令成功", "Set format OK!"},
     {kVersionBox,
      {{"设置命令成功", "Set format OK!"}, "Information", MessageIcon::Information, {"设置命令成功", "Set format OK!"}}}},
    {"SetRefused", "refuse", {ctl::kFindDevice, ctl::kSetDevice}, {"设置命令失败", "Set format failed!"},
     {kVersionBox,
      {{"设置命令失败", "Set format failed!"}, "ERROR", MessageIcon::Error, {"设置命令失败", "Set format failed!"}}}},
    {"SetNoVerdict", "no-verdict", {ctl::kFindDevice, ctl::kSetDevice}, {"发送数据成功", "Send data success"},
     {kVersionBox}},
    {"SetDefaultFormatSends", "", {ctl::kFindDevice, ctl::kSetDefault}, {"设置命令成功", "Set format OK!"},
     {kVersionBox,
      {{"设置命令成功", "Set format OK!"}, "Information", MessageIcon::Information, {"设置命令成功", "Set format OK!"}}}},
    {"VersionReadTimeout", "read-timeout", {ctl::kFindDevice}, {"接收数据超时", "Receive data timeout!"}, {}},
    {"SetReadTimeout", "read-timeout", {ctl::kFindDevice, ctl::kSetDevice}, {"接收数据超时", "Receive data timeout"},
     {{{"接收数据超时", "Receive data timeout"}, "ERROR", MessageIcon::Error, {"接收数据超时", "Receive data timeout"}}}},
    {"VersionWriteTimeout", "write-timeout", {ctl::kFindDevice}, {"接收数据超时", "Receive data timeout!"},
     {{{"发送数据超时", "Send data timeout!"}, "Error", MessageIcon::Error, kFound}}},
    {"SetWriteTimeout", "write-timeout", {ctl::kFindDevice, ctl::kSetDevice},
     {"接收数据超时", "Receive data timeout"},
     {{{"发送数据超时", "Send data timeout!"}, "Error", MessageIcon::Error, kFound},
      {{"接收数据超时", "Receive data timeout"}, "ERROR", MessageIcon::Error, {"接收数据超时", "Receive data timeout"}}}},
    {"UnpluggedReader", "unplug", {ctl::kFindDevice}, {"接收数据超时", "Receive data timeout!"},
     {{{"发送数据超时", "Send data timeout!"}, "Error", MessageIcon::Error, kFound}}},
    {"OwnVersionText", "version=V9.9", {ctl::kFindDevice, ctl::kGetVersion}, {"V9.9", "V9.9"},
     {{{"V9.9", "V9.9"}, "Information", MessageIcon::Information, {"V9.9", "V9.9"}},
      {{"V9.9", "V9.9"}, "Information", MessageIcon::Information, {"V9.9", "V9.9"}}}},
    {"SetNotConnected", "", {ctl::kSetDevice}, {"设备尚未连接!", "No device connected!"}, {}},
    {"VersionNotConnected", "", {ctl::kGetVersion}, {"设备尚未连接!", "No device connected!"}, {}},
    {"SetDefaultNotConnected", "", {ctl::kSetDefault}, {"设备尚未连接!", "No device connected!"}, {}},
    {"FindWithNoTrack", "", {ctl::kFindDevice}, kFound,
     {{{"至少要选择任意一个轨道输出", "You must select any one track to output!"}, "Error", MessageIcon::Error, kFound}},
     true},
    {"SetWithNoTrack", "", {ctl::kFindDevice, ctl::kSetDevice}, kFound,
     {{{"至少要选择任意一个轨道输出", "You must select any one track to output!"}, "Error", MessageIcon::Error, kFound},
      {{"至少要选择任意一个轨道输出", "You must select any one track to output!"}, "Error", MessageIcon::Error, kFound}},
     true},
};

// A parameter pairs a row of the table with a flag that is true for English, so each row runs in
// both languages.
class SetupReaderTest : public SetupDialogTest,
                        public ::testing::WithParamInterface<std::tuple<ReaderCase, bool>> {};

TEST_P(SetupReaderTest, ShowsTheTextsAndBoxesOfTheOutcome)
{
    const auto& [c, english] = GetParam();
    auto faults = ParseSimulatedFaults(c.faults);
    // The value is dereferenced next, so a fault text that does not parse must end the test here.
    ASSERT_TRUE(faults.has_value());
    // Opening comes before the language click because a new window starts in Chinese.
    Open(*faults);
    if (english) Click(ctl::kEnglish);
    if (c.noTrack) {
        // A click toggles a box, so this clears all three only because they start out checked. It
        // has to come before the clicks of the case, as finding a reader already asks for the
        // version and needs a track.
        for (const int id : {ctl::kOutputTrack1, ctl::kOutputTrack2, ctl::kOutputTrack3}) Click(id);
    }
    for (const int id : c.clicks) Click(id);

    EXPECT_EQ(Status(), c.status.In(english));
    // The loop indexes both lists, so a wrong number of boxes must stop the test before it.
    ASSERT_EQ(m_boxes.size(), c.boxes.size());
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
        EXPECT_EQ(m_boxes[i].text, c.boxes[i].text.In(english)) << "box " << i;
        EXPECT_EQ(m_boxes[i].title, QString::fromUtf8(c.boxes[i].title)) << "box " << i;
        EXPECT_EQ(m_boxes[i].icon, c.boxes[i].icon) << "box " << i;
        EXPECT_EQ(m_boxes[i].statusThen, c.boxes[i].statusThen.In(english)) << "box " << i;
        EXPECT_EQ(m_boxes[i].owner, m_dialog.get()) << "box " << i;
    }
    if (c.noTrack) {
        // Without a track the command is turned down before anything is written to the reader,
        // even though it is connected.
        EXPECT_EQ(m_transport->WriteCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, SetupReaderTest,
                         ::testing::Combine(::testing::ValuesIn(kReaderCases), ::testing::Bool()),
                         [](const auto& info) {
                             // Builds names such as Disconnect_English. They must be unique and
                             // made of letters, digits and underscores, which also binds the names
                             // in the table.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_English" : "_Chinese");
                         });

TEST_F(SetupDialogTest, FindPausesAfterTheSearchThenAsksTheVersion)
{
    Click(ctl::kFindDevice);
    // Pauses are recorded with the status line of that moment, so the two lists share an index.
    ASSERT_EQ(m_pauses.size(), 1U);
    EXPECT_EQ(m_pauses[0], std::chrono::milliseconds(200));
    EXPECT_EQ(m_statusAtPause[0], QStringLiteral("设备已连接,ver100"));
    EXPECT_TRUE(m_dialog->IsConnected());

    Open(*ParseSimulatedFaults("absent"));
    Click(ctl::kEnglish);
    Click(ctl::kFindDevice);
    // The record carries on across Open, so the pause of the second window is the second entry.
    ASSERT_EQ(m_statusAtPause.size(), 2U);
    // The pause also happens when no reader is found. The status first reports the failed search,
    // then the version request replaces it with the text for a missing connection.
    EXPECT_EQ(m_statusAtPause[1], QStringLiteral("Device disconnected!"));
    EXPECT_EQ(Status(), QStringLiteral("No device connected!"));
    EXPECT_FALSE(m_dialog->IsConnected());
}

TEST_F(SetupDialogTest, FindWhileConnectedOpensNothingAndAsksNothing)
{
    Click(ctl::kFindDevice);
    // Taken after the first find, which has already sent its version request; the second click
    // must add neither a write nor a pause.
    const int writes = m_transport->WriteCount();
    Click(ctl::kFindDevice);
    EXPECT_EQ(m_transport->OpenCount(), 1);
    EXPECT_EQ(m_transport->WriteCount(), writes);
    EXPECT_EQ(m_pauses.size(), 1U);
}

TEST_F(SetupDialogTest, AReaderThatRefusesAccessIsNamedInABox)
{
    Open(*ParseSimulatedFaults("denied"));
    Click(ctl::kFindDevice);
    EXPECT_EQ(Status(), QStringLiteral("设备尚未连接!"));
    // A reader that is present but cannot be opened raises a box, whereas an absent one changes
    // only the status line.
    ASSERT_EQ(m_boxes.size(), 1U);
    EXPECT_EQ(m_boxes[0].title, QStringLiteral("Error"));
    EXPECT_EQ(m_boxes[0].icon, MessageIcon::Error);
    // The box must name the device that refused; the rest of its wording is not fixed here.
    EXPECT_TRUE(m_boxes[0].text.contains(QStringLiteral("sim:0")));
}

// The status line can show what a device sent; a click on it opens nothing.
TEST_F(SetupDialogTest, AClickOnTheStatusLineOpensNothing)
{
    Open(*ParseSimulatedFaults("version=https://example.org/"));
    Click(ctl::kFindDevice);
    // The clicks below prove something only if the label really shows a link, so the test stops
    // here otherwise.
    ASSERT_EQ(Status(), QStringLiteral("https://example.org/"));
    std::vector<QString> opened;
    // The replacement opener records the text, so a click that did open something would be noticed
    // without starting a browser.
    Label(ctl::kStatus)->SetOpener([&opened](const QString& text) { opened.push_back(text); });
    const QPoint at = Label(ctl::kStatus)->geometry().center();
    // The first click goes through the window and lands on whatever Qt finds at that point, the
    // second goes straight to the label. Neither path may reach the opener.
    QTest::mouseClick(m_dialog->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseClick(Label(ctl::kStatus), Qt::LeftButton);
    EXPECT_TRUE(opened.empty());
    for (const int id : {ctl::kGuide, ctl::kGuide1, ctl::kGuide2, ctl::kNote}) {
        // With this attribute a mouse event passes the label by and goes to the widget beneath it.
        EXPECT_TRUE(Label(id)->testAttribute(Qt::WA_TransparentForMouseEvents)) << "control " << id;
    }
}

}  // namespace
}  // namespace ovrin::test
