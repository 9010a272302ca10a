// SPDX-License-Identifier: MIT
#include "cli/SwipeCommand.h"

#include <nlohmann/json.hpp>

#include "cli/VisibleText.h"
#include "reader/SwipeTexts.h"

namespace ovrin::cli {

namespace {

// Turns timed input bytes into key records, and prints a finished swipe report. ReadSwipe pulls
// bytes from a KeyInput until a deadline passes or the input ends, folds line ends itself and
// sends the other bytes through a Utf8Decoder that lives for one call. PrintSwipeReport works from
// the report alone and writes either one line of JSON or text in the chosen language.
constexpr char32_t kReplacement = 0xFFFD;
constexpr std::uint8_t kEndOfTransmission = 0x04;  // Ctrl+D on a terminal in raw mode

// UTF-8, one byte at a time; a broken sequence gives U+FFFD.
class Utf8Decoder {
public:
    // Returns a code point when one is complete.
    std::optional<char32_t> Push(std::uint8_t byte)
    {
        if (m_needed > 0 && (byte & 0xC0U) == 0x80U) {
            // Each continuation byte adds six bits: E2 82 AC starts as 0x02, becomes 0x82, then
            // 0x20AC, the euro sign.
            m_code = (m_code << 6) | (byte & 0x3FU);
            if (--m_needed > 0) return std::nullopt;
            const char32_t code = m_code;
            m_code = 0;
            // m_min catches overlong forms: E0 80 80 adds up to 0, below the 0x800 that three
            // bytes must reach. F4 90 80 80 gives 0x110000, past the last code point.
            return code < m_min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ? kReplacement : code;
        }
        const bool broken = m_needed > 0;
        m_needed = 0;
        if (byte < 0x80) return broken ? kReplacement : char32_t{byte};
        // C0 and C1 could only begin overlong forms, and F5 and up would pass U+10FFFF, so they
        // fall to the last branch, as does a continuation byte with nothing pending.
        if (byte >= 0xC2 && byte <= 0xDF)
            Begin(1, byte & 0x1FU, 0x80);
        else if (byte >= 0xE0 && byte <= 0xEF)
            Begin(2, byte & 0x0FU, 0x800);
        else if (byte >= 0xF0 && byte <= 0xF4)
            Begin(3, byte & 0x07U, 0x10000);
        else
            return kReplacement;
        return std::nullopt;
    }

    // A half-built character can be part of a swipe, so it is wiped too.
    ~Utf8Decoder() { Wipe(std::span<char32_t>(&m_code, 1)); }

private:
    void Begin(int needed, char32_t code, char32_t min)
    {
        m_needed = needed;
        m_code = code;
        m_min = min;
    }

