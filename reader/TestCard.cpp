// SPDX-License-Identifier: MIT
#include "reader/TestCard.h"

namespace ovrin {

namespace {

// Simulates a swipe of the test card as a list of timed key records. Fault names are first
// gathered one by one into a SwipeFaults, and TypeTestCard then reads it to decide which format
// applies, which tracks are typed and how each character comes out. All keys share one running
// clock.
constexpr std::chrono::milliseconds kKeyInterval{4};

// "no-track2" gives 1; anything else no track.
std::optional<std::size_t> TrackOf(std::string_view name, std::string_view prefix)
{
    // The length test refuses "no-track12", and the digit range keeps the result within 0 to 2, so
    // callers can index the track arrays with it.
    if (!name.starts_with(prefix) || name.size() != prefix.size() + 1) return std::nullopt;
    const char digit = name.back();
    if (digit < '1' || digit > '3') return std::nullopt;
    return static_cast<std::size_t>(digit - '1');
}

}  // namespace

expected<void, std::string> AddSwipeFault(std::string_view name, SwipeFaults& faults)
{
    if (name == "factory") {
        faults.factory = true;
    } else if (name == "caps") {
        // A name for the US layout falls through to the error, as that layout is the default and
        // no fault.
        faults.capsLock = true;
    } else if (const auto layout = LayoutFromName(name); layout && *layout != KeyboardLayout::Us) {
        faults.layout = *layout;
    } else if (const auto track = TrackOf(name, "no-track")) {
        faults.missing[*track] = true;
    } else if (const auto track = TrackOf(name, "error-track")) {
        faults.readError[*track] = true;
    } else {
        return unexpected("unknown swipe fault \"" + std::string(name) +
                               "\" (known: " + std::string(kSwipeFaultNames) + ")");
    }
    return {};
}

std::vector<KeyRecord> TypeTestCard(const FormatSettings& format, const SwipeFaults& faults)
{
    const FormatSettings held = faults.factory ? FormatSettings::Factory() : format;
    std::vector<KeyRecord> keys;
    std::chrono::milliseconds time{};
    const auto type = [&](char32_t us) {
        // The layout is applied first, so Caps Lock acts on the character that layout yields.
        char32_t c = TypedUnder(faults.layout, us);
        // Caps Lock turns the shifted letters a reader sends into lower case.
        if (faults.capsLock && c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
        // Stamped before the clock moves: the first key is at 0 ms, the second at 4 ms.
        keys.push_back({c, false, time});
        time += kKeyInterval;
    };
    const auto typeCr = [&] {
        keys.push_back({0, true, time});
        time += kKeyInterval;
    };
    for (std::size_t t = 0; t < 3; ++t) {
        if (!held.outputTrack[t] || faults.missing[t]) continue;
        if (held.startSentinel[t]) type(*held.startSentinel[t]);
        // A read error replaces the track's data only; its sentinels and CR are still typed.
        if (faults.readError[t]) {
            type(U'E');
        } else {
            for (const char c : kTestCardTracks[t]) type(static_cast<char32_t>(c));
        }
        if (held.endSentinel[t]) type(*held.endSentinel[t]);
        if (!held.crAfterPacket && held.crAfterTrack[t]) typeCr();
    }
    // Typed even when no track was, so a swipe with nothing to send can still give one CR.
    if (held.crAfterPacket) typeCr();
    return keys;
}

}  // namespace ovrin
