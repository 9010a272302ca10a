// SPDX-License-Identifier: MIT
#include "reader/Language.h"

#include <string_view>

namespace ovrin {

// Settles the language from locale variables, counting an empty value as unset: LC_ALL=C gives
// English even when LANG is zh_CN.UTF-8, an empty LC_ALL does not.
Language LanguageFromLocale(const std::function<const char*(const char*)>& getVariable, Language fallback)
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getVariable(name);
        if (value == nullptr || *value == '\0') continue;
        return std::string_view(value).starts_with("zh") ? Language::Chinese : Language::English;
    }
    return fallback;
}

}  // namespace ovrin
