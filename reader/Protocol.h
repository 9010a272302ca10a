// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include "reader/Compat.h"
#include <span>
#include <string>

#include "reader/FormatSettings.h"

namespace ovrin {

inline constexpr std::size_t kSetFormatFrameLength = 12;  // report ID, 02, '0', 6 sentinels, track, CR, 03
inline constexpr std::size_t kVersionQueryLength = 4;     // report ID, 02, 05, 03
inline constexpr std::size_t kReplyBufferLength = 1024;   // the reply buffer; longer input reports are capped
inline constexpr std::size_t kVersionTextMax = 29;        // a 30-byte text buffer with its terminating zero
inline constexpr std::uint8_t kNoSentinel = 0xFF;

inline constexpr std::uint8_t kFrameStart = 0x02;
inline constexpr std::uint8_t kFrameEnd = 0x03;
inline constexpr std::uint8_t kCommandSetFormat = 0x30;  // the character '0'
inline constexpr std::uint8_t kCommandVersion = 0x05;    // the byte 0x05 itself

// The report cannot hold the frame; nothing was written.
struct FrameTooShort {
    std::size_t needed = 0;
    std::size_t available = 0;
};

std::string Describe(const FrameTooShort& error);

// The track character: '0' plus 1, 2, 4 for tracks 1, 2, 3.
std::uint8_t TrackCharacter(const FormatSettings& format);
// The CR character: '8' for CR after the whole packet, else '0' plus 4, 2, 1 for tracks 1, 2, 3.
std::uint8_t CrCharacter(const FormatSettings& format);

// Zero-fills the whole report and builds the frame at its start, report ID 0x00 first.
expected<void, FrameTooShort> BuildSetFormatFrame(const FormatSettings& format,
                                                       std::span<std::uint8_t> report);
expected<void, FrameTooShort> BuildVersionQuery(std::span<std::uint8_t> report);

enum class Verdict { Accepted, Refused, None };

// Only offset 3 decides: 'Y' accepted, 'N' refused, anything else (or a shorter reply) none.
Verdict SetFormatVerdict(std::span<const std::uint8_t> reply);

// The bytes between each 0x05 and the next 0x03, joined in order, ending at the first 0x00 and
// cut at kVersionTextMax bytes. The bytes are code page 936 text.
std::string ExtractVersionText(std::span<const std::uint8_t> reply);

// "00 02 30 ...": upper-case hex bytes separated by single spaces.
std::string FormatHex(std::span<const std::uint8_t> bytes);

}  // namespace ovrin
