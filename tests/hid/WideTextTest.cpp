// SPDX-License-Identifier: MIT
#include "reader/hid/WideText.h"

#include <gtest/gtest.h>

namespace ovrin {
namespace {

// hidapi's texts as Linux (UTF-32) and Windows (UTF-16) give them.
TEST(WideText, DecodesBothWidthsAndReplacesBadUnits)
{
    const std::pair<std::u32string, const char*> utf32[] = {
        {U"Ovrin", "Ovrin"},          {U"读卡器", "读卡器"}, {U"\U0001F600", "\xF0\x9F\x98\x80"},
        {{0xD800}, "\xEF\xBF\xBD"},    // a surrogate is no character
        {{0x110000}, "\xEF\xBF\xBD"},  // past the last one
    };
    for (const auto& [text, utf8] : utf32) EXPECT_EQ(Utf8FromUtf32(text), utf8);

    const std::pair<std::u16string, const char*> utf16[] = {
        {u"Ovrin", "Ovrin"},
        {u"读卡器", "读卡器"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},  // a surrogate pair is one character
        {{0xD83D, u'A'},
         "\xEF\xBF\xBD"
         "A"},  // a high surrogate alone
        {{0xDE00, u'A'},
         "\xEF\xBF\xBD"
         "A"},                              // a low surrogate alone
        {{u'A', 0xD83D}, "A\xEF\xBF\xBD"},  // a pair cut off at the end
    };
    for (const auto& [text, utf8] : utf16) EXPECT_EQ(Utf8FromUtf16(text), utf8);
}

TEST(WideText, ThePlatformsWideTextStopsAtItsBound)
{
    EXPECT_EQ(Utf8FromWide(nullptr, 10), "");
    EXPECT_EQ(Utf8FromWide(L"Access denied", 6), "Access");
    EXPECT_EQ(Utf8FromWide(L"读卡器", 100), "读卡器");
    // One character on either platform: one UTF-32 unit, or a UTF-16 surrogate pair.
    EXPECT_EQ(Utf8FromWide(L"\U0001F600", 100), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace ovrin
