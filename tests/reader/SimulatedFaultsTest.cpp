// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "reader/SimulatedReader.h"

namespace ovrin {
namespace {

// Checks how a comma-separated fault list is parsed and how a SimulatedTransport built from it
// behaves. Parsing yields either a set of faults or an error message, so the tests establish which
// one they have before reading it. The transport tests cover several readers with faults of their
// own, and readers that come and go, where the clock is the number of enumerations and not time.
// The last tests hold the table of fault names, its printed list and the parser's messages to one
// another.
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
    // Faults that would hide each other on a real search, such as absent and denied, are accepted
    // together: the parser records what is listed and does not judge combinations.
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
    // Zero is a valid length; the range for in-len in the error below also starts at 0.
    const auto faults = ParseSimulatedFaults("version=,out-len=0");
    ASSERT_TRUE(faults) << faults.error();
    EXPECT_EQ(faults->versionText, "");
    EXPECT_EQ(faults->outputLength, 0U);
}

TEST(ParseSimulatedFaults, BadListsNameTheProblem)
{
    // The second string need only occur somewhere in the error, so a row gives just the part that
    // matters. Limits are tried one step outside: 65536 for a length, 0 and 65 for the number of
    // readers. Readers count from 0, so a single reader is sim:0 and refuse@1 already names one
    // too many.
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
        {"readers=0", "from 1 to 64"},
        {"readers=65", "from 1 to 64"},
        {"plug=x", "plug=x"},
        {"refuse@", "after @ comes the number of a reader"},
        {"refuse@-1", "after @ comes the number of a reader"},
        {"refuse@1", "there is no sim:1 among 1 reader"},
        {"readers=3,refuse@3", "there is no sim:3 among 3 readers"},
        {"readers=2,bogus@1", "unknown simulated fault \"bogus@1\""},
        {"readers=2,version@1", "unknown simulated fault \"version@1\""},
        {"readers=2,out-len@1=x", "out-len=x"},
        {"readers=2,readers@1=2", "readers is for all readers, not for one"},
    };
    for (const auto& [list, message] : cases) {
        const auto faults = ParseSimulatedFaults(list);
        ASSERT_FALSE(faults) << list;
        EXPECT_NE(faults.error().find(message), std::string::npos) << list << ": " << faults.error();
    }
}

// readers=N lists N readers; a fault with @N is that reader's alone, whichever order they come in.
TEST(SimulatedReaders, SeveralReadersEachWithTheirOwnFaults)
{
    const auto faults = ParseSimulatedFaults("refuse@2,readers=3,version@1=V9,composite@1,denied@0,in-len=64");
    ASSERT_TRUE(faults) << faults.error();
    EXPECT_EQ(faults->readers, 3U);
    // The four entries with an @ count: refuse@2, version@1, composite@1 and denied@0. readers=3
    // and in-len=64 apply to all and are not among them.
    EXPECT_EQ(faults->aimed.size(), 4U);
    // refuse@2 stands before readers=3 in the list, so the reader number can be checked only once
    // the whole list has been read.
    EXPECT_TRUE(FaultsOfReader(*faults, 2).refuse);
    EXPECT_FALSE(FaultsOfReader(*faults, 1).refuse);
    EXPECT_EQ(FaultsOfReader(*faults, 1).versionText, "V9");
    EXPECT_EQ(FaultsOfReader(*faults, 0).versionText, "SIM-V1.2");
    EXPECT_EQ(FaultsOfReader(*faults, 2).inputLength, 64U);  // a common fault is every reader's

    SimulatedTransport transport(*faults);
    ASSERT_EQ(transport.ReaderCount(), 3U);
    const auto list = transport.Enumerate(kReaderVendorId, kReaderProductId);
    ASSERT_TRUE(list);
    std::vector<std::string> paths;
    for (const HidDeviceInfo& device : *list) paths.push_back(device.path + " " + device.serial);
    // Only reader 1 is composite, so only it has a keyboard entry, placed ahead of its own and
    // sharing its serial. The serial is SIM followed by 1000 plus the reader's number.
    EXPECT_EQ(paths, (std::vector<std::string>{"sim:0 SIM1000", "sim:1:keyboard SIM1001", "sim:1 SIM1001",
                                               "sim:2 SIM1002"}));
    const auto denied = transport.Open("sim:0");
    ASSERT_FALSE(denied);
    EXPECT_EQ(denied.error().kind, OpenFailure::PermissionDenied);
    EXPECT_TRUE(transport.Open("sim:1"));
    EXPECT_TRUE(transport.Open("sim:1:keyboard"));
    EXPECT_TRUE(transport.Open("sim:2"));
    EXPECT_FALSE(transport.Open("sim:3"));
    // Stays at 1 although sim:1:keyboard was opened too: opening a keyboard does not count. For
    // reader 0 the denied attempt does not count either.
    EXPECT_EQ(transport.OpenCount(1), 1);
    EXPECT_EQ(transport.OpenCount(0), 0);
}

