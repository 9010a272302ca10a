// SPDX-License-Identifier: MIT
#include "FakeHidapi.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace ovrin::testing {

namespace {

// Long enough for any machine, short enough that a broken test ends.
constexpr auto kWaitCap = std::chrono::seconds(20);

// What one read consumes: either a failure, in which case report is ignored, or one whole report.
struct ReadStep {
    bool error = false;
    std::vector<std::uint8_t> report;
};

// A device and its changing state. A read looks at vanished first, then endless, then input, so
// reports queued on an endless node stay in the queue.
struct Node {
    FakeDevice device;
    std::deque<ReadStep> input;
    std::optional<std::vector<std::uint8_t>> replyToWrites;
    bool endless = false;
    bool vanished = false;
    std::wstring lastError = L"Success";
};

// One listing as the library hands it out, with the strings its entries point to.
struct Listing {
    std::vector<hid_device_info> entries;
    // Deques, because adding at the end leaves earlier elements in place. In a vector, growth
    // would move short strings, whose characters live inside the object, and the pointers held by
    // the entries would dangle.
    std::deque<std::wstring> strings;
    std::deque<std::string> paths;
};

// hidapi's get_next_hid_usage: from pos, the next usage pair; 0 found, 1 done, -1 malformed.
int NextUsagePair(const std::vector<std::uint8_t>& d, std::size_t& pos, std::uint16_t& page, std::uint16_t& usage)
{
    // True only for the first call on a descriptor. It lets a usage without any collection be
    // reported once: by the next call pos is past the end and the result is 1.
    const bool initial = pos == 0;
    bool usageFound = false;
    bool pairReady = false;
    const auto bytesAt = [&](std::size_t count, std::size_t at) -> std::uint32_t {
        if (count == 0 || at + count >= d.size()) return 0;  // as hidapi: too few bytes read as 0
        std::uint32_t value = 0;
        // Little-endian, starting behind the item's prefix byte: data bytes 00 FF give 0x00 | 0xFF
        // << 8 = 0xFF00.
        for (std::size_t i = 0; i < count; ++i) value |= std::uint32_t{d[at + 1 + i]} << (8 * i);
        return value;
    };
    while (pos < d.size()) {
        const std::uint8_t key = d[pos];
        std::size_t dataLength = 0;
        std::size_t keySize = 1;
        // A long item: the second byte gives the data length, and prefix, length and tag make up a
        // header of three bytes. It is stepped over as a whole.
        if ((key & 0xF0) == 0xF0 && pos + 1 < d.size()) {
            dataLength = d[pos + 1];
            keySize = 3;
        } else {
            const std::size_t code = key & 0x3U;
            // The low two bits code the data length as 0, 1, 2 or 4 bytes. Prefix 0x06 has code 2,
            // and masked with 0xFC it is 0x04, a Usage Page with two data bytes.
            dataLength = code == 3 ? 4 : code;
        }
        switch (key & 0xFC) {
        case 0x04: page = static_cast<std::uint16_t>(bytesAt(dataLength, pos)); break;
        case 0x08:
            usage = static_cast<std::uint16_t>(bytesAt(dataLength, pos));
            usageFound = true;
            break;
        case 0xA0:
            // Only a collection with a usage in scope makes a pair; one without is passed over.
            // The return waits until pos has moved on, so the next call resumes behind this item
            // instead of finding it again.
            if (usageFound) pairReady = true;
            usageFound = false;
            break;
        // Input, Output, Feature and End Collection end the scope of a usage. Without this reset,
        // a usage meant for a data field would be taken for the next collection's.
        case 0x80:
        case 0x90:
        case 0xB0:
        case 0xC0: usageFound = false; break;
        default: break;
        }
        pos += dataLength + keySize;
        if (pairReady) return 0;
    }
    return initial && usageFound ? 0 : 1;
}

}  // namespace

std::vector<std::pair<std::uint16_t, std::uint16_t>> HidapiUsagePairs(const std::vector<std::uint8_t>& descriptor)
{
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
    std::size_t pos = 0;
    // Kept outside the loop because a Usage Page stays in force: a nested collection that sets
    // only a usage is paired with the page from before.
    std::uint16_t page = 0;
    std::uint16_t usage = 0;
    while (NextUsagePair(descriptor, pos, page, usage) == 0) pairs.emplace_back(page, usage);
    // The result is never empty, so every node gets at least one entry in a listing.
    if (pairs.empty()) pairs.emplace_back(0, 0);
    return pairs;
}

