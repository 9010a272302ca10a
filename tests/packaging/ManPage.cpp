// SPDX-License-Identifier: MIT
#include "tests/packaging/ManPage.h"

#include <regex>
#include <sstream>
#include <vector>

#include "tests/packaging/Process.h"

namespace ovrin::test {
namespace {

// Reads a man page's roff source and turns it into plain text that tests can compare. Load fills
// m_source once, and Section, PlainText and Tags split it into lines anew on each call. PlainText
// and Tags send lines through ShownText, which takes font macros apart with MacroArguments and
// ends in Unescape.
std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// The arguments of a macro line, double quotes keeping spaces together.
std::vector<std::string> MacroArguments(std::string_view rest)
{
    std::vector<std::string> args;
    std::string current;
    bool quoted = false;
    // Kept apart from current so that "" counts as an argument, though an empty one.
    bool inArgument = false;
    for (char c : rest) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (c == ' ' && !quoted) {
            if (inArgument) {
                args.push_back(current);
                current.clear();
                inArgument = false;
            }
        } else {
            current += c;
            inArgument = true;
        }
    }
    // The last argument has no space after it to close it.
    if (inArgument) {
        args.push_back(current);
    }
    return args;
}

// A text line or a font macro line (.B, .I, .BR, .BI, ...) as the words it shows.
std::string ShownText(const std::string& line)
{
    if (line.empty() || line[0] != '.') {
        return Unescape(line);
    }
    const std::size_t space = line.find(' ');
    const std::string macro = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
    // A macro without arguments, such as .TP, shows no words.
    if (space == std::string::npos) {
        return {};
    }
    const std::vector<std::string> args = MacroArguments(std::string_view(line).substr(space + 1));
    // .B and .I join their arguments with spaces; the alternating macros join them directly.
    const std::string glue = macro.size() == 1 ? " " : "";
    std::string shown;
    for (std::size_t i = 0; i < args.size(); ++i) {
        shown += (i == 0 ? "" : glue) + args[i];
    }
    // Escapes are resolved after the split; a "\~" turned into a space earlier would cut its
    // argument in two.
    return Unescape(shown);
}

// Expects a line that starts with ".SH ". Dropping the quotes makes quoted and unquoted headings
// compare equal.
std::string Heading(const std::string& line)
{
    std::string heading = line.substr(4);
    std::erase(heading, '"');
    return heading;
}

}  // namespace

std::string Unescape(std::string_view roff)
{
    static const std::regex fonts(R"(\\f[BIRP])");
    std::string text = std::regex_replace(std::string(roff), fonts, "");
    // "\e" comes last, so the backslash it leaves cannot form a new escape with the text after it.
    const std::pair<std::string_view, std::string_view> escapes[] = {
        {"\\-", "-"}, {"\\(aq", "'"}, {"\\&", ""}, {"\\~", " "}, {"\\%", ""}, {"\\e", "\\"},
    };
    for (const auto& [from, to] : escapes) {
        std::size_t at = 0;
        while ((at = text.find(from, at)) != std::string::npos) {
            text.replace(at, from.size(), to);
            // Steps past the replacement, so "\ee" ends as "\e" and is not replaced again.
            at += to.size();
        }
    }
    return text;
}

std::set<std::string> LongOptions(std::string_view text)
{
    // A hyphen counts only with a letter or digit after it: "--simulate[=FAULTS]" gives
    // "--simulate", and "--dry-run-" gives "--dry-run".
    static const std::regex option(R"(--[a-z][a-z0-9]*(-[a-z0-9]+)*)");
    std::set<std::string> found;
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), option); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

ManPage ManPage::Load(const std::filesystem::path& page, const std::filesystem::path& scratch)
{
    ManPage loaded;
    if (page.extension() == ".gz") {
        const ProcessResult unpacked = RunProgram({"gzip", "-dc", page.string()}, scratch);
        // When gzip fails the source stays empty, which Loaded() reports as false.
        if (unpacked.exitCode == 0) {
            loaded.m_source = unpacked.out;
        }
    } else {
        loaded.m_source = ReadFile(page);
    }
    return loaded;
}

std::string ManPage::Section(std::string_view heading) const
{
    std::string section;
    bool inside = false;
    for (const std::string& line : Lines(m_source)) {
        if (line.starts_with(".SH ")) {
            // Checked at every .SH, so the next heading ends the section, and sections with the
            // same heading are joined.
            inside = Heading(line) == heading;
        } else if (inside) {
            section += line + "\n";
        }
    }
    return section;
}

std::string ManPage::PlainText() const
{
    std::string text;
    for (const std::string& line : Lines(m_source)) {
        text += ShownText(line) + "\n";
    }
    return text;
}

std::set<std::string> ManPage::Tags(std::string_view heading) const
{
    std::set<std::string> tags;
    const std::vector<std::string> lines = Lines(Section(heading));
    // Stops one line early because the tag is the line after .TP.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == ".TP") {
            tags.insert(ShownText(lines[i + 1]));
        }
    }
    return tags;
}

}  // namespace ovrin::test
