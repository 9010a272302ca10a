// SPDX-License-Identifier: MIT
// Where the search for the reader's udev rule looks, and in which order.
#include <gtest/gtest.h>

#include <set>

#include "reader/ReaderRule.h"

namespace ovrin {
namespace {

using Where = ReaderRule::Where;

// Runs FindReaderRule over a table of pretend file systems and compares both the kind of place
// found and the exact path. The search asks about files only through the callback it is given, so
// no row touches the real disk and the result does not depend on the machine.
struct RuleCase {
    const char* name;
    // The files that exist in this row; any other path the search asks about counts as absent.
    std::set<std::string> files;
    std::string prefix;
    Where where;
    std::string path;
};

const std::string kEtc = "/etc/udev/rules.d/70-ovrin-reader.rules";
const std::string kPackage = "/usr/lib/udev/rules.d/70-ovrin-reader.rules";
const std::string kLocal = "/usr/local/lib/udev/rules.d/70-ovrin-reader.rules";
const std::string kHome = "/home/u/.local/lib/udev/rules.d/70-ovrin-reader.rules";

// Rows with two files settle precedence: with kHome and kLocal present the answer is kLocal, even
// though the prefix points at kHome. The row with a trailing slash expects the same kHome, so
// joining must not produce a double slash.
const RuleCase kCases[] = {
    {"the package's", {kPackage}, "/usr", Where::UdevReads, kPackage},
    {"the package's on a system without merged /usr", {"/lib/udev/rules.d/70-ovrin-reader.rules"}, "/usr",
     Where::UdevReads, "/lib/udev/rules.d/70-ovrin-reader.rules"},
    {"a /usr/local install", {kLocal}, "/usr/local", Where::UdevReads, kLocal},
    {"a copy in /etc goes before the package's", {kPackage, kEtc}, "/usr", Where::UdevReads, kEtc},
    {"a prefix of one's own", {kHome}, "/home/u/.local", Where::NotRead, kHome},
    {"a prefix given with a slash", {kHome}, "/home/u/.local/", Where::NotRead, kHome},
    {"a folder udev reads beats the own prefix", {kHome, kLocal}, "/home/u/.local", Where::UdevReads, kLocal},
    {"nowhere", {}, "/usr", Where::Missing, ""},
    {"nowhere, prefix unknown", {kHome}, "", Where::Missing, ""},
    {"another name is not the rule", {"/etc/udev/rules.d/70-other.rules"}, "/usr", Where::Missing, ""},
};

TEST(ReaderRule, FoundWhereUdevReadsItFirstThenUnderTheOwnPrefix)
{
    for (const RuleCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const ReaderRule rule =
            FindReaderRule([&c](const std::string& path) { return c.files.contains(path); }, c.prefix);
        EXPECT_EQ(rule.where, c.where);
        EXPECT_EQ(rule.path, c.path);
    }
}

}  // namespace
}  // namespace ovrin
