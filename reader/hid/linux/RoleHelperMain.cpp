// SPDX-License-Identifier: MIT
// ovrin-reader-role: run by udev for the reader's hidraw nodes; prints the node's role so that
// the rule grants the seat the configuration interface only.
#include <cstdio>
#include <string>
#include <vector>

#include "reader/hid/linux/NodeRole.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string out;
    std::string err;
    const int status = ovrin::RunRoleHelper(arguments, out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return std::fflush(stdout) == 0 ? status : 1;
}
