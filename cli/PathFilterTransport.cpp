// SPDX-License-Identifier: MIT
#include "cli/PathFilterTransport.h"

#include <algorithm>

namespace ovrin::cli {

// Wraps a transport held by reference, which must therefore outlive this object. A listing goes
// through it and is then cut down to the entries whose path equals the stored one exactly; opening
// and length queries check the path before they pass the call on.
PathFilterTransport::PathFilterTransport(HidTransport& inner, std::string path)
    : m_inner(inner), m_path(std::move(path))
{
}

std::expected<std::vector<HidDeviceInfo>, std::string> PathFilterTransport::Enumerate(std::uint16_t vendorId,
                                                                                    std::uint16_t productId)
{
    auto devices = m_inner.Enumerate(vendorId, productId);
    if (!devices) return devices;
    // Without a match the result is an empty list, still a success; a failed listing has already
    // been returned as it came.
    std::erase_if(*devices, [this](const HidDeviceInfo& device) { return device.path != m_path; });
    return devices;
}

std::expected<std::unique_ptr<HidDevice>, OpenError> PathFilterTransport::Open(const std::string& path)
{
    if (path != m_path) return std::unexpected(OpenError{OpenFailure::Gone, "not the device asked for: " + path});
    return m_inner.Open(path);
}

std::expected<ReportLengths, std::string> PathFilterTransport::LengthsOf(const std::string& path)
{
    if (path != m_path) return std::unexpected("not the device asked for: " + path);
    return m_inner.LengthsOf(path);
}

}  // namespace ovrin::cli
