// SPDX-License-Identifier: MIT
#include "reader/hid/linux/LinuxProbe.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "reader/hid/linux/NodeRole.h"

namespace ovrin {

namespace {

namespace fs = std::filesystem;

// Far more than any rules file or udev record; a bound for a mistaken one.
constexpr std::size_t kMaxTextFile = 1 << 20;
// Linux limits an attribute value to 64 KiB, so a buffer of this size holds whatever getxattr can
// return.
constexpr std::size_t kMaxAclBytes = std::size_t{64} * 1024;

// POSIX ACL attribute layout: a 4-byte version (2), then 8-byte entries: tag, permissions, id.
constexpr std::uint32_t kAclVersion = 2;
// Tag of an entry for one named user; its id field holds the user ID.
constexpr std::uint16_t kAclUser = 0x02;
// Tag of the entry that caps what named users and groups are given.
constexpr std::uint16_t kAclMask = 0x10;
constexpr std::uint16_t kReadWrite = 0x4 | 0x2;

// Assembles a little-endian number, the attribute's byte order on every machine. The caller keeps
// at + count within the bytes and count at 4 or less.
std::uint32_t Le(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value |= std::uint32_t{bytes[at + i]} << (8 * i);
    return value;
}

// Text beyond kMaxTextFile is cut off without an error. A shorter file makes the read set eof and
// fail but not bad, so only bad counts as a failure and gcount gives the real length.
std::optional<std::string> ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(kMaxTextFile, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// Maps byte to byte, so an offset found in the result also fits the original text; RoleHelperOf
// relies on that. The unsigned char parameter keeps bytes above 0x7F from reaching tolower as
// negative values, which it does not accept.
std::string Lower(std::string_view text)
{
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string UserNameOf(uid_t uid)
{
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    // The name lies in buffer, so it is copied into the returned string before buffer goes away.
    // An unknown user, or an entry too large for the buffer, is given as its number instead.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) return found->pw_name;
    return std::to_string(uid);
}

std::string GroupNameOf(gid_t gid)
{
    std::array<char, 4096> buffer{};
    group entry{};
    group* found = nullptr;
    if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) return found->gr_name;
    return std::to_string(gid);
}

// "hidraw3" from "/dev/hidraw3"; empty for anything else.
std::string HidrawNode(const std::string& path)
{
    constexpr std::string_view kDev = "/dev/hidraw";
    // A bare "/dev/hidraw" has no number and is refused. With the digit test below, nothing such
    // as "/dev/hidraw3/x" gets into the sysfs path that Node builds from the result.
    if (!path.starts_with(kDev) || path.size() == kDev.size()) return {};
    if (!std::all_of(path.begin() + static_cast<std::ptrdiff_t>(kDev.size()), path.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return {};
    }
    return path.substr(std::string_view("/dev/").size());
}

}  // namespace

LinuxProbeCalls SystemLinuxProbeCalls()
{
    LinuxProbeCalls calls;
    // access checks with the real user ID, the same one that userId gives, so both answers concern
    // one user.
    calls.accessError = [](const std::string& path) { return ::access(path.c_str(), R_OK | W_OK) == 0 ? 0 : errno; };
    calls.accessAcl = [](const std::string& path) -> std::expected<std::vector<std::uint8_t>, int> {
        std::vector<std::uint8_t> bytes(kMaxAclBytes);
        const ssize_t got = ::getxattr(path.c_str(), "system.posix_acl_access", bytes.data(), bytes.size());
        if (got < 0) return std::unexpected(errno);
        bytes.resize(static_cast<std::size_t>(got));
        return bytes;
    };
    calls.userId = [] { return static_cast<unsigned>(::getuid()); };
    return calls;
}

std::optional<bool> AclGivesUserReadWrite(std::span<const std::uint8_t> xattr, unsigned uid)
{
    // After the version the size must be a whole number of entries: 4 + 5 * 8 = 44 bytes hold
    // five. A version alone is an ACL without entries and gives false, not nullopt.
    if (xattr.size() < 4 || (xattr.size() - 4) % 8 != 0 || Le(xattr, 0, 4) != kAclVersion) return std::nullopt;
    bool user = false;
    // Without a mask entry nothing is capped.
    bool maskAllows = true;
    for (std::size_t at = 4; at < xattr.size(); at += 8) {
        const auto tag = static_cast<std::uint16_t>(Le(xattr, at, 2));
        const auto perm = static_cast<std::uint16_t>(Le(xattr, at + 2, 2));
        const std::uint32_t id = Le(xattr, at + 4, 4);
        if (tag == kAclUser && id == uid && (perm & kReadWrite) == kReadWrite) user = true;
        if (tag == kAclMask && (perm & kReadWrite) != kReadWrite) maskAllows = false;
    }
    // Decided only after the loop, because both entries count: permissions 6 for the user under a
    // mask of 4 leave just reading, so the answer is false.
    return user && maskAllows;
}

bool UdevRecordHasTag(std::string_view record, std::string_view tag)
{
    // G: lines are the tags ever set, Q: the current ones (systemd 247 and later).
    std::size_t start = 0;
    while (start < record.size()) {
        // find gives npos on a last line without a newline; min turns that into the end of the
        // text, and start then ends the loop.
        const std::size_t end = std::min(record.find('\n', start), record.size());
        const std::string_view line = record.substr(start, end - start);
        // The rest of the line must equal the tag, so "G:uaccess2" does not match "uaccess".
        if ((line.starts_with("G:") || line.starts_with("Q:")) && line.substr(2) == tag) return true;
        start = end + 1;
    }
    return false;
}

std::string RoleHelperOf(std::string_view rules)
{
    constexpr std::string_view kImport = "import{program}=\"";
    std::size_t start = 0;
    while (start < rules.size()) {
        const std::size_t end = std::min(rules.find('\n', start), rules.size());
        const std::string_view line = rules.substr(start, end - start);
        start = end + 1;
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // Searched in lower case so that IMPORT matches, but the path is cut from the original
        // line, whose case must be kept.
        const std::size_t at = Lower(line).find(kImport);
        if (at == std::string::npos) continue;
        const std::string_view program = line.substr(at + kImport.size());
        // The path ends at the first space or closing quote, which drops the helper's arguments:
        // from "/usr/lib/udev/ovrin-reader-role %S%p" only the part before the space stays.
        const std::string_view path = program.substr(0, program.find_first_of(" \""));
        // Another program's import does not end the search; the following lines are still looked
        // at.
        if (path.ends_with(kRoleHelperName)) return std::string(path);
    }
    return {};
}

std::optional<std::string> UdevRecordProperty(std::string_view record, std::string_view name)
{
    const std::string prefix = "E:" + std::string(name) + "=";
    std::size_t start = 0;
    while (start < record.size()) {
        const std::size_t end = std::min(record.find('\n', start), record.size());
        const std::string_view line = record.substr(start, end - start);
        // The first matching line wins. An empty value gives "" and not nullopt, so GrantOf can
        // tell a property that is set from one that is absent.
        if (line.starts_with(prefix)) return std::string(line.substr(prefix.size()));
        start = end + 1;
    }
    return std::nullopt;
}

bool RulesNameTheReader(std::string_view rules)
{
    std::size_t start = 0;
    while (start < rules.size()) {
        const std::size_t end = std::min(rules.find('\n', start), rules.size());
        const std::string line = Lower(rules.substr(start, end - start));
        start = end + 1;
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // Both values must stand on the same line, and their quotes are part of the match, so a
        // longer number that contains one of them does not count.
        if (line.find("\"5131\"") != std::string::npos && line.find("\"2007\"") != std::string::npos) return true;
    }
    return false;
}

LinuxProbe::LinuxProbe(std::string root, std::string installRules, LinuxProbeCalls calls)
    : m_root(std::move(root)), m_installRules(std::move(installRules)), m_calls(std::move(calls))
{
    while (m_root.size() > 1 && m_root.back() == '/') m_root.pop_back();
    // Every path is built as m_root plus an absolute path, so "/" becomes empty to avoid a double
    // slash, and "/tmp/tree/" has already lost its last one.
    if (m_root == "/") m_root.clear();
}

NodeFacts LinuxProbe::Node(const std::string& path)
{
    NodeFacts facts;
    const std::string node = HidrawNode(path);
    if (node.empty()) {
        facts.note = "not a hidraw node";
        return facts;
    }
    // Set before stat, so a missing node is reported as known but not existing, unlike a path that
    // is no hidraw node.
    facts.known = true;
    const std::string devNode = m_root + path;
    struct stat status {};
    if (::stat(devNode.c_str(), &status) != 0) {
        facts.note = std::string("stat: ") + std::strerror(errno);
        return facts;
    }
    facts.exists = true;
    facts.owner = UserNameOf(status.st_uid);
    facts.group = GroupNameOf(status.st_gid);
    // Drops the file type bits: 020660 for a character device becomes 0660.
    facts.mode = status.st_mode & 07777U;
    facts.accessError = m_calls.accessError(devNode);

    // ENODATA is a definite no. After another error, or with bytes that are not an ACL, userAcl
    // stays without a value, meaning unknown.
    const auto acl = m_calls.accessAcl(devNode);
    if (acl) {
        facts.userAcl = AclGivesUserReadWrite(*acl, m_calls.userId());
    } else if (acl.error() == ENODATA) {
        facts.userAcl = false;
    }

    // The device number leads to udev's record of the node.
    std::optional<std::string> record;
    const auto number = ReadText(m_root + "/sys/class/hidraw/" + node + "/dev");
    if (number) {
        std::string majorMinor = *number;
        // The sysfs file ends in a newline that must not get into the record's name: "240:3\n"
        // leads to /run/udev/data/c240:3.
        while (!majorMinor.empty() && std::isspace(static_cast<unsigned char>(majorMinor.back())) != 0) {
            majorMinor.pop_back();
        }
        record = ReadText(m_root + "/run/udev/data/c" + majorMinor);
        if (record) {
            // uaccess has three outcomes: the record decides when there is one, the folder without
            // a record means false, and with neither it stays unknown.
            facts.uaccess = UdevRecordHasTag(*record, "uaccess");
        } else if (fs::is_directory(m_root + "/run/udev/data")) {
            facts.uaccess = false;  // udev runs but keeps nothing for the node
        }
    }
    // Must come last, because it decides by facts.uaccess.
    GrantOf(facts, node, record);
    return facts;
}

void LinuxProbe::GrantOf(NodeFacts& facts, const std::string& node, const std::optional<std::string>& record)
{
    // The role as the helper tells it, from the same sysfs file udev hands it.
    const auto role = RoleOfSysfsNode(m_root + "/sys/class/hidraw/" + node);
    if (!role) {
        facts.grant = Grant::NoRole;
        facts.grantNote = role.error();
        return;
    }
    facts.role = RoleName(*role);
    if (*role != InterfaceRole::Configuration) {
        // Comparing with true treats an unknown uaccess like a missing one. Only the configuration
        // interface goes on to the search for a cause below.
        facts.grant = facts.uaccess == true ? Grant::GrantedHeld : Grant::LeftToSystem;
        return;
    }
    if (facts.uaccess == true) {
        facts.grant = Grant::Granted;
        return;
    }
    // The folders are searched once per probe and the result is kept for later nodes, so rules
    // changed in between are not noticed.
    if (!m_rules) m_rules = Rules();
    // Takes the first rule in folder order that udev reads; a file found only in the install
    // folder does not count as present.
    const auto rule = std::ranges::find_if(m_rules->found, &RuleFile::readByUdev);
    if (rule == m_rules->found.end()) {
        facts.grant = Grant::RuleMissing;
        return;
    }
    facts.grantNote = rule->helper;
    if (rule->helper.empty()) {  // an older rule, which tags every node without asking a helper
        facts.grant = Grant::NotApplied;
        return;
    }
    std::error_code error;
    // The helper's path comes from the rule as an absolute one, so it is looked up under m_root. A
    // file that does not exist ends up as not runnable.
    const auto status = fs::status(m_root + rule->helper, error);
    const bool runnable = !error && fs::is_regular_file(status) &&
                          (status.permissions() & fs::perms::owner_exec) != fs::perms::none;
    if (!runnable) {
        facts.grant = Grant::HelperMissing;
    } else if (record && !UdevRecordProperty(*record, kRoleProperty)) {
        facts.grant = Grant::HelperFailed;
    } else {
        facts.grant = Grant::NotApplied;
    }
}

RuleSearch LinuxProbe::Rules()
{
    RuleSearch search;
    std::vector<std::pair<std::string, bool>> folders;
    for (const std::string_view folder : kUdevRuleFolders) folders.emplace_back(folder, true);
    // An install folder that udev reads anyway is already in the list; adding it again would list
    // it twice in searched.
    if (!m_installRules.empty() && std::ranges::find(kUdevRuleFolders, m_installRules) == std::end(kUdevRuleFolders)) {
        folders.emplace_back(m_installRules, false);
    }
    std::vector<fs::path> seen;  // /lib is /usr/lib on a merged system
    for (const auto& [folder, readByUdev] : folders) {
        search.searched.push_back(folder);
        std::error_code error;
        std::vector<fs::path> files;
        // A folder that does not exist sets error and gives an empty range, so it still counts as
        // searched but adds no files.
        for (const auto& entry : fs::directory_iterator(m_root + folder, error)) {
            if (entry.path().extension() == ".rules") files.push_back(entry.path());
        }
        // Directory order is unspecified; sorting makes the result, and the rule GrantOf picks,
        // the same on each run.
        std::ranges::sort(files);
        for (const fs::path& file : files) {
            const fs::path real = fs::canonical(file, error);
            // A file reached by a second path is skipped, so the first folder's name for it is
            // kept. As the install folder comes last, a file that udev also reads stays marked as
            // read by udev. If the real path cannot be found, the file is still read.
            if (!error && std::ranges::find(seen, real) != seen.end()) continue;
            if (!error) seen.push_back(real);
            const auto text = ReadText(file);
            if (!text || !RulesNameTheReader(*text)) continue;
            // The path is given without m_root, as udev would see it.
            search.found.push_back({folder + "/" + file.filename().string(), readByUdev, RoleHelperOf(*text)});
        }
    }
    return search;
}

std::string LinuxProbe::UserName()
{
    // Names the user whose access Node reports, since both use the same userId call.
    return UserNameOf(static_cast<uid_t>(m_calls.userId()));
}

}  // namespace ovrin
