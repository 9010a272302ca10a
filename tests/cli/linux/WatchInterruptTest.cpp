// SPDX-License-Identifier: MIT
// Ctrl+C on a running watch: the built program gets SIGINT as a terminal sends it, and ends with
// its summary and an exit status rather than being killed.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ovrin {
namespace {

// Reads what the child writes until the text holds want or the time is up; false when it did not come.
bool ReadUntil(int fd, std::string& text, const std::string& want, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (text.find(want) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        std::array<char, 512> buffer{};
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got <= 0) return text.find(want) != std::string::npos;
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return true;
}

TEST(WatchInterrupt, SigintEndsWatchWithItsSummary)
{
    std::array<int, 2> out{-1, -1};
    ASSERT_EQ(::pipe(out.data()), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    // A test runner may ignore SIGINT; the program gets it as a shell in a terminal gives it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::string program = OVRIN_CONFIG_PATH;
    std::string simulate = "--simulate=plug=1";
    std::string lang = "--lang=en";
    std::string watch = "watch";
    std::array<char*, 5> argv{program.data(), simulate.data(), lang.data(), watch.data(), nullptr};
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(out[1]);

    std::string text;
    const bool first = ReadUntil(out[0], text, "sim:0 accepted", std::chrono::seconds(20));
    ::kill(child, SIGINT);
    const bool summary = ReadUntil(out[0], text, "\n", std::chrono::seconds(20)) &&
                         ReadUntil(out[0], text, "ended by interrupted\n", std::chrono::seconds(20));
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(first) << text;
    EXPECT_TRUE(summary) << text;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(text.find("watch: 1 reader, 1 set, 0 failed; ended by interrupted\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace ovrin
