// SPDX-License-Identifier: MIT
#include "reader/hid/SysfsDescriptor.h"

#include <algorithm>
#include <fstream>

namespace ovrin {

std::expected<std::vector<std::uint8_t>, std::string> ReadReportDescriptorFile(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::unexpected("cannot open " + file);
    // One byte more than the limit tells an oversized descriptor from one that fills it.
    std::vector<std::uint8_t> bytes(kMaxDescriptorBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) return std::unexpected("cannot read " + file);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > kMaxDescriptorBytes) {
        return std::unexpected(file + " is longer than " + std::to_string(kMaxDescriptorBytes) + " bytes");
    }
    bytes.resize(got);
    return bytes;
}

std::expected<std::vector<std::uint8_t>, std::string> ReadSysfsReportDescriptor(
    const std::string& devicePath, std::string_view root)
{
    // Only the node's own name is taken from the path, so it cannot point anywhere else in sysfs.
    const std::size_t slash = devicePath.rfind('/');
    const std::string node = devicePath.substr(slash == std::string::npos ? 0 : slash + 1);
    constexpr std::string_view kPrefix = "hidraw";
    const bool hidraw = node.size() > kPrefix.size() && node.starts_with(kPrefix) &&
                        std::all_of(node.begin() + kPrefix.size(), node.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
    if (!hidraw) return std::unexpected("no report descriptor for " + devicePath + ": not a hidraw device");

    return ReadReportDescriptorFile(std::string(root) + "/" + node + "/device/report_descriptor");
}

}  // namespace ovrin
