// SPDX-License-Identifier: MIT
#include "reader/KeyboardLayouts.h"
#include "reader/Compat.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace ovrin {

namespace {

using KeyPair = std::pair<char32_t, char32_t>;  // US character, the character typed instead

// The characters of the printable range that tracks use, and the lower-case letters Caps Lock
// gives, where the layout puts something else on the same key. Dead keys (German ´ and `) are
// taken as typing their own character, as they do before a digit.
constexpr std::array<KeyPair, 31> kGerman{{
    {U'"', U'Ä'}, {U'#', U'§'}, {U'&', U'/'}, {U'\'', U'ä'}, {U'(', U')'},  {U')', U'='}, {U'*', U'('}, {U'+', U'`'},
    {U'-', U'ß'}, {U'/', U'-'}, {U':', U'Ö'}, {U';', U'ö'},  {U'<', U';'},  {U'=', U'´'}, {U'>', U':'}, {U'?', U'_'},
    {U'@', U'"'}, {U'Y', U'Z'}, {U'Z', U'Y'}, {U'[', U'ü'},  {U'\\', U'#'}, {U']', U'+'}, {U'^', U'&'}, {U'_', U'?'},
    {U'y', U'z'}, {U'z', U'y'}, {U'{', U'Ü'}, {U'}', U'*'},  {U'|', U'\''}, {U'~', U'°'}, {U'`', U'^'},
}};

constexpr std::array<KeyPair, 27> kTurkish{{
    {U'"', U'İ'},  {U'#', U'^'}, {U'$', U'+'}, {U'&', U'/'}, {U'\'', U'i'}, {U'(', U')'},  {U')', U'='},
    {U'*', U'('},  {U'+', U'_'}, {U',', U'ö'}, {U'-', U'*'}, {U'.', U'ç'},  {U'/', U'.'},  {U':', U'Ş'},
    {U';', U'ş'},  {U'<', U'Ö'}, {U'=', U'-'}, {U'>', U'Ç'}, {U'?', U':'},  {U'@', U'\''}, {U'[', U'ğ'},
    {U'\\', U','}, {U']', U'ü'}, {U'^', U'&'}, {U'_', U'?'}, {U'i', U'ı'},  {U'{', U'Ğ'},
}};

std::span<const KeyPair> Table(KeyboardLayout layout)
{
    switch (layout) {
        case KeyboardLayout::German:
            return kGerman;
        case KeyboardLayout::Turkish:
            return kTurkish;
        case KeyboardLayout::Us:
            break;
    }
    return {};
}

}  // namespace

char32_t TypedUnder(KeyboardLayout layout, char32_t us)
{
    const auto table = Table(layout);
    const auto it = ranges::find(table, us, &KeyPair::first);
    return it == table.end() ? us : it->second;
}

char32_t UsFromTyped(KeyboardLayout layout, char32_t typed)
{
    const auto table = Table(layout);
    const auto it = ranges::find(table, typed, &KeyPair::second);
    return it == table.end() ? typed : it->first;
}

std::string_view LayoutName(KeyboardLayout layout)
{
    switch (layout) {
        case KeyboardLayout::German:
            return "de";
        case KeyboardLayout::Turkish:
            return "tr";
        case KeyboardLayout::Us:
            break;
    }
    return "us";
}

std::optional<KeyboardLayout> LayoutFromName(std::string_view name)
{
    for (const KeyboardLayout layout : {KeyboardLayout::Us, KeyboardLayout::German, KeyboardLayout::Turkish}) {
        if (LayoutName(layout) == name) return layout;
    }
    return std::nullopt;
}

}  // namespace ovrin
