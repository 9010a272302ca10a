// SPDX-License-Identifier: MIT
#include "reader/ReaderRule.h"

#include <array>

namespace ovrin {

// Looks for the rule file in the four listed folders and then under the caller's own prefix; the
// first hit ends the search, and its path comes back with a verdict on whether udev reads it.
ReaderRule FindReaderRule(const std::function<bool(const std::string&)>& exists, std::string_view ownPrefix)
{
    // udev's own order of precedence: /etc overrides the others.
    constexpr std::array<std::string_view, 4> kReadFolders{
        "/etc/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d", "/usr/local/lib/udev/rules.d"};
    for (const std::string_view folder : kReadFolders) {
        std::string path = std::string(folder) + "/" + std::string(kReaderRuleName);
        if (exists(path)) return {ReaderRule::Where::UdevReads, std::move(path)};
    }
    if (!ownPrefix.empty()) {
        // Trailing slashes go before the join: "/opt/x//" becomes "/opt/x", while a lone "/"
        // stays.
        std::string prefix(ownPrefix);
        while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
        std::string path = prefix + "/lib/udev/rules.d/" + std::string(kReaderRuleName);
        if (exists(path)) return {ReaderRule::Where::NotRead, std::move(path)};
    }
    return {ReaderRule::Where::Missing, {}};
}

}  // namespace ovrin
