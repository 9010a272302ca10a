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
class PseudoTerminal {
public:
    explicit PseudoTerminal(const std::vector<std::string>& args)
    {
        if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0) return;
        m_child = fork();
        if (m_child == 0) {
            setsid();
            ioctl(m_slave, TIOCSCTTY, 0);
            for (int fd = 0; fd < 3; ++fd) dup2(m_slave, fd);
            close(m_master);
            std::vector<std::string> all = {kProgram};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(kProgram.c_str(), argv.data());
            _exit(127);
        }
    }

    ~PseudoTerminal()
    {
        if (m_child > 0 && !m_waited) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
        if (m_master >= 0) close(m_master);
        if (m_slave >= 0) close(m_slave);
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

}  // namespace
}  // namespace ovrin
