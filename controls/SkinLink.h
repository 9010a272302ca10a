// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace ovrin {

inline constexpr std::size_t SKIN_LINK_SIZE = 260;

// Opens a document, folder or address the way the shell's "open" does; injected per button.
using SkinShellOpen = std::function<void(const QString& link)>;
SkinShellOpen DesktopShellOpen();

// The link is code page 936 text, as all the program's text is.
// How many bytes of it fit a buffer of `capacity` bytes together with its terminating NUL, cut on
// a character boundary (a lead byte 0x81..0xFE takes the next byte with it).
std::size_t FittingLinkLength(std::string_view text, std::size_t capacity);

// The stored link decoded for the opener; bytes that are not code page 936 become U+FFFD.
QString LinkText(std::string_view stored);

// Zero-fills the buffer and copies as much of the text as fits with its terminator.
void CopyLink(std::array<char, SKIN_LINK_SIZE>& buffer, const char* text);

}  // namespace ovrin
