// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "reader/HidTransport.h"
#include "reader/hid/HidapiCalls.h"

namespace ovrin::testing {

// One hidraw node the fake library knows. As hidapi 0.13's hidraw backend does, the listing gives
// one entry per collection found in the node's descriptor, all with the node's path.
struct FakeDevice {
    std::string path;
    std::uint16_t vendorId = kReaderVendorId;
    std::uint16_t productId = kReaderProductId;
    std::uint16_t releaseNumber = 0x0100;
    int interfaceNumber = 0;
    std::wstring product = L"Card Reader";
    std::wstring manufacturer = L"Ovrin";
    std::wstring serial;
    std::vector<std::uint8_t> descriptor;      // what the descriptor source gives
    std::optional<std::string> descriptorError; // set: the descriptor source fails with this
    int openErrno = 0;    // nonzero: hid_open_path fails and leaves errno so
    int accessErrno = 0;  // what access(2) says about the path
    // What the platform's own lengths call gives (Windows' HidP_GetCaps); none: it fails.
    std::optional<ReportLengths> platformLengths;
};

// The usage page and usage of each entry hidapi 0.13's hidraw backend lists for a node with this
// report descriptor: a pair for every Collection item with a Usage in scope (nested ones too), or
// the first Usage when there is no collection; one 0:0 entry when there is none at all.
std::vector<std::pair<std::uint16_t, std::uint16_t>> HidapiUsagePairs(const std::vector<std::uint8_t>& descriptor);

enum class WriteMode {
    Complete,  // the write returns the report's length
    Fail,      // -1 with an I/O error
    Block,     // stays in the "kernel" until ReleaseWrites
};

// A stand-in for hidapi that behaves as its hidraw backend does: reads hand out one queued report
// at a time, cut to the length asked for; 0 when nothing is queued. State is shared with the
// calls it hands out, so a write still in flight may outlive the test's own object.
class FakeHidapi {
public:
    FakeHidapi();
    ~FakeHidapi();
    FakeHidapi(const FakeHidapi&) = delete;
    FakeHidapi& operator=(const FakeHidapi&) = delete;

    HidapiCalls Calls() const;

    void AddDevice(FakeDevice device);
    // The report as hidraw gives it: without the ID byte on an unnumbered device.
    void QueueInput(const std::string& path, std::vector<std::uint8_t> report);
    void QueueReadError(const std::string& path);
    // Every completed write queues this report as its reply.
    void ReplyToWrites(const std::string& path, std::vector<std::uint8_t> reply);
    // Reads never run dry.
    void EndlessInput(const std::string& path);
    // The device is unplugged: reads and writes fail, opening it finds nothing.
    void Vanish(const std::string& path);
    void SetWriteMode(WriteMode mode);
    // Calls() hands out a platform lengths call, as the Windows backend has, in place of descriptors.
    void UsePlatformLengths();
    void ReleaseWrites();

    // What the backend did.
    std::vector<std::string> OpenedPaths() const;
    int CloseCount() const;
    int OutstandingLists() const;  // enumerations not freed
    std::vector<std::vector<std::uint8_t>> Writes() const;
    std::vector<std::size_t> ReadLengths() const;  // the length of each read asked for
    std::vector<int> ReadTimeouts() const;
    int DescriptorReads() const;
    std::vector<std::thread::id> WriteThreads() const;  // the thread each write ran on
    bool OverlappingCalls() const;  // two hidapi calls on one handle ran at once

    // Waits (bounded) until this many handles are closed or writes have started; false on time out.
    bool WaitForCloses(int count) const;
    // Waits until no call is running and every handle that was opened has been closed.
    bool WaitForIdle() const;
    bool WaitForWritesStarted(int count) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace ovrin::testing
