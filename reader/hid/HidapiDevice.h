// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>

#include "reader/HidTransport.h"
#include "reader/hid/HidapiCalls.h"

namespace ovrin {

struct HidapiOpenDevice;

// An open hidapi device. hidapi calls on one handle never overlap: writes run on one worker
// thread per device, which keeps the handle open until the platform returns, so a write stuck in
// the kernel costs its command no more than the limit and frees nothing under the platform. One
// thread for the device's life, not one per write: starting threads is dear on Windows.
class HidapiDevice final : public HidDevice {
public:
    HidapiDevice(std::shared_ptr<const HidapiCalls> calls, HidDeviceHandle handle,
                 std::expected<ReportLengths, std::string> lengths);
    ~HidapiDevice() override;

    std::expected<ReportLengths, std::string> Lengths() override;
    IoResult Write(std::span<const std::uint8_t> report, std::chrono::milliseconds limit) override;
    IoResult Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds limit) override;
    void DiscardPendingInput() override;

private:
    std::shared_ptr<HidapiOpenDevice> m_open;
    std::expected<ReportLengths, std::string> m_lengths;
};

}  // namespace ovrin
