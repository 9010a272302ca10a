// SPDX-License-Identifier: MIT
// doctor against a fixture sysfs/udev tree: hidraw nodes under dev/, their sysfs entries and
// descriptors, udev's records and rule folders, all under a scratch root. The hidapi double lists
// the nodes as hidapi would and reads each descriptor from the same tree.
#include "reader/Doctor.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>

#include "CompositeDescriptors.h"
#include "FakeHidapi.h"
#include "reader/hid/HidapiTransport.h"
#include "reader/hid/SysfsDescriptor.h"
#include "reader/hid/linux/LinuxProbe.h"

namespace ovrin {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Runs RunDoctor over a table of scratch trees and compares verdict, problems, selected node and
// per-node facts with what each case expects. The fixture writes a case's nodes and rules as sysfs
// entries, udev records, device files and rule files, and gives the same nodes to the fake hidapi
// and to the probe's callbacks, so both describe one machine. In these cases access errors, ACLs
// and the user id come from the case, not from the system. The tests after the table check rule
// search, path filtering, ACL reading, tag lookup and rule matching separately.
constexpr unsigned kUid = 1000;
const std::string kInstallRules = "/opt/ovrin/lib/udev/rules.d";
// One single line, so putting "# " in front of it comments out the whole rule, as RuleCommentedOut
// does.
const std::string kReaderRule =
    "KERNEL==\"hidraw*\", SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"5131\", ATTRS{idProduct}==\"2007\", "
    "TAG+=\"uaccess\"\n";

// An ACL as the kernel stores it: version 2, then tag, permissions and id of each entry.
Bytes Acl(std::initializer_list<std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>> entries)
{
    // Every field goes in low byte first: tag 0x02, permissions 6 and id 1000 become 02 00 06 00
    // E8 03 00 00. Each entry thus adds 8 bytes to the 4-byte version.
    Bytes bytes = {2, 0, 0, 0};
    for (const auto& [tag, perm, id] : entries) {
        for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<std::uint8_t>(tag >> (8 * i)));
        for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<std::uint8_t>(perm >> (8 * i)));
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(id >> (8 * i)));
    }
    return bytes;
}

// What systemd-logind leaves on a node for the user at the seat.
const Bytes kSeatAcl =
    Acl({{0x01, 6, 0xFFFFFFFF}, {0x02, 6, kUid}, {0x04, 6, 0xFFFFFFFF}, {0x10, 6, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}});
// Differs from kSeatAcl only in the named user, 1001, so kUid finds no entry of its own.
const Bytes kOtherUsersAcl =
    Acl({{0x01, 6, 0xFFFFFFFF}, {0x02, 6, 1001}, {0x04, 6, 0xFFFFFFFF}, {0x10, 6, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}});

// One hidraw node of a case, turned into files and fake state by Add. The defaults describe a
// tagged, accessible node, so a case overrides just what is broken. Some cases fill it by
// position, so members must keep their order.
struct NodeShape {
    std::string name;  // hidraw1
    // Also decides the role in the udev record: 0 is written as keyboard, any other number as
    // configuration.
    int interfaceNumber;
    Bytes descriptor;
    // Sets three things together: mode 0600 on the file, EACCES from the fake open and EACCES from
    // the probe's access check.
    bool denied = false;
    bool tagged = true;
    // nullopt means a node without an ACL attribute, which the probe's callback reports as
    // ENODATA.
    std::optional<Bytes> acl = kSeatAcl;
    bool inSysfs = true;  // false: no report_descriptor in the tree
    bool inDev = true;    // false: no node under dev/
    bool roleImported = true;  // udev's record holds the role the helper gave
};

struct RuleShape {
    std::string folder;
    std::string name;
    std::string text;
};

struct DoctorCase {
    const char* name;
    std::vector<NodeShape> nodes;
    std::vector<RuleShape> rules;
    DoctorVerdict verdict;
    // Compared as an exact, ordered list, so an extra finding fails a case just as a missing one
    // does.
    std::vector<Problem> problems;
    std::string selected;
    // One entry per node, in the order of nodes. Left empty, the grants are not checked.
    std::vector<Grant> grants{};  // of each node, where the case is about them
    bool helperInstalled = true;
};

