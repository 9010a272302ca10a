// SPDX-License-Identifier: MIT
#include "reader/hid/linux/NodeRole.h"

#include <vector>

#include "reader/hid/ReportDescriptor.h"
#include "reader/hid/SysfsDescriptor.h"

namespace ovrin {

// Turns a hidraw node's sysfs directory into the one property line that udev imports.
// RunRoleHelper checks the arguments, RoleOfSysfsNode reads the descriptor bytes, RoleOfDescriptor
// takes the role from the collections they list, and RoleLine formats it. A failure travels up as
// text in std::expected and ends in err with status 1, leaving out untouched.
InterfaceRole RoleOfDescriptor(std::span<const std::uint8_t> descriptor)
{
    return RoleBeforeOpening(ListedCollections(descriptor));
}

std::expected<InterfaceRole, std::string> RoleOfSysfsNode(const std::string& sysfsNode)
{
    const std::string file = sysfsNode + "/device/report_descriptor";
    const auto bytes = ReadReportDescriptorFile(file);
    if (!bytes) return std::unexpected(bytes.error());
    // An empty descriptor is nothing the kernel gives: no role, so no grant.
    if (bytes->empty()) return std::unexpected(file + " is empty");
    return RoleOfDescriptor(*bytes);
}

std::string RoleLine(InterfaceRole role)
{
    return std::string(kRoleProperty) + "=" + std::string(RoleName(role)) + "\n";
}

int RunRoleHelper(std::span<const std::string> arguments, std::string& out, std::string& err)
{
    // An empty argument is refused here, as it would otherwise become the absolute path
    // /device/report_descriptor.
    if (arguments.size() != 1 || arguments[0].empty()) {
        err = std::string("usage: ") + std::string(kRoleHelperName) + " SYSFS-HIDRAW-NODE\n";
        return 1;
    }
    const auto role = RoleOfSysfsNode(arguments[0]);
    if (!role) {
        err = std::string(kRoleHelperName) + ": " + role.error() + "\n";
        return 1;
    }
    out = RoleLine(*role);
    return 0;
}

}  // namespace ovrin
