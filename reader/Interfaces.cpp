// SPDX-License-Identifier: MIT
#include "reader/Interfaces.h"

#include <map>

namespace ovrin {

namespace {

// Sorts listed HID interfaces into the one the search takes and those it passes over.
// ClassifyInterfaces walks the list in order, asks HeldCollection about each entry and sends the
// others through Probe, whose outcome is kept per path for later entries. RoleBeforeOpening
// applies the same held test to the collections of one node, without a transport. The order of the
// list matters, because it decides which interface is marked as selected.
constexpr std::uint16_t kGenericDesktop = 0x01;

struct HeldUsage {
    std::uint16_t usage;
    InterfaceRole role;
};

constexpr HeldUsage kHeldUsages[] = {
    {0x01, InterfaceRole::Pointer},   // Pointer
    {0x02, InterfaceRole::Pointer},   // Mouse
    {0x06, InterfaceRole::Keyboard},  // Keyboard
    {0x07, InterfaceRole::Keyboard},  // Keypad
};

// What opening one path told, kept so that the path's other collections are not opened again.
struct PathOutcome {
    InterfaceRole role;
    expected<ReportLengths, std::string> lengths;
    std::string detail;
};

PathOutcome Probe(HidTransport& transport, const std::string& path)
{
    if (path.empty()) return {InterfaceRole::Unavailable, unexpected(std::string("no path")), "no path"};
    auto opened = transport.Open(path);
    if (!opened) {
        const bool denied = opened.error().kind == OpenFailure::PermissionDenied;
        // No handle exists on this branch, so the lengths come from the transport by path instead.
        // They can then still be reported beside a denied or unavailable role.
        return {denied ? InterfaceRole::Denied : InterfaceRole::Unavailable, transport.LengthsOf(path),
                opened.error().message};
    }
    return {InterfaceRole::Configuration, (*opened)->Lengths(), {}};
}

}  // namespace

std::string_view RoleName(InterfaceRole role)
{
    switch (role) {
        case InterfaceRole::Configuration:
            return "configuration";
        case InterfaceRole::Keyboard:
            return "keyboard";
        case InterfaceRole::Pointer:
            return "pointer";
        case InterfaceRole::Denied:
            return "denied";
        case InterfaceRole::Unavailable:
            break;
    }
    return "unavailable";
}

std::optional<InterfaceRole> HeldCollection(std::uint16_t usagePage, std::uint16_t usage)
{
    if (usagePage != kGenericDesktop) return std::nullopt;
    for (const HeldUsage& held : kHeldUsages) {
        if (held.usage == usage) return held.role;
    }
    return std::nullopt;
}

InterfaceRole RoleBeforeOpening(std::span<const CollectionUsage> collections)
{
    std::optional<InterfaceRole> first;
    for (const CollectionUsage& collection : collections) {
        const auto held = HeldCollection(collection.usagePage, collection.usage);
        // One collection that is not held settles the matter: a keyboard followed by a collection
        // on another usage page gives Configuration, while a mouse followed by a keyboard gives
        // Pointer.
        if (!held) return InterfaceRole::Configuration;
        if (!first) first = held;
    }
    return first.value_or(InterfaceRole::Configuration);
}

std::vector<InterfaceReport> ClassifyInterfaces(HidTransport& transport, const std::vector<HidDeviceInfo>& list)
{
    std::vector<InterfaceReport> reports;
    std::map<std::string, PathOutcome> tried;
    bool selected = false;
    bool searchEnded = false;  // an entry without a path ends the search there
    for (const HidDeviceInfo& info : list) {
        InterfaceReport report{info, InterfaceRole::Unavailable, false, unexpected(std::string()), {}};
        if (const auto held = HeldCollection(info.usagePage, info.usage)) {
            report.role = *held;
            report.lengths = transport.LengthsOf(info.path);
        } else {
            auto it = tried.find(info.path);
            if (it == tried.end() || info.path.empty()) {
                it = tried.insert_or_assign(info.path, Probe(transport, info.path)).first;
            }
            report.role = it->second.role;
            report.lengths = it->second.lengths;
            report.detail = it->second.detail;
            // Matters only while nothing is selected. An interface that opens further down the
            // list still gets the Configuration role, but it is not marked as selected.
            if (info.path.empty() && !selected) searchEnded = true;
            // Two collections on one path that opens both get the Configuration role from the
            // stored outcome, yet only the first of them is selected.
            if (report.role == InterfaceRole::Configuration && !selected && !searchEnded) {
                report.selected = true;
                selected = true;
            }
        }
        reports.push_back(std::move(report));
    }
    return reports;
}

}  // namespace ovrin
