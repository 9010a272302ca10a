// SPDX-License-Identifier: MIT
// What the hidapi backend does on Windows alone: report lengths from the platform's own call,
// open failures classified from the Windows error, the platform's remedy text. Run under Wine,
// which has no HID devices: the platform calls are exercised on paths that name none.
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "FakeHidapi.h"
#include "LinesHost.h"
#include "reader/Messages.h"
#include "reader/ReaderLink.h"
#include "reader/hid/HidapiTransport.h"
#include "reader/hid/windows/WindowsErrors.h"

namespace ovrin {
namespace {

using testing::FakeDevice;
using testing::FakeHidapi;

const std::string kReaderPath =
    R"(\\?\hid#vid_5131&pid_2007&mi_01#7&2a1f3b&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})";

struct WindowsOpenCase {
    const char* name;
    DWORD error;
    OpenFailure expected;
};

const WindowsOpenCase kWindowsOpenFailures[] = {
    {"AccessDenied", ERROR_ACCESS_DENIED, OpenFailure::PermissionDenied},
    {"HeldByAnotherProgram", ERROR_SHARING_VIOLATION, OpenFailure::PermissionDenied},
    {"NoSuchPath", ERROR_FILE_NOT_FOUND, OpenFailure::Gone},
    {"NoSuchFolder", ERROR_PATH_NOT_FOUND, OpenFailure::Gone},
    {"Unplugged", ERROR_DEVICE_NOT_CONNECTED, OpenFailure::Gone},
    {"DeviceNotFunctioning", ERROR_GEN_FAILURE, OpenFailure::Gone},
    {"BadParameter", ERROR_INVALID_PARAMETER, OpenFailure::Other},
};

// A log names the case, not its bytes.
void PrintTo(const WindowsOpenCase& c, std::ostream* os) { *os << c.name; }

class WindowsOpenFailure : public ::testing::TestWithParam<WindowsOpenCase> {};

TEST_P(WindowsOpenFailure, IsClassifiedFromTheWindowsError)
{
    FakeHidapi fake;
    FakeDevice device;
    device.path = kReaderPath;
    device.openErrno = ErrnoFromWindowsError(GetParam().error);
    fake.AddDevice(device);
    HidapiTransport transport(fake.Calls());
    const auto opened = transport.Open(kReaderPath);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Errors, WindowsOpenFailure, ::testing::ValuesIn(kWindowsOpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsErrorText, NamesTheOperationTheCodeAndTheSystemsText)
{
    const std::wstring text = WindowsErrorText(L"CreateFile", ERROR_ACCESS_DENIED);
    EXPECT_EQ(text.rfind(L"CreateFile: (0x00000005) ", 0), 0U);
    EXPECT_GT(text.size(), std::wstring(L"CreateFile: (0x00000005) ").size());
    EXPECT_NE(text.back(), L'\n');
}

// The platform's own calls on a path that names no device: the open is refused with the
// platform's reason before hidapi is asked, and the lengths call says why it has none.
TEST(WindowsPlatform, APathOfNoDeviceIsGoneWithTheWindowsReason)
{
    HidapiTransport transport(SystemHidapiCalls());
    const auto opened = transport.Open(kReaderPath);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, OpenFailure::Gone);
    EXPECT_EQ(opened.error().message.rfind("CreateFile: (0x0000000", 0), 0U) << opened.error().message;

    const auto lengths = SystemHidapiCalls().reportLengths(kReaderPath);
    ASSERT_FALSE(lengths);
    EXPECT_EQ(lengths.error().rfind("CreateFile: ", 0), 0U) << lengths.error();
}

using testing::LinesHost;

TEST(WindowsLengths, ComeFromThePlatformNotADescriptor)
{
    FakeHidapi fake;
    fake.UsePlatformLengths();
    FakeDevice reader;
    reader.path = kReaderPath;
    reader.platformLengths = ReportLengths{65, 65, 0, false};
    fake.AddDevice(reader);
    // hidapi's Windows backend drops the 0x00 report ID of an unnumbered report, as hidraw does.
    fake.ReplyToWrites(kReaderPath, {0x02, 0x05, 'W', '1', 0x03});

    HidapiTransport transport(fake.Calls());
    LinesHost host;
    ReaderLinkOptions options;
    options.sleep = [](std::chrono::milliseconds) {};
    ReaderLink link(transport, host, options);
    EXPECT_EQ(link.Find(FormatSettings::Factory()), Outcome::Done);
    EXPECT_EQ(host.lines,
              (std::vector<std::string>{"Detect device OK,ver100", "Set Command OK!", "W1", "Information: W1"}));
    ASSERT_EQ(fake.Writes().size(), 1U);
    EXPECT_EQ(fake.Writes()[0].size(), 65U);
    EXPECT_EQ(fake.DescriptorReads(), 0);
}

TEST(WindowsLengths, NoneFromThePlatformIsNoPreparsedData)
{
    FakeHidapi fake;
    fake.UsePlatformLengths();
    FakeDevice reader;
    reader.path = kReaderPath;
    fake.AddDevice(reader);

    HidapiTransport transport(fake.Calls());
    LinesHost host;
    ReaderLinkOptions options;
    options.sleep = [](std::chrono::milliseconds) {};
    ReaderLink link(transport, host, options);
    EXPECT_EQ(link.Find(FormatSettings::Factory()), Outcome::NoReportInfo);
    EXPECT_EQ(host.lines, (std::vector<std::string>{"Detect device OK,ver100", "Could not get HID preparsed data!"}));
    EXPECT_TRUE(fake.Writes().empty());
}

TEST(WindowsTexts, AccessDeniedGivesTheWindowsRemedyNotUdevs)
{
    for (Language language : {Language::English, Language::Chinese}) {
        const std::string text = AccessDeniedText(kReaderPath, language);
        EXPECT_NE(text.find(kReaderPath), std::string::npos) << text;
        EXPECT_NE(text.find("Windows"), std::string::npos) << text;
        EXPECT_EQ(text.find("udev"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace ovrin
