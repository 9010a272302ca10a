// SPDX-License-Identifier: MIT
// The check that comes before Qt looks for a window system, and the line it prints.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/DisplayCheck.h"

namespace ovrin {
namespace {

using Problem = DisplayFinding::Problem;

// One run of the check: what it is given and what must come of it. A variable left out of the
// environment is unset, which is not the same as one set to an empty text.
struct DisplayCase {
    const char* name;
    std::vector<std::string> arguments;  // after the program name
    std::map<std::string, std::string> environment;
    Problem problem;
    std::string tried;  // the X display tried, empty when none was
};

// The rows fix which source wins: an option goes before its variable, and a platform named
// outright before the session's own displays. With "xcb:nograb" and DISPLAY ":9", the part after
// the colon is passed over, the X display is tried, and the result is CannotOpen.
const DisplayCase kCases[] = {
    {"nothing set", {}, {}, Problem::NotSet, ""},
    {"empty DISPLAY", {}, {{"DISPLAY", ""}}, Problem::NotSet, ""},
    {"X display that opens", {}, {{"DISPLAY", ":0"}}, Problem::None, ":0"},
    {"X display that does not open", {}, {{"DISPLAY", ":9"}}, Problem::CannotOpen, ":9"},
    {"Wayland session", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, Problem::None, ""},
    {"offscreen by variable", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, Problem::None, ""},
    {"offscreen by option", {"-platform", "offscreen"}, {}, Problem::None, ""},
    {"offscreen by double-dash option", {"--platform", "offscreen"}, {}, Problem::None, ""},
    {"option before the variable", {"-platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}}, Problem::NotSet, ""},
    {"xcb asked for in a Wayland session", {}, {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}}, Problem::NotSet, ""},
    {"xcb with its options", {}, {{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":9"}}, Problem::CannotOpen, ":9"},
    {"-display before DISPLAY", {"-display", ":9"}, {{"DISPLAY", ":0"}}, Problem::CannotOpen, ":9"},
    {"-platform with no value", {"-platform"}, {}, Problem::NotSet, ""},
    {"a fault list is no platform", {"--simulate=absent"}, {{"DISPLAY", ":0"}}, Problem::None, ":0"},
};

TEST(DisplayCheck, FindsWhatQtWouldMissAndTriesOnlyAnXDisplay)
{
    for (const DisplayCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> strings{"ovrin-setup"};
        strings.insert(strings.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        // The pointers are taken once the list is complete, because a growing vector may move its
        // strings and leave earlier pointers dangling.
        for (std::string& s : strings) argv.push_back(s.data());
        // Stays empty unless the opener is called, so an empty expectation also proves that no X
        // display was tried.
        std::string tried;
        const DisplayFinding finding = CheckDisplay(
            argv,
            [&c](const char* name) -> const char* {
                const auto it = c.environment.find(name);
                // Null for an unset variable, as getenv answers.
                return it == c.environment.end() ? nullptr : it->second.c_str();
            },
            [&tried](const std::string& display) {
                tried = display;
                return display == ":0";
            });
        EXPECT_EQ(finding.problem, c.problem);
        EXPECT_EQ(tried, c.tried);
        // The finding names a display only when it could not be opened: ":9" is reported, while
        // ":0" is tried and then left out.
        EXPECT_EQ(finding.display, c.problem == Problem::CannotOpen ? c.tried : std::string{});
    }
}

TEST(DisplayCheck, SaysSoInOneLineInEitherLanguageNamingTheHeadlessWay)
{
    // The second display name carries a line break and a terminal escape sequence. The message
    // must still name host:1 but let no control character through.
    for (const DisplayFinding& finding :
         {DisplayFinding{Problem::NotSet, {}}, DisplayFinding{Problem::CannotOpen, "host:1\n\x1b[2J"}}) {
        for (const Language language : {Language::English, Language::Chinese}) {
            const std::string text = NoDisplayText(finding, language);
            SCOPED_TRACE(text);
            EXPECT_TRUE(text.starts_with("ovrin-setup")) << text;
            EXPECT_NE(text.find("ovrin-config --simulate version"), std::string::npos);  // a command that runs
            for (const char c : text) {
                // The cast matters where char is signed: a UTF-8 byte of the Chinese text such as
                // 0xE6 would otherwise be -26 and fail. A line break, 0x0A, fails too, so the text
                // has none even at its end.
                EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "a control character";
            }
            if (finding.problem == Problem::CannotOpen) {
                EXPECT_NE(text.find("host:1"), std::string::npos);
            }
        }
    }
    EXPECT_NE(NoDisplayText({Problem::NotSet, {}}, Language::Chinese).find("显示器"), std::string::npos);
}

}  // namespace
}  // namespace ovrin
