// SPDX-License-Identifier: MIT
// doctor's exact words for what the rule did per node and for Windows' own causes, both languages.
#include "cli/DoctorText.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ovrin::cli {
namespace {

// Builds a node with one vendor-page collection whose own role is Denied. The facts name a role
// separately, and the rule line has to use that one: a case with the role "keyboard" must say
// keyboard although the collection does not.
DoctorNode Node(const std::string& path, NodeFacts facts)
{
    InterfaceReport collection;
    collection.info.path = path;
    collection.info.interfaceNumber = 1;
    collection.info.usagePage = 0xFF00;
    collection.info.usage = 0x01;
    collection.role = InterfaceRole::Denied;
    collection.lengths = ReportLengths{65, 65, 0, false};
    return {path, {collection}, std::move(facts)};
}

// Returns the first line that begins with start. If there is none it returns a note with the whole
// text, so the failed comparison shows what was printed instead of an empty string.
std::string LineWith(const std::string& text, const std::string& start)
{
    std::size_t at = 0;
    while (at < text.size()) {
        // A last line without a newline makes find return npos, which min turns into the end of
        // the text; end + 1 then lies past the size and stops the loop.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        if (line.starts_with(start)) return line;
        at = end + 1;
    }
    return "(no line starting " + start + ")\n" + text;
}

// The two texts are what follows the label of the rule line. The role is worded for the user where
// the text needs it, so "pointer" stays as it is in English and is translated in Chinese.
struct GrantCase {
    const char* name;
    Grant grant;
    std::string role;
    std::string english;
    std::string chinese;
};

void PrintTo(const GrantCase& c, std::ostream* os) { *os << c.name; }


// The role shows in the text for the first four cases. The others say why the rule did not take
// effect and do not mention it. The Chinese texts use the ASCII colon, and the comparison is byte
// for byte.
const std::vector<GrantCase> kGrants = {
    {"Granted", Grant::Granted, "configuration", "granted to the seat: the configuration interface",
     "已授予本机用户:配置接口"},
    {"Keyboard", Grant::LeftToSystem, "keyboard", "left to the system's permissions: its role is keyboard",
     "按系统默认权限:其用途为键盘"},
    {"Pointer", Grant::LeftToSystem, "pointer", "left to the system's permissions: its role is pointer",
     "按系统默认权限:其用途为指点设备"},
    {"OlderRule", Grant::GrantedHeld, "keyboard",
     "granted although its role is keyboard: an older rule grants every node of the reader; install the current one",
     "已授予,但其用途为键盘:旧规则授予读卡器的所有节点;请安装当前规则"},
    {"RuleMissing", Grant::RuleMissing, "configuration", "not applied: no rule is installed where udev reads",
     "未应用:udev 读取的目录中没有规则"},
    {"HelperMissing", Grant::HelperMissing, "configuration",
     "not applied: the rule's helper /usr/lib/udev/ovrin-reader-role is missing",
     "未应用:规则的辅助程序 /usr/lib/udev/ovrin-reader-role 不存在"},
    {"HelperFailed", Grant::HelperFailed, "configuration", "not applied: the rule's helper gave no role for the node",
     "未应用:规则的辅助程序没有给出该节点的用途"},
    {"NotApplied", Grant::NotApplied, "configuration", "not applied yet: udev has not run the rule for the node",
     "尚未应用:udev 尚未对该节点运行规则"},
};

class GrantLine : public ::testing::TestWithParam<GrantCase> {};

// Each case is rendered in both languages from the same report, so a changed wording has to be
// changed in both columns.
TEST_P(GrantLine, SaysWhatTheRuleDidForTheNode)
{
    NodeFacts facts;
    facts.known = true;
    facts.exists = true;
    facts.grant = GetParam().grant;
    facts.role = GetParam().role;
    // HelperMissing alone gets a note here: its text names the path of the missing helper, and the
    // path comes from the facts.
    if (facts.grant == Grant::HelperMissing) facts.grantNote = "/usr/lib/udev/ovrin-reader-role";
    DoctorReport report;
    report.nodes.push_back(Node("/dev/hidraw2", facts));
    EXPECT_EQ(LineWith(DoctorText(report, Language::English), "  udev rule: "), "  udev rule: " + GetParam().english);
    EXPECT_EQ(LineWith(DoctorText(report, Language::Chinese), "  udev 规则:"), "  udev 规则:" + GetParam().chinese);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrantLine, ::testing::ValuesIn(kGrants),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaves the grant at its default, which stands for a platform without such a rule. The line must
// then be left out, not printed empty.
TEST(GrantLine, NoneWhereThePlatformHasNoRule)
{
    NodeFacts facts;
    facts.known = true;
    facts.exists = true;
    DoctorReport report;
    report.nodes.push_back(Node("/dev/hidraw2", facts));
    EXPECT_EQ(DoctorText(report, Language::English).find("udev rule: "), std::string::npos);
}

// The detail is the system's own error text. It has to appear unchanged inside both languages'
// sentences, which is why it stays English within the Chinese ones.
struct WindowsCase {
    const char* name;
    Problem problem;
    std::string detail;
    std::string english;
    std::string chinese;
};

void PrintTo(const WindowsCase& c, std::ostream* os) { *os << c.name; }


// A raw string, so the backslashes stand as Windows gives them. It must be defined above kWindows,
// whose texts are built from it during static initialization, in order of definition.
const std::string kPath = R"(\\?\hid#vid_5131&pid_2007&mi_01#7&1&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})";

// Each text is one output line with cause and remedy together; the literals are split for width
// only. The first two problems concern the reader as a whole and name no path.
const std::vector<WindowsCase> kWindows = {
    {"NoReader", Problem::NoReader, "",
     "- No reader 5131:2007 is present. Remedy: plug it in; Device Manager shows it under Human Interface Devices as "
     "USB Input Device, with VID_5131&PID_2007 among its hardware IDs (Properties, Details).",
     "- 没有找到读卡器 5131:2007。解决:插上读卡器;设备管理器的“人体学输入设备”下应显示“USB 输入设备”,其硬件 ID "
     "(属性、详细信息)中含有 VID_5131&PID_2007。"},
    {"NoConfiguration", Problem::NoConfiguration, "",
     "- Only interfaces the search passes over (the reader's keyboard) are present; its configuration interface is "
     "missing. Remedy: replug the reader; if it stays so, report it with this output.",
     "- 只有查找时跳过的接口(读卡器的键盘接口),没有配置接口。解决:重新插拔读卡器;如仍如此,请附上本输出报告问题。"},
    {"HeldByAnotherProgram", Problem::HeldByAnotherProgram, "CreateFile: (0x00000020) sharing violation",
     "- " + kPath +
         " is held by another program: Windows refuses to share it (CreateFile: (0x00000020) sharing violation) and "
         "does not say which program. Remedy: close the other programs that use the reader (another configuration "
         "tool, a till program that opened it), or replug the reader, then run ovrin-config doctor again.",
     "- " + kPath +
         " 被其他程序占用:Windows 拒绝共享该设备(CreateFile: (0x00000020) sharing violation),且不说明是哪个程序。"
         "解决:关闭使用读卡器的其他程序(其他配置工具、打开了它的收银程序),或重新插拔读卡器,然后再次运行 ovrin-config "
         "doctor。"},
    {"AccessDenied", Problem::AccessDeniedByWindows, "CreateFile: (0x00000005) Access is denied.",
     "- " + kPath +
         ": Windows denies access (CreateFile: (0x00000005) Access is denied.). Remedy: in Device Manager, the "
         "reader's entry under Human Interface Devices must use Windows' own driver (USB Input Device); if another "
         "driver or a device-control policy of the administrator keeps it, ask the administrator to allow "
         "VID_5131&PID_2007.",
     "- " + kPath +
         ":Windows 拒绝访问(CreateFile: (0x00000005) Access is denied.)。解决:在设备管理器的“人体学输入设备”下,"
         "读卡器应使用 Windows 自带的驱动(USB 输入设备);如被其他驱动或管理员的设备控制策略占用,请管理员允许 "
         "VID_5131&PID_2007。"},
    {"NotWorking", Problem::NotWorking, "CreateFile: (0x0000001F) A device attached to the system is not functioning.",
     "- " + kPath +
         " is present but not working (CreateFile: (0x0000001F) A device attached to the system is not "
         "functioning.). Remedy: replug the reader into another port; if Device Manager shows it with a warning sign "
         "under Human Interface Devices, uninstall that device there and replug the reader.",
     "- " + kPath +
         " 存在但无法工作(CreateFile: (0x0000001F) A device attached to the system is not functioning.)。解决:"
         "将读卡器插到另一个端口;如设备管理器的“人体学输入设备”下显示警告标志,请在那里卸载该设备,然后重新插拔读卡器。"},
};

class WindowsFinding : public ::testing::TestWithParam<WindowsCase> {};

TEST_P(WindowsFinding, NamesTheCauseAndTheRemedy)
{
    DoctorReport report;
    report.windows = true;
    // The verdict has to suit the problem: no reader at all is Absent, and in the other cases
    // something is present that cannot be used.
    report.verdict = GetParam().problem == Problem::NoReader ? DoctorVerdict::Absent : DoctorVerdict::Unusable;
    // A path is given just for the problems that concern one node. For NoReader and
    // NoConfiguration it stays empty, as their expected texts have no place for it.
    const bool aboutNode = GetParam().problem != Problem::NoReader && GetParam().problem != Problem::NoConfiguration;
    report.problems.push_back({GetParam().problem, aboutNode ? kPath : "", GetParam().detail});
    // The report holds a single problem, so the first line that starts with "- " is the finding
    // under test.
    EXPECT_EQ(LineWith(DoctorText(report, Language::English), "- "), GetParam().english);
    EXPECT_EQ(LineWith(DoctorText(report, Language::Chinese), "- "), GetParam().chinese);
    // No udev on Windows: no rule line.
    EXPECT_EQ(DoctorText(report, Language::English).find("udev"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsFinding, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ovrin::cli
