// SPDX-License-Identifier: MIT
// The swipe check on any format and any keys: the first 8 bytes give the format (six sentinels,
// 0xFF for none, then the track and CR choices), the rest are keys, 0x0D a CR and bytes from
// 0x80 characters beyond ASCII.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "Utf8.h"
#include "reader/SwipeCheck.h"
#include "reader/SwipeTexts.h"
#include "reader/TestCard.h"

namespace {

ovrin::FormatSettings FormatFrom(const std::uint8_t* data)
{
    ovrin::FormatSettings format;
    for (std::size_t t = 0; t < 3; ++t) {
        if (data[2 * t] != 0xFF) format.startSentinel[t] = data[2 * t];
        if (data[2 * t + 1] != 0xFF) format.endSentinel[t] = data[2 * t + 1];
        format.outputTrack[t] = (data[6] >> t & 1U) != 0;
        format.crAfterTrack[t] = (data[7] >> t & 1U) != 0;
    }
    format.crAfterPacket = (data[7] & 8U) != 0;
    return format;
}

std::size_t Digits(const std::string& text)
{
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return c >= '0' && c <= '9'; }));
}

void CheckReport(const ovrin::SwipeReport& report, const ovrin::FormatSettings& format)
{
    for (std::size_t t = 0; t < 3; ++t) {
        const std::string& masked = report.tracks[t].masked;
        FUZZ_CHECK(IsWellFormedUtf8(masked));
        // At most 6 and 4 digits of the account; none on track 3.
        FUZZ_CHECK(Digits(masked) <= (t < 2 ? 10U : 0U));
        FUZZ_CHECK(!ovrin::TrackText(t, report.tracks[t], ovrin::Language::English).empty());
    }
    if (report.verdict == ovrin::SwipeVerdict::Matches) {
        FUZZ_CHECK(report.hints.empty());
        FUZZ_CHECK(report.cr == ovrin::CrPlacement::Right);
        FUZZ_CHECK(ovrin::CheckableFormat(format).first == ovrin::Unverifiable::No);
    }
    FUZZ_CHECK((report.verdict == ovrin::SwipeVerdict::CannotVerify) ==
               (report.unverifiable != ovrin::Unverifiable::No));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8) return 0;
    const ovrin::FormatSettings format = FormatFrom(data);

    std::vector<ovrin::KeyRecord> keys;
    for (std::size_t i = 8; i < size; ++i) {
        const std::uint8_t byte = data[i];
        if (byte == 0x0D) {
            keys.push_back({0, true, {}});
        } else {
            keys.push_back({byte < 0x80 ? char32_t{byte} : char32_t{0x100U + byte}, false, {}});
        }
    }
    CheckReport(ovrin::CheckSwipe(keys, format), format);

    // The test card typed in a checkable format, without faults, matches it.
    if (ovrin::CheckableFormat(format).first == ovrin::Unverifiable::No && format.AnyTrack()) {
        const ovrin::SwipeReport report = ovrin::CheckSwipe(ovrin::TypeTestCard(format, {}), format);
        CheckReport(report, format);
        FUZZ_CHECK(report.verdict == ovrin::SwipeVerdict::Matches);
    }
    return 0;
}
