// SPDX-License-Identifier: MIT
#include "reader/SwipeCheck.h"
#include "reader/Compat.h"

#include <algorithm>
#include <functional>

#include "reader/KeyboardLayouts.h"
#include "reader/Protocol.h"
#include "reader/SwipeBurst.h"

namespace ovrin {

namespace {

constexpr char32_t kCr = U'\r';
constexpr char32_t kMask = U'*';
constexpr char32_t kReadError = U'E';
// A reader's own prefix is short; a longer run before the first start sentinel is a track.
constexpr std::size_t kMaxPrefix = 16;

std::optional<char32_t> Typed(const std::optional<std::uint8_t>& sentinel)
{
    if (!sentinel) return std::nullopt;
    return static_cast<char32_t>(*sentinel);
}

bool IsAsciiAlnum(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool IsAsciiPunct(char32_t c)
{
    return c > 0x20 && c < 0x7F && !IsAsciiAlnum(c);
}

// Punctuation, or what a known layout types for a punctuation key: safe to show, never a digit,
// nor what any known layout types for a digit key (AZERTY types '&' for 1).
bool IsShowableMark(char32_t c)
{
    const auto isDigit = [](char32_t x) { return x >= U'0' && x <= U'9'; };
    if (IsAsciiAlnum(c)) return false;
    for (const KeyboardLayout layout : kOtherLayouts) {
        if (isDigit(UsFromTyped(layout, c))) return false;
    }
    if (IsAsciiPunct(c)) return true;
    return ranges::any_of(kOtherLayouts, [c](KeyboardLayout layout) {
        const char32_t us = UsFromTyped(layout, c);
        return us != c && IsAsciiPunct(us);
    });
}

char32_t Separator(std::size_t track)
{
    return track == 0 ? U'^' : U'=';
}

// Two formats that give the same frame: with CR after the packet the per-track boxes are not read.
bool SameFrame(const FormatSettings& a, const FormatSettings& b)
{
    return a.startSentinel == b.startSentinel && a.endSentinel == b.endSentinel &&
           TrackCharacter(a) == TrackCharacter(b) && CrCharacter(a) == CrCharacter(b);
}

// Judges one typed text (CR as U+000D) without hints.
class Judge {
public:
    Judge(std::u32string_view typed, const FormatSettings& format) : m_s(typed), m_f(format) {}

    SwipeReport Run();

private:
    std::optional<char32_t> Start(std::size_t t) const { return Typed(m_f.startSentinel[t]); }
    std::optional<char32_t> End(std::size_t t) const { return Typed(m_f.endSentinel[t]); }
    bool IsStartAfter(std::size_t t, char32_t c) const;
    bool IsAnyStart(char32_t c) const { return IsStartAfter(kNoTrack, c); }
    bool EndsData(std::size_t t, char32_t c) const;
    bool LooksLikeData(std::size_t t, std::size_t from) const;
    void SkipPrefix(SwipeReport& report);
    void ReadTrack(std::size_t t, SwipeReport& report);
    CrPlacement Crs();
    void MarkNotFound(SwipeReport& report) const;

    static constexpr std::size_t kNoTrack = static_cast<std::size_t>(-1);

    std::u32string_view m_s;
    const FormatSettings& m_f;
    std::size_t m_p = 0;
    std::array<bool, 3> m_considered{};
    std::array<bool, 3> m_typed{};  // the track's place holds characters
    std::array<std::u32string_view, 3> m_data{};
    std::array<std::size_t, 3> m_crs{};
    std::size_t m_leadingCrs = 0;
    std::size_t m_tailCrs = 0;
    std::size_t m_crsTyped = 0;
    std::size_t m_crsExpected = 0;
};

// A later track is recognised by its start sentinel; a track that is not output only by it.
bool Judge::IsStartAfter(std::size_t t, char32_t c) const
{
    for (std::size_t u = t == kNoTrack ? 0 : t + 1; u < 3; ++u) {
        if (m_considered[u] && Start(u) == c) return true;
    }
    return false;
}

bool Judge::EndsData(std::size_t t, char32_t c) const
{
    if (c == kCr || End(t) == c) return true;
    return !IsTrackData(t, c) && IsStartAfter(t, c);
}

// Whether the run from FROM up to where the track's data would end is mostly its data.
bool Judge::LooksLikeData(std::size_t t, std::size_t from) const
{
    std::size_t data = 0;
    std::size_t other = 0;
    for (std::size_t q = from; q < m_s.size() && !EndsData(t, m_s[q]); ++q) ++(IsTrackData(t, m_s[q]) ? data : other);
    return data > other;
}

// Characters before the first start sentinel that are not a track: a reader's prefix.
void Judge::SkipPrefix(SwipeReport& report)
{
    const auto first = ranges::find(m_f.outputTrack, true) - m_f.outputTrack.begin();
    const auto t = static_cast<std::size_t>(first);
    if (t >= 3 || !Start(t) || m_p >= m_s.size() || IsAnyStart(m_s[m_p])) return;
    std::size_t q = m_p;
    while (q < m_s.size() && m_s[q] != kCr && !IsAnyStart(m_s[q]) && End(t) != m_s[q]) ++q;
    if (q < m_s.size() && IsAnyStart(m_s[q]) && q - m_p <= kMaxPrefix) {
        report.prefix = true;
        m_p = q;
    }
}

void Judge::ReadTrack(std::size_t t, SwipeReport& report)
{
    TrackVerdict& v = report.tracks[t];
    const bool output = m_f.outputTrack[t];
    v.state = output ? TrackState::Absent : TrackState::NotExpected;
    if (m_p >= m_s.size()) return;
    // A track that is not output is also read when what is left starts with its own start
    // sentinel: typed where it belongs, it is "present though not output" for every choice of tracks.
    if (!m_considered[t] && !output && Start(t) && m_s[m_p] == *Start(t) && LooksLikeData(t, m_p + 1)) {
        // Not when it may be a later output track: one starting alike, or one without a start
        // sentinel whose data it may be; nor when it is data of its own track.
        const char32_t own = *Start(t);
        bool other = IsTrackData(t, own);
        for (std::size_t u = t + 1; u < 3; ++u) {
            if (!m_f.outputTrack[u]) continue;
            other = other || Start(u) == own || (!Start(u) && IsTrackData(u, own));
        }
        m_considered[t] = !other;
    }

    const std::size_t begin = m_p;
    const char32_t c = m_s[m_p];
    const auto start = Start(t);
    const auto end = End(t);
    if (!m_considered[t]) return;
    if (start && c == *start) {
        ++m_p;
    } else if (c == kCr || IsStartAfter(t, c) || !output) {
        return;  // nothing of this track: the card lacks it, or it is not output
    } else if (!IsTrackData(t, c) && c != kReadError && end != c) {
        // Another sentinel in its place, or one where none was sent; unless what follows is
        // not this track's data at all, as after a reader's suffix.
        if (!LooksLikeData(t, m_p + 1)) return;
        v.wrongStart = true;
        ++m_p;
    } else if (start) {
        v.wrongStart = true;  // the start sentinel is missing
    }

    const std::size_t dataBegin = m_p;
    while (m_p < m_s.size() && !EndsData(t, m_s[m_p])) ++m_p;
    std::size_t dataEnd = m_p;
    if (end && m_p < m_s.size() && m_s[m_p] == *end) {
        ++m_p;
    } else if (dataEnd > dataBegin && !IsTrackData(t, m_s[dataEnd - 1]) && m_s[dataEnd - 1] != kReadError) {
        v.wrongEnd = true;  // another end sentinel, or one where none was sent
        --dataEnd;
    } else if (end) {
        v.wrongEnd = true;  // the end sentinel is missing
    }

    const std::u32string_view data = m_s.substr(dataBegin, dataEnd - dataBegin);
    m_typed[t] = true;
    m_data[t] = data;
    if (data == U"E") {
        v.state = output ? TrackState::ReadError : TrackState::NotEnabled;
    } else if (data.empty() && !v.wrongStart && !v.wrongEnd && output) {
        v.state = TrackState::Absent;  // bare sentinels: the card has nothing there
    } else {
        v.state = output ? TrackState::Present : TrackState::NotEnabled;
        v.foreign = ranges::any_of(data, [t](char32_t x) { return !IsTrackData(t, x); });
    }
    v.tooLong = m_p - begin > kTrackMaxLength[t];
    v.masked = MaskTrack(t, m_s.substr(begin, dataBegin - begin), data, m_s.substr(dataEnd, m_p - dataEnd));
    while (m_p < m_s.size() && m_s[m_p] == kCr) {
        ++m_crs[t];
        ++m_p;
    }
}

// Compares the CRs after each track's place with those the format asks for.
CrPlacement Judge::Crs()
{
    std::array<std::size_t, 3> expected{};
    std::array<std::size_t, 3> observed = m_crs;
    const auto last = ranges::find(m_typed.rbegin(), m_typed.rend(), true);
    std::size_t leading = m_leadingCrs;
    std::size_t expectedLeading = 0;
    if (last == m_typed.rend()) {
        leading += m_tailCrs;
        // No track found among characters: the CR the packet ends with is still asked for.
        const bool characters = ranges::any_of(m_s, [](char32_t c) { return c != kCr; });
        if (m_f.crAfterPacket && characters) expectedLeading = 1;
    } else {
        const auto lastTrack = static_cast<std::size_t>(m_typed.rend() - last - 1);
        observed[lastTrack] += m_tailCrs;
        if (m_f.crAfterPacket) expected[lastTrack] = 1;
    }
    if (!m_f.crAfterPacket) {
        for (std::size_t t = 0; t < 3; ++t) {
            expected[t] = m_f.outputTrack[t] && m_f.crAfterTrack[t] && m_typed[t] ? 1 : 0;
        }
    }
    std::size_t sumExpected = expectedLeading;
    std::size_t sumObserved = leading;
    for (std::size_t t = 0; t < 3; ++t) {
        sumExpected += expected[t];
        sumObserved += observed[t];
    }
    m_crsTyped = sumObserved;
    m_crsExpected = sumExpected;
    if (sumObserved < sumExpected) return CrPlacement::Missing;
    if (sumObserved > sumExpected) return CrPlacement::Extra;
    return leading == expectedLeading && observed == expected ? CrPlacement::Right : CrPlacement::Misplaced;
}

// An output track seen nowhere is only "not on the card" when nothing else may hold it: not when
// its start sentinel stands in an earlier track's data (a layout or format folded it in), nor when
// characters came that are no track.
void Judge::MarkNotFound(SwipeReport& report) const
{
    const auto firstTyped = static_cast<std::size_t>(ranges::find(m_typed, true) - m_typed.begin());
    const auto lastTyped = firstTyped == 3 ? std::size_t{0} : 2 - static_cast<std::size_t>(
                                                                    ranges::find(m_typed.rbegin(), m_typed.rend(), true) -
                                                                    m_typed.rbegin());
    for (std::size_t t = 0; t < 3; ++t) {
        TrackVerdict& v = report.tracks[t];
        if (v.state != TrackState::Absent || m_typed[t]) continue;
        bool runOn = false;  // an earlier track's data ran on where this one would be
        for (std::size_t u = 0; u < t; ++u) {
            if (Start(t) && m_data[u].find(*Start(t)) != std::u32string_view::npos) {
                v.foldedInto = u;
                break;
            }
            runOn = runOn || (m_typed[u] && (report.tracks[u].foreign || report.tracks[u].tooLong));
        }
        // Characters that are no track, after the last track found or before the first one.
        const bool none = firstTyped == 3;
        const bool unread = (report.suffix && (none || t > lastTyped)) || (report.prefix && (none || t < firstTyped));
        if (v.foldedInto || runOn || unread) v.state = TrackState::NotFound;
    }
}

SwipeReport Judge::Run()
{
    SwipeReport report;
    std::tie(report.unverifiable, report.problemTrack) = CheckableFormat(m_f);
    if (report.unverifiable != Unverifiable::No) return report;

    // A track that is not output is looked for only by a start sentinel of its own, one that no
    // output track starts with and no earlier output track holds as data.
    for (std::size_t t = 0; t < 3; ++t) {
        const auto start = Start(t);
        bool own = start && *start > 0x20 && *start < 0x7F && !IsTrackData(t, *start);
        for (std::size_t u = 0; u < 3 && own; ++u) {
            if (!m_f.outputTrack[u]) continue;
            own = Start(u) != start && (u > t || !IsTrackData(u, *start));
        }
        m_considered[t] = m_f.outputTrack[t] || own;
    }
    while (m_p < m_s.size() && m_s[m_p] == kCr) {
        ++m_leadingCrs;
        ++m_p;
    }
    SkipPrefix(report);
    for (std::size_t t = 0; t < 3; ++t) ReadTrack(t, report);
    for (; m_p < m_s.size(); ++m_p) {
        if (m_s[m_p] == kCr) {
            ++m_tailCrs;
        } else {
            report.suffix = true;
        }
    }
    report.cr = Crs();
    report.crsTyped = m_crsTyped;
    report.crsExpected = m_crsExpected;
    MarkNotFound(report);

    const bool anyCharacters = ranges::any_of(m_s, [](char32_t c) { return c != kCr; });
    const bool anyPresent =
        ranges::any_of(report.tracks, [](const TrackVerdict& v) { return v.state == TrackState::Present; });
    const bool anyReadError =
        ranges::any_of(report.tracks, [](const TrackVerdict& v) { return v.state == TrackState::ReadError; });
    const bool allFine = ranges::all_of(report.tracks, [](const TrackVerdict& v) {
        return v.Fine() && v.state != TrackState::NotFound;
    });
    // Nothing typed at all is no mismatch: nothing was read.
    const bool mismatch =
        anyCharacters && (!allFine || report.cr != CrPlacement::Right || report.prefix || report.suffix);
    if (mismatch) {
        report.verdict = SwipeVerdict::DoesNotMatch;
    } else if (anyReadError) {
        report.verdict = SwipeVerdict::CannotVerify;
        report.unverifiable = Unverifiable::ReadError;
    } else if (!anyPresent) {
        report.verdict = SwipeVerdict::CannotVerify;
        report.unverifiable = Unverifiable::NothingRead;
    } else {
        report.verdict = SwipeVerdict::Matches;
    }
    return report;
}

// A swipe that, read another way, matches: the other way explains what went wrong.
bool MatchesAs(std::u32string_view typed, const std::function<char32_t(char32_t)>& change, const FormatSettings& format)
{
    std::u32string changed(typed);
    const WipeOnExit wipe(changed);
    ranges::transform(changed, changed.begin(), change);
    if (std::u32string_view(changed) == typed) return false;  // no other reading: no other cause
    const SwipeVerdict verdict = Judge(changed, format).Run().verdict;
    return verdict == SwipeVerdict::Matches;
}

char32_t OtherCase(char32_t c)
{
    if (c >= U'a' && c <= U'z') return c - U'a' + U'A';
    if (c >= U'A' && c <= U'Z') return c - U'A' + U'a';
    return c;
}

SwipeHint LayoutHint(KeyboardLayout layout)
{
    switch (layout) {
        case KeyboardLayout::German:
            return SwipeHint::LayoutGerman;
        case KeyboardLayout::SwissGerman:
            return SwipeHint::LayoutSwissGerman;
        case KeyboardLayout::French:
            return SwipeHint::LayoutFrench;
        case KeyboardLayout::Belgian:
            return SwipeHint::LayoutBelgian;
        case KeyboardLayout::Turkish:
        case KeyboardLayout::Us:
            break;
    }
    return SwipeHint::LayoutTurkish;
}

// Whether every output track of FORMAT already ends with a CR of its own.
bool CrAfterEveryTrack(const FormatSettings& format)
{
    if (format.crAfterPacket) return false;
    for (std::size_t t = 0; t < 3; ++t) {
        if (format.outputTrack[t] && !format.crAfterTrack[t]) return false;
    }
    return true;
}

void AddHints(std::u32string_view typed, const FormatSettings& format, SwipeReport& report)
{
    auto& hints = report.hints;
    switch (report.unverifiable) {
        case Unverifiable::SentinelIsData:
        case Unverifiable::SentinelUntypable:
        case Unverifiable::Unbounded:
        case Unverifiable::UnmarkedStart:
            // A CR after each track is no advice when the format has one already.
            hints.push_back(CrAfterEveryTrack(format) ? SwipeHint::ChooseSentinelsOnly : SwipeHint::ChooseSentinels);
            return;
        case Unverifiable::NothingRead:
            hints.push_back(SwipeHint::SwipeAgain);
            return;
        case Unverifiable::TooLong:
            hints.push_back(SwipeHint::SwipeAlone);
            return;
        case Unverifiable::ReadError:
        case Unverifiable::No:
            break;
    }
    if (ranges::any_of(report.tracks, [](const TrackVerdict& v) { return v.state == TrackState::ReadError; })) {
        hints.push_back(SwipeHint::ReadError);
    }
    if (report.verdict != SwipeVerdict::DoesNotMatch) return;

    const FormatSettings factory = FormatSettings::Factory();
    const SwipeReport asFactory = Judge(typed, factory).Run();
    const bool replug = !SameFrame(format, factory) && (asFactory.verdict == SwipeVerdict::Matches ||
                                                        asFactory.unverifiable == Unverifiable::ReadError);
    const FormatSettings& target = replug ? factory : format;
    // From the evidence: Caps Lock turns the case of letters and nothing else, so it is named only
    // when the swipe with its letters' case turned matches.
    const auto flip = [](char32_t c) { return OtherCase(c); };
    bool caps = MatchesAs(typed, flip, target);
    std::optional<KeyboardLayout> found;
    for (const KeyboardLayout other : caps ? std::span<const KeyboardLayout>{} : kOtherLayouts) {
        const auto back = [other](char32_t c) { return UsFromTyped(other, c); };
        const auto backFlipped = [other](char32_t c) { return OtherCase(UsFromTyped(other, c)); };
        if (MatchesAs(typed, back, target)) {
            found = other;
        } else if (MatchesAs(typed, backFlipped, target)) {
            found = other;
            caps = true;
        }
        if (found) break;
    }
    bool layout = found.has_value();
    if (caps) hints.push_back(SwipeHint::CapsLock);
    if (found) hints.push_back(LayoutHint(*found));
    if (!layout && ranges::any_of(typed, [](char32_t c) { return c >= 0x80; })) {
        hints.push_back(SwipeHint::LayoutOther);
        layout = true;
    }
    if (replug) hints.push_back(SwipeHint::Replug);
    // With no track at all, what came is no reader's prefix or suffix.
    const bool noTrack = !ranges::any_of(report.tracks, [](const TrackVerdict& v) {
        return v.state == TrackState::Present || v.state == TrackState::ReadError || v.state == TrackState::NotEnabled;
    });
    // A layout or Caps Lock that, undone, makes the swipe match explains all of it.
    const bool explained = replug || found || caps || noTrack;
    if (!explained && report.prefix) hints.push_back(SwipeHint::ReaderPrefix);
    if (!explained && report.suffix) hints.push_back(SwipeHint::ReaderSuffix);
    const bool odd = noTrack || ranges::any_of(report.tracks, [](const TrackVerdict& v) {
        return v.foreign || v.tooLong;
    });
    if (odd && !caps && !layout && !replug) hints.push_back(SwipeHint::OtherTyping);
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

bool IsTrackData(std::size_t track, char32_t c)
{
    if (track == 0) return c >= 0x20 && c <= 0x5F && c != U'%' && c != U'?';
    return c >= 0x30 && c <= 0x3F && c != U';' && c != U'?';
}

std::pair<Unverifiable, std::size_t> CheckableFormat(const FormatSettings& format)
{
    for (std::size_t t = 0; t < 3; ++t) {
        if (!format.outputTrack[t]) continue;
        for (const auto& sentinel : {format.startSentinel[t], format.endSentinel[t]}) {
            if (!sentinel) continue;
            if (*sentinel <= 0x20 || *sentinel >= 0x7F) return {Unverifiable::SentinelUntypable, t};
            if (IsTrackData(t, *sentinel)) return {Unverifiable::SentinelIsData, t};
        }
    }
    // Any later output track may follow directly, when those between are missing from the card.
    for (std::size_t a = 0; a < 3; ++a) {
        if (!format.outputTrack[a]) continue;
        const bool endMarked = format.endSentinel[a] || (!format.crAfterPacket && format.crAfterTrack[a]);
        for (std::size_t b = a + 1; b < 3 && !endMarked; ++b) {
            if (!format.outputTrack[b]) continue;
            const auto start = format.startSentinel[b];
            if (!start || IsTrackData(a, *start)) return {Unverifiable::Unbounded, a};
        }
    }
    // A track without a start sentinel is told from a missing one by its first character.
    for (std::size_t a = 0; a < 3; ++a) {
        if (!format.outputTrack[a] || format.startSentinel[a]) continue;
        for (std::size_t b = a + 1; b < 3; ++b) {
            const auto start = format.startSentinel[b];
            if (format.outputTrack[b] && start && IsTrackData(a, *start)) return {Unverifiable::UnmarkedStart, a};
        }
    }
    return {Unverifiable::No, 0};
}

std::size_t ExpectedCrCount(const FormatSettings& format)
{
    if (format.crAfterPacket) return 1;
    std::size_t count = 0;
    for (std::size_t t = 0; t < 3; ++t) count += format.outputTrack[t] && format.crAfterTrack[t] ? 1 : 0;
    return count;
}

SwipeReport CheckSwipe(std::span<const KeyRecord> keys, const FormatSettings& format)
{
    if (keys.size() > kMaxSwipeKeys) {
        SwipeReport report;
        report.unverifiable = Unverifiable::TooLong;
        AddHints({}, format, report);
        return report;
    }
    std::u32string typed;
    const WipeOnExit wipe(typed);
    typed.reserve(keys.size());
    for (const KeyRecord& key : keys) typed.push_back(key.cr ? kCr : key.character);
    SwipeReport report = Judge(typed, format).Run();
    AddHints(typed, format, report);
    return report;
}

std::string MaskTrack(std::size_t track, std::u32string_view start, std::u32string_view data, std::u32string_view end)
{
    std::string out;
    const auto mark = [&out](std::u32string_view sentinel) {
        for (const char32_t c : sentinel) AppendUtf8(out, IsShowableMark(c) ? c : kMask);
    };
    mark(start);
    if (data == U"E") {
        out.push_back('E');
    } else {
        // The account number: after the format code on track 1, from the start on track 2.
        const std::size_t panBegin = track == 0 ? 1 : 0;
        // Without its separator the account cannot be told from the rest: nothing of it shows.
        const std::size_t separator = data.find(Separator(track));
        const std::size_t panEnd = track < 2 && separator != std::u32string_view::npos ? separator : 0;
        std::size_t digits = 0;
        for (std::size_t i = panBegin; i < panEnd; ++i) digits += data[i] >= U'0' && data[i] <= U'9' ? 1 : 0;
        const std::size_t last = std::clamp<std::size_t>(digits > 6 ? digits - 6 : 0, 0, 4);
        const std::size_t first = std::clamp<std::size_t>(digits > 6 + last ? digits - 6 - last : 0, 0, 6);
        std::size_t digit = 0;
        for (std::size_t i = 0; i < data.size(); ++i) {
            const char32_t c = data[i];
            const bool inPan = i >= panBegin && i < panEnd && c >= U'0' && c <= U'9';
            if (inPan) {
                AppendUtf8(out, digit < first || digit >= digits - last ? c : kMask);
                ++digit;
            } else {
                AppendUtf8(out, c == Separator(track) ? c : kMask);
            }
        }
    }
    mark(end);
    return out;
}

std::string Utf8FromCodePoints(std::u32string_view text)
{
    std::string out;
    for (const char32_t c : text) AppendUtf8(out, c);
    return out;
}

}  // namespace ovrin
