// SPDX-License-Identifier: MIT
#include "reader/KeyboardLayouts.h"
#include "reader/Compat.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ovrin {

namespace {

// Dead keys: the spacing character, then its combining mark.
constexpr LayoutKey Dead(char32_t us, char32_t spacing, char32_t combining)
{
    // The middle argument lands in LayoutKey::typed and the last in combining. A non-zero
    // combining field is the whole mark of a dead key: TypedUnder and UsFromTyped test it, and
    // ordinary entries hold 0 there, so a dead key entered with 0 would be treated as an ordinary
    // one.
    return {us, spacing, combining};
}
// Combining marks are separate code points from the spacing characters beside them in the tables:
// the acute is U+0301 here, but U+00B4 as the ´ of the German table. An entry needs both, because
// a desktop may deliver either.
constexpr char32_t kAcute = U'\u0301';
constexpr char32_t kGrave = U'\u0300';
constexpr char32_t kCircumflex = U'\u0302';
constexpr char32_t kDiaeresis = U'\u0308';

// Each table lists the printable US characters whose key gives another character, both cases of
// the letters that move; a character the layout gives that is also a US character stands for its
// own key too, so that every table is one way round a permutation.
// German (de): QWERTZ, the ´ and ^ keys dead.
constexpr auto kGerman = std::to_array<LayoutKey>({
    {U'"', U'Ä', 0},  {U'#', U'§', 0}, {U'&', U'/', 0},  {U'\'', U'ä', 0}, {U'(', U')', 0}, {U')', U'=', 0},
    {U'*', U'(', 0},  {U'-', U'ß', 0}, {U'/', U'-', 0},  {U':', U'Ö', 0},  {U';', U'ö', 0}, {U'<', U';', 0},
    {U'>', U':', 0},  {U'?', U'_', 0}, {U'@', U'"', 0},  {U'Y', U'Z', 0},  {U'Z', U'Y', 0}, {U'[', U'ü', 0},
    {U'\\', U'#', 0}, {U']', U'+', 0}, {U'^', U'&', 0},  {U'_', U'?', 0},  {U'y', U'z', 0}, {U'z', U'y', 0},
    {U'{', U'Ü', 0},  {U'}', U'*', 0}, {U'|', U'\'', 0}, {U'~', U'°', 0},  Dead(U'=', U'´', kAcute),
    Dead(U'+', U'`', kGrave), Dead(U'`', U'^', kCircumflex),
});

// Swiss German (ch): QWERTZ, the ^ ` and ¨ keys dead.
constexpr auto kSwissGerman = std::to_array<LayoutKey>({
    {U'!', U'+', 0},  {U'"', U'à', 0},  {U'#', U'*', 0},  {U'$', U'ç', 0},  {U'&', U'/', 0},  {U'\'', U'ä', 0},
    {U'(', U')', 0},  {U')', U'=', 0},  {U'*', U'(', 0},  {U'-', U'\'', 0}, {U'/', U'-', 0},  {U':', U'é', 0},
    {U';', U'ö', 0},  {U'<', U';', 0},  {U'>', U':', 0},  {U'?', U'_', 0},  {U'@', U'"', 0},  {U'Y', U'Z', 0},
    {U'Z', U'Y', 0},  {U'[', U'ü', 0},  {U'\\', U'$', 0}, {U'^', U'&', 0},  {U'_', U'?', 0},  {U'y', U'z', 0},
    {U'z', U'y', 0},  {U'{', U'è', 0},  {U'|', U'£', 0},  {U'}', U'!', 0},  {U'`', U'§', 0},  {U'~', U'°', 0},
    Dead(U'=', U'^', kCircumflex), Dead(U'+', U'`', kGrave), Dead(U']', U'¨', kDiaeresis),
});

// French (fr): AZERTY, digits with Shift, the ^ and ¨ keys dead.
constexpr auto kFrench = std::to_array<LayoutKey>({
    {U'1', U'&', 0},  {U'!', U'1', 0},  {U'2', U'é', 0},  {U'@', U'2', 0},  {U'3', U'"', 0},  {U'#', U'3', 0},
    {U'4', U'\'', 0}, {U'$', U'4', 0},  {U'5', U'(', 0},  {U'%', U'5', 0},  {U'6', U'-', 0},  {U'^', U'6', 0},
    {U'7', U'è', 0},  {U'&', U'7', 0},  {U'8', U'_', 0},  {U'*', U'8', 0},  {U'9', U'ç', 0},  {U'(', U'9', 0},
    {U'0', U'à', 0},  {U')', U'0', 0},  {U'-', U')', 0},  {U'_', U'°', 0},  {U'`', U'²', 0},  {U']', U'$', 0},
    {U'}', U'£', 0},  {U'\\', U'*', 0}, {U'|', U'µ', 0},  {U';', U'm', 0},  {U':', U'M', 0},  {U'\'', U'ù', 0},
    {U'"', U'%', 0},  {U'm', U',', 0},  {U'M', U'?', 0},  {U',', U';', 0},  {U'<', U'.', 0},  {U'.', U':', 0},
    {U'>', U'/', 0},  {U'/', U'!', 0},  {U'?', U'§', 0},  {U'a', U'q', 0},  {U'q', U'a', 0},  {U'A', U'Q', 0},
    {U'Q', U'A', 0},  {U'w', U'z', 0},  {U'z', U'w', 0},  {U'W', U'Z', 0},  {U'Z', U'W', 0},
    Dead(U'[', U'^', kCircumflex), Dead(U'{', U'¨', kDiaeresis),
});

// Belgian (be): AZERTY as the French, other punctuation.
constexpr auto kBelgian = std::to_array<LayoutKey>({
    {U'1', U'&', 0},  {U'!', U'1', 0},  {U'2', U'é', 0},  {U'@', U'2', 0},  {U'3', U'"', 0},  {U'#', U'3', 0},
    {U'4', U'\'', 0}, {U'$', U'4', 0},  {U'5', U'(', 0},  {U'%', U'5', 0},  {U'6', U'§', 0},  {U'^', U'6', 0},
    {U'7', U'è', 0},  {U'&', U'7', 0},  {U'8', U'!', 0},  {U'*', U'8', 0},  {U'9', U'ç', 0},  {U'(', U'9', 0},
    {U'0', U'à', 0},  {U')', U'0', 0},  {U'-', U')', 0},  {U'_', U'°', 0},  {U'=', U'-', 0},  {U'+', U'_', 0},
    {U'`', U'²', 0},  {U'~', U'³', 0},  {U']', U'$', 0},  {U'}', U'*', 0},  {U'\\', U'µ', 0}, {U'|', U'£', 0},
    {U';', U'm', 0},  {U':', U'M', 0},  {U'\'', U'ù', 0}, {U'"', U'%', 0},  {U'm', U',', 0},  {U'M', U'?', 0},
    {U',', U';', 0},  {U'<', U'.', 0},  {U'.', U':', 0},  {U'>', U'/', 0},  {U'/', U'=', 0},  {U'?', U'+', 0},
    {U'a', U'q', 0},  {U'q', U'a', 0},  {U'A', U'Q', 0},  {U'Q', U'A', 0},  {U'w', U'z', 0},  {U'z', U'w', 0},
    {U'W', U'Z', 0},  {U'Z', U'W', 0},  Dead(U'[', U'^', kCircumflex), Dead(U'{', U'¨', kDiaeresis),
});

// Turkish Q (tr): the dotless i, and the ^ key dead.
constexpr auto kTurkish = std::to_array<LayoutKey>({
    {U'"', U'İ', 0},  {U'$', U'+', 0},  {U'&', U'/', 0}, {U'\'', U'i', 0}, {U'(', U')', 0},  {U')', U'=', 0},
    {U'*', U'(', 0},  {U'+', U'_', 0},  {U',', U'ö', 0}, {U'-', U'*', 0},  {U'.', U'ç', 0},  {U'/', U'.', 0},
    {U':', U'Ş', 0},  {U';', U'ş', 0},  {U'<', U'Ö', 0}, {U'=', U'-', 0},  {U'>', U'Ç', 0},  {U'?', U':', 0},
    {U'@', U'\'', 0}, {U'[', U'ğ', 0},  {U'\\', U',', 0}, {U']', U'ü', 0}, {U'^', U'&', 0},  {U'_', U'?', 0},
    {U'i', U'ı', 0},  {U'{', U'Ğ', 0},  {U'}', U'Ü', 0}, {U'|', U';', 0},  {U'`', U'"', 0},  {U'~', U'é', 0},
    Dead(U'#', U'^', kCircumflex),
});

}  // namespace

