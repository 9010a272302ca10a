// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "reader/Interfaces.h"

namespace ovrin {

// The helper udev runs for the reader's hidraw nodes, and what its rule looks for.
inline constexpr std::string_view kRoleHelperName = "ovrin-reader-role";
inline constexpr std::string_view kRoleProperty = "OVRIN_READER_ROLE";

// The role a report descriptor gives its node before anything opens it, as the search decides.
InterfaceRole RoleOfDescriptor(std::span<const std::uint8_t> descriptor);

// The role of a hidraw node from its sysfs directory (/sys/devices/.../hidraw/hidraw3): the
// report descriptor under device/ is read, bounded by the kernel's limit.
std::expected<InterfaceRole, std::string> RoleOfSysfsNode(const std::string& sysfsNode);

// What the helper prints for udev's IMPORT{program}: "OVRIN_READER_ROLE=configuration\n".
std::string RoleLine(InterfaceRole role);

// The helper's whole run: with one argument, the node's sysfs directory, prints the role line
// and gives 0; otherwise prints why to err and gives 1, so that udev imports nothing.
int RunRoleHelper(std::span<const std::string> arguments, std::string& out, std::string& err);

}  // namespace ovrin
