// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>

#include "cli/Commands.h"

namespace ovrin::cli {

// The whole of ovrin-config: args without the program name; returns the exit status.
int RunCli(std::span<const std::string> args, const Transports& transports, Language localeLanguage,
           Streams streams, const ReaderLinkOptions& options = {});

}  // namespace ovrin::cli
