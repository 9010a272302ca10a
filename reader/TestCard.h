// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include "reader/Compat.h"
#include <string>
#include <string_view>
#include <vector>

#include "reader/FormatSettings.h"
#include "reader/KeyRecord.h"
#include "reader/KeyboardLayouts.h"

namespace ovrin {

// The test card the simulated reader types. Not a real account: a number kept for tests.
inline constexpr std::string_view kTestCardPan = "4000123456789010";
inline constexpr std::array<std::string_view, 3> kTestCardTracks = {
    "B4000123456789010^CARD/TEST^29121010000000000000",
    "4000123456789010=29121010000000000",
    "014000123456789010=0000000000000000000000",
};

// What goes wrong when the simulated reader types its test card.
struct SwipeFaults {
    bool factory = false;  // the reader kept the factory format, whatever it accepted
    bool capsLock = false;
    KeyboardLayout layout = KeyboardLayout::Us;
    std::array<bool, 3> missing{};    // the card lacks the track: typed as nothing
    std::array<bool, 3> readError{};  // typed as 'E'

    friend bool operator==(const SwipeFaults&, const SwipeFaults&) = default;
};

// Names of the swipe faults, for help texts.
inline constexpr std::string_view kSwipeFaultNames = "factory, caps, de, tr, no-track1..3, error-track1..3";

// Adds one swipe fault by name (factory, caps, de, tr, no-track1 to no-track3, error-track1 to
// error-track3); an unknown name is an error naming the known ones.
expected<void, std::string> AddSwipeFault(std::string_view name, SwipeFaults& faults);

// The keys a reader that holds FORMAT types for the test card, 4 ms apart.
std::vector<KeyRecord> TypeTestCard(const FormatSettings& format, const SwipeFaults& faults);

}  // namespace ovrin
