// Whole-process benchmarks, each against its floor, measured in one run with the runs of a
// program and of its floor taken in turn: start-up to the intro's first paint and to the main
// window's, offscreen, against a minimal Qt dialog; ovrin-config's whole run against a program
// that links the same libraries and exits; and the peak resident memory of a scripted run of
// ovrin-setup against the minimal dialog's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/Goals.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Launch {
    std::string label;
    std::vector<std::string> argv;
    std::vector<std::string> env;  // NAME=VALUE, over the inherited environment
};

struct RunResult {
    double toMark = 0;  // seconds from just before the spawn to the printed timestamp
    double wall = 0;    // seconds from just before the spawn to the reaped exit
    double peakRssKb = 0;
    bool hasMark = false;
};

// Owns one file descriptor.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    void Reset()
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

std::vector<std::string> Environment(const std::vector<std::string>& overrides)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        const bool overridden = std::any_of(overrides.begin(), overrides.end(), [&](const std::string& o) {
            return o.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (!overridden) env.push_back(entry);
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    return env;
}

std::vector<char*> CStrings(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::optional<RunResult> RunOnce(const Launch& launch)
{
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        std::perror("pipe2");
        return std::nullopt;
    }
    Fd readEnd(ends[0]);
    Fd writeEnd(ends[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> args = launch.argv;
    std::vector<std::string> env = Environment(launch.env);
    std::vector<char*> argp = CStrings(args);
    std::vector<char*> envp = CStrings(env);

    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = ::posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argp[0], std::strerror(spawned));
        return std::nullopt;
    }
    writeEnd.Reset();

    std::string output;
    std::array<char, 4096> chunk{};
    for (;;) {
        const ssize_t n = ::read(readEnd.Get(), chunk.data(), chunk.size());
        if (n > 0) {
            output.append(chunk.data(), static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("wait4");
            return std::nullopt;
        }
    }
    const Clock::time_point end = Clock::now();

    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: ended with status %d\n", launch.label.c_str(),
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return std::nullopt;
    }
    RunResult result;
    result.wall = std::chrono::duration<double>(end - start).count();
    result.peakRssKb = static_cast<double>(usage.ru_maxrss);
    if (const auto at = output.find("OVRIN_BENCH "); at != std::string::npos) {
        const long long mark = std::strtoll(output.c_str() + at + 12, nullptr, 10);
        const long long started =
            std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
        result.toMark = static_cast<double>(mark - started) * 1e-9;
        result.hasMark = true;
    }
    return result;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs every launch `runs` times, in turn, after one warm-up run each; per launch the figures of
// every run. Empty when a run fails.
std::optional<std::map<std::string, std::vector<RunResult>>> RunInTurn(const std::vector<Launch>& launches, int runs)
{
    std::map<std::string, std::vector<RunResult>> results;
    for (int round = -1; round < runs; ++round) {
        for (const Launch& launch : launches) {
            const auto result = RunOnce(launch);
            if (!result) return std::nullopt;
            if (round >= 0) results[launch.label].push_back(*result);
        }
    }
    return results;
}

std::optional<double> MedianOf(const std::vector<RunResult>& runs, double RunResult::*field, bool needsMark)
{
    std::vector<double> values;
    for (const RunResult& run : runs) {
        if (needsMark && !run.hasMark) return std::nullopt;
        values.push_back(run.*field);
    }
    if (values.empty()) return std::nullopt;
    return Median(values);
}

std::string Ms(double seconds)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.2f ms", seconds * 1e3);
    return text.data();
}

std::string Mb(double kb)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.1f MB", kb / 1024);
    return text.data();
}

// The Qt libraries the dynamic loader gives a program, as ldd lists them.
int QtLibraryCount(const std::string& program)
{
    const std::string command = "ldd '" + program + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    int count = 0;
    std::array<char, 512> line{};
    while (std::fgets(line.data(), static_cast<int>(line.size()), pipe) != nullptr) {
        if (std::strstr(line.data(), "libQt") != nullptr) ++count;
    }
    return ::pclose(pipe) == 0 ? count : -1;
}

struct Paths {
    std::string setup, dialog, config, cliFloor, cliNoPause;
    int runs = 21;
    int memoryRuns = 7;
};

