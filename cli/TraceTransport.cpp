// SPDX-License-Identifier: MIT
#include "cli/TraceTransport.h"

#include "reader/Protocol.h"

namespace ovrin::cli {

namespace {

// Copies report traffic to a stream while passing calls on to a wrapped transport. Only Open
// changes what comes back: it puts the opened device inside a TraceDevice, which owns it and logs
// its writes and successful reads. A TraceDevice refers to the stream and not to the
// TraceTransport, so the stream must outlive it.
class TraceDevice final : public HidDevice {
public:
    TraceDevice(std::unique_ptr<HidDevice> inner, std::ostream& trace) : m_inner(std::move(inner)), m_trace(trace) {}

    expected<ReportLengths, std::string> Lengths() override { return m_inner->Lengths(); }

    IoResult Write(std::span<const std::uint8_t> report, std::chrono::milliseconds limit) override
    {
        // Logged before the call, so a report shows up even when the write then fails.
        m_trace << "> " << FormatHex(report) << '\n' << std::flush;
        return m_inner->Write(report, limit);
    }

    IoResult Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds limit) override
    {
        IoResult result = m_inner->Read(buffer, limit);
        if (result.status == IoStatus::Ok) {
            // The cap matters because first() with a count above the buffer's size is undefined
            // behaviour; a count of 65 for a 64-byte buffer prints 64 bytes.
            m_trace << "< " << FormatHex(buffer.first(std::min(result.bytes, buffer.size()))) << '\n' << std::flush;
        }
        return result;
    }

    void DiscardPendingInput() override { m_inner->DiscardPendingInput(); }

private:
    std::unique_ptr<HidDevice> m_inner;
    std::ostream& m_trace;
};

}  // namespace

TraceTransport::TraceTransport(HidTransport& inner, std::ostream& trace) : m_inner(inner), m_trace(trace) {}

expected<std::vector<HidDeviceInfo>, std::string> TraceTransport::Enumerate(std::uint16_t vendorId,
                                                                               std::uint16_t productId)
{
    return m_inner.Enumerate(vendorId, productId);
}

expected<std::unique_ptr<HidDevice>, OpenError> TraceTransport::Open(const std::string& path)
{
    auto opened = m_inner.Open(path);
    if (!opened) return unexpected(opened.error());
    return std::make_unique<TraceDevice>(std::move(*opened), m_trace);
}

expected<ReportLengths, std::string> TraceTransport::LengthsOf(const std::string& path)
{
    return m_inner.LengthsOf(path);
}

}  // namespace ovrin::cli
