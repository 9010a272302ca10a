// SPDX-License-Identifier: MIT
// The tree that `cmake --install` makes under DESTDIR with the prefix /usr, as a desktop, udev,
// man and a user at the shell find it. The fixture test packaging.install_tree makes it afresh.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "cli/CommandTable.h"
#include "reader/SimulatedReader.h"
#include "tests/packaging/InstallLayout.h"
#include "tests/packaging/ManPage.h"
#include "tests/packaging/Process.h"
#include "tests/packaging/ScratchDir.h"

namespace ovrin::test {
namespace {

namespace fs = std::filesystem;

// Checks an already installed tree from two sides: what lies on disk, and what the installed
// programs print when run. The fixture joins relative paths from InstallLayout to the install root
// and gives each test a scratch folder for the processes it starts. Small parsers turn a PNG
// header, a desktop entry or a tag list into values that the tests compare with the build's
// constants and the program's own tables. Tests that need the desktop utility or an external tool
// skip themselves when it is absent. The tree must have been installed before any test here runs.
class InstallTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing tree gives this
        // one message instead of a failure for each file.
        ASSERT_TRUE(fs::is_directory(m_root))
            << m_root << " is missing: it is made by the CTest fixture packaging.install_tree";
        ASSERT_TRUE(m_scratch.Made());
    }

    // The argument must not start with a slash, or the join would drop m_root. At("") yields the
    // root itself, which is how the tests pass it on, m_root being private.
    fs::path At(const std::string& relative) const { return m_root / relative; }
    const fs::path& Scratch() const { return m_scratch.Path(); }

    ManPage LoadManPage(std::string_view name) const
    {
        const std::optional<fs::path> page = FindManPage(m_root, name);
        // A page that is not found gives a default ManPage rather than a failure here, so the
        // caller has to check Loaded() first.
        return page ? ManPage::Load(*page, Scratch()) : ManPage{};
    }

    ProcessResult RunInstalled(const std::string& program, std::vector<std::string> args) const
    {
        // The program is started by its full path inside the install tree, so a copy elsewhere on
        // PATH cannot be run by mistake. The arguments are taken by value because the path is put
        // in front of them.
        args.insert(args.begin(), At("usr/bin/" + program).string());
        return RunProgram(args, Scratch());
    }

private:
    fs::path m_root{kInstallRoot};
    ScratchDir m_scratch;
};

struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // -1 is no PNG colour type, so an unset value cannot pass for a real one.
    int colourType = -1;
};

// The width, height and colour type from a PNG's header chunk, which always comes first.
std::optional<PngSize> ReadPngHeader(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // 26 bytes reach just past the colour type: 8 of signature, 4 of chunk length, 4 of chunk
    // name, 4 each of width and height, then bit depth and colour type. A shorter file fails the
    // read and counts as no PNG.
    std::array<unsigned char, 26> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) {
        return std::nullopt;
    }
    // The four bytes before the name are the chunk's length, big-endian: an IHDR chunk holds 13
    // bytes of data.
    constexpr std::array<unsigned char, 16> signatureAndIhdr{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                                             0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (!std::equal(signatureAndIhdr.begin(), signatureAndIhdr.end(), head.begin())) {
        return std::nullopt;
    }
    // Each byte is widened to 32 bits unsigned before the shift, as a plain int could overflow at
    // 24. The bytes 0, 0, 1, 0 give 256.
    auto be32 = [&](std::size_t at) {
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 |
               std::uint32_t{head[at + 2]} << 8 | std::uint32_t{head[at + 3]};
    };
    // Byte 24, the bit depth, is passed over.
    return PngSize{be32(16), be32(20), head[25]};
}

