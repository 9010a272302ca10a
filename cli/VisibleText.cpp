// SPDX-License-Identifier: MIT
#include "cli/VisibleText.h"

#include <array>
#include <cstdint>

namespace ovrin::cli {
namespace {

// Turns control characters and bytes that are not valid UTF-8 into hex escapes and leaves other
// characters as they are. VisibleText walks the input one sequence at a time: SequenceLength
// judges what comes next, and AppendEscape writes a prefix and two hex digits where the sequence
// may not pass.
constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                       '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

void AppendEscape(std::string& out, std::string_view prefix, std::uint8_t value)
{
    out += prefix;
    out += kHex[value >> 4U];
    out += kHex[value & 0x0FU];
}

// The length of the valid UTF-8 sequence at the start of rest, or 0 when it is not one.
std::size_t SequenceLength(std::string_view rest)
{
    // Reads the first byte unchecked, so rest must not be empty; the loop in VisibleText sees to
    // that.
    const auto lead = static_cast<std::uint8_t>(rest[0]);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07U;
    } else {
        return 0;
    }
    if (rest.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(rest[i]);
        if ((next & 0xC0U) != 0x80) return 0;
        codePoint = (codePoint << 6U) | (next & 0x3FU);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not valid UTF-8.
    constexpr std::array<std::uint32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    // Indexed by length: E0 9F BF adds up to 0x7FF, below the 0x800 for three bytes, and is
    // rejected.
    if (codePoint < kSmallest[length]) return 0;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
    if (codePoint > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string VisibleText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto lead = static_cast<std::uint8_t>(text[0]);
        const std::size_t length = SequenceLength(text);
        if (length == 0) {
            // One byte is consumed, not the whole attempt, so what follows is judged afresh: E2 41
            // becomes \xE2A.
            AppendEscape(out, "\\x", lead);
            text.remove_prefix(1);
            continue;
        }
        if (lead < 0x20 || lead == 0x7F) {
            AppendEscape(out, "\\x", lead);
        } else if (lead == 0xC2 && static_cast<std::uint8_t>(text[1]) < 0xA0) {
            AppendEscape(out, "\\u00", static_cast<std::uint8_t>(text[1]));
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace ovrin::cli
