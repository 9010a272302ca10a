// SPDX-License-Identifier: MIT
// The licence where packagers and software centres look for it, and the changelog the package and
// the metadata take from CHANGELOG.md.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <sstream>

#include "tests/packaging/InstallLayout.h"
#include "tests/packaging/Process.h"
#include "tests/packaging/ScratchDir.h"

namespace ovrin::test {
namespace {

namespace fs = std::filesystem;

// Checks the licence and changelog of the installed tree, and the CMake scripts that write the
// changelog, the metadata and the package version. Releases turns the Markdown changelog into a
// list, and ExpectMadeFrom follows that list through the Debian changelog and the metainfo, using
// DebianDay and Unwrapped to get dates and notes into a form it can search for. Two tests read
// files under kInstallRoot, so the install must have been done before they run. The other two run
// the scripts on small changelogs in a scratch folder of their own.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The body of the stand-alone "License: NAME" paragraph of a copyright file, unindented, with
// its "." lines as the empty lines they stand for.
std::vector<std::string> LicenceBody(const std::vector<std::string>& lines, const std::string& name)
{
    std::vector<std::string> body;
    // Starts true so that a paragraph on the very first line counts as following an empty line.
    bool previousBlank = true;
    bool inside = false;
    for (const std::string& line : lines) {
        if (inside) {
            // An empty line has no leading space either, so the end of the paragraph stops the
            // loop as well as the next field does.
            if (!line.starts_with(" ")) break;
            // Only one space is removed, so text indented deeper keeps the rest of its indent.
            body.push_back(line == " ." ? std::string{} : line.substr(1));
        } else if (previousBlank && line == "License: " + name) {
            inside = true;
        }
        previousBlank = line.empty();
    }
    return body;
}

// One dated heading with its notes. Each note is a single line without its dash, and the "###
// Added" kind of heading above it is not kept.
struct Release {
    std::string version;
    std::string date;  // YYYY-MM-DD
    std::vector<std::string> notes;
};

// The releases of a Keep a Changelog file, newest first, [Unreleased] left out.
std::vector<Release> Releases(const std::string& markdown)
{
    std::vector<Release> releases;
    bool inRelease = false;
    for (const std::string& line : Lines(markdown)) {
        if (line.starts_with("## [")) {
            // An [Unreleased] heading switches collecting off, so its notes are skipped until the
            // next release heading.
            inRelease = !line.starts_with("## [Unreleased]");
            if (inRelease) {
                // In "## [2.0.0] - 2028-02-29" close is 9: the version is the 5 characters from 4,
                // and the date starts at 13, past the "] - ".
                const auto close = line.find("] - ");
                releases.push_back({line.substr(4, close - 4), line.substr(close + 4), {}});
            }
        } else if (inRelease && line.starts_with("- ")) {
            // back() is valid here because inRelease turns true only together with a push_back.
            releases.back().notes.push_back(line.substr(2));
        } else if (inRelease && line.starts_with("  ") && !releases.back().notes.empty()) {
            // A further line joins its note with a single space, however deep its indent, which is
            // how the note reads once Unwrapped has joined the Debian lines.
            releases.back().notes.back() += " " + line.substr(line.find_first_not_of(' '));
        }
    }
    return releases;
}

// "Fri, 18 Dec 2026" for 2026-12-18.
std::string DebianDay(const std::string& date)
{
    // The fields are cut at fixed positions, so month and day need their leading zeros.
    const std::chrono::year_month_day day{std::chrono::year{std::stoi(date.substr(0, 4))},
                                          std::chrono::month{static_cast<unsigned>(std::stoi(date.substr(5, 2)))},
                                          std::chrono::day{static_cast<unsigned>(std::stoi(date.substr(8, 2)))}};
    // Sunday comes first because c_encoding() counts from 0 for Sunday.
    constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Going through sys_days gives the day count the weekday is worked out from: 2028-02-29 gives
    // 2, "Tue".
    const unsigned weekday = std::chrono::weekday{std::chrono::sys_days{day}}.c_encoding();
    // The day is copied as text and so keeps its zero: 2027-01-01 becomes "Fri, 01 Jan 2027".
    // Months count from 1, the table from 0.
    return std::string(kDays.at(weekday)) + ", " + date.substr(8, 2) + " " +
           kMonths.at(static_cast<unsigned>(day.month()) - 1) + " " + date.substr(0, 4);
}

// The Debian changelog with every entry's notes joined back into one line each.
std::string Unwrapped(const std::string& changelog)
{
    std::string out;
    for (const std::string& line : Lines(changelog)) {
        // Four spaces mark a wrapped line. A note's first line starts with "  * " and so opens a
        // line of its own.
        if (line.starts_with("    ")) {
            out += ' ';
            out.append(line, 4);
        } else {
            // The line break goes in front of a line, not after it, so that a wrapped line can
            // still be added to the end of out. As a result every joined line has a break on both
            // sides, which the searches in ExpectMadeFrom rely on.
            out += '\n';
            out += line;
        }
    }
    return out + "\n";
}

// Checks a changelog and a metainfo made from `markdown` against its releases.
void ExpectMadeFrom(const std::string& markdown, const std::string& changelog, const std::string& metainfo)
{
    const std::vector<Release> releases = Releases(markdown);
    // With no releases the loop below would check nothing and the test would pass.
    ASSERT_FALSE(releases.empty());
    // Notes are wrapped for an 80-column terminal; the signature line is as long as it is.
    for (const std::string& line : Lines(changelog)) {
        if (!line.starts_with(" -- ")) {
            // size() counts bytes, so a character of several bytes takes more than one of the 79.
            EXPECT_LE(line.size(), 79u) << line;
        }
    }
    // Where a note was wrapped cannot be told from the Markdown, so notes are compared in the
    // joined text.
    const std::string joined = Unwrapped(changelog);
    // Both positions only move forward. Each release is searched for from where the one before it
    // was found, so a wrong order fails like a missing entry.
    std::size_t debAt = 0;
    std::size_t xmlAt = 0;
    for (const Release& release : releases) {
        SCOPED_TRACE(release.version);
        const std::string head = "\novrin-setup (" + release.version + ") unstable; urgency=medium\n";
        debAt = joined.find(head, debAt);
        // ASSERT leaves only this function; the calling test goes on with its own checks.
        ASSERT_NE(debAt, std::string::npos) << "no entry, or not in order:\n" << changelog;
        // The first signature after the heading ends the entry, so a note that landed under
        // another release does not count.
        const std::size_t trailer = joined.find("\n -- ", debAt);
        ASSERT_NE(trailer, std::string::npos);
        // The cut falls after the last note's line break, because an empty line stands before the
        // signature.
        const std::string entry = joined.substr(debAt, trailer - debAt);
        for (const std::string& note : release.notes) {
            // Only the end of the note is tied to a line break: the changelog puts "  * Fixed: "
            // or the like in front of it.
            EXPECT_NE(entry.find(note + "\n"), std::string::npos) << note;
        }
        // Two spaces part the maintainer from the date, and a release is always dated at midnight
        // UTC.
        EXPECT_NE(joined.find("  " + DebianDay(release.date) + " 00:00:00 +0000\n", trailer), std::string::npos);
        debAt = trailer;

        // Callers pass an empty metainfo when the build has none, and only the Debian side is
        // checked then.
        if (!metainfo.empty()) {
            xmlAt = metainfo.find("<release version=\"" + release.version + "\" date=\"" + release.date + "\">", xmlAt);
            // After a miss xmlAt is npos and the later releases miss too, so the first failure is
            // the one to read.
            EXPECT_NE(xmlAt, std::string::npos) << "no release, or not in order:\n" << metainfo;
        }
    }
}

TEST(InstallTreeLicence, IsMitInLicenseCopyrightFileAndMetadata)
{
    const std::vector<std::string> licence = Lines(ReadFile(fs::path(kSourceDir) / "LICENSE"));
    // Guards the fixed indexes 0 and 2 below.
    ASSERT_GT(licence.size(), 3u);
    EXPECT_EQ(licence[0], "MIT License");
    EXPECT_EQ(licence[2], "Copyright (c) 2026 Ovrin Setup developers");

    const fs::path root(kInstallRoot);
    const std::vector<std::string> copyright = Lines(ReadFile(root / CopyrightPath()));
    ASSERT_FALSE(copyright.empty()) << "no " << CopyrightPath();
    EXPECT_EQ(copyright[0], "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
    const std::string text = ReadFile(root / CopyrightPath());
    // Searched in the whole text because the match spans lines. The empty line in front shows that
    // the paragraph starts with "Files: *".
    EXPECT_NE(text.find("\n\nFiles: *\nCopyright: 2026 Ovrin Setup developers\nLicense: Expat\n"), std::string::npos)
        << text;
    // Debian's name for the MIT licence is Expat; its text is LICENSE's, word for word.
    const auto permission = std::ranges::find_if(licence, [](const std::string& line) {
        return line.starts_with("Permission is hereby granted");
    });
    EXPECT_EQ(LicenceBody(copyright, "Expat"), std::vector<std::string>(permission, licence.end()));

    if (kBuildsGui) {
        EXPECT_NE(ReadFile(root / MetainfoPath()).find("<project_license>MIT</project_license>"), std::string::npos);
    }
}

TEST(InstallTreeLicence, ChangelogAndReleasesComeFromChangelogMd)
{
    ScratchDir scratch;
    ASSERT_TRUE(scratch.Made());
    const fs::path root(kInstallRoot);
    // With -c gzip writes to standard output and leaves the installed file as it is.
    const ProcessResult unpacked = RunProgram({"gzip", "-dc", (root / ChangelogPath()).string()}, scratch.Path());
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
    const std::string markdown = ReadFile(fs::path(kSourceDir) / "CHANGELOG.md");
    // The newest entry is the version the package carries.
    EXPECT_TRUE(unpacked.out.starts_with("ovrin-setup (" + std::string(kPackageVersion) + ") ")) << unpacked.out;
    ExpectMadeFrom(markdown, "\n" + unpacked.out, kBuildsGui ? ReadFile(root / MetainfoPath()) : std::string{});
}

// The generator on a changelog with the cases the project's own does not have yet.
TEST(ChangelogScript, WrapsEscapesDatesAndOrdersEveryRelease)
{
    ScratchDir scratch;
    ASSERT_TRUE(scratch.Made());
    const std::string markdown =
        "# Changelog\n\n## [Unreleased]\n\n### Added\n- not released yet\n\n"
        "## [2.0.0] - 2028-02-29\n\n### Fixed\n- Sentinels & CRs <in> \"quotes\"\n"
        "- a note long enough to need wrapping over more than one line of the Debian changelog, with\n"
        "  its further lines indented in the Markdown as well, so they are joined before wrapping\n\n"
        "### Removed\n- the old thing\n\n"
        "## [1.1.0] - 2027-01-01\n\n"
        "## [1.0.0] - 2026-12-18\n\n### Added\n- first\n";
    // Each stream below is a temporary that closes at the end of its statement, so both files are
    // complete before CMake reads them.
    const fs::path dir = scratch.Path();
    { std::ofstream(dir / "CHANGELOG.md") << markdown; }
    { std::ofstream(dir / "meta.in") << "<releases>\n@OVRIN_RELEASES@</releases>\n"; }
    // CMake needs the -D settings ahead of -P for the script to see them. No shell is involved, so
    // the maintainer's spaces and angle brackets need no quoting.
    const ProcessResult made = RunProgram(
        {OVRIN_CMAKE_COMMAND, "-DCHANGELOG=" + (dir / "CHANGELOG.md").string(), "-DVERSION=2.0.0",
         "-DPACKAGE=ovrin-setup", "-DMAINTAINER=Someone <someone@example.org>",
         "-DDEB_OUT=" + (dir / "changelog").string(), "-DMETAINFO_IN=" + (dir / "meta.in").string(),
         "-DMETAINFO_OUT=" + (dir / "meta.xml").string(), "-P", std::string(kSourceDir) + "/packaging/changelog.cmake"},
        dir);
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    const std::string changelog = ReadFile(dir / "changelog");
    const std::string metainfo = ReadFile(dir / "meta.xml");
    ExpectMadeFrom(markdown, "\n" + changelog, metainfo);
    EXPECT_EQ(changelog.find("not released"), std::string::npos);
    // The section heading becomes a prefix of the note, and markup characters stay as they are in
    // plain text.
    EXPECT_NE(changelog.find("  * Fixed: Sentinels & CRs <in> \"quotes\"\n"), std::string::npos) << changelog;
    // A release without notes still gets an item. ExpectMadeFrom has no note to look for there, so
    // it is checked here.
    EXPECT_NE(changelog.find("  * Release 1.1.0.\n"), std::string::npos) << changelog;
    EXPECT_NE(changelog.find(" -- Someone <someone@example.org>  Tue, 29 Feb 2028 00:00:00 +0000\n"), std::string::npos);
    // The same note in XML: &, < and > are escaped, while quotes may stand as they are in element
    // text.
    EXPECT_NE(metainfo.find("<li>Sentinels &amp; CRs &lt;in&gt; \"quotes\"</li>"), std::string::npos) << metainfo;
    EXPECT_NE(metainfo.find("<p>Removed</p>"), std::string::npos) << metainfo;

    // A version without its release notes is refused, so a release cannot go out without them.
    const ProcessResult refused = RunProgram(
        {OVRIN_CMAKE_COMMAND, "-DCHANGELOG=" + (dir / "CHANGELOG.md").string(), "-DVERSION=2.1.0",
         "-DPACKAGE=ovrin-setup", "-DMAINTAINER=x <x@example.org>", "-DDEB_OUT=" + (dir / "refused").string(), "-P",
         std::string(kSourceDir) + "/packaging/changelog.cmake"},
        dir);
    EXPECT_NE(refused.exitCode, 0);
    // The message must name the version, which tells this refusal from a run that failed for
    // another reason.
    EXPECT_NE(refused.err.find("2.1.0"), std::string::npos) << refused.err;

    // A tree with unreleased notes: its package's changelog opens with them, under its own
    // version and Debian's UNRELEASED; the metadata still lists releases only.
    const ProcessResult development = RunProgram(
        {OVRIN_CMAKE_COMMAND, "-DCHANGELOG=" + (dir / "CHANGELOG.md").string(), "-DVERSION=2.0.0",
         "-DPACKAGE_VERSION=2.0.0+dev", "-DPACKAGE=ovrin-setup", "-DMAINTAINER=Someone <someone@example.org>",
         "-DDEB_OUT=" + (dir / "dev-changelog").string(), "-DMETAINFO_IN=" + (dir / "meta.in").string(),
         "-DMETAINFO_OUT=" + (dir / "dev-meta.xml").string(), "-P",
         std::string(kSourceDir) + "/packaging/changelog.cmake"},
        dir, {{"SOURCE_DATE_EPOCH", "1861920000"}});  // 2029-01-01
    ASSERT_EQ(development.exitCode, 0) << development.out << development.err;
    // Unreleased notes have no date in the Markdown, so SOURCE_DATE_EPOCH fixes the one in the
    // signature.
    const std::string devChangelog = ReadFile(dir / "dev-changelog");
    EXPECT_TRUE(devChangelog.starts_with("ovrin-setup (2.0.0+dev) UNRELEASED; urgency=medium\n\n"
                                         "  * Added: not released yet\n\n"
                                         " -- Someone <someone@example.org>  Mon, 01 Jan 2029 00:00:00 +0000\n\n"
                                         "ovrin-setup (2.0.0) unstable;"))
        << devChangelog;
    // Releases leaves the unreleased notes out, so the search passes over the top entry and starts
    // at 2.0.0.
    ExpectMadeFrom(markdown, "\n" + devChangelog, ReadFile(dir / "dev-meta.xml"));
    EXPECT_EQ(ReadFile(dir / "dev-meta.xml"), metainfo);
}

// packaging/version.cmake on one changelog per case: "+dev" exactly when [Unreleased] holds a note.
TEST(ChangelogScript, PackageVersionSaysWhetherTheTreeIsARelease)
{
    ScratchDir scratch;
    ASSERT_TRUE(scratch.Made());
    // One changelog and the version expected for it; what names the case in a failure message.
    struct Case {
        const char* what;
        const char* markdown;
        const char* version;
    };
    const Case cases[] = {
        {"a note under Unreleased", "## [Unreleased]\n\n### Fixed\n- a fault\n\n## [2.0.0] - 2028-02-29\n- first\n",
         "2.0.0+dev"},
        {"a note of several lines", "## [Unreleased]\n- a note\n  that goes on\n## [2.0.0] - 2028-02-29\n",
         "2.0.0+dev"},
        {"Unreleased with empty sections", "## [Unreleased]\n\n### Added\n\n## [2.0.0] - 2028-02-29\n- first\n",
         "2.0.0"},
        {"no Unreleased heading", "# Changelog\n\n## [2.0.0] - 2028-02-29\n\n### Added\n- first\n", "2.0.0"},
        {"notes under releases only",
         "## [Unreleased]\n\n## [2.0.0] - 2028-02-29\n- first\n## [1.0.0] - 2027-01-01\n- x\n", "2.0.0"},
        {"an indented dash is no note", "## [Unreleased]\n  - not a note\n## [2.0.0] - 2028-02-29\n", "2.0.0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The number gives each case a file of its own.
        const fs::path file = scratch.Path() / ("CHANGELOG-" + std::to_string(n++) + ".md");
        { std::ofstream(file) << c.markdown; }
        const ProcessResult run =
            RunProgram({OVRIN_CMAKE_COMMAND, "-DCHANGELOG=" + file.string(), "-DVERSION=2.0.0", "-P",
                        std::string(kSourceDir) + "/packaging/version.cmake"},
                       scratch.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The script must print the version and one line break, nothing else.
        EXPECT_EQ(run.out, std::string(c.version) + "\n");
    }

    // The build carries what the rule says of this tree.
    const ProcessResult own =
        RunProgram({OVRIN_CMAKE_COMMAND, "-DCHANGELOG=" + std::string(kSourceDir) + "/CHANGELOG.md",
                    "-DVERSION=" + std::string(kProjectVersion), "-P",
                    std::string(kSourceDir) + "/packaging/version.cmake"},
                   scratch.Path());
    // A first note under [Unreleased] turns the script's answer into "+dev", and kPackageVersion
    // has to agree with it.
    EXPECT_EQ(own.out, std::string(kPackageVersion) + "\n");

    // Debian sorts a development package after the release it builds on and before the next.
    if (FindProgram("dpkg")) {
        // dpkg exits with 0 when the relation holds. "2.0.0+dev" is below "2.0.1" because 0 < 1
        // decides before the suffix is reached.
        for (const auto& [lower, higher] : {std::pair{"2.0.0", "2.0.0+dev"}, std::pair{"2.0.0+dev", "2.0.1"},
                                            std::pair{"2.0.0+dev", "2.1.0~rc1"}}) {
            EXPECT_EQ(RunProgram({"dpkg", "--compare-versions", lower, "lt", higher}, scratch.Path()).exitCode, 0)
                << lower << " < " << higher;
        }
    }
}

}  // namespace
}  // namespace ovrin::test
