// SPDX-License-Identifier: MIT
#include "reader/SimulatedReader.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <iterator>
#include <limits>
#include <vector>

#include "reader/Cp936.h"
#include "reader/Protocol.h"

namespace ovrin {

namespace {

// Plays one or more card readers in memory, so that the rest of the program can run without
// hardware. A comma-separated fault list is parsed into SimulatedFaults, and the transport splits
// that into one shared state for each reader. Enumerate lists the readers present, Open hands out
// a device on a reader's state, a write to it queues the reply there, and a later read takes it
// out. Enumerate also drives the plug schedule, so the number of calls to it decides which reader
// is present.
constexpr std::uint8_t kAccepted = 'Y';
constexpr std::uint8_t kRefused = 'N';
constexpr std::uint8_t kNoVerdict = '?';

// from_chars must use up the whole text: "64x" stops at the x and is refused, as are "-1" and an
// empty value. 70000 parses but is over 65535 and is refused too. 0 is a valid length.
expected<std::size_t, std::string> ParseLength(std::string_view name, std::string_view value)
{
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (value.empty() || error != std::errc{} || end != value.data() + value.size() ||
        length > std::numeric_limits<std::uint16_t>::max()) {
        return unexpected("simulated fault " + std::string(name) + "=" + std::string(value) +
                               ": expected a report length from 0 to 65535");
    }
    return length;
}

// The size test comes first and guards the fixed offsets after it. The six sentinel bytes at
// offsets 3 to 8 may hold anything, so they are not checked.
bool WellFormedSetFormat(std::span<const std::uint8_t> report)
{
    return report.size() >= kSetFormatFrameLength && report[1] == kFrameStart &&
           report[2] == kCommandSetFormat && report[9] >= '1' && report[9] <= '7' &&
           report[10] >= '0' && report[10] <= '8' && report[11] == kFrameEnd;
}

// Looser than WellFormedSetFormat on purpose of the answer: a frame with track character '0' still
// counts as the command and so gets 'N' instead of silence.
bool IsSetFormat(std::span<const std::uint8_t> report)
{
    return report.size() >= 3 && report[1] == kFrameStart && report[2] == kCommandSetFormat;
}

bool IsVersionQuery(std::span<const std::uint8_t> report)
{
    return report.size() >= kVersionQueryLength && report[1] == kFrameStart &&
           report[2] == kCommandVersion && report[3] == kFrameEnd;
}

// The frame has no other mark for a missing sentinel, so the byte 0xFF itself cannot be a
// sentinel.
std::optional<std::uint8_t> SentinelFromByte(std::uint8_t byte)
{
    if (byte == kNoSentinel) return std::nullopt;
    return byte;
}

// The inverse of BuildSetFormatFrame. It expects a frame that passed WellFormedSetFormat; with a
// character below '0' the subtractions would wrap around.
FormatSettings FormatFromFrame(const std::array<std::uint8_t, kSetFormatFrameLength>& frame)
{
    FormatSettings format;
    for (std::size_t track = 0; track < 3; ++track) {
        // Sentinels lie in pairs from offset 3: track index 0 uses 3 and 4, index 1 uses 5 and 6,
        // index 2 uses 7 and 8.
        format.startSentinel[track] = SentinelFromByte(frame[3 + 2 * track]);
        format.endSentinel[track] = SentinelFromByte(frame[4 + 2 * track]);
    }
    const unsigned tracks = frame[9] - '0';
    // '5' gives 5 = 1 + 4, so tracks 1 and 3 are put out.
    format.outputTrack = {(tracks & 1U) != 0, (tracks & 2U) != 0, (tracks & 4U) != 0};
    const unsigned cr = frame[10] - '0';
    // 8 stands alone for the whole packet and carries no track bits, so crAfterTrack then keeps
    // its default.
    format.crAfterPacket = cr == 8;
    if (!format.crAfterPacket) {
        // The bits run the other way round from the track character: '6' gives 6 = 4 + 2, which is
        // CR after tracks 1 and 2.
        format.crAfterTrack = {(cr & 4U) != 0, (cr & 2U) != 0, (cr & 1U) != 0};
    }
    return format;
}

}  // namespace

namespace {

using FaultResult = expected<void, std::string>;

// The field is a template argument, so each switch in the table gets a plain function pointer of
// the same type. The value can be ignored because FindFault matches a switch only when no "=" was
// given.
template <bool SimulatedFaults::*Field>
FaultResult Switch(std::string_view /*name*/, std::string_view /*value*/, SimulatedFaults& faults)
{
    faults.*Field = true;
    return {};
}

// Takes any text, even an empty one. A comma cannot be part of it, since the list is split at
// commas before the value is seen.
FaultResult Version(std::string_view /*name*/, std::string_view value, SimulatedFaults& faults)
{
    faults.versionText = std::string(value);
    return {};
}

// Writes the field only after the value has parsed, so a refused length leaves the faults as they
// were.
template <std::size_t SimulatedFaults::*Field>
FaultResult Length(std::string_view name, std::string_view value, SimulatedFaults& faults)
{
    const auto length = ParseLength(name, value);
    if (!length) return unexpected(length.error());
    faults.*Field = *length;
    return {};
}

FaultResult Swipe(std::string_view /*name*/, std::string_view value, SimulatedFaults& faults)
{
    return AddSwipeFault(value, faults.swipe);
}

// 0 is refused here because a plug of 0 means elsewhere that no schedule was asked for.
template <std::size_t SimulatedFaults::*Field>
FaultResult ReaderCount(std::string_view name, std::string_view value, SimulatedFaults& faults)
{
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (value.empty() || error != std::errc{} || end != value.data() + value.size() || count < 1 ||
        count > kMaxSimulatedReaders) {
        return unexpected("simulated fault " + std::string(name) + "=" + std::string(value) +
                               ": expected a number of readers from 1 to " + std::to_string(kMaxSimulatedReaders));
    }
    faults.*Field = count;
    return {};
}

// The one list behind parsing, help and error texts. The columns are the name, the placeholder of
// its value, the value's choices and the function that applies it. A non-empty placeholder is what
// marks a fault as taking a value, and the row order is the order in which the texts name the
// faults.
constexpr SimulatedFaultName kFaultNames[] = {
    {"absent", {}, {}, &Switch<&SimulatedFaults::absent>},
    {"denied", {}, {}, &Switch<&SimulatedFaults::denied>},
    {"refuse", {}, {}, &Switch<&SimulatedFaults::refuse>},
    {"no-verdict", {}, {}, &Switch<&SimulatedFaults::noVerdict>},
    {"write-timeout", {}, {}, &Switch<&SimulatedFaults::writeTimeout>},
    {"read-timeout", {}, {}, &Switch<&SimulatedFaults::readTimeout>},
    {"unplug", {}, {}, &Switch<&SimulatedFaults::unplug>},
    {"composite", {}, {}, &Switch<&SimulatedFaults::composite>},
    {"version", "TEXT", {}, &Version},
    {"out-len", "N", {}, &Length<&SimulatedFaults::outputLength>},
    {"in-len", "N", {}, &Length<&SimulatedFaults::inputLength>},
    {"swipe", "FAULT", kSwipeFaultNames, &Swipe},
    {"readers", "N", {}, &ReaderCount<&SimulatedFaults::readers>},
    {"plug", "N", {}, &ReaderCount<&SimulatedFaults::plug>},
};

// Faults of the whole set of readers, which no single reader can have.
bool OfTheWholeSet(std::string_view name) { return name == "readers" || name == "plug"; }

// "refuse@2" → "refuse" and 2; a name without "@" is every reader's.
expected<std::optional<std::size_t>, std::string> AimedAt(std::string_view& name, std::string_view fault)
{
    // The name was cut off at the "=" beforehand, so an "@" inside a value, as in "version=a@b",
    // does not aim the fault.
    const auto at = name.find('@');
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view number = name.substr(at + 1);
    // The caller's name is shortened in place, so the lookup that follows sees "refuse" and not
    // "refuse@2".
    name = name.substr(0, at);
    std::size_t reader = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), reader);
    // This bounds the number only by the highest possible count. Whether such a reader exists is
    // checked at the end of ParseSimulatedFaults, when the count is known.
    if (number.empty() || error != std::errc{} || end != number.data() + number.size() ||
        reader >= kMaxSimulatedReaders) {
        return unexpected("simulated fault \"" + std::string(fault) + "\": after @ comes the number of a reader, "
                               "0 for sim:0, 1 for sim:1, …");
    }
    if (OfTheWholeSet(name)) {
        return unexpected("simulated fault \"" + std::string(fault) + "\": " + std::string(name) +
                               " is for all readers, not for one");
    }
    return reader;
}

