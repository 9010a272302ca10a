// SPDX-License-Identifier: MIT
#include "reader/SimulatedReader.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <limits>
#include <vector>

#include "reader/Cp936.h"
#include "reader/Protocol.h"

namespace ovrin {

namespace {

constexpr std::uint8_t kAccepted = 'Y';
constexpr std::uint8_t kRefused = 'N';
constexpr std::uint8_t kNoVerdict = '?';

std::expected<std::size_t, std::string> ParseLength(std::string_view name, std::string_view value)
{
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (value.empty() || error != std::errc{} || end != value.data() + value.size() ||
        length > std::numeric_limits<std::uint16_t>::max()) {
        return std::unexpected("simulated fault " + std::string(name) + "=" + std::string(value) +
                               ": expected a report length from 0 to 65535");
    }
    return length;
}

bool WellFormedSetFormat(std::span<const std::uint8_t> report)
{
    return report.size() >= kSetFormatFrameLength && report[1] == kFrameStart &&
           report[2] == kCommandSetFormat && report[9] >= '1' && report[9] <= '7' &&
           report[10] >= '0' && report[10] <= '8' && report[11] == kFrameEnd;
}

bool IsSetFormat(std::span<const std::uint8_t> report)
{
    return report.size() >= 3 && report[1] == kFrameStart && report[2] == kCommandSetFormat;
}

bool IsVersionQuery(std::span<const std::uint8_t> report)
{
    return report.size() >= kVersionQueryLength && report[1] == kFrameStart &&
           report[2] == kCommandVersion && report[3] == kFrameEnd;
}

std::optional<std::uint8_t> SentinelFromByte(std::uint8_t byte)
{
    if (byte == kNoSentinel) return std::nullopt;
    return byte;
}

FormatSettings FormatFromFrame(const std::array<std::uint8_t, kSetFormatFrameLength>& frame)
{
    FormatSettings format;
    for (std::size_t track = 0; track < 3; ++track) {
        format.startSentinel[track] = SentinelFromByte(frame[3 + 2 * track]);
        format.endSentinel[track] = SentinelFromByte(frame[4 + 2 * track]);
    }
    const unsigned tracks = frame[9] - '0';
    format.outputTrack = {(tracks & 1U) != 0, (tracks & 2U) != 0, (tracks & 4U) != 0};
    const unsigned cr = frame[10] - '0';
    format.crAfterPacket = cr == 8;
    if (!format.crAfterPacket) {
        format.crAfterTrack = {(cr & 4U) != 0, (cr & 2U) != 0, (cr & 1U) != 0};
    }
    return format;
}

}  // namespace

std::expected<SimulatedFaults, std::string> ParseSimulatedFaults(std::string_view commaList)
{
    SimulatedFaults faults;
    if (commaList.empty()) return faults;

    const std::array<std::pair<std::string_view, bool SimulatedFaults::*>, 8> kSwitches = {{
        {"absent", &SimulatedFaults::absent},
        {"denied", &SimulatedFaults::denied},
        {"refuse", &SimulatedFaults::refuse},
        {"no-verdict", &SimulatedFaults::noVerdict},
        {"write-timeout", &SimulatedFaults::writeTimeout},
        {"read-timeout", &SimulatedFaults::readTimeout},
        {"unplug", &SimulatedFaults::unplug},
        {"composite", &SimulatedFaults::composite},
    }};

    std::size_t start = 0;
    while (start <= commaList.size()) {
        const std::size_t comma = std::min(commaList.find(',', start), commaList.size());
        const std::string_view fault = commaList.substr(start, comma - start);
        start = comma + 1;

        const auto equals = fault.find('=');
        const std::string_view name = fault.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view{}
                                                                        : fault.substr(equals + 1);
        if (fault.empty()) {
            return std::unexpected(std::string("empty simulated fault in \"") + std::string(commaList) +
                                   "\"");
        }
        if (equals == std::string_view::npos) {
            const auto* const it = std::ranges::find(kSwitches, name, &decltype(kSwitches)::value_type::first);
            if (it == kSwitches.end()) {
                return std::unexpected("unknown simulated fault \"" + std::string(fault) +
                                       "\" (known: absent, denied, refuse, no-verdict, write-timeout, "
                                       "read-timeout, unplug, composite, version=TEXT, out-len=N, in-len=N, swipe=FAULT)");
            }
            faults.*(it->second) = true;
        } else if (name == "version") {
            faults.versionText = std::string(value);
        } else if (name == "swipe") {
            if (auto added = AddSwipeFault(value, faults.swipe); !added) return std::unexpected(added.error());
        } else if (name == "out-len" || name == "in-len") {
            const auto length = ParseLength(name, value);
            if (!length) return std::unexpected(length.error());
            (name == "out-len" ? faults.outputLength : faults.inputLength) = *length;
        } else {
            return std::unexpected("unknown simulated fault \"" + std::string(fault) +
                                   "\" (only version, out-len, in-len and swipe take a value)");
        }
    }
    return faults;
}

// What the simulated reader holds; shared by the transport and the devices it opens.
struct SimulatedState {
    SimulatedFaults faults;
    std::string versionCp936;
    bool vanished = false;
    int openCount = 0;
    int writeCount = 0;
    int keyboardWriteCount = 0;
    std::deque<std::vector<std::uint8_t>> pendingReplies;
    std::optional<std::array<std::uint8_t, kSetFormatFrameLength>> lastAcceptedFrame;

