// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Code page 936 by table, for a platform whose library cannot encode it (the web). The table is
// made from iconv at build time; the Linux build holds it to iconv over every byte pair and code
// point.
namespace ovrin::cp936 {

struct Encoded {
    std::uint16_t codePoint;
    std::uint16_t bytes;  // one byte: 0x00XX
};

extern const std::uint16_t kSingle[256];       // 0xFFFF: no character
extern const std::uint16_t kPair[128 * 256];   // lead byte 0x80 and up; 0: no character
extern const std::size_t kEncodedCount;
extern const Encoded kEncoded[];              // sorted by code point

// The whole input converted and appended to out; false, with out untouched, where any of it does
// not convert exactly. The same contract as the platform codecs.
bool ToUtf8(std::string_view cp936, std::string& out);
bool FromUtf8(std::string_view utf8, std::string& out);

}  // namespace ovrin::cp936