// Name and form must both match: "refuse=1" and a bare "version" find nothing. The pointer
// returned leads into the static table and stays valid; null means no such fault.
const SimulatedFaultName* FindFault(std::string_view name, bool takesValue)
{
    const auto* const it = ranges::find_if(
        kFaultNames, [&](const SimulatedFaultName& f) { return f.name == name && f.value.empty() != takesValue; });
    return it == std::end(kFaultNames) ? nullptr : it;
}

// "version, out-len, in-len and swipe".
std::string FaultsTakingAValue()
{
    std::vector<std::string_view> names;
    for (const SimulatedFaultName& fault : kFaultNames) {
        if (!fault.value.empty()) names.push_back(fault.name);
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // With three names a, b and c this gives "a, b and c": i = 1 adds a comma, and i = 2 is
        // the last and adds "and".
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

}  // namespace

std::span<const SimulatedFaultName> SimulatedFaultNames()
{
    return kFaultNames;
}

// Without choicesLead the choices are left out, as in the error text for an unknown fault. With
// it, a fault that has choices is followed by them in parentheses, after the lead.
std::string SimulatedFaultList(std::optional<std::string_view> choicesLead)
{
    std::string text;
    for (const SimulatedFaultName& fault : kFaultNames) {
        if (!text.empty()) text += ", ";
        text += fault.name;
        if (!fault.value.empty()) {
            text += '=';
            text += fault.value;
        }
        if (choicesLead && !fault.choices.empty()) {
            text += " (" + std::string(*choicesLead) + std::string(fault.choices) + ")";
        }
    }
    return text;
}

// Stops at the first fault that fails and returns its message, so a caller gets either the
// complete set or none of it. An empty list is valid and gives the defaults.
expected<SimulatedFaults, std::string> ParseSimulatedFaults(std::string_view commaList)
{
    SimulatedFaults faults;
    if (commaList.empty()) return faults;

    std::size_t start = 0;
    // "<=" lets a trailing comma be noticed: in "refuse," the second round starts at 7, the size
    // of the list, finds an empty fault and reports it. Plain "refuse" ends with start at 7 and
    // size 6.
    while (start <= commaList.size()) {
        const std::size_t comma = std::min(commaList.find(',', start), commaList.size());
        const std::string_view fault = commaList.substr(start, comma - start);
        start = comma + 1;

        // Only the first "=" separates, so "version=a=b" has the value "a=b".
        const auto equals = fault.find('=');
        const std::string_view name = fault.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view{}
                                                                        : fault.substr(equals + 1);
        if (fault.empty()) {
            return unexpected(std::string("empty simulated fault in \"") + std::string(commaList) +
                                   "\"");
        }
        std::string_view bare = name;
        const auto aimed = AimedAt(bare, fault);
        if (!aimed) return unexpected(aimed.error());
        // Asks for the "=" and not for a non-empty value, so that "version=" is taken as an empty
        // version text.
        const bool takesValue = equals != std::string_view::npos;
        const SimulatedFaultName* const known = FindFault(bare, takesValue);
        if (known == nullptr) {
            return unexpected("unknown simulated fault \"" + std::string(fault) + "\" (" +
                                   (takesValue ? "only " + FaultsTakingAValue() + " take a value"
                                               : "known: " + SimulatedFaultList()) +
                                   ")");
        }
        // An aimed fault is checked now and applied when its reader is made.
        SimulatedFaults scratch;
        // Applying to scratch runs the same checks on an aimed fault without giving it to every
        // reader.
        SimulatedFaults& target = *aimed ? scratch : faults;
        if (auto applied = known->apply(bare, value, target); !applied) return unexpected(applied.error());
        if (*aimed) {
            // Stored without the "@" part, in the form FaultsOfReader splits again: "version@1=X"
            // is kept as reader 1 with "version=X".
            std::string plain(bare);
            if (takesValue) {
                plain += '=';
                plain += value;
            }
            faults.aimed.push_back({**aimed, std::move(plain)});
        }
    }
    // This waits until the whole list is read, since the count may follow the fault it matters to:
    // "refuse@1,readers=2" is fine, while "refuse@2,readers=2" fails because only sim:0 and sim:1
    // exist. A plug count takes precedence over readers.
    const std::size_t count = faults.plug != 0 ? faults.plug : faults.readers;
    for (const AimedFault& aimed : faults.aimed) {
        if (aimed.reader >= count) {
            return unexpected("simulated fault " + aimed.fault + "@" + std::to_string(aimed.reader) +
                                   ": there is no sim:" + std::to_string(aimed.reader) + " among " +
                                   std::to_string(count) + (count == 1 ? " reader" : " readers"));
        }
    }
    return faults;
}

// Starts from the faults common to all readers and applies those aimed at this one on top, so with
// "version=A,version@1=B" reader 1 reports B and the others A. The set's own fields are reset,
// since the result describes a single reader.
SimulatedFaults FaultsOfReader(const SimulatedFaults& faults, std::size_t index)
{
    SimulatedFaults own = faults;
    own.readers = 1;
    own.plug = 0;
    own.aimed.clear();
    for (const AimedFault& aimed : faults.aimed) {
        if (aimed.reader != index) continue;
        const auto equals = aimed.fault.find('=');
        const std::string_view name = std::string_view(aimed.fault).substr(0, equals);
        // Both views point into the aimed fault's string, which belongs to the caller's faults and
        // outlives the call to apply.
        const std::string_view value =
            equals == std::string::npos ? std::string_view{} : std::string_view(aimed.fault).substr(equals + 1);
        // Checked when parsed.
        if (const SimulatedFaultName* known = FindFault(name, equals != std::string::npos)) {
            (void)known->apply(name, value, own);
        }
    }
    return own;
}

std::string SimulatedPath(std::size_t index)
{
    return "sim:" + std::to_string(index);
}

// What the simulated reader holds; shared by the transport and the devices it opens.
struct SimulatedState {
    SimulatedFaults faults;  // this reader's own
    std::string path;
    std::string keyboardPath;
    // The version text as it goes into the reply, converted once when the transport is built.
    std::string versionCp936;
    // Once set it stays set: the reader is no longer listed or opened, and transfers on a device
    // already open on it fail.
    bool vanished = false;
    int openCount = 0;
    // Counts writes of the right length, including those then reported as timed out.
    int writeCount = 0;
    int keyboardWriteCount = 0;
    // Oldest first. The queue belongs to the reader and not to a device, so a reply left unread is
    // still there for the next device opened on it unless it is discarded.
    std::deque<std::vector<std::uint8_t>> pendingReplies;
    // Empty until a format has been accepted; a refused frame leaves the previous one in place.
    std::optional<std::array<std::uint8_t, kSetFormatFrameLength>> lastAcceptedFrame;

    // A reply report of the full input length: report ID 0, then the frame, then zeros.
    void QueueReply(std::span<const std::uint8_t> frame)
    {
        std::vector<std::uint8_t> reply(faults.inputLength, 0);
        // Cuts a frame that does not fit behind the ID byte. With an input length of 3 only two
        // bytes of a verdict frame fit, the verdict at offset 3 is lost, and SetFormatVerdict
        // finds none. A length of 0 queues an empty report.
        const std::size_t n = std::min(frame.size(), !reply.empty() ? reply.size() - 1 : 0);
        std::copy_n(frame.begin(), n, reply.begin() + (reply.empty() ? 0 : 1));
        pendingReplies.push_back(std::move(reply));
    }

    // Turns a written report into at most one queued reply. The version query needs its end byte
    // to be recognized, whereas a set-format command is known by its first bytes and judged
    // afterwards.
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
            // Comes after the frame is stored: with this fault a well-formed format still takes
            // effect, but the caller is not told so.
            if (faults.noVerdict) verdict = kNoVerdict;
            const std::array<std::uint8_t, 4> frame = {kFrameStart, kCommandSetFormat, verdict, kFrameEnd};
            QueueReply(frame);
        }
        // Anything else is not a command of the reader's: it does not answer.
    }
};

