// SPDX-License-Identifier: MIT
#include "reader/hid/HidapiDevice.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace ovrin {

namespace {

using Clock = std::chrono::steady_clock;

// Enough to empty any queue hidraw keeps for one device (it holds 64 reports), and a bound
// against a device that never stops sending.
constexpr int kMaxDiscardedReports = 256;
// hidraw hands out one report per read and drops what does not fit, so any size empties it.
constexpr std::size_t kDiscardBufferBytes = 1024;
// Reports of failed writes a platform may still be reading; a device with this many is refused
// further writes rather than given more buffers to hold.
constexpr std::size_t kMaxUnfinishedWrites = 16;

int RemainingMilliseconds(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

std::string LimitText(std::chrono::milliseconds limit) { return std::to_string(limit.count()) + " ms"; }

// One write for the worker. It owns its copy of the report, so the caller's buffer may go as soon
// as the caller stops waiting.
struct WriteJob {
    std::vector<std::uint8_t> report;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    IoResult result;

    void Finish(IoResult outcome)
    {
        {
            const std::lock_guard lock(mutex);
            result = std::move(outcome);
            done = true;
        }
        finished.notify_all();
    }
};

}  // namespace

// The handle and what guards it; shared by the device and its write worker, which keeps it open
// until a write stuck in the platform returns.
struct HidapiOpenDevice {
    std::shared_ptr<const HidapiCalls> calls;
    HidDeviceHandle handle;
    std::mutex mutex;
    std::condition_variable released;
    bool busy = false;            // a hidapi call on the handle is running
    bool discardPending = false;  // asked while busy: done by the next holder

    // The one worker thread that runs this device's writes, started by the first write.
    std::thread worker;
    std::condition_variable work;
    std::shared_ptr<WriteJob> next;  // handed over with the handle held
    bool workerStarted = false;
    bool stopping = false;  // the device is gone: the worker ends after the write it runs
    // Writes that failed while the platform may still read their reports; kept until the close.
    std::vector<std::shared_ptr<WriteJob>> unfinished;

    // Takes the handle for one call, waiting up to deadline for the one running.
    bool Acquire(Clock::time_point deadline)
    {
        std::unique_lock lock(mutex);
        if (!released.wait_until(lock, deadline, [this] { return !busy; })) return false;
        busy = true;
        return true;
    }

    void Release()
    {
        {
            const std::lock_guard lock(mutex);
            busy = false;
        }
        released.notify_all();
    }

    // Called while holding the handle.
    void DiscardIfAsked()
    {
        bool asked = false;
        {
            const std::lock_guard lock(mutex);
            asked = std::exchange(discardPending, false);
        }
        if (asked) Discard();
    }

    void Discard()
    {
        std::vector<unsigned char> scratch(kDiscardBufferBytes);
        for (int i = 0; i < kMaxDiscardedReports; ++i) {
            if (calls->readTimeout(handle.get(), scratch.data(), scratch.size(), 0) <= 0) break;
        }
    }

    // Runs writes until the device goes. The thread owns a share of this, so the handle closes
    // here when the device has gone first.
    static void Work(std::shared_ptr<HidapiOpenDevice> open)
    {
        for (;;) {
            std::shared_ptr<WriteJob> job;
            {
                std::unique_lock lock(open->mutex);
                open->work.wait(lock, [&] { return open->next != nullptr || open->stopping; });
                if (open->next == nullptr) return;
                job = std::exchange(open->next, nullptr);
            }
            open->Run(job);
        }
    }

    // The handle is held for the job.
    void Run(const std::shared_ptr<WriteJob>& job)
    {
        errno = 0;
        const int written = calls->write(handle.get(), job->report.data(), job->report.size());
        const int osError = errno;  // at once, before anything else can change it
        IoResult outcome;
        if (written < 0) {
            outcome = {IoStatus::Failed, 0, HidapiErrorText(*calls, handle.get()), osError};
            if (calls->failedWriteMayStillRun) {
                const std::lock_guard lock(mutex);
                unfinished.push_back(job);
            }
        } else {
            outcome = {IoStatus::Ok, static_cast<std::size_t>(written), {}};
        }
        Release();
        job->Finish(std::move(outcome));
    }

    // Hands the job to the worker, starting it on the first write; throws when no thread starts.
    void Submit(std::shared_ptr<WriteJob> job, const std::shared_ptr<HidapiOpenDevice>& self)
    {
        {
            const std::lock_guard lock(mutex);
            if (!workerStarted) {
                worker = std::thread(Work, self);
                workerStarted = true;
            }
            next = std::move(job);
        }
        work.notify_one();
    }

    // The device is gone: an idle handle closes now and the worker ends before the device does;
    // a worker under a running write is let go, and closes the handle when the write returns.
    void Stop()
    {
        HidDeviceHandle idle;
        bool running = false;
        {
            const std::lock_guard lock(mutex);
            stopping = true;
            running = busy;
            if (!busy) idle = std::move(handle);
        }
        work.notify_all();
        if (!worker.joinable()) return;
        if (running) {
            worker.detach();
        } else {
            worker.join();
        }
    }

