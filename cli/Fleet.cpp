// SPDX-License-Identifier: MIT
#include "cli/Fleet.h"

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "cli/DoctorText.h"
#include "cli/ExitStatus.h"
#include "cli/PathFilterTransport.h"
#include "cli/StreamHost.h"
#include "cli/TraceTransport.h"
#include "cli/VisibleText.h"
#include "reader/Messages.h"
#include "reader/Protocol.h"

namespace ovrin::cli {

namespace {

using nlohmann::json;

// Runs the commands that deal with more than one reader or with the whole setup: configuring each
// listed reader once, watching for readers as they are plugged in, and writing a support report.
// The first two share ReaderInterfaces, which picks the paths to work on, and ConfigureReader,
// which opens a link to one path and returns its result. Results go to the out stream and progress
// to err, and the worst reader's status becomes the command's. The watch loop takes its time and
// its stop signal from a WatchClock, whose real form relies on one process-wide flag set by
// Ctrl+C.
void PrintJson(std::ostream& out, const json& object)
{
    out << object.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
}

// Set by the SIGINT handler, read by the waiting loop.
volatile std::sig_atomic_t g_interrupted = 0;

// A signal handler may do very little; setting a volatile sig_atomic_t is allowed, printing or
// locking is not. The loop sees the flag and ends in the normal way, so the summary is still
// printed.
extern "C" void OnInterrupt(int /*signal*/)
{
    g_interrupted = 1;
}

// How often a sleeping watch looks whether Ctrl+C was pressed.
constexpr std::chrono::milliseconds kStopCheck{50};

}  // namespace

// Reduces hidapi's list, which can hold several collections for one path, to one entry per path in
// the order of the list. Entries without a path are dropped, since they could not be opened.
std::vector<HidDeviceInfo> ReaderInterfaces(const std::vector<HidDeviceInfo>& list)
{
    std::vector<HidDeviceInfo> readers;
    std::set<std::string> paths;
    for (const HidDeviceInfo& entry : list) {
        if (entry.path.empty() || entry.vendorId != kReaderVendorId || entry.productId != kReaderProductId) continue;
        // This check must come before the path is recorded. If a path is listed first with a held
        // collection and then with another one, the first entry is skipped without using up the
        // path and the second is returned.
        if (HeldCollection(entry.usagePage, entry.usage)) continue;
        if (!paths.insert(entry.path).second) continue;
        readers.push_back(entry);
    }
    return readers;
}

// Finds one reader, notes its version and, if asked, sends the format. The link lives only for
// this call, so the next reader starts with a fresh one.
ReaderResult ConfigureReader(HidTransport& transport, ReaderHost& host, const ReaderLinkOptions& options,
                             const HidDeviceInfo& info, const FormatSettings& format, bool send)
{
    ReaderResult result;
    result.info = info;
    // The search sees this path alone, so the link finds this reader and no other.
    PathFilterTransport alone(transport, info.path);
    ReaderLink link(alone, host, options);
    result.outcome = link.Find(format);
    result.version = link.LastVersion();
    // Without a connection the outcome of the search stands, so the caller learns why the reader
    // could not be had. With one, the outcome of sending replaces it.
    if (send && link.IsConnected()) result.outcome = link.SendFormat(format);
    result.exitStatus = ExitStatusOf(result.outcome);
    return result;
}

// The words are for scripts and do not depend on the language. Success has two names, because
// without sending nothing was accepted: the reader was merely read. A listed reader that the
// search no longer finds is called gone.
std::string_view OutcomeName(Outcome outcome, bool send)
{
    switch (outcome) {
    case Outcome::Done:
    case Outcome::AlreadyConnected: return send ? "accepted" : "read";
    case Outcome::Refused: return "refused";
    case Outcome::NoVerdict: return "none";
    case Outcome::NotFound:
    case Outcome::NotConnected: return "gone";
    case Outcome::AccessDenied: return "denied";
    case Outcome::SearchFailed: return "search-failed";
    case Outcome::NoTrack: return "no-track";
    case Outcome::NoReportInfo: return "no-report-lengths";
    case Outcome::FrameRefused: return "reports-too-short";
    case Outcome::TransferFailed: return "transfer-failed";
    }
    return "transfer-failed";
}

// Gives a line such as: /dev/hidraw3 accepted version="1.0" serial="42". An empty version or
// serial is left out here, while the JSON form keeps the key with null.
std::string ReaderLine(const ReaderResult& result, bool send)
{
    std::string line = result.info.path + ' ' + std::string(OutcomeName(result.outcome, send));
    if (!result.version.empty()) line += " version=\"" + VisibleText(result.version) + '"';
    if (!result.info.serial.empty()) line += " serial=\"" + VisibleText(result.info.serial) + '"';
    return line;
}

json ReaderResultJson(const ReaderResult& result, bool send)
{
    return json{{"path", result.info.path},
                {"serial", result.info.serial.empty() ? json(nullptr) : json(result.info.serial)},
                {"version", result.version.empty() ? json(nullptr) : json(result.version)},
                {"outcome", OutcomeName(result.outcome, send)},
                {"exit_status", result.exitStatus}};
}

// Polls the list and calls handle once for each reader that appears, until the count is reached,
// no new reader came for the quiet time, or the clock says stop. The tally tells which of these
// ended it. An unset limit does not end the watch.
WatchTally WatchReaders(HidTransport& transport, const WatchLimits& limits, const WatchClock& clock,
                        const std::function<int(const HidDeviceInfo&)>& handle)
{
    WatchTally tally;
    std::set<std::string> present;  // taken already and still listed
    auto lastNew = clock.now();
    while (true) {
        if (clock.stopped()) {
            tally.end = WatchEnd::Interrupted;
            return tally;
        }
        auto listed = transport.Enumerate(kReaderVendorId, kReaderProductId);
        // A failed listing counts as an empty one, so the watch goes on and tries again after the
        // pause. As with an empty list, the readers known so far are then forgotten.
        const std::vector<HidDeviceInfo> readers = listed ? ReaderInterfaces(*listed) : std::vector<HidDeviceInfo>{};
        // A reader that left the list is new again when it comes back.
        std::erase_if(present, [&](const std::string& path) {
            return std::ranges::none_of(readers, [&](const HidDeviceInfo& r) { return r.path == path; });
        });
        for (const HidDeviceInfo& reader : readers) {
            // The path is recorded before the reader is handled, whatever the result. A reader
            // that failed is therefore not tried again on each pass, but only after it has left
            // the list and come back.
            if (!present.insert(reader.path).second) continue;
            const int status = handle(reader);
            ++tally.readers;
            if (status != kExitDone) ++tally.failed;
            tally.worst = WorseStatus(tally.worst, status);
            // Taken after handle returns, so the time spent on a reader does not count as quiet
            // time.
            lastNew = clock.now();
            if (limits.count && tally.readers >= *limits.count) {
                tally.end = WatchEnd::Count;
                return tally;
            }
            // Looked at between readers too, so that Ctrl+C does not have to wait for the rest of
            // a long list. The reader in hand is finished first and is in the tally.
            if (clock.stopped()) {
                tally.end = WatchEnd::Interrupted;
                return tally;
            }
        }
        // With a quiet time of 30 s and the last reader done at 100 s, the watch ends on the first
        // pass at 130 s or later. If no reader comes at all, the time runs from the start of the
        // watch.
        if (limits.quiet && clock.now() - lastNew >= *limits.quiet) {
            tally.end = WatchEnd::Quiet;
            return tally;
        }
        clock.sleep(limits.interval);
    }
}

InterruptibleClock::InterruptibleClock()
{
    // Cleared before the handler is set: a Ctrl+C left over from an earlier watch must not end
    // this one, and one pressed right after the next line must not be wiped out.
    g_interrupted = 0;
    m_previous = std::signal(SIGINT, &OnInterrupt);
}

InterruptibleClock::~InterruptibleClock()
{
    // Gives Ctrl+C back to whoever had it. If setting the handler failed, m_previous is SIG_ERR,
    // which is no handler to restore, so the default is used. Handler and flag are process-wide,
    // so two of these objects should not overlap.
    std::signal(SIGINT, m_previous == SIG_ERR ? SIG_DFL : m_previous);
}

// A member: the clock is only interruptible while this object holds the signal handler.
WatchClock InterruptibleClock::Clock() const  // NOLINT(readability-convert-member-functions-to-static)
{
    return {
        [] { return std::chrono::steady_clock::now(); },
        [](std::chrono::milliseconds pause) {
            const auto until = std::chrono::steady_clock::now() + pause;
            while (g_interrupted == 0 && std::chrono::steady_clock::now() < until) {
                // Sleeps in slices so that Ctrl+C is noticed within about 50 ms: a pause of 120 ms
                // becomes 50, 50 and 20. Rounding up matters at the end, where a rest of less than
                // a millisecond would otherwise become 0 and the loop would spin.
                std::this_thread::sleep_for(std::min(kStopCheck, std::chrono::ceil<std::chrono::milliseconds>(
                                                                      until - std::chrono::steady_clock::now())));
            }
        },
        [] { return g_interrupted != 0; },
    };
}

// Works on the list as it was at the start; a reader plugged in later is not seen. One that fails
// does not stop the others, and statuses 0, 4 and 1 give 4 in the end.
int RunEveryReader(FleetRun& run, bool send)
{
    const auto listed = run.transport.Enumerate(kReaderVendorId, kReaderProductId);
    if (!listed) {
        run.host.ShowDetail(listed.error());
        run.host.SetStatus(std::string(Text(MessageId::FindListFailed, run.host.CurrentLanguage())));
        return run.fail(kExitNoReader, run.lastText(), true);
    }
    const std::vector<HidDeviceInfo> readers = ReaderInterfaces(*listed);
    if (readers.empty()) {
        run.host.SetStatus(std::string(Text(MessageId::FindNotFound, run.host.CurrentLanguage())));
        return run.fail(kExitNoReader, run.lastText(), true);
    }
    int worst = kExitDone;
    for (const HidDeviceInfo& reader : readers) {
        // The link's texts that follow are this reader's.
        run.streams.err << VisibleText(reader.path) << ":\n";
        const ReaderResult result = ConfigureReader(run.transport, run.host, run.options, reader, run.request.format, send);
        if (run.request.json) {
            PrintJson(run.streams.out, ReaderResultJson(result, send));
        } else {
            run.streams.out << ReaderLine(result, send) << '\n';
        }
        // Flushed after each reader, so a program reading the output through a pipe gets a result
        // as soon as it is there.
        run.streams.out.flush();
        worst = WorseStatus(worst, result.exitStatus);
    }
    return worst;
}

int RunWatch(FleetRun& run)
{
    // Declared out here because its lifetime decides how long Ctrl+C is caught: it has to outlast
    // WatchReaders. It stays empty when a clock is handed in, and the signal handler is then left
    // alone.
    std::optional<InterruptibleClock> real;
    WatchClock clock;
    if (run.transports.watchClock) {
        clock = run.transports.watchClock();
    } else {
        clock = real.emplace().Clock();
    }
    const bool en = run.host.CurrentLanguage() == Language::English;
    run.streams.err << (en ? "Waiting for readers (Ctrl+C ends)." : "正在等待读卡器（按 Ctrl+C 结束）。") << '\n'
                    << std::flush;
    WatchLimits limits;
    limits.count = run.request.count;
    limits.quiet = run.request.timeout;
    const WatchTally tally = WatchReaders(run.transport, limits, clock, [&](const HidDeviceInfo& reader) {
        run.streams.err << VisibleText(reader.path) << ":\n";
        const ReaderResult result = ConfigureReader(run.transport, run.host, run.options, reader, run.request.format, true);
        if (run.request.json) {
            PrintJson(run.streams.out, ReaderResultJson(result, true));
        } else {
            run.streams.out << ReaderLine(result, true) << '\n';
        }
        run.streams.out.flush();
        // One bell for a reader that took the format, two for one that did not; on the terminal's
        // side of the output, so a pipe of results stays clean.
        if (run.request.bell) run.streams.err << (result.exitStatus == kExitDone ? "\a" : "\a\a") << std::flush;
        return result.exitStatus;
    });

    int status = tally.worst;
    // Ending with no reader, or with fewer than asked for, is not a success even if each one took
    // the format. With a count of 5 and 3 good readers the status rises from 0 to 3; if one of
    // them had ended with 4, it stays 4.
    if (tally.readers == 0 || (run.request.count && tally.readers < *run.request.count)) {
        status = WorseStatus(status, kExitNoReader);
    }
    const char* ended = tally.end == WatchEnd::Count ? "count" : tally.end == WatchEnd::Quiet ? "timeout" : "interrupted";
    // The summary is one more line after the readers' own, and its outer key sets it apart from
    // them. Readers that were set are those that did not fail: 5 handled and 1 failed gives 4.
    if (run.request.json) {
        PrintJson(run.streams.out, json{{"summary",
                                         {{"readers", tally.readers},
                                          {"set", tally.readers - tally.failed},
                                          {"failed", tally.failed},
                                          {"ended", ended},
                                          {"exit_status", status}}}});
    } else {
        run.streams.out << "watch: " << tally.readers << (tally.readers == 1 ? " reader, " : " readers, ")
                        << tally.readers - tally.failed << " set, " << tally.failed << " failed; ended by " << ended
                        << '\n';
    }
    return status;
}

namespace {

std::string Visible(const std::string& text)
{
    return '"' + VisibleText(text) + '"';
}

// Each line made visible on its own, the line breaks kept.
std::string VisibleLines(const std::string& text)
{
    std::string visible;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line may lack its newline; find then gives npos and min cuts it to the end of
        // the text. Both "a\nb" and "a\nb\n" come out as "a\nb\n", and an empty text stays empty.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        visible += VisibleText(std::string_view(text).substr(start, end - start)) + '\n';
        start = end + 1;
    }
    return visible;
}

}  // namespace

