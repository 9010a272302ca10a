// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"
#include "cli/WatchClock.h"
#include "reader/FormatSettings.h"
#include "reader/Doctor.h"
#include "reader/HidTransport.h"
#include "reader/Interfaces.h"
#include "reader/ReaderLink.h"

namespace ovrin::cli {

// hidapi 0.13 has no hotplug call: watch polls the device list through the transport, the same
// Enumerate the search uses on every platform. On Linux one enumeration walks udev's hidraw nodes
// and reads a few sysfs files for each: 0.05 ms on a machine without HID devices, well under a
// millisecond with a dozen, so four a second cost nothing worth a udev monitor, and a reader is
// taken within a quarter of a second of showing up.
inline constexpr std::chrono::milliseconds kWatchInterval{250};

// The configuration interfaces of the readers in a device list, in the platform's order: one entry
// per path, without the collections the search passes over (a reader's keyboard) and without
// entries that have no path or another identity.
std::vector<HidDeviceInfo> ReaderInterfaces(const std::vector<HidDeviceInfo>& list);

// What became of one reader.
struct ReaderResult {
    HidDeviceInfo info;
    Outcome outcome = Outcome::NotFound;
    std::string version;  // UTF-8 as the reader sent it; empty: not read
    int exitStatus = 0;
};

// The reader at info.path alone: Find (which reads its version), then the format when send is set.
ReaderResult ConfigureReader(HidTransport& transport, ReaderHost& host, const ReaderLinkOptions& options,
                             const HidDeviceInfo& info, const FormatSettings& format, bool send);

// "accepted", "refused", "none", "read", "gone", "denied", "failed", …: one word a script can match.
std::string_view OutcomeName(Outcome outcome, bool send);

// sim:0 accepted version="SIM-V1.2" serial="SIM1000": the path and outcome first, the device's
// strings quoted and made visible, the serial only where the device has one.
std::string ReaderLine(const ReaderResult& result, bool send);
// {"path","serial","version","outcome","exit_status"}: serial and version null where there are none.
nlohmann::json ReaderResultJson(const ReaderResult& result, bool send);

struct WatchLimits {
    std::optional<int> count;                        // end after this many readers
    std::optional<std::chrono::milliseconds> quiet;  // end after this long without a new one
    std::chrono::milliseconds interval = kWatchInterval;
};

enum class WatchEnd { Count, Quiet, Interrupted };

struct WatchTally {
    int readers = 0;  // readers handled
    int failed = 0;   // of which did not end with exit status 0
    int worst = 0;    // the worst of their exit statuses
    WatchEnd end = WatchEnd::Count;
};

// Polls the device list and calls handle for each configuration interface that appears, once
// while it stays listed; one that leaves the list and comes back is new again. handle returns the
// reader's exit status. A failed listing counts as an empty one: the next poll may see readers.
WatchTally WatchReaders(HidTransport& transport, const WatchLimits& limits, const WatchClock& clock,
                        const std::function<int(const HidDeviceInfo&)>& handle);

// The real clock, with Ctrl+C (SIGINT) caught for as long as the object lives, so that watch ends
// with its summary rather than being killed.
class InterruptibleClock {
public:
    InterruptibleClock();
    ~InterruptibleClock();
    InterruptibleClock(const InterruptibleClock&) = delete;
    InterruptibleClock& operator=(const InterruptibleClock&) = delete;
    WatchClock Clock() const;

private:
    void (*m_previous)(int) = nullptr;
};

// What the many-reader commands run with, handed in by the command runner.
struct FleetRun {
    const Request& request;
    const Transports& transports;
    Streams streams;
    const ReaderLinkOptions& options;
    ReaderHost& host;
    HidTransport& transport;
    // A failure: its text on standard error unless already shown, and the JSON error; the status.
    std::function<int(int status, const std::string& text, bool alreadyShown)> fail;
    std::function<std::string()> lastText;  // the last text the host showed
    // list's line and JSON object of an interface, and doctor's probe of the platform.
    std::function<std::string(const InterfaceReport&)> listLine;
    std::function<nlohmann::json(const InterfaceReport&)> listJson;
    std::function<std::unique_ptr<SystemProbe>()> probe;
};

// version, set and default with --all: each reader in turn; a failing one does not stop the rest.
int RunEveryReader(FleetRun& run, bool send);
// watch: each reader as it is plugged in.
int RunWatch(FleetRun& run);
// report: versions, system, interfaces with descriptors, doctor, a version query's trace.
int RunReport(FleetRun& run);

}  // namespace ovrin::cli