    // A reply report of the full input length: report ID 0, then the frame, then zeros.
    void QueueReply(std::span<const std::uint8_t> frame)
    {
        std::vector<std::uint8_t> reply(faults.inputLength, 0);
        const std::size_t n = std::min(frame.size(), !reply.empty() ? reply.size() - 1 : 0);
        std::copy_n(frame.begin(), n, reply.begin() + (reply.empty() ? 0 : 1));
        pendingReplies.push_back(std::move(reply));
    }

    void Answer(std::span<const std::uint8_t> report)
    {
        if (IsVersionQuery(report)) {
            std::vector<std::uint8_t> frame = {kFrameStart, kCommandVersion};
            frame.insert(frame.end(), versionCp936.begin(), versionCp936.end());
            frame.push_back(kFrameEnd);
            QueueReply(frame);
        } else if (IsSetFormat(report)) {
            std::uint8_t verdict = kRefused;
            if (WellFormedSetFormat(report) && !faults.refuse) {
                verdict = kAccepted;
                std::array<std::uint8_t, kSetFormatFrameLength> frame{};
                std::copy_n(report.begin(), frame.size(), frame.begin());
                lastAcceptedFrame = frame;
            }
            if (faults.noVerdict) verdict = kNoVerdict;
            const std::array<std::uint8_t, 4> frame = {kFrameStart, kCommandSetFormat, verdict, kFrameEnd};
            QueueReply(frame);
        }
        // Anything else is not a command of the reader's: it does not answer.
    }
};

namespace {

class SimulatedDevice final : public HidDevice {
public:
    explicit SimulatedDevice(std::shared_ptr<SimulatedState> state) : m_state(std::move(state)) {}

    std::expected<ReportLengths, std::string> Lengths() override
    {
        return ReportLengths{m_state->faults.inputLength, m_state->faults.outputLength, 0, false};
    }

    IoResult Write(std::span<const std::uint8_t> report, std::chrono::milliseconds /*limit*/) override
    {
        if (m_state->vanished) return {IoStatus::Failed, 0, "the simulated reader is unplugged"};
        if (report.size() != m_state->faults.outputLength) {
            return {IoStatus::Failed, 0,
                    "report of " + std::to_string(report.size()) + " bytes, the output report is " +
                        std::to_string(m_state->faults.outputLength)};
        }
        ++m_state->writeCount;
        // Reported at once: the simulation does not wait out the limit.
        if (m_state->faults.writeTimeout) return {IoStatus::Timeout, 0, "the simulated write does not complete"};
        if (!m_state->faults.readTimeout) m_state->Answer(report);
        return {IoStatus::Ok, report.size(), {}};
    }

    IoResult Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds /*limit*/) override
    {
        if (m_state->vanished) return {IoStatus::Failed, 0, "the simulated reader is unplugged"};
        if (m_state->pendingReplies.empty()) return {IoStatus::Timeout, 0, "no reply from the simulated reader"};
        const std::vector<std::uint8_t> reply = std::move(m_state->pendingReplies.front());
        m_state->pendingReplies.pop_front();
        // Every reply is a whole input report; one longer than the buffer is refused, as the
        // hidapi backend refuses it, rather than handed out cut short.
        if (m_state->faults.inputLength > buffer.size()) {
            return {IoStatus::Failed, 0,
                    "input report of " + std::to_string(m_state->faults.inputLength) +
                        " bytes is longer than the buffer of " + std::to_string(buffer.size())};
        }
        const std::size_t n = std::min(buffer.size(), reply.size());
        std::copy_n(reply.begin(), n, buffer.begin());
        return {IoStatus::Ok, n, {}};
    }

    void DiscardPendingInput() override { m_state->pendingReplies.clear(); }

private:
    std::shared_ptr<SimulatedState> m_state;
};

// The keyboard interface of a composite reader. It opens, as a keyboard's hidraw node does on
// Linux, and takes what is written to it without a word: a reader answers only on its
// configuration interface.
class SimulatedKeyboard final : public HidDevice {
public:
    explicit SimulatedKeyboard(std::shared_ptr<SimulatedState> state) : m_state(std::move(state)) {}

