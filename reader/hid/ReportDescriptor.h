// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "reader/HidTransport.h"

namespace ovrin {

// Where and why a report descriptor cannot be used.
struct DescriptorError {
    std::size_t offset = 0;  // of the item that breaks it, or the descriptor's length at its end
    std::string reason;
};

// "offset 12: Pop without Push"
std::string Describe(const DescriptorError& error);

// Push nesting deeper than this is refused; real devices use one or two levels.
inline constexpr std::size_t kMaxGlobalStackDepth = 16;
// The platform's report lengths are 16-bit, so a longer report cannot be described to it.
inline constexpr std::size_t kMaxReportBytes = 0xFFFF;

// The input, output and feature report lengths a HID report descriptor gives: for each kind the
// longest report in bytes plus one for the report ID byte, 0 where the kind is absent. Any Report
// ID item makes the device numbered. Reads nothing past the end of the bytes.
std::expected<ReportLengths, DescriptorError> ParseReportDescriptor(std::span<const std::uint8_t> bytes);

}  // namespace ovrin
