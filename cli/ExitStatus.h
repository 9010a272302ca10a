// SPDX-License-Identifier: MIT
#pragma once

#include "reader/ReaderLink.h"

namespace ovrin::cli {

// ovrin-config's exit statuses.
enum ExitStatus : int {
    kExitDone = 0,
    kExitRefused = 1,         // the reader refused the format or gave no verdict
    kExitUsage = 2,           // bad command line, or an input file that cannot serve
    kExitNoReader = 3,        // no reader, access to it denied included
    kExitTransferFailed = 4,  // timeout, I/O error, unplugged, no report could be made, a reader
                              // that cannot be used, or a result that could not be written
};

// Of two readers' statuses, the one that says more is wrong: a transfer that failed (4) before a
// reader that could not be had (3) before a refusal (1) before done (0). The numbers are in that
// order, so the worse is the larger; 2 is about the command line, never about a reader.
constexpr int WorseStatus(int a, int b)
{
    return a > b ? a : b;
}

constexpr int ExitStatusOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done:
    case Outcome::AlreadyConnected: return kExitDone;
    case Outcome::NotFound:
    case Outcome::AccessDenied:
    case Outcome::SearchFailed:
    case Outcome::NotConnected: return kExitNoReader;
    case Outcome::NoTrack:
    case Outcome::Refused:
    case Outcome::NoVerdict: return kExitRefused;
    case Outcome::NoReportInfo:
    case Outcome::FrameRefused:
    case Outcome::TransferFailed: return kExitTransferFailed;
    }
    return kExitTransferFailed;
}

}  // namespace ovrin::cli