    int m_needed = 0;
    char32_t m_code = 0;
    char32_t m_min = 0;
};

}  // namespace

std::optional<std::vector<KeyRecord>> ReadSwipe(KeyInput& input, const SwipeLimits& limits)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto deadline = start + limits.firstKey;
    std::vector<KeyRecord> keys;
    // Room for the longest burst kept at once: a vector that grows frees its old storage unwiped.
    keys.reserve(limits.maxKeys + 1);
    Utf8Decoder decoder;
    bool anyByte = false;
    bool afterCr = false;
    const auto keep = [&keys, &limits](const KeyRecord& key) {
        // With maxKeys 3 this accepts a key at sizes 0 to 3 and stops at 4: the extra key lets a
        // caller tell an overlong burst from a full one, and the reserved room is never outgrown.
        if (keys.size() <= limits.maxKeys) keys.push_back(key);
    };
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline) break;
        // Rounded up: with 0.4 ms left, cutting down would ask for 0 ms and could spin until the
        // deadline.
        const InputRead read = input.Read(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
        if (read.event == InputEvent::Timeout) continue;
        if (read.event == InputEvent::Restart) {
            // Half a swipe from before a stop is no swipe: listen again from the start.
            Wipe(keys);
            keys.reserve(limits.maxKeys + 1);
            anyByte = false;
            afterCr = false;
            decoder = Utf8Decoder();
            deadline = Clock::now() + limits.firstKey;
            continue;
        }
        // Byte 0x04 ends the input only on a terminal; from a pipe it is decoded like other bytes.
        // Keys collected so far are still returned.
        if (read.event == InputEvent::End || (input.IsTerminal() && read.byte == kEndOfTransmission)) break;

        const auto at = Clock::now();
        anyByte = true;
        // A skipped LF, half a character or a key past the limit moves the deadline too, so an
        // overlong burst is drained to its end.
        deadline = at + limits.quietGap;
        const auto time = std::chrono::duration_cast<std::chrono::milliseconds>(at - start);
        const bool lf = read.byte == '\n';
        if (read.byte == '\r' || lf) {
            if (lf && afterCr) {
                afterCr = false;
                continue;  // CR LF: one line end
            }
            // Only a CR arms the skip: CR LF LF gives two line ends, and so does LF LF.
            afterCr = !lf;
            keep({0, true, time});
            continue;
        }
        afterCr = false;
        if (const auto code = decoder.Push(read.byte)) keep({*code, false, time});
    }
    // A lone lead byte yields an empty list rather than none: something came, though no key was
    // completed.
    if (!anyByte) return std::nullopt;
    return keys;
}

void PrintSwipeReport(const SwipeReport& report, Language language, bool json, bool showMasked, std::ostream& out)
{
    // JSON gives the track fields in these cases; the text form below also leaves them out for
    // NothingRead.
    const bool checked = report.unverifiable == Unverifiable::No || report.unverifiable == Unverifiable::ReadError ||
                         report.unverifiable == Unverifiable::NothingRead;
    if (json) {
        using nlohmann::json;
        json object{{"verdict", VerdictKey(report.verdict)}};
        if (report.unverifiable != Unverifiable::No) object["unverifiable"] = UnverifiableKey(report.unverifiable);
        if (checked) {
            json tracks = json::array();
            for (std::size_t t = 0; t < 3; ++t) {
                const TrackVerdict& v = report.tracks[t];
                tracks.push_back({{"track", t + 1},
                                  {"state", TrackStateKey(v.state)},
                                  {"wrong_start", v.wrongStart},
                                  {"wrong_end", v.wrongEnd},
                                  {"foreign", v.foreign},
                                  {"too_long", v.tooLong}});
            }
            object["tracks"] = tracks;
            object["cr"] = CrKey(report.cr);
            object["crs_typed"] = report.crsTyped;
            object["crs_expected"] = report.crsExpected;
            object["prefix"] = report.prefix;
            object["suffix"] = report.suffix;
        }
        json hints = json::array();
        for (const SwipeHint hint : report.hints) hints.push_back(HintKey(hint));
        object["hints"] = hints;
        // The replace handler puts U+FFFD for invalid UTF-8, where the default one would throw;
        // indent -1 keeps the object on one line.
        out << object.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        return;
    }

    const bool en = language == Language::English;
    out << (en ? "Swipe check: " : "刷卡检测：") << VerdictText(report.verdict, language);
    if (const std::string why = UnverifiableText(report, language); !why.empty()) {
        out << (en ? " (" : "（") << why << (en ? ")" : "）");
    }
    out << '\n';
    if (checked && report.unverifiable != Unverifiable::NothingRead) {
        for (std::size_t t = 0; t < 3; ++t) {
            const TrackVerdict& v = report.tracks[t];
            out << TrackText(t, v, language);
            // Typed keys may hold controls (Esc from another keyboard): shown, never obeyed.
            if (showMasked && !v.masked.empty()) out << "  " << VisibleText(v.masked);
            out << '\n';
        }
        out << (en ? "CR: " : "回车：") << CrLine(report, language) << '\n';
    }
    for (const SwipeHint hint : report.hints) out << (en ? "Hint: " : "提示：") << HintText(hint, language) << '\n';
}

}  // namespace ovrin::cli
