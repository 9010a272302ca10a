// SPDX-License-Identifier: MIT
// 10,000 commands in a row, on the simulated reader and on the hidapi backend: every one answered,
// nothing lost, and the heap no larger at the end than after the first few.
#include <gtest/gtest.h>

#include <deque>
#include <mutex>

#include "FaultyReader.h"
#include "HeapInUse.h"
#include "reader/ReaderLink.h"
#include "reader/SimulatedReader.h"
#include "reader/hid/HidapiTransport.h"

namespace ovrin::faults {
namespace {

constexpr int kCommands = 10'000;
constexpr int kWarmUp = 200;
// Far less than one leaked allocation per command would add up to.
constexpr std::size_t kGrowthBound = 64 * 1024;

// A host that keeps counts, not texts, so that it does not grow itself.
class CountingHost final : public ReaderHost {
public:
    FormatSettings form = FormatSettings::Factory();
    int accepted = 0;
    int versions = 0;
    int other = 0;

    Language CurrentLanguage() const override { return Language::English; }
    void SetStatus(const std::string&) override {}
    void ShowMessage(const std::string& text, const std::string&, MessageIcon) override
    {
        if (text == "Set format OK!") {
            ++accepted;
        } else if (text == m_version) {
            ++versions;
        } else {
            ++other;
        }
    }
    void ExpectVersion(std::string version) { m_version = std::move(version); }

private:
    std::string m_version;
};

// Runs commands; every hundredth pair is a disconnect and a new search, the rest alternate
// Set Device and Get Version. Returns how many Set Devices ran.
int RunCommands(ReaderLink& link, const FormatSettings& form, int from, int to)
{
    int sets = 0;
    for (int i = from; i < to; ++i) {
        if (i % 100 == 98) {
            EXPECT_EQ(link.Disconnect(), Outcome::Done);
        } else if (i % 100 == 99) {
            EXPECT_EQ(link.Find(form), Outcome::Done);
        } else if (i % 2 == 0) {
            EXPECT_EQ(link.SendFormat(form), Outcome::Done);
            ++sets;
        } else {
            EXPECT_EQ(link.ReadVersion(form), Outcome::Done);
        }
    }
    return sets;
}

ReaderLinkOptions NoPause()
{
    ReaderLinkOptions options;
    options.sleep = [](std::chrono::milliseconds) {};
    return options;
}

TEST(LongRun, TenThousandCommandsOnTheSimulatedReaderKeepTheHeapFlat)
{
    SimulatedTransport transport({});
    CountingHost host;
    host.ExpectVersion(std::string(kSimulatedVersionText));
    host.form.startSentinel[1] = std::uint8_t{'!'};
    ReaderLink link(transport, host, NoPause());
    ASSERT_EQ(link.Find(host.form), Outcome::Done);

    int sets = RunCommands(link, host.form, 0, kWarmUp);
    const std::size_t before = HeapInUse();
    sets += RunCommands(link, host.form, kWarmUp, kWarmUp + kCommands);
    const std::size_t after = HeapInUse();

    RecordProperty("heap_growth_bytes", std::to_string(static_cast<long long>(after) - static_cast<long long>(before)));
    EXPECT_LE(after, before + kGrowthBound) << "grew by " << (after - before) << " bytes";
    EXPECT_EQ(host.accepted, sets);
    EXPECT_EQ(host.other, 0);
    EXPECT_EQ(transport.LastAcceptedFormat(), host.form);  // the last format sent is the one kept
}

// The hidapi calls of one healthy reader, keeping nothing but the replies not yet read.
class LeanReader {
public:
    LeanReader()
    {
        m_info.path = m_path.data();
        m_info.vendor_id = kReaderVendorId;
        m_info.product_id = kReaderProductId;
        m_info.release_number = 0x0100;
    }

    HidapiCalls Calls()
    {
        HidapiCalls calls;
        calls.enumerate = [this](unsigned short, unsigned short) { return &m_info; };
        calls.freeEnumeration = [](hid_device_info*) {};
        calls.openPath = [this](const char*) { return reinterpret_cast<hid_device*>(&m_handle); };
        calls.close = [](hid_device*) {};
        calls.write = [this](hid_device*, const unsigned char* data, std::size_t length) {
            const std::lock_guard lock(m_mutex);
            for (Bytes& reply : HealthyReplies({data, length}, 64)) m_replies.push_back(std::move(reply));
            return static_cast<int>(length);
        };
        calls.readTimeout = [this](hid_device*, unsigned char* data, std::size_t length, int) {
            const std::lock_guard lock(m_mutex);
            if (m_replies.empty()) return 0;
            const Bytes reply = std::move(m_replies.front());
            m_replies.pop_front();
            const std::size_t n = std::min(length, reply.size());
            std::copy_n(reply.begin(), n, data);
            return static_cast<int>(n);
        };
        calls.error = [](hid_device*) { return L""; };
        calls.reportDescriptor = [](const std::string&) -> std::expected<Bytes, std::string> {
            return ReaderDescriptor(64, 64);
        };
        calls.accessError = [](const std::string&) { return 0; };
        // Writes go as the platform's backend sends them: through the worker on Linux, on the
        // caller's thread within hid_write's own limit on Windows.
        const HidapiCalls system = SystemHidapiCalls();
        calls.writeLimit = system.writeLimit;
        calls.failedWriteMayStillRun = system.failedWriteMayStillRun;
        return calls;
    }

private:
    std::string m_path = kReaderPath;
    hid_device_info m_info{};
    int m_handle = 0;
    std::mutex m_mutex;
    std::deque<Bytes> m_replies;
};

TEST(LongRun, TenThousandCommandsOnTheHidapiBackendKeepTheHeapFlat)
{
    LeanReader reader;
    HidapiTransport transport(reader.Calls());
    CountingHost host;
    host.ExpectVersion(std::string(kFakeVersion));
    ReaderLink link(transport, host, NoPause());
    ASSERT_EQ(link.Find(host.form), Outcome::Done);

    int sets = RunCommands(link, host.form, 0, kWarmUp);
    const std::size_t before = HeapInUse();
    sets += RunCommands(link, host.form, kWarmUp, kWarmUp + kCommands);
    const std::size_t after = HeapInUse();

    RecordProperty("heap_growth_bytes", std::to_string(static_cast<long long>(after) - static_cast<long long>(before)));
    EXPECT_LE(after, before + kGrowthBound) << "grew by " << (after - before) << " bytes";
    EXPECT_EQ(host.accepted, sets);
    EXPECT_EQ(host.other, 0);
}

}  // namespace
}  // namespace ovrin::faults