// The spans view the constant tables above, which last as long as the program, so callers may keep
// them. Us has no table and gets an empty span, as would a layout without a case here; both
// lookups below then hand every character back unchanged.
std::span<const LayoutKey> LayoutKeys(KeyboardLayout layout)
{
    switch (layout) {
        case KeyboardLayout::German:
            return kGerman;
        case KeyboardLayout::SwissGerman:
            return kSwissGerman;
        case KeyboardLayout::French:
            return kFrench;
        case KeyboardLayout::Belgian:
            return kBelgian;
        case KeyboardLayout::Turkish:
            return kTurkish;
        case KeyboardLayout::Us:
            break;
    }
    return {};
}

// Finds the entry by its US character and lets the form matter only for a dead key. On German, z
// gives y whatever the form, while = gives ´ as Spacing, U+0301 as Combining and 0 as Swallowed. A
// caller has to take 0 as nothing typed, not as a character.
char32_t TypedUnder(KeyboardLayout layout, char32_t us, DeadKeyForm form)
{
    const auto table = LayoutKeys(layout);
    const auto it = ranges::find(table, us, &LayoutKey::us);
    // A character missing from the table keeps its value, as a does on German but not on French,
    // where it gives q.
    if (it == table.end()) return us;
    if (it->combining == 0 || form == DeadKeyForm::Spacing) return it->typed;
    return form == DeadKeyForm::Combining ? it->combining : 0;
}

