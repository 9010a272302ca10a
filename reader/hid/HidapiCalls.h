// SPDX-License-Identifier: MIT
#pragma once

#include <hidapi.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reader/HidTransport.h"

namespace ovrin {

// The hidapi calls the backend makes, as a table so that tests can stand in for the library.
// Each entry behaves as the hidapi function of its name.
struct HidapiCalls {
    std::function<hid_device_info*(unsigned short vendorId, unsigned short productId)> enumerate;
    std::function<void(hid_device_info* list)> freeEnumeration;
    // On failure errno tells why, as open(2) left it.
    std::function<hid_device*(const char* path)> openPath;
    std::function<void(hid_device* device)> close;
    std::function<int(hid_device* device, const unsigned char* data, std::size_t length)> write;
    std::function<int(hid_device* device, unsigned char* data, std::size_t length, int milliseconds)>
        readTimeout;
    // The last error of a device, or of the library when device is null; may be null.
    std::function<const wchar_t*(hid_device* device)> error;
    // The device's report descriptor; hidapi 0.13 has no call for it.
    std::function<std::expected<std::vector<std::uint8_t>, std::string>(const std::string& path)>
        reportDescriptor;
    // access(2) for reading and writing: 0, or the errno value it failed with.
    std::function<int(const std::string& path)> accessError;
    // The platform's own report lengths of a path; where set, they stand in for the descriptor.
    std::function<std::expected<ReportLengths, std::string>(const std::string& path)> reportLengths;
    // A write that failed may still be reading its report: hidapi's Windows backend gives up its
    // wait after 1000 ms and leaves the transfer running on the caller's buffer.
    bool failedWriteMayStillRun = false;
    // The platform's own limit on a write, where hid_write has one (the Windows backend waits at
    // most 1000 ms): a write allowed at least that long runs on the caller's thread, not the worker.
    std::optional<std::chrono::milliseconds> writeLimit;
};

// The real library: on Linux with descriptors from sysfs, on Windows with the lengths Windows
// gives (linux/ and windows/SystemHidapiCalls.cpp).
HidapiCalls SystemHidapiCalls();

// hid_error's text as UTF-8; "unknown error" when there is none.
std::string HidapiErrorText(const HidapiCalls& calls, hid_device* device);

// One of hidapi's wide strings (a product name, a serial) as UTF-8, bounded; "" for null.
std::string Utf8FromWide(const wchar_t* text);

// Deleters, so that every handle and list has exactly one owner.
struct HidDeviceCloser {
    std::shared_ptr<const HidapiCalls> calls;
    void operator()(hid_device* device) const { calls->close(device); }
};
struct HidEnumerationFreer {
    std::shared_ptr<const HidapiCalls> calls;
    void operator()(hid_device_info* list) const { calls->freeEnumeration(list); }
};
using HidDeviceHandle = std::unique_ptr<hid_device, HidDeviceCloser>;
using HidEnumeration = std::unique_ptr<hid_device_info, HidEnumerationFreer>;

}  // namespace ovrin
