// SPDX-License-Identifier: MIT
// OVRIN_BENCH_EXIT_AT on the real ovrin-setup: the start-up and memory benchmarks stand on it.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Ran {
    int status = -1;
    std::string out;
};

// Runs ovrin-setup on the simulated reader with the variable set; standard error is dropped.
Ran RunSetup(const std::string& exitAt)
{
    const std::string command = "OVRIN_BENCH_EXIT_AT='" + exitAt + "' '" OVRIN_SETUP_PROGRAM "' --simulate 2>/dev/null";
    Ran ran;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return ran;
    std::array<char, 256> chunk{};
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr) ran.out += chunk.data();
    const int status = ::pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

struct Moment {
    const char* exitAt;
    std::vector<std::string> spans;  // the names of the spans printed before the timestamp
};

// A log names the case, not its bytes.
void PrintTo(const Moment& c, std::ostream* os) { *os << c.exitAt; }

class BenchHookMoment : public testing::TestWithParam<Moment> {};

TEST_P(BenchHookMoment, PrintsItsSpansAndOneTimestampAndEndsTheRun)
{
    const Ran ran = RunSetup(GetParam().exitAt);
    EXPECT_EQ(ran.status, 0);
    EXPECT_TRUE(std::regex_match(ran.out, std::regex("(OVRIN_BENCH_SPAN [A-Za-z0-9-]+ [0-9]+\n)*OVRIN_BENCH [0-9]+\n")))
        << ran.out;
    std::vector<std::string> spans;
    const std::regex span("OVRIN_BENCH_SPAN ([A-Za-z0-9-]+) ");
    for (auto it = std::sregex_iterator(ran.out.begin(), ran.out.end(), span); it != std::sregex_iterator(); ++it) {
        spans.push_back((*it)[1]);
    }
    EXPECT_EQ(spans, GetParam().spans) << ran.out;
}

// intro: at the intro's first paint; main: the intro entered, at the main window's; enter: the
// same after a look at the intro, with the span from the click; script: the main window's
// commands run with their message boxes closed as they paint, each box and switch timed.
INSTANTIATE_TEST_SUITE_P(BenchHook, BenchHookMoment,
                         testing::Values(Moment{"intro", {}}, Moment{"main", {}}, Moment{"enter", {"click-to-main"}},
                                         Moment{"script",
                                                {"repaint", "box1-Information", "box2-Information", "box3-Information",
                                                 "english", "box4-Information", "chinese"}}),
                         [](const auto& info) { return std::string(info.param.exitAt); });

TEST(BenchHook, AnotherValueIsRefusedBeforeAnyWindow)
{
    const Ran ran = RunSetup("paint");
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "");
}

}  // namespace
