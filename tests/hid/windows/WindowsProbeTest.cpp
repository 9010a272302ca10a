// SPDX-License-Identifier: MIT
// doctor on Windows with a stand-in for the platform's calls: each refused shared open is named
// by its cause, and a reader that is missing or has no configuration collection is told apart.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>

#include <cerrno>
#include <map>

#include "CompositeDescriptors.h"
#include "FakeHidapi.h"
#include "reader/hid/HidapiTransport.h"
#include "reader/hid/windows/WindowsErrors.h"
#include "reader/hid/windows/WindowsProbe.h"

namespace ovrin {
namespace {

using namespace testing;

// The paths differ in their mi_ part, 00 and 01, matching the interface numbers given to the fakes
// below. The openShared stub picks its answer by path, so the two must stay distinct.
const std::string kKeyboard = R"(\\?\hid#vid_5131&pid_2007&mi_00#7&1&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})";
const std::string kVendor = R"(\\?\hid#vid_5131&pid_2007&mi_01#7&2&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})";

// One row describes a machine: which of the two collections exist, what opening the vendor one
// returns, and what the doctor must conclude. Without a vendor collection vendorError has no
// effect, so such rows carry ERROR_SUCCESS.
struct ProbeCase {
    const char* name;
    bool keyboard;
    bool vendor;
    unsigned long vendorError;  // what CreateFile says for the configuration collection
    // Compared as a whole list, so an extra, missing or reordered problem fails the case.
    std::vector<Problem> problems;
    DoctorVerdict verdict;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ProbeCase.
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }


const std::vector<ProbeCase> kCases = {
    {"NoReader", false, false, ERROR_SUCCESS, {Problem::NoReader}, DoctorVerdict::Absent},
    {"ConfigurationCollectionMissing", true, false, ERROR_SUCCESS, {Problem::NoConfiguration}, DoctorVerdict::Unusable},
    {"HeldByAnotherProgram", true, true, ERROR_SHARING_VIOLATION, {Problem::HeldByAnotherProgram},
     DoctorVerdict::Unusable},
    {"AccessDenied", true, true, ERROR_ACCESS_DENIED, {Problem::AccessDeniedByWindows}, DoctorVerdict::Unusable},
    {"NotWorking", true, true, ERROR_GEN_FAILURE, {Problem::NotWorking}, DoctorVerdict::Unusable},
    {"Usable", true, true, ERROR_SUCCESS, {}, DoctorVerdict::Usable},
};

class WindowsDoctor : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(WindowsDoctor, NamesWhyTheConfigurationCollectionCannotBeOpened)
{
    FakeHidapi fake;
    fake.UsePlatformLengths();
    if (GetParam().keyboard) {
        FakeDevice keyboard = Interface(kKeyboard, 0, KeyboardDescriptor());
        keyboard.platformLengths = ReportLengths{9, 2, 0, false};
        fake.AddDevice(keyboard);
    }
    if (GetParam().vendor) {
        FakeDevice vendor = Interface(kVendor, 1, VendorDescriptor());
        vendor.platformLengths = ReportLengths{65, 65, 0, false};
        // The same refusal is fed in twice: here as an errno through the fake hidapi, and below as
        // the raw Windows error through openShared, so both routes tell one story. Success skips
        // the translation and leaves 0.
        vendor.openErrno = GetParam().vendorError == ERROR_SUCCESS ? 0 : ErrnoFromWindowsError(GetParam().vendorError);
        fake.AddDevice(vendor);
    }
    WindowsProbeCalls calls;
    std::vector<std::string> asked;
    // Any path but the vendor one opens, so a refusal can only come from the configuration
    // collection.
    calls.openShared = [&](const std::string& path) {
        asked.push_back(path);
        return path == kVendor ? GetParam().vendorError : static_cast<unsigned long>(ERROR_SUCCESS);
    };
    // Puts the error in decimal, so a sharing violation reads "CreateFile: (32)" and the note
    // check below shows which error reached the text.
    calls.errorText = [](unsigned long error) { return "CreateFile: (" + std::to_string(error) + ")"; };
    // A fixed name keeps the result independent of the account running the tests.
    calls.userName = [] { return std::string("till"); };
    WindowsProbe probe(calls);
    HidapiTransport transport(fake.Calls());

    const DoctorReport report = RunDoctor(transport, probe);
    EXPECT_TRUE(report.windows);
    EXPECT_EQ(report.user, "till");
    EXPECT_EQ(report.verdict, GetParam().verdict);
    std::vector<Problem> problems;
    for (const Finding& finding : report.problems) problems.push_back(finding.problem);
    EXPECT_EQ(problems, GetParam().problems);
    // Diagnosis must send nothing to the reader.
    EXPECT_TRUE(fake.Writes().empty());
    for (const DoctorNode& node : report.nodes) {
        EXPECT_TRUE(node.facts.known);
        if (node.path == kVendor && GetParam().vendorError != ERROR_SUCCESS) {
            EXPECT_NE(node.facts.accessError, 0);
            EXPECT_EQ(node.facts.note, "CreateFile: (" + std::to_string(GetParam().vendorError) + ")");
        }
    }
}

// The case name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, WindowsDoctor, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the mapping alone, including a disconnected device, which no case above covers. Success
// and a missing path both yield no cause.
TEST(WindowsRefusal, EachErrorItsCause)
{
    EXPECT_EQ(RefusalOf(ERROR_SHARING_VIOLATION), Problem::HeldByAnotherProgram);
    EXPECT_EQ(RefusalOf(ERROR_ACCESS_DENIED), Problem::AccessDeniedByWindows);
    EXPECT_EQ(RefusalOf(ERROR_GEN_FAILURE), Problem::NotWorking);
    EXPECT_EQ(RefusalOf(ERROR_DEVICE_NOT_CONNECTED), Problem::NotWorking);
    EXPECT_EQ(RefusalOf(ERROR_SUCCESS), std::nullopt);
    EXPECT_EQ(RefusalOf(ERROR_FILE_NOT_FOUND), std::nullopt);
}

}  // namespace
}  // namespace ovrin
