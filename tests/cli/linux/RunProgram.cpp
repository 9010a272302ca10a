// SPDX-License-Identifier: MIT
#include "../RunProgram.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ovrin::testing {

namespace {

// Runs a program to its end and gathers its output, error text and exit status. RunProgram makes
// three pipes, gives the child its ends as descriptors 0, 1 and 2, writes the input, polls both
// outputs until they close, then waits for the child. The pipe owner closes its ends on leaving
// scope, so the early returns need no cleanup for them, and -1 marks a closed end so that a second
// close does nothing.
struct Pipe {
    std::array<int, 2> ends{-1, -1};
    bool ok = false;
    Pipe() { ok = ::pipe(ends.data()) == 0; }
    ~Pipe() { CloseBoth(); }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void Close(int i)
    {
        if (ends[i] >= 0) ::close(ends[i]);
        ends[i] = -1;
    }
    void CloseBoth()
    {
        Close(0);
        Close(1);
    }
};

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& environment, const std::string& input)
{
    ProgramRun run;
    Pipe in, out, err;
    if (!in.ok || !out.ok || !err.ok) {
        run.err = "cannot make pipes";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.ends[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out.ends[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err.ends[1], 2);
    // Once copied, the originals are closed in the child: if it kept the write end of its own
    // stdin, it would never read end of file there.
    for (Pipe* p : {&in, &out, &err}) {
        posix_spawn_file_actions_addclose(&actions, p->ends[0]);
        posix_spawn_file_actions_addclose(&actions, p->ends[1]);
    }

    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken after the vector is full, because growth could move the strings they
    // refer to.
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : environment) envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.err = "cannot start " + program;
        return run;
    }
    // The parent drops the child's ends; while it held a write end of its own, the reads below
    // would never see end of file.
    in.Close(0);
    out.Close(1);
    err.Close(1);

    // Input is small; write it whole, then read both streams until they close.
    std::size_t written = 0;
    while (written < input.size()) {
        const ssize_t n = ::write(in.ends[1], input.data() + written, input.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    in.Close(1);

    std::array<pollfd, 2> fds{{{out.ends[0], POLLIN, 0}, {err.ends[0], POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            std::array<char, 4096> chunk{};
            const ssize_t n = ::read(fds[i].fd, chunk.data(), chunk.size());
            if (n > 0) {
                sinks[i]->append(chunk.data(), static_cast<std::size_t>(n));
            } else {
                // poll skips a negative descriptor and reports no events for it, so a finished
                // stream stays out while the other is read.
                fds[i].fd = -1;
                --open;
            }
        }
    }

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit code and is reported as -1.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace ovrin::testing
