// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "reader/Cp936.h"

namespace ovrin {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(FirstCp936Byte, FirstByteOfTheFirstCharacter)
{
    const std::pair<const char*, std::optional<std::uint8_t>> cases[] = {
        {"", std::nullopt},
        {"%", 0x25},
        {"?", 0x3F},
        {";x", 0x3B},        // only the first character counts
        {"中", 0xD6},         // GBK D6 D0: the lead byte
        {"ÿ", 0x3F},         // U+00FF is not in code page 936
        {"😀", 0x3F},        // nor is an emoji
        {"\xFF", 0x3F},      // malformed UTF-8
        {"\xE4\xB8", 0x3F},  // a cut-off sequence
        {"·", 0xA1},         // U+00B7, GBK A1 A4
    };
    for (const auto& [text, byte] : cases) {
        EXPECT_EQ(FirstCp936Byte(text), byte) << text;
    }
}

TEST(Utf8FromCp936, DecodesAndReplacesBadBytes)
{
    const std::pair<Bytes, const char*> cases[] = {
        {{'V', '1', '.', '2'}, "V1.2"},
        {{0xD6, 0xD0, 0xCE, 0xC4}, "中文"},
        {{}, ""},
        {{0xFF, 'A'}, "\xEF\xBF\xBD" "A"},    // 0xFF leads nothing
        {{'A', 0xD6}, "A\xEF\xBF\xBD"},       // a lead byte cut off at the end
        {{0x81, 0x7F, 'B'}, "\xEF\xBF\xBD\x7F" "B"},  // bad trail: one replacement, the trail survives
        {{0x05, 0x41}, "\x05" "A"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Utf8FromCp936(bytes), text);
    }
}

TEST(Cp936FromUtf8, RoundTripsWhatItCanHold)
{
    const std::string text = "固件V1.2";
    const std::string cp936 = Cp936FromUtf8(text);
    EXPECT_EQ(cp936.size(), 8U);
    EXPECT_EQ(Utf8FromCp936({reinterpret_cast<const std::uint8_t*>(cp936.data()), cp936.size()}), text);
    EXPECT_EQ(Cp936FromUtf8("a😀b"), "a?b");
}

}  // namespace
}  // namespace ovrin
