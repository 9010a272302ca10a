// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include "reader/Compat.h"
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ovrin {

inline constexpr std::uint16_t kReaderVendorId = 0x5131;
inline constexpr std::uint16_t kReaderProductId = 0x2007;

// One present HID device, copied out of the platform's enumeration at once.
struct HidDeviceInfo {
    std::string path;  // empty when the platform could not give one
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t versionNumber = 0;
    // The USB interface and the top-level collection this entry stands for. hidapi lists one
    // entry per collection, so one path may come several times; 0:0 where nothing is known.
    int interfaceNumber = -1;
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    std::string product{};  // UTF-8, as the device names itself; may be empty
    std::string manufacturer{};
    std::string serial{};
};

// Report lengths as the original platform gives them: the longest report of the kind plus the
// report ID byte, 0 where the kind is absent.
struct ReportLengths {
    std::size_t input = 0;
    std::size_t output = 0;
    std::size_t feature = 0;
    bool numbered = false;
};

enum class IoStatus {
    Ok,
    Timeout,  // the transfer did not end within its limit
    Failed,   // the transfer failed outright: device gone, I/O error
};

struct IoResult {
    IoStatus status = IoStatus::Ok;
    std::size_t bytes = 0;
    std::string error;  // why it failed or timed out, for the trace; may be empty
    int osError = 0;    // the platform's error number where it gave one
};

enum class OpenFailure {
    Gone,              // no device at that path any more
    PermissionDenied,  // present, but this user may not open it
    Other,
};

struct OpenError {
    OpenFailure kind = OpenFailure::Other;
    std::string message;
};

// An open HID device. Reports carry the report ID byte first in both directions.
class HidDevice {
public:
    virtual ~HidDevice() = default;
    HidDevice() = default;
    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;

    virtual expected<ReportLengths, std::string> Lengths() = 0;
    // Writes one whole output report.
    virtual IoResult Write(std::span<const std::uint8_t> report, std::chrono::milliseconds limit) = 0;
    // Reads one input report into buffer; bytes is how many were stored.
    virtual IoResult Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds limit) = 0;
    // Drops input reports already queued, such as a late reply to a command that timed out.
    virtual void DiscardPendingInput() = 0;
};

// Lists and opens HID devices. Every backend, the simulated reader included, comes through here.
class HidTransport {
public:
    virtual ~HidTransport() = default;

    // Present devices with this vendor and product, in the platform's order.
    virtual expected<std::vector<HidDeviceInfo>, std::string> Enumerate(std::uint16_t vendorId,
                                                                           std::uint16_t productId) = 0;
    // Opens one path for shared read and write.
    virtual expected<std::unique_ptr<HidDevice>, OpenError> Open(const std::string& path) = 0;
    // The report lengths of a listed path without opening it, where the backend can tell them.
    virtual expected<ReportLengths, std::string> LengthsOf(const std::string& path)
    {
        return unexpected("no report lengths for " + path + " without opening it");
    }
    // The report descriptor of a listed path as the device gives it, where the backend can read it.
    virtual expected<std::vector<std::uint8_t>, std::string> ReportDescriptor(const std::string& path)
    {
        return unexpected("no report descriptor for " + path + " on this platform");
    }
};

}  // namespace ovrin
