// SPDX-License-Identifier: MIT
#include "bench/MedianReporter.h"

#include <array>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace ovrin::bench {

// Runs the registered benchmarks and keeps their real times for lookup by name. RunWithMedians
// passes the reporter to the library, which calls ReportRuns with batches of results; these are
// stored in two maps and then go on to the console output. Seconds reads the maps, so call it
// after the run.
MedianReporter::MedianReporter()
    : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_ColorTabular : OO_Tabular)
{
}

void MedianReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (run.error_occurred) {
            m_error = true;
            continue;
        }
        // The adjusted time is in the run's own unit: 12.5 ms / 1000 gives 0.0125 s.
        const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median") m_medians[run.run_name.str()] = seconds;
        } else {
            // Repetitions share a run name, so the last one overwrites the others; Seconds prefers
            // a median if there is one.
            m_single[run.run_name.str()] = seconds;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> MedianReporter::Seconds(const std::string& name) const
{
    if (const auto it = m_medians.find(name); it != m_medians.end()) return it->second;
    if (const auto it = m_single.find(name); it != m_single.end()) return it->second;
    return std::nullopt;
}

bool RunWithMedians(int argc, char** argv, int repetitions, MedianReporter& reporter)
{
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i) {
        // The 23 characters compared stop before "=", so any value matches and both defaults below
        // are dropped.
        repetitionsGiven = repetitionsGiven || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    }
    std::string repetitionsArg = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::string aggregatesArg = "--benchmark_report_aggregates_only=true";
    if (!repetitionsGiven) {
        args.push_back(repetitionsArg.data());
        args.push_back(aggregatesArg.data());
    }
    // Counted before the closing null pointer, which is not an argument.
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    // Initialize has removed the flags it knows and lowered count; leftovers stop the run before
    // it starts.
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

std::string FormatSeconds(double seconds)
{
    std::array<char, 32> text{};
    // 0.0005 s gives "500.00 us"; zero falls through to "0.0 ns".
    if (seconds >= 1e-3) {
        std::snprintf(text.data(), text.size(), "%.2f ms", seconds * 1e3);
    } else if (seconds >= 1e-6) {
        std::snprintf(text.data(), text.size(), "%.2f us", seconds * 1e6);
    } else {
        std::snprintf(text.data(), text.size(), "%.1f ns", seconds * 1e9);
    }
    return text.data();
}

}  // namespace ovrin::bench
