// SPDX-License-Identifier: MIT
// ovrin-config swipe typed into a pseudo-terminal: echo off, the CR kept, the terminal's settings
// back on every way out, and the test card's account number never shown in full.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/cli/SwipeTestSupport.h"

namespace ovrin {
namespace {

using namespace swipetest;

// ---- Through a pseudo-terminal ----

// The program with a pseudo-terminal as its controlling terminal and all three streams. The
// test keeps the terminal's own end open to read its settings at any time.
//
// With job control the child is a small shell: the session leader, which runs the program in a
// process group of its own in the foreground, as a shell does, so that Ctrl+Z really stops it.
// When it stops, the shell writes 'S' on its pipe and waits for a byte before it continues it in
// the foreground again ("fg").
class PseudoTerminal {
public:
    explicit PseudoTerminal(const std::vector<std::string>& args, bool jobControl = false)
    {
        if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0) return;
        if (jobControl && (pipe(m_stopped) != 0 || pipe(m_resume) != 0)) return;
        m_child = fork();
        if (m_child == 0) {
            setsid();
            ioctl(m_slave, TIOCSCTTY, 0);
            for (int fd = 0; fd < 3; ++fd) dup2(m_slave, fd);
            close(m_master);
            if (jobControl) _exit(Shell(args));
            Exec(args);
        }
    }

    // Whether the program stopped (the shell said so within 10 s).
    bool WaitForStop()
    {
        struct pollfd fd {m_stopped[0], POLLIN, 0};
        char byte = 0;
        return poll(&fd, 1, 10000) == 1 && read(m_stopped[0], &byte, 1) == 1 && byte == 'S';
    }

    void Continue() { ASSERT_EQ(write(m_resume[1], "C", 1), 1); }

    // What is typed and not read: the terminal's pending input.
    int PendingInput() const
    {
        int pending = -1;
        ioctl(m_slave, FIONREAD, &pending);
        return pending;
    }