    // The handle closes before the reports of unfinished writes are freed.
    ~HidapiOpenDevice() { handle.reset(); }

    bool TooManyUnfinished()
    {
        const std::lock_guard lock(mutex);
        return unfinished.size() >= kMaxUnfinishedWrites;
    }
};

namespace {

// Releases the handle when the call that took it is done.
class Holding {
public:
    explicit Holding(HidapiOpenDevice& open) : m_open(open) {}
    ~Holding() { m_open.Release(); }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

private:
    HidapiOpenDevice& m_open;
};

}  // namespace

HidapiDevice::HidapiDevice(std::shared_ptr<const HidapiCalls> calls, HidDeviceHandle handle,
                           std::expected<ReportLengths, std::string> lengths)
    : m_open(std::make_shared<HidapiOpenDevice>()), m_lengths(std::move(lengths))
{
    m_open->calls = std::move(calls);
    m_open->handle = std::move(handle);
}

// A write still in flight keeps the handle; the worker closes it when that write returns.
HidapiDevice::~HidapiDevice() { m_open->Stop(); }

std::expected<ReportLengths, std::string> HidapiDevice::Lengths() { return m_lengths; }

IoResult HidapiDevice::Write(std::span<const std::uint8_t> report, std::chrono::milliseconds limit)
{
    if (report.empty()) return {IoStatus::Failed, 0, "no report to write"};
    const auto deadline = Clock::now() + limit;
    if (!m_open->Acquire(deadline)) {
        return {IoStatus::Timeout, 0, "an earlier write was still running after " + LimitText(limit)};
    }
    m_open->DiscardIfAsked();

    if (m_open->TooManyUnfinished()) {
        m_open->Release();
        return {IoStatus::Failed, 0, "the platform has not finished " + std::to_string(kMaxUnfinishedWrites) +
                                         " earlier writes to this device"};
    }

    // The report ID byte goes first as it is; on an unnumbered device hidraw drops the 0x00.
    auto job = std::make_shared<WriteJob>();
    job->report.assign(report.begin(), report.end());
    if (m_open->calls->writeLimit && *m_open->calls->writeLimit <= limit) {
        m_open->Run(job);
        return job->result;
    }
    try {
        m_open->Submit(job, m_open);
    } catch (const std::system_error& e) {
        m_open->Release();
        return {IoStatus::Failed, 0, std::string("cannot start the write: ") + e.what()};
    }

    std::unique_lock lock(job->mutex);
    if (!job->finished.wait_until(lock, deadline, [&job] { return job->done; })) {
        return {IoStatus::Timeout, 0, "the write did not finish within " + LimitText(limit)};
    }
    return job->result;
}

IoResult HidapiDevice::Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds limit)
{
    // hidraw gives unnumbered reports without their ID byte: it is put back as 0x00.
    const std::size_t idBytes = m_lengths && !m_lengths->numbered ? 1 : 0;
    if (buffer.size() <= idBytes) return {IoStatus::Failed, 0, "no room for an input report"};

    const auto deadline = Clock::now() + limit;
    if (!m_open->Acquire(deadline)) {
        return {IoStatus::Timeout, 0, "an earlier write was still running after " + LimitText(limit)};
    }
    const Holding holding(*m_open);
    m_open->DiscardIfAsked();

    // One byte more than fits tells a report too long for the buffer from one that fills it:
    // such a report is refused whole rather than passed on cut.
    const std::size_t room = buffer.size() - idBytes;
    std::vector<std::uint8_t> scratch(room + 1);
    errno = 0;
    const int got = m_open->calls->readTimeout(m_open->handle.get(), scratch.data(), scratch.size(),
                                               RemainingMilliseconds(deadline));
    const int osError = errno;
    if (got < 0) return {IoStatus::Failed, 0, HidapiErrorText(*m_open->calls, m_open->handle.get()), osError};
    if (got == 0) return {IoStatus::Timeout, 0, "no input report within " + LimitText(limit)};
    const auto count = static_cast<std::size_t>(got);
    if (count > room) {
        return {IoStatus::Failed, 0,
                "input report longer than the " + std::to_string(buffer.size()) + "-byte buffer"};
    }
    if (idBytes == 1) buffer[0] = 0x00;
    std::copy_n(scratch.begin(), count, buffer.begin() + static_cast<std::ptrdiff_t>(idBytes));
    return {IoStatus::Ok, count + idBytes, {}};
}

void HidapiDevice::DiscardPendingInput()
{
    // While a write holds the handle the discard waits for the next call, which comes before
    // any read of this command.
    if (m_open->Acquire(Clock::now())) {
        const Holding holding(*m_open);
        m_open->Discard();
        return;
    }
    const std::lock_guard lock(m_open->mutex);
    m_open->discardPending = true;
}

}  // namespace ovrin
