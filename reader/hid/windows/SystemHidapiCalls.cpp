// SPDX-License-Identifier: MIT
#include <windows.h>

// MinGW's HID headers declare C functions without saying so.
extern "C" {
#include <hidsdi.h>
}

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "reader/hid/HidapiCalls.h"
#include "reader/hid/WideText.h"
#include "reader/hid/windows/WindowsErrors.h"

namespace ovrin {

namespace {

std::wstring WidePath(const std::string& path)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
    return wide;
}

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Opens a device path; access 0 only asks about the device, as hidapi's enumeration does.
Handle OpenDevicePath(const std::string& path, DWORD access, DWORD& error)
{
    const std::wstring wide = WidePath(path);
    HANDLE handle = wide.empty() ? INVALID_HANDLE_VALUE
                                 : CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    error = handle == INVALID_HANDLE_VALUE ? (wide.empty() ? ERROR_INVALID_NAME : GetLastError()) : ERROR_SUCCESS;
    return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// Why the last open on this thread was refused before hidapi was asked; empty when it was not.
thread_local std::wstring t_openRefusal;

// The open the original platform made: read and write, shared. hidapi would fall back to a
// handle without either for a keyboard or pointer collection, which Windows keeps to itself; the
// reader link refuses such a device as the platform does, with the platform's reason.
hid_device* OpenForReadAndWrite(const char* path)
{
    t_openRefusal.clear();
    DWORD error = ERROR_SUCCESS;
    if (!OpenDevicePath(path, GENERIC_READ | GENERIC_WRITE, error)) {
        t_openRefusal = WindowsErrorText(L"CreateFile", error);
        errno = ErrnoFromWindowsError(error);
        return nullptr;
    }
    return ::hid_open_path(path);
}

struct PreparsedFreer {
    void operator()(PHIDP_PREPARSED_DATA data) const { HidD_FreePreparsedData(data); }
};

// Whether any report of the kind carries a report ID.
bool Numbered(HIDP_REPORT_TYPE type, USHORT buttonCaps, USHORT valueCaps, PHIDP_PREPARSED_DATA data)
{
    std::vector<HIDP_BUTTON_CAPS> buttons(buttonCaps);
    USHORT count = buttonCaps;
    if (count > 0 && HidP_GetButtonCaps(type, buttons.data(), &count, data) == HIDP_STATUS_SUCCESS) {
        for (USHORT i = 0; i < count; ++i) {
            if (buttons[i].ReportID != 0) return true;
        }
    }
    std::vector<HIDP_VALUE_CAPS> values(valueCaps);
    count = valueCaps;
    if (count > 0 && HidP_GetValueCaps(type, values.data(), &count, data) == HIDP_STATUS_SUCCESS) {
        for (USHORT i = 0; i < count; ++i) {
            if (values[i].ReportID != 0) return true;
        }
    }
    return false;
}

// The lengths Windows gives for the device's reports (HidD_GetPreparsedData, HidP_GetCaps): the
// longest report of each kind and its report ID byte, as the original platform took them.
std::expected<ReportLengths, std::string> WindowsReportLengths(const std::string& path)
{
    DWORD error = ERROR_SUCCESS;
    const Handle device = OpenDevicePath(path, 0, error);
    if (!device) return std::unexpected(Utf8FromWide(WindowsErrorText(L"CreateFile", error).c_str(), 1024));
    PHIDP_PREPARSED_DATA raw = nullptr;
    if (!HidD_GetPreparsedData(device.get(), &raw)) {
        return std::unexpected(Utf8FromWide(WindowsErrorText(L"HidD_GetPreparsedData", GetLastError()).c_str(), 1024));
    }
    const std::unique_ptr<_HIDP_PREPARSED_DATA, PreparsedFreer> data(raw);
    HIDP_CAPS caps{};
    if (HidP_GetCaps(data.get(), &caps) != HIDP_STATUS_SUCCESS) {
        return std::unexpected("HidP_GetCaps failed for " + path);
    }
    ReportLengths lengths;
    lengths.input = caps.InputReportByteLength;
    lengths.output = caps.OutputReportByteLength;
    lengths.feature = caps.FeatureReportByteLength;
    lengths.numbered = Numbered(HidP_Input, caps.NumberInputButtonCaps, caps.NumberInputValueCaps, data.get()) ||
                       Numbered(HidP_Output, caps.NumberOutputButtonCaps, caps.NumberOutputValueCaps, data.get()) ||
                       Numbered(HidP_Feature, caps.NumberFeatureButtonCaps, caps.NumberFeatureValueCaps, data.get());
    return lengths;
}

}  // namespace

int ErrnoFromWindowsError(unsigned long error)
{
    switch (error) {
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return EACCES;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_DEV_NOT_EXIST:
        case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_BAD_UNIT:
        case ERROR_GEN_FAILURE:
            return ENODEV;
        default:
            return EIO;
    }
}

std::wstring WindowsErrorText(const wchar_t* operation, unsigned long error)
{
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::wstring text = message != nullptr ? std::wstring(message, length) : std::wstring();
    LocalFree(message);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    wchar_t code[16];
    std::swprintf(code, 16, L"0x%08lX", error);
    return std::wstring(operation) + L": (" + code + L") " + text;
}

HidapiCalls SystemHidapiCalls()
{
    HidapiCalls calls;
    calls.enumerate = [](unsigned short vendorId, unsigned short productId) {
        return ::hid_enumerate(vendorId, productId);
    };
    calls.freeEnumeration = [](hid_device_info* list) { ::hid_free_enumeration(list); };
    calls.openPath = [](const char* path) { return OpenForReadAndWrite(path); };
    calls.close = [](hid_device* device) { ::hid_close(device); };
    calls.write = [](hid_device* device, const unsigned char* data, std::size_t length) {
        return ::hid_write(device, data, length);
    };
    calls.readTimeout = [](hid_device* device, unsigned char* data, std::size_t length, int milliseconds) {
        return ::hid_read_timeout(device, data, length, milliseconds);
    };
    calls.error = [](hid_device* device) -> const wchar_t* {
        if (device == nullptr && !t_openRefusal.empty()) return t_openRefusal.c_str();
        return ::hid_error(device);
    };
    calls.reportDescriptor = [](const std::string& path) -> std::expected<std::vector<std::uint8_t>, std::string> {
        return std::unexpected("hidapi 0.13 gives no report descriptor of " + path + " on Windows");
    };
    calls.accessError = [](const std::string& path) {
        DWORD error = ERROR_SUCCESS;
        return OpenDevicePath(path, GENERIC_READ | GENERIC_WRITE, error) ? 0 : ErrnoFromWindowsError(error);
    };
    calls.reportLengths = [](const std::string& path) { return WindowsReportLengths(path); };
    calls.failedWriteMayStillRun = true;
    // hid_write waits 1000 ms for its transfer; a thread of ours around it would only add the
    // cost of handing each report over.
    calls.writeLimit = std::chrono::milliseconds(1000);
    return calls;
}

}  // namespace ovrin
