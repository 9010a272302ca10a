// SPDX-License-Identifier: MIT
#include "cli/DoctorText.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "cli/ExitStatus.h"
#include "cli/VisibleText.h"

namespace ovrin::cli {

namespace {

using nlohmann::json;

// Turns a finished DoctorReport into three things: lines for a person, a JSON object and an exit
// status. Texts are kept as English and Chinese pairs; Pick takes one side and Fill puts paths,
// users and details into its placeholders. The text form sends the nodes through NodeText, then
// adds the rules, the verdict and the problems. The JSON form walks the same data itself, but
// shares ProblemLine with the text form, so a problem reads alike in both. Both forms read the
// first collection of a node, so a node must come with at least one.
struct Bilingual {
    std::string_view english;
    std::string_view chinese;
};

// Whatever is not English gets the Chinese side. The result is a copy, so Fill and the callers can
// change it while the constant tables stay as they are.
std::string Pick(const Bilingual& text, Language language)
{
    return std::string(language == Language::English ? text.english : text.chinese);
}

// Placeholders: %p the node's path, %u the user, %d the platform's detail, %f a folder.
std::string Fill(std::string text, std::string_view key, std::string_view value)
{
    // The search goes on behind the inserted value, not at its start. A value that contains the
    // key itself is therefore not expanded again, and the loop ends. The key must not be empty, as
    // an empty one would match at each position.
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
    return text;
}

// The id is the word that DoctorJson prints. It is the same in both languages, so a script can
// match on it while the sentences are reworded or translated.
struct ProblemText {
    Problem problem;
    std::string_view id;
    Bilingual text;
};

// The package installs the rule itself, so a package user reinstalls it; only a source tree has
// packaging/70-ovrin-reader.rules, and the text says so.
constexpr std::string_view kRuleSteps =
    "sudo apt-get install --reinstall ovrin-setup puts it in /usr/lib/udev/rules.d; in a source tree, sudo "
    "install -m 644 packaging/70-ovrin-reader.rules /etc/udev/rules.d/; then sudo udevadm control "
    "--reload-rules && sudo udevadm trigger";

// One line each: what is wrong, then what to do about it.
const std::array<ProblemText, 14> kProblems = {{
    {Problem::NoReader,
     "no-reader",
     {"No reader 5131:2007 is present. Remedy: plug it in; lsusb -d 5131:2007 shows whether it is on the bus, "
      "dmesg whether the kernel took it as a HID device.",
      "没有找到读卡器 5131:2007。解决:插上读卡器;lsusb -d 5131:2007 可查看它是否在总线上,dmesg "
      "可查看内核是否将其识别为 HID 设备。"}},
    {Problem::NoConfiguration,
     "no-configuration-interface",
     {"Only interfaces the search passes over (the reader's keyboard) are present; its configuration interface is "
      "missing. Remedy: replug the reader; if it stays so, report it with this output.",
      "只有查找时跳过的接口(读卡器的键盘接口),没有配置接口。解决:重新插拔读卡器;如仍如此,请附上本输出报告问题。"}},
    {Problem::RuleMissing,
     "rule-missing",
     {"%p: permission denied, and no udev rule for 5131:2007 is installed. Remedy: install the rule: %r.",
      "%p:无权打开,且没有安装 5131:2007 的 udev 规则。解决:安装规则:%r。"}},
    {Problem::RuleNotRead,
     "rule-not-read",
     {"%p: permission denied; the rule is installed only in %f, which udev does not read. Remedy: sudo install -m "
      "644 %f/70-ovrin-reader.rules /etc/udev/rules.d/ && sudo udevadm control --reload-rules && sudo udevadm trigger.",
      "%p:无权打开;规则只安装在 udev 不读取的 %f 中。解决:sudo install -m 644 %f/70-ovrin-reader.rules "
      "/etc/udev/rules.d/ && sudo udevadm control --reload-rules && sudo udevadm trigger。"}},
    {Problem::RuleNotApplied,
     "rule-not-applied",
     {"%p: permission denied; a rule is installed but udev has not applied it to the node. Remedy: sudo udevadm "
      "control --reload-rules && sudo udevadm trigger, or replug the reader.",
      "%p:无权打开;规则已安装,但 udev 尚未将其应用到该设备节点。解决:sudo udevadm control --reload-rules && sudo "
      "udevadm trigger,或重新插拔读卡器。"}},
    {Problem::HelperMissing,
     "helper-missing",
     {"%p: permission denied; the udev rule is installed, but the helper it runs to tell the node's role (%h) is "
      "missing, so it grants nothing. Remedy: reinstall the package (sudo apt-get install --reinstall ovrin-setup), "
      "or from a source tree sudo cmake --install with the same prefix as the rule; then replug the reader.",
      "%p:无权打开;udev 规则已安装,但它用来判断节点用途的辅助程序(%h)不存在,因此规则不授予任何权限。解决:重新安装软件包"
      "(sudo apt-get install --reinstall ovrin-setup),或在源码树中以与规则相同的前缀执行 sudo cmake "
      "--install;然后重新插拔读卡器。"}},
    {Problem::NoAccessEntry,
     "no-access-entry",
     {"%p: permission denied; udev tagged the node, but it holds no access-control entry for %u: this is not the "
      "active session at the machine. Remedy: log out and in again at the machine itself; over ssh or for a "
      "service, use a group rule (README, Running without root).",
      "%p:无权打开;udev 已标记该节点,但其中没有 %u "
      "的访问控制项:当前会话不是本机的活动会话。解决:在本机上注销并重新登录;"
      "通过 ssh 或服务使用时,请改用组规则(见 README 的 Running without root)。"}},
    {Problem::AccessDenied,
     "access-denied",
     {"%p: permission denied (%d). Remedy: compare getfacl %p and the node's group with your user and groups "
      "(README, Running without root).",
      "%p:无权打开(%d)。解决:用 getfacl %p 查看该节点的访问控制项和组,与您的用户和组对照(见 README 的 Running without "
      "root)。"}},
    {Problem::CannotOpen,
     "cannot-open",
     {"%p cannot be opened: %d. Remedy: replug the reader and close other programs that hold it.",
      "无法打开 %p:%d。解决:重新插拔读卡器,并关闭占用它的其他程序。"}},
    {Problem::HeldByAnotherProgram,
     "held-by-another-program",
     {"%p is held by another program: Windows refuses to share it (%d) and does not say which program. Remedy: "
      "close the other programs that use the reader (another configuration tool, a till program that opened it), "
      "or replug the reader, then run ovrin-config doctor again.",
      "%p 被其他程序占用:Windows 拒绝共享该设备(%d),且不说明是哪个程序。解决:关闭使用读卡器的其他程序(其他配置工具、"
      "打开了它的收银程序),或重新插拔读卡器,然后再次运行 ovrin-config doctor。"}},
    {Problem::AccessDeniedByWindows,
     "access-denied-windows",
     {"%p: Windows denies access (%d). Remedy: in Device Manager, the reader's entry under Human Interface Devices "
      "must use Windows' own driver (USB Input Device); if another driver or a device-control policy of the "
      "administrator keeps it, ask the administrator to allow VID_5131&PID_2007.",
      "%p:Windows 拒绝访问(%d)。解决:在设备管理器的“人体学输入设备”下,读卡器应使用 Windows 自带的驱动(USB "
      "输入设备);如被其他驱动或管理员的设备控制策略占用,请管理员允许 VID_5131&PID_2007。"}},
    {Problem::NotWorking,
     "not-working",
     {"%p is present but not working (%d). Remedy: replug the reader into another port; if Device Manager shows it "
      "with a warning sign under Human Interface Devices, uninstall that device there and replug the reader.",
      "%p 存在但无法工作(%d)。解决:将读卡器插到另一个端口;如设备管理器的“人体学输入设备”下显示警告标志,"
      "请在那里卸载该设备,然后重新插拔读卡器。"}},
    {Problem::NoLengths,
     "no-lengths",
     {"The report lengths of %p cannot be had: %d. Remedy: replug the reader; if it stays so, report it with this "
      "output.",
      "无法取得 %p 的报告长度:%d。解决:重新插拔读卡器;如仍如此,请附上本输出报告问题。"}},
    {Problem::ReportsTooShort,
     "reports-too-short",
     {"The reports of %p are too short for the reader's commands (%d). Remedy: report it with this output; this "
      "interface is not a configuration interface the program knows.",
      "%p 的报告太短,无法容纳读卡器的命令(%d)。解决:请附上本输出报告问题;该接口不是本程序认识的配置接口。"}},
}};

// Windows has no lsusb or dmesg: Device Manager tells whether the reader is there.
constexpr Bilingual kNoReaderOnWindows{
    "No reader 5131:2007 is present. Remedy: plug it in; Device Manager shows it under Human Interface Devices as "
    "USB Input Device, with VID_5131&PID_2007 among its hardware IDs (Properties, Details).",
    "没有找到读卡器 5131:2007。解决:插上读卡器;设备管理器的“人体学输入设备”下应显示“USB 输入设备”,其硬件 ID "
    "(属性、详细信息)中含有 VID_5131&PID_2007。"};

// Entries are found by their problem field, so the order of the table does not matter, except that
// its first entry also serves a problem without an entry of its own. The reference points into a
// constant table with static lifetime, so callers may keep it.
const ProblemText& TextOf(Problem problem)
{
    for (const ProblemText& entry : kProblems) {
        if (entry.problem == problem) return entry;
    }
    return kProblems.front();
}

// Builds the sentence by running each placeholder over the text, whether the text has it or not; a
// Fill without a match changes nothing. A new placeholder in the table therefore needs a Fill
// here, or it is printed as it stands.
std::string ProblemLine(const DoctorReport& report, const Finding& finding, Language language)
{
    // Only the sentence differs on Windows, where the usual remedy names lsusb and dmesg. The id
    // in the JSON still comes from the table, so it stays no-reader on both platforms.
    std::string text = report.windows && finding.problem == Problem::NoReader ? Pick(kNoReaderOnWindows, language)
                                                                               : Pick(TextOf(finding.problem).text, language);
    std::string folder;
    for (const RuleFile& rule : report.rules.found) {
        // Cuts the file name off: /a/b/x.rules gives /a/b. Where several rules lie in folders udev
        // does not read, the last one found is named. With no such rule the folder stays empty.
        if (!rule.readByUdev) folder = rule.path.substr(0, rule.path.rfind('/'));
    }
    text = Fill(text, "%r", kRuleSteps);
    text = Fill(text, "%f", folder);
    text = Fill(text, "%p", finding.path);
    text = Fill(text, "%u", report.user);
    std::string helper;
    for (const RuleFile& rule : report.rules.found) {
        // Here the first match wins: the helper of the first rule that udev reads and that names
        // one. A rule in an unread folder cannot be what udev ran, so its helper is not
        // considered.
        if (rule.readByUdev && helper.empty()) helper = rule.helper;
    }
    text = Fill(text, "%h", helper.empty() ? "-" : helper);
    // The detail goes in last because it is free text from elsewhere: a %p or %u that happens to
    // stand in it is then printed as it is and not replaced. An empty detail becomes a dash, so
    // the sentence does not end up with empty brackets.
    return Fill(text, "%d", finding.detail.empty() ? "-" : finding.detail);
}

// The mask keeps the value to 16 bits, so the output is four digits and fits the buffer with its
// end mark: 6 gives 0006 and 0xff00 gives ff00.
std::string Hex4(unsigned value)
{
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%04x", value & 0xFFFFU);
    return text.data();
}

// The mask drops the file type bits and keeps the permission bits with setuid, setgid and sticky.
// A character device with mode 020660 comes out as 0660, the form that chmod takes.
std::string Octal(unsigned mode)
{
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%04o", mode & 07777U);
    return text.data();
}

// An empty optional means the question could not be answered, which must not read as a no: a
// missing access-control entry is a finding, an unknown one is not.
std::string YesNo(std::optional<bool> value, Language language)
{
    if (!value) return Pick({"cannot tell", "无法判断"}, language);
    return *value ? Pick({"yes", "是"}, language) : Pick({"no", "否"}, language);
}

// Two answers exist for a configuration interface, because a machine may have more than one and
// the search takes the selected one. A reader of the output can then see which of them the other
// commands would use.
std::string RoleText(const InterfaceReport& c, Language language)
{
    switch (c.role) {
        case InterfaceRole::Configuration:
            return c.selected ? Pick({"configuration interface, the one the search takes", "配置接口,查找时使用此接口"},
                                     language)
                              : Pick({"configuration interface", "配置接口"}, language);
        case InterfaceRole::Keyboard:
            return Pick({"keyboard, passed over", "键盘,查找时跳过"}, language);
        case InterfaceRole::Pointer:
            return Pick({"pointer, passed over", "指点设备,查找时跳过"}, language);
        case InterfaceRole::Denied:
            return Pick({"cannot be opened: permission", "无法打开:权限不足"}, language);
        case InterfaceRole::Unavailable:
            // Leaves the switch for the return below it, which also covers a value outside the
            // enumeration. The switch has no default, so a compiler can warn when a new role is
            // not handled.
            break;
    }
    return Pick({"cannot be opened: other", "无法打开:其他原因"}, language);
}

// What the udev rule did for the node, and why; nothing where the platform has no such rule.
std::string GrantText(const NodeFacts& f, Language language)
{
    // Anything but the word keyboard is shown as a pointer. The result is used only by the two
    // cases below that mention a role, so it does not matter for the others that f.role may be
    // empty there.
    const std::string role = f.role == "keyboard" ? Pick({"keyboard", "键盘"}, language)
                                                  : Pick({"pointer", "指点设备"}, language);
    switch (f.grant) {
        case Grant::NotLookedAt:
            // An empty string tells NodeText to leave the whole line out, label included.
            return {};
        case Grant::Granted:
            return Pick({"granted to the seat: the configuration interface", "已授予本机用户:配置接口"}, language);
        case Grant::LeftToSystem:
            return Fill(Pick({"left to the system's permissions: its role is %r", "按系统默认权限:其用途为%r"}, language),
                        "%r", role);
        case Grant::GrantedHeld:
            return Fill(Pick({"granted although its role is %r: an older rule grants every node of the reader; "
                              "install the current one",
                              "已授予,但其用途为%r:旧规则授予读卡器的所有节点;请安装当前规则"},
                             language),
                        "%r", role);
        case Grant::RuleMissing:
            return Pick({"not applied: no rule is installed where udev reads", "未应用:udev 读取的目录中没有规则"},
                        language);
        case Grant::HelperMissing:
            // grantNote has two uses: here it holds the helper's path, and for NoRole, at the end
            // of the function, it holds the reason why the descriptor could not be read.
            return Fill(Pick({"not applied: the rule's helper %h is missing", "未应用:规则的辅助程序 %h 不存在"},
                             language),
                        "%h", f.grantNote.empty() ? "-" : f.grantNote);
        case Grant::HelperFailed:
            return Pick({"not applied: the rule's helper gave no role for the node",
                         "未应用:规则的辅助程序没有给出该节点的用途"},
                        language);
        case Grant::NotApplied:
            return Pick({"not applied yet: udev has not run the rule for the node", "尚未应用:udev 尚未对该节点运行规则"},
                        language);
        case Grant::NoRole:
            break;
    }
    return Pick({"not applied: the node's report descriptor cannot be read (", "未应用:无法读取该节点的报告描述符("},
                language) +
           VisibleText(f.grantNote) + ")";
}

// The lengths are either a pair of numbers or an error text, and the error is shown in their
// place. With 64 and 65 the line reads: input 64, output 65.
std::string LengthsText(const InterfaceReport& c, Language language)
{
    if (!c.lengths) return Pick({"cannot be read: ", "无法读取:"}, language) + VisibleText(c.lengths.error());
    return Fill(
        Fill(Pick({"input %i, output %o", "输入 %i,输出 %o"}, language), "%i", std::to_string(c.lengths->input)), "%o",
        std::to_string(c.lengths->output));
}

// Appends one node's block to out, from what is known in general to what is specific to the
// platform. The early returns matter: when the node was not looked at or does not exist, the later
// fields hold no findings and are not printed.
void NodeText(std::string& out, const DoctorNode& node, const std::string& user, bool windows, Language language)
{
    // The collections of a node share one path and one interface number, so the first of them can
    // speak for the node here and for the report lengths below. Calling front() on an empty list
    // would be undefined behaviour.
    const auto& first = node.collections.front().info;
    // A negative interface number means that hidapi could not tell it, and is printed as a dash so
    // that it is not taken for a real number.
    out += (node.path.empty() ? Pick({"(no path)", "(无路径)"}, language) : node.path) + ": " +
           Pick({"interface ", "接口 "}, language) +
           (first.interfaceNumber < 0 ? std::string("-") : std::to_string(first.interfaceNumber)) + '\n';
    for (const InterfaceReport& c : node.collections) {
        out += "  " + Pick({"collection ", "集合 "}, language) + Hex4(c.info.usagePage) + ':' + Hex4(c.info.usage) +
               ": " + RoleText(c, language) + '\n';
    }
    for (const InterfaceReport& c : node.collections) {
        if (c.detail.empty()) continue;
        out += "  " + Pick({"open failed: ", "打开失败:"}, language) + VisibleText(c.detail) + '\n';
        break;  // the path was tried once
    }
    out += "  " + Pick({"report lengths: ", "报告长度:"}, language) + LengthsText(node.collections.front(), language) +
           '\n';
    const NodeFacts& f = node.facts;
    // Not looked at and missing are kept apart: the first says nothing about the node, the second
    // says it was looked for and is not there. The note gives the reason in both cases.
    if (!f.known) {
        out += "  " + Pick({"node: not looked at (", "设备节点:未检查("}, language) + f.note + ")\n";
        return;
    }
    if (!f.exists) {
        out += "  " + Pick({"node: missing (", "设备节点:不存在("}, language) + f.note + ")\n";
        return;
    }
    // Owner, group, mode, access-control entry and udev's tag belong to the Linux way of granting
    // access, so on Windows the block ends after the open test. The reason for a failed open comes
    // from the note here, since strerror would not know a Windows error number.
    if (windows) {
        out += "  " + Pick({"open for reading and writing, shared: ", "以共享方式读写打开:"}, language) +
               (f.accessError == 0 ? Pick({"yes", "是"}, language)
                                   : Pick({"no (", "否("}, language) + VisibleText(f.note) + ")") +
               '\n';
        return;
    }
    // The innermost Fill runs first, so owner, group and mode go in one after the other. With
    // root, plugdev and 0660 the line reads: node: present, owner root:plugdev, mode 0660.
    out += "  " +
           Fill(Fill(Fill(Pick({"node: present, owner %o:%g, mode %m", "设备节点:存在,属主 %o:%g,权限 %m"}, language),
                          "%o", f.owner),
                     "%g", f.group),
                "%m", Octal(f.mode)) +
           '\n';
    // On this path accessError is an errno value and 0 means the node could be opened, so strerror
    // is only asked when there is an error to name.
    out += "  " + Pick({"open for reading and writing: ", "可读写打开:"}, language) +
           (f.accessError == 0 ? Pick({"yes", "是"}, language)
                               : Pick({"no (", "否("}, language) + std::strerror(f.accessError) + ")") +
           '\n';
    out += "  " + Fill(Pick({"access-control entry for %u: ", "%u 的访问控制项:"}, language), "%u", user) +
           YesNo(f.userAcl, language) + '\n';
    out += "  " + Pick({"udev uaccess tag: ", "udev uaccess 标记:"}, language) + YesNo(f.uaccess, language) + '\n';
    const std::string grant = GrantText(f, language);
    if (!grant.empty()) out += "  " + Pick({"udev rule: ", "udev 规则:"}, language) + grant + '\n';
}

}  // namespace

// The verdict alone decides. Problems that are listed beside a usable reader do not change the
// status, so a script that checks for 0 learns whether the reader can be used, not whether
// everything was found in order.
int DoctorExitStatus(const DoctorReport& report)
{
    switch (report.verdict) {
        case DoctorVerdict::Usable:
            return kExitDone;
        case DoctorVerdict::Absent:
            return kExitNoReader;
        case DoctorVerdict::Unusable:
            break;
    }
    return kExitTransferFailed;
}

// Joins the parts in a fixed order: nodes, rule search, verdict, problems. Each line ends with a
// newline, the last one included, so a caller can print the result or append to it without adding
// one.
std::string DoctorText(const DoctorReport& report, Language language)
{
    std::string out;
    for (const DoctorNode& node : report.nodes) NodeText(out, node, report.user, report.windows, language);
    // Finding no rule gets a line of its own with the folders that were searched, joined by
    // commas, so that a rule put somewhere else can be recognised. On Windows there is no udev,
    // and the line would mislead.
    if (!report.windows && report.rules.found.empty()) {
        std::string folders;
        for (const std::string& folder : report.rules.searched) folders += (folders.empty() ? "" : ", ") + folder;
        out += Pick({"udev rule for 5131:2007: none in ", "5131:2007 的 udev 规则:以下目录中均没有:"}, language) +
               folders + '\n';
    }
    for (const RuleFile& rule : report.rules.found) {
        out += Pick({"udev rule for 5131:2007: ", "5131:2007 的 udev 规则:"}, language) + rule.path +
               (rule.readByUdev ? "" : Pick({" (udev does not read this folder)", "(udev 不读取此目录)"}, language)) +
               '\n';
    }
    switch (report.verdict) {
        case DoctorVerdict::Usable:
            out += Fill(Pick({"Verdict: the reader at %p is usable.", "结论:%p 上的读卡器可以使用。"}, language), "%p",
                        report.selected);
            break;
        case DoctorVerdict::Absent:
            out += Pick({"Verdict: no reader is present.", "结论:没有读卡器。"}, language);
            break;
        case DoctorVerdict::Unusable:
            out +=
                Pick({"Verdict: a reader is present but cannot be used.", "结论:读卡器已连接,但无法使用。"}, language);
            break;
    }
    // Ends the verdict line for all three cases above, whose texts carry no newline themselves.
    out += '\n';
    for (const Finding& finding : report.problems) out += "- " + ProblemLine(report, finding, language) + '\n';
    return out;
}

// Gives the facts with fixed English keys and words; the language changes only the text of each
// problem. Strings go in as they are, without VisibleText, because JSON has its own escaping and a
// script needs the real value.
json DoctorJson(const DoctorReport& report, Language language)
{
    // Starting from an array matters when there are no nodes: a default json value would be
    // written as null, this one is written as [].
    json nodes = json::array();
    for (const DoctorNode& node : report.nodes) {
        json collections = json::array();
        for (const InterfaceReport& c : node.collections) {
            collections.push_back({{"usage_page", c.info.usagePage},
                                   {"usage", c.info.usage},
                                   {"role", RoleName(c.role)},
                                   {"selected", c.selected}});
        }
        const InterfaceReport& first = node.collections.front();
        const NodeFacts& f = node.facts;
        // Keys that may have no value start as null and are filled in below. A script thus finds
        // them for each node and can tell unknown from false: exists is null when the node was not
        // looked at, and false when it is missing.
        json entry = {{"path", node.path},
                      {"interface", first.info.interfaceNumber},
                      {"product", first.info.product},
                      {"collections", collections},
                      {"input_len", nullptr},
                      {"output_len", nullptr},
                      {"exists", f.known ? json(f.exists) : json(nullptr)},
                      {"owner", nullptr},
                      {"group", nullptr},
                      {"mode", nullptr},
                      {"can_open", nullptr},
                      {"acl_user", f.userAcl ? json(*f.userAcl) : json(nullptr)},
                      {"uaccess", f.uaccess ? json(*f.uaccess) : json(nullptr)}};
        // The error key is added only when the lengths could not be read; input_len and output_len
        // then keep their null.
        if (first.lengths) {
            entry["input_len"] = first.lengths->input;
            entry["output_len"] = first.lengths->output;
        } else {
            entry["lengths_error"] = first.lengths.error();
        }
        // These fields are findings about an existing node. Without this check a missing node
        // would show can_open as true or false, although no open could be tried.
        if (f.exists) {
            entry["owner"] = f.owner;
            entry["group"] = f.group;
            entry["mode"] = Octal(f.mode);
            entry["can_open"] = f.accessError == 0;
        }
        if (!f.note.empty()) entry["note"] = f.note;
        // The names are picked by the enumerator's number, so they must stand in the order in
        // which Grant declares its values. A value added there needs a name here at the same
        // position; a number past the end makes at() throw std::out_of_range.
        constexpr std::array<std::string_view, 9> kGrants = {"not-looked-at", "granted",        "left-to-system",
                                                             "granted-held",  "rule-missing",   "helper-missing",
                                                             "helper-failed", "not-applied",    "no-role"};
        entry["grant"] = kGrants.at(static_cast<std::size_t>(f.grant));
        if (!f.role.empty()) entry["grant_role"] = f.role;
        nodes.push_back(std::move(entry));
    }
    json rules = json::array();
    for (const RuleFile& rule : report.rules.found)
        rules.push_back({{"path", rule.path},
                         {"read_by_udev", rule.readByUdev},
                         {"helper", rule.helper.empty() ? json(nullptr) : json(rule.helper)}});
    json problems = json::array();
    for (const Finding& finding : report.problems) {
        // Carries the id for scripts and the finished sentence for people. The raw path and detail
        // are given too, so nobody has to cut them out of the sentence.
        problems.push_back({{"problem", TextOf(finding.problem).id},
                            {"path", finding.path},
                            {"detail", finding.detail},
                            {"text", ProblemLine(report, finding, language)}});
    }
    // Indexed by number like the grant names above, so the order has to follow DoctorVerdict.
    constexpr std::array<std::string_view, 3> kVerdicts = {"usable", "absent", "unusable"};
    return {{"user", report.user},
            {"nodes", nodes},
            {"rules", rules},
            {"rules_searched", report.rules.searched},
            {"verdict", kVerdicts.at(static_cast<std::size_t>(report.verdict))},
            {"selected", report.selected.empty() ? json(nullptr) : json(report.selected)},
            {"problems", problems}};
}

}  // namespace ovrin::cli