struct FakeHidapi::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Node> nodes;
    // The deque keeps these addresses valid as more handles are opened. Nothing is removed on
    // close, so the size is also the number of successful opens, which WaitForIdle compares with
    // closes.
    std::deque<std::size_t> handles;  // a handle is the address of an element: the node's index
    // Keyed by the head entry, the one pointer the caller gives back to free a listing.
    std::map<hid_device_info*, Listing> lists;
    std::wstring globalError = L"Success";
    WriteMode writeMode = WriteMode::Complete;
    bool platformLengths = false;
    std::vector<std::thread::id> writeThreads;
    int descriptorReads = 0;
    bool writesReleased = false;
    int inCall = 0;
    bool overlapping = false;

    std::vector<std::string> opened;
    int closes = 0;
    int writesStarted = 0;
    std::vector<std::vector<std::uint8_t>> writes;
    std::vector<std::size_t> readLengths;
    std::vector<int> readTimeouts;

    // A handle leads to an index, not to a Node pointer, because AddDevice may make the vector
    // move its nodes while handles are open.
    Node& NodeOf(hid_device* device) { return nodes.at(*reinterpret_cast<std::size_t*>(device)); }
    Node* Find(const std::string& path)
    {
        auto it = std::find_if(nodes.begin(), nodes.end(), [&](const Node& n) { return n.device.path == path; });
        return it == nodes.end() ? nullptr : &*it;
    }

    // Marks a call on a handle, to catch two at once.
    void Enter()
    {
        // The mutex alone would hide an overlap. A blocked write gives it up while waiting but
        // stays counted, so a read or write arriving then raises the count to 2.
        if (++inCall > 1) overlapping = true;
    }
    void Leave() { --inCall; }
};

FakeHidapi::FakeHidapi() : m_state(std::make_shared<State>()) {}

// Lets a write that is still blocked finish; its thread would otherwise wait forever. The state
// outlives this object through the calls that share it.
FakeHidapi::~FakeHidapi() { ReleaseWrites(); }

