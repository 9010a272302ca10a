#pragma once

#include <hidapi.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
};

// The real library, with descriptors from sysfs.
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
