// SPDX-License-Identifier: MIT
#include "reader/hid/HexText.h"

#include <gtest/gtest.h>

namespace ovrin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The name doubles as the suffix of the test's own name, so it must be unique in its table and
// hold nothing but letters, digits and underscores.
struct HexCase {
    const char* name;
    std::string text;
    Bytes bytes;
};

// Commas, spaces, tabs and line ends all separate bytes, and a run without separators is cut into
// pairs: "050109a1" gives four bytes. Text with nothing in it succeeds with an empty list; it is
// no error.
const std::vector<HexCase> kHexCases = {
    {"SpaceSeparated", "05 01 09 06", {0x05, 0x01, 0x09, 0x06}},
    {"CPrefixedWithCommas", "0x05, 0x01,0XA1", {0x05, 0x01, 0xA1}},
    {"OneRun", "050109a1", {0x05, 0x01, 0x09, 0xA1}},
    {"LinesAndTabs", "  05\t01\r\n09 06\n", {0x05, 0x01, 0x09, 0x06}},
    {"Nothing", " \n", {}},
    {"CommentLinesAndTrailingComments", "# mouse\n05 01 # Usage Page\n09 02#Usage\n", {0x05, 0x01, 0x09, 0x02}},
};

// A log names the case, not its bytes.
void PrintTo(const HexCase& c, std::ostream* os) { *os << c.name; }

class HexText : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexText, GivesTheBytes)
{
    const auto bytes = ParseHexText(GetParam().text);
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_EQ(*bytes, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, HexText, ::testing::ValuesIn(kHexCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadHexCase {
    const char* name;
    std::string text;
    const char* where;  // the character the error names
};

// Positions count from 1. A bad digit is named itself: the G of "05 0G" is at index 4, so
// character 5. An odd group or a bare prefix is named by its start: "011" begins at index 3, so
// character 4.
const std::vector<BadHexCase> kBadHexCases = {
    {"NotADigit", "05 0G", "character 5:"},
    {"OddGroup", "05 011 09", "character 4:"},
    {"PrefixWithoutDigits", "05 0x", "character 4:"},
    {"Word", "05 01 zz", "character 7:"},
};

// A log names the case, not its bytes.
void PrintTo(const BadHexCase& c, std::ostream* os) { *os << c.name; }

class BadHexText : public ::testing::TestWithParam<BadHexCase> {};

TEST_P(BadHexText, IsRefusedNamingTheCharacter)
{
    const auto bytes = ParseHexText(GetParam().text);
    ASSERT_FALSE(bytes);
    // The colon in the expected text keeps "character 5:" from also matching a position such as
    // 50.
    EXPECT_NE(bytes.error().find(GetParam().where), std::string::npos) << bytes.error();
}

INSTANTIATE_TEST_SUITE_P(Cases, BadHexText, ::testing::ValuesIn(kBadHexCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DescriptorBytes, TakesRawBytesAsTheyAreAndTextAsHex)
{
    const Bytes raw = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x00, 0xC0};
    EXPECT_EQ(DescriptorBytes(raw).value(), raw);

    const std::string text = "05 01 09 06\n";
    const Bytes asText(text.begin(), text.end());
    EXPECT_EQ(DescriptorBytes(asText).value(), (Bytes{0x05, 0x01, 0x09, 0x06}));

    // Readable text that is not hex is an error; it must not fall back to being taken as raw
    // bytes.
    const std::string bad = "05 01 xyz\n";
    EXPECT_FALSE(DescriptorBytes(Bytes(bad.begin(), bad.end())));
}

TEST(DescriptorBytes, HexTextFromAnEditorWithAByteOrderMarkAndNonAsciiComments)
{
    const Bytes expected = {0x05, 0x01, 0x09, 0x06};
    // The first literal is split after the mark because a \x escape takes in every hex digit that
    // follows, and "05" would become part of it. The third needs no split, since '#' is no hex
    // digit.
    for (const std::string& text : {std::string("\xEF\xBB\xBF" "05 01 09 06\n"),
                                   std::string("# 读卡器的键盘接口 — keyboard\n05 01\n09 06 # Usage (Keyboard) ±\n"),
                                   std::string("\xEF\xBB\xBF# café\r\n05 01 09 06\r\n")}) {
        const auto bytes = DescriptorBytes(Bytes(text.begin(), text.end()));
        ASSERT_TRUE(bytes) << text << ": " << bytes.error();
        EXPECT_EQ(*bytes, expected) << text;
    }
    // Raw bytes that happen to hold a '#' stay raw bytes.
    const Bytes raw = {0x05, 0x01, 0x23, 0x00, 0xFF, 0xC0};
    EXPECT_EQ(DescriptorBytes(raw).value(), raw);
}

}  // namespace
}  // namespace ovrin