HidapiCalls FakeHidapi::Calls() const
{
    const std::shared_ptr<State> s = m_state;
    HidapiCalls calls;
    calls.enumerate = [s](unsigned short, unsigned short) -> hid_device_info* {
        // Like hid_enumerate(0, 0): every device, whatever was asked; the backend must filter.
        // Each entry owns copies of its strings, as hidapi's do.
        const std::lock_guard lock(s->mutex);
        // Like hidapi, an empty listing is a null pointer. It also means that the code below has
        // at least one entry to use as head.
        if (s->nodes.empty()) return nullptr;
        Listing listing;
        const auto wide = [&listing](const std::wstring& text) {
            return const_cast<wchar_t*>(listing.strings.emplace_back(text).c_str());
        };
        for (const Node& node : s->nodes) {
            const FakeDevice& d = node.device;
            // A descriptor hidapi cannot read gives one entry without a usage.
            const auto pairs = d.descriptorError ? HidapiUsagePairs({}) : HidapiUsagePairs(d.descriptor);
            for (const auto& [page, usage] : pairs) {
                hid_device_info entry{};
                entry.path = d.path.empty() ? nullptr : listing.paths.emplace_back(d.path).data();
                entry.vendor_id = d.vendorId;
                entry.product_id = d.productId;
                entry.release_number = d.releaseNumber;
                entry.interface_number = d.interfaceNumber;
                entry.usage_page = page;
                entry.usage = usage;
                entry.product_string = wide(d.product);
                entry.manufacturer_string = wide(d.manufacturer);
                entry.serial_number = wide(d.serial);
                listing.entries.push_back(entry);
            }
        }
        // Linked only after the last push_back, since growth of the vector would leave earlier
        // next pointers dangling. The last entry keeps the null next it was created with.
        for (std::size_t i = 0; i + 1 < listing.entries.size(); ++i) {
            listing.entries[i].next = &listing.entries[i + 1];
        }
        // Moving the listing into the map hands over the containers' storage, so head and the
        // string pointers stay valid until freeEnumeration erases it.
        hid_device_info* head = listing.entries.data();
        s->lists.emplace(head, std::move(listing));
        return head;
    };
    calls.freeEnumeration = [s](hid_device_info* list) {
        const std::lock_guard lock(s->mutex);
        if (list != nullptr) s->lists.erase(list);
    };
    calls.openPath = [s](const char* path) -> hid_device* {
        const std::lock_guard lock(s->mutex);
        // Recorded before the outcome is known, so OpenedPaths includes refused and missing paths.
        s->opened.emplace_back(path);
        Node* node = s->Find(path);
        const int failure = node == nullptr || node->vanished ? ENOENT : node->device.openErrno;
        if (failure != 0) {
            s->globalError = L"Failed to open a device with path '" + std::wstring(path, path + std::strlen(path)) + L"'";
            errno = failure;
            return nullptr;
        }
        // Every open adds its own element, so opening one path twice gives two different handles.
        s->handles.push_back(static_cast<std::size_t>(node - s->nodes.data()));
        return reinterpret_cast<hid_device*>(&s->handles.back());
    };
    calls.close = [s](hid_device*) {
        {
            const std::lock_guard lock(s->mutex);
            ++s->closes;
        }
        s->changed.notify_all();
    };
    calls.write = [s](hid_device* device, const unsigned char* data, std::size_t length) -> int {
        std::unique_lock lock(s->mutex);
        s->Enter();
        // Counted and announced before the possible block, so WaitForWritesStarted can return
        // while the write is still held.
        ++s->writesStarted;
        s->writeThreads.push_back(std::this_thread::get_id());
        s->changed.notify_all();
        if (s->writeMode == WriteMode::Block) {
            s->changed.wait(lock, [&] { return s->writesReleased; });
        }
        // Looked up after the wait: nodes may have been added or the device unplugged in the
        // meantime, and an earlier reference could be stale.
        Node& node = s->NodeOf(device);
        // Failed writes are recorded as well, so Writes() shows attempts, not successes.
        s->writes.emplace_back(data, data + length);
        int result = static_cast<int>(length);
        if (node.vanished || s->writeMode == WriteMode::Fail) {
            node.lastError = node.vanished ? L"No such device" : L"Input/output error";
            errno = node.vanished ? ENODEV : EIO;
            result = -1;
        } else if (node.replyToWrites) {
            node.input.push_back({false, *node.replyToWrites});
        }
        s->Leave();
        s->changed.notify_all();
        return result;
    };
    // Never waits: the timeout is only recorded, and a read with nothing queued returns 0 at once.
    calls.readTimeout = [s](hid_device* device, unsigned char* data, std::size_t length, int milliseconds) -> int {
        const std::lock_guard lock(s->mutex);
        s->Enter();
        s->readLengths.push_back(length);
        s->readTimeouts.push_back(milliseconds);
        Node& node = s->NodeOf(device);
        int result = 0;
        if (node.vanished) {
            node.lastError = L"No such device";
            errno = ENODEV;
            result = -1;
        } else if (node.endless) {
            result = static_cast<int>(std::min<std::size_t>(length, 8));
            std::fill_n(data, result, 0xAA);
        } else if (!node.input.empty()) {
            ReadStep step = std::move(node.input.front());
            node.input.pop_front();
            if (step.error) {
                node.lastError = L"Input/output error";
                errno = EIO;
                result = -1;
            } else {
                // hidraw hands out at most what was asked for.
                const std::size_t n = std::min(length, step.report.size());
                // What does not fit is lost, as the step has already left the queue: a report of 5
                // bytes read with length 3 gives 3 bytes, and the next read starts on the next
                // report.
                std::copy_n(step.report.begin(), n, data);
                result = static_cast<int>(n);
            }
        }
        s->Leave();
        return result;
    };
    calls.error = [s](hid_device* device) -> const wchar_t* {
        const std::lock_guard lock(s->mutex);
        // The pointer leads into the shared state and holds only until that message is next
        // changed.
        return device == nullptr ? s->globalError.c_str() : s->NodeOf(device).lastError.c_str();
    };
    calls.reportDescriptor = [s](const std::string& path) -> std::expected<std::vector<std::uint8_t>, std::string> {
        const std::lock_guard lock(s->mutex);
        ++s->descriptorReads;
        const Node* node = s->Find(path);
        if (node == nullptr) return std::unexpected("no descriptor for " + path);
        if (node->device.descriptorError) return std::unexpected(*node->device.descriptorError);
        return node->device.descriptor;
    };
    calls.accessError = [s](const std::string& path) {
        const std::lock_guard lock(s->mutex);
        const Node* node = s->Find(path);
        return node == nullptr || node->vanished ? ENOENT : node->device.accessErrno;
    };
    // Decided when Calls() runs, so UsePlatformLengths has to come first; calls already handed out
    // do not change. SetWriteMode, in contrast, is looked up at each write and takes effect at
    // once.
    if (s->platformLengths) {
        calls.reportLengths = [s](const std::string& path) -> std::expected<ReportLengths, std::string> {
            const std::lock_guard lock(s->mutex);
            const Node* node = s->Find(path);
            if (node == nullptr || !node->device.platformLengths) {
                return std::unexpected("HidD_GetPreparsedData: (0x00000001) Incorrect function.");
            }
            return *node->device.platformLengths;
        };
    }
    return calls;
}

