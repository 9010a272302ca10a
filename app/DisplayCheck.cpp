// SPDX-License-Identifier: MIT
#include "app/DisplayCheck.h"

#include <string_view>

namespace ovrin {
namespace {

// Qt takes its own options with one dash or two.
bool IsQtOption(std::string_view argument, std::string_view name)
{
    // Dropping one of two dashes leaves one spelling to compare: "--platform" becomes "-platform",
    // 9 characters against the name's 8 plus 1. The length test comes first, so front() is not
    // called on an empty argument.
    if (argument.starts_with("--")) argument.remove_prefix(1);
    return argument.size() == name.size() + 1 && argument.front() == '-' && argument.substr(1) == name;
}

// The value of Qt's option NAME VALUE, the last one given wins; empty when absent.
std::string QtOptionValue(std::span<char* const> arguments, std::string_view name)
{
    std::string value;
    // Starts past the program name and stops one short of the end, since an option in last place
    // has no value to take.
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] != nullptr && IsQtOption(arguments[i], name) && arguments[i + 1] != nullptr) {
            value = arguments[i + 1];
        }
    }
    return value;
}

// Unset and empty come out the same, and a null pointer never reaches the string constructor.
std::string Variable(const std::function<const char*(const char*)>& getVariable, const char* name)
{
    const char* value = getVariable(name);
    return value == nullptr ? std::string{} : std::string(value);
}

// A display name from the environment goes into a one-line message: no control characters.
std::string Printable(std::string text)
{
    for (char& c : text) {
        // The cast keeps UTF-8 text intact: where char is signed, a byte such as 0xE4 would be
        // negative and count as below 0x20.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return text;
}

// Fills the first placeholder only and does not search the inserted value, so a display name that
// contains "%s" stays as it is.
std::string Replace(std::string_view text, std::string_view placeholder, std::string_view value)
{
    std::string out(text);
    if (const auto at = out.find(placeholder); at != std::string::npos) out.replace(at, placeholder.size(), value);
    return out;
}

}  // namespace

DisplayFinding CheckDisplay(std::span<char* const> arguments,
                            const std::function<const char*(const char*)>& getVariable,
                            const std::function<bool(const std::string&)>& canOpenXDisplay)
{
    std::string platform = QtOptionValue(arguments, "platform");
    if (platform.empty()) platform = Variable(getVariable, "QT_QPA_PLATFORM");
    // "xcb:option=value" and lists "xcb;wayland" name the plugin first.
    const std::string plugin = platform.substr(0, platform.find_first_of(":;"));
    if (!plugin.empty() && plugin != "xcb") return {};
    // Reached only with no platform chosen: an explicit xcb goes on to the X display check even in
    // a Wayland session.
    if (plugin.empty() && !Variable(getVariable, "WAYLAND_DISPLAY").empty()) return {};

    std::string display = QtOptionValue(arguments, "display");
    if (display.empty()) display = Variable(getVariable, "DISPLAY");
    if (display.empty()) return {DisplayFinding::Problem::NotSet, {}};
    if (!canOpenXDisplay(display)) return {DisplayFinding::Problem::CannotOpen, display};
    return {};
}

// Expects a finding with a problem: anything but NotSet, None included, gets the text about a
// display that cannot be opened.
std::string NoDisplayText(const DisplayFinding& finding, Language language)
{
    const bool english = language == Language::English;
    if (finding.problem == DisplayFinding::Problem::NotSet) {
        return english ? "ovrin-setup: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY "
                         "is set); without one, ovrin-config --simulate version tries the simulated card reader "
                         "on the command line"
                       : "ovrin-setup:没有可以打开窗口的显示器(DISPLAY 和 WAYLAND_DISPLAY 均未设置);"
                         "没有显示器时,可用 ovrin-config --simulate version 在命令行上试用模拟读卡器";
    }
    return Replace(english ? "ovrin-setup: cannot open the display \"%s\" for the window; without one, "
                             "ovrin-config --simulate version tries the simulated card reader on the command line"
                           : "ovrin-setup:无法打开显示器“%s”来显示窗口;"
                             "没有显示器时,可用 ovrin-config --simulate version 在命令行上试用模拟读卡器",
                   "%s", Printable(finding.display));
}

}  // namespace ovrin
