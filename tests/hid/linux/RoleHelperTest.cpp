// SPDX-License-Identifier: MIT
// The helper udev runs for the reader's hidraw nodes: the role it prints is the one the search
// gives the node, on every real device's descriptor and on the composite reader's interfaces;
// and the rule, read as udev reads it, tags the configuration interface only.
#include <gtest/gtest.h>

#include <ostream>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "CompositeDescriptors.h"
#include "FakeHidapi.h"
#include "TestData.h"
#include "reader/Interfaces.h"
#include "reader/hid/HidapiTransport.h"
#include "reader/hid/ReportDescriptor.h"
#include "reader/hid/SysfsDescriptor.h"
#include "reader/hid/linux/NodeRole.h"

namespace ovrin {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Checks the role helper against the interface search, then against the udev rule that calls it.
// Each descriptor, from the .hex fixtures or the composite builders, is written into a SysfsNode
// and given to RunRoleHelper, and the printed line is compared with the role FindsRole gets from
// ClassifyInterfaces over the fake hidapi. The rule tests parse the rule file with ParseRules and
// play it through Tags, which calls the same helper for IMPORT. One test starts the built program
// itself to check its output and exit status.
struct DescriptorCase {
    std::string name;
    Bytes bytes;
};

void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }


// File stems become gtest parameter names, so a fixture's name may hold only letters, digits and
// underscores and must not repeat one of the names added by hand below.
std::vector<DescriptorCase> AllDescriptors()
{
    std::vector<DescriptorCase> cases;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(DescriptorDir())) {
        if (entry.path().extension() == ".hex") files.push_back(entry.path());
    }
    // directory_iterator promises no order; sorting keeps the list of tests the same from run to
    // run.
    std::ranges::sort(files);
    for (const fs::path& file : files) {
        cases.push_back({file.stem().string(), LoadDescriptor(file.stem().string())});
    }
    cases.push_back({"Vendor", VendorDescriptor()});
    cases.push_back({"Keyboard", KeyboardDescriptor()});
    cases.push_back({"KeyboardWithoutOutput", KeyboardWithoutOutputDescriptor()});
    cases.push_back({"Mouse", MouseDescriptor()});
    cases.push_back({"KeyboardAndVendor", KeyboardAndVendorDescriptor()});
    return cases;
}

