// SPDX-License-Identifier: MIT
#pragma once

#include "reader/HidTransport.h"

namespace ovrin::web {

// The browser's WebHID as a HidTransport. The page asks for the reader in the browser's chooser
// (requestDevice needs the user's click) before Find runs; Enumerate then lists the devices the
// user has granted, one entry per top-level collection, as hidapi lists them. The calls that wait
// for WebHID's promises suspend the wasm (Asyncify) and are held to their limits.
class WebHidTransport final : public HidTransport {
public:
    expected<std::vector<HidDeviceInfo>, std::string> Enumerate(std::uint16_t vendorId,
                                                                std::uint16_t productId) override;
    expected<std::unique_ptr<HidDevice>, OpenError> Open(const std::string& path) override;
    expected<ReportLengths, std::string> LengthsOf(const std::string& path) override;
};

}  // namespace ovrin::web
