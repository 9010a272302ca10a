// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "reader/hid/HexText.h"

namespace ovrin::testing {

// The suites' own data folder, tests/data, built in by the test tree.
inline std::filesystem::path TestData() { return OVRIN_TEST_DATA_DIR; }

inline std::filesystem::path DescriptorDir() { return TestData() / "hid-descriptors"; }

// A fixture's descriptor bytes; fails the test when the file is missing or not hex.
inline std::vector<std::uint8_t> LoadDescriptor(const std::string& name)
{
    const auto file = DescriptorDir() / (name + ".hex");
    std::ifstream in(file);
    if (!in) {
        ADD_FAILURE() << "missing fixture " << file;
        return {};
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto bytes = ParseHexText(text);
    if (!bytes) {
        ADD_FAILURE() << file << ": " << bytes.error();
        return {};
    }
    return *bytes;
}

}  // namespace ovrin::testing
