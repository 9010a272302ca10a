// SPDX-License-Identifier: MIT
#include "../RunProgram.h"

#include <windows.h>

#include <array>
#include <thread>

namespace ovrin::testing {

namespace {

// Starts a program with its standard streams on pipes and returns what it wrote and its exit code.
// Text arrives as UTF-8 and is widened; the arguments are quoted into one command line and the
// environment is laid out as one block. After the start the parent closes the child's pipe ends, a
// second thread drains the error stream while this one writes the input and drains the output, and
// then the process is waited for. Handles sit in owners that close them on each return path.
std::wstring Wide(const std::string& text)
{
    // The first call only measures. The size passed leaves out the terminating zero, so the result
    // does not count one; empty text gives 0 and skips the second call.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    }
    return wide;
}

// One argument quoted so that CommandLineToArgvW gives it back unchanged: backslashes count only
// before a quote, where each is doubled.
std::wstring Quoted(const std::wstring& arg)
{
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // One backslash before a quote becomes 2 * 1 + 1 = 3, the last escaping the quote; before
        // another character the count stays as it was.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // These stand before the closing quote: a single trailing backslash becomes two, or it would
    // escape that quote.
    out.append(backslashes * 2, L'\\');
    out += L'"';
    return out;
}

struct HandleOwner {
    HANDLE handle = nullptr;
    HandleOwner() = default;
    HandleOwner(const HandleOwner&) = delete;
    HandleOwner& operator=(const HandleOwner&) = delete;
    ~HandleOwner() { Close(); }
    void Close()
    {
        if (handle != nullptr) CloseHandle(handle);
        handle = nullptr;
    }
};

// A pipe whose child end (read for stdin, write for the outputs) is inherited.
bool MakePipe(HandleOwner& readEnd, HandleOwner& writeEnd, bool childReads)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(&readEnd.handle, &writeEnd.handle, &inherit, 0)) return false;
    // Both ends are created inheritable, so the parent's end has to be taken back; a child holding
    // the write end of its own stdin would never see the input end.
    return SetHandleInformation(childReads ? writeEnd.handle : readEnd.handle, HANDLE_FLAG_INHERIT, 0) != 0;
}

void Drain(HANDLE from, std::string& into)
{
    std::array<char, 4096> chunk{};
    DWORD got = 0;
    while (ReadFile(from, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr) && got > 0) {
        into.append(chunk.data(), got);
    }
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& environment, const std::string& input)
{
    ProgramRun run;
    HandleOwner inRead, inWrite, outRead, outWrite, errRead, errWrite;
    if (!MakePipe(inRead, inWrite, true) || !MakePipe(outRead, outWrite, false) ||
        !MakePipe(errRead, errWrite, false)) {
        run.err = "cannot make pipes";
        return run;
    }

    std::wstring commandLine = Quoted(Wide(program));
    for (const std::string& arg : args) commandLine += L" " + Quoted(Wide(arg));
    // The environment block: NAME=value entries, each ending in a zero, and one zero more.
    std::wstring block;
    for (const auto& [name, value] : environment) {
        block += Wide(name + "=" + value);
        block += L'\0';
    }
    block += L'\0';
    // Without entries the block so far is a single zero; this makes it end in two, as a filled one
    // does.
    if (environment.empty()) block += L'\0';

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead.handle;
    startup.hStdOutput = outWrite.handle;
    startup.hStdError = errWrite.handle;
    PROCESS_INFORMATION process{};
    const std::wstring path = Wide(program);
    // The path names the file to start, while the command line goes in as a writable buffer
    // because CreateProcessW may change it.
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(), nullptr, &startup, &process)) {
        run.err = "cannot start " + program;
        return run;
    }
    HandleOwner processHandle, threadHandle;
    processHandle.handle = process.hProcess;
    threadHandle.handle = process.hThread;
    // This must come before the draining: a read ends when no write handle is left, the parent's
    // included.
    inRead.Close();
    outWrite.Close();
    errWrite.Close();

    // Both outputs are read at once, so that neither fills its pipe while the other is waited on.
    std::thread errReader([&] { Drain(errRead.handle, run.err); });
    std::size_t written = 0;
    while (written < input.size()) {
        DWORD n = 0;
        if (!WriteFile(inWrite.handle, input.data() + written, static_cast<DWORD>(input.size() - written), &n,
                       nullptr) ||
            n == 0) {
            break;
        }
        written += n;
    }
    // Closed before the output is drained, since a child that reads its input to the end may write
    // nothing until then.
    inWrite.Close();
    Drain(outRead.handle, run.out);
    // The thread appends to run.err, so it has to finish before run is returned.
    errReader.join();

    WaitForSingleObject(processHandle.handle, INFINITE);
    DWORD code = 0;
    run.exitStatus = GetExitCodeProcess(processHandle.handle, &code) ? static_cast<int>(code) : -1;
    return run;
}

}  // namespace ovrin::testing
