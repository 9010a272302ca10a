// SPDX-License-Identifier: MIT
#include "reader/hid/SysfsDescriptor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ovrin {
namespace {

namespace fs = std::filesystem;

// Builds small fake sysfs trees under the temp directory and checks that ReadSysfsReportDescriptor
// turns a /dev path into that node's descriptor bytes or an error. Each test works in its own
// root, named from gtest's seed and the test name, and the root is deleted both before and after,
// so leftovers of a crashed run cannot change a result. A test has to call Write before it reads,
// since the fixture creates no nodes itself.
class SysfsDescriptor : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() /
                 ("ovrin-sysfs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    void Write(const std::string& node, const std::vector<std::uint8_t>& bytes)
    {
        const fs::path dir = m_root / node / "device";
        fs::create_directories(dir);
        std::ofstream(dir / "report_descriptor", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path m_root;
};

TEST_F(SysfsDescriptor, ReadsTheNodesDescriptor)
{
    Write("hidraw3", {0x05, 0x01, 0x09, 0x06});
    const auto bytes = ReadSysfsReportDescriptor("/dev/hidraw3", m_root.string());
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{0x05, 0x01, 0x09, 0x06}));
}

TEST_F(SysfsDescriptor, RefusesPathsThatAreNoHidrawNode)
{
    Write("hidraw3", {0x05, 0x01});
    for (const char* path : {"1-2:1.0", "/dev/hidraw", "/dev/hidraw3x", "/dev/../hidraw3/..", "sim:0"}) {
        EXPECT_FALSE(ReadSysfsReportDescriptor(path, m_root.string())) << path;
    }
}

TEST_F(SysfsDescriptor, MissingOrOversizedDescriptorIsAnError)
{
    EXPECT_FALSE(ReadSysfsReportDescriptor("/dev/hidraw7", m_root.string()));

    // The limit is inclusive: a descriptor of exactly kMaxDescriptorBytes is read, one byte more
    // is an error.
    Write("hidraw8", std::vector<std::uint8_t>(kMaxDescriptorBytes, 0x00));
    EXPECT_TRUE(ReadSysfsReportDescriptor("/dev/hidraw8", m_root.string()));
    Write("hidraw9", std::vector<std::uint8_t>(kMaxDescriptorBytes + 1, 0x00));
    EXPECT_FALSE(ReadSysfsReportDescriptor("/dev/hidraw9", m_root.string()));
}

}  // namespace
}  // namespace ovrin
