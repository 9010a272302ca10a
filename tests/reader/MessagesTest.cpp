// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "reader/Messages.h"

namespace ovrin {
namespace {

// Compares the message functions with wording held here, so a changed word or punctuation mark
// fails. The fixed texts are compared whole through Text, where the found message still has its
// bare %X; FoundText is then checked with the number filled in. AccessDeniedText is checked by the
// parts it must hold, where the device stands and how it ends. The language goes in with each
// call, so the tests share no state and can run in any order.
struct TextCase {
    MessageId id;
    const char* chinese;
    const char* english;
};

// The texts exactly as the reader link shows them, UTF-8.
TEST(Messages, EveryTextInBothLanguages)
{
    const TextCase cases[] = {
        {MessageId::FindAlreadyConnected, "设备已连接!", "Detect Device OK!"},
        {MessageId::FindListFailed, "获取HID设备信息失败!", "Get HID device information failed!"},
        {MessageId::FindDetailFailed, "获取HID设备细节信息失败!", "Get HID device information failed!"},
        {MessageId::FindFound, "设备已连接,ver%X", "Detect device OK,ver%X"},
        {MessageId::FindNotFound, "设备未连接!", "Device disconnected!"},
        {MessageId::DisconnectDone, "设备已断开!", "Device disconnected!"},
        {MessageId::DisconnectNotConnected, "设备未连接!", "No device connected!"},
        {MessageId::NotConnected, "设备尚未连接!", "No device connected!"},
        {MessageId::NoTrack, "至少要选择任意一个轨道输出", "You must select any one track to output!"},
        {MessageId::NoPreparsedData, "Could not get HID preparsed data!", "Could not get HID preparsed data!"},
        {MessageId::SendTimeout, "发送数据超时", "Send data timeout!"},
        {MessageId::SetSendOk, "发送数据成功", "Send data success"},
        {MessageId::SetReceiveTimeout, "接收数据超时", "Receive data timeout"},
        {MessageId::SetFailed, "设置命令失败", "Set format failed!"},
        {MessageId::SetOk, "设置命令成功", "Set format OK!"},
        {MessageId::VersionSendOk, "发送命令数据成功", "Set Command OK!"},
        {MessageId::VersionReceiveTimeout, "接收数据超时", "Receive data timeout!"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(Text(c.id, Language::Chinese), c.chinese);
        EXPECT_EQ(Text(c.id, Language::English), c.english);
    }
}

TEST(Messages, OurOwnTextsExistInBothLanguages)
{
    // These have no expected wording here: each must exist in both languages and differ between
    // them, which catches a text left untranslated. NoPreparsedData, the same in both by the table
    // above, could not pass this.
    for (MessageId id : {MessageId::FrameRefused, MessageId::AccessDenied, MessageId::AccessDeniedRuleRead,
                         MessageId::AccessDeniedRuleNotRead, MessageId::AccessDeniedNoUdev}) {
        EXPECT_FALSE(Text(id, Language::Chinese).empty());
        EXPECT_FALSE(Text(id, Language::English).empty());
        EXPECT_NE(Text(id, Language::Chinese), Text(id, Language::English));
    }
}

TEST(Messages, FoundTextCarriesTheVersionInHex)
{
    // The number is upper-case hex without padding or 0x: 0x00AB gives AB and zero gives a single
    // 0, while the inner zero of 0x0A0B stays.
    const std::pair<std::uint16_t, const char*> cases[] = {
        {0x0100, "100"}, {0x00AB, "AB"}, {0x0000, "0"}, {0xFFFF, "FFFF"}, {0x0A0B, "A0B"}, {0x1000, "1000"},
    };
    for (const auto& [version, hex] : cases) {
        EXPECT_EQ(FoundText(version, Language::English), std::string("Detect device OK,ver") + hex);
        EXPECT_EQ(FoundText(version, Language::Chinese), std::string("设备已连接,ver") + hex);
    }
}

// One remedy per place the rule was found, each naming the device, ending at ovrin-config doctor.
TEST(Messages, AccessDeniedFitsWhereTheRuleIsAndPointsToDoctor)
{
    using Where = ReaderRule::Where;
    // The parts are looked for one by one, so their order in the text is not checked. path is
    // empty in the rows where no rule file was found.
    struct DeniedCase {
        Where where;
        std::string path;
        std::vector<std::string> english;  // what the English text must hold
        std::vector<std::string> chinese;
    };
    // Searched for as written, so the message must carry the whole command line, spaces and &&
    // included.
    const std::string reload = "sudo udevadm control --reload-rules && sudo udevadm trigger";
    const std::string package = "/usr/lib/udev/rules.d/70-ovrin-reader.rules";
    // Unlike the package path, this one is paired with NotRead: the text must name it as the
    // source of the install command.
    const std::string prefix = "/opt/ovrin/lib/udev/rules.d/70-ovrin-reader.rules";
    const DeniedCase cases[] = {
        {Where::UdevReads, package, {package, "replug", reload, "seat", "ssh"}, {package, reload, "座席", "ssh"}},
        {Where::NotRead, prefix,
         {prefix + ", where udev does not", "sudo install -m 644 " + prefix + " /etc/udev/rules.d/", reload},
         {"sudo install -m 644 " + prefix + " /etc/udev/rules.d/", reload}},
        {Where::Missing, "", {"package", "70-ovrin-reader.rules", "/etc/udev/rules.d/", reload},
         {"软件包", "70-ovrin-reader.rules", "/etc/udev/rules.d/", reload}},
        {Where::NoUdev, "", {"another program"}, {"其他程序"}},
    };
    for (const DeniedCase& c : cases) {
        const ReaderRule rule{c.where, c.path};
        for (Language language : {Language::English, Language::Chinese}) {
            const std::string text = AccessDeniedText("/dev/hidraw3", rule, language);
            SCOPED_TRACE(text);
            // A missing device fails here as well, since npos is far above 60. The offset counts
            // bytes, and a Chinese character takes three, so in Chinese the limit is about 20
            // characters.
            EXPECT_LT(text.find("/dev/hidraw3"), 60u) << "the device comes first";
            for (const std::string& part : language == Language::English ? c.english : c.chinese) {
                EXPECT_NE(text.find(part), std::string::npos) << part;
            }
            // Neither mark may be left in what the user reads.
            EXPECT_EQ(text.find("%s"), std::string::npos);
            EXPECT_EQ(text.find("%r"), std::string::npos);
            // The last sentence sends the user to the full diagnosis.
            const std::size_t doctor = text.rfind("ovrin-config doctor");
            // Stops the test here, because the position found is where the search below starts.
            ASSERT_NE(doctor, std::string::npos);
            const std::string stop = language == Language::English ? "." : "。";
            // The first full stop after the command must be the very end of the text, so no
            // sentence may follow. The Chinese stop is three bytes long: in a text of 200 bytes it
            // has to start at 197.
            EXPECT_EQ(text.find(stop, doctor), text.size() - stop.size());
        }
        // Nothing tells a user whose rule udev already reads to copy it.
        if (rule.where == Where::UdevReads) {
            EXPECT_EQ(AccessDeniedText("/dev/hidraw3", rule, Language::English).find("copy"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace ovrin
