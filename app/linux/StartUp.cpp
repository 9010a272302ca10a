// SPDX-License-Identifier: MIT
#include "app/StartUp.h"

namespace ovrin {

// The arguments come in the locale's encoding, UTF-8 on every system this runs on.
QStringList ProgramArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The standard streams are the caller's terminal, pipe or file already, and carry bytes.
void ReachCallerConsole() {}

}  // namespace ovrin