std::optional<Paths> ParseArgs(int argc, char** argv)
{
    Paths paths;
    const std::map<std::string, std::string*> names = {
        {"--setup", &paths.setup},   {"--dialog", &paths.dialog},      {"--config", &paths.config},
        {"--cli-floor", &paths.cliFloor}, {"--cli-no-pause", &paths.cliNoPause},
    };
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (const auto it = names.find(name); it != names.end()) {
            *it->second = argv[i + 1];
        } else if (name == "--runs") {
            paths.runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (name == "--memory-runs") {
            paths.memoryRuns = std::max(1, std::atoi(argv[i + 1]));
        } else {
            return std::nullopt;
        }
    }
    if (argc % 2 == 0 || paths.setup.empty() || paths.dialog.empty() || paths.config.empty() || paths.cliFloor.empty()) {
        return std::nullopt;
    }
    return paths;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto paths = ParseArgs(argc, argv);
    if (!paths) {
        std::fprintf(stderr,
                     "usage: %s --setup OVRIN_SETUP --dialog MINIMAL_DIALOG --config OVRIN_CONFIG --cli-floor "
                     "MINIMAL_CLI [--cli-no-pause CLI_TWIN] [--runs N] [--memory-runs N]\n",
                     argv[0]);
        return 2;
    }
    using ovrin::bench::Goal;
    bool met = true;
    const std::string offscreen = "QT_QPA_PLATFORM=offscreen";

    // Start-up.
    {
        std::vector<Launch> launches;
        for (const char* at : {"intro", "main"}) {
            const std::string env = std::string("OVRIN_BENCH_EXIT_AT=") + at;
            launches.push_back({std::string("setup-") + at, {paths->setup, "--simulate"}, {offscreen, env}});
        }
        launches.push_back({"dialog", {paths->dialog}, {offscreen, "OVRIN_BENCH_EXIT_AT=main"}});
        std::printf("start-up: %d runs of each, in turn\n", paths->runs);
        const auto results = RunInTurn(launches, paths->runs);
        if (!results) return 2;
        const auto intro = MedianOf(results->at("setup-intro"), &RunResult::toMark, true);
        const auto main = MedianOf(results->at("setup-main"), &RunResult::toMark, true);
        const auto dialog = MedianOf(results->at("dialog"), &RunResult::toMark, true);
        if (!intro || !main || !dialog) {
            std::fprintf(stderr, "start-up: a program did not print its timestamp\n");
            return 2;
        }
        met = ovrin::bench::PrintGoals(
                  "start-up (offscreen)",
                  {Goal{"intro first paint / minimal dialog", *intro / *dialog, 1.2, false, "x",
                        Ms(*intro) + " vs " + Ms(*dialog)},
                   Goal{"main window first paint / minimal dialog", *main / *dialog, 1.2, false, "x",
                        Ms(*main) + " vs " + Ms(*dialog)}}) &&
              met;
    }

    // The command line.
    {
        std::vector<Launch> launches = {
            {"default", {paths->config, "--simulate", "default"}, {}},
            {"frame", {paths->config, "frame"}, {}},
            {"floor", {paths->cliFloor}, {}},
        };
        if (!paths->cliNoPause.empty()) {
            launches.push_back({"default-no-pause", {paths->cliNoPause, "--simulate", "default"}, {}});
        }
        std::printf("\ncommand line: %d runs of each, in turn\n", paths->runs);
        const auto results = RunInTurn(launches, paths->runs);
        if (!results) return 2;
        const double floor = *MedianOf(results->at("floor"), &RunResult::wall, false);
        const double defaultRun = *MedianOf(results->at("default"), &RunResult::wall, false);
        const double frame = *MedianOf(results->at("frame"), &RunResult::wall, false);
        const int qtLibraries = QtLibraryCount(paths->config);
        met = ovrin::bench::PrintGoals(
                  "command line",
                  {Goal{"ovrin-config --simulate default / floor", defaultRun / floor, 1.5, false, "x",
                        Ms(defaultRun) + " vs " + Ms(floor) + "; the search's fixed 200 ms pause included"},
                   Goal{"ovrin-config frame / floor", frame / floor, 1.5, false, "x", Ms(frame) + " vs " + Ms(floor)},
                   Goal{"ovrin-config Qt libraries", static_cast<double>(qtLibraries), 0, false, "",
                        qtLibraries < 0 ? "ldd failed" : "as ldd lists them"}}) &&
              met;
        if (results->contains("default-no-pause")) {
            const double noPause = *MedianOf(results->at("default-no-pause"), &RunResult::wall, false);
            std::printf("info default without the 200 ms pause / floor: %.3fx (%s vs %s)\n", noPause / floor,
                        Ms(noPause).c_str(), Ms(floor).c_str());
        }
    }

    // Memory.
    {
        const std::vector<Launch> launches = {
            {"setup-script", {paths->setup, "--simulate"}, {offscreen, "OVRIN_BENCH_EXIT_AT=script"}},
            {"dialog", {paths->dialog}, {offscreen, "OVRIN_BENCH_EXIT_AT=script"}},
        };
        std::printf("\nmemory: %d runs of each, in turn\n", paths->memoryRuns);
        const auto results = RunInTurn(launches, paths->memoryRuns);
        if (!results) return 2;
        const double setup = *MedianOf(results->at("setup-script"), &RunResult::peakRssKb, true);
        const double dialog = *MedianOf(results->at("dialog"), &RunResult::peakRssKb, true);
        met = ovrin::bench::PrintGoals("memory",
                                       {Goal{"peak RSS, scripted ovrin-setup --simulate / minimal dialog",
                                             setup / dialog, 1.3, false, "x", Mb(setup) + " vs " + Mb(dialog)}}) &&
              met;
    }
    return met ? 0 : 1;
}
