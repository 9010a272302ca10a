// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace ovrin {

// A reader presses US key positions; the computer's layout decides which characters they give.
enum class KeyboardLayout { Us, German, Turkish, French, Belgian, SwissGerman };

// How a desktop types a dead key that no letter follows (a reader types digits after it): its
// own spacing character (Windows, and dead key then space), the combining mark (some input
// methods), or nothing at all (X11 compose, Qt with the input method off).
enum class DeadKeyForm { Spacing, Combining, Swallowed };

// One key position that a layout gives another character.
struct LayoutKey {
    char32_t us;         // what the key gives on a US layout
    char32_t typed;      // what it gives on this layout; for a dead key, its spacing character
    char32_t combining;  // for a dead key, its combining mark; 0 for an ordinary key
};

// Every printable US character whose key gives something else under LAYOUT, with the same Shift.
std::span<const LayoutKey> LayoutKeys(KeyboardLayout layout);

// What a US character's key gives under LAYOUT: the character, or for a dead key its FORM (0 when
// swallowed).
char32_t TypedUnder(KeyboardLayout layout, char32_t us, DeadKeyForm form = DeadKeyForm::Spacing);
// The US character whose key gives TYPED under LAYOUT (a dead key's spacing character or combining
// mark included); TYPED itself when the table has none.
char32_t UsFromTyped(KeyboardLayout layout, char32_t typed);

// The layouts the check can recognise, other than US.
inline constexpr KeyboardLayout kOtherLayouts[] = {KeyboardLayout::German,  KeyboardLayout::SwissGerman,
                                                   KeyboardLayout::French,  KeyboardLayout::Belgian,
                                                   KeyboardLayout::Turkish};

std::string_view LayoutName(KeyboardLayout layout);  // "us", "de", "tr", "fr", "be", "ch"
std::optional<KeyboardLayout> LayoutFromName(std::string_view name);

}  // namespace ovrin
