// SPDX-License-Identifier: MIT
// Linux: the rule is looked for in udev's folders and under the prefix the program runs from.
#include <filesystem>
#include <system_error>

#include "reader/ReaderRule.h"

namespace ovrin {

ReaderRule FindThisReaderRule()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string prefix = error ? std::string{} : program.parent_path().parent_path().string();
    return FindReaderRule(
        [](const std::string& path) {
            std::error_code ignored;
            return std::filesystem::is_regular_file(path, ignored);
        },
        prefix);
}

}  // namespace ovrin
