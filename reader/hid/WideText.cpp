// SPDX-License-Identifier: MIT
#include "reader/hid/WideText.h"

namespace ovrin {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || IsSurrogate(c)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code units of a zero-terminated wide text, at most maxUnits of them.
template <typename Unit>
std::basic_string<Unit> WideUnits(const wchar_t* text, std::size_t maxUnits)
{
    std::basic_string<Unit> units;
    for (std::size_t i = 0; text != nullptr && i < maxUnits && text[i] != L'\0'; ++i) {
        units.push_back(static_cast<Unit>(text[i]));
    }
    return units;
}

}  // namespace

std::string Utf8FromWide(const wchar_t* text, std::size_t maxUnits)
{
    // The width of wchar_t says the encoding: 16 bits carry UTF-16, whose characters beyond the
    // first plane come as surrogate pairs; 32 bits carry UTF-32.
    if constexpr (sizeof(wchar_t) == sizeof(char16_t)) {
        return Utf8FromUtf16(WideUnits<char16_t>(text, maxUnits));
    } else {
        return Utf8FromUtf32(WideUnits<char32_t>(text, maxUnits));
    }
}

std::string Utf8FromUtf32(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

std::string Utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
            continue;
        }
        AppendUtf8(out, unit);  // a lone surrogate becomes U+FFFD there
    }
    return out;
}

}  // namespace ovrin
