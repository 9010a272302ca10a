// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>

namespace ovrin {

// The language of every text shown: the window's, the command line's, the reader link's.
enum class Language : std::uint8_t { Chinese = 0, English = 1 };

// The first set of LC_ALL, LC_MESSAGES and LANG decides: zh… is Chinese, anything else English.
// None set: fallback (on Windows the user's interface language).
Language LanguageFromLocale(const std::function<const char*(const char*)>& getVariable,
                            Language fallback = Language::English);

}  // namespace ovrin