namespace {

// A handle on a reader's shared state with no state of its own, so what happens through it shows
// in the transport's counters, and unplugging the reader reaches devices already open.
class SimulatedDevice final : public HidDevice {
public:
    explicit SimulatedDevice(std::shared_ptr<SimulatedState> state) : m_state(std::move(state)) {}

    expected<ReportLengths, std::string> Lengths() override
    {
        // Answers even after the reader has vanished, so an unplugged reader is first noticed at
        // the write.
        return ReportLengths{m_state->faults.inputLength, m_state->faults.outputLength, 0, false};
    }

    IoResult Write(std::span<const std::uint8_t> report, std::chrono::milliseconds /*limit*/) override
    {
        if (m_state->vanished) return {IoStatus::Failed, 0, "the simulated reader is unplugged"};
        // The report must have exactly the output length, ID byte included. A shorter or longer
        // one is neither counted nor answered.
        if (report.size() != m_state->faults.outputLength) {
            return {IoStatus::Failed, 0,
                    "report of " + std::to_string(report.size()) + " bytes, the output report is " +
                        std::to_string(m_state->faults.outputLength)};
        }
        ++m_state->writeCount;
        // Reported at once: the simulation does not wait out the limit.
        if (m_state->faults.writeTimeout) return {IoStatus::Timeout, 0, "the simulated write does not complete"};
        // With a read timeout the write succeeds but nothing is queued, and so the following Read
        // finds no reply.
        if (!m_state->faults.readTimeout) m_state->Answer(report);
        return {IoStatus::Ok, report.size(), {}};
    }

