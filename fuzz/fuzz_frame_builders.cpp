// SPDX-License-Identifier: MIT
// The frame builders on every report length from 0 to 1100 with any format, in a buffer of
// exactly that length filled with a marker first: too short is refused with nothing written;
// otherwise the frame stands at the start and every other byte is zero. The simulated reader
// then judges the set-format frame as a reader would.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "reader/FormatSettings.h"
#include "reader/Protocol.h"
#include "reader/SimulatedReader.h"

namespace {

constexpr std::size_t kLongestReport = 1100;
constexpr std::uint8_t kMarker = 0xCC;

std::optional<std::uint8_t> Sentinel(FuzzedDataProvider& input)
{
    if (input.ConsumeBool()) return std::nullopt;
    return input.ConsumeIntegral<std::uint8_t>();
}

ovrin::FormatSettings Format(FuzzedDataProvider& input)
{
    ovrin::FormatSettings format;
    for (std::size_t track = 0; track < 3; ++track) {
        format.startSentinel[track] = Sentinel(input);
        format.endSentinel[track] = Sentinel(input);
        format.outputTrack[track] = input.ConsumeBool();
        format.crAfterTrack[track] = input.ConsumeBool();
    }
    format.crAfterPacket = input.ConsumeBool();
    return format;
}

// The frame from the table of offsets, computed apart from the builder.
std::array<std::uint8_t, 12> ExpectedFrame(const ovrin::FormatSettings& f)
{
    const auto byte = [](const std::optional<std::uint8_t>& s) { return s.value_or(0xFF); };
    const unsigned tracks = (f.outputTrack[0] ? 1U : 0U) + (f.outputTrack[1] ? 2U : 0U) + (f.outputTrack[2] ? 4U : 0U);
    const unsigned cr = f.crAfterPacket ? 8U
                                        : (f.crAfterTrack[0] ? 4U : 0U) + (f.crAfterTrack[1] ? 2U : 0U) +
                                              (f.crAfterTrack[2] ? 1U : 0U);
    return {0x00, 0x02, 0x30, byte(f.startSentinel[0]), byte(f.endSentinel[0]), byte(f.startSentinel[1]),
            byte(f.endSentinel[1]), byte(f.startSentinel[2]), byte(f.endSentinel[2]),
            static_cast<std::uint8_t>('0' + tracks), static_cast<std::uint8_t>('0' + cr), 0x03};
}

template <std::size_t N>
void CheckBuilt(const std::vector<std::uint8_t>& report, bool built, const std::array<std::uint8_t, N>& frame)
{
    if (report.size() < N) {
        FUZZ_CHECK(!built);
        FUZZ_CHECK(std::ranges::all_of(report, [](std::uint8_t b) { return b == kMarker; }));
        return;
    }
    FUZZ_CHECK(built);
    FUZZ_CHECK(std::equal(frame.begin(), frame.end(), report.begin()));
    FUZZ_CHECK(std::all_of(report.begin() + N, report.end(), [](std::uint8_t b) { return b == 0; }));
}

// The simulated reader takes the frame as a reader of this output length would.
void CheckSimulatedVerdict(const ovrin::FormatSettings& format, const std::vector<std::uint8_t>& report)
{
    ovrin::SimulatedFaults faults;
    faults.outputLength = report.size();
    ovrin::SimulatedTransport transport(faults);
    auto device = transport.Open(std::string(ovrin::kSimulatedPath));
    FUZZ_CHECK(device.has_value());
    FUZZ_CHECK((*device)->Write(report, std::chrono::milliseconds(0)).status == ovrin::IoStatus::Ok);
    std::vector<std::uint8_t> reply(ovrin::kSimulatedReportLength, 0);
    FUZZ_CHECK((*device)->Read(reply, std::chrono::milliseconds(0)).status == ovrin::IoStatus::Ok);
    const ovrin::Verdict expected = format.AnyTrack() ? ovrin::Verdict::Accepted : ovrin::Verdict::Refused;
    FUZZ_CHECK(ovrin::SetFormatVerdict(reply) == expected);
    if (format.AnyTrack()) FUZZ_CHECK(transport.LastAcceptedFormat().has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, kLongestReport);
    const ovrin::FormatSettings format = Format(input);

    std::vector<std::uint8_t> report(length, kMarker);
    const bool built = ovrin::BuildSetFormatFrame(format, report).has_value();
    CheckBuilt(report, built, ExpectedFrame(format));
    if (built) CheckSimulatedVerdict(format, report);

    std::vector<std::uint8_t> query(length, kMarker);
    const bool queried = ovrin::BuildVersionQuery(query).has_value();
    CheckBuilt(query, queried, std::array<std::uint8_t, 4>{0x00, 0x02, 0x05, 0x03});
    return 0;
}