// A stand-in sysfs directory of one hidraw node, as udev names it to the helper with %S%p.
class SysfsNode {
public:
    // Process id and counter give each instance its own root, which the rule tests need because
    // they keep several nodes alive at once.
    explicit SysfsNode(const Bytes& descriptor)
        : m_root(fs::temp_directory_path() / ("ovrin-role-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(s_next++)))
    {
        fs::create_directories(Node() / "device");
        std::ofstream out(Node() / "device/report_descriptor", std::ios::binary);
        out.write(reinterpret_cast<const char*>(descriptor.data()), static_cast<std::streamsize>(descriptor.size()));
    }
    ~SysfsNode()
    {
        std::error_code ignored;
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program.
        fs::remove_all(m_root, ignored);
    }
    // A copy would share the root, and whichever object went first would delete the other's files.
    SysfsNode(const SysfsNode&) = delete;
    SysfsNode& operator=(const SysfsNode&) = delete;
    fs::path Node() const { return m_root / "devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.1/hidraw/hidraw3"; }

private:
    static inline int s_next = 0;
    fs::path m_root;
};

// The role the search gives a node: the configuration interface where it opens one of the
// node's collections, else the role of its first (held) one.
std::string FindsRole(const Bytes& descriptor)
{
    FakeHidapi fake;
    fake.AddDevice(Interface("/dev/hidraw3", 1, descriptor));
    HidapiTransport transport(fake.Calls());
    const auto list = transport.Enumerate(kReaderVendorId, kReaderProductId);
    EXPECT_TRUE(list.has_value());
    // EXPECT_TRUE does not leave the function, so this return keeps the code from reading a list
    // that is not there. ASSERT_TRUE is no option in a function that returns a value.
    if (!list) return {};
    const auto reports = ClassifyInterfaces(transport, *list);
    EXPECT_FALSE(reports.empty());
    // One node may give several reports, one for each listed collection, so all are searched for a
    // configuration interface before the first one's role is taken.
    for (const InterfaceReport& report : reports) {
        if (report.role == InterfaceRole::Configuration) return "configuration";
    }
    return reports.empty() ? std::string() : std::string(RoleName(reports.front().role));
}

// Runs the helper inside the test process. The error text is dropped; output and status are what
// an IMPORT depends on.
std::string HelperSays(const fs::path& node, int& status)
{
    const std::vector<std::string> arguments{node.string()};
    std::string out;
    std::string err;
    status = RunRoleHelper(arguments, out, err);
    return out;
}

class EveryDescriptor : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(EveryDescriptor, TheHelperGivesTheRoleTheSearchGives)
{
    const SysfsNode node(GetParam().bytes);
    // Starts as a failure value, so a status that is never set cannot pass for success.
    int status = -1;
    const std::string line = HelperSays(node.Node(), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(line, "OVRIN_READER_ROLE=" + FindsRole(GetParam().bytes) + "\n");
}

TEST_P(EveryDescriptor, ListsTheCollectionsHidapiLists)
{
    std::vector<std::pair<std::uint16_t, std::uint16_t>> listed;
    for (const CollectionUsage& c : ListedCollections(GetParam().bytes)) listed.emplace_back(c.usagePage, c.usage);
    // Compared in order as pairs of usage page and usage, so the helper's parser must agree with
    // the double on which collections exist and on their sequence.
    EXPECT_EQ(listed, HidapiUsagePairs(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EveryDescriptor, ::testing::ValuesIn(AllDescriptors()),
                         [](const auto& info) { return info.param.name; });

TEST(RoleHelper, GrantsOnlyTheCompositeReadersConfigurationInterface)
{
    EXPECT_EQ(RoleOfDescriptor(VendorDescriptor()), InterfaceRole::Configuration);
    EXPECT_EQ(RoleOfDescriptor(KeyboardDescriptor()), InterfaceRole::Keyboard);
    EXPECT_EQ(RoleOfDescriptor(KeyboardWithoutOutputDescriptor()), InterfaceRole::Keyboard);
    EXPECT_EQ(RoleOfDescriptor(MouseDescriptor()), InterfaceRole::Pointer);
    // One node with a keyboard and the vendor page: the search opens it, so it is the one to grant.
    EXPECT_EQ(RoleOfDescriptor(KeyboardAndVendorDescriptor()), InterfaceRole::Configuration);
}

TEST(RoleHelper, PrintsNothingAndFailsWhereItCannotTell)
{
    const fs::path missing = fs::temp_directory_path() / "ovrin-role-missing/hidraw9";
    const SysfsNode empty(Bytes{});
    // One byte above the limit that the descriptor reader still accepts.
    const SysfsNode oversized(Bytes(kMaxDescriptorBytes + 1, 0x00));
    const std::vector<std::vector<std::string>> calls = {
        {}, {""}, {missing.string()}, {empty.Node().string()}, {oversized.Node().string()},
        {empty.Node().string(), "extra"}};
    for (const auto& arguments : calls) {
        std::string out;
        std::string err;
        // Status 1 together with empty output is what keeps access closed: udev treats a nonzero
        // exit as a failed import, so the node gets no role.
        EXPECT_EQ(RunRoleHelper(arguments, out, err), 1) << ::testing::PrintToString(arguments);
        EXPECT_EQ(out, "");
        EXPECT_NE(err, "");
    }
}

TEST(RoleHelper, TheInstalledProgramPrintsTheRoleForUdev)
{
    const SysfsNode vendor(VendorDescriptor());
    const SysfsNode keyboard(KeyboardDescriptor());
    const auto run = [](const fs::path& node) {
        // popen hands the command to a shell, so the path is quoted and the helper's messages are
        // sent away from the test's output.
        const std::string command = std::string(OVRIN_ROLE_HELPER_BIN) + " '" + node.string() + "' 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string out;
        char buffer[256];
        while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        // pclose returns the wait status, which is 0 only after a normal exit with code 0. A pipe
        // that did not open gives -1, which cannot equal the expected pairs.
        const int status = pipe != nullptr ? ::pclose(pipe) : -1;
        return std::make_pair(status, out);
    };
    EXPECT_EQ(run(vendor.Node()), std::make_pair(0, std::string("OVRIN_READER_ROLE=configuration\n")));
    EXPECT_EQ(run(keyboard.Node()), std::make_pair(0, std::string("OVRIN_READER_ROLE=keyboard\n")));
    // The path below the node holds no descriptor, so the program has to fail.
    EXPECT_NE(run(vendor.Node() / "nothing").first, 0);
}

// ---- The rule, read and run as udev does for one hidraw node ----

struct Key {
    std::string name;  // SUBSYSTEM, ATTRS{idVendor}, ENV{X}, IMPORT{program}, TAG
    std::string op;    // ==, !=, =, +=
    std::string value;
};

// Each rule line as udev's parser takes it: comma-separated KEY OP "VALUE"; a line that does
// not parse whole fails the test.
std::vector<std::vector<Key>> ParseRules(const std::string& text)
{
    // Takes one key from the start of the text, with its operator, quoted value and the comma or
    // line end after it: TAG+="uaccess" gives TAG, += and uaccess. A value cannot contain a quote.
    static const std::regex kKey(R"re(^\s*([A-Z_]+(?:\{[^}]*\})?)\s*(==|!=|\+=|-=|:=|=)\s*"([^"]*)"\s*(,|$))re");
    std::vector<std::vector<Key>> rules;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<Key> keys;
        std::string rest = line;
        std::smatch match;
        while (!rest.empty() && std::regex_search(rest, match, kKey)) {
            keys.push_back({match[1], match[2], match[3]});
            // The match points into rest, so the key's parts are copied out above before rest is
            // replaced.
            rest = match.suffix();
        }
        // The loop stops at the first text the pattern refuses; anything but blanks left over
        // means the line was not fully understood.
        EXPECT_EQ(rest.find_first_not_of(" \t"), std::string::npos) << "does not parse: " << line;
        rules.push_back(keys);
    }
    return rules;
}

std::string RuleText()
{
    std::ifstream in(OVRIN_RULE_FILE);
    EXPECT_TRUE(in) << OVRIN_RULE_FILE;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The defaults describe the reader's own node; tests copy it and change single fields.
struct Device {
    std::string kernel = "hidraw3";
    std::string subsystem = "hidraw";
    std::map<std::string, std::string> attrs{{"idVendor", "5131"}, {"idProduct", "2007"}};
};

// Only a star at the end is a wildcard: hidraw* matches hidraw3, while a star elsewhere is
// compared literally.
bool Glob(const std::string& pattern, const std::string& text)
{
    if (pattern.ends_with("*")) return text.starts_with(pattern.substr(0, pattern.size() - 1));
    return pattern == text;
}

// The tags the rules give the node. The helper's path in the rule stands for the helper, run
// here on the node's stand-in sysfs; a failing helper stops its line, as IMPORT does in udev.
std::vector<std::string> Tags(const std::string& rules, const Device& device, const fs::path& sysfs,
                              bool helperPresent)
{
    // Shared by all lines, because the role that one line imports is tested by another.
    std::map<std::string, std::string> env;
    std::vector<std::string> tags;
    for (const auto& keys : ParseRules(rules)) {
        bool matches = true;
        for (const Key& key : keys) {
            // Once a key fails, the rest of its line must not act, above all not its TAG.
            if (!matches) break;
            const bool equal = key.op == "==";
            const bool isMatch = key.op == "==" || key.op == "!=";
            // Gets a value for keys that are compared and stays empty for keys that are carried
            // out.
            std::optional<bool> same;
            if (key.name == "KERNEL") same = Glob(key.value, device.kernel);
            if (key.name == "SUBSYSTEM") same = Glob(key.value, device.subsystem);
            if (key.name.starts_with("ATTRS{")) {
                // The prefix is 6 characters and the closing brace 1: ATTRS{idVendor} has 15, so 8
                // characters from position 6 give idVendor.
                const auto it = device.attrs.find(key.name.substr(6, key.name.size() - 7));
                same = it != device.attrs.end() && Glob(key.value, it->second);
            }
            if (key.name.starts_with("ENV{") && isMatch) {
                const auto it = env.find(key.name.substr(4, key.name.size() - 5));
                // A property nobody set compares as an empty string, so a test for the
                // configuration role fails when no role was imported.
                same = Glob(key.value, it == env.end() ? std::string() : it->second);
            }
            if (same) {
                // Covers both operators: equal values satisfy == and fail !=.
                matches = *same == equal;
                continue;
            }
            if (key.name.starts_with("ENV{") && key.op == "=") {
                env[key.name.substr(4, key.name.size() - 5)] = key.value;
            } else if (key.name == "IMPORT{program}") {
                // The rule file is read with its placeholder for the helper's path still in it.
                // The %S%p argument is only checked for, since the helper gets the sysfs directory
                // directly.
                EXPECT_TRUE(key.value.starts_with("@OVRIN_ROLE_HELPER@ ")) << key.value;
                EXPECT_NE(key.value.find("%S%p"), std::string::npos) << key.value;
                // Starts as failed, so an absent helper takes the same way out as one that reports
                // an error.
                int status = 1;
                const std::string out = helperPresent ? HelperSays(sysfs, status) : std::string();
                if (status != 0) {
                    matches = false;
                    continue;
                }
                const auto equals = out.find('=');
                // The 2 taken off are the equals sign and the final newline:
                // OVRIN_READER_ROLE=keyboard with its newline is 27 characters with the sign at
                // 17, which leaves 8 for keyboard.
                env[out.substr(0, equals)] = out.substr(equals + 1, out.size() - equals - 2);
            } else if (key.name == "TAG" && key.op == "+=") {
                tags.push_back(key.value);
            } else {
                // A kind of key not handled above fails the test instead of being skipped, so
                // extending the rule means extending this function.
                ADD_FAILURE() << "a key this test does not know: " << key.name << key.op;
            }
        }
    }
    return tags;
}

using Tagged = std::vector<std::string>;

TEST(ReaderRule, TagsTheConfigurationInterfaceOnly)
{
    const std::string rules = RuleText();
    const SysfsNode vendor(VendorDescriptor());
    const SysfsNode keyboard(KeyboardDescriptor());
    const SysfsNode mouse(MouseDescriptor());
    const SysfsNode both(KeyboardAndVendorDescriptor());
    const SysfsNode broken(Bytes{});
    const Device reader;
    EXPECT_EQ(Tags(rules, reader, vendor.Node(), true), Tagged{"uaccess"});
    EXPECT_EQ(Tags(rules, reader, both.Node(), true), Tagged{"uaccess"});
    EXPECT_EQ(Tags(rules, reader, keyboard.Node(), true), Tagged{});
    EXPECT_EQ(Tags(rules, reader, mouse.Node(), true), Tagged{});
    // Nothing granted without a working helper.
    EXPECT_EQ(Tags(rules, reader, broken.Node(), true), Tagged{});
    EXPECT_EQ(Tags(rules, reader, vendor.Node(), false), Tagged{});
    // Another vendor's device, or another subsystem, is none of the rule's business.
    Device other = reader;
    // Both foreign devices are paired with the vendor node's sysfs, for which the helper would
    // answer configuration, so only the device's own fields can keep the tag away.
    other.attrs["idVendor"] = "046d";
    EXPECT_EQ(Tags(rules, other, vendor.Node(), true), Tagged{});
    Device input = reader;
    input.subsystem = "input";
    input.kernel = "event7";
    EXPECT_EQ(Tags(rules, input, vendor.Node(), true), Tagged{});
}

TEST(ReaderRule, EveryLineNamesTheReaderSoNoOtherDeviceIsTouched)
{
    const auto rules = ParseRules(RuleText());
    // Without any rules the loop below would pass without checking anything.
    ASSERT_FALSE(rules.empty());
    for (const auto& keys : rules) {
        std::set<std::string> names;
        for (const Key& key : keys) {
            // Only == narrows a line to the reader; other operators are left out, so they cannot
            // satisfy the checks.
            if (key.op == "==") names.insert(key.name + "==" + key.value);
        }
        EXPECT_TRUE(names.contains("SUBSYSTEM==hidraw"));
        EXPECT_TRUE(names.contains("ATTRS{idVendor}==5131"));
        EXPECT_TRUE(names.contains("ATTRS{idProduct}==2007"));
    }
}

}  // namespace
}  // namespace ovrin
