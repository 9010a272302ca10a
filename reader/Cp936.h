// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ovrin {

// The first byte of the text's first character in code page 936 (GBK through iconv); nullopt for
// an empty text. A character that code page 936 cannot hold, or malformed UTF-8, gives '?' (0x3F),
// the platform's default character for such conversions. For a two-byte character this is its
// lead byte, as the form's one-character edits send it.
std::optional<std::uint8_t> FirstCp936Byte(std::string_view utf8);

// The text in code page 936 exactly, or nullopt when it holds a character code page 936 cannot
// hold or is not UTF-8: nothing is replaced.
std::optional<std::string> ExactCp936FromUtf8(std::string_view utf8);

// Code page 936 bytes to UTF-8; bytes that are not valid code page 936 become U+FFFD.
std::string Utf8FromCp936(std::span<const std::uint8_t> cp936);

// UTF-8 to code page 936; characters it cannot hold become '?'.
std::string Cp936FromUtf8(std::string_view utf8);

}  // namespace ovrin
