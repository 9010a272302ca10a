// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ovrin {

inline constexpr std::string_view kReaderRuleName = "70-ovrin-reader.rules";

// Where the udev rule that gives the user at the seat access to the reader is, which decides the
// remedy for a reader that may not be opened.
struct ReaderRule {
    enum class Where {
        UdevReads,  // in a folder udev reads: the package's, /usr/local's or /etc's
        NotRead,    // installed under a prefix of its own, where udev does not look
        Missing,    // nowhere to be found
        NoUdev,     // the platform has no udev (Windows)
    };
    Where where = Where::Missing;
    std::string path;  // UdevReads, NotRead: the rule's file
};

// The search on a system with udev: the folders udev reads first, then the rules folder under
// the prefix the program runs from (its folder's parent). `exists` tells whether a file is there.
ReaderRule FindReaderRule(const std::function<bool(const std::string&)>& exists, std::string_view ownPrefix);

// This machine's own answer, in the file of its platform.
ReaderRule FindThisReaderRule();

}  // namespace ovrin
