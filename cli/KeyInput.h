// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include "reader/Compat.h"
#include <istream>
#include <memory>
#include <string>

namespace ovrin::cli {

// Restart: the terminal was given back and taken again (Ctrl+Z, fg): what came before is stale.
enum class InputEvent { Byte, Timeout, End, Restart };

struct InputRead {
    InputEvent event = InputEvent::End;
    std::uint8_t byte = 0;
};

// Where a swipe is read from, one byte at a time, with a time limit.
class KeyInput {
public:
    virtual ~KeyInput() = default;
    virtual InputRead Read(std::chrono::milliseconds limit) = 0;
    virtual bool IsTerminal() const = 0;
};

// Standard input for one swipe. A terminal gets echo off and CR kept, its pending input dropped,
// until the object goes; then, or when a signal ends the process (Ctrl+C), it gets its settings
// back and loses what was typed and not read, so nothing of a swipe reaches the shell; a signal
// first waits for the burst to end. A stop (Ctrl+Z) gives the terminal back the same way and
// takes it again on continuing.
expected<std::unique_ptr<KeyInput>, std::string> OpenStandardKeyInput();

// Whether standard output is a terminal, where a masked swipe may be shown.
bool StandardOutputIsTerminal();

// A stream as input, without time limits: for tests and for streams that are not a file.
std::unique_ptr<KeyInput> MakeStreamKeyInput(std::istream& in);

}  // namespace ovrin::cli
