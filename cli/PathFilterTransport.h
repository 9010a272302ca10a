// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "reader/HidTransport.h"

namespace ovrin::cli {

// Shows the search only the device at one path (--device).
class PathFilterTransport final : public HidTransport {
public:
    PathFilterTransport(HidTransport& inner, std::string path);

    std::expected<std::vector<HidDeviceInfo>, std::string> Enumerate(std::uint16_t vendorId,
                                                                   std::uint16_t productId) override;
    std::expected<std::unique_ptr<HidDevice>, OpenError> Open(const std::string& path) override;
    std::expected<ReportLengths, std::string> LengthsOf(const std::string& path) override;

private:
    HidTransport& m_inner;
    std::string m_path;
};

}  // namespace ovrin::cli
