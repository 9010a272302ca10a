// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace ovrin::test {

// A man page read back from its roff source, split at its .SH headings.
class ManPage {
public:
    // Reads the page, through gzip when it is compressed; scratch takes gzip's output.
    static ManPage Load(const std::filesystem::path& page, const std::filesystem::path& scratch);

    bool Loaded() const { return !m_source.empty(); }
    // The roff lines of one section, without its heading; empty when there is no such section.
    std::string Section(std::string_view heading) const;
    // The page as a reader sees the words: escapes for dashes, quotes and fonts taken out.
    std::string PlainText() const;
    // The words set as the tag of a .TP paragraph (the line after .TP) in a section, fonts and
    // escapes taken out, e.g. "list", "--simulate[=FAULTS]", "out-len=N, in-len=N".
    std::set<std::string> Tags(std::string_view heading) const;

private:
    std::string m_source;
};

// Roff escapes for dashes, quotes, spaces and fonts turned into the text they stand for.
std::string Unescape(std::string_view roff);

// Every long option ("--name") written in a text.
std::set<std::string> LongOptions(std::string_view text);

}  // namespace ovrin::test
