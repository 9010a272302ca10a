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
#include "reader/SwipeBurst.h"

namespace ovrin::cli {

namespace {

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// A reader that was interrupted mid-swipe may type on for a while; never wait longer than this.
constexpr int kLongestDrainMs = 5000;

// What the signal handlers need: set before the handlers go in, cleared after they are out.
struct termios g_saved {};
struct termios g_raw {};
volatile sig_atomic_t g_restoreOnSignal = 0;
volatile sig_atomic_t g_continued = 0;

// Reads and drops what the reader is still typing, until the quiet gap: what is left of a swipe
// must not reach whoever reads the terminal next. Only calls that a signal handler may make.
void DrainBurst()
{
    const int gap = static_cast<int>(kSwipeQuietGap.count());
    for (int waited = 0; waited < kLongestDrainMs; waited += gap) {
        struct pollfd descriptor {
            STDIN_FILENO, POLLIN, 0
        };
        if (poll(&descriptor, 1, gap) <= 0) return;
        std::array<unsigned char, 256> dropped{};
        const ssize_t got = read(STDIN_FILENO, dropped.data(), dropped.size());
        for (auto& byte : dropped) *static_cast<volatile unsigned char*>(&byte) = 0;
        if (got <= 0) return;
    }
}

void RestoreAndDie(int signal)
{
    if (g_restoreOnSignal != 0) {
        DrainBurst();
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    }
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// Ctrl+Z: the terminal goes back as it was, without the rest of the burst, while the program is
// stopped; on continuing it is taken again and what came meanwhile is dropped.
void StopAndContinue(int signal)
{
    const int savedErrno = errno;
    if (g_restoreOnSignal != 0) {
        DrainBurst();
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    }
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction mine {};
    sigaction(signal, &stop, &mine);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
    // Continued.
    sigprocmask(SIG_BLOCK, &unblock, nullptr);
    sigaction(signal, &mine, nullptr);
    if (g_restoreOnSignal != 0) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_raw);
        g_continued = 1;
    }
    errno = savedErrno;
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
        g_raw = raw;
        g_continued = 0;
        g_restoreOnSignal = 1;
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            struct sigaction action {};
            action.sa_handler = &RestoreAndDie;
            sigemptyset(&action.sa_mask);
            sigaction(kEndingSignals[i], &action, &m_previous[i]);
        }
        struct sigaction stop {};
        stop.sa_handler = &StopAndContinue;
        sigemptyset(&stop.sa_mask);
        sigaction(SIGTSTP, &stop, &m_previousStop);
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
    // Called after the quiet gap that ends a swipe: TCSAFLUSH drops whatever is still unread.
    void Leave()
    {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
        sigaction(SIGTSTP, &m_previousStop, nullptr);
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) sigaction(kEndingSignals[i], &m_previous[i], nullptr);
        g_restoreOnSignal = 0;
        m_entered = false;
    }

    bool m_entered = false;
    std::array<struct sigaction, kEndingSignals.size()> m_previous{};
    struct sigaction m_previousStop {};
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
        if (TakeContinued()) return {InputEvent::Restart, 0};
        if (ready == 0) return {InputEvent::Timeout, 0};
        if (ready < 0) return errno == EINTR ? InputRead{InputEvent::Timeout, 0} : InputRead{InputEvent::End, 0};
        // Ctrl+Z waits while the byte is read: a stop that lands inside the read runs once it has
        // returned, so a byte read before the stop is never taken for one typed after it.
        sigset_t stop;
        sigemptyset(&stop);
        sigaddset(&stop, SIGTSTP);
        sigset_t previous;
        sigprocmask(SIG_BLOCK, &stop, &previous);
        if (TakeContinued()) {
            sigprocmask(SIG_SETMASK, &previous, nullptr);
            return {InputEvent::Restart, 0};
        }
        std::uint8_t byte = 0;
        ssize_t got = 0;
        do {
            got = read(STDIN_FILENO, &byte, 1);
        } while (got < 0 && errno == EINTR);
        sigprocmask(SIG_SETMASK, &previous, nullptr);  // a stop that came meanwhile runs here
        if (TakeContinued()) {
            // Read before the stop: part of the swipe that the stop cut, dropped with the rest of it.
            *static_cast<volatile std::uint8_t*>(&byte) = 0;
            return {InputEvent::Restart, 0};
        }
        if (got != 1) return {InputEvent::End, 0};
        return {InputEvent::Byte, byte};
    }

    bool IsTerminal() const override { return m_terminal; }

private:
    static bool TakeContinued()
    {
        if (g_continued == 0) return false;
        g_continued = 0;
        return true;
    }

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
