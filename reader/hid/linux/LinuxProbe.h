// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reader/Doctor.h"

namespace ovrin {

// The calls the Linux probe makes that a test cannot steer through files alone. Paths are
// already under the probe's root.
struct LinuxProbeCalls {
    // access(2) for reading and writing: 0, or the errno value it failed with.
    std::function<int(const std::string& path)> accessError;
    // The node's POSIX access ACL (the system.posix_acl_access attribute), or the errno value:
    // ENODATA when it has none.
    std::function<std::expected<std::vector<std::uint8_t>, int>(const std::string& path)> accessAcl;
    std::function<unsigned()> userId;
};

LinuxProbeCalls SystemLinuxProbeCalls();

// Whether a POSIX ACL, as the kernel stores it in the attribute, gives this user read and write
// through an entry of its own (as systemd-logind adds for uaccess), the mask permitting;
// nullopt when the bytes are not an ACL.
std::optional<bool> AclGivesUserReadWrite(std::span<const std::uint8_t> xattr, unsigned uid);

// Whether a udev database record (/run/udev/data/c<major>:<minor>) carries the tag.
bool UdevRecordHasTag(std::string_view record, std::string_view tag);

// The role helper a rules file runs (IMPORT{program}="/usr/lib/udev/ovrin-reader-role %S%p"); empty
// where it runs none, as an older rule that grants every node of the reader.
std::string RoleHelperOf(std::string_view rules);

// A property of a udev database record (its E: lines), when the record has it.
std::optional<std::string> UdevRecordProperty(std::string_view record, std::string_view name);

// Whether a rules file names the reader's vendor and product on a line that is not a comment.
bool RulesNameTheReader(std::string_view rules);

// The folders udev reads its rules from, in the order it ranks them.
inline constexpr std::string_view kUdevRuleFolders[] = {
    "/etc/udev/rules.d",     "/run/udev/rules.d", "/usr/local/lib/udev/rules.d",
    "/usr/lib/udev/rules.d", "/lib/udev/rules.d",
};

// Looks at hidraw nodes, sysfs, udev's database and its rule folders, all under root (a test
// gives a fixture tree). installRules is where this build installs its rule.
class LinuxProbe final : public SystemProbe {
public:
    LinuxProbe(std::string root, std::string installRules, LinuxProbeCalls calls);

    NodeFacts Node(const std::string& path) override;
    RuleSearch Rules() override;
    std::string UserName() override;

private:
    // What the rule did for a node whose udev record (if any) is given.
    void GrantOf(NodeFacts& facts, const std::string& node, const std::optional<std::string>& record);

    std::string m_root;
    std::optional<RuleSearch> m_rules;
    std::string m_installRules;
    LinuxProbeCalls m_calls;
};

}  // namespace ovrin
