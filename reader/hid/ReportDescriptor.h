// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "reader/HidTransport.h"
#include "reader/Interfaces.h"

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

// The collections a hidraw node is listed with, read from its report descriptor the way hidapi's
// hidraw backend lists them, which is what the search classifies on Linux: a pair for every
// Collection item with a Usage in scope (nested ones too), or the first Usage when there is no
// collection, and one 0:0 entry when there is none at all. Bytes past the end read as 0.
std::vector<CollectionUsage> ListedCollections(std::span<const std::uint8_t> bytes);

}  // namespace ovrin
