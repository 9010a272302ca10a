// SPDX-License-Identifier: MIT
// The hidapi backend's writes: one worker thread per open device, and the reports of failed
// writes kept while the platform may still read them.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeHidapi.h"
#include "reader/hid/HidapiTransport.h"

namespace ovrin {
namespace {

using testing::FakeDevice;
using testing::FakeHidapi;
using testing::WriteMode;
using Bytes = std::vector<std::uint8_t>;

constexpr std::chrono::milliseconds kLimit{1000};
const std::string kPath = "/dev/hidraw1";

FakeDevice Reader()
{
    FakeDevice device;
    device.path = kPath;
    device.descriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x40,
                         0x09, 0x01, 0x81, 0x02, 0x95, 0x40, 0x09, 0x01, 0x91, 0x02, 0xC0};
    return device;
}

TEST(WriteWorker, EveryWriteOfADeviceRunsOnItsOneWorker)
{
    FakeHidapi fake;
    fake.AddDevice(Reader());
    HidapiTransport transport(fake.Calls());
    for (int opening = 0; opening < 2; ++opening) {
        auto device = transport.Open(kPath);
        ASSERT_TRUE(device);
        for (int i = 0; i < 3; ++i) EXPECT_EQ((*device)->Write(Bytes(65, 0x00), kLimit).status, IoStatus::Ok);
        // An idle device closes its handle when it goes, worker or not.
        device->reset();
        EXPECT_EQ(fake.CloseCount(), opening + 1);
    }
    const auto threads = fake.WriteThreads();
    ASSERT_EQ(threads.size(), 6U);
    EXPECT_TRUE(std::all_of(threads.begin(), threads.begin() + 3, [&](auto id) { return id == threads[0]; }));
    EXPECT_TRUE(std::all_of(threads.begin() + 3, threads.end(), [&](auto id) { return id == threads[3]; }));
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_FALSE(fake.OverlappingCalls());
}

// Where the platform's write keeps a limit of its own (hidapi's Windows backend waits 1000 ms), a
// write allowed at least that long runs on the caller's thread; a shorter limit needs the worker.
TEST(WriteWorker, AWriteWithinThePlatformsOwnLimitRunsOnTheCallersThread)
{
    const std::pair<std::chrono::milliseconds, bool> cases[] = {{kLimit, true}, {kLimit / 2, false}};
    for (const auto& [limit, onCaller] : cases) {
        SCOPED_TRACE(limit.count());
        FakeHidapi fake;
        fake.AddDevice(Reader());
        HidapiCalls calls = fake.Calls();
        calls.writeLimit = kLimit;
        HidapiTransport transport(std::move(calls));
        auto device = transport.Open(kPath);
        ASSERT_TRUE(device);
        EXPECT_EQ((*device)->Write(Bytes(65, 0x00), limit).status, IoStatus::Ok);
        ASSERT_EQ(fake.WriteThreads().size(), 1U);
        EXPECT_EQ(fake.WriteThreads()[0] == std::this_thread::get_id(), onCaller);
    }
}

// Where a failed write may still run (hidapi's Windows backend), its report is held until the
// device closes; a device that piles up such writes is refused more rather than given more.
TEST(WriteWorker, FailedWritesThatMayStillRunKeepTheirReportsAndAreBounded)
{
    for (const bool mayStillRun : {false, true}) {
        SCOPED_TRACE(mayStillRun ? "may still run" : "done when failed");
        FakeHidapi fake;
        fake.AddDevice(Reader());
        fake.SetWriteMode(WriteMode::Fail);
        HidapiCalls calls = fake.Calls();
        calls.failedWriteMayStillRun = mayStillRun;
        HidapiTransport transport(std::move(calls));
        auto device = transport.Open(kPath);
        ASSERT_TRUE(device);

        std::vector<IoResult> results;
        for (int i = 0; i < 20; ++i) results.push_back((*device)->Write(Bytes(65, 0x00), kLimit));
        const std::size_t reached = mayStillRun ? 16 : 20;
        EXPECT_EQ(fake.Writes().size(), reached);
        for (std::size_t i = 0; i < results.size(); ++i) {
            EXPECT_EQ(results[i].status, IoStatus::Failed);
            const bool refused = results[i].error.find("has not finished 16 earlier writes") != std::string::npos;
            EXPECT_EQ(refused, i >= reached) << i << ": " << results[i].error;
        }
    }
}

}  // namespace
}  // namespace ovrin
