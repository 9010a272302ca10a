// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/FormatSettings.h"
#include "reader/HidTransport.h"
#include "reader/KeyRecord.h"
#include "reader/ReaderBackend.h"
#include "reader/TestCard.h"

namespace ovrin {

inline constexpr std::string_view kSimulatedPath = "sim:0";
inline constexpr std::uint16_t kSimulatedVersionNumber = 0x0100;
inline constexpr std::size_t kSimulatedReportLength = 65;
inline constexpr std::string_view kSimulatedVersionText = "SIM-V1.2";
inline constexpr std::string_view kSimulatedProduct = "Ovrin card reader (simulated)";
// The keyboard interface of a composite reader: a boot keyboard, LED output report of one byte.
inline constexpr std::string_view kSimulatedKeyboardPath = "sim:keyboard";
inline constexpr std::size_t kSimulatedKeyboardInputLength = 9;
inline constexpr std::size_t kSimulatedKeyboardOutputLength = 2;

// The faults of one simulated reader; all off is a healthy reader.
struct SimulatedFaults {
    bool absent = false;        // no reader is present
    bool denied = false;        // present, but opening it is refused for lack of permission
    bool refuse = false;        // every set-format gets 'N'
    bool noVerdict = false;     // the set-format reply carries neither 'Y' nor 'N'
    bool writeTimeout = false;  // writes do not complete in time; the frame never arrives
    bool readTimeout = false;   // no reply arrives in time
    bool unplug = false;        // the reader vanishes once opened: transfers fail
    bool composite = false;     // its keyboard interface is listed before the configuration interface
    std::string versionText{kSimulatedVersionText};  // UTF-8; sent in code page 936
    std::size_t outputLength = kSimulatedReportLength;
    std::size_t inputLength = kSimulatedReportLength;
    SwipeFaults swipe;  // what goes wrong when it types its test card
    // No fault: the format it holds before any is set, which it types its test card in.
    FormatSettings heldFormat = FormatSettings::Factory();

    friend bool operator==(const SimulatedFaults&, const SimulatedFaults&) = default;
};

// "absent,read-timeout,version=V2,out-len=8": faults separated by commas; "" is healthy.
// Lengths are 0 to 65535, as the platform's report lengths are 16-bit.
std::expected<SimulatedFaults, std::string> ParseSimulatedFaults(std::string_view commaList);

struct SimulatedState;

// The simulated reader as a transport, and what types its test card. State lives per instance and
// is shared with the devices it opens, so a device may outlive its transport.
class SimulatedTransport final : public HidTransport, public TestSwipeSource {
public:
    explicit SimulatedTransport(SimulatedFaults faults);
    ~SimulatedTransport() override;
    SimulatedTransport(const SimulatedTransport&) = delete;
    SimulatedTransport& operator=(const SimulatedTransport&) = delete;

    std::expected<std::vector<HidDeviceInfo>, std::string> Enumerate(std::uint16_t vendorId,
                                                                   std::uint16_t productId) override;
    std::expected<std::unique_ptr<HidDevice>, OpenError> Open(const std::string& path) override;
    std::expected<ReportLengths, std::string> LengthsOf(const std::string& path) override;

    // For tests and demos.
    int OpenCount() const;
    int WriteCount() const;          // to the configuration interface
    int KeyboardWriteCount() const;  // to the keyboard interface of a composite reader
    std::optional<FormatSettings> LastAcceptedFormat() const;
    std::optional<std::array<std::uint8_t, 12>> LastAcceptedFrame() const;
    bool Vanished() const;
    // The test card as the reader types it: in the format it last accepted, the one it held
    // before any; nothing when there is no reader.
    std::vector<KeyRecord> TypeTestSwipe() const override;

private:
    std::shared_ptr<SimulatedState> m_state;
};

std::unique_ptr<HidTransport> MakeSimulatedTransport(const SimulatedFaults& faults);
// The simulated reader with what types its test card.
ReaderBackend MakeSimulatedBackend(const SimulatedFaults& faults);

}  // namespace ovrin