void FakeHidapi::UsePlatformLengths()
{
    const std::lock_guard lock(m_state->mutex);
    m_state->platformLengths = true;
}

std::vector<std::thread::id> FakeHidapi::WriteThreads() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->writeThreads;
}

int FakeHidapi::DescriptorReads() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->descriptorReads;
}

void FakeHidapi::AddDevice(FakeDevice device)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->nodes.push_back(Node{std::move(device), {}, {}, false, false, L"Success"});
}

void FakeHidapi::QueueInput(const std::string& path, std::vector<std::uint8_t> report)
{
    const std::lock_guard lock(m_state->mutex);
    // The path must have been added before, here and in the setters below, since Find gives null
    // for an unknown one.
    m_state->Find(path)->input.push_back({false, std::move(report)});
}

void FakeHidapi::QueueReadError(const std::string& path)
{
    const std::lock_guard lock(m_state->mutex);
    // Takes its turn in the queue: reports queued earlier are read before the error appears.
    m_state->Find(path)->input.push_back({true, {}});
}

void FakeHidapi::ReplyToWrites(const std::string& path, std::vector<std::uint8_t> reply)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->Find(path)->replyToWrites = std::move(reply);
}

void FakeHidapi::EndlessInput(const std::string& path)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->Find(path)->endless = true;
}

void FakeHidapi::Vanish(const std::string& path)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->Find(path)->vanished = true;
}

void FakeHidapi::SetWriteMode(WriteMode mode)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->writeMode = mode;
}

void FakeHidapi::ReleaseWrites()
{
    {
        const std::lock_guard lock(m_state->mutex);
        // Never set back, so later writes in Block mode pass straight through.
        m_state->writesReleased = true;
    }
    m_state->changed.notify_all();
}

std::vector<std::string> FakeHidapi::OpenedPaths() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->opened;
}

int FakeHidapi::CloseCount() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->closes;
}

int FakeHidapi::OutstandingLists() const
{
    const std::lock_guard lock(m_state->mutex);
    return static_cast<int>(m_state->lists.size());
}

std::vector<std::vector<std::uint8_t>> FakeHidapi::Writes() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->writes;
}

std::vector<std::size_t> FakeHidapi::ReadLengths() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->readLengths;
}

std::vector<int> FakeHidapi::ReadTimeouts() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->readTimeouts;
}

bool FakeHidapi::OverlappingCalls() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->overlapping;
}

bool FakeHidapi::WaitForCloses(int count) const
{
    std::unique_lock lock(m_state->mutex);
    return m_state->changed.wait_for(lock, kWaitCap, [&] { return m_state->closes >= count; });
}

bool FakeHidapi::WaitForIdle() const
{
    std::unique_lock lock(m_state->mutex);
    return m_state->changed.wait_for(lock, kWaitCap, [&] {
        // A running call or an open handle keeps this waiting. If nothing was opened, 0 >= 0 holds
        // and it returns true at once.
        return m_state->inCall == 0 && m_state->closes >= static_cast<int>(m_state->handles.size());
    });
}

bool FakeHidapi::WaitForWritesStarted(int count) const
{
    std::unique_lock lock(m_state->mutex);
    // Counts from the start of the fake, not from this call, so writes that began earlier are
    // included.
    return m_state->changed.wait_for(lock, kWaitCap, [&] { return m_state->writesStarted >= count; });
}

}  // namespace ovrin::testing
