// SPDX-License-Identifier: MIT
// Inputs the fuzz targets found, kept as plain cases so that the suite replays them on every build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace ovrin::faults {
namespace {

// An argument holding a line break must not break the one-line error in two.
TEST(FuzzRegression, ABadCommandLineIsOneLineWhateverItsArgumentsHold)
{
    const std::vector<std::vector<std::string>> lines = {
        {"\n"},
        {"list\nversion"},
        {"set", "--ss1", "a\nb"},
        {"--simulate=refuse\n,absent", "version"},
        {"--lang", "e\nn", "list"},
    };
    for (const auto& args : lines) {
        const auto parsed = cli::ParseCommandLine(args, Language::English);
        ASSERT_FALSE(parsed) << args.front();
        EXPECT_EQ(parsed.error().exitStatus, 2);
        EXPECT_EQ(parsed.error().error.find('\n'), std::string::npos) << parsed.error().error;
        EXPECT_TRUE(parsed.error().error.starts_with("ovrin-config: ")) << parsed.error().error;
    }
}

}  // namespace
}  // namespace ovrin::faults
