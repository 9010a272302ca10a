// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past
// U+10FFFF, no sequence cut short.
inline bool IsWellFormedUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, min = 0x80, code = lead & 0x1FU;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, min = 0x800, code = lead & 0x0FU;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, min = 0x10000, code = lead & 0x07U;
        } else {
            // Reached by 0x80 to 0xBF, continuation bytes with no lead, by 0xC0 and 0xC1, which
            // could begin only overlong forms, and by 0xF5 and up, which lead past U+10FFFF.
            return false;
        }
        // Tested before the loop, so text[i + k] stays inside the text.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0U) != 0x80U) return false;
            code = (code << 6U) | (c & 0x3FU);
        }
        // E0 80 80 decodes to 0, below the minimum 0x800, and ED A0 80 to 0xD800, a surrogate;
        // both are refused here.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}
