// SPDX-License-Identifier: MIT
// Standard input on Windows: the console's own mode for a console, the pipe otherwise.
#include <windows.h>

#include <deque>
#include <string>

#include "cli/KeyInput.h"
#include "reader/SwipeBurst.h"

namespace ovrin::cli {

namespace {

// What the control handler needs to give the console its mode back when Ctrl+C ends the process.
HANDLE g_console = INVALID_HANDLE_VALUE;
DWORD g_savedMode = 0;
volatile LONG g_restoreOnSignal = 0;

BOOL WINAPI RestoreOnCtrl(DWORD)
{
    if (g_restoreOnSignal != 0) {
        // What the reader is still typing goes too: drop input until the quiet gap, 5 s at most.
        const auto gap = static_cast<DWORD>(kSwipeQuietGap.count());
        for (DWORD waited = 0; waited < 5000; waited += gap) {
            FlushConsoleInputBuffer(g_console);
            if (WaitForSingleObject(g_console, gap) != WAIT_OBJECT_0) break;
        }
        SetConsoleMode(g_console, g_savedMode);
        FlushConsoleInputBuffer(g_console);
    }
    return FALSE;  // the default handler ends the process
}

void AppendUtf8(std::deque<std::uint8_t>& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<std::uint8_t>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    }
}

class WindowsInput final : public KeyInput {
public:
    WindowsInput() : m_handle(GetStdHandle(STD_INPUT_HANDLE)) { m_console = GetConsoleMode(m_handle, &m_saved) != 0; }

    ~WindowsInput() override
    {
        if (!m_entered) return;
        SetConsoleMode(m_handle, m_saved);
        FlushConsoleInputBuffer(m_handle);  // nothing of a swipe is left for the shell
        SetConsoleCtrlHandler(&RestoreOnCtrl, FALSE);
        g_restoreOnSignal = 0;
    }
    WindowsInput(const WindowsInput&) = delete;
    WindowsInput& operator=(const WindowsInput&) = delete;

    std::expected<void, std::string> Start()
    {
        if (!m_console) return {};
        g_console = m_handle;
        g_savedMode = m_saved;
        g_restoreOnSignal = 1;
        SetConsoleCtrlHandler(&RestoreOnCtrl, TRUE);
        // No echo, no line editing; Ctrl+C still interrupts. Keys typed before the start go.
        FlushConsoleInputBuffer(m_handle);
        if (SetConsoleMode(m_handle, m_saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT)) == 0) {
            SetConsoleCtrlHandler(&RestoreOnCtrl, FALSE);
            g_restoreOnSignal = 0;
            return std::unexpected("the console's mode cannot be set (error " + std::to_string(GetLastError()) + ")");
        }
        m_entered = true;
        return {};
    }

    InputRead Read(std::chrono::milliseconds limit) override
    {
        if (!m_pending.empty()) return Pop();
        return m_console ? ReadConsoleKey(limit) : ReadPipe(limit);
    }

    bool IsTerminal() const override { return m_console; }

private:
    InputRead Pop()
    {
        const std::uint8_t byte = m_pending.front();
        m_pending.pop_front();
        return {InputEvent::Byte, byte};
    }

    // One key press with a character; other console events pass as a timeout of no length.
    InputRead ReadConsoleKey(std::chrono::milliseconds limit)
    {
        if (WaitForSingleObject(m_handle, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) {
            return {InputEvent::Timeout, 0};
        }
        INPUT_RECORD record{};
        DWORD got = 0;
        if (ReadConsoleInputW(m_handle, &record, 1, &got) == 0) return {InputEvent::End, 0};
        if (got != 1 || record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown)
            return {InputEvent::Timeout, 0};
        const wchar_t c = record.Event.KeyEvent.uChar.UnicodeChar;
        if (c == 0) return {InputEvent::Timeout, 0};
        for (WORD i = 0; i < record.Event.KeyEvent.wRepeatCount; ++i) AppendUtf8(m_pending, static_cast<char32_t>(c));
        return m_pending.empty() ? InputRead{InputEvent::Timeout, 0} : Pop();
    }

    // A pipe or file: its bytes as they come, looked at every 10 ms until the limit.
    InputRead ReadPipe(std::chrono::milliseconds limit)
    {
        const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(limit.count());
        for (;;) {
            DWORD available = 0;
            const BOOL isPipe = PeekNamedPipe(m_handle, nullptr, 0, nullptr, &available, nullptr);
            if (!isPipe || available > 0) break;  // a file reads at once
            if (GetTickCount64() >= end) return {InputEvent::Timeout, 0};
            Sleep(10);
        }
        std::uint8_t byte = 0;
        DWORD got = 0;
        if (ReadFile(m_handle, &byte, 1, &got, nullptr) == 0 || got != 1) return {InputEvent::End, 0};
        return {InputEvent::Byte, byte};
    }

    HANDLE m_handle;
    DWORD m_saved = 0;
    bool m_console = false;
    bool m_entered = false;
    std::deque<std::uint8_t> m_pending;
};

}  // namespace

std::expected<std::unique_ptr<KeyInput>, std::string> OpenStandardKeyInput()
{
    auto input = std::make_unique<WindowsInput>();
    if (auto started = input->Start(); !started) return std::unexpected(started.error());
    return input;
}

bool StandardOutputIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

}  // namespace ovrin::cli
