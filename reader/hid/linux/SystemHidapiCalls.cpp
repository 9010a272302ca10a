// SPDX-License-Identifier: MIT
#include <unistd.h>
#include <cerrno>

#include "reader/hid/HidapiCalls.h"
#include "reader/hid/SysfsDescriptor.h"

namespace ovrin {

// Fills the call table with hidapi's own functions, plus a report descriptor read through sysfs
// and an access check on the device path. The lambdas capture nothing, so copies of the table
// carry no state.
HidapiCalls SystemHidapiCalls()
{
    HidapiCalls calls;
    calls.enumerate = [](unsigned short vendorId, unsigned short productId) {
        return ::hid_enumerate(vendorId, productId);
    };
    calls.freeEnumeration = [](hid_device_info* list) { ::hid_free_enumeration(list); };
    calls.openPath = [](const char* path) { return ::hid_open_path(path); };
    calls.close = [](hid_device* device) { ::hid_close(device); };
    calls.write = [](hid_device* device, const unsigned char* data, std::size_t length) {
        return ::hid_write(device, data, length);
    };
    calls.readTimeout = [](hid_device* device, unsigned char* data, std::size_t length, int milliseconds) {
        return ::hid_read_timeout(device, data, length, milliseconds);
    };
    calls.error = [](hid_device* device) { return ::hid_error(device); };
    calls.reportDescriptor = [](const std::string& path) { return ReadSysfsReportDescriptor(path); };
    // Both rights are asked for together, so a node that can be read but not written counts as
    // refused. errno is read only after a failure, since success does not set it.
    calls.accessError = [](const std::string& path) { return ::access(path.c_str(), R_OK | W_OK) == 0 ? 0 : errno; };
    return calls;
}

}  // namespace ovrin
