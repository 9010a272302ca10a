// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ovrin {

// hidapi's texts are wide strings: UTF-32 where wchar_t has 32 bits (Linux), UTF-16 where it has
// 16 (Windows). Bad code units (a lone surrogate, a value past U+10FFFF) become U+FFFD.
std::string Utf8FromUtf32(std::u32string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

// A zero-terminated wide text of the platform's encoding, at most maxUnits code units of it;
// null gives "".
std::string Utf8FromWide(const wchar_t* text, std::size_t maxUnits);

}  // namespace ovrin