// Tagged and with the seat's ACL by default, the state a rule without roles leaves on every
// interface of the reader.
NodeShape Keyboard()
{
    return {"hidraw1", 0, KeyboardDescriptor()};
}
NodeShape Vendor()
{
    return {"hidraw2", 1, VendorDescriptor()};
}
// The configuration node when the user cannot open it, by default with neither tag nor ACL.
// Passing a tag, or an ACL of another user, separates "the rule has not been applied" from "the
// tag gave this user nothing".
NodeShape DeniedVendor(bool tagged = false, std::optional<Bytes> acl = std::nullopt)
{
    NodeShape node = Vendor();
    node.denied = true;
    node.tagged = tagged;
    node.acl = std::move(acl);
    return node;
}

const RuleShape kPackagedRule{"/usr/lib/udev/rules.d", "70-ovrin-reader.rules", kReaderRule};
// The rule as the package installs it: the helper tells each node's role, the configuration
// interface alone is tagged.
const std::string kRoleHelper = "/usr/lib/udev/ovrin-reader-role";
// The import has to stand before the line that tests OVRIN_READER_ROLE: udev works through rules
// from top to bottom, and the property exists only once the helper has printed it.
const std::string kRoleRule =
    "SUBSYSTEM==\"hidraw\", KERNEL==\"hidraw*\", ATTRS{idVendor}==\"5131\", ATTRS{idProduct}==\"2007\", "
    "IMPORT{program}=\"" + kRoleHelper + " %S%p\"\n"
    "SUBSYSTEM==\"hidraw\", KERNEL==\"hidraw*\", ATTRS{idVendor}==\"5131\", ATTRS{idProduct}==\"2007\", "
    "ENV{OVRIN_READER_ROLE}==\"configuration\", TAG+=\"uaccess\"\n";
const RuleShape kRolePackagedRule{"/usr/lib/udev/rules.d", "70-ovrin-reader.rules", kRoleRule};

// The keyboard as the role rule leaves it. It is not marked denied, so its mode stays 0660 and its
// access check succeeds; only the tag and ACL facts turn false.
NodeShape UntaggedKeyboard()
{
    NodeShape node = Keyboard();
    node.tagged = false;
    node.acl = std::nullopt;
    return node;
}

const RuleShape kOtherRule{"/etc/udev/rules.d", "50-other.rules",
                          "SUBSYSTEM==\"usb\", ATTRS{idVendor}==\"046d\", MODE=\"0666\"\n"};

