// SPDX-License-Identifier: MIT
// A reader is a composite device: a keyboard interface and a configuration interface with the
// same vendor and product. hidapi lists one entry per collection; the search and the listing
// pass over the keyboard and pointer collections and try each path once.
#include <gtest/gtest.h>

#include <algorithm>

#include "CompositeDescriptors.h"
#include "FakeHidapi.h"
#include "reader/Interfaces.h"
#include "reader/ReaderLink.h"
#include "reader/hid/HidapiTransport.h"

namespace ovrin {
namespace {

using namespace testing;
using Roles = std::vector<std::string>;
using Paths = std::vector<std::string>;

// Records only the detail lines, which the search test looks through for a path; status texts and
// message boxes are dropped.
class Host final : public ReaderHost {
public:
    Language CurrentLanguage() const override { return Language::English; }
    void SetStatus(const std::string&) override {}
    void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
    void ShowDetail(const std::string& detail) override { details.push_back(detail); }
    std::vector<std::string> details;
};

TEST(HidapiUsagePairs, OnePerCollectionWithAUsageAsHidapiListsThem)
{
    using Pairs = std::vector<std::pair<std::uint16_t, std::uint16_t>>;
    EXPECT_EQ(HidapiUsagePairs(VendorDescriptor()), (Pairs{{0xFF00, 0x01}}));
    EXPECT_EQ(HidapiUsagePairs(KeyboardDescriptor()), (Pairs{{0x01, 0x06}}));
    // Two collections, each with its own usage, give two pairs from one descriptor, so a mouse
    // node is listed twice under one path. PointerFirst expects two "pointer" roles for this
    // reason.
    EXPECT_EQ(HidapiUsagePairs(MouseDescriptor()), (Pairs{{0x01, 0x02}, {0x01, 0x01}}));
    EXPECT_EQ(HidapiUsagePairs(KeypadDescriptor()), (Pairs{{0x01, 0x07}}));
    EXPECT_EQ(HidapiUsagePairs(PointerDescriptor()), (Pairs{{0x01, 0x01}}));
    EXPECT_EQ(HidapiUsagePairs(KeyboardAndVendorDescriptor()), (Pairs{{0x01, 0x06}, {0xFF00, 0x01}}));
    // Even an empty descriptor gives one pair, because HidapiUsagePairs adds 0:0 when its walk
    // finds nothing.
    EXPECT_EQ(HidapiUsagePairs({}), (Pairs{{0, 0}}));
}

// One row feeds both parameterised tests. The nodes are listed in the order given; roles is
// compared by the listing test, outcome and writtenTo serve the search test, and opened is checked
// by both, since searching and listing must open the same paths.
struct CompositeCase {
    const char* name;
    std::vector<FakeDevice> nodes;
    Roles roles;   // of each listed entry, in order; "*" marks the selected one
    Paths opened;  // by the search, in order
    Outcome outcome;
    std::string writtenTo;  // the only path written to; empty: nothing written
};

// Named in test listings and failures by its case name, not by its bytes.
void PrintTo(const CompositeCase& c, std::ostream* out)
{
    *out << c.name;
}

// These two strings have to stand above kCases: objects in one source file are initialised in
// order of definition, and the table copies them while it is built.
const std::string kVendor = "/dev/hidraw2";
const std::string kKeyboard = "/dev/hidraw1";

// Changes its own copy and returns it, so it can wrap an Interface call inside the table. The node
// is still listed; only openPath fails, with errno at EACCES.
FakeDevice Denied(FakeDevice device)
{
    device.openErrno = EACCES;
    return device;
}

// A row has one role for each collection, not for each node: OneNodeWithTwoCollections has one
// node, two roles and one opened path. A denied path still appears in opened, because the fake
// records a path before it decides whether the open succeeds.
const std::vector<CompositeCase> kCases = {
    {"KeyboardFirst",
     {Interface(kKeyboard, 0, KeyboardDescriptor()), Interface(kVendor, 1, VendorDescriptor())},
     {"keyboard", "configuration*"},
     {kVendor},
     Outcome::Done,
     kVendor},
    {"KeyboardWithoutOutputReportFirst",
     {Interface(kKeyboard, 0, KeyboardWithoutOutputDescriptor()), Interface(kVendor, 1, VendorDescriptor())},
     {"keyboard", "configuration*"},
     {kVendor},
     Outcome::Done,
     kVendor},
    {"VendorFirst",
     {Interface(kVendor, 1, VendorDescriptor()), Interface(kKeyboard, 0, KeyboardDescriptor())},
     {"configuration*", "keyboard"},
     {kVendor},
     Outcome::Done,
     kVendor},
    {"OneNodeWithTwoCollections",
     {Interface(kVendor, 0, KeyboardAndVendorDescriptor())},
     {"keyboard", "configuration*"},
     {kVendor},
     Outcome::TransferFailed,
     kVendor},
    {"PointerFirst",
     {Interface("/dev/hidraw0", 2, MouseDescriptor()), Interface(kVendor, 1, VendorDescriptor())},
     {"pointer", "pointer", "configuration*"},
     {kVendor},
     Outcome::Done,
     kVendor},
    // Every Generic Desktop collection the search passes over, each listed first on its own.
    {"KeypadFirst",
     {Interface(kKeyboard, 0, KeypadDescriptor()), Interface(kVendor, 1, VendorDescriptor())},
     {"keyboard", "configuration*"},
     {kVendor},
     Outcome::Done,
     kVendor},
    {"ApplicationPointerFirst",
     {Interface("/dev/hidraw0", 2, PointerDescriptor()), Interface(kVendor, 1, VendorDescriptor())},
     {"pointer", "configuration*"},
     {kVendor},
     Outcome::Done,
     kVendor},
    {"ConfigurationInterfaceDenied",
     {Interface(kKeyboard, 0, KeyboardDescriptor()), Denied(Interface(kVendor, 1, VendorDescriptor()))},
     {"keyboard", "denied"},
     {kVendor},
     Outcome::AccessDenied,
     ""},
    {"OnlyTheKeyboard", {Interface(kKeyboard, 0, KeyboardDescriptor())}, {"keyboard"}, {}, Outcome::NotFound, ""},
    {"TwoVendorCollectionsOnADeniedNodeAreTriedOnce",
     {Denied(Interface(kVendor, 1, {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x09, 0x02, 0xA1, 0x00, 0x75,
                                    0x08, 0x95, 0x40, 0x09, 0x01, 0x81, 0x02, 0x91, 0x02, 0xC0, 0xC0}))},
     {"denied", "denied"},
     {kVendor},
     Outcome::AccessDenied,
     ""},
};

class CompositeReader : public ::testing::TestWithParam<CompositeCase> {
protected:
    void SetUp() override
    {
        // The keyboard answers writes too, so a write to the wrong interface would not show up as
        // a missing reply; the check of the opened paths has to catch it. AddDevice comes first
        // because ReplyToWrites looks the node up by its path.
        for (const FakeDevice& node : GetParam().nodes) {
            fake.AddDevice(node);
            // hidraw gives the reply without its ID byte on an unnumbered node.
            fake.ReplyToWrites(node.path, {0x02, 0x05, 'V', '1', 0x03});
        }
    }
    FakeHidapi fake;
};

TEST_P(CompositeReader, FindTakesTheConfigurationInterfaceAndNeverWritesToTheKeyboard)
{
    HidapiTransport transport(fake.Calls());
    Host host;
    ReaderLinkOptions options;
    options.sleep = [](std::chrono::milliseconds) {};
    ReaderLink link(transport, host, options);
    EXPECT_EQ(link.Find(FormatSettings::Factory()), GetParam().outcome);
    EXPECT_EQ(fake.OpenedPaths(), GetParam().opened);
    const auto writes = fake.Writes();
    // A search that reaches a reader sends exactly one report, even when the transfer then fails;
    // a refused or missing reader gets none.
    EXPECT_EQ(writes.size(), GetParam().writtenTo.empty() ? 0U : 1U);
    // What was passed over before the reader, or refused, is told as a detail naming its path.
    if (!GetParam().roles.front().ends_with("*")) {
        // The first role lacks the star when something is listed ahead of the selected entry or
        // nothing is selected. KeyboardFirst starts with "keyboard", so the first detail must name
        // /dev/hidraw1; VendorFirst starts with "configuration*" and skips this. The ASSERT ends
        // the test before front() is called on an empty vector.
        ASSERT_FALSE(host.details.empty());
        EXPECT_NE(host.details.front().find(GetParam().nodes.front().path), std::string::npos) << host.details.front();
    }
}

TEST_P(CompositeReader, ListingGivesEachEntryItsRoleOpeningEachPathOnce)
{
    HidapiTransport transport(fake.Calls());
    const auto list = transport.Enumerate(kReaderVendorId, kReaderProductId);
    ASSERT_TRUE(list);
    const auto reports = ClassifyInterfaces(transport, *list);
    Roles roles;
    for (const InterfaceReport& report : reports) {
        roles.push_back(std::string(RoleName(report.role)) + (report.selected ? "*" : ""));
    }
    EXPECT_EQ(roles, GetParam().roles);
    EXPECT_EQ(fake.OpenedPaths(), GetParam().opened);
    EXPECT_TRUE(fake.Writes().empty());
    // The transport and the reports are still alive here, so the handles opened for the listing
    // must be closed without waiting for their destructors.
    EXPECT_TRUE(fake.WaitForIdle());
}

INSTANTIATE_TEST_SUITE_P(Cases, CompositeReader, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompositeReaderListing, CarriesInterfaceUsageStringsAndLengths)
{
    FakeHidapi fake;
    FakeDevice keyboard = Interface(kKeyboard, 0, KeyboardDescriptor());
    keyboard.product = L"Magnetic Card Reader";
    keyboard.serial = L"A1";
    fake.AddDevice(keyboard);
    fake.AddDevice(Interface(kVendor, 1, VendorDescriptor()));
    HidapiTransport transport(fake.Calls());
    const auto list = transport.Enumerate(kReaderVendorId, kReaderProductId);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2U);
    EXPECT_EQ((*list)[0].interfaceNumber, 0);
    EXPECT_EQ((*list)[0].usagePage, 0x01);
    EXPECT_EQ((*list)[0].usage, 0x06);
    EXPECT_EQ((*list)[0].product, "Magnetic Card Reader");
    EXPECT_EQ((*list)[0].manufacturer, "Ovrin");
    EXPECT_EQ((*list)[0].serial, "A1");
    EXPECT_EQ((*list)[1].interfaceNumber, 1);
    EXPECT_EQ((*list)[1].usagePage, 0xFF00);

    const auto reports = ClassifyInterfaces(transport, *list);
    // The keyboard has lengths too, although the listing does not open it, as KeyboardFirst shows
    // with the same descriptors. UsePlatformLengths was not called, so the fake offers descriptors
    // and no lengths call.
    ASSERT_TRUE(reports[0].lengths);
    EXPECT_EQ(reports[0].lengths->input, 9U);
    EXPECT_EQ(reports[0].lengths->output, 2U);
    ASSERT_TRUE(reports[1].lengths);
    EXPECT_EQ(reports[1].lengths->output, 65U);
}

}  // namespace
}  // namespace ovrin
