// SPDX-License-Identifier: MIT
#include "FaultyReader.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

#include "reader/Protocol.h"
#include "reader/hid/HidapiTransport.h"

namespace ovrin::faults {

namespace {

// The count goes low byte first, so 64 becomes 96 40 00. It must be at most 65535, as higher bits
// are dropped.
void AppendCount(Bytes& out, std::size_t count)
{
    // Report Count with a two-byte value.
    out.insert(out.end(), {0x96, static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8)});
}

}  // namespace

namespace {

// An absent length leaves the whole report out, while a length of 0 still declares a report, with
// a count of 0.
Bytes Descriptor(std::optional<std::size_t> inputBytes, std::optional<std::size_t> outputBytes, bool numbered)
{
    Bytes d;
    d.reserve(64);  // GCC 12 misreads the growth of a vector of known size as out of bounds
    d.insert(d.end(), {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08});  // vendor page, collection, 8 bits
    if (inputBytes) {
        if (numbered) d.insert(d.end(), {0x85, 0x01});
        AppendCount(d, *inputBytes);
        // A usage holds only up to the next main item, so each report states its own; the 8-bit
        // size set above is global and serves both.
        d.insert(d.end(), {0x09, 0x01, 0x81, 0x02});  // Input
    }
    if (outputBytes) {
        if (numbered) d.insert(d.end(), {0x85, 0x02});
        AppendCount(d, *outputBytes);
        d.insert(d.end(), {0x09, 0x01, 0x91, 0x02});  // Output
    }
    d.push_back(0xC0);  // End Collection
    return d;
}

// Takes off the ID byte: 65 gives 64, and 1 gives 0. A length of 0 has no byte to take off and
// would wrap round, so it becomes an absent report.
std::optional<std::size_t> DataBytes(std::size_t length)
{
    if (length == 0) return std::nullopt;
    return length - 1;
}

}  // namespace

Bytes ReaderDescriptor(std::size_t inputBytes, std::size_t outputBytes, bool numbered)
{
    return Descriptor(inputBytes, outputBytes, numbered);
}

Bytes DescriptorWithLengths(std::size_t inputLength, std::size_t outputLength)
{
    return Descriptor(DataBytes(inputLength), DataBytes(outputLength), false);
}

// Sizes of the written report count its ID byte: the version query needs 4 bytes, the format frame
// 12. The version answer is 10 bytes long, so a payload of 10 just holds it and a smaller one
// loses its end byte.
std::vector<Bytes> HealthyReplies(std::span<const std::uint8_t> written, std::size_t payload)
{
    Bytes frame;
    if (written.size() >= 4 && written[1] == kFrameStart && written[2] == kCommandVersion) {
        frame.push_back(kFrameStart);
        frame.push_back(kCommandVersion);
        for (const char c : kFakeVersion) frame.push_back(static_cast<std::uint8_t>(c));
        frame.push_back(kFrameEnd);
    } else if (written.size() >= 12 && written[1] == kFrameStart && written[2] == kCommandSetFormat) {
        frame = {kFrameStart, kCommandSetFormat, 'Y', kFrameEnd};
    } else {
        return {};
    }
    // A payload of 0 gives one empty reply here, not an empty list.
    frame.resize(payload, 0x00);
    return {frame};
}

// The script is set before any call is handed out and not changed afterwards, so it is read
// without the lock. The mutex guards the two counters and the flag, which reads and writes may
// touch from different threads.
struct FaultyReader::Shared {
    ReaderScript script;
    std::mutex mutex;
    int writes = 0;
    bool lateReplySent = false;
    int longestReadWait = 0;
};

FaultyReader::FaultyReader(ReaderScript script)
    : m_fake(std::make_shared<testing::FakeHidapi>()), m_shared(std::make_shared<Shared>())
{
    testing::FakeDevice device;
    device.path = kReaderPath;
    device.descriptor = script.descriptor;
    m_fake->AddDevice(device);
    m_fake->SetWriteMode(script.writeMode);
    // Moved last, because the descriptor and the write mode are still copied from it above.
    m_shared->script = std::move(script);
}

// A write the script keeps stuck is let go, and waited for: its thread closes the handle when
// it returns, and must be done before the test, and perhaps the process, ends.
FaultyReader::~FaultyReader()
{
    m_fake->ReleaseWrites();
    (void)m_fake->WaitForIdle();
}

// Each wrapper keeps the fake's own call as inner and holds the state by shared_ptr, not through
// this object. Repeated calls of this method share one write count and one late reply.
HidapiCalls FaultyReader::Calls() const
{
    HidapiCalls calls = m_fake->Calls();
    const std::shared_ptr<testing::FakeHidapi> fake = m_fake;
    const std::shared_ptr<Shared> shared = m_shared;
    const ReaderScript& script = shared->script;

    if (script.vanish == Vanish::AfterListing) {
        // The list is taken before the reader goes, so the caller is handed an entry for a device
        // that has already gone.
        calls.enumerate = [inner = calls.enumerate, fake](unsigned short vendorId, unsigned short productId) {
            hid_device_info* list = inner(vendorId, productId);
            fake->Vanish(kReaderPath);
            return list;
        };
    }

    calls.write = [inner = calls.write, fake, shared](hid_device* device, const unsigned char* data,
                                                       std::size_t length) {
        if (shared->script.vanish == Vanish::DuringWrite) fake->Vanish(kReaderPath);
        const int written = inner(device, data, length);
        // A failed write draws no reply and does not use up a write index.
        if (written < 0) return written;
        int index = 0;
        {
            const std::lock_guard lock(shared->mutex);
            index = shared->writes++;
        }
        for (Bytes& reply : shared->script.replies({data, length}, index)) {
            fake->QueueInput(kReaderPath, std::move(reply));
        }
        return written;
    };

    calls.readTimeout = [inner = calls.readTimeout, fake, shared](hid_device* device, unsigned char* data,
                                                                  std::size_t length, int milliseconds) {
        {
            const std::lock_guard lock(shared->mutex);
            // Noted ahead of the faults below, so a read that fails still counts.
            shared->longestReadWait = std::max(shared->longestReadWait, milliseconds);
        }
        // The discard before each write reads without waiting; a command's own read waits.
        if (shared->script.vanish == Vanish::DuringRead && milliseconds > 0) fake->Vanish(kReaderPath);
        if (shared->script.readsFail) return -1;
        const int got = inner(device, data, length, milliseconds);
        // A reply that comes once its command has stopped waiting; the discard's reads do not wait.
        bool late = false;
        if (got == 0 && milliseconds > 0 && !shared->script.lateReply.empty()) {
            const std::lock_guard lock(shared->mutex);
            // The exchange hands back the old flag, so only the first waiting read that finds
            // nothing gets true.
            late = !std::exchange(shared->lateReplySent, true);
        }
        // This read still returns 0; the reply is left for a later one.
        if (late) fake->QueueInput(kReaderPath, shared->script.lateReply);
        return got;
    };
    return calls;
}

std::unique_ptr<HidTransport> FaultyReader::Transport() const
{
    return std::make_unique<HidapiTransport>(Calls());
}

std::chrono::milliseconds FaultyReader::LongestReadWait() const
{
    const std::lock_guard lock(m_shared->mutex);
    return std::chrono::milliseconds(m_shared->longestReadWait);
}

}  // namespace ovrin::faults