// The first cases follow the chain from rule to access: no rule, a rule in a folder udev does not
// read, a rule not yet applied, a tag without an ACL for this user. Only the first broken link is
// expected: in NoRuleAnywhere the vendor node lacks tag and ACL too, yet RuleMissing is the one
// problem.
const std::vector<DoctorCase> kCases = {
    {"CompositeReaderUsable", {Keyboard(), Vendor()}, {kPackagedRule}, DoctorVerdict::Usable, {}, "/dev/hidraw2"},
    {"NoRuleAnywhere", {Keyboard(), DeniedVendor()}, {kOtherRule}, DoctorVerdict::Unusable, {Problem::RuleMissing}, ""},
    {"RuleCommentedOut",
     {DeniedVendor()},
     {{"/etc/udev/rules.d", "70-ovrin.rules", "# " + kReaderRule}},
     DoctorVerdict::Unusable,
     {Problem::RuleMissing},
     ""},
    {"RuleOnlyInTheInstallPrefix",
     {DeniedVendor()},
     {{kInstallRules, "70-ovrin-reader.rules", kReaderRule}},
     DoctorVerdict::Unusable,
     {Problem::RuleNotRead},
     ""},
    {"RuleNotYetApplied",
     {Keyboard(), DeniedVendor(false)},
     {{"/etc/udev/rules.d", "70-mine.rules", kReaderRule}},
     DoctorVerdict::Unusable,
     {Problem::RuleNotApplied},
     ""},
    {"TaggedButNotThisUsersSession",
     {DeniedVendor(true, kOtherUsersAcl)},
     {kPackagedRule},
     DoctorVerdict::Unusable,
     {Problem::NoAccessEntry},
     ""},
    {"TaggedWithoutAnyAcl",
     {DeniedVendor(true)},
     {kPackagedRule},
     DoctorVerdict::Unusable,
     {Problem::NoAccessEntry},
     ""},
    {"OnlyTheKeyboard", {Keyboard()}, {kPackagedRule}, DoctorVerdict::Unusable, {Problem::NoConfiguration}, ""},
    {"DescriptorUnreadable",
     {{"hidraw2", 1, VendorDescriptor(), false, true, kSeatAcl, false}},
     {kPackagedRule},
     DoctorVerdict::Unusable,
     {Problem::NoLengths},
     ""},
    {"NodeGoneFromDev",
     {{"hidraw2", 1, VendorDescriptor(), false, true, kSeatAcl, true, false}},
     {kPackagedRule},
     DoctorVerdict::Unusable,
     {Problem::CannotOpen},
     ""},
    {"NoReader", {}, {kPackagedRule}, DoctorVerdict::Absent, {Problem::NoReader}, ""},
    // What the rule did, per node.
    {"GrantsTheConfigurationInterfaceOnly",
     {UntaggedKeyboard(), Vendor()},
     {kRolePackagedRule},
     DoctorVerdict::Usable,
     {},
     "/dev/hidraw2",
     {Grant::LeftToSystem, Grant::Granted}},
    {"AnOlderRuleGrantsTheKeyboardToo",
     {Keyboard(), Vendor()},
     {kPackagedRule},
     DoctorVerdict::Usable,
     {},
     "/dev/hidraw2",
     {Grant::GrantedHeld, Grant::Granted}},
    {"NoRuleGrantsNothing",
     {UntaggedKeyboard(), DeniedVendor()},
     {kOtherRule},
     DoctorVerdict::Unusable,
     {Problem::RuleMissing},
     "",
     {Grant::LeftToSystem, Grant::RuleMissing}},
    {"TheHelperIsMissing",
     {UntaggedKeyboard(), DeniedVendor()},
     {kRolePackagedRule},
     DoctorVerdict::Unusable,
     {Problem::HelperMissing},
     "",
     {Grant::LeftToSystem, Grant::HelperMissing},
     false},
    {"TheHelperGaveNoRole",
     {UntaggedKeyboard(), [] {
          NodeShape node = DeniedVendor();
          // Rule and helper are both there but the record holds no role, hence HelperFailed.
          // TheRuleHasNotRunYet keeps the role and lacks only the tag, which gives NotApplied; the
          // reported problem is RuleNotApplied in both.
          node.roleImported = false;
          return node;
      }()},
     {kRolePackagedRule},
     DoctorVerdict::Unusable,
     {Problem::RuleNotApplied},
     "",
     {Grant::LeftToSystem, Grant::HelperFailed}},
    {"TheRuleHasNotRunYet",
     {DeniedVendor()},
     {kRolePackagedRule},
     DoctorVerdict::Unusable,
     {Problem::RuleNotApplied},
     "",
     {Grant::NotApplied}},
    {"NoDescriptorNoRole",
     {{"hidraw2", 1, VendorDescriptor(), false, false, std::nullopt, false}},
     {kRolePackagedRule},
     DoctorVerdict::Unusable,
     {Problem::NoLengths},
     "",
     {Grant::NoRole}},
};

// A log names the case, not its bytes.
void PrintTo(const DoctorCase& c, std::ostream* os) { *os << c.name; }

