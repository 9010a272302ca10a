// SPDX-License-Identifier: MIT
#include "reader/Messages.h"

// The platform's own remedy for a reader that may not be opened follows the rule that linux/ or
// windows/ReaderRule.cpp finds.

namespace ovrin {

namespace {

// Supplies the texts shown to the user in Chinese or English and fills in the templates among
// them. Text uses the MessageId as an index into kMessageTable, so the table and the enum have to
// stay in the same order. FoundText and AccessDeniedText start from such a text, copy it into a
// string and put values in place of the placeholders. This is plain text search, not printf
// formatting, so the placeholders mean nothing beyond the three constants here.
constexpr std::string_view kFoundPlaceholder = "%X";
constexpr std::string_view kPathPlaceholder = "%s";
constexpr std::string_view kRulePlaceholder = "%r";

// Replaces the first occurrence only; a text without the placeholder comes back unchanged. The
// inserted value is not searched, so a placeholder inside it stays as text.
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
    {"无权打开读卡器 %s。未安装读卡器的 udev 规则:请安装 ovrin-setup 软件包,或用 sudo 将规则 "
     "70-ovrin-reader.rules 放入 /etc/udev/rules.d/,然后重新插拔读卡器,或执行:"
     "sudo udevadm control --reload-rules && sudo udevadm trigger。详情请运行 ovrin-config doctor。",
     "Permission denied opening the reader at %s. No udev rule for the reader is installed: install "
     "the ovrin-setup package, or put the rule 70-ovrin-reader.rules into /etc/udev/rules.d/ with sudo, "
     "then replug the reader or run: sudo udevadm control --reload-rules && sudo udevadm trigger. "
     "ovrin-config doctor tells more."},                                    // AccessDenied
    {"无权打开读卡器 %s。读卡器的 udev 规则已安装(%r),所以要么规则尚未应用到这台读卡器"
     "(请重新插拔读卡器,或执行:sudo udevadm control --reload-rules && sudo udevadm trigger),"
     "要么您不是在本机的座席上登录的(例如通过 ssh),而该规则只让本机座席上的用户访问读卡器。"
     "ovrin-config doctor 会查明是哪一种。",
     "Permission denied opening the reader at %s. Its udev rule is installed (%r), so either the rule "
     "has not been applied to this reader yet (replug the reader, or run: sudo udevadm control "
     "--reload-rules && sudo udevadm trigger), or you are not logged in at this machine's own seat "
     "(over ssh, for one), and the rule gives access only to the user at the seat. "
     "ovrin-config doctor tells which."},                                   // AccessDeniedRuleRead
    {"无权打开读卡器 %s。读卡器的 udev 规则安装在 %r,udev 不读取那里:请执行 "
     "sudo install -m 644 %r /etc/udev/rules.d/ 复制规则,然后重新插拔读卡器,或执行:"
     "sudo udevadm control --reload-rules && sudo udevadm trigger。详情请运行 ovrin-config doctor。",
     "Permission denied opening the reader at %s. Its udev rule is installed at %r, where udev does not "
     "read it: copy it with sudo install -m 644 %r /etc/udev/rules.d/, then replug the reader or run: "
     "sudo udevadm control --reload-rules && sudo udevadm trigger. ovrin-config doctor tells more."},
                                                                            // AccessDeniedRuleNotRead
    // Windows lets any user open a HID device: what refuses is a program holding it unshared.
    {"无权打开读卡器 %s。Windows 拒绝了访问:可能有其他程序独占了读卡器。"
     "请关闭其他使用读卡器的程序(如另一个设置工具或收银程序),然后重新插拔读卡器。"
     "详情请运行 ovrin-config doctor。",
     "Permission denied opening the reader at %s. Windows refused access: another program may "
     "hold the reader. Close any other program that uses the reader (another setup utility, a "
     "point-of-sale program), then replug the reader. ovrin-config doctor tells more."},
                                                                            // AccessDeniedNoUdev
}};

// The view points into string literals and stays valid for the whole run. Any language value other
// than English gets the Chinese text.
std::string_view Text(MessageId id, Language language)
{
    // at() throws std::out_of_range for an id past the table, such as Count_, where operator[]
    // would read beyond the array.
    const MessageText& entry = kMessageTable.at(static_cast<std::size_t>(id));
    return language == Language::English ? entry.english : entry.chinese;
}

// Takes the hex digits from the lowest up and puts each in front of the last. For 0x0100 the
// string grows as 0, 00, 100, and the English text becomes "Detect device OK,ver100".
std::string FoundText(std::uint16_t versionNumber, Language language)
{
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string hex;
    // The body runs once before the test, so that version 0 still yields a digit; a 16-bit number
    // takes at most four rounds.
    do {
        hex.insert(hex.begin(), kDigits[versionNumber & 0xFU]);
        versionNumber = static_cast<std::uint16_t>(versionNumber >> 4U);
    } while (versionNumber != 0);
    return Replace(Text(MessageId::FindFound, language), kFoundPlaceholder, hex);
}

// Chooses the template by rule.where, then fills in the rule's file and last the device path. The
// templates for Missing and NoUdev hold no %r, so rule.path goes unused for them.
std::string AccessDeniedText(std::string_view path, const ReaderRule& rule, Language language)
{
    // Stands when rule.where is none of the values named below, since the switch has no default.
    MessageId id = MessageId::AccessDenied;
    switch (rule.where) {
    case ReaderRule::Where::UdevReads: id = MessageId::AccessDeniedRuleRead; break;
    case ReaderRule::Where::NotRead: id = MessageId::AccessDeniedRuleNotRead; break;
    case ReaderRule::Where::Missing: id = MessageId::AccessDenied; break;
    case ReaderRule::Where::NoUdev: id = MessageId::AccessDeniedNoUdev; break;
    }
    // The rule's path first: a device path that holds "%r" stays as it is.
    std::string text(Text(id, language));
    // A loop instead of Replace, because the NotRead template names the file twice: as the place
    // found and in the copy command.
    for (auto at = text.find(kRulePlaceholder); at != std::string::npos; at = text.find(kRulePlaceholder, at)) {
        text.replace(at, kRulePlaceholder.size(), rule.path);
        // Continues behind the inserted path. Searching from its start would find a %r within the
        // path again and never end.
        at += rule.path.size();
    }
    // In each template %s stands before %r, so the first %s found is the template's own even when
    // the rule's path holds one. A new template has to keep that order.
    return Replace(text, kPathPlaceholder, path);
}

std::string AccessDeniedText(std::string_view path, Language language)
{
    return AccessDeniedText(path, FindThisReaderRule(), language);
}

}  // namespace ovrin
