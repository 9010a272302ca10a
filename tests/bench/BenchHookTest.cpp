// OVRIN_BENCH_EXIT_AT on the real ovrin-setup: the start-up and memory benchmarks stand on it.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>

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

class BenchHookMoment : public testing::TestWithParam<const char*> {};

TEST_P(BenchHookMoment, PrintsOneTimestampAndEndsTheRun)
{
    const Ran ran = RunSetup(GetParam());
    EXPECT_EQ(ran.status, 0);
    EXPECT_TRUE(std::regex_match(ran.out, std::regex("OVRIN_BENCH [0-9]+\n"))) << ran.out;
}

// intro: at the intro's first paint; main: the intro entered, at the main window's; script: the
// main window's commands run with their message boxes closed as they show.
INSTANTIATE_TEST_SUITE_P(BenchHook, BenchHookMoment, testing::Values("intro", "main", "script"));

TEST(BenchHook, AnotherValueIsRefusedBeforeAnyWindow)
{
    const Ran ran = RunSetup("paint");
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "");
}

}  // namespace