    IoResult Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds /*limit*/) override
    {
        if (m_state->vanished) return {IoStatus::Failed, 0, "the simulated reader is unplugged"};
        if (m_state->pendingReplies.empty()) return {IoStatus::Timeout, 0, "no reply from the simulated reader"};
        // The reply leaves the queue before its length is checked, so a refused report is used up
        // and the next Read does not meet it again. With in-len=2000, for example, ReaderLink
        // offers its 1024-byte buffer and gets a failure.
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
    // Shared ownership keeps the state alive for a device that outlives its transport.
    std::shared_ptr<SimulatedState> m_state;
};

// The keyboard interface of a composite reader. It opens, as a keyboard's hidraw node does on
// Linux, and takes what is written to it without a word: a reader answers only on its
// configuration interface.
class SimulatedKeyboard final : public HidDevice {
public:
    explicit SimulatedKeyboard(std::shared_ptr<SimulatedState> state) : m_state(std::move(state)) {}

    expected<ReportLengths, std::string> Lengths() override
    {
        return ReportLengths{kSimulatedKeyboardInputLength, kSimulatedKeyboardOutputLength, 0, false};
    }
    IoResult Write(std::span<const std::uint8_t> report, std::chrono::milliseconds /*limit*/) override
    {
        // Counted apart from writeCount, so that a command sent to the wrong interface can be told
        // from one sent to the reader.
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

SimulatedTransport::SimulatedTransport(const SimulatedFaults& faults)
{
    const std::size_t count = faults.plug != 0 ? faults.plug : faults.readers;
    // At least one reader is made even for faults whose count is 0, because KeyboardWriteCount and
    // TypeTestSwipe use the first one without asking.
    for (std::size_t i = 0; i < std::max<std::size_t>(count, 1); ++i) {
        auto state = std::make_shared<SimulatedState>();
        state->faults = FaultsOfReader(faults, i);
        state->path = SimulatedPath(i);
        // The first reader's keyboard keeps its short name.
        state->keyboardPath = i == 0 ? std::string(kSimulatedKeyboardPath) : state->path + ":keyboard";
        state->versionCp936 = Cp936FromUtf8(state->faults.versionText);
        m_readers.push_back(std::move(state));
    }
    // Kept here because FaultsOfReader has set plug to 0 in each reader's own faults.
    m_plugged = faults.plug != 0;
}

SimulatedTransport::~SimulatedTransport() = default;

// Whether the reader is present at the current enumeration. It is shared by Enumerate and Open, so
// a path can be opened only while its reader would also be listed.
bool SimulatedTransport::Listed(std::size_t reader) const
{
    const SimulatedState& state = *m_readers[reader];
    if (state.faults.absent || state.vanished) return false;
    if (!m_plugged) return true;
    // Reader i is plugged during its slot of the schedule: a gap, then its stay.
    constexpr std::size_t kSlot = kPlugGapEnumerations + kPlugStayEnumerations;
    // Before the first enumeration nothing is plugged in, and the subtraction below would wrap
    // around.
    if (m_enumerations == 0) return false;
    const std::size_t tick = m_enumerations - 1;
    // With a gap of 2 and a stay of 3, say, a slot is 5 long: reader 1 is present at ticks 7 to 9,
    // which are enumerations 8 to 10. Slots do not overlap, so at most one reader is present at a
    // time.
    return tick / kSlot == reader && tick % kSlot >= kPlugGapEnumerations;
}

expected<std::vector<HidDeviceInfo>, std::string> SimulatedTransport::Enumerate(
    std::uint16_t vendorId, std::uint16_t productId)
{
    std::vector<HidDeviceInfo> devices;
    // A search for other IDs finds nothing and does not advance the plug schedule.
    if (vendorId != kReaderVendorId || productId != kReaderProductId) return devices;
    ++m_enumerations;
    for (std::size_t i = 0; i < m_readers.size(); ++i) {
        SimulatedState& state = *m_readers[i];
        if (!Listed(i)) {
            // A plugged reader whose stay is over is gone, even to a device still open on it.
            if (m_plugged && m_enumerations > 1) {
                const std::size_t slot = (m_enumerations - 1) / (kPlugGapEnumerations + kPlugStayEnumerations);
                // Only a slot already past marks the reader as gone; one still waiting for its
                // slot is merely not listed. Since this happens during Enumerate, an open device
                // goes on working until the next search.
                if (slot > i) state.vanished = true;
            }
            continue;
        }
        HidDeviceInfo reader;
        reader.path = state.path;
        reader.vendorId = kReaderVendorId;
        reader.productId = kReaderProductId;
        reader.versionNumber = kSimulatedVersionNumber;
        // On a composite reader the configuration interface is number 1, which leaves 0 to the
        // keyboard.
        reader.interfaceNumber = state.faults.composite ? 1 : 0;
        reader.usagePage = 0xFF00;
        reader.usage = 0x0001;
        reader.product = kSimulatedProduct;
        // Several readers tell themselves apart by serial number, as real ones may.
        if (m_readers.size() > 1) reader.serial = "SIM" + std::to_string(1000 + i);
        if (state.faults.composite) {
            // Interface 0 comes first, as udev lists the nodes.
            HidDeviceInfo keyboard = reader;
            // Copied from the reader's entry, so both interfaces show the same IDs, product and
            // serial number and differ only in path, interface number and usage.
            keyboard.path = state.keyboardPath;
            keyboard.interfaceNumber = 0;
            keyboard.usagePage = 0x01;
            keyboard.usage = 0x06;
            devices.push_back(std::move(keyboard));
        }
        devices.push_back(std::move(reader));
    }
    return devices;
}

// Presence is checked before permission, so a denied reader that is also absent is reported as
// gone. Opening the keyboard is neither counted as an open nor does it trigger the unplug fault.
expected<std::unique_ptr<HidDevice>, OpenError> SimulatedTransport::Open(const std::string& path)
{
    for (std::size_t i = 0; i < m_readers.size(); ++i) {
        const std::shared_ptr<SimulatedState>& state = m_readers[i];
        const bool keyboard = state->faults.composite && path == state->keyboardPath;
        if (path != state->path && !keyboard) continue;
        // Leaves the loop for the "gone" error below, the same answer as for an unknown path.
        if (!Listed(i)) break;
        if (state->faults.denied) {
            return unexpected(OpenError{OpenFailure::PermissionDenied, "permission denied: " + path});
        }
        if (keyboard) return std::make_unique<SimulatedKeyboard>(state);
        ++state->openCount;
        // The reader goes once it has been opened; the device still holds its state.
        if (state->faults.unplug) state->vanished = true;
        return std::make_unique<SimulatedDevice>(state);
    }
    return unexpected(OpenError{OpenFailure::Gone, "no simulated reader at " + path});
}

// Looks only at the path: lengths are given for a reader that is absent, denied or vanished too.
expected<ReportLengths, std::string> SimulatedTransport::LengthsOf(const std::string& path)
{
    for (const auto& state : m_readers) {
        if (state->faults.composite && path == state->keyboardPath) {
            return ReportLengths{kSimulatedKeyboardInputLength, kSimulatedKeyboardOutputLength, 0, false};
        }
        if (path == state->path) return ReportLengths{state->faults.inputLength, state->faults.outputLength, 0, false};
    }
    return unexpected("no simulated reader at " + path);
}

// Builds a HID report descriptor that agrees with LengthsOf, so code that works out the lengths
// from a descriptor arrives at the same numbers.
expected<std::vector<std::uint8_t>, std::string> SimulatedTransport::ReportDescriptor(const std::string& path)
{
    const auto lengths = LengthsOf(path);
    if (!lengths) return unexpected(lengths.error());
    const auto count = [](std::size_t length) {
        // The count goes out low byte first: a length of 65 leaves 64 and gives 0x96, 0x40, 0x00,
        // and a length of 300 leaves 299 and gives 0x96, 0x2B, 0x01.
        const std::size_t bytes = length == 0 ? 0 : length - 1;  // without the report ID byte
        return std::vector<std::uint8_t>{0x96, static_cast<std::uint8_t>(bytes & 0xFFU),
                                         static_cast<std::uint8_t>(bytes >> 8U)};  // Report Count (2 bytes)
    };
    const bool keyboard = path.ends_with("keyboard");
    std::vector<std::uint8_t> d = keyboard ? std::vector<std::uint8_t>{0x05, 0x01, 0x09, 0x06, 0xA1, 0x01}
                                           : std::vector<std::uint8_t>{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01};
    d.reserve(40);  // room for all of it up front: GCC 12 at -O3 misjudges a growing insert's bounds
    const std::vector<std::uint8_t> item8 = {0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08};  // 0..255, 8 bits
    d.insert(d.end(), item8.begin(), item8.end());
    for (const auto& [length, tag] : {std::pair{lengths->input, std::uint8_t{0x81}}, std::pair{lengths->output, std::uint8_t{0x91}}}) {
        // A direction with length 0 has no report at all, so its item is left out.
        if (length == 0) continue;
        const auto n = count(length);
        d.insert(d.end(), n.begin(), n.end());
        d.insert(d.end(), {0x09, 0x01, tag, 0x02});  // Usage, Input/Output (Data, Variable)
    }
    d.push_back(0xC0);
    return d;
}

std::size_t SimulatedTransport::ReaderCount() const { return m_readers.size(); }
// Here and in the other accessors that take a reader number, at() throws std::out_of_range for a
// reader that does not exist.
int SimulatedTransport::OpenCount(std::size_t reader) const { return m_readers.at(reader)->openCount; }
int SimulatedTransport::KeyboardWriteCount() const { return m_readers.front()->keyboardWriteCount; }
int SimulatedTransport::WriteCount(std::size_t reader) const { return m_readers.at(reader)->writeCount; }
bool SimulatedTransport::Vanished(std::size_t reader) const { return m_readers.at(reader)->vanished; }

std::optional<std::array<std::uint8_t, 12>> SimulatedTransport::LastAcceptedFrame(std::size_t reader) const
{
    return m_readers.at(reader)->lastAcceptedFrame;
}

std::optional<FormatSettings> SimulatedTransport::LastAcceptedFormat(std::size_t reader) const
{
    const auto& frame = m_readers.at(reader)->lastAcceptedFrame;
    if (!frame) return std::nullopt;
    // Only frames that passed WellFormedSetFormat are stored, which is what FormatFromFrame relies
    // on.
    return FormatFromFrame(*frame);
}

std::vector<KeyRecord> SimulatedTransport::TypeTestSwipe() const
{
    const SimulatedState& state = *m_readers.front();
    if (state.faults.absent || state.vanished) return {};  // no reader, no swipe
    // The first reader types the card in the last format it accepted or, before that, in the
    // format it was set up to hold. A format sent earlier in the run therefore changes what is
    // typed.
    return TypeTestCard(LastAcceptedFormat().value_or(state.faults.heldFormat), state.faults.swipe);
}

std::unique_ptr<HidTransport> MakeSimulatedTransport(const SimulatedFaults& faults)
{
    return std::make_unique<SimulatedTransport>(faults);
}

ReaderBackend MakeSimulatedBackend(const SimulatedFaults& faults)
{
    auto simulated = std::make_unique<SimulatedTransport>(faults);
    // The pointer is taken before the move. Moving the unique_ptr hands over ownership and leaves
    // the object where it is, so the pointer is valid for as long as the backend's transport
    // lives.
    const TestSwipeSource* testSwipe = simulated.get();
    return {std::move(simulated), testSwipe};
}

}  // namespace ovrin
