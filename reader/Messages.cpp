#include "reader/Messages.h"

// The platform's own remedy for a reader that may not be opened (posix/ or windows/).
#include "PlatformTexts.h"

namespace ovrin {

namespace {

constexpr std::string_view kFoundPlaceholder = "%X";
constexpr std::string_view kPathPlaceholder = "%s";

std::string Replace(std::string_view text, std::string_view placeholder, std::string_view value)
{
    std::string out(text);
    if (const auto at = out.find(placeholder); at != std::string::npos) {
        out.replace(at, placeholder.size(), value);
    }
    return out;
}

}  // namespace

// Chinese first, then English, in MessageId order.
const std::array<MessageText, kMessageCount> kMessageTable = {{
    {"设备已连接!", "Detect Device OK!"},                                   // FindAlreadyConnected
    {"获取HID设备信息失败!", "Get HID device information failed!"},         // FindListFailed
    {"获取HID设备细节信息失败!", "Get HID device information failed!"},     // FindDetailFailed
    {"设备已连接,ver%X", "Detect device OK,ver%X"},                        // FindFound
    {"设备未连接!", "Device disconnected!"},                                // FindNotFound
    {"设备已断开!", "Device disconnected!"},                                // DisconnectDone
    {"设备未连接!", "No device connected!"},                                // DisconnectNotConnected
    {"设备尚未连接!", "No device connected!"},                              // NotConnected
    {"至少要选择任意一个轨道输出", "You must select any one track to output!"},  // NoTrack
    {"Could not get HID preparsed data!", "Could not get HID preparsed data!"},  // NoPreparsedData
    {"发送数据超时", "Send data timeout!"},                                 // SendTimeout
    {"发送数据成功", "Send data success"},                                  // SetSendOk
    {"接收数据超时", "Receive data timeout"},                               // SetReceiveTimeout
    {"设置命令失败", "Set format failed!"},                                 // SetFailed
    {"设置命令成功", "Set format OK!"},                                     // SetOk
    {"发送命令数据成功", "Set Command OK!"},                                // VersionSendOk
    {"接收数据超时", "Receive data timeout!"},                              // VersionReceiveTimeout
    {"读卡器的输出报告太短,无法容纳命令帧,未发送任何数据!",
     "The reader's output report is too short for the command frame: nothing was sent!"},  // FrameRefused
    kAccessDeniedMessage,                                                   // AccessDenied
}};

std::string_view Text(MessageId id, Language language)
{
    const MessageText& entry = kMessageTable.at(static_cast<std::size_t>(id));
    return language == Language::English ? entry.english : entry.chinese;
}

std::string FoundText(std::uint16_t versionNumber, Language language)
{
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string hex;
    do {
        hex.insert(hex.begin(), kDigits[versionNumber & 0xFU]);
        versionNumber = static_cast<std::uint16_t>(versionNumber >> 4U);
    } while (versionNumber != 0);
    return Replace(Text(MessageId::FindFound, language), kFoundPlaceholder, hex);
}

std::string AccessDeniedText(std::string_view path, Language language)
{
    return Replace(Text(MessageId::AccessDenied, language), kPathPlaceholder, path);
}

}  // namespace ovrin
