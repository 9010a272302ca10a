// SPDX-License-Identifier: MIT
// The web's code page 936 table against the Linux codec (iconv) it was made from: every code
// point one way, every single byte and byte pair the other, and the texts the reader meets.
#include <gtest/gtest.h>

#include <string>

#include "reader/Cp936Codec.h"
#include "reader/web/table/Cp936Table.h"

namespace ovrin {
namespace {

// Runs the same input through the table converter and the iconv one, and requires the same success
// flag and the same output from both. Utf8 makes the input for the encoding sweep by shifts and
// masks with no range check, so its caller keeps surrogates and values above 0x10FFFF away.
// U+4E2D, for example, becomes E4 B8 AD. A last test compares known texts byte for byte, which
// does not depend on iconv.
std::string Utf8(char32_t cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

TEST(Cp936Table, EncodesEveryCodePointAsIconvDoes)
{
    Cp936Codec iconv(Cp936Codec::Direction::FromUtf8);
    int differing = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates have no valid UTF-8 form, so Utf8 would make malformed bytes of them.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string in = Utf8(cp);
        // Both outputs start as "x", so a difference in appending, overwriting or leaving the
        // string alone on failure counts too, not just a wrong byte.
        std::string byIconv = "x", byTable = "x";
        const bool iconvDone = iconv.Convert(in, byIconv);
        const bool tableDone = cp936::FromUtf8(in, byTable);
        if (iconvDone != tableDone || byIconv != byTable) {
            // The first five are named to keep the log readable; the count runs on for the total
            // below.
            if (++differing <= 5) ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp);
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(Cp936Table, DecodesEverySingleByteAndPairAsIconvDoes)
{
    Cp936Codec iconv(Cp936Codec::Direction::ToUtf8);
    int differing = 0;
    const auto check = [&](const std::string& in) {
        std::string byIconv = "x", byTable = "x";
        const bool iconvDone = iconv.Convert(in, byIconv);
        const bool tableDone = cp936::ToUtf8(in, byTable);
        if (iconvDone != tableDone || byIconv != byTable) {
            if (++differing <= 5) {
                // The step through unsigned char keeps a signed char from printing D6 as ffffffd6.
                // A lone byte prints 0 in second place, the same as a pair ending in 00.
                ADD_FAILURE() << std::hex << static_cast<unsigned>(static_cast<unsigned char>(in[0])) << " "
                              << (in.size() > 1 ? static_cast<unsigned>(static_cast<unsigned char>(in[1])) : 0u);
            }
        }
    };
    for (int a = 0; a < 256; ++a) {
        // Parentheses give one character of value a; braces would give two, 1 and a.
        check(std::string(1, static_cast<char>(a)));
        // A pair may be one two-byte character, two single ones or malformed, and all 65536 are
        // tried.
        for (int b = 0; b < 256; ++b) check(std::string{static_cast<char>(a), static_cast<char>(b)});
    }
    EXPECT_EQ(differing, 0);
}

TEST(Cp936Table, TextsOfTheReader)
{
    struct Case {
        std::string utf8;
        std::string cp936;
    };
    const Case cases[] = {
        {"中", "\xD6\xD0"},
        {"固件V2", "\xB9\xCC\xBC\xFE" "V2"},
        {"%", "%"},
        {"设备已连接", "\xC9\xE8\xB1\xB8\xD2\xD1\xC1\xAC\xBD\xD3"},
    };
    for (const Case& c : cases) {
        std::string encoded, decoded;
        ASSERT_TRUE(cp936::FromUtf8(c.utf8, encoded)) << c.utf8;
        EXPECT_EQ(encoded, c.cp936);
        ASSERT_TRUE(cp936::ToUtf8(c.cp936, decoded));
        EXPECT_EQ(decoded, c.utf8);
    }
    // The three calls share this string, so a failed conversion that writes even part of its
    // output shows in the last check.
    std::string untouched = "kept";
    EXPECT_FALSE(cp936::FromUtf8("\xF0\x9F\x98\x80", untouched));  // an emoji: no code page 936 form
    EXPECT_FALSE(cp936::FromUtf8("\xC0\xAF", untouched));          // overlong UTF-8
    EXPECT_FALSE(cp936::ToUtf8("\xD6", untouched));                // a lead byte alone
    EXPECT_EQ(untouched, "kept");
}

}  // namespace
}  // namespace ovrin
