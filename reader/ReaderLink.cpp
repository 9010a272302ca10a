// SPDX-License-Identifier: MIT
#include "reader/ReaderLink.h"
#include "reader/Compat.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <thread>

#include "reader/Cp936.h"
#include "reader/Interfaces.h"
#include "reader/Messages.h"
#include "reader/Protocol.h"

namespace ovrin {

namespace {

enum class Command { SetFormat, Version };

constexpr std::uint8_t kReportId = 0x00;  // of every command and of its reply
// A bound for a device that sends other reports without end.
constexpr int kMaxPassedOverReports = 256;

// "write timed out: the write did not finish within 1000 ms", "read failed: Input/output error (errno 5)"
std::string TransferDetail(std::string_view what, const IoResult& result)
{
    std::string text(what);
    text += result.status == IoStatus::Timeout ? " timed out" : " failed";
    if (!result.error.empty()) text += ": " + result.error;
    if (result.osError != 0) text += " (errno " + std::to_string(result.osError) + ")";
    return text;
}

}  // namespace

struct ReaderLink::Impl {
    HidTransport& transport;
    ReaderHost& host;
    ReaderLinkOptions options;
    std::unique_ptr<HidDevice> m_device;  // empty: not connected
    std::vector<std::uint8_t> lastWritten;
    std::string lastVersion;

    void Status(MessageId id) { host.SetStatus(std::string(Text(id, host.CurrentLanguage()))); }
    void Box(MessageId id, std::string_view title, MessageIcon icon)
    {
        host.ShowMessage(std::string(Text(id, host.CurrentLanguage())), std::string(title), icon);
    }
    void Detail(const std::string& text) { host.ShowDetail(text); }
    void Pause() const
    {
        if (options.sleep) {
            options.sleep(options.findPause);
        } else {
            std::this_thread::sleep_for(options.findPause);
        }
    }

    Outcome Find(const FormatSettings& format);
    Outcome Disconnect();
    Outcome Exchange(Command command, const FormatSettings& format);
    // Not const: it reads from the reader the link owns, though only through a pointer.
    IoResult ReadReply(std::span<std::uint8_t> reply, bool numbered);  // NOLINT(readability-make-member-function-const)
    Outcome ReportWriteTimeout(Command command);
    Outcome ReportReadTimeout(Command command);
    Outcome Interpret(Command command, std::span<const std::uint8_t> reply, bool writeEnded);
};

Outcome ReaderLink::Impl::Find(const FormatSettings& format)
{
    // Already connected: no search, no Get Version.
    if (m_device) {
        Status(MessageId::FindAlreadyConnected);
        return Outcome::AlreadyConnected;
    }

    // The list of present devices.
    auto list = transport.Enumerate(kReaderVendorId, kReaderProductId);
    if (!list) {
        Status(MessageId::FindListFailed);
        return Outcome::SearchFailed;
    }

    // Position by position; the first matching device that opens wins.
    std::optional<std::string> deniedPath;
    std::set<std::string> tried;
    for (const HidDeviceInfo& entry : *list) {
        // No path: the detail failure ends the search at once, without Get Version.
        if (entry.path.empty()) {
            Box(MessageId::FindDetailFailed, kTitleError, MessageIcon::Error);
            return Outcome::SearchFailed;
        }
        // The identity comes with the list, so a device that is not the reader is never opened.
        if (entry.vendorId != kReaderVendorId || entry.productId != kReaderProductId) continue;
        // A collection the original platform keeps for itself (the reader's keyboard) could not
        // be opened there: it is passed over unopened, as a device that cannot be opened is.
        if (const auto held = HeldCollection(entry.usagePage, entry.usage)) {
            Detail("passed over " + entry.path + ": " + std::string(RoleName(*held)) + " collection");
            continue;
        }
        // One node may carry several collections; it is tried once.
        if (!tried.insert(entry.path).second) continue;
        // A device that cannot be opened is skipped without a message.
        auto opened = transport.Open(entry.path);
        if (!opened) {
            if (opened.error().kind == OpenFailure::PermissionDenied && !deniedPath) {
                deniedPath = entry.path;
            }
            Detail("cannot open " + entry.path + ": " + opened.error().message);
            continue;
        }
        m_device = std::move(*opened);
        host.SetStatus(FoundText(entry.versionNumber, host.CurrentLanguage()));
        break;
    }

    // Not found.
    const bool found = m_device != nullptr;
    if (!found) Status(MessageId::FindNotFound);

    // Pause, then Get Version whether or not the reader was found.
    Pause();
    const Outcome version = Exchange(Command::Version, format);
    if (found) return version;

    // A reader that was there but would not open for lack of permission gets one box that
    // says how to grant access, after everything the search shows anyway.
    if (deniedPath) {
        host.ShowMessage(AccessDeniedText(*deniedPath, host.CurrentLanguage()), std::string(kTitleError),
                         MessageIcon::Error);
        return Outcome::AccessDenied;
    }
    return Outcome::NotFound;
}

Outcome ReaderLink::Impl::Disconnect()
{
    if (m_device) {
        m_device.reset();
        Status(MessageId::DisconnectDone);
        return Outcome::Done;
    }
    Status(MessageId::DisconnectNotConnected);
    return Outcome::NotConnected;
}

Outcome ReaderLink::Impl::Exchange(Command command, const FormatSettings& format)
{
    // What a caller prints belongs to this command only.
    lastWritten.clear();
    if (command == Command::Version) lastVersion.clear();

    // Not connected.
    if (!m_device) {
        Status(MessageId::NotConnected);
        return Outcome::NotConnected;
    }

    // No track selected; Get Version checks this too.
    if (!format.AnyTrack()) {
        Box(MessageId::NoTrack, kTitleError, MessageIcon::Error);
        return Outcome::NoTrack;
    }

    // The report lengths.
    const auto lengths = m_device->Lengths();
    if (!lengths) {
        Detail(lengths.error());
        Status(MessageId::NoPreparsedData);
        return Outcome::NoReportInfo;
    }

    // The frame in a zero-filled report of the full output length.
    std::vector<std::uint8_t> report(lengths->output, 0);
    const auto built = command == Command::SetFormat ? BuildSetFormatFrame(format, report) : BuildVersionQuery(report);

    // A report that cannot hold the frame is not sent.
    if (!built) {
        Detail(Describe(built.error()));
        Status(MessageId::FrameRefused);
        return Outcome::FrameRefused;
    }

    // The write. A late reply to an earlier command must not pass for this one's.
    m_device->DiscardPendingInput();
    lastWritten = report;
    const IoResult written = m_device->Write(report, options.transferLimit);
    const bool writeEnded = written.status == IoStatus::Ok;
    if (!writeEnded) {
        Detail(TransferDetail("write", written));
        // A failed write is reported as a timed-out one: either way it did not happen.
        ReportWriteTimeout(command);
    } else {
        Status(command == Command::SetFormat ? MessageId::SetSendOk : MessageId::VersionSendOk);
    }

    // The read, into a zero-filled buffer; a longer input report is capped at the buffer.
    std::array<std::uint8_t, kReplyBufferLength> buffer{};
    const std::span<std::uint8_t> reply(buffer.data(), std::min(lengths->input, buffer.size()));
    const IoResult read = ReadReply(reply, lengths->numbered);
    if (read.status != IoStatus::Ok) {
        Detail(TransferDetail("read", read));
        return ReportReadTimeout(command);
    }

    // The reply.
    return Interpret(command, reply, writeEnded);
}

// The reply carries the report ID the command went out with. On a device that numbers its
// reports, a report with another ID is not the reply: it is passed over and the read goes on
// within the same limit. A read that stores nothing is no reply either, and an input report
// with no room beyond its ID byte cannot hold one, whichever backend reads it.
IoResult ReaderLink::Impl::ReadReply(std::span<std::uint8_t> reply, bool numbered)  // NOLINT(readability-make-member-function-const)
{
    if (reply.size() <= 1) return {IoStatus::Failed, 0, "the input report has no room for a reply"};
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + options.transferLimit;
    for (int passedOver = 0;; ++passedOver) {
        ranges::fill(reply, std::uint8_t{0});
        const auto left = std::max(std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()),
                                   std::chrono::milliseconds{0});
        IoResult read = m_device->Read(reply, left);
        if (read.status != IoStatus::Ok) return read;
        if (read.bytes == 0) return {IoStatus::Timeout, 0, "no input report"};
        if (!numbered || reply[0] == kReportId) return read;
        if (left.count() == 0 || passedOver == kMaxPassedOverReports) {
            return {IoStatus::Timeout, 0, "no input report with report ID 0"};
        }
    }
}

