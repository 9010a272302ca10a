// SPDX-License-Identifier: MIT
#include "app/StartUp.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>

namespace ovrin {
namespace {

bool HasStream(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The console's output code page as it was, given back when the program ends.
struct ConsoleCodePage {
    UINT before = GetConsoleOutputCP();
    ~ConsoleCodePage()
    {
        if (before != 0) SetConsoleOutputCP(before);
    }
};

}  // namespace

// argv holds the arguments in the ANSI code page, where "中" may arrive as "?": the wide command
// line has them whole.
QStringList ProgramArguments(int argc, char** argv)
{
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
    QStringList arguments;
    if (!wide) {
        for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
        return arguments;
    }
    for (int i = 0; i < count; ++i) arguments << QString::fromWCharArray(wide.get()[i]);
    return arguments;
}

// A windowed program has the streams its caller redirected (a pipe, a file) and nothing else:
// started from a console without redirection, it takes that console for the missing ones. Text
// mode would turn every "\n" into "\r\n"; a console shows UTF-8 only with its code page set so.
void ReachCallerConsole()
{
    const bool out = HasStream(STD_OUTPUT_HANDLE);
    const bool err = HasStream(STD_ERROR_HANDLE);
    if ((!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!out) std::freopen("CONOUT$", "w", stdout);
        if (!err) std::freopen("CONOUT$", "w", stderr);
        static ConsoleCodePage restored;
        SetConsoleOutputCP(CP_UTF8);
    }
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace ovrin
