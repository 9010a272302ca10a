// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "reader/Language.h"

namespace ovrin::cli {
namespace {

// Where no locale variable names a language, the platform's (on Windows the user's interface
// language) decides; one that is set wins over it.
TEST(LanguageFallback, ThePlatformsLanguageOnlyWhereNoVariableIsSet)
{
    struct Case {
        std::map<std::string, std::string> variables;
        Language fallback;
        Language expected;
    };
    const Case cases[] = {
        {{}, Language::Chinese, Language::Chinese},
        {{}, Language::English, Language::English},
        {{{"LANG", ""}}, Language::Chinese, Language::Chinese},
        {{{"LANG", "en_US.UTF-8"}}, Language::Chinese, Language::English},
        {{{"LC_MESSAGES", "zh_CN.UTF-8"}}, Language::English, Language::Chinese},
    };
    for (const Case& c : cases) {
        const auto get = [&](const char* name) -> const char* {
            const auto it = c.variables.find(name);
            return it == c.variables.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(LanguageFromLocale(get, c.fallback), c.expected);
    }
}

}  // namespace
}  // namespace ovrin::cli
