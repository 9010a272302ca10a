// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "reader/ReaderLink.h"

namespace ovrin::cli {

// What the platform's console and process start-up differ in (linux/ and windows/Console.cpp).

// The program's arguments as UTF-8, without the program name.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Standard streams carry bytes as they are (no newline translation, no end-of-file byte), and a
// console shows UTF-8.
void PrepareStandardStreams();

// The language of the user's interface, where no locale variable names one.
Language UserInterfaceLanguage();

// The system's name, release and machine, for a support report: "Linux 6.1.0-18-amd64 x86_64".
std::string SystemName();

}  // namespace ovrin::cli
