// SPDX-License-Identifier: MIT
// The reader link's own time per command, against the simulated reader (which answers at once),
// beside copying the same reports: on a real reader the wire takes at least 2 ms per command.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Goals.h"
#include "bench/MedianReporter.h"
#include "reader/FormatSettings.h"
#include "reader/ReaderLink.h"
#include "reader/SimulatedReader.h"

namespace {

constexpr double kGoalSeconds = 50e-6;
// Two interrupt transfers of a full-speed HID device: the least a real command spends on the wire.
constexpr double kWireSeconds = 2e-3;

// A host that takes every text and shows nothing, so only the link's own work is timed.
class QuietHost final : public ovrin::ReaderHost {
public:
    ovrin::Language CurrentLanguage() const override { return ovrin::Language::English; }
    void SetStatus(const std::string& text) override { benchmark::DoNotOptimize(text.data()); }
    void ShowMessage(const std::string& text, const std::string&, ovrin::MessageIcon) override
    {
        benchmark::DoNotOptimize(text.data());
    }
};

ovrin::ReaderLinkOptions NoPause()
{
    ovrin::ReaderLinkOptions options;
    options.sleep = [](std::chrono::milliseconds) {};
    return options;
}

// A connected link on a healthy simulated reader.
struct Connected {
    ovrin::SimulatedTransport transport{ovrin::SimulatedFaults{}};
    QuietHost host;
    ovrin::ReaderLink link{transport, host, NoPause()};
    ovrin::FormatSettings format = ovrin::FormatSettings::Factory();

    explicit Connected(benchmark::State& state)
    {
        if (link.Find(format) != ovrin::Outcome::Done) state.SkipWithError("the simulated reader was not found");
    }
};

void SetDevice(benchmark::State& state)
{
    Connected reader(state);
    for (auto _ : state) {
        if (reader.link.SendFormat(reader.format) != ovrin::Outcome::Done) state.SkipWithError("set format failed");
    }
}

void GetVersion(benchmark::State& state)
{
    Connected reader(state);
    for (auto _ : state) {
        if (reader.link.ReadVersion(reader.format) != ovrin::Outcome::Done) state.SkipWithError("get version failed");
    }
}

// The floor: the command's report and its reply copied once each, as the wire would carry them.
void CopyReports(benchmark::State& state)
{
    std::array<std::uint8_t, ovrin::kSimulatedReportLength> report{0x00, 0x02, '0', '%', '?', ';', '?', '+', '?', '7', '8', 0x03};
    std::array<std::uint8_t, ovrin::kSimulatedReportLength> reply{0x00, 0x02, '0', 'Y', 0x03};
    std::array<std::uint8_t, ovrin::kSimulatedReportLength> wireOut{};
    std::array<std::uint8_t, ovrin::kSimulatedReportLength> wireIn{};
    // Escaped, so that every copy is made and read afresh.
    for (auto* buffer : {report.data(), reply.data(), wireOut.data(), wireIn.data()}) benchmark::DoNotOptimize(buffer);
    for (auto _ : state) {
        std::memcpy(wireOut.data(), report.data(), report.size());
        benchmark::ClobberMemory();
        std::memcpy(wireIn.data(), reply.data(), reply.size());
        benchmark::ClobberMemory();
        benchmark::DoNotOptimize(wireIn[3]);
    }
}

std::string Ratio(double ratio)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.0fx", ratio);
    return text.data();
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("exchange/set-format", SetDevice)->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("exchange/get-version", GetVersion)->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("exchange/copy-reports", CopyReports)->Unit(benchmark::kNanosecond);

    ovrin::bench::MedianReporter reporter;
    if (!ovrin::bench::RunWithMedians(argc, argv, 9, reporter)) return 2;

    using ovrin::bench::FormatSeconds;
    const auto floor = reporter.Seconds("exchange/copy-reports");
    std::vector<ovrin::bench::Goal> goals;
    for (const char* command : {"set-format", "get-version"}) {
        std::string name("exchange/");
        name += command;
        const auto seconds = reporter.Seconds(name);
        if (!seconds) continue;
        std::array<char, 64> share{};
        std::snprintf(share.data(), share.size(), "%.3f%% of the 2 ms a real reader's wire takes",
                      *seconds / kWireSeconds * 100);
        // The goal is absolute: the floor, two copies of a report, is shown for scale.
        goals.push_back({.name = name + " per command",
                         .value = *seconds * 1e6,
                         .limit = kGoalSeconds * 1e6,
                         .strict = true,
                         .unit = "us",
                         .floor = floor ? FormatSeconds(*floor) + " (copying the two reports; ours is " +
                                              Ratio(*seconds / *floor) + " that)"
                                        : std::string(),
                         .note = share.data()});
    }
    const bool met = ovrin::bench::PrintGoals("exchange", goals);
    return reporter.AnyError() ? 2 : (met ? 0 : 1);
}