// Builds the tree in SetUp and exposes it through HidCalls and ProbeCalls. The probe's callbacks
// capture this fixture, so a probe made from them must not outlive it.
class DoctorOnATree : public ::testing::TestWithParam<DoctorCase> {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at once apart, the counter keeps the cases
        // within one program apart.
        static std::atomic<int> counter{0};
        m_root = fs::temp_directory_path() /
                 ("ovrin-doctor-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "run/udev/data");
        fs::create_directories(m_root / "dev");
        int minor = 0;
        // Minors start at 1 and follow the order of the nodes. They tie a node's sysfs entry to
        // its udev record: the first node's dev file says 247:1 and its record is c247:1.
        for (const NodeShape& node : GetParam().nodes) Add(node, ++minor);
        for (const RuleShape& rule : GetParam().rules) {
            // The leading slash has to go: joining a path with an absolute one discards the left
            // side, and the rule would be written into the real system folder instead of the
            // scratch root.
            fs::create_directories(m_root / rule.folder.substr(1));
            std::ofstream(m_root / rule.folder.substr(1) / rule.name) << rule.text;
        }
        // The script prints no role; the role a case relies on is already in the udev record that
        // Add wrote.
        if (GetParam().helperInstalled) {
            const fs::path helper = m_root / kRoleHelper.substr(1);
            fs::create_directories(helper.parent_path());
            std::ofstream(helper) << "#!/bin/sh\n";
            fs::permissions(helper, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        }
    }
    void TearDown() override { fs::remove_all(m_root); }

    void Add(const NodeShape& node, int minor)
    {
        const fs::path sys = m_root / "sys/class/hidraw" / node.name;
        fs::create_directories(sys / "device");
        std::ofstream(sys / "dev") << "247:" << minor << '\n';
        // Without this file the transport's descriptor read fails, because HidCalls points it at
        // this tree.
        if (node.inSysfs) {
            std::ofstream(sys / "device/report_descriptor", std::ios::binary)
                .write(reinterpret_cast<const char*>(node.descriptor.data()),
                       static_cast<std::streamsize>(node.descriptor.size()));
        }
        const std::string path = "/dev/" + node.name;
        if (node.inDev) {
            std::ofstream(m_root / "dev" / node.name).put('\0');
            // Setting the mode outright overrides the umask, so the test can expect exactly 0600
            // or 0660.
            fs::permissions(m_root / "dev" / node.name, node.denied
                                                            ? fs::perms::owner_read | fs::perms::owner_write
                                                            : fs::perms::owner_read | fs::perms::owner_write |
                                                                  fs::perms::group_read | fs::perms::group_write);
        }
        std::ofstream(m_root / ("run/udev/data/c247:" + std::to_string(minor)))
            << "I:1234\n"
            << (node.tagged ? "G:uaccess\nQ:uaccess\n" : "G:systemd\n")
            << (node.roleImported ? "E:OVRIN_READER_ROLE=" + std::string(node.interfaceNumber == 0 ? "keyboard"
                                                                                                   : "configuration") +
                                        "\n"
                                  : std::string());
        FakeDevice device = Interface(path, node.interfaceNumber, node.descriptor);
        // Absence wins over denial: a node that is not under dev/ opens with ENOENT even if it is
        // also marked denied.
        device.openErrno = !node.inDev ? ENOENT : node.denied ? EACCES : 0;
        fake.AddDevice(device);
        // The keys hold the full path under the scratch root, because the probe is built on that
        // root and asks with such paths.
        m_denied[m_root.string() + path] = node.denied ? EACCES : 0;
        if (node.acl) m_acl[m_root.string() + path] = *node.acl;
    }

    HidapiCalls HidCalls()
    {
        HidapiCalls calls = fake.Calls();
        // The root is copied into the lambda as a string, so the calls stay valid after they move
        // into the transport.
        calls.reportDescriptor = [sys = (m_root / "sys/class/hidraw").string()](const std::string& path) {
            return ReadSysfsReportDescriptor(path, sys);
        };
        return calls;
    }

    LinuxProbeCalls ProbeCalls()
    {
        LinuxProbeCalls calls;
        // Run as root, access(2) would allow everything: the tree's verdict comes from the case.
        calls.accessError = [this](const std::string& path) {
            // The lookup needs contains first: operator[] alone would insert 0 for an unknown path
            // and make it look accessible.
            return m_denied.contains(path) ? m_denied[path] : ENOENT;
        };
        calls.accessAcl = [this](const std::string& path) -> std::expected<Bytes, int> {
            // ENODATA is what Linux gives for a file that lacks the requested attribute.
            if (!m_acl.contains(path)) return std::unexpected(ENODATA);
            return m_acl[path];
        };
        calls.userId = [] { return kUid; };
        return calls;
    }

    fs::path m_root;
    FakeHidapi fake;
    std::map<std::string, int> m_denied;
    std::map<std::string, Bytes> m_acl;
};

TEST_P(DoctorOnATree, GivesTheVerdictAndTheFirstCauseOfEachProblem)
{
    HidapiTransport transport(HidCalls());
    LinuxProbe probe(m_root.string(), kInstallRules, ProbeCalls());
    const DoctorReport report = RunDoctor(transport, probe);

    EXPECT_EQ(report.verdict, GetParam().verdict);
    std::vector<Problem> problems;
    for (const Finding& finding : report.problems) problems.push_back(finding.problem);
    EXPECT_EQ(problems, GetParam().problems);
    EXPECT_EQ(report.selected, GetParam().selected);
    // Diagnosing must not send anything to the reader, whatever state the case describes.
    EXPECT_TRUE(fake.Writes().empty());
    EXPECT_TRUE(fake.WaitForIdle());

    // Each node's facts come from the tree.
    ASSERT_EQ(report.nodes.size(), GetParam().nodes.size());
    for (std::size_t i = 0; i < report.nodes.size(); ++i) {
        const NodeShape& shape = GetParam().nodes[i];
        const NodeFacts& facts = report.nodes[i].facts;
        SCOPED_TRACE(shape.name);
        EXPECT_TRUE(facts.known);
        EXPECT_EQ(facts.exists, shape.inDev);
        // A node without a file under dev/ has only its absence checked; mode, access, tag and
        // grant are left out.
        if (!shape.inDev) continue;
        EXPECT_EQ(facts.mode, shape.denied ? 0600U : 0660U);
        EXPECT_EQ(facts.accessError, shape.denied ? EACCES : 0);
        EXPECT_EQ(facts.uaccess, shape.tagged);
        // Only the seat's ACL names kUid, so another user's ACL and no ACL at all both have to
        // give false.
        EXPECT_EQ(facts.userAcl, shape.acl == kSeatAcl);
        if (!GetParam().grants.empty()) {
            EXPECT_EQ(facts.grant, GetParam().grants.at(i));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DoctorOnATree, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DoctorRules, TheInstallPrefixIsSearchedLastAndMarkedUnread)
{
    const fs::path root = fs::temp_directory_path() / ("ovrin-doctor-rules-" + std::to_string(::getpid()));
    fs::create_directories(root / "etc/udev/rules.d");
    fs::create_directories(root / "opt/ovrin/lib/udev/rules.d");
    std::ofstream(root / "etc/udev/rules.d/70-ovrin-reader.rules") << kReaderRule;
    std::ofstream(root / "opt/ovrin/lib/udev/rules.d/70-ovrin-reader.rules") << kReaderRule;
    // udev reads only names that end in .rules, so of the three files written here two are
    // expected.
    std::ofstream(root / "etc/udev/rules.d/70-ovrin-reader.rules.bak") << kReaderRule;
    LinuxProbe probe(root.string(), kInstallRules, SystemLinuxProbeCalls());
    const RuleSearch search = probe.Rules();
    // Removed before the assertions, since a failing ASSERT_EQ returns at once and would leave the
    // tree behind.
    fs::remove_all(root);

    ASSERT_EQ(search.found.size(), 2U);
    EXPECT_EQ(search.found[0].path, "/etc/udev/rules.d/70-ovrin-reader.rules");
    EXPECT_TRUE(search.found[0].readByUdev);
    // Paths are reported without the scratch root, as they would read on the real system.
    EXPECT_EQ(search.found[1].path, kInstallRules + "/70-ovrin-reader.rules");
    EXPECT_FALSE(search.found[1].readByUdev);
    EXPECT_EQ(search.searched.back(), kInstallRules);
}

TEST(DoctorProbe, APathThatIsNoHidrawNodeIsNotLookedAt)
{
    LinuxProbe probe("/nonexistent-root", kInstallRules, SystemLinuxProbeCalls());
    // The last path begins with a valid node name, so the whole string has to be matched and not
    // just its start.
    for (const char* path : {"sim:0", "/dev/hidraw", "/dev/hidraw1x", "/dev/../etc/passwd", "/dev/hidraw3/../x"}) {
        const NodeFacts facts = probe.Node(path);
        EXPECT_FALSE(facts.known) << path;
    }
}

TEST(AclGivesUserReadWrite, ReadsTheKernelsAttribute)
{
    struct Case {
        const char* name;
        Bytes xattr;
        std::optional<bool> expected;
    };
    // True needs an entry for this very user whose permissions still include read and write after
    // the mask: in MaskTakesWriteAway, 6 and 4 leave 4, which is read only. In GroupEntryOnly the
    // id equals kUid but belongs to a group tag, so it does not count. Malformed data gives
    // nullopt rather than false; CutEntry has 3 bytes after the version where an entry takes 8.
    const std::vector<Case> cases = {
        {"SeatUser", kSeatAcl, true},
        {"AnotherUser", kOtherUsersAcl, false},
        {"ReadOnlyEntry", Acl({{0x01, 6, 0}, {0x02, 4, kUid}, {0x04, 6, 0}, {0x10, 6, 0}, {0x20, 0, 0}}), false},
        {"MaskTakesWriteAway", Acl({{0x01, 6, 0}, {0x02, 6, kUid}, {0x04, 6, 0}, {0x10, 4, 0}, {0x20, 0, 0}}), false},
        {"GroupEntryOnly", Acl({{0x01, 6, 0}, {0x08, 6, kUid}, {0x10, 6, 0}, {0x20, 0, 0}}), false},
        {"WrongVersion", {1, 0, 0, 0}, std::nullopt},
        {"CutEntry", {2, 0, 0, 0, 2, 0, 6}, std::nullopt},
        {"Empty", {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(AclGivesUserReadWrite(c.xattr, kUid), c.expected) << c.name;
}

TEST(UdevRecordHasTag, OnlyWholeTagLines)
{
    // A tag counts on a G: or a Q: line, with or without a final newline, but only as the full
    // rest of that line; the same word inside an E: property does not.
    EXPECT_TRUE(UdevRecordHasTag("I:1\nG:seat\nG:uaccess\n", "uaccess"));
    EXPECT_TRUE(UdevRecordHasTag("Q:uaccess", "uaccess"));
    EXPECT_FALSE(UdevRecordHasTag("G:uaccessx\nE:TAG=uaccess\n", "uaccess"));
    EXPECT_FALSE(UdevRecordHasTag("", "uaccess"));
}

TEST(RulesNameTheReader, VendorAndProductOnOneLiveLine)
{
    EXPECT_TRUE(RulesNameTheReader(kReaderRule));
    // The attribute names match in lower case too, while the values must be equal as a whole:
    // 51310 does not pass for 5131.
    EXPECT_TRUE(RulesNameTheReader(
        "SUBSYSTEM==\"hidraw\", ATTRS{idvendor}==\"5131\", ATTRS{idproduct}==\"2007\", MODE=\"0666\""));
    EXPECT_FALSE(RulesNameTheReader("  # " + kReaderRule));
    EXPECT_FALSE(RulesNameTheReader("ATTRS{idVendor}==\"5131\"\nATTRS{idProduct}==\"2007\"\n"));
    EXPECT_FALSE(RulesNameTheReader("ATTRS{idVendor}==\"51310\", ATTRS{idProduct}==\"2007\""));
}

}  // namespace
}  // namespace ovrin
