// SPDX-License-Identifier: MIT
#include "reader/Protocol.h"

#include <algorithm>

namespace ovrin {

namespace {

// Builds the command frames for the reader and takes its replies apart, working on byte spans
// alone. Both builders check the size first, then clear the report and copy the frame to its
// front, so a report that is too short is left as it was. SetFormatVerdict reads the reply to the
// settings frame, ExtractVersionText the reply to the version query.
constexpr std::uint8_t kVerdictAccepted = 'Y';
constexpr std::uint8_t kVerdictRefused = 'N';
constexpr std::size_t kVerdictOffset = 3;

std::uint8_t SentinelByte(const std::optional<std::uint8_t>& sentinel)
{
    return sentinel.value_or(kNoSentinel);
}

}  // namespace

std::string Describe(const FrameTooShort& error)
{
    return "output report of " + std::to_string(error.available) + " bytes cannot hold a frame of " +
           std::to_string(error.needed) + " bytes";
}

// Packs the three tracks as bits into one digit: the first and third give 1 + 4, so '5'; none
// gives '0' and all three '7'.
std::uint8_t TrackCharacter(const FormatSettings& format)
{
    unsigned value = 0;
    if (format.outputTrack[0]) value += 1;
    if (format.outputTrack[1]) value += 2;
    if (format.outputTrack[2]) value += 4;
    return static_cast<std::uint8_t>('0' + value);
}

// The tracks alone give '0' to '7', with only the first at '4', so the '8' for the whole packet
// cannot be mistaken for a choice of tracks.
std::uint8_t CrCharacter(const FormatSettings& format)
{
    // The per-track boxes are not looked at once CR goes after the whole packet.
    if (format.crAfterPacket) return '8';
    // The weights run the other way from the track character's.
    unsigned value = 0;
    if (format.crAfterTrack[0]) value += 4;
    if (format.crAfterTrack[1]) value += 2;
    if (format.crAfterTrack[2]) value += 1;
    return static_cast<std::uint8_t>('0' + value);
}

expected<void, FrameTooShort> BuildSetFormatFrame(const FormatSettings& format,
                                                       std::span<std::uint8_t> report)
{
    if (report.size() < kSetFormatFrameLength) {
        return unexpected(FrameTooShort{kSetFormatFrameLength, report.size()});
    }
    // The report may be longer than the frame; clearing all of it keeps earlier contents of the
    // buffer out of the tail.
    ranges::fill(report, std::uint8_t{0});
    // Track by track, start before end.
    const std::array<std::uint8_t, kSetFormatFrameLength> frame = {
        0x00,
        kFrameStart,
        kCommandSetFormat,
        SentinelByte(format.startSentinel[0]),
        SentinelByte(format.endSentinel[0]),
        SentinelByte(format.startSentinel[1]),
        SentinelByte(format.endSentinel[1]),
        SentinelByte(format.startSentinel[2]),
        SentinelByte(format.endSentinel[2]),
        TrackCharacter(format),
        CrCharacter(format),
        kFrameEnd,
    };
    ranges::copy(frame, report.begin());
    return {};
}

expected<void, FrameTooShort> BuildVersionQuery(std::span<std::uint8_t> report)
{
    if (report.size() < kVersionQueryLength) {
        return unexpected(FrameTooShort{kVersionQueryLength, report.size()});
    }
    ranges::fill(report, std::uint8_t{0});
    const std::array<std::uint8_t, kVersionQueryLength> frame = {0x00, kFrameStart, kCommandVersion,
                                                                 kFrameEnd};
    ranges::copy(frame, report.begin());
    return {};
}

Verdict SetFormatVerdict(std::span<const std::uint8_t> reply)
{
    // The verdict is the fourth byte, so a reply of three bytes or fewer counts as no verdict,
    // just as an unknown character does.
    if (reply.size() <= kVerdictOffset) return Verdict::None;
    switch (reply[kVerdictOffset]) {
    case kVerdictAccepted: return Verdict::Accepted;
    case kVerdictRefused: return Verdict::Refused;
    default: return Verdict::None;
    }
}

std::string ExtractVersionText(std::span<const std::uint8_t> reply)
{
    std::string text;
    bool inside = false;
    for (const std::uint8_t byte : reply) {
        // Tested before the flag is set below, so the command byte that opens the text is left
        // out, while the same value further inside the text is kept.
        if (inside && byte != kFrameEnd) {
            // The text ends at its first zero byte, and its buffer holds no more than this.
            if (byte == 0x00 || text.size() == kVersionTextMax) break;
            text.push_back(static_cast<char>(byte));
        }
        if (byte == kCommandVersion) inside = true;
        if (byte == kFrameEnd) inside = false;
    }
    return text;
}

std::string FormatHex(std::span<const std::uint8_t> bytes)
{
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string out;
    // Two digits and a space for each byte, one more than needed, as the first has no space: "0A
    // FF" takes five of six.
    out.reserve(bytes.size() * 3);
    for (const std::uint8_t byte : bytes) {
        if (!out.empty()) out.push_back(' ');
        out.push_back(kDigits[byte >> 4U]);
        out.push_back(kDigits[byte & 0xFU]);
    }
    return out;
}

}  // namespace ovrin
