#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ovrin {

// Hex text such as "05 01 09 06", "0x05,0x01" or "050109": pairs of hex digits in groups
// separated by white space or commas, each group with an optional 0x prefix. An error names the
// character where the text stops being hex.
std::expected<std::vector<std::uint8_t>, std::string> ParseHexText(std::string_view text);

// A descriptor as a file holds it: hex text when every byte is printable ASCII or white space,
// raw bytes (as sysfs gives them) otherwise.
std::expected<std::vector<std::uint8_t>, std::string> DescriptorBytes(std::span<const std::uint8_t> file);

}  // namespace ovrin
