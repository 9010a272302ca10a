// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reader/FormatSettings.h"
#include "reader/KeyRecord.h"

namespace ovrin {

// Characters per track at most, sentinels included: tracks 1, 2, 3.
inline constexpr std::array<std::size_t, 3> kTrackMaxLength = {79, 40, 107};

// The data characters of a track (index 0 is track 1): track 1 is 0x20-0x5F, tracks 2 and 3
// 0x30-0x3F, each without the characters the card standard keeps for sentinels ('%' ';' '?').
bool IsTrackData(std::size_t track, char32_t c);

enum class TrackState {
    NotExpected,  // not output, and not typed
    Absent,       // output, but the card has nothing there: typed as nothing (or bare sentinels)
    Present,
    ReadError,   // typed as 'E' in place of its data
    NotEnabled,  // typed although it is not output
    NotChecked,  // the swipe could not be checked
    NotFound,    // output, not where the format puts it, and the swipe holds what may be it
};

struct TrackVerdict {
    TrackState state = TrackState::NotChecked;
    bool wrongStart = false;  // a start sentinel missing, unexpected or another than sent
    bool wrongEnd = false;
    bool foreign = false;  // characters outside the track's character set
    bool tooLong = false;
    std::optional<std::size_t> foldedInto;  // NotFound: its start sentinel stands in this track's data
    std::string masked;  // what was typed, masked (MaskTrack), UTF-8

    bool Fine() const { return !wrongStart && !wrongEnd && !foreign && !tooLong && state != TrackState::NotEnabled; }
    friend bool operator==(const TrackVerdict&, const TrackVerdict&) = default;
};

enum class CrPlacement { Right, Missing, Extra, Misplaced };

enum class SwipeVerdict { Matches, DoesNotMatch, CannotVerify };

// Why a swipe cannot be checked against a format.
enum class Unverifiable {
    No,
    SentinelIsData,     // a sentinel is also a data character of its track
    SentinelUntypable,  // a sentinel no key gives: a control character or a byte above 0x7F
    Unbounded,          // nothing marks where one output track ends and the next begins
    UnmarkedStart,      // a track without a start sentinel may begin with a later track's one
    NothingRead,        // no track characters were typed
    ReadError,          // a track was typed as 'E': its data could not be judged
    TooLong,            // more keys than any swipe holds: not one swipe
};

enum class SwipeHint {
    CapsLock,
    LayoutGerman,
    LayoutTurkish,
    LayoutOther,
    ReaderPrefix,     // characters before the first track
    ReaderSuffix,     // characters after the last track
    ReadError,        // a track typed as 'E'
    Replug,           // the swipe shows the factory format, not the one sent
    OtherTyping,      // characters no reader types: another keyboard during the swipe
    SwipeAgain,       // nothing read
    ChooseSentinels,  // the format cannot be checked: sentinels outside the data, or CRs
    LayoutSwissGerman,
    LayoutFrench,
    LayoutBelgian,
    ChooseSentinelsOnly,  // as ChooseSentinels, when every output track already ends with a CR
    SwipeAlone,           // too many keys: another keyboard, or several swipes
};

struct SwipeReport {
    SwipeVerdict verdict = SwipeVerdict::CannotVerify;
    Unverifiable unverifiable = Unverifiable::No;
    std::size_t problemTrack = 0;  // for the format's reasons: index 0 is track 1
    std::array<TrackVerdict, 3> tracks{};
    CrPlacement cr = CrPlacement::Right;
    std::size_t crsTyped = 0;     // CRs that came
    std::size_t crsExpected = 0;  // CRs the format asks for with the tracks found
    bool prefix = false;
    bool suffix = false;
    std::vector<SwipeHint> hints;
};

// Why FORMAT cannot be checked, and which track; Unverifiable::No when it can.
std::pair<Unverifiable, std::size_t> CheckableFormat(const FormatSettings& format);

// How many CRs a full swipe of every output track ends with.
std::size_t ExpectedCrCount(const FormatSettings& format);

// Checks the keys of one swipe against the format that was sent. The report holds no card data:
// each track only in its masked form. More than kMaxSwipeKeys keys are not one swipe.
SwipeReport CheckSwipe(std::span<const KeyRecord> keys, const FormatSettings& format);

// A track as it may be shown, UTF-8: its sentinels (when punctuation) and field separators stay;
// every other character becomes '*', except on tracks 1 and 2 at most the first 6 and the last 4
// digits of the account number, fewer on a short one so that at least 6 stay hidden, and a read
// error's 'E'. START and END are what stood where the sentinels belong.
std::string MaskTrack(std::size_t track, std::u32string_view start, std::u32string_view data, std::u32string_view end);

// UTF-8 of code points; a value that is no code point gives U+FFFD.
std::string Utf8FromCodePoints(std::u32string_view text);

}  // namespace ovrin
