// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reader/HidTransport.h"
#include "reader/Interfaces.h"

namespace ovrin {

enum class DoctorVerdict : std::uint8_t { Usable, Absent, Unusable };

// Each problem doctor can name; each has one remedy.
enum class Problem : std::uint8_t {
    NoReader,         // nothing with the reader's vendor and product is present
    NoConfiguration,  // only interfaces the search passes over (its keyboard) are present
    RuleMissing,      // access denied and no rule for the reader is installed
    RuleNotRead,      // a rule is installed only where udev does not look
    RuleNotApplied,   // a rule is installed but the node is not tagged: udev has not run it
    HelperMissing,    // a rule is installed, but the helper it runs is not there: nothing is granted
    NoAccessEntry,    // tagged, but no access-control entry for this user: not the active session
    AccessDenied,     // denied for another reason
    CannotOpen,       // cannot be opened for a reason other than permission
    NoLengths,        // the report descriptor cannot be had or read
    ReportsTooShort,  // the reports cannot hold the command frame or a reply
    // Windows' own causes of a refused open.
    HeldByAnotherProgram,  // a sharing violation: another program has the device open
    AccessDeniedByWindows,  // access denied: a policy or another driver keeps it
    NotWorking,             // the device is there but does not work: driver, or unplugged half-way
};

// What the udev rule did for one node: whether the seat was granted it and why.
enum class Grant : std::uint8_t {
    NotLookedAt,    // the platform has no such rule, or the node could not be looked at
    Granted,        // the configuration interface, tagged uaccess
    LeftToSystem,   // a keyboard or pointer node: the rule leaves it to the system's permissions
    GrantedHeld,    // a keyboard or pointer node tagged all the same: an older rule that grants every node
    RuleMissing,    // the configuration interface, not tagged: no rule udev reads
    HelperMissing,  // the configuration interface, not tagged: the helper the rule runs is not there
    HelperFailed,   // the configuration interface, not tagged: the helper gave no role for it
    NotApplied,     // the configuration interface, not tagged, the rule and helper in place: not run yet
    NoRole,         // the node's report descriptor cannot be read, so it has no role and no grant
};

// What the platform tells about one device node: whether it is there, who may open it and why.
struct NodeFacts {
    bool known = false;  // the platform could look at the node at all
    std::string note;    // why not, when it could not
    bool exists = false;
    std::string owner;  // user and group names, or their numbers where there is no name
    std::string group;
    unsigned mode = 0;            // permission bits, e.g. 0660
    int accessError = 0;          // 0: this user may open it for reading and writing; else the errno
    std::optional<bool> userAcl;  // an access-control entry gives this user read and write
    std::optional<bool> uaccess;  // udev tagged the node uaccess (the rule took)
    Grant grant = Grant::NotLookedAt;
    std::string role;        // the node's role as the helper tells it, when it can
    std::string grantNote;   // the helper's path, or why there is no role
    // The platform's own cause of a refused open, where it tells one (Windows: sharing
    // violation, access denied, device not working); it stands in for the rule search.
    std::optional<Problem> refusal;
};

// A udev rule file that names the reader.
struct RuleFile {
    std::string path;
    bool readByUdev = true;  // false: in the install prefix, a folder udev does not read
    std::string helper;      // the program the rule runs to tell a node's role; empty: none
};

struct RuleSearch {
    std::vector<std::string> searched;  // the folders looked in, in order
    std::vector<RuleFile> found;
};

// Looks at the platform around the reader without touching the reader itself.
class SystemProbe {
public:
    virtual ~SystemProbe() = default;
    virtual NodeFacts Node(const std::string& path) = 0;
    virtual RuleSearch Rules() = 0;
    virtual std::string UserName() = 0;
    // Windows: no udev, and remedies of Windows' own.
    virtual bool OnWindows() const { return false; }
};

// Looks at nothing: for a platform without a probe of its own, or a face that gives none, doctor
// still tells what the interfaces show.
class NullProbe final : public SystemProbe {
public:
    NodeFacts Node(const std::string& path) override;
    RuleSearch Rules() override { return {}; }
    std::string UserName() override { return {}; }
};

struct Finding {
    Problem problem;
    std::string path;    // the node it is about; empty for the whole system
    std::string detail;  // the platform's words, may be empty
};

// One device node, with the listed collections it carries.
struct DoctorNode {
    std::string path;
    std::vector<InterfaceReport> collections;
    NodeFacts facts;
};

struct DoctorReport {
    bool windows = false;  // the probe is Windows': remedies name its tools
    std::string user;
    std::vector<DoctorNode> nodes;
    RuleSearch rules;
    DoctorVerdict verdict = DoctorVerdict::Absent;
    std::string selected;  // the path the search takes, when usable
    std::vector<Finding> problems;
};

// Why the reader can or cannot be used here. Opens interfaces the way the search does and closes
// them again; never writes to a device. A failed listing counts as no reader, with its reason.
DoctorReport RunDoctor(HidTransport& transport, SystemProbe& probe);

}  // namespace ovrin