// Searches the other way, by what was typed. On German both ´ and U+0301 lead back to =, while =
// itself leads to the ) key. No character is typed by two entries of one table, so the first match
// is the only one; a new entry has to keep that.
char32_t UsFromTyped(KeyboardLayout layout, char32_t typed)
{
    const auto table = LayoutKeys(layout);
    // The test for a non-zero mark keeps 0 from matching. Without it a typed 0 would equal the
    // combining field of the first ordinary key, and on German would come back as a double quote.
    const auto it = ranges::find_if(
        table, [typed](const LayoutKey& key) { return key.typed == typed || (key.combining != 0 && key.combining == typed); });
    return it == table.end() ? typed : it->us;
}

// Us and a value without a case share the last return, so a new layout needs its own case or it
// would be named "us".
std::string_view LayoutName(KeyboardLayout layout)
{
    switch (layout) {
        case KeyboardLayout::German:
            return "de";
        case KeyboardLayout::Turkish:
            return "tr";
        case KeyboardLayout::French:
            return "fr";
        case KeyboardLayout::Belgian:
            return "be";
        case KeyboardLayout::SwissGerman:
            return "ch";
        case KeyboardLayout::Us:
            break;
    }
    return "us";
}

// Compares against LayoutName, so each name is spelled in one place and the match is exact: "de"
// is found, "DE" gives nullopt.
std::optional<KeyboardLayout> LayoutFromName(std::string_view name)
{
    // A layout left out of this list could be named by LayoutName but not found again by that
    // name.
    for (const KeyboardLayout layout : {KeyboardLayout::Us, KeyboardLayout::German, KeyboardLayout::Turkish,
                                        KeyboardLayout::French, KeyboardLayout::Belgian, KeyboardLayout::SwissGerman}) {
        if (LayoutName(layout) == name) return layout;
    }
    return std::nullopt;
}

}  // namespace ovrin
