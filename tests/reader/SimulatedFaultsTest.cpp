// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "reader/SimulatedReader.h"

namespace ovrin {
namespace {

TEST(ParseSimulatedFaults, EmptyIsHealthy)
{
    const auto faults = ParseSimulatedFaults("");
    ASSERT_TRUE(faults);
    EXPECT_EQ(*faults, SimulatedFaults{});
    EXPECT_EQ(faults->versionText, "SIM-V1.2");
    EXPECT_EQ(faults->inputLength, 65U);
    EXPECT_EQ(faults->outputLength, 65U);
}

TEST(ParseSimulatedFaults, EveryFault)
{
    const auto faults = ParseSimulatedFaults(
        "absent,denied,refuse,no-verdict,write-timeout,read-timeout,unplug,composite,version=V9 beta,out-len=8,in-len=2000");
    ASSERT_TRUE(faults) << faults.error();
    EXPECT_TRUE(faults->absent);
    EXPECT_TRUE(faults->denied);
    EXPECT_TRUE(faults->refuse);
    EXPECT_TRUE(faults->noVerdict);
    EXPECT_TRUE(faults->writeTimeout);
    EXPECT_TRUE(faults->readTimeout);
    EXPECT_TRUE(faults->unplug);
    EXPECT_TRUE(faults->composite);
    EXPECT_EQ(faults->versionText, "V9 beta");
    EXPECT_EQ(faults->outputLength, 8U);
    EXPECT_EQ(faults->inputLength, 2000U);
}

TEST(ParseSimulatedFaults, EmptyVersionAndZeroLengthsAreFaultsToo)
{
    const auto faults = ParseSimulatedFaults("version=,out-len=0");
    ASSERT_TRUE(faults) << faults.error();
    EXPECT_EQ(faults->versionText, "");
    EXPECT_EQ(faults->outputLength, 0U);
}

TEST(ParseSimulatedFaults, BadListsNameTheProblem)
{
    const std::pair<const char*, const char*> cases[] = {
        {"bogus", "unknown simulated fault \"bogus\""},
        {"absent,,refuse", "empty simulated fault"},
        {"absent,", "empty simulated fault"},
        {"refuse=1", "unknown simulated fault \"refuse=1\""},
        {"out-len=", "out-len="},
        {"out-len=-1", "out-len=-1"},
        {"in-len=12x", "in-len=12x"},
        {"in-len=65536", "from 0 to 65535"},
        {"Absent", "unknown simulated fault \"Absent\""},
    };
    for (const auto& [list, message] : cases) {
        const auto faults = ParseSimulatedFaults(list);
        ASSERT_FALSE(faults) << list;
        EXPECT_NE(faults.error().find(message), std::string::npos) << list << ": " << faults.error();
    }
}

}  // namespace
}  // namespace ovrin
