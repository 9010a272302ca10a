// SPDX-License-Identifier: MIT
#include "reader/hid/ReportDescriptor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "TestData.h"

namespace ovrin {
namespace {

using testing::DescriptorDir;
using testing::LoadDescriptor;
using Bytes = std::vector<std::uint8_t>;

// ---- Real devices, replayed against the lengths Windows reported for them ----

struct WindowsLengths {
    std::size_t input = 0;
    std::size_t output = 0;
    std::size_t feature = 0;
};

std::map<std::string, WindowsLengths> LoadLengthsTable()
{
    std::map<std::string, WindowsLengths> table;
    std::ifstream in(DescriptorDir() / "lengths.tsv");
    if (!in) {
        ADD_FAILURE() << "missing " << DescriptorDir() / "lengths.tsv";
        return table;
    }
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string name, usagePage, usage;
        WindowsLengths lengths;
        fields >> name >> usagePage >> usage >> lengths.input >> lengths.output >> lengths.feature;
        if (!fields) {
            ADD_FAILURE() << "bad line in lengths.tsv: " << line;
            continue;
        }
        table[name] = lengths;
    }
    return table;
}

// One case per device; a fixture that goes missing fails its case by name.
const std::vector<std::string> kRealDevices = {
    "045E_02FF_0005_0001", "046A_0011_0006_0001", "046D_0A37_0001_000C", "046D_B010_0001_000C",
    "046D_B010_0001_FF00", "046D_B010_0002_0001", "046D_B010_0002_FF00", "046D_B010_0006_0001",
    "046D_C077_0002_0001", "046D_C283_0004_0001", "046D_C52F_0001_000C", "046D_C52F_0001_FF00",
    "046D_C52F_0002_0001", "046D_C52F_0002_FF00", "046D_C534_0001_000C", "046D_C534_0001_FF00",
    "046D_C534_0002_0001", "046D_C534_0002_FF00", "046D_C534_0006_0001", "046D_C534_0080_0001",
    "047F_C056_0001_000C", "047F_C056_0003_FFA0", "047F_C056_0005_000B", "1532_00A3_0002_0001",
    "17CC_1130_0000_FF01",
};

class RealDescriptor : public ::testing::TestWithParam<std::string> {};

TEST_P(RealDescriptor, GivesTheLengthsWindowsReported)
{
    const auto table = LoadLengthsTable();
    const auto expected = table.find(GetParam());
    ASSERT_NE(expected, table.end()) << GetParam() << " is not in lengths.tsv";
    const Bytes bytes = LoadDescriptor(GetParam());
    ASSERT_FALSE(bytes.empty());

    const auto lengths = ParseReportDescriptor(bytes);
    ASSERT_TRUE(lengths) << Describe(lengths.error());
    EXPECT_EQ(lengths->input, expected->second.input);
    EXPECT_EQ(lengths->output, expected->second.output);
    EXPECT_EQ(lengths->feature, expected->second.feature);
}

TEST_P(RealDescriptor, EveryCutShortCopyIsRefusedInsideItsBytes)
{
    const Bytes bytes = LoadDescriptor(GetParam());
    ASSERT_FALSE(bytes.empty());
    // Each prefix in its own allocation, so that a read past its end is caught by the sanitizer.
    for (std::size_t length = 1; length < bytes.size(); ++length) {
        const Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        const auto lengths = ParseReportDescriptor(prefix);
        if (!lengths) {
            EXPECT_LE(lengths.error().offset, length) << "prefix of " << length << " bytes";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, RealDescriptor, ::testing::ValuesIn(kRealDevices),
                         [](const auto& info) { return info.param; });

TEST(RealDescriptorFixtures, EveryFileAndEveryLineIsReplayed)
{
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(DescriptorDir())) {
        if (entry.path().extension() == ".hex") files.insert(entry.path().stem().string());
    }
    std::set<std::string> lines;
    for (const auto& [name, lengths] : LoadLengthsTable()) lines.insert(name);
    const std::set<std::string> replayed(kRealDevices.begin(), kRealDevices.end());
    EXPECT_EQ(files, replayed);
    EXPECT_EQ(lines, replayed);
}

// ---- What each item does to the lengths ----

struct LengthsCase {
    const char* name;
    Bytes bytes;
    ReportLengths expected;
};

// Usage Page (Generic Desktop), Usage, Collection (Application) … End Collection around the items.
Bytes Wrapped(Bytes items)
{
    Bytes out = {0x05, 0x01, 0x09, 0x00, 0xA1, 0x01};
    out.insert(out.end(), items.begin(), items.end());
    out.push_back(0xC0);
    return out;
}

const std::vector<LengthsCase> kLengthsCases = {
    {"Empty", {}, {0, 0, 0, false}},
    // The reader itself: 64 bytes in each direction, unnumbered.
    {"ReaderLike", Wrapped({0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0x95, 0x40, 0x91, 0x02}), {65, 65, 0, false}},
    {"BitsRoundUpToBytes", Wrapped({0x75, 0x01, 0x95, 0x03, 0x81, 0x02, 0x75, 0x05, 0x95, 0x01, 0xB1, 0x03}),
     {2, 0, 2, false}},
    {"ItemsOfOneReportAddUp", Wrapped({0x75, 0x08, 0x95, 0x02, 0x81, 0x02, 0x75, 0x04, 0x95, 0x03, 0x81, 0x02}),
     {5, 0, 0, false}},
    // Report 1 has 3 input bytes, report 2 has 10: the longest counts, plus the ID byte.
    {"LongestReportIdWins",
     Wrapped({0x85, 0x01, 0x75, 0x08, 0x95, 0x03, 0x81, 0x02, 0x85, 0x02, 0x95, 0x0A, 0x81, 0x02, 0x85, 0x01,
              0x95, 0x02, 0x81, 0x02}),
     {11, 0, 0, true}},
    {"KindsOfOneIdAreApart", Wrapped({0x85, 0x07, 0x75, 0x08, 0x95, 0x04, 0x81, 0x02, 0x95, 0x06, 0x91, 0x02}),
     {5, 7, 0, true}},
    // Push saves size 8, count 4 and report ID 1; the Pop brings them back for the Output item.
    {"PopRestoresSizeCountAndId",
     Wrapped({0x85, 0x01, 0x75, 0x08, 0x95, 0x04, 0xA4, 0x85, 0x02, 0x75, 0x10, 0x95, 0x08, 0x81, 0x02, 0xB4,
              0x91, 0x02}),
     {17, 5, 0, true}},
    // The long item's data look like a huge Input item; they are skipped.
    {"LongItemIsSkipped",
     Wrapped({0x75, 0x08, 0x95, 0x02, 0xFE, 0x04, 0x10, 0x97, 0xFF, 0xFF, 0x81, 0x81, 0x02}), {3, 0, 0, false}},
    // Report Count in four bytes, and a reserved short item whose one data byte (0x81) is no Input.
    {"FourByteDataAndReservedItems",
     Wrapped({0x75, 0x08, 0x97, 0x10, 0x00, 0x00, 0x00, 0xFD, 0x81, 0x81, 0x02}), {17, 0, 0, false}},
    {"LocalItemsChangeNothing", Wrapped({0x75, 0x08, 0x95, 0x01, 0x19, 0x01, 0x29, 0x05, 0x09, 0x30, 0x81, 0x02}),
     {2, 0, 0, false}},
};

// A log names the case, not its bytes.
void PrintTo(const LengthsCase& c, std::ostream* os) { *os << c.name; }

class DescriptorItems : public ::testing::TestWithParam<LengthsCase> {};

TEST_P(DescriptorItems, GiveTheLengths)
{
    const auto lengths = ParseReportDescriptor(GetParam().bytes);
    ASSERT_TRUE(lengths) << Describe(lengths.error());
    EXPECT_EQ(lengths->input, GetParam().expected.input);
    EXPECT_EQ(lengths->output, GetParam().expected.output);
    EXPECT_EQ(lengths->feature, GetParam().expected.feature);
    EXPECT_EQ(lengths->numbered, GetParam().expected.numbered);
}

INSTANTIATE_TEST_SUITE_P(Cases, DescriptorItems, ::testing::ValuesIn(kLengthsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Malformed descriptors: refused, naming the offset ----

struct MalformedCase {
    const char* name;
    Bytes bytes;
    std::size_t offset;
    const char* reason;  // part of the reason
};

Bytes Pushes(std::size_t count)
{
    Bytes out(count, 0xA4);
    return out;
}

const std::vector<MalformedCase> kMalformedCases = {
    {"OneByteItemWithoutItsByte", {0x05}, 0, "past the end"},
    {"TwoByteItemCutShort", {0x05, 0x01, 0x06, 0x00}, 2, "past the end"},
    {"FourByteItemCutShort", {0x75, 0x08, 0x97, 0x01, 0x02, 0x03}, 2, "past the end"},
    {"LongItemPrefixAlone", {0xFE}, 0, "long item"},
    {"LongItemWithoutItsTag", {0x05, 0x01, 0xFE, 0x02}, 2, "long item"},
    {"LongItemDataCutShort", {0x05, 0x01, 0xFE, 0x05, 0x10, 0xAA, 0xBB}, 2, "long item"},
    {"PopWithoutPush", {0x05, 0x01, 0xB4}, 2, "Pop without Push"},
    {"PopAfterItsPushWasPopped", {0xA4, 0xB4, 0xB4}, 2, "Pop without Push"},
    {"PushTooDeep", Pushes(kMaxGlobalStackDepth + 1), kMaxGlobalStackDepth, "Push"},
    {"ReportIdZero", {0x05, 0x01, 0x85, 0x00}, 2, "Report ID 0"},
    {"ReportIdAbove255", {0x86, 0x00, 0x01}, 0, "Report ID 256"},
    {"EndCollectionWithoutCollection", {0x05, 0x01, 0xC0}, 2, "End Collection without Collection"},
    {"CollectionNeverEnded", {0x05, 0x01, 0xA1, 0x01, 0xA1, 0x00, 0xC0}, 7, "Collection without End Collection"},
    // 2^32 - 1 bytes in one report: refused before anything can overflow.
    {"ReportTooLong", {0x75, 0x08, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02}, 7, "longer than"},
    {"ReportTooLongAcrossItems",
     {0x75, 0x08, 0x96, 0x00, 0x80, 0x81, 0x02, 0x81, 0x02}, 7, "longer than"},
};

// A log names the case, not its bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class MalformedDescriptor : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDescriptor, IsRefusedAtItsOffset)
{
    const auto lengths = ParseReportDescriptor(GetParam().bytes);
    ASSERT_FALSE(lengths);
    EXPECT_EQ(lengths.error().offset, GetParam().offset);
    EXPECT_NE(lengths.error().reason.find(GetParam().reason), std::string::npos) << lengths.error().reason;
    EXPECT_EQ(Describe(lengths.error()).rfind("offset " + std::to_string(GetParam().offset) + ": ", 0), 0U);
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedDescriptor, ::testing::ValuesIn(kMalformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DescriptorLimits, TheLongestReportThePlatformCanNameIsAccepted)
{
    // 65534 data bytes plus the ID byte make 65535, the largest 16-bit length.
    const Bytes bytes = {0x75, 0x08, 0x96, 0xFE, 0xFF, 0x81, 0x02};
    const auto lengths = ParseReportDescriptor(bytes);
    ASSERT_TRUE(lengths) << Describe(lengths.error());
    EXPECT_EQ(lengths->input, kMaxReportBytes);

    const Bytes oneMore = {0x75, 0x08, 0x96, 0xFF, 0xFF, 0x81, 0x02};
    EXPECT_FALSE(ParseReportDescriptor(oneMore));
}

TEST(DescriptorLimits, PushesUpToTheLimitAreAccepted)
{
    Bytes bytes = Pushes(kMaxGlobalStackDepth);
    bytes.insert(bytes.end(), kMaxGlobalStackDepth, 0xB4);
    EXPECT_TRUE(ParseReportDescriptor(bytes));
}

}  // namespace
}  // namespace ovrin
