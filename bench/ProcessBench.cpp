// SPDX-License-Identifier: MIT
// Whole-process benchmarks, each against its floor, measured in one run with the runs of a
// program and of its floor taken in turn: start-up to the intro's first paint and to the main
// window's against a minimal Qt dialog, and the click on the intro's enter button to the painted
// main window against a second minimal dialog shown by a running program; ovrin-config's whole
// run against a bare C program linking hidapi alone and against one that links the same
// libraries; and, in a scripted run of ovrin-setup, its peak resident memory against a minimal
// dialog showing the same Chinese captions, each message box's show-and-paint against a minimal
// one's and each language switch's repaint. On the platform given (offscreen or xcb). With --wine,
// the Windows builds of ovrin-setup and of the minimal dialog started by Wine's loader: start-up
// to the intro's first paint against the dialog's, on the platform given (offscreen or windows).
#include <fcntl.h>
#include <time.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/Goals.h"
#include "reader/ReaderLink.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Launch {
    std::string label;
    std::vector<std::string> argv;
    std::vector<std::string> env;  // NAME=VALUE, over the inherited environment
    // A Windows program under Wine, whose steady clock is the host's raw monotonic clock.
    bool wineClock = false;
};

long long RawMonotonicNanoseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct RunResult {
    double toMark = 0;  // seconds from just before the spawn to the printed timestamp
    double wall = 0;    // seconds from just before the spawn to the reaped exit
    double peakRssKb = 0;
    bool hasMark = false;
    std::map<std::string, double> spans;  // seconds, by name, as the program printed them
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

// Where the programs' standard error goes: one file for the whole run, made afresh each time.
std::string ErrorFile()
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/ovrin-bench-" + std::to_string(::getpid()) +
           ".stderr";
}

