// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include "reader/Compat.h"
#include <memory>
#include <optional>
#include <span>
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

// Readers plugged one after another (plug=N) are each listed for this many enumerations, after
// one in which none is: the schedule runs on the device list, so a poll at any interval sees it.
inline constexpr std::size_t kPlugGapEnumerations = 1;
inline constexpr std::size_t kPlugStayEnumerations = 4;
inline constexpr std::size_t kMaxSimulatedReaders = 64;

// A fault that one reader of several has: "refuse@2" is refuse on sim:2 only.
struct AimedFault {
    std::size_t reader = 0;
    std::string fault;  // as --simulate names it, without the "@N": "refuse", "version=V2"

    friend bool operator==(const AimedFault&, const AimedFault&) = default;
};

// The faults of the simulated readers; all off is one healthy reader.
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
    std::size_t readers = 1;  // readers present at once, at sim:0 … sim:N-1
    std::size_t plug = 0;     // set: this many readers plugged one after another instead (sim:0 first)
    std::vector<AimedFault> aimed;

    friend bool operator==(const SimulatedFaults&, const SimulatedFaults&) = default;
};

// One fault as --simulate names it: a switch ("absent") or one that takes a value
// ("version=TEXT"). The table of them drives the parse, its error texts and both help texts.
struct SimulatedFaultName {
    std::string_view name;     // "absent", "version"
    std::string_view value;    // what the value is called in help ("TEXT", "N"); empty: a switch
    std::string_view choices;  // the names the value may take, for help; empty: any value
    // Turns the fault on; an error names the bad value.
    expected<void, std::string> (*apply)(std::string_view name, std::string_view value, SimulatedFaults&);
};

// Every fault, in the order the texts name them.
std::span<const SimulatedFaultName> SimulatedFaultNames();

// "absent, denied, …, version=TEXT, …, swipe=FAULT". With choicesLead, a fault whose value is one
// of a few names lists them after it: "swipe=FAULT (LEADfactory, caps, …)".
std::string SimulatedFaultList(std::optional<std::string_view> choicesLead = std::nullopt);

// "absent,read-timeout,version=V2,out-len=8": faults separated by commas; "" is healthy.
// Lengths are 0 to 65535, as the platform's report lengths are 16-bit.
expected<SimulatedFaults, std::string> ParseSimulatedFaults(std::string_view commaList);

// The faults of reader number index: the common ones with those aimed at it; one reader's own.
SimulatedFaults FaultsOfReader(const SimulatedFaults& faults, std::size_t index);

// "sim:0", "sim:1", …
std::string SimulatedPath(std::size_t index);

struct SimulatedState;

// The simulated reader as a transport, and what types its test card. State lives per instance and
// is shared with the devices it opens, so a device may outlive its transport.
class SimulatedTransport final : public HidTransport, public TestSwipeSource {
public:
    explicit SimulatedTransport(const SimulatedFaults& faults);
    ~SimulatedTransport() override;
    SimulatedTransport(const SimulatedTransport&) = delete;
    SimulatedTransport& operator=(const SimulatedTransport&) = delete;

    expected<std::vector<HidDeviceInfo>, std::string> Enumerate(std::uint16_t vendorId,
                                                                   std::uint16_t productId) override;
    expected<std::unique_ptr<HidDevice>, OpenError> Open(const std::string& path) override;
    expected<ReportLengths, std::string> LengthsOf(const std::string& path) override;

    // A made-up descriptor with the simulated lengths: one vendor collection, input and output
    // reports without report ID.
    expected<std::vector<std::uint8_t>, std::string> ReportDescriptor(const std::string& path) override;

    // For tests and demos; reader is the number in its path.
    std::size_t ReaderCount() const;
    int OpenCount(std::size_t reader = 0) const;
    int WriteCount(std::size_t reader = 0) const;  // to the configuration interface
    int KeyboardWriteCount() const;                // to the keyboard interface of a composite reader
    std::optional<FormatSettings> LastAcceptedFormat(std::size_t reader = 0) const;
    std::optional<std::array<std::uint8_t, 12>> LastAcceptedFrame(std::size_t reader = 0) const;
    bool Vanished(std::size_t reader = 0) const;
    // The test card as the reader types it: in the format it last accepted, the one it held
    // before any; nothing when there is no reader.
    std::vector<KeyRecord> TypeTestSwipe() const override;

private:
    bool Listed(std::size_t reader) const;  // in the device list as it stands

    std::vector<std::shared_ptr<SimulatedState>> m_readers;
    bool m_plugged = false;          // plug=N: the readers come and go on the schedule
    std::size_t m_enumerations = 0;  // the plug schedule's clock
};

std::unique_ptr<HidTransport> MakeSimulatedTransport(const SimulatedFaults& faults);
// The simulated reader with what types its test card.
ReaderBackend MakeSimulatedBackend(const SimulatedFaults& faults);

}  // namespace ovrin
