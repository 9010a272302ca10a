#include "reader/hid/HexText.h"

#include <algorithm>

namespace ovrin {

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ','; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::unexpected<std::string> Fail(std::size_t at, std::string reason)
{
    return std::unexpected("hex text, character " + std::to_string(at + 1) + ": " + std::move(reason));
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> ParseHexText(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsSeparator(text[at])) {
            ++at;
            continue;
        }
        const std::size_t groupStart = at;
        if (text.size() - at >= 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
            at += 2;
        }
        const std::size_t digitsStart = at;
        while (at < text.size() && !IsSeparator(text[at])) {
            if (HexDigit(text[at]) < 0) return Fail(at, "not a hex digit");
            ++at;
        }
        const std::size_t digits = at - digitsStart;
        if (digits == 0) return Fail(groupStart, "0x without hex digits");
        if (digits % 2 != 0) return Fail(groupStart, "odd number of hex digits in a group");
        for (std::size_t i = digitsStart; i < at; i += 2) {
            bytes.push_back(static_cast<std::uint8_t>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1])));
        }
    }
    return bytes;
}

std::expected<std::vector<std::uint8_t>, std::string> DescriptorBytes(std::span<const std::uint8_t> file)
{
    const bool text = std::all_of(file.begin(), file.end(), [](std::uint8_t b) {
        return (b >= 0x21 && b <= 0x7E) || IsSeparator(static_cast<char>(b));
    });
    if (!text) return std::vector<std::uint8_t>(file.begin(), file.end());
    return ParseHexText({reinterpret_cast<const char*>(file.data()), file.size()});
}

}  // namespace ovrin