// plug=N: a gap, then reader 0 for a stay of enumerations, a gap, reader 1, … and then nothing.
TEST(SimulatedReaders, PluggedOneAfterAnotherOnTheDeviceList)
{
    const auto faults = ParseSimulatedFaults("plug=2");
    ASSERT_TRUE(faults) << faults.error();
    SimulatedTransport transport(*faults);
    std::string seen;
    std::unique_ptr<HidDevice> first;
    // Covers one gap and one stay for each of the two readers, then two more enumerations to see
    // that the list stays empty. By the expected string that is 2 * (1 + 4) + 2 = 12 rounds.
    for (int i = 0; i < 2 * static_cast<int>(kPlugGapEnumerations + kPlugStayEnumerations) + 2; ++i) {
        const auto list = transport.Enumerate(kReaderVendorId, kReaderProductId);
        ASSERT_TRUE(list);
        ASSERT_LE(list->size(), 1U);
        // Drops the four characters of "sim:" and leaves the reader's number, so each round adds
        // one character.
        seen += list->empty() ? "-" : list->front().path.substr(4);
        // Opens only the first reader seen and keeps its device past the stay, for the write after
        // the loop.
        if (!list->empty() && !first) {
            auto opened = transport.Open(list->front().path);
            ASSERT_TRUE(opened);
            first = std::move(*opened);
        }
    }
    EXPECT_EQ(seen, "-0000-1111--");
    // The first reader left while open: its device fails as an unplugged one does.
    const std::vector<std::uint8_t> report(kSimulatedReportLength, 0);
    EXPECT_EQ(first->Write(report, std::chrono::milliseconds(10)).status, IoStatus::Failed);
    EXPECT_FALSE(transport.Open("sim:0"));
}

TEST(SimulatedFaultNames, ListedInTheTablesOrderWithTheirValues)
{
    EXPECT_EQ(SimulatedFaultList(), "absent, denied, refuse, no-verdict, write-timeout, read-timeout, unplug, composite, "
                                    "version=TEXT, out-len=N, in-len=N, swipe=FAULT, readers=N, plug=N");
    EXPECT_EQ(SimulatedFaultList("as: "),
              "absent, denied, refuse, no-verdict, write-timeout, read-timeout, unplug, composite, version=TEXT, "
              "out-len=N, in-len=N, swipe=FAULT (as: " + std::string(kSwipeFaultNames) + "), readers=N, plug=N");
}

// Each name of the table parses as what it is, and the errors name the faults as the table has them.
TEST(SimulatedFaultNames, EachNameIsASwitchOrTakesAValue)
{
    const std::string known = "(known: " + SimulatedFaultList() + ")";
    // Written out by hand, unlike the list above it, so it has to be edited when a fault that
    // takes a value is added.
    const std::string takingValues = "(only version, out-len, in-len, swipe, readers and plug take a value)";
    for (const SimulatedFaultName& fault : SimulatedFaultNames()) {
        const std::string name(fault.name);
        SCOPED_TRACE(name);
        const auto bare = ParseSimulatedFaults(name);
        const auto valued = ParseSimulatedFaults(name + "=1");
        // An empty value in the table marks a switch: its bare name must parse and change
        // something, and the form with =1 must be refused. Names that take a value are refused
        // when bare.
        if (fault.value.empty()) {
            ASSERT_TRUE(bare) << bare.error();
            EXPECT_NE(*bare, SimulatedFaults{});
            ASSERT_FALSE(valued);
            EXPECT_EQ(valued.error(), "unknown simulated fault \"" + name + "=1\" " + takingValues);
        } else {
            ASSERT_FALSE(bare);
            EXPECT_EQ(bare.error(), "unknown simulated fault \"" + name + "\" " + known);
            // 8 suits every name without fixed choices: it is a valid version text and length, and
            // lies within the 1 to 64 allowed for readers. The =1 from above would not do, since
            // readers=1 is the default and the check for a difference would fail.
            const auto typical = ParseSimulatedFaults(name + "=" + (fault.choices.empty() ? "8" : "caps"));
            ASSERT_TRUE(typical) << typical.error();
            EXPECT_NE(*typical, SimulatedFaults{});
        }
    }
}

}  // namespace
}  // namespace ovrin
