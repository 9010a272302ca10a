// SPDX-License-Identifier: MIT
#include "cli/Console.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>

namespace ovrin::cli {

namespace {

std::string Utf8(const wchar_t* wide)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
    text.pop_back();  // the terminating zero
    return text;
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
std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
    if (!wide) return {argv + (argc > 0 ? 1 : 0), argv + argc};
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(Utf8(wide.get()[i]));
    return args;
}

// Text mode would turn every "\n" into "\r\n" and stop reading at a 0x1A byte; the texts are
// UTF-8, which a console shows only with its output code page set so.
void PrepareStandardStreams()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    static ConsoleCodePage restored;
    SetConsoleOutputCP(CP_UTF8);
}

// Chinese when the user's Windows speaks it, as the original program's users' machines do.
Language UserInterfaceLanguage()
{
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE ? Language::Chinese : Language::English;
}

// The version Windows itself reports: RtlGetVersion is not shimmed for the program's manifest as
// GetVersionEx is.
std::string SystemName()
{
    using RtlGetVersionCall = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto call = ntdll == nullptr ? nullptr
                                       : reinterpret_cast<RtlGetVersionCall>(  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
                                             reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (call == nullptr || call(&info) != 0) return "Windows";
    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    const char* machine = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ? " x64"
                          : system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64 ? " arm64"
                          : system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL ? " x86"
                                                                                             : "";
    return "Windows " + std::to_string(info.dwMajorVersion) + '.' + std::to_string(info.dwMinorVersion) + '.' +
           std::to_string(info.dwBuildNumber) + machine;
}

}  // namespace ovrin::cli
