// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace ovrin {

inline constexpr std::string_view kSysfsHidrawRoot = "/sys/class/hidraw";
// The kernel's own limit for a report descriptor.
inline constexpr std::size_t kMaxDescriptorBytes = 4096;

// A report_descriptor file as the kernel writes it, refused when it is longer than the limit.
std::expected<std::vector<std::uint8_t>, std::string> ReadReportDescriptorFile(const std::string& file);

// The report descriptor of a hidraw device path such as /dev/hidraw3, read from
// <root>/hidraw3/device/report_descriptor. hidapi 0.13 cannot give it, so the kernel's copy is read.
std::expected<std::vector<std::uint8_t>, std::string> ReadSysfsReportDescriptor(
    const std::string& devicePath, std::string_view root = kSysfsHidrawRoot);

}  // namespace ovrin
