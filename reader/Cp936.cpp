// SPDX-License-Identifier: MIT
#include "reader/Cp936.h"

#include <cstddef>

#include "reader/Cp936Codec.h"

namespace ovrin {

namespace {

// Converts text between UTF-8 and code page 936 by cutting it into single characters and handing
// each to a Cp936Codec, which appends the result or reports failure. The lead byte alone sets the
// length of a piece; whether the bytes after it fit is left to the codec. The functions differ in
// what a failure does: the exact conversion gives up, the others put in a replacement. Codecs are
// local to a call, so no state carries over.
constexpr std::uint8_t kDefaultCharacter = '?';
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the UTF-8 sequence its lead byte announces; 0 for a byte that cannot lead one.
std::size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    // C0 and C1 could lead only overlong forms and bytes above F4 would pass U+10FFFF, so both get
    // 0, as do the continuation bytes 80 to BF.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Length of the code page 936 character its lead byte announces.
std::size_t Cp936SequenceLength(unsigned char lead)
{
    return (lead >= 0x81 && lead <= 0xFE) ? 2 : 1;
}

}  // namespace

std::optional<std::uint8_t> FirstCp936Byte(std::string_view utf8)
{
    if (utf8.empty()) return std::nullopt;
    const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(utf8.front()));
    // The length is checked first because substr would silently clip a sequence cut short by the
    // end.
    if (length == 0 || length > utf8.size()) return kDefaultCharacter;
    Cp936Codec converter(Cp936Codec::Direction::FromUtf8);
    std::string out;
    if (!converter.Convert(utf8.substr(0, length), out) || out.empty()) {
        return kDefaultCharacter;
    }
    return static_cast<std::uint8_t>(out.front());
}

std::optional<std::string> ExactCp936FromUtf8(std::string_view utf8)
{
    Cp936Codec converter(Cp936Codec::Direction::FromUtf8);
    std::string out;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(utf8[at]));
        if (length == 0 || at + length > utf8.size()) return std::nullopt;
        // What was converted so far is dropped, so a caller never gets part of the text.
        if (!converter.Convert(utf8.substr(at, length), out)) return std::nullopt;
        at += length;
    }
    return out;
}

std::string Cp936FromUtf8(std::string_view utf8)
{
    Cp936Codec converter(Cp936Codec::Direction::FromUtf8);
    std::string out;
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(utf8[at]));
        // A stray byte or a cut-off tail goes on one byte at a time, so two refused tail bytes
        // cost two '?', while a whole character that is refused costs one.
        if (length == 0 || at + length > utf8.size()) length = 1;
        if (!converter.Convert(utf8.substr(at, length), out)) {
            out.push_back(static_cast<char>(kDefaultCharacter));
        }
        at += length;
    }
    return out;
}

std::string Utf8FromCp936(std::span<const std::uint8_t> cp936)
{
    Cp936Codec converter(Cp936Codec::Direction::ToUtf8);
    const std::string_view bytes(reinterpret_cast<const char*>(cp936.data()), cp936.size());
    std::string out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Character by character, so that one bad byte costs one replacement and no more.
        std::size_t length = Cp936SequenceLength(static_cast<unsigned char>(bytes[at]));
        // A lead byte at the very end has no partner and is tried alone.
        if (at + length > bytes.size()) length = 1;
        if (converter.Convert(bytes.substr(at, length), out)) {
            at += length;
            continue;
        }
        out += kReplacement;
        // Steps over the first byte only, since the second may start a valid character: 81 20
        // gives U+FFFD and then a space.
        at += 1;
    }
    return out;
}

}  // namespace ovrin
