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
};

// A udev rule file that names the reader.
struct RuleFile {
    std::string path;
    bool readByUdev = true;  // false: in the install prefix, a folder udev does not read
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
};

// Looks at nothing: for a platform without a probe of its own, or a face that gives none, doctor
// still tells what the interfaces show.
class NullProbe final : public SystemProbe {
public:
    NodeFacts Node(const std::string& path) override;
    RuleSearch Rules() override { return {}; }
    std::string UserName() override { return {}; }
};

enum class DoctorVerdict : std::uint8_t { Usable, Absent, Unusable };

// Each problem doctor can name; each has one remedy.
enum class Problem : std::uint8_t {
    NoReader,         // nothing with the reader's vendor and product is present
    NoConfiguration,  // only interfaces the search passes over (its keyboard) are present
    RuleMissing,      // access denied and no rule for the reader is installed
    RuleNotRead,      // a rule is installed only where udev does not look
    RuleNotApplied,   // a rule is installed but the node is not tagged: udev has not run it
    NoAccessEntry,    // tagged, but no access-control entry for this user: not the active session
    AccessDenied,     // denied for another reason
    CannotOpen,       // cannot be opened for a reason other than permission
    NoLengths,        // the report descriptor cannot be had or read
    ReportsTooShort,  // the reports cannot hold the command frame or a reply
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