    std::expected<ReportLengths, std::string> Lengths() override
    {
        return ReportLengths{kSimulatedKeyboardInputLength, kSimulatedKeyboardOutputLength, 0, false};
    }
    IoResult Write(std::span<const std::uint8_t> report, std::chrono::milliseconds /*limit*/) override
    {
        ++m_state->keyboardWriteCount;
        return {IoStatus::Ok, report.size(), {}};
    }
    IoResult Read(std::span<std::uint8_t> /*buffer*/, std::chrono::milliseconds /*limit*/) override
    {
        return {IoStatus::Timeout, 0, "no key pressed"};
    }
    void DiscardPendingInput() override {}

private:
    std::shared_ptr<SimulatedState> m_state;
};

}  // namespace

SimulatedTransport::SimulatedTransport(SimulatedFaults faults)
    : m_state(std::make_shared<SimulatedState>())
{
    m_state->versionCp936 = Cp936FromUtf8(faults.versionText);
    m_state->faults = std::move(faults);
}

SimulatedTransport::~SimulatedTransport() = default;

std::expected<std::vector<HidDeviceInfo>, std::string> SimulatedTransport::Enumerate(
    std::uint16_t vendorId, std::uint16_t productId)
{
    std::vector<HidDeviceInfo> devices;
    if (m_state->faults.absent || m_state->vanished || vendorId != kReaderVendorId ||
        productId != kReaderProductId) {
        return devices;
    }
    HidDeviceInfo reader;
    reader.path = kSimulatedPath;
    reader.vendorId = kReaderVendorId;
    reader.productId = kReaderProductId;
    reader.versionNumber = kSimulatedVersionNumber;
    reader.interfaceNumber = m_state->faults.composite ? 1 : 0;
    reader.usagePage = 0xFF00;
    reader.usage = 0x0001;
    reader.product = kSimulatedProduct;
    if (m_state->faults.composite) {
        // Interface 0 comes first, as udev lists the nodes.
        HidDeviceInfo keyboard = reader;
        keyboard.path = kSimulatedKeyboardPath;
        keyboard.interfaceNumber = 0;
        keyboard.usagePage = 0x01;
        keyboard.usage = 0x06;
        devices.push_back(std::move(keyboard));
    }
    devices.push_back(std::move(reader));
    return devices;
}

std::expected<std::unique_ptr<HidDevice>, OpenError> SimulatedTransport::Open(const std::string& path)
{
    const bool keyboard = m_state->faults.composite && path == kSimulatedKeyboardPath;
    if (m_state->faults.absent || m_state->vanished || (path != kSimulatedPath && !keyboard)) {
        return std::unexpected(OpenError{OpenFailure::Gone, "no simulated reader at " + path});
    }
    if (m_state->faults.denied) {
        return std::unexpected(OpenError{OpenFailure::PermissionDenied, "permission denied: " + path});
    }
    if (keyboard) return std::make_unique<SimulatedKeyboard>(m_state);
    ++m_state->openCount;
    // The reader goes once it has been opened; the device still holds its state.
    if (m_state->faults.unplug) m_state->vanished = true;
    return std::make_unique<SimulatedDevice>(m_state);
}

std::expected<ReportLengths, std::string> SimulatedTransport::LengthsOf(const std::string& path)
{
    if (m_state->faults.composite && path == kSimulatedKeyboardPath) {
        return ReportLengths{kSimulatedKeyboardInputLength, kSimulatedKeyboardOutputLength, 0, false};
    }
    if (path != kSimulatedPath) return std::unexpected("no simulated reader at " + path);
    return ReportLengths{m_state->faults.inputLength, m_state->faults.outputLength, 0, false};
}

int SimulatedTransport::OpenCount() const { return m_state->openCount; }
int SimulatedTransport::KeyboardWriteCount() const { return m_state->keyboardWriteCount; }
int SimulatedTransport::WriteCount() const { return m_state->writeCount; }
bool SimulatedTransport::Vanished() const { return m_state->vanished; }

std::optional<std::array<std::uint8_t, 12>> SimulatedTransport::LastAcceptedFrame() const
{
    return m_state->lastAcceptedFrame;
}

std::optional<FormatSettings> SimulatedTransport::LastAcceptedFormat() const
{
    const auto& frame = m_state->lastAcceptedFrame;
    if (!frame) return std::nullopt;
    return FormatFromFrame(*frame);
}

std::vector<KeyRecord> SimulatedTransport::TypeTestSwipe() const
{
    if (m_state->faults.absent || m_state->vanished) return {};  // no reader, no swipe
    return TypeTestCard(LastAcceptedFormat().value_or(m_state->faults.heldFormat), m_state->faults.swipe);
}

std::unique_ptr<HidTransport> MakeSimulatedTransport(const SimulatedFaults& faults)
{
    return std::make_unique<SimulatedTransport>(faults);
}

ReaderBackend MakeSimulatedBackend(const SimulatedFaults& faults)
{
    auto simulated = std::make_unique<SimulatedTransport>(faults);
    const TestSwipeSource* testSwipe = simulated.get();
    return {std::move(simulated), testSwipe};
}

}  // namespace ovrin