// The last lines of a file, each indented, for the report of a failed run.
std::string LastLines(const std::string& path, std::size_t count)
{
    std::vector<std::string> lines;
    if (FILE* file = std::fopen(path.c_str(), "r")) {
        std::array<char, 1024> line{};
        while (std::fgets(line.data(), static_cast<int>(line.size()), file) != nullptr) {
            lines.emplace_back(line.data());
            if (lines.size() > count) lines.erase(lines.begin());
        }
        std::fclose(file);
    }
    std::string text;
    for (const std::string& line : lines) text += "    " + line + (line.ends_with('\n') ? "" : "\n");
    return text.empty() ? "    (it wrote nothing to standard error)\n" : text;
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
    // Standard error goes to a file, read only when the run fails.
    const std::string errors = ErrorFile();
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> args = launch.argv;
    std::vector<std::string> env = Environment(launch.env);
    std::vector<char*> argp = CStrings(args);
    std::vector<char*> envp = CStrings(env);

    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const long long rawStart = RawMonotonicNanoseconds();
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
        if (WIFEXITED(status)) {
            std::fprintf(stderr, "%s: ended with status %d\n", launch.label.c_str(), WEXITSTATUS(status));
        } else {
            std::fprintf(stderr, "%s: ended by signal %d (%s)\n", launch.label.c_str(), WTERMSIG(status),
                         strsignal(WTERMSIG(status)));
        }
        std::fprintf(stderr, "%s", LastLines(errors, 10).c_str());
        return std::nullopt;
    }
    RunResult result;
    result.wall = std::chrono::duration<double>(end - start).count();
    result.peakRssKb = static_cast<double>(usage.ru_maxrss);
    if (const auto at = output.find("OVRIN_BENCH "); at != std::string::npos) {
        const long long mark = std::strtoll(output.c_str() + at + 12, nullptr, 10);
        const long long started =
            launch.wineClock ? rawStart
                             : std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
        result.toMark = static_cast<double>(mark - started) * 1e-9;
        result.hasMark = true;
    }
    for (std::size_t at = output.find("OVRIN_BENCH_SPAN "); at != std::string::npos;
         at = output.find("OVRIN_BENCH_SPAN ", at + 1)) {
        const std::size_t nameAt = at + 17;
        const std::size_t space = output.find(' ', nameAt);
        if (space == std::string::npos) break;
        result.spans[output.substr(nameAt, space - nameAt)] = std::strtod(output.c_str() + space + 1, nullptr) * 1e-9;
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
// every run. Each round starts one launch further on, so that no program always follows the same
// one (a run right after a long one starts on a colder machine). Empty when a run fails.
std::optional<std::map<std::string, std::vector<RunResult>>> RunInTurn(const std::vector<Launch>& launches, int runs)
{
    std::map<std::string, std::vector<RunResult>> results;
    for (int round = -1; round < runs; ++round) {
        for (std::size_t i = 0; i < launches.size(); ++i) {
            const Launch& launch = launches[(i + static_cast<std::size_t>(round + 1)) % launches.size()];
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

// The median of one span over the runs; empty when a run did not print it.
std::optional<double> MedianSpan(const std::vector<RunResult>& runs, const std::string& name)
{
    std::vector<double> values;
    for (const RunResult& run : runs) {
        const auto it = run.spans.find(name);
        if (it == run.spans.end()) return std::nullopt;
        values.push_back(it->second);
    }
    if (values.empty()) return std::nullopt;
    return Median(values);
}

// Every span name the first run printed, in the order of its names.
std::vector<std::string> SpanNames(const std::vector<RunResult>& runs)
{
    std::vector<std::string> names;
    if (!runs.empty()) {
        for (const auto& [name, value] : runs.front().spans) names.push_back(name);
    }
    return names;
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

struct Options {
    std::string setup, dialog, config, cliFloor, cliNoPause, bareFloor, wine;
    std::string platform = "offscreen";
    int runs = 21;
    int memoryRuns = 7;
    std::string only;  // empty: every section
};

std::optional<Options> ParseArgs(int argc, char** argv)
{
    Options options;
    const std::map<std::string, std::string*> names = {
        {"--setup", &options.setup},          {"--dialog", &options.dialog},           {"--config", &options.config},
        {"--cli-floor", &options.cliFloor},   {"--cli-no-pause", &options.cliNoPause}, {"--only", &options.only},
        {"--bare-floor", &options.bareFloor}, {"--platform", &options.platform},
        {"--wine", &options.wine},
    };
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (const auto it = names.find(name); it != names.end()) {
            *it->second = argv[i + 1];
        } else if (name == "--runs") {
            options.runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (name == "--memory-runs") {
            options.memoryRuns = std::max(1, std::atoi(argv[i + 1]));
        } else {
            return std::nullopt;
        }
    }
    const bool underWine = !options.wine.empty();
    if (argc % 2 == 0 || options.setup.empty() || options.dialog.empty() ||
        (!underWine && (options.config.empty() || options.cliFloor.empty()))) {
        return std::nullopt;
    }
    return options;
}

bool Wanted(const Options& options, const std::string& section)
{
    return options.only.empty() || ("," + options.only + ",").find("," + section + ",") != std::string::npos;
}

std::string Platform(const Options& options)
{
    return "QT_QPA_PLATFORM=" + options.platform;
}

// The goals' names say the platform, as the summary lists them without their titles.
std::string On(const Options& options)
{
    return " (" + options.platform + ")";
}

// What a goal of the window allows on the platform: a display server's round trips cost more.
double OnPlatform(const Options& options, double offscreen, double xcb)
{
    return options.platform == "offscreen" ? offscreen : xcb;
}

// The minimal dialog as the floor, and with the main window's Chinese captions in regular and
// bold type beside it: what a window pays for showing Chinese at all, which the main window does
// from its first paint.
std::vector<Launch> DialogFloors(const Options& options, const std::string& exitAt)
{
    return {
        {"dialog", {options.dialog}, {Platform(options), exitAt}},
        {"dialog-chinese", {options.dialog, "--chinese"}, {Platform(options), exitAt}},
    };
}

// Empty when a run failed; otherwise whether every goal was met.
std::optional<bool> StartUp(const Options& options)
{
    using ovrin::bench::Goal;
    std::vector<Launch> launches;
    for (const char* at : {"intro", "main", "enter"}) {
        launches.push_back({std::string("setup-") + at,
                            {options.setup, "--simulate"},
                            {Platform(options), std::string("OVRIN_BENCH_EXIT_AT=") + at}});
    }
    for (Launch& floor : DialogFloors(options, "OVRIN_BENCH_EXIT_AT=main")) launches.push_back(std::move(floor));
    launches.push_back(
        {"dialog-second", {options.dialog, "--second"}, {Platform(options), "OVRIN_BENCH_EXIT_AT=main"}});
    launches.push_back({"dialog-second-chinese",
                        {options.dialog, "--second", "--chinese"},
                        {Platform(options), "OVRIN_BENCH_EXIT_AT=main"}});
    std::printf("start-up (%s): %d runs of each, in turn\n", options.platform.c_str(), options.runs);
    const auto results = RunInTurn(launches, options.runs);
    if (!results) return std::nullopt;
    const auto intro = MedianOf(results->at("setup-intro"), &RunResult::toMark, true);
    const auto main = MedianOf(results->at("setup-main"), &RunResult::toMark, true);
    const auto dialog = MedianOf(results->at("dialog"), &RunResult::toMark, true);
    const auto chinese = MedianOf(results->at("dialog-chinese"), &RunResult::toMark, true);
    const auto click = MedianSpan(results->at("setup-enter"), "click-to-main");
    const auto second = MedianSpan(results->at("dialog-second"), "click-to-second");
    const auto secondChinese = MedianSpan(results->at("dialog-second-chinese"), "click-to-second");
    if (!intro || !main || !dialog || !chinese || !click || !second || !secondChinese) {
        std::fprintf(stderr, "start-up: a program did not print its timestamp or span\n");
        return std::nullopt;
    }
    const double clickGoal = OnPlatform(options, 20e-3, 30e-3);
    const bool met = ovrin::bench::PrintGoals(
        "start-up (" + options.platform + ")",
        {Goal{.name = "start-up to the intro's first paint" + On(options),
              .value = *intro / *dialog,
              .limit = 1.2,
              .ours = Ms(*intro),
              .floor = Ms(*dialog) + " (a minimal Qt Widgets dialog's first paint)"},
         Goal{.name = "click on Enter to the main window painted" + On(options),
              .value = *click * 1e3,
              .limit = clickGoal * 1e3,
              .unit = "ms",
              .floor = Ms(*second) + " (a running program's second minimal dialog; " + Ms(*secondChinese) +
                       " with the main window's Chinese captions)"}});
    std::printf("info click to main window / second minimal dialog: %.3fx; / the same with Chinese captions: %.3fx\n",
                *click / *second, *click / *secondChinese);
    // Entering the intro the moment it has painted is no person's way: a figure, not a goal.
    std::printf(
        "info main window first paint, the intro entered at once: %s, %.3fx the minimal dialog; "
        "%s of its own (main - intro)\n",
        Ms(*main).c_str(), *main / *dialog, Ms(*main - *intro).c_str());
    std::printf("info minimal dialog with Chinese captions: %s, %.3fx the minimal dialog; main / it: %.3fx\n",
                Ms(*chinese).c_str(), *chinese / *dialog, *main / *chinese);
    return met;
}

std::optional<bool> CommandLine(const Options& options)
{
    using ovrin::bench::Goal;
    std::vector<Launch> launches = {
        {"default", {options.config, "--simulate", "default"}, {}},
        {"frame", {options.config, "frame"}, {}},
        {"floor", {options.cliFloor}, {}},
    };
    if (!options.bareFloor.empty()) launches.push_back({"bare", {options.bareFloor}, {}});
    if (!options.cliNoPause.empty()) {
        launches.push_back({"default-no-pause", {options.cliNoPause, "--simulate", "default"}, {}});
    }
    std::printf("\ncommand line: %d runs of each, in turn\n", options.runs);
    const auto results = RunInTurn(launches, options.runs);
    if (!results) return std::nullopt;
    const double ownFloor = *MedianOf(results->at("floor"), &RunResult::wall, false);
    // The bare program is the honest floor; without it, the one linking our libraries stands in.
    const bool bare = results->contains("bare");
    const double floor = bare ? *MedianOf(results->at("bare"), &RunResult::wall, false) : ownFloor;
    const std::string floorName = bare ? "bare hidapi program" : "program linking our libraries";
    const double defaultRun = *MedianOf(results->at("default"), &RunResult::wall, false);
    const double frame = *MedianOf(results->at("frame"), &RunResult::wall, false);
    const int qtLibraries = QtLibraryCount(options.config);
    // The search waits its fixed pause before Get Version, as the window's does: a floor that
    // does no search waits it too, so the ratio is of like with like.
    const std::chrono::milliseconds findPause = ovrin::ReaderLinkOptions{}.findPause;
    const double pause = std::chrono::duration<double>(findPause).count();
    const std::string pauseText = std::to_string(findPause.count());
    std::vector<Goal> goals = {
        Goal{.name = "ovrin-config --simulate default",
             .value = defaultRun / (floor + pause),
             .limit = 1.5,
             .ours = Ms(defaultRun),
             .floor = Ms(floor + pause) + " (the " + floorName + " " + Ms(floor) + " + the search's " + pauseText +
                      " ms pause)"},
        Goal{.name = "ovrin-config frame",
             .value = frame / floor,
             .limit = 1.5,
             .ours = Ms(frame),
             .floor = Ms(floor) + " (the " + floorName + ")"},
        Goal{.name = "Qt libraries in ovrin-config",
             .value = static_cast<double>(qtLibraries),
             .limit = 0,
             .unit = "",
             .note = qtLibraries < 0 ? "ldd failed" : "as ldd lists them"}};
    if (results->contains("default-no-pause")) {
        const double noPause = *MedianOf(results->at("default-no-pause"), &RunResult::wall, false);
        goals.insert(goals.begin() + 1, Goal{.name = "... the same without the " + pauseText + " ms pause",
                                             .value = noPause / floor,
                                             .limit = 1.5,
                                             .ours = Ms(noPause),
                                             .floor = Ms(floor) + " (the " + floorName + ")"});
    }
    const bool met = ovrin::bench::PrintGoals("command line", goals);
    std::printf("info the program linking our libraries and exiting: %s, %.3fx the bare one; frame / it: %.3fx\n",
                Ms(ownFloor).c_str(), ownFloor / floor, frame / ownFloor);
    return met;
}

// Start-up under Wine: the loader's own start is in both figures, which is why only their ratio
// means much. The intro shows Chinese from its first paint (its enter button's caption 进入): on
// Windows' own platform under Wine, which has none of Windows' Chinese faces, Qt looks through
// every face there is for one, so there the floor is the minimal dialog showing that word too.
std::optional<bool> WineStartUp(const Options& options)
{
    using ovrin::bench::Goal;
    // Wine passes a QT_ variable to a program only as WINEQT_.
    const std::string platform = "WINEQT_QPA_PLATFORM=" + options.platform;
    const std::vector<Launch> launches = {
        {"setup-intro", {options.wine, options.setup, "--simulate"}, {platform, "OVRIN_BENCH_EXIT_AT=intro"}, true},
        {"dialog", {options.wine, options.dialog}, {platform, "OVRIN_BENCH_EXIT_AT=main"}, true},
        {"dialog-enter", {options.wine, options.dialog, "--enter"}, {platform, "OVRIN_BENCH_EXIT_AT=main"}, true},
    };
    std::printf("start-up under Wine (%s): %d runs of each, in turn\n", options.platform.c_str(), options.runs);
    const auto results = RunInTurn(launches, options.runs);
    if (!results) return std::nullopt;
    const auto intro = MedianOf(results->at("setup-intro"), &RunResult::toMark, true);
    const auto dialog = MedianOf(results->at("dialog"), &RunResult::toMark, true);
    const auto enter = MedianOf(results->at("dialog-enter"), &RunResult::toMark, true);
    if (!intro || !dialog || !enter) {
        std::fprintf(stderr, "start-up under Wine: a program did not print its timestamp\n");
        return std::nullopt;
    }
    const bool offscreen = options.platform == "offscreen";
    const double floor = offscreen ? *dialog : *enter;
    const bool met = ovrin::bench::PrintGoals(
        "start-up under Wine (" + options.platform + ")",
        {Goal{.name = "ovrin-setup.exe start-up to the intro's first paint under Wine" + On(options),
              .value = *intro / floor,
              .limit = 1.2,
              .ours = Ms(*intro),
              .floor = Ms(floor) + " (the minimal dialog.exe's first paint" + (offscreen ? "" : ", showing 进入") +
                       ")"}});
    std::printf("info under Wine (%s): intro / plain minimal dialog %.3fx (%s); the dialog showing 进入 / plain "
                "%.3fx; the plain dialog's whole run %s, most of it the loader's start\n",
                options.platform.c_str(), *intro / *dialog, Ms(*dialog).c_str(), *enter / *dialog,
                Ms(*MedianOf(results->at("dialog"), &RunResult::wall, false)).c_str());
    return met;
}

// The scripted run: peak memory, and what the user waits for in it.
std::optional<bool> Memory(const Options& options)
{
    using ovrin::bench::Goal;
    std::vector<Launch> launches = {
        {"setup-script", {options.setup, "--simulate"}, {Platform(options), "OVRIN_BENCH_EXIT_AT=script"}},
        {"dialog-box", {options.dialog, "--box"}, {Platform(options), "OVRIN_BENCH_EXIT_AT=main"}},
    };
    for (Launch& floor : DialogFloors(options, "OVRIN_BENCH_EXIT_AT=script")) launches.push_back(std::move(floor));
    std::printf("\nscripted run (%s): %d runs of each, in turn\n", options.platform.c_str(), options.memoryRuns);
    const auto results = RunInTurn(launches, options.memoryRuns);
    if (!results) return std::nullopt;
    const std::vector<RunResult>& script = results->at("setup-script");
    const double setup = *MedianOf(script, &RunResult::peakRssKb, true);
    const double dialog = *MedianOf(results->at("dialog"), &RunResult::peakRssKb, true);
    const double chinese = *MedianOf(results->at("dialog-chinese"), &RunResult::peakRssKb, true);
    const auto boxFloor = MedianSpan(results->at("dialog-box"), "box");
    const auto repaint = MedianSpan(script, "repaint");
    if (!boxFloor || !repaint) {
        std::fprintf(stderr, "scripted run: a program did not print its spans\n");
        return std::nullopt;
    }
    std::vector<Goal> goals = {Goal{.name = "peak RSS of a scripted ovrin-setup run" + On(options),
                                    .value = setup / chinese,
                                    .limit = 1.3,
                                    .ours = Mb(setup),
                                    .floor = Mb(chinese) +
                                             " (a minimal dialog showing the main window's Chinese captions)"}};
    constexpr double kFrame = 1000.0 / 60;  // ms, at 60 Hz
    for (const std::string& name : SpanNames(script)) {
        if (name == "repaint") continue;
        const auto span = MedianSpan(script, name);
        if (!span) continue;
        const bool box = name.starts_with("box");
        // A box may take one frame longer than the least any box takes on the platform; a switch
        // has one frame in all.
        const double limit = box ? *boxFloor * 1e3 + kFrame : kFrame;
        goals.push_back(Goal{
            .name = (box ? "message box " + name + " shown and painted"
                         : "language switch to " + name + " and repaint") +
                    On(options),
            .value = *span * 1e3,
            .limit = limit,
            .unit = "ms",
            .floor = box ? Ms(*boxFloor) + " (a minimal box on a running dialog; the goal is it + one frame)"
                         : Ms(*repaint) + " (the window's repaint alone; the goal is one frame)"});
    }
    const bool met = ovrin::bench::PrintGoals("scripted run (" + options.platform + ")", goals);
    std::printf("info the plain minimal dialog: %s; ovrin-setup / it: %.3fx; with the Chinese captions / it: %.3fx\n",
                Mb(dialog).c_str(), setup / dialog, chinese / dialog);
    return met;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto options = ParseArgs(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: %s --setup OVRIN_SETUP --dialog MINIMAL_DIALOG --config OVRIN_CONFIG --cli-floor "
                     "MINIMAL_CLI [--bare-floor BARE_HIDAPI] [--cli-no-pause CLI_TWIN] [--platform offscreen|xcb] "
                     "[--runs N] [--memory-runs N] [--only startup,cli,memory]\n"
                     "       %s --wine WINE_LOADER --setup OVRIN_SETUP_EXE --dialog MINIMAL_DIALOG_EXE "
                     "[--platform offscreen|windows] [--runs N]\n",
                     argv[0],
                     argv[0]);
        return 2;
    }
    using Section = std::pair<std::string, std::optional<bool> (*)(const Options&)>;
    const std::vector<Section> sections =
        options->wine.empty()
            ? std::vector<Section>{{"startup", &StartUp}, {"cli", &CommandLine}, {"memory", &Memory}}
            : std::vector<Section>{{"startup", &WineStartUp}};
    bool met = true;
    bool ran = true;
    for (const auto& [name, run] : sections) {
        if (!Wanted(*options, name)) continue;
        const std::optional<bool> sectionMet = run(*options);
        if (!sectionMet) {
            ran = false;
            break;
        }
        met = *sectionMet && met;
    }
    std::remove(ErrorFile().c_str());
    return !ran ? 2 : (met ? 0 : 1);
}
