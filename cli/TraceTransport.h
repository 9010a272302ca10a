// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <ostream>

#include "reader/HidTransport.h"

namespace ovrin::cli {

// Writes every report on a stream as it goes: "> " written, "< " read, the whole report in
// upper-case hex, report ID first.
class TraceTransport final : public HidTransport {
public:
    TraceTransport(HidTransport& inner, std::ostream& trace);

    expected<std::vector<HidDeviceInfo>, std::string> Enumerate(std::uint16_t vendorId,
                                                                   std::uint16_t productId) override;
    expected<std::unique_ptr<HidDevice>, OpenError> Open(const std::string& path) override;
    expected<ReportLengths, std::string> LengthsOf(const std::string& path) override;

private:
    HidTransport& m_inner;
    std::ostream& m_trace;
};

}  // namespace ovrin::cli