// Collects all findings first and writes them at the end in one piece. Trouble with the reader is
// content here and not a failure: a list, a descriptor or a search that fails is noted in its
// section, and the rest is still written.
int RunReport(FleetRun& run)
{
    const Language language = run.host.CurrentLanguage();
    const std::string hidapi = run.request.simulate ? std::string("none: the simulated reader")
                               : run.transports.hidapiVersion ? run.transports.hidapiVersion()
                                                               : std::string("unknown");
    const std::string system = run.transports.systemName ? run.transports.systemName() : std::string("unknown");

    // Interfaces: list's view of each, its strings and its report descriptor.
    std::vector<InterfaceReport> interfaces;
    std::string listError;
    if (const auto listed = run.transport.Enumerate(kReaderVendorId, kReaderProductId)) {
        interfaces = ClassifyInterfaces(run.transport, *listed);
    } else {
        listError = listed.error();
    }

    // doctor's findings as doctor gives them.
    std::unique_ptr<SystemProbe> probe = run.probe ? run.probe() : nullptr;
    // Doctor takes a reference and needs some probe, so NullProbe stands in where no platform
    // probe is set or none was returned.
    if (!probe) probe = std::make_unique<NullProbe>();
    const DoctorReport doctor = RunDoctor(run.transport, *probe);

    // A version query, traced as --trace traces it: the link's texts, "# " details, the reports.
    std::ostringstream trace;
    {
        // The inner block ends the link, then the transport, then the host before the trace is
        // read, so whatever they still write when they go is in it. The query only searches; no
        // format is sent from here.
        StreamHost traceHost(trace, language, true);
        TraceTransport traced(run.transport, trace);
        ReaderLink link(traced, traceHost, run.options);
        const Outcome outcome = link.Find(FormatSettings::Factory());
        trace << "outcome: " << OutcomeName(outcome, false) << '\n';
    }

    std::ostringstream text;
    if (run.request.json) {
        json list = json::array();
        for (const InterfaceReport& report : interfaces) {
            json entry = run.listJson(report);
            entry["manufacturer"] = report.info.manufacturer;
            entry["serial"] = report.info.serial;
            const auto descriptor = run.transport.ReportDescriptor(report.info.path);
            entry["report_descriptor"] = descriptor ? json(FormatHex(*descriptor)) : json(nullptr);
            if (!descriptor) entry["report_descriptor_error"] = descriptor.error();
            list.push_back(std::move(entry));
        }
        json object{{"program", std::string("ovrin-config ") + OVRIN_VERSION},
                    {"hidapi", hidapi},
                    {"system", system},
                    {"interfaces", list},
                    {"doctor", DoctorJson(doctor, language)},
                    {"version_trace", trace.str()}};
        if (!listError.empty()) object["interfaces_error"] = listError;
        text << object.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    } else {
        text << "Ovrin Setup support report\n"
             << "Read it before you send it: it holds no card data and nothing typed, only what the\n"
             << "program, the system and the reader's configuration interface say.\n\n"
             << "== Program ==\novrin-config " << OVRIN_VERSION << "\n\n"
             << "== hidapi ==\n" << hidapi << "\n\n"
             << "== System ==\n" << VisibleText(system) << "\n\n"
             << "== Interfaces ==\n";
        if (!listError.empty()) text << "cannot list: " << VisibleText(listError) << '\n';
        // Says none only if the listing worked. After a failed one the list is empty as well, but
        // the line above has already given the reason.
        if (interfaces.empty() && listError.empty()) text << "none with vendor 5131, product 2007\n";
        for (const InterfaceReport& report : interfaces) {
            text << run.listLine(report) << '\n'
                 << "  manufacturer=" << Visible(report.info.manufacturer) << " serial=" << Visible(report.info.serial)
                 << '\n';
            if (!report.detail.empty()) text << "  detail: " << VisibleText(report.detail) << '\n';
            const auto descriptor = run.transport.ReportDescriptor(report.info.path);
            if (descriptor) {
                text << "  report descriptor (" << descriptor->size() << " bytes): " << FormatHex(*descriptor) << '\n';
            } else {
                text << "  report descriptor: " << VisibleText(descriptor.error()) << '\n';
            }
        }
        text << "\n== Doctor ==\n" << DoctorText(doctor, language) << '\n'
             << "== Version query trace ==\n" << VisibleLines(trace.str());
    }

    if (!run.request.descriptorFile || *run.request.descriptorFile == "-") {
        run.streams.out << text.str();
        return kExitDone;
    }
    const std::string& file = *run.request.descriptorFile;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The state is checked after close, because buffered text may reach the disk only then and a
    // full disk shows up no earlier. If the file could not be opened, the stream is already in its
    // failed state and the same check catches it.
    if (out) out << text.str();
    out.close();
    if (!out) {
        return run.fail(kExitUsage, "ovrin-config: cannot write " + file + ": " + std::strerror(errno), false);
    }
    run.streams.err << (language == Language::English ? "Support report written to " : "支持报告已写入 ") << file
                    << (language == Language::English ? "; read it before you send it." : "；发送前请先阅读。") << '\n';
    return kExitDone;
}

}  // namespace ovrin::cli
