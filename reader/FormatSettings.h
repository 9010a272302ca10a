// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace ovrin {

// The output format as read from the form for one Set Device. Index 0 is track 1.
struct FormatSettings {
    std::array<std::optional<std::uint8_t>, 3> startSentinel{};  // none goes out as 0xFF
    std::array<std::optional<std::uint8_t>, 3> endSentinel{};
    std::array<bool, 3> outputTrack{};
    std::array<bool, 3> crAfterTrack{};
    bool crAfterPacket = false;

    bool AnyTrack() const { return outputTrack[0] || outputTrack[1] || outputTrack[2]; }

    // The reader's factory format: %…? ;…? +…?, all tracks, CR after the whole packet.
    static constexpr FormatSettings Factory()
    {
        FormatSettings f;
        f.startSentinel = {std::uint8_t{'%'}, std::uint8_t{';'}, std::uint8_t{'+'}};
        f.endSentinel = {std::uint8_t{'?'}, std::uint8_t{'?'}, std::uint8_t{'?'}};
        f.outputTrack = {true, true, true};
        f.crAfterPacket = true;
        return f;
    }

    friend bool operator==(const FormatSettings&, const FormatSettings&) = default;
};

}  // namespace ovrin