// Key=value lines of the [Desktop Entry] group.
std::map<std::string, std::string> DesktopEntry(const fs::path& file)
{
    std::map<std::string, std::string> keys;
    std::istringstream in(ReadFile(file));
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        if (line.starts_with("[")) {
            // Decided anew at each group header, so keys of a later group, such as a desktop
            // action with its own Name and Exec, do not overwrite those of the main one.
            inGroup = line == "[Desktop Entry]";
        } else if (inGroup && line.find('=') != std::string::npos && !line.starts_with("#")) {
            // The split is at the first equals sign, so a value may contain more of them. The
            // locale stays part of the key, as in "Name[zh_CN]", and a repeated key keeps its last
            // value.
            const std::size_t eq = line.find('=');
            keys[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return keys;
}

// Returns the first capture group of the first match, so the pattern needs one. No match and an
// empty capture both give an empty string.
std::string FirstMatch(const std::string& text, const std::string& pattern)
{
    std::smatch match;
    const std::regex re(pattern);
    return std::regex_search(text, match, re) ? match[1].str() : std::string{};
}

TEST_F(InstallTree, HoldsEveryFile)
{
    for (const ExpectedFile& file : ExpectedFiles()) {
        SCOPED_TRACE(file.path);
        if (file.kind == FileKind::ManPage) {
            // The stem turns "usr/share/man/man1/ovrin-config.1" into "ovrin-config", and the
            // lookup then accepts the page compressed or not.
            EXPECT_TRUE(FindManPage(At(""), fs::path(file.path).stem().string()).has_value());
            continue;
        }
        const fs::path path = At(file.path);
        // Fatal, because file_size throws on a missing file. The first file not found therefore
        // ends the test.
        ASSERT_TRUE(fs::is_regular_file(path)) << "not installed";
        EXPECT_GT(fs::file_size(path), 0u);
        const fs::perms perms = fs::status(path).permissions();
        EXPECT_NE(perms & fs::perms::others_read, fs::perms::none) << "not readable by every user";
        if (file.kind == FileKind::Program) {
            EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << "not executable";
        }
    }
}

TEST_F(InstallTree, IconsComeAtTheirOwnSizesWithAlpha)
{
    if (!kBuildsGui) {
        GTEST_SKIP() << "built without the desktop utility";
    }
    for (int size : kIconSizes) {
        SCOPED_TRACE(IconPath(size));
        const std::optional<PngSize> png = ReadPngHeader(At(IconPath(size)));
        // Fatal, as the lines below dereference the header.
        ASSERT_TRUE(png.has_value()) << "not a PNG";
        EXPECT_EQ(png->width, static_cast<std::uint32_t>(size));
        EXPECT_EQ(png->height, static_cast<std::uint32_t>(size));
        EXPECT_EQ(png->colourType, 6) << "not RGBA: the icon's corners must stay transparent";
    }
}

TEST_F(InstallTree, DesktopEntryMetainfoAndIconNameOneApplication)
{
    if (!kBuildsGui) {
        GTEST_SKIP() << "built without the desktop utility";
    }
    // Not const, because operator[] inserts an empty string for a missing key. The checks for
    // emptiness below thus catch an absent key as well as a blank one.
    std::map<std::string, std::string> entry = DesktopEntry(At(DesktopEntryPath()));
    EXPECT_EQ(entry["Type"], "Application");
    EXPECT_EQ(entry["Exec"], "ovrin-setup") << "the desktop starts the program from PATH";
    EXPECT_EQ(entry["Icon"], kAppId);
    EXPECT_EQ(entry["Name[zh_CN]"], "Ovrin系列设置程序");
    EXPECT_FALSE(entry["Name"].empty());
    EXPECT_FALSE(entry["Comment"].empty());
    EXPECT_FALSE(entry["Categories"].empty());

    const std::string metainfo = ReadFile(At(MetainfoPath()));
    EXPECT_EQ(FirstMatch(metainfo, R"(<id>([^<]*)</id>)"), kAppId);
    // The launchable names the desktop entry by file name alone, without its folder:
    // "org.ovrin.OvrinSetup.desktop".
    EXPECT_EQ(FirstMatch(metainfo, R"(<launchable type="desktop-id">([^<]*)</launchable>)"),
              fs::path(DesktopEntryPath()).filename().string());
    EXPECT_EQ(FirstMatch(metainfo, R"(<icon type="stock">([^<]*)</icon>)"), entry["Icon"]);
    EXPECT_NE(metainfo.find("<binary>ovrin-setup</binary>"), std::string::npos);
    EXPECT_NE(metainfo.find("<binary>ovrin-config</binary>"), std::string::npos);
    // The newest release comes first and must be the one being built.
    EXPECT_EQ(FirstMatch(metainfo, R"re(<release version="([^"]*)")re"), kProjectVersion);
}

TEST_F(InstallTree, UdevRuleGivesTheSeatAccessToTheReader)
{
    const fs::path rule = At(UdevRulePath());
    // uaccess becomes an ACL in 73-seat-late.rules: a rule sorted after it has no effect.
    const std::string name = rule.filename().string();
    // These two checks guard the number taken below: two characters must stand before the dash.
    // "70-ovrin-reader.rules" gives 70, which sorts before 73.
    ASSERT_GE(name.size(), 3u);
    ASSERT_EQ(name[2], '-');
    EXPECT_LT(std::stoi(name.substr(0, 2)), 73) << name;

    std::vector<std::string> rules;
    std::istringstream in(ReadFile(rule));
    std::string line;
    // Lines are not joined at a trailing backslash, so each rule has to stay on one line for the
    // count and the comparisons below to hold.
    while (std::getline(in, line)) {
        if (!line.empty() && !line.starts_with("#")) {
            rules.push_back(line);
        }
    }
    // Clear the role, import it from the helper, tag the configuration interface: each line names
    // the reader. The helper's own tests run the rule's logic on every descriptor.
    ASSERT_EQ(rules.size(), 3u);
    // The rule needs the helper's absolute path on the running system, so a slash is added and the
    // install root is left out.
    const std::string helper = "/" + RoleHelperPath();
    const std::string reader = R"(SUBSYSTEM=="hidraw", KERNEL=="hidraw*", ATTRS{idVendor}=="5131", )"
                               R"(ATTRS{idProduct}=="2007", )";
    // The rules are compared by position because udev applies them in file order: the role is
    // emptied before the import, and the tag depends on the value imported. A role left from an
    // earlier event thus cannot earn the tag.
    EXPECT_EQ(rules[0], reader + R"(ENV{OVRIN_READER_ROLE}="")");
    // udev replaces %S%p with the device's full path in sysfs, which the helper receives as its
    // argument.
    EXPECT_EQ(rules[1], reader + R"(IMPORT{program}=")" + helper + R"( %S%p")");
    EXPECT_EQ(rules[2], reader + R"(ENV{OVRIN_READER_ROLE}=="configuration", TAG+="uaccess")");
    EXPECT_TRUE(fs::is_regular_file(At(RoleHelperPath())));
}

TEST_F(InstallTree, DesktopEntryPassesTheValidator)
{
    if (!kBuildsGui) {
        GTEST_SKIP() << "built without the desktop utility";
    }
    if (!FindProgram("desktop-file-validate")) {
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    }
    const ProcessResult result = RunProgram({"desktop-file-validate", At(DesktopEntryPath()).string()}, Scratch());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Stricter than the exit status, which stays 0 when the validator merely warns.
    EXPECT_EQ(result.out + result.err, "") << "warnings or hints";
}

TEST_F(InstallTree, MetainfoPassesTheValidator)
{
    if (!kBuildsGui) {
        GTEST_SKIP() << "built without the desktop utility";
    }
    if (!FindProgram("appstreamcli")) {
        GTEST_SKIP() << "appstreamcli is not installed (appstream)";
    }
    // Without network access the result does not hang on remote links being reachable, and without
    // colour the searches for "W: " and "E: " below meet plain text.
    const ProcessResult result = RunProgram({"appstreamcli", "validate", "--no-net", "--no-color",
                                      At(MetainfoPath()).string()},
                                     Scratch());
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    // Errors and warnings fail; infos and pedantic notes do not.
    EXPECT_EQ(result.out.find("W: "), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("E: "), std::string::npos) << result.out;
}

// Rendered as a user's locale renders them, plain ASCII or UTF-8: no warning, and no byte in the
// text that is not a printable character (a stray form feed shows as "R,P" where "," was meant).
TEST_F(InstallTree, ManPagesRenderCleanlyInEveryLocale)
{
    if (!FindProgram("man")) {
        GTEST_SKIP() << "man is not installed (man-db)";
    }
    // This page is installed in every configuration, even where the command-line program is not
    // built.
    std::vector<std::string> names{"ovrin-config"};
    if (kBuildsGui) {
        names.push_back("ovrin-setup");
    }
    for (const std::string locale : {"C", "C.UTF-8"}) {
        for (const std::string& name : names) {
            SCOPED_TRACE(name + " in " + locale);
            const std::optional<fs::path> page = FindManPage(At(""), name);
            ASSERT_TRUE(page.has_value());
            // The -l option formats this very file instead of searching the manual path. A fixed
            // width and cat as the pager make the output the same on a terminal and in a batch
            // run. Formatter warnings go to the error stream, hence the check that it is empty.
            const ProcessResult result =
                RunProgram({"man", "--warnings", "-l", page->string()}, Scratch(),
                           {{"MANWIDTH", "80"}, {"LC_ALL", locale}, {"LANG", locale}, {"MANPAGER", "cat"}});
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(result.err, "");
            EXPECT_NE(result.out.find("EXIT STATUS"), std::string::npos);
            const bool ascii = locale == "C";
            for (std::size_t i = 0; i < result.out.size(); ++i) {
                const auto c = static_cast<unsigned char>(result.out[i]);
                // Zero stands in after the last byte, so the look-ahead stays within the text.
                const auto next = i + 1 < result.out.size() ? static_cast<unsigned char>(result.out[i + 1]) : 0;
                // A C1 control is caught at its lead byte: C2 85 is U+0085 and fails, while C2 A0
                // passes in the UTF-8 locale.
                const bool c1 = c == 0xC2 && next >= 0x80 && next <= 0x9F;  // U+0080..U+009F as UTF-8
                // In the C locale each byte from 0x80 up fails too. A newline is the one control
                // character let through; a tab (0x09) or a form feed (0x0C) fails.
                const bool shown = c == '\n' || (c >= 0x20 && c != 0x7F && (c < 0x80 || !ascii) && !c1);
                EXPECT_TRUE(shown) << "byte " << int(c) << " at " << i;
                // One report per page and locale is enough; a garbled page would otherwise flood
                // the log.
                if (!shown) break;
            }
            if (name == "ovrin-config") {
                EXPECT_NE(result.out.find("interface=N, usage=page:usage,"), std::string::npos) << result.out;
            }
        }
    }
}

// Every option, command, fault and exit status the programs have, each where a reader looks.
struct PageContract {
    std::string program;
    std::vector<std::string> commands;  // tags of COMMANDS
    std::vector<std::string> options;   // written under OPTIONS
    std::vector<std::string> exitStatuses;
    // The section differs by page: ovrin-config has one of its own for the simulated reader,
    // ovrin-setup lists the faults under OPTIONS.
    std::string faultsSection;
};

// The names the programs know, from the tables they parse with.
std::vector<std::string> CommandNames()
{
    std::vector<std::string> names;
    for (const cli::CommandSpec& command : cli::CommandTable()) names.emplace_back(command.name);
    return names;
}

// "version=TEXT": as a page sets a fault in its tag.
std::vector<std::string> FaultTags()
{
    std::vector<std::string> tags;
    for (const SimulatedFaultName& fault : SimulatedFaultNames()) {
        // A fault that takes no value is tagged by its bare name, without an equals sign.
        tags.push_back(std::string(fault.name) + (fault.value.empty() ? "" : "=" + std::string(fault.value)));
    }
    return tags;
}

// The tags of a section, with a tag that names several ("out-len=N, in-len=N") split into each.
std::set<std::string> EachTag(const std::set<std::string>& tags)
{
    std::set<std::string> each;
    for (const std::string& tag : tags) {
        std::size_t start = 0;
        while (start <= tag.size()) {
            // With "out-len=N, in-len=N" the first comma is at 9, so the next tag starts at 11. No
            // further comma is found, the minimum with the size 19 cuts the last tag there, and
            // start becomes 21, which ends the loop.
            const std::size_t comma = std::min(tag.find(", ", start), tag.size());
            each.insert(tag.substr(start, comma - start));
            start = comma + 2;
        }
    }
    return each;
}

TEST_F(InstallTree, ManPagesCoverEveryOptionCommandFaultAndExitStatus)
{
    // The checks run one way: whatever is listed here must be in the page, but a page may document
    // more without failing.
    std::vector<PageContract> pages{
        {"ovrin-config",
         CommandNames(),
         {"--simulate", "--device", "--lang", "--trace", "--json", "--help", "--version", "--ss1", "--es1",
          "--ss2", "--es2", "--ss3", "--es3", "--tracks", "--cr", "--timeout"},
         {"0", "1", "2", "3", "4"},
         "SIMULATED READER"},
    };
    if (kBuildsGui) {
        pages.push_back({"ovrin-setup", {}, {"--simulate", "--help", "--version"}, {"0", "1", "2"}, "OPTIONS"});
    }
    for (const PageContract& contract : pages) {
        SCOPED_TRACE(contract.program);
        const ManPage page = LoadManPage(contract.program);
        ASSERT_TRUE(page.Loaded());

        std::set<std::string> commandWords;
        for (const std::string& tag : page.Tags("COMMANDS")) {
            // Just the first word of a tag is the command; its arguments follow after a space. A
            // tag without a space is kept whole.
            commandWords.insert(tag.substr(0, tag.find(' ')));
        }
        for (const std::string& command : contract.commands) {
            EXPECT_TRUE(commandWords.contains(command)) << "command " << command;
        }

        const std::set<std::string> documented = LongOptions(Unescape(page.Section("OPTIONS")));
        std::set<std::string> options(contract.options.begin(), contract.options.end());
        // What the installed program itself offers, so that a new option cannot go unwritten.
        const bool installed = contract.program == "ovrin-config" ? kHasCli : kHasApp;
        if (installed) {
            // The general help comes first, then that of each command, since a command may have
            // options of its own. ovrin-setup has no commands, so it is run once.
            std::vector<std::vector<std::string>> helps{{"--help"}};
            for (const std::string& command : contract.commands) {
                helps.push_back({command, "--help"});
            }
            for (const auto& args : helps) {
                const ProcessResult help = RunInstalled(contract.program, args);
                EXPECT_EQ(help.exitCode, 0) << args[0];
                // Merged into the list written above, so an option found in both is checked once,
                // and one found in the help alone still has to be documented.
                options.merge(LongOptions(help.out));
            }
        }
        for (const std::string& option : options) {
            EXPECT_TRUE(documented.contains(option)) << "option " << option;
        }

        const std::set<std::string> faults = EachTag(page.Tags(contract.faultsSection));
        // Both pages are held to the full fault table.
        for (const std::string& fault : FaultTags()) {
            EXPECT_TRUE(faults.contains(fault)) << "fault " << fault;
        }
        const std::set<std::string> statuses = page.Tags("EXIT STATUS");
        for (const std::string& status : contract.exitStatuses) {
            EXPECT_TRUE(statuses.contains(status)) << "exit status " << status;
        }
    }
}

TEST_F(InstallTree, InstalledProgramsRunFromTheirInstalledPaths)
{
    // Skipped only when neither program exists; with one of them built, its half below still runs.
    if (!kHasCli && !kHasApp) {
        GTEST_SKIP() << "neither program is built yet";
    }
    if (kHasCli) {
        const ProcessResult sent = RunInstalled("ovrin-config", {"--simulate", "default"});
        EXPECT_EQ(sent.exitCode, 0) << sent.err;
        const ProcessResult version = RunInstalled("ovrin-config", {"--version"});
        EXPECT_EQ(version.exitCode, 0);
        // A search rather than an equality, so the output may hold more than the bare version
        // number.
        EXPECT_NE(version.out.find(kProjectVersion), std::string::npos) << version.out;
    }
    if (kHasApp) {
        const ProcessResult version = RunInstalled("ovrin-setup", {"--version"});
        EXPECT_EQ(version.exitCode, 0) << version.err;
        EXPECT_NE(version.out.find(kProjectVersion), std::string::npos) << version.out;
    }
}

}  // namespace
}  // namespace ovrin::test
