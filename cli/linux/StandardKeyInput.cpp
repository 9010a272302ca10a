// SPDX-License-Identifier: MIT
// Standard input on Linux: termios for a terminal, poll for the time limits.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "cli/KeyInput.h"

namespace ovrin::cli {

namespace {

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the signal handler needs: set before the handlers go in, cleared after they are out.
struct termios g_saved {};
volatile sig_atomic_t g_restoreOnSignal = 0;

void RestoreAndDie(int signal)
{
    if (g_restoreOnSignal != 0) tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

class TerminalMode {
public:
    TerminalMode() = default;
    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;

    std::expected<void, std::string> Enter()
    {
        if (tcgetattr(STDIN_FILENO, &g_saved) != 0) return std::unexpected(std::string(std::strerror(errno)));
        struct termios raw = g_saved;
        // No echo, no line editing, CR not turned into LF; Ctrl+C still interrupts.
        raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
        raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        g_restoreOnSignal = 1;
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            struct sigaction action {};
            action.sa_handler = &RestoreAndDie;
            sigemptyset(&action.sa_mask);
            sigaction(kEndingSignals[i], &action, &m_previous[i]);
        }
        // Keys typed before the start are not part of the swipe.
        if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) {
            const std::string error = std::strerror(errno);
            Leave();
            return std::unexpected(error);
        }
        m_entered = true;
        return {};
    }

    ~TerminalMode()
    {
        if (m_entered) Leave();
    }

private:
    void Leave()
    {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) sigaction(kEndingSignals[i], &m_previous[i], nullptr);
        g_restoreOnSignal = 0;
        m_entered = false;
    }

    bool m_entered = false;
    std::array<struct sigaction, kEndingSignals.size()> m_previous{};
};

class DescriptorInput final : public KeyInput {
public:
    explicit DescriptorInput(bool terminal) : m_terminal(terminal) {}

    std::expected<void, std::string> Start()
    {
        return m_terminal ? m_mode.Enter() : std::expected<void, std::string>{};
    }

    InputRead Read(std::chrono::milliseconds limit) override
    {
        struct pollfd descriptor {
            STDIN_FILENO, POLLIN, 0
        };
        const int ready = poll(&descriptor, 1, static_cast<int>(limit.count()));
        if (ready == 0) return {InputEvent::Timeout, 0};
        if (ready < 0) return errno == EINTR ? InputRead{InputEvent::Timeout, 0} : InputRead{InputEvent::End, 0};
        std::uint8_t byte = 0;
        ssize_t got = 0;
        do {
            got = read(STDIN_FILENO, &byte, 1);
        } while (got < 0 && errno == EINTR);
        if (got != 1) return {InputEvent::End, 0};
        return {InputEvent::Byte, byte};
    }

    bool IsTerminal() const override { return m_terminal; }

private:
    bool m_terminal;
    TerminalMode m_mode;
};

}  // namespace

std::expected<std::unique_ptr<KeyInput>, std::string> OpenStandardKeyInput()
{
    auto input = std::make_unique<DescriptorInput>(isatty(STDIN_FILENO) == 1);
    if (auto started = input->Start(); !started) return std::unexpected(started.error());
    return input;
}

bool StandardOutputIsTerminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

}  // namespace ovrin::cli
