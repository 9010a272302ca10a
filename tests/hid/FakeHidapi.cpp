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

struct ReadStep {
    bool error = false;
    std::vector<std::uint8_t> report;
};

struct Node {
    FakeDevice device;
    std::deque<ReadStep> input;
    std::optional<std::vector<std::uint8_t>> replyToWrites;
    bool endless = false;
    bool vanished = false;
    std::wstring lastError = L"Success";
};

}  // namespace

struct FakeHidapi::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Node> nodes;
    std::deque<std::size_t> handles;  // a handle is the address of an element: the node's index
    std::map<hid_device_info*, std::vector<hid_device_info>> lists;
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

    Node& NodeOf(hid_device* device) { return nodes.at(*reinterpret_cast<std::size_t*>(device)); }
    Node* Find(const std::string& path)
    {
        auto it = std::find_if(nodes.begin(), nodes.end(), [&](const Node& n) { return n.device.path == path; });
        return it == nodes.end() ? nullptr : &*it;
    }

    // Marks a call on a handle, to catch two at once.
    void Enter()
    {
        if (++inCall > 1) overlapping = true;
    }
    void Leave() { --inCall; }
};

FakeHidapi::FakeHidapi() : m_state(std::make_shared<State>()) {}

FakeHidapi::~FakeHidapi() { ReleaseWrites(); }

HidapiCalls FakeHidapi::Calls() const
{
    const std::shared_ptr<State> s = m_state;
    HidapiCalls calls;
    calls.enumerate = [s](unsigned short, unsigned short) -> hid_device_info* {
        // Like hid_enumerate(0, 0): every device, whatever was asked; the backend must filter.
        const std::lock_guard lock(s->mutex);
        if (s->nodes.empty()) return nullptr;
        std::vector<hid_device_info> list(s->nodes.size());
        for (std::size_t i = 0; i < s->nodes.size(); ++i) {
            const FakeDevice& d = s->nodes[i].device;
            list[i].path = d.path.empty() ? nullptr : const_cast<char*>(s->nodes[i].device.path.c_str());
            list[i].vendor_id = d.vendorId;
            list[i].product_id = d.productId;
            list[i].release_number = d.releaseNumber;
        }
        for (std::size_t i = 0; i + 1 < list.size(); ++i) list[i].next = &list[i + 1];
        hid_device_info* head = list.data();
        s->lists.emplace(head, std::move(list));
        return head;
    };
    calls.freeEnumeration = [s](hid_device_info* list) {
        const std::lock_guard lock(s->mutex);
        if (list != nullptr) s->lists.erase(list);
    };
    calls.openPath = [s](const char* path) -> hid_device* {
        const std::lock_guard lock(s->mutex);
        s->opened.emplace_back(path);
        Node* node = s->Find(path);
        const int failure = node == nullptr || node->vanished ? ENOENT : node->device.openErrno;
        if (failure != 0) {
            s->globalError = L"Failed to open a device with path '" + std::wstring(path, path + std::strlen(path)) + L"'";
            errno = failure;
            return nullptr;
        }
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
        ++s->writesStarted;
        s->writeThreads.push_back(std::this_thread::get_id());
        s->changed.notify_all();
        if (s->writeMode == WriteMode::Block) {
            s->changed.wait(lock, [&] { return s->writesReleased; });
        }
        Node& node = s->NodeOf(device);
        s->writes.emplace_back(data, data + length);
        int result = static_cast<int>(length);
        if (node.vanished || s->writeMode == WriteMode::Fail) {
            node.lastError = node.vanished ? L"No such device" : L"Input/output error";
            result = -1;
        } else if (node.replyToWrites) {
            node.input.push_back({false, *node.replyToWrites});
        }
        s->Leave();
        s->changed.notify_all();
        return result;
    };
    calls.readTimeout = [s](hid_device* device, unsigned char* data, std::size_t length, int milliseconds) -> int {
        const std::lock_guard lock(s->mutex);
        s->Enter();
        s->readLengths.push_back(length);
        s->readTimeouts.push_back(milliseconds);
        Node& node = s->NodeOf(device);
        int result = 0;
        if (node.vanished) {
            node.lastError = L"No such device";
            result = -1;
        } else if (node.endless) {
            result = static_cast<int>(std::min<std::size_t>(length, 8));
            std::fill_n(data, result, 0xAA);
        } else if (!node.input.empty()) {
            ReadStep step = std::move(node.input.front());
            node.input.pop_front();
            if (step.error) {
                node.lastError = L"Input/output error";
                result = -1;
            } else {
                // hidraw hands out at most what was asked for.
                const std::size_t n = std::min(length, step.report.size());
                std::copy_n(step.report.begin(), n, data);
                result = static_cast<int>(n);
            }
        }
        s->Leave();
        return result;
    };
    calls.error = [s](hid_device* device) -> const wchar_t* {
        const std::lock_guard lock(s->mutex);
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
    m_state->Find(path)->input.push_back({false, std::move(report)});
}

void FakeHidapi::QueueReadError(const std::string& path)
{
    const std::lock_guard lock(m_state->mutex);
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
        return m_state->inCall == 0 && m_state->closes >= static_cast<int>(m_state->handles.size());
    });
}

bool FakeHidapi::WaitForWritesStarted(int count) const
{
    std::unique_lock lock(m_state->mutex);
    return m_state->changed.wait_for(lock, kWaitCap, [&] { return m_state->writesStarted >= count; });
}

}  // namespace ovrin::testing
