#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "reader/hid/HexText.h"

namespace ovrin::testing {

// The suite's own data folder, tests/data: OVRIN_TEST_DATA when set, else the one built in.
inline std::filesystem::path TestData()
{
    const char* dir = std::getenv("OVRIN_TEST_DATA");
    if (dir != nullptr && *dir != '\0') return dir;
#ifdef OVRIN_TEST_DATA_DIR
    return OVRIN_TEST_DATA_DIR;
#else
    ADD_FAILURE() << "OVRIN_TEST_DATA is not set";
    return {};
#endif
}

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
