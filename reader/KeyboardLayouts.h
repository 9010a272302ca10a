// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

namespace ovrin {

// A reader presses US key positions; the computer's layout decides which characters they give.
enum class KeyboardLayout { Us, German, Turkish };

// The character a US character's key (with the same Shift) gives under LAYOUT.
char32_t TypedUnder(KeyboardLayout layout, char32_t us);
// The US character whose key gives TYPED under LAYOUT; TYPED itself when the table has none.
char32_t UsFromTyped(KeyboardLayout layout, char32_t typed);

// The layouts the check can recognise, other than US.
inline constexpr KeyboardLayout kOtherLayouts[] = {KeyboardLayout::German, KeyboardLayout::Turkish};

std::string_view LayoutName(KeyboardLayout layout);  // "us", "de", "tr"
std::optional<KeyboardLayout> LayoutFromName(std::string_view name);

}  // namespace ovrin
