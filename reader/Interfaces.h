// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include "reader/Compat.h"
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reader/HidTransport.h"

namespace ovrin {

// What one listed interface is to the search: the one it uses, or why it is passed over.
enum class InterfaceRole : std::uint8_t {
    Configuration,  // opens: the search may use it
    Keyboard,       // a keyboard or keypad collection
    Pointer,        // a pointer or mouse collection
    Denied,         // cannot be opened: permission
    Unavailable,    // cannot be opened: any other reason, or no path
};

// "configuration", "keyboard", "pointer", "denied", "unavailable"
std::string_view RoleName(InterfaceRole role);

// The top-level collections the original platform holds for itself, so that no application opens
// them for reading and writing: Generic Desktop pointer, mouse, keyboard and keypad. The search
// passes over them as it passes over an interface that cannot be opened.
std::optional<InterfaceRole> HeldCollection(std::uint16_t usagePage, std::uint16_t usage);

// The usage page and usage of one collection a node carries, as the platform lists them.
struct CollectionUsage {
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
};

// The role a node has before anything opens it, from the collections it carries, as the search
// decides it: held (keyboard, pointer) when every collection is held, the role of the first;
// else the configuration interface, which the search opens. Nothing carried counts as not held.
InterfaceRole RoleBeforeOpening(std::span<const CollectionUsage> collections);

// One listed interface with its role, as list and doctor show it.
struct InterfaceReport {
    HidDeviceInfo info;
    InterfaceRole role = InterfaceRole::Unavailable;
    bool selected = false;  // the one the search takes
    expected<ReportLengths, std::string> lengths = unexpected(std::string());
    std::string detail;  // why it cannot be opened, the platform's words
};

// Gives each listed interface its role the way the search decides it: held collections are
// passed over unopened, each path is opened at most once (one node may carry several
// collections) and closed again, and the first that opens is the one selected. Nothing is
// written to any device.
std::vector<InterfaceReport> ClassifyInterfaces(HidTransport& transport, const std::vector<HidDeviceInfo>& list);

}  // namespace ovrin
