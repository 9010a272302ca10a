// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "reader/HidTransport.h"
#include "reader/hid/HidapiCalls.h"

namespace ovrin {

// Real HID devices through hidapi. Only devices whose vendor and product match are ever opened;
// report lengths come from each device's report descriptor.
class HidapiTransport final : public HidTransport {
public:
    explicit HidapiTransport(HidapiCalls calls);
    ~HidapiTransport() override;
    HidapiTransport(const HidapiTransport&) = delete;
    HidapiTransport& operator=(const HidapiTransport&) = delete;

    std::expected<std::vector<HidDeviceInfo>, std::string> Enumerate(std::uint16_t vendorId,
                                                                   std::uint16_t productId) override;
    std::expected<std::unique_ptr<HidDevice>, OpenError> Open(const std::string& path) override;
    std::expected<ReportLengths, std::string> LengthsOf(const std::string& path) override;
    std::expected<std::vector<std::uint8_t>, std::string> ReportDescriptor(const std::string& path) override;

private:
    std::shared_ptr<const HidapiCalls> m_calls;  // devices and writes in flight share it
};

std::unique_ptr<HidTransport> MakeHidapiTransport();

// The hidapi library's own version text, "0.13.1".
std::string HidapiVersionText();

}  // namespace ovrin
