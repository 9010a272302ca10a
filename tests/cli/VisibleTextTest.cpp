// SPDX-License-Identifier: MIT
// Text a reader sends reaches the terminal as text: its control characters are shown, not obeyed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RunProgram.h"
#include "cli/VisibleText.h"

namespace ovrin::cli {
namespace {

TEST(VisibleText, ShowsControlsAndBrokenBytesAndKeepsTheRest)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"SIM-V1.2", "SIM-V1.2"},
        {"中文V2 <b>&amp;</b> C:\\x", "中文V2 <b>&amp;</b> C:\\x"},
        {"\x1B]0;x\a\x1B[2J", "\\x1B]0;x\\x07\\x1B[2J"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"line\nbreak\rtab\t", "line\\x0Abreak\\x0Dtab\\x09"},
        {"del\x7F", "del\\x7F"},
        {"\xC2\x9B" "31m\xC2\x85", "\\u009B31m\\u0085"},    // C1 controls as UTF-8
        {"\xC2\xA0\xC2\xBF", "\xC2\xA0\xC2\xBF"},           // the first characters past them
        {"\x9B" "31m", "\\x9B31m"},                           // a bare C1 byte is not UTF-8
        {"\xE4\xB8", "\\xE4\\xB8"},                           // a cut-off sequence
        {"\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80", "\\xC0\\xAF\\xED\\xA0\\x80\\xF4\\x90\\x80\\x80"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(VisibleText(c.in), c.out) << c.out;
}

// The first and last code point of each escaped range, and the neighbours that stay as they are.
TEST(VisibleText, EscapesC0DelAndC1ToTheirEnds)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {std::string(1, '\0'), "\\x00"},       // first of C0
        {"\x1F", "\\x1F"},                     // last of C0
        {"\x20", " "},                          // first past C0
        {"\x7E", "~"},                          // last before DEL
        {"\x7F", "\\x7F"},                     // DEL
        {"\xC2\x80", "\\u0080"},               // first of C1
        {"\xC2\x9F", "\\u009F"},               // last of C1
        {"\xC2\xA0", "\xC2\xA0"},               // first past C1
    };
    for (const Case& c : cases) EXPECT_EQ(VisibleText("<" + c.in + ">"), "<" + c.out + ">") << c.out;
}

TEST(VisibleText, OvrinConfigShowsAVersionTextsEscapesOnTheTerminalAndKeepsJsonAsItIs)
{
    const std::string version = "\x1B]0;x\a\x1B[2J";
    const auto text = testing::RunProgram(OVRIN_CONFIG_PATH, {"--simulate=version=" + version, "--lang", "en", "version"});
    EXPECT_EQ(text.exitStatus, 0);
    EXPECT_EQ(text.out, "\\x1B]0;x\\x07\\x1B[2J\n");
    EXPECT_NE(text.err.find("Information: \\x1B]0;x\\x07\\x1B[2J\n"), std::string::npos) << text.err;
    for (const std::string& stream : {text.out, text.err}) {
        for (const char c : stream) EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F));
    }

    const auto json = testing::RunProgram(OVRIN_CONFIG_PATH, {"--simulate=version=" + version, "--json", "version"});
    EXPECT_EQ(json.exitStatus, 0);
    EXPECT_EQ(nlohmann::json::parse(json.out).at("version"), version);
}

}  // namespace
}  // namespace ovrin::cli