    ~PseudoTerminal()
    {
        if (m_child > 0 && !m_waited) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
        if (m_master >= 0) close(m_master);
        if (m_slave >= 0) close(m_slave);
        for (const int fd : {m_stopped[0], m_stopped[1], m_resume[0], m_resume[1]}) {
            if (fd >= 0) close(fd);
        }
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool Started() const { return m_child > 0; }

    // Reads until TEXT has come or the program's side stops writing for 10 s.
    bool WaitFor(const std::string& text)
    {
        while (m_output.find(text) == std::string::npos) {
            if (!ReadSome(10000)) return false;
        }
        return true;
    }

    void Type(const std::string& text)
    {
        ASSERT_EQ(write(m_master, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // The exit status, or 128 + the signal that ended it; the rest of the output is read.
    int Wait()
    {
        int status = 0;
        waitpid(m_child, &status, 0);
        m_waited = true;
        while (ReadSome(200)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    struct termios Settings() const
    {
        struct termios settings {};
        tcgetattr(m_slave, &settings);
        return settings;
    }

    const std::string& Output() const { return m_output; }

private:
    static void Exec(const std::vector<std::string>& args)
    {
        std::vector<std::string> all = {kProgram};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(kProgram.c_str(), argv.data());
        _exit(127);
    }

    int Shell(const std::vector<std::string>& args)
    {
        signal(SIGTTOU, SIG_IGN);
        const pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);
            tcsetpgrp(STDIN_FILENO, getpid());
            signal(SIGTTOU, SIG_DFL);
            Exec(args);
        }
        setpgid(job, job);
        tcsetpgrp(STDIN_FILENO, job);
        for (;;) {
            int status = 0;
            if (waitpid(job, &status, WUNTRACED) != job) return 126;
            if (WIFSTOPPED(status)) {
                tcsetpgrp(STDIN_FILENO, getpgrp());
                if (write(m_stopped[1], "S", 1) != 1) return 126;
                char byte = 0;
                if (read(m_resume[0], &byte, 1) != 1) return 126;
                tcsetpgrp(STDIN_FILENO, job);
                kill(-job, SIGCONT);
                continue;
            }
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
    }

    bool ReadSome(int timeoutMs)
    {
        struct pollfd fd {m_master, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0) return false;
        char buffer[512];
        const ssize_t got = read(m_master, buffer, sizeof buffer);
        if (got <= 0) return false;
        m_output.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    int m_master = -1;
    int m_slave = -1;
    int m_stopped[2] = {-1, -1};
    int m_resume[2] = {-1, -1};
    pid_t m_child = -1;
    bool m_waited = false;
    std::string m_output;
};

bool Cooked(const struct termios& settings)
{
    return (settings.c_lflag & ECHO) != 0 && (settings.c_lflag & ICANON) != 0 && (settings.c_iflag & ICRNL) != 0;
}

const std::string kPrompt = "Swipe a card now (Ctrl+C cancels).";

TEST(SwipeOnATerminal, EchoIsOffCrKeptAndTheMaskedTracksShown)
{
    PseudoTerminal terminal({"--lang", "en", "swipe"});
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.WaitFor(kPrompt)) << terminal.Output();
    const struct termios during = terminal.Settings();
    EXPECT_EQ(during.c_lflag & (ECHO | ICANON), 0U);
    EXPECT_EQ(during.c_iflag & ICRNL, 0U);
    EXPECT_NE(during.c_lflag & ISIG, 0U);  // Ctrl+C still interrupts

    terminal.Type(kFactorySwipe);
    EXPECT_EQ(terminal.Wait(), 0) << terminal.Output();
    EXPECT_NE(terminal.Output().find("Swipe check: matches"), std::string::npos) << terminal.Output();
    EXPECT_NE(terminal.Output().find(kMaskedPan), std::string::npos) << terminal.Output();
    ExpectNoAccount(terminal.Output(), "terminal");  // not echoed, shown masked only
    EXPECT_TRUE(Cooked(terminal.Settings()));
}

TEST(SwipeOnATerminal, SettingsComeBackOnEveryWayOut)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string typed;  // after the prompt
        int exitStatus;
    } cases[] = {
        {"CtrlC", {"swipe"}, "\x03", 128 + SIGINT},
        {"CtrlCMidSwipe", {"swipe"}, "%B4000\x03", 128 + SIGINT},
        {"Timeout", {"swipe", "--timeout", "0.2"}, "", 4},
        {"CtrlD", {"swipe"}, "\x04", 4},
        {"DoesNotMatch", {"swipe", "--ss1", "{"}, kFactorySwipe, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--lang", "en"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        PseudoTerminal terminal(args);
        ASSERT_TRUE(terminal.Started()) << c.name;
        ASSERT_TRUE(terminal.WaitFor(kPrompt)) << c.name << ": " << terminal.Output();
        if (!c.typed.empty()) terminal.Type(c.typed);
        EXPECT_EQ(terminal.Wait(), c.exitStatus) << c.name << ": " << terminal.Output();
        EXPECT_TRUE(Cooked(terminal.Settings())) << c.name;
        ExpectNoAccount(terminal.Output(), c.name);
    }
}

// The tracks of the test card, each followed by a CR, as a reader set to a CR after every track
// types them, in pieces as a reader's USB polls bring them.
const std::vector<std::string> kTracksWithCrs = {
    "%B4000123456789010^CARD/TEST^2912101?\r",
    ";4000123456789010=2912101?\r",
    "+0140001234567890=0?\r",
};

// What a new pseudo-terminal starts with: the settings the program found.
struct termios FreshSettings()
{
    int master = -1;
    int slave = -1;
    struct termios settings {};
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        tcgetattr(slave, &settings);
        close(master);
        close(slave);
    }
    return settings;
}

void Pause(int ms)
{
    poll(nullptr, 0, ms);
}

// The whole burst is the swipe: a CR ends nothing, what follows is read, none of it is left for
// the shell, and the check says that the CRs do not match the factory format.
TEST(SwipeOnATerminal, ACrAfterEveryTrackIsReadToTheEndAndNothingIsLeft)
{
    PseudoTerminal terminal({"--lang", "en", "swipe"});
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.WaitFor(kPrompt)) << terminal.Output();
    const struct termios before = FreshSettings();
    for (const auto& track : kTracksWithCrs) {
        terminal.Type(track);
        Pause(60);  // well inside the quiet gap
    }
    EXPECT_EQ(terminal.Wait(), 1) << terminal.Output();
    EXPECT_NE(terminal.Output().find("Swipe check: does not match"), std::string::npos) << terminal.Output();
    EXPECT_NE(terminal.Output().find("CR: extra CR (3 came, 1 asked for)"), std::string::npos) << terminal.Output();
    EXPECT_NE(terminal.Output().find("Track 3: present"), std::string::npos) << terminal.Output();
    EXPECT_EQ(terminal.PendingInput(), 0);
    const struct termios after = terminal.Settings();
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    ExpectNoAccount(terminal.Output(), "terminal");
}

// Ctrl+C mid-swipe: the rest of the burst is dropped before the terminal is given back.
TEST(SwipeOnATerminal, CtrlCMidSwipeLeavesNothingOfTheRest)
{
    PseudoTerminal terminal({"--lang", "en", "swipe"});
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.WaitFor(kPrompt)) << terminal.Output();
    terminal.Type("%B4000\x03");
    for (const auto& track : kTracksWithCrs) {
        Pause(60);
        terminal.Type(track);
    }
    EXPECT_EQ(terminal.Wait(), 128 + SIGINT) << terminal.Output();
    EXPECT_EQ(terminal.PendingInput(), 0);
    EXPECT_TRUE(Cooked(terminal.Settings()));
}

// Ctrl+Z: while stopped the terminal is as before with nothing of the swipe pending; after fg the
// stale half is dropped and the next swipe is the one checked.
TEST(SwipeOnATerminal, CtrlZAndFgGiveTheTerminalBackAndListenAfresh)
{
    PseudoTerminal terminal({"--lang", "en", "swipe"}, true);
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.WaitFor(kPrompt)) << terminal.Output();
    terminal.Type("%B4000123456789010^CA");
    terminal.Type("\x1a");
    terminal.Type("RD/TEST^2912101?;4000123456789010=2912101?\r");
    ASSERT_TRUE(terminal.WaitForStop()) << terminal.Output();
    EXPECT_TRUE(Cooked(terminal.Settings()));
    EXPECT_EQ(terminal.PendingInput(), 0);
    terminal.Continue();
    // Taken again once it runs: wait for that, however busy the machine.
    bool retaken = false;
    for (int waited = 0; waited < 10000 && !retaken; waited += 20) {
        retaken = (terminal.Settings().c_lflag & (ECHO | ICANON)) == 0;
        if (!retaken) Pause(20);
    }
    EXPECT_TRUE(retaken);
    terminal.Type(kFactorySwipe);
    EXPECT_EQ(terminal.Wait(), 0) << terminal.Output();
    EXPECT_NE(terminal.Output().find("Swipe check: matches"), std::string::npos) << terminal.Output();
    EXPECT_EQ(terminal.PendingInput(), 0);
    EXPECT_TRUE(Cooked(terminal.Settings()));
    ExpectNoAccount(terminal.Output(), "terminal");
}

}  // namespace
}  // namespace ovrin
