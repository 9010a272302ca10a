// SPDX-License-Identifier: MIT
// A reader on the hidapi backend that goes wrong in every way the platform lets it, through the
// test double of the hidapi calls: what the reader link shows (texts and boxes, in order), what
// ovrin-config prints and exits with, and that no read waits longer than its limit.
#include <gtest/gtest.h>

#include <algorithm>

#include "Faces.h"
#include "FaultCases.h"
#include "FaultyReader.h"
#include "reader/Protocol.h"

namespace ovrin::faults {
namespace {

class HidapiFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(HidapiFault, TheLinkShowsEachTextInOrderAndWaitsNoLongerThanItsLimit)
{
    const FaultCase& c = GetParam();
    FaultyReader reader(c.script);
    const auto transport = reader.Transport();
    Texts expected = c.version;
    expected.insert(expected.end(), c.set.begin(), c.set.end());
    EXPECT_EQ(RunLink(*transport, true), expected);
    EXPECT_LE(reader.LongestReadWait(), kLimit);
}

TEST_P(HidapiFault, OvrinConfigPrintsTheSameTextsAndExitsWithTheirStatus)
{
    const FaultCase& c = GetParam();
    {
        FaultyReader reader(c.script);
        const CliRun run = RunConfig({"version"}, [&] { return reader.Transport(); });
        EXPECT_EQ(run.exitStatus, c.versionExit);
        EXPECT_EQ(run.out, c.versionOut);
        EXPECT_EQ(run.err, ErrLines(c.version));
        EXPECT_LE(reader.LongestReadWait(), kLimit);
    }
    {
        FaultyReader reader(c.script);
        const CliRun run = RunConfig({"default"}, [&] { return reader.Transport(); });
        EXPECT_EQ(run.exitStatus, c.setExit);
        // Without a reader ovrin-config stops after the search.
        Texts shown = c.version;
        if (c.versionExit != 3) shown.insert(shown.end(), c.set.begin(), c.set.end());
        EXPECT_EQ(run.err, ErrLines(shown));
        EXPECT_EQ(run.out, c.setOut);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, HidapiFault, ::testing::ValuesIn(FaultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// The write that never finished still had its report when the platform let it go: nothing of it
// was freed or overwritten while the command moved on.
TEST(HidapiStuckWrite, KeepsItsReportUntilThePlatformIsDone)
{
    ReaderScript script;
    script.writeMode = testing::WriteMode::Block;
    FaultyReader reader(script);
    const auto transport = reader.Transport();
    EXPECT_EQ(RunLink(*transport, false), kVersionWriteFailed);

    // The link is gone; the write still holds the handle, which closes once the write returns.
    EXPECT_EQ(reader.Fake().CloseCount(), 0);
    reader.Fake().ReleaseWrites();
    ASSERT_TRUE(reader.Fake().WaitForCloses(1));
    Bytes query(65, 0x00);
    std::copy_n(Bytes{0x00, kFrameStart, kCommandVersion, kFrameEnd}.begin(), 4, query.begin());
    ASSERT_EQ(reader.Fake().Writes().size(), 1U);
    EXPECT_EQ(reader.Fake().Writes().front(), query);
}

// The version text in bytes that are not code page 936: ovrin-config prints U+FFFD for each bad
// byte, as the window shows it, and its JSON stays well-formed.
TEST(HidapiVersionText, BytesThatAreNotCodePage936PrintAsReplacementCharacters)
{
    ReaderScript script;
    script.replies = [](std::span<const std::uint8_t>, int) {
        Bytes reply = {kFrameStart, kCommandVersion, 'V', 0x81, 0x20, 0xFF, 0xD6, 0xD0, 0xFE, '1', kFrameEnd};
        reply.resize(64, 0x00);
        return std::vector<Bytes>{reply};
    };
    FaultyReader reader(script);
    const CliRun plain = RunConfig({"version"}, [&] { return reader.Transport(); });
    EXPECT_EQ(plain.exitStatus, 0);
    EXPECT_EQ(plain.out, "V\xEF\xBF\xBD \xEF\xBF\xBD\xE4\xB8\xAD\xEF\xBF\xBD" "1\n");
    const CliRun json = RunConfig({"--json", "version"}, [&] { return reader.Transport(); });
    EXPECT_EQ(json.exitStatus, 0);
    EXPECT_EQ(json.out, "{\"version\":\"V\xEF\xBF\xBD \xEF\xBF\xBD\xE4\xB8\xAD\xEF\xBF\xBD" "1\"}\n");
}

}  // namespace
}  // namespace ovrin::faults
