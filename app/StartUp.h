// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

namespace ovrin {

// What the platform's process start-up differs in (linux/ and windows/StartUp.cpp).

// The arguments as the user typed them, program name first, before Qt is started.
QStringList ProgramArguments(int argc, char** argv);

// Makes standard output and standard error reach where the program was started from, before it
// prints its help, its version or a bad command line: a terminal, a console, a pipe or a file. The
// texts go out as they are, with no line-end translation. On Windows ovrin-setup is a windowed
// program, which gets no console of its own.
void ReachCallerConsole();

}  // namespace ovrin