Outcome ReaderLink::Impl::ReportWriteTimeout(Command command)
{
    if (command == Command::SetFormat) {
        Status(MessageId::SendTimeout);
    } else {
        Box(MessageId::SendTimeout, kTitleError, MessageIcon::Error);
    }
    return Outcome::TransferFailed;
}

Outcome ReaderLink::Impl::ReportReadTimeout(Command command)
{
    if (command == Command::SetFormat) {
        Status(MessageId::SetReceiveTimeout);
        Box(MessageId::SetReceiveTimeout, kTitleErrorUpper, MessageIcon::Error);
    } else {
        Status(MessageId::VersionReceiveTimeout);
    }
    return Outcome::TransferFailed;
}

Outcome ReaderLink::Impl::Interpret(Command command, std::span<const std::uint8_t> reply,
                                    bool writeEnded)
{
    if (command == Command::Version) {
        const std::string raw = ExtractVersionText(reply);
        lastVersion = Utf8FromCp936({reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()});
        host.SetStatus(lastVersion);
        host.ShowMessage(lastVersion, std::string(kTitleInformation), MessageIcon::Information);
        return Outcome::Done;
    }
    switch (SetFormatVerdict(reply)) {
    case Verdict::Refused:
        Status(MessageId::SetFailed);
        Box(MessageId::SetFailed, kTitleErrorUpper, MessageIcon::Error);
        return Outcome::Refused;
    case Verdict::Accepted:
        Status(MessageId::SetOk);
        Box(MessageId::SetOk, kTitleInformation, MessageIcon::Information);
        return Outcome::Done;
    case Verdict::None:
        break;
    }
    // No verdict shows nothing more; after a write that did not happen, that is the transfer's fault.
    return writeEnded ? Outcome::NoVerdict : Outcome::TransferFailed;
}

ReaderLink::ReaderLink(HidTransport& transport, ReaderHost& host, ReaderLinkOptions options)
    : m_impl(std::make_unique<Impl>(Impl{transport, host, std::move(options), nullptr, {}, {}}))
{
}

ReaderLink::~ReaderLink() = default;

bool ReaderLink::IsConnected() const { return m_impl->m_device != nullptr; }

Outcome ReaderLink::Find(const FormatSettings& format) { return m_impl->Find(format); }
Outcome ReaderLink::Disconnect() { return m_impl->Disconnect(); }
Outcome ReaderLink::SendFormat(const FormatSettings& format) { return m_impl->Exchange(Command::SetFormat, format); }
Outcome ReaderLink::ReadVersion(const FormatSettings& format) { return m_impl->Exchange(Command::Version, format); }

const std::vector<std::uint8_t>& ReaderLink::LastWritten() const { return m_impl->lastWritten; }
const std::string& ReaderLink::LastVersion() const { return m_impl->lastVersion; }

}  // namespace ovrin
