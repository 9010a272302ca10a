// SPDX-License-Identifier: MIT
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ovrin::bench {

// The console reporter that also keeps, per benchmark, the median over its repetitions (or the
// one run's figure when there are no repetitions), in seconds per iteration.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal.
    MedianReporter();

    void ReportRuns(const std::vector<Run>& runs) override;

    std::optional<double> Seconds(const std::string& name) const;
    bool AnyError() const { return m_error; }

private:
    std::map<std::string, double> m_medians;
    std::map<std::string, double> m_single;
    bool m_error = false;
};

// Runs the benchmarks registered so far with the reporter; repetitions default to `repetitions`
// with aggregates only, unless the command line says otherwise. False when the command line is bad.
bool RunWithMedians(int argc, char** argv, int repetitions, MedianReporter& reporter);

// "12.3 us"-style text for a time in seconds.
std::string FormatSeconds(double seconds);

}  // namespace ovrin::bench
