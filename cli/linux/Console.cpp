// SPDX-License-Identifier: MIT
#include "cli/Console.h"

#include <sys/utsname.h>

namespace ovrin::cli {

// The arguments come as the terminal's bytes: UTF-8 on every system this runs on.
std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    return {argv + 1, argv + argc};
}

// Standard streams are bytes already.
void PrepareStandardStreams() {}

// The locale variables are the user's choice of language here.
Language UserInterfaceLanguage()
{
    return Language::English;
}

std::string SystemName()
{
    utsname name{};
    if (uname(&name) != 0) return "unknown";
    return std::string(name.sysname) + ' ' + name.release + ' ' + name.version + ' ' + name.machine;
}

}  // namespace ovrin::cli
