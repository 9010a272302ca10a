// SPDX-License-Identifier: MIT
#include "reader/hid/HexText.h"

#include <algorithm>

namespace ovrin {

namespace {

// Turns the content of a descriptor file into bytes, whether it holds hex text or the raw
// descriptor. DescriptorBytes scans the whole content to choose: one unprintable byte outside
// comments makes it raw, and it is returned unchanged. Otherwise ParseHexText walks it group by
// group and stops at the first error. An empty file counts as text and gives no bytes.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ','; }

constexpr char kComment = '#';
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Where the line that holds at ends: the next line break or the end.
std::size_t LineEnd(std::string_view text, std::size_t at)
{
    const std::size_t end = text.find('\n', at);
    return end == std::string_view::npos ? text.size() : end;
}

// Hex text: outside comments only hex digits, prefixes and separators, all printable ASCII; a
// comment may hold anything but a NUL byte, which no text editor writes.
bool LooksLikeHexText(std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto b = static_cast<unsigned char>(text[at]);
        if (text[at] == kComment) {
            const std::size_t end = LineEnd(text, at);
            if (text.substr(at, end - at).find('\0') != std::string_view::npos) return false;
            // Stops on the line break, which the loop's own step then passes; at the end of the
            // text the loop ends.
            at = end;
            continue;
        }
        const bool printable = b >= 0x21 && b <= 0x7E;
        if (!printable && !IsSeparator(text[at])) return false;
    }
    return true;
}

// Gives -1 for a character that is no hex digit, which ParseHexText tests before it pairs any
// digits.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes a zero-based position and reports it counted from one.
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
        if (text[at] == kComment) {
            at = LineEnd(text, at);
            continue;
        }
        const std::size_t groupStart = at;
        // A prefix is taken only at the start of a group: "0x0501" gives 05 01, while "050x01"
        // fails at the x.
        if (text.size() - at >= 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
            at += 2;
        }
        const std::size_t digitsStart = at;
        while (at < text.size() && !IsSeparator(text[at]) && text[at] != kComment) {
            if (HexDigit(text[at]) < 0) return Fail(at, "not a hex digit");
            ++at;
        }
        const std::size_t digits = at - digitsStart;
        if (digits == 0) return Fail(groupStart, "0x without hex digits");
        // Digits never pair across a separator, so "5 01" is an error at the 5 rather than a
        // shifted reading of everything after it.
        if (digits % 2 != 0) return Fail(groupStart, "odd number of hex digits in a group");
        for (std::size_t i = digitsStart; i < at; i += 2) {
            // Both digits were checked above: "1F" gives 1 * 16 + 15 = 31.
            bytes.push_back(static_cast<std::uint8_t>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1])));
        }
    }
    return bytes;
}

std::expected<std::vector<std::uint8_t>, std::string> DescriptorBytes(std::span<const std::uint8_t> file)
{
    std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    // An editor's byte-order mark is not part of the text.
    if (text.starts_with(kUtf8Bom) && LooksLikeHexText(text.substr(kUtf8Bom.size()))) {
        // Dropped only when the rest reads as text, so raw bytes that happen to begin with the
        // same three values stay whole.
        text.remove_prefix(kUtf8Bom.size());
    }
    if (!LooksLikeHexText(text)) return std::vector<std::uint8_t>(file.begin(), file.end());
    // Printable text that is not hex also gets here and ends as a parse error, not as raw bytes.
    return ParseHexText(text);
}

}  // namespace ovrin
