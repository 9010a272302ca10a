// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ovrin {

// Hex text such as "05 01 09 06", "0x05,0x01" or "050109": pairs of hex digits in groups
// separated by white space or commas, each group with an optional 0x prefix; '#' starts a comment
// that runs to the end of its line. An error names the character (byte) where the text stops
// being hex.
std::expected<std::vector<std::uint8_t>, std::string> ParseHexText(std::string_view text);

// A descriptor as a file holds it: hex text when every byte outside its comments is printable
// ASCII or white space (a UTF-8 byte-order mark in front is dropped), raw bytes (as sysfs gives
// them) otherwise.
std::expected<std::vector<std::uint8_t>, std::string> DescriptorBytes(std::span<const std::uint8_t> file);

}  // namespace ovrin
