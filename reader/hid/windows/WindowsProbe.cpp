// SPDX-License-Identifier: MIT
#include "reader/hid/windows/WindowsProbe.h"

#include <windows.h>

#include <array>

#include "reader/hid/HidapiCalls.h"
#include "reader/hid/windows/WindowsErrors.h"

namespace ovrin {

namespace {

// Finds out whether Windows lets this program open a device path, by opening it for reading and
// writing and closing it at once. WindowsProbe makes its system calls through the table it was
// constructed with, which SystemWindowsProbeCalls fills with the real ones. A single error code
// from openShared decides what Node reports: existence, errno value, note and refusal.
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// The first call, given no buffer, only measures. The byte count is passed instead of -1, so the
// length includes no terminator; the wstring keeps its own. An empty path measures as 0 and gives
// an empty string.
std::wstring WidePath(const std::string& path)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
    return wide;
}

}  // namespace

WindowsProbeCalls SystemWindowsProbeCalls()
{
    WindowsProbeCalls calls;
    calls.openShared = [](const std::string& path) -> unsigned long {
        const std::wstring wide = WidePath(path);
        if (wide.empty()) return ERROR_INVALID_NAME;
        HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return GetLastError();
        CloseHandle(handle);
        return ERROR_SUCCESS;
    };
    calls.errorText = [](unsigned long error) {
        return Utf8FromWide(WindowsErrorText(L"CreateFile", error).c_str());
    };
    calls.userName = [] {
        std::array<wchar_t, 257> name{};
        DWORD size = static_cast<DWORD>(name.size());
        return GetUserNameW(name.data(), &size) ? Utf8FromWide(name.data()) : std::string();
    };
    return calls;
}

std::optional<Problem> RefusalOf(unsigned long error)
{
    switch (error) {
        case ERROR_SHARING_VIOLATION:
            return Problem::HeldByAnotherProgram;
        case ERROR_ACCESS_DENIED:
            return Problem::AccessDeniedByWindows;
        case ERROR_GEN_FAILURE:
        case ERROR_NOT_READY:
        case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_BAD_UNIT:
        case ERROR_IO_DEVICE:
            return Problem::NotWorking;
        default:
            return std::nullopt;
    }
}

WindowsProbe::WindowsProbe(WindowsProbeCalls calls) : m_calls(std::move(calls)) {}

NodeFacts WindowsProbe::Node(const std::string& path)
{
    NodeFacts facts;
    facts.known = true;
    const unsigned long error = m_calls.openShared(path);
    // A refused device still exists: ERROR_SHARING_VIOLATION gives exists true, accessError EACCES
    // and refusal HeldByAnotherProgram. Only the errors for a missing or malformed path clear
    // this.
    facts.exists = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME;
    facts.accessError = error == ERROR_SUCCESS ? 0 : ErrnoFromWindowsError(error);
    if (error != ERROR_SUCCESS) facts.note = m_calls.errorText(error);
    facts.refusal = RefusalOf(error);
    return facts;
}

std::string WindowsProbe::UserName()
{
    // Calling an empty std::function throws, so a table without userName gives an empty name
    // instead.
    return m_calls.userName ? m_calls.userName() : std::string();
}

}  // namespace ovrin
