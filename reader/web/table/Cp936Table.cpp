// SPDX-License-Identifier: MIT
#include "reader/web/table/Cp936Table.h"

#include <algorithm>

namespace ovrin::cp936 {

namespace {

// Converts between code page 936 and UTF-8 by table, one character at a time. ToUtf8 indexes
// kSingle and then kPair with the raw bytes; FromUtf8 decodes a code point with NextCodePoint and
// searches the sorted kEncoded. Both collect the result in a local string and append it at the
// end, so a failure midway leaves out as it was. AppendUtf8 stops at three bytes because the
// tables hold 16-bit code points.
void AppendUtf8(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The next code point of UTF-8 text at i, moving i past it; -1 for malformed text (overlong forms,
// surrogates and stray bytes included), as iconv refuses them.
long NextCodePoint(std::string_view s, std::size_t& i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char first = b(i);
    std::size_t n = 0;
    long cp = 0;
    long least = 0;
    if (first < 0x80) {
        ++i;
        return first;
    }
    // 0xC0 and 0xC1 could only begin overlong forms, so they are refused at once. Longer overlong
    // forms are caught by least: E0 80 80 decodes to 0, below 0x800.
    if (first >= 0xC2 && first <= 0xDF) n = 2, cp = first & 0x1F, least = 0x80;
    else if ((first & 0xF0) == 0xE0) n = 3, cp = first & 0x0F, least = 0x800;
    else if (first >= 0xF0 && first <= 0xF4) n = 4, cp = first & 0x07, least = 0x10000;
    else return -1;
    if (s.size() - i < n) return -1;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += n;
    return cp;
}

}  // namespace

bool ToUtf8(std::string_view cp936, std::string& out)
{
    std::string converted;
    for (std::size_t i = 0; i < cp936.size();) {
        const auto lead = static_cast<unsigned char>(cp936[i]);
        if (kSingle[lead] != 0xFFFF) {
            AppendUtf8(kSingle[lead], converted);
            ++i;
            continue;
        }
        if (lead < 0x80 || i + 1 >= cp936.size()) return false;
        const auto trail = static_cast<unsigned char>(cp936[i + 1]);
        // Each lead byte has a row of 256 entries: 0x81 0x40 reads entry 1 * 256 + 64 = 320. The
        // check above keeps lead at 0x80 or more, so the index cannot go negative.
        const std::uint16_t cp = kPair[(lead - 0x80) * 256 + trail];
        if (cp == 0) return false;
        AppendUtf8(cp, converted);
        i += 2;
    }
    if (converted.empty()) return false;
    out += converted;
    return true;
}

bool FromUtf8(std::string_view utf8, std::string& out)
{
    std::string converted;
    for (std::size_t i = 0; i < utf8.size();) {
        const long cp = NextCodePoint(utf8, i);
        if (cp < 0) return false;
        // NUL is handled apart because the generated kEncoded starts at code point 1.
        if (cp == 0) {
            converted += '\0';
            continue;
        }
        const Encoded* const end = kEncoded + kEncodedCount;
        const Encoded* const it = std::lower_bound(
            kEncoded, end, cp, [](const Encoded& e, long c) { return static_cast<long>(e.codePoint) < c; });
        if (it == end || it->codePoint != cp) return false;
        // The lead byte sits in the high half: 0x8140 is written as 0x81, then 0x40.
        if (it->bytes > 0xFF) converted += static_cast<char>(it->bytes >> 8);
        converted += static_cast<char>(it->bytes & 0xFF);
    }
    if (converted.empty()) return false;
    out += converted;
    return true;
}

}  // namespace ovrin::cp936
