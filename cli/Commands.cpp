// SPDX-License-Identifier: MIT
#include "cli/Commands.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "cli/DoctorText.h"
#include "cli/ExitStatus.h"
#include "cli/Fleet.h"
#include "cli/PathFilterTransport.h"
#include "cli/StreamHost.h"
#include "cli/SwipeCommand.h"
#include "cli/TraceTransport.h"
#include "cli/VisibleText.h"
#include "reader/Interfaces.h"
#include "reader/Messages.h"
#include "reader/Protocol.h"
#include "reader/SimulatedProbe.h"
#include "reader/SwipeCheck.h"
#include "reader/hid/HexText.h"
#include "reader/hid/ReportDescriptor.h"

namespace ovrin::cli {

namespace {

// Carries out one parsed command line. RunCommand builds a Runner around the request and calls the
// function held in the request's table row, which calls back into a Runner method or, through
// Fleet, a function that works on several readers. Results go to the output stream, prompts and
// failure texts to the error stream, and the returned int is the process's exit status. Reader
// builds the transport on first use, so the commands that need no reader never create a backend.
// Failures end in Fail, which also keeps JSON mode answering with an object.
constexpr std::string_view kProgram = "ovrin-config: ";
// Far more than any descriptor as hex text; a bound for a mistaken file or an endless pipe.
constexpr std::size_t kMaxDescriptorFileBytes = 1 << 20;

using nlohmann::json;

// Indent -1 keeps each object on one line. Strings from a device or a file name may not be valid
// UTF-8, and dump's default handler would throw on them; replace puts U+FFFD in their place, so
// output still appears.
void PrintJson(std::ostream& out, const json& object)
{
    out << object.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
}

// The mask keeps the value to 16 bits, so four digits and the terminator always fit the buffer:
// 0x5131 gives "5131", 1 gives "0001".
std::string Hex4(unsigned value)
{
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%04x", value & 0xFFFFU);
    return text.data();
}

// The fields a script splits on first, the device's own name last, e.g.
// /dev/hidraw3 5131:2007 0100 interface=1 usage=ff00:0001 input_len=65 output_len=65 role=configuration selected product="Card Reader"
std::string ListLine(const InterfaceReport& report)
{
    const HidDeviceInfo& info = report.info;
    // An empty path prints as "-", so the columns after it keep their positions when a script
    // splits the line on spaces.
    std::string line = (info.path.empty() ? std::string("-") : info.path) + ' ' + Hex4(info.vendorId) + ':' + Hex4(info.productId) + ' ' +
                       Hex4(info.versionNumber);
    // A negative interface number means there is none to show; it prints as "-", while ReaderJson
    // passes the raw number on.
    line += " interface=" + (info.interfaceNumber < 0 ? std::string("-") : std::to_string(info.interfaceNumber));
    line += " usage=" + Hex4(info.usagePage) + ':' + Hex4(info.usage);
    // Lengths that could not be read print as "?" and not 0, which would look like a real length.
    // The reason is not in this line: List gives it to the host separately.
    if (report.lengths) {
        line += " input_len=" + std::to_string(report.lengths->input) +
                " output_len=" + std::to_string(report.lengths->output);
    } else {
        line += " input_len=? output_len=?";
    }
    line += " role=" + std::string(RoleName(report.role));
    if (report.selected) line += " selected";
    // Last and in quotes because a product name may hold spaces. VisibleText is applied since the
    // name comes from the device and goes straight to a terminal.
    line += " product=\"" + VisibleText(info.product) + '"';
    return line;
}

// The JSON twin of ListLine: ids are plain numbers, not hex, and the product name is passed as the
// device gave it. The two length keys are always present, null when unknown.
json ReaderJson(const InterfaceReport& report)
{
    const HidDeviceInfo& info = report.info;
    json reader = {{"path", info.path},
                   {"vendor_id", info.vendorId},
                   {"product_id", info.productId},
                   {"version", info.versionNumber},
                   {"interface", info.interfaceNumber},
                   {"usage_page", info.usagePage},
                   {"usage", info.usage},
                   {"input_len", nullptr},
                   {"output_len", nullptr},
                   {"product", info.product},
                   {"role", RoleName(report.role)},
                   {"selected", report.selected}};
    if (report.lengths) {
        reader["input_len"] = report.lengths->input;
        reader["output_len"] = report.lengths->output;
    }
    // Joins the interface's own detail and the length error into one string: "a" and "b" give "a;
    // b", the error alone gives "b". With neither, the key is left out.
    std::string detail = report.detail;
    if (!report.lengths) detail += (detail.empty() ? "" : "; ") + report.lengths.error();
    if (!detail.empty()) reader["detail"] = detail;
    return reader;
}

}  // namespace

// One run's context: the request, its streams and the texts shown so far.
class Runner {
public:
    // The request, transports and options are kept by reference and must outlive the Runner; the
    // streams and the format are copied.
    Runner(const Request& request, const Transports& transports, Streams streams, const ReaderLinkOptions& options)
        : m_request(request), m_transports(transports), m_streams(streams), m_options(options),
          m_host(streams.err, request.language, request.trace), m_format(request.format)
    {
    }

    // What the commands run (see kCommands).
    int Frame();
    int Swipe();
    int Descriptor();
    int List(HidTransport& transport);
    int Doctor(HidTransport& transport);
    int Version(HidTransport& transport);
    int Send(HidTransport& transport);
    // The reader's transport, made when a command first asks for it.
    HidTransport& Reader();
    // --all, watch, report (cli/Fleet.cpp), on the same transport, host and streams.
    int Fleet(int (*command)(FleetRun&));
    bool All() const { return m_request.all; }

private:
    int DescriptorFromFile(const std::string& file);
    int DescriptorOfReader(HidTransport& transport);
    int PrintLengths(const ReportLengths& lengths);
    // A failure: its text on standard error unless already shown there, and the JSON error.
    int Fail(int status, const std::string& text, bool alreadyShown);
    // For failures the host has already put on the error stream. The caller must give the host its
    // text first, because that last text also becomes the "error" value in JSON mode.
    int FailWithLastText(int status) { return Fail(status, m_host.LastText(), true); }

    // A reference, not a copy: RunCommand's caller owns the request for the whole run.
    const Request& m_request;
    const Transports& m_transports;
    Streams m_streams;
    const ReaderLinkOptions& m_options;
    StreamHost m_host;
    const FormatSettings m_format;  // what the reader commands are given; default: the factory format
    // Members are destroyed in reverse order, so the trace and filter wrappers below go before the
    // backend they refer to. Keep this order when adding a layer.
    std::unique_ptr<HidTransport> m_backend;
    std::optional<PathFilterTransport> m_filtered;
    std::optional<TraceTransport> m_traced;
    // Does not own anything: it points at the outermost layer in use, and is null until Reader has
    // run.
    HidTransport* m_transport = nullptr;
};

namespace {

// Every command: its name and help, what it takes, and what runs it.
constexpr CommandSpec kCommands[] = {
    {.name = "list",
     .help = "every matching HID interface: path, vendor:product, release number, interface, usage page:usage, "
             "report lengths, role, product",
     .takesFormat = false, .timeoutHelp = {}, .fileHelp = {},
     .run = [](Runner& run) { return run.List(run.Reader()); }},
    {.name = "doctor",
     .help = "why the reader can or cannot be used here, with a remedy per problem; never writes to a device",
     .takesFormat = false, .timeoutHelp = {}, .fileHelp = {},
     .run = [](Runner& run) { return run.Doctor(run.Reader()); }},
    {.name = "version",
     .help = "find the reader, print its firmware version text",
     .takesFormat = false, .timeoutHelp = {}, .fileHelp = {},
     .run = [](Runner& run) {
         // The flag is the only difference between the fleet runs: false here, true for set and
         // default. The inner lambda captures nothing, which is what lets it convert to the plain
         // function pointer Fleet takes.
         return run.All() ? run.Fleet([](FleetRun& f) { return RunEveryReader(f, false); }) : run.Version(run.Reader());
     },
     .takesAll = true},
    {.name = "set",
     .help = "find the reader, send FORMAT; fields not given keep factory values",
     .takesFormat = true, .timeoutHelp = {}, .fileHelp = {},
     .run = [](Runner& run) {
         return run.All() ? run.Fleet([](FleetRun& f) { return RunEveryReader(f, true); }) : run.Send(run.Reader());
     },
     .takesAll = true},
    // Without FORMAT options the request holds the factory format.
    {.name = "default",
     .help = "find the reader, send the factory format",
     .takesFormat = false, .timeoutHelp = {}, .fileHelp = {},
     .run = [](Runner& run) {
         // Same calls as set. What differs is the row: takesFormat is false, so the request's
         // format stays at its factory default.
         return run.All() ? run.Fleet([](FleetRun& f) { return RunEveryReader(f, true); }) : run.Send(run.Reader());
     },
     .takesAll = true},
    {.name = "frame",
     .help = "print the set-format frame, no device needed",
     .takesFormat = true, .timeoutHelp = {}, .fileHelp = {},
     .run = [](Runner& run) { return run.Frame(); }},
    // A swipe comes from the keyboard: no reader is opened and nothing is traced.
    {.name = "swipe",
     .help = "read one swipe as the reader types it (terminal with echo off, or standard input) and check it "
             "against FORMAT",
     .takesFormat = true, .timeoutHelp = "seconds to wait for the swipe (default 30)", .fileHelp = {},
     .run = [](Runner& run) { return run.Swipe(); }},
    {.name = "descriptor",
     .help = "print the report lengths from a HID report descriptor (raw or hex text); no FILE: the reader's own",
     .takesFormat = false, .timeoutHelp = {}, .fileHelp = "descriptor file, - for standard input",
     .run = [](Runner& run) { return run.Descriptor(); }},
    // Polls the device list; FORMAT defaults to the factory format, as for set.
    {.name = "watch",
     .help = "set FORMAT on each reader as it is plugged in, one line per reader, then a summary",
     .takesFormat = true, .timeoutHelp = "end after S seconds without a new reader (default: never)", .fileHelp = {},
     .run = [](Runner& run) { return run.Fleet(&RunWatch); },
     .takesAll = false, .countHelp = "end after N readers (default: never)",
     .bellHelp = "ring the terminal's bell on each outcome: once when set, twice when not"},
    // Never reads a swipe: nothing of a card can reach the file.
    {.name = "report",
     .help = "write a support report to send when asking for help: versions, system, interfaces with their "
             "descriptors, doctor, a version query's trace; never card data",
     .takesFormat = false, .timeoutHelp = {}, .fileHelp = "file to write the report to (default: standard output)",
     .run = [](Runner& run) { return run.Fleet(&RunReport); }},
};

}  // namespace

// The span views a constant array with static storage, so it and the CommandSpec pointers taken
// from it stay valid for the whole program.
std::span<const CommandSpec> CommandTable()
{
    return kCommands;
}

// The returned reference stays valid as long as the Runner. Errors of the device itself do not
// show here; they come from the later Enumerate and Open calls.
HidTransport& Runner::Reader()
{
    // A second call must return the same stack: building it again would replace the backend under
    // references already handed out.
    if (m_transport != nullptr) return *m_transport;
    // Decorators stack on the backend: the path filter first, the trace outermost.
    m_backend = m_request.simulate ? m_transports.simulated(*m_request.simulate).transport : m_transports.hidapi();
    m_transport = m_backend.get();
    // emplace returns the new wrapper, which takes the current outermost layer as its inner one.
    // With both a device path and trace set, calls pass trace, then filter, then backend.
    if (m_request.devicePath) m_transport = &m_filtered.emplace(*m_transport, *m_request.devicePath);
    if (m_request.trace) m_transport = &m_traced.emplace(*m_transport, m_streams.err);
    return *m_transport;
}

// Lends the Runner's state to a function outside this class. The callbacks capture this and the
// FleetRun is a local, so the command must not keep either after it returns.
int Runner::Fleet(int (*command)(FleetRun&))
{
    HidTransport& transport = Reader();
    FleetRun run{
        m_request, m_transports, m_streams, m_options, m_host, transport,
        [this](int status, const std::string& text, bool shown) { return Fail(status, text, shown); },
        [this] { return m_host.LastText(); },
        [](const InterfaceReport& report) { return ListLine(report); },
        [](const InterfaceReport& report) { return ReaderJson(report); },
        [this]() -> std::unique_ptr<SystemProbe> {
            // A simulated run gets a simulated probe, so its findings fit the simulated reader.
            // The result can be null when no probe factory is set, so the command has to handle
            // that.
            if (m_request.simulate) return MakeSimulatedProbe(*m_request.simulate);
            return m_transports.probe ? m_transports.probe() : nullptr;
        },
    };
    return command(run);
}

// Returns the status it is given, so callers can write return Fail(...). In JSON mode the error
// object goes to the output stream even if the text was already shown, so a script always gets an
// object to parse.
int Runner::Fail(int status, const std::string& text, bool alreadyShown)
{
    if (!alreadyShown) m_streams.err << text << '\n';
    if (m_request.json) {
        // The details the host was given, in order; null when the failure has none.
        json detail = nullptr;
        // Details "a" and "b" join to "a; b". An empty result leaves detail as null, not as an
        // empty string.
        std::string joined;
        for (const std::string& d : m_host.Details()) joined += (joined.empty() ? "" : "; ") + d;
        if (!joined.empty()) detail = joined;
        PrintJson(m_streams.out, json{{"error", text}, {"detail", detail}});
    }
    return status;
}

int Runner::Descriptor()
{
    // Reader is called only when no file is given, so reading a descriptor file works with no
    // reader and no backend.
    if (m_request.descriptorFile) return DescriptorFromFile(*m_request.descriptorFile);
    return DescriptorOfReader(Reader());
}

int Runner::Frame()
{
    // The buffer has the exact frame length. If the format cannot be built into a frame, nothing
    // of the buffer is printed and the status is that of a refusal.
    std::array<std::uint8_t, kSetFormatFrameLength> frame{};
    if (auto built = BuildSetFormatFrame(m_request.format, frame); !built) {
        return Fail(kExitRefused, std::string(kProgram) + Describe(built.error()), false);
    }
    if (m_request.json) {
        PrintJson(m_streams.out, json{{"frame", FormatHex(frame)}});
    } else {
        m_streams.out << FormatHex(frame) << '\n';
    }
    return kExitDone;
}

// Gets the key records from the simulated reader or from real input, then checks them against the
// requested format. Exit status is done only for a match; a swipe that was read but does not match
// counts as refused, and no swipe at all as a failed transfer.
int Runner::Swipe()
{
    const bool en = m_request.language == Language::English;
    std::vector<KeyRecord> keys;
    // Declared right after keys, so its destructor runs before the vector's on every return path
    // below.
    const WipeOnExit wipe(keys);
    if (m_request.simulate) {
        // A simulated reader lives for one run: it holds FORMAT as if it had been set before.
        if (m_request.simulate->absent) {
            return Fail(kExitTransferFailed, en ? "No swipe was read." : "没有读到刷卡。", false);
        }
        // A copy, because the request is const and the format has to be placed in the faults
        // before the backend is made.
        SimulatedFaults faults = *m_request.simulate;
        faults.heldFormat = m_request.format;
        const ReaderBackend reader = m_transports.simulated(faults);
        if (reader.testSwipe == nullptr) {
            return Fail(kExitTransferFailed, en ? "No swipe was read." : "没有读到刷卡。", false);
        }
        keys = reader.testSwipe->TypeTestSwipe();
    } else {
        // With no key input factory set, keys are read from the request's input stream. The
        // explicit expected type gives both branches of the conditional the same type.
        auto input = m_transports.keyInput ? m_transports.keyInput()
                                           : std::expected<std::unique_ptr<KeyInput>, std::string>(
                                                 MakeStreamKeyInput(m_streams.in));
        if (!input) return Fail(kExitUsage, std::string(kProgram) + "cannot read standard input: " + input.error(), false);
        // Prompts only when someone is at a terminal; piped input gets none. It goes to the error
        // stream to keep the output to the report alone, and is flushed because the read that
        // follows blocks.
        if ((*input)->IsTerminal()) {
            m_streams.err << (en ? "Swipe a card now (Ctrl+C cancels)." : "请现在刷卡（按 Ctrl+C 取消）。") << '\n'
                          << std::flush;
        }
        SwipeLimits limits;
        limits.firstKey = m_request.swipeTimeout;
        auto read = ReadSwipe(**input, limits);
        input->reset();  // the terminal gets its settings back before anything is printed
        if (!read) return Fail(kExitTransferFailed, en ? "No swipe was read." : "没有读到刷卡。", false);
        keys = std::move(*read);  // the storage moves: nothing is left behind to wipe
    }
    const SwipeReport report = CheckSwipe(keys, m_request.format);
    // The factory is optional; without it the output is treated as not being a terminal.
    const bool terminal = m_transports.outputIsTerminal && m_transports.outputIsTerminal();
    PrintSwipeReport(report, m_request.language, m_request.json, terminal, m_streams.out);
    // Buffered write errors may surface only at a flush, so the stream is tested after it. A
    // report that could not be written, say to a full disk, returns a failure and not the verdict.
    m_streams.out.flush();
    if (!m_streams.out) return kExitTransferFailed;
    return report.verdict == SwipeVerdict::Matches ? kExitDone : kExitRefused;
}

// Shared by the file and the reader routes, so both print the same fields in the same form.
int Runner::PrintLengths(const ReportLengths& lengths)
{
    if (m_request.json) {
        PrintJson(m_streams.out, json{{"input_len", lengths.input},
                                      {"output_len", lengths.output},
                                      {"feature_len", lengths.feature},
                                      {"numbered", lengths.numbered}});
    } else {
        m_streams.out << "input_len=" << lengths.input << " output_len=" << lengths.output
                      << " feature_len=" << lengths.feature << " numbered=" << (lengths.numbered ? "yes" : "no")
                      << '\n';
    }
    return kExitDone;
}

int Runner::DescriptorFromFile(const std::string& file)
{
    std::ifstream opened;
    std::istream* in = &m_streams.in;
    if (file != "-") {
        // Binary mode, because a raw descriptor may hold bytes that text mode would translate on
        // some platforms.
        opened.open(file, std::ios::binary);
        if (!opened) {
            return Fail(kExitUsage, std::string(kProgram) + "cannot open " + file + ": " + std::strerror(errno), false);
        }
        in = &opened;
    }
    const std::string name = file == "-" ? "standard input" : file;
    // One byte more than the limit tells a full file from an oversized one: 1,048,576 bytes read
    // is accepted, 1,048,577 means there was more than allowed. It also ends the read on a pipe
    // that never closes.
    std::vector<std::uint8_t> bytes(kMaxDescriptorFileBytes + 1);
    in->read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Only bad() is tested: a file shorter than the buffer ends the read with eofbit and failbit
    // set, which is the normal case here.
    if (in->bad()) return Fail(kExitUsage, std::string(kProgram) + "cannot read " + name, false);
    const auto got = static_cast<std::size_t>(in->gcount());
    // A file that cannot serve is bad input, never the reader's own refusal.
    if (got > kMaxDescriptorFileBytes) {
        return Fail(kExitUsage, std::string(kProgram) + name + " is too large for a report descriptor", false);
    }
    // Cuts off the zero bytes that read did not fill, which would otherwise be taken as part of
    // the descriptor.
    bytes.resize(got);

    const auto descriptor = DescriptorBytes(bytes);
    if (!descriptor) return Fail(kExitUsage, std::string(kProgram) + name + ": " + descriptor.error(), false);
    // Checked after decoding, so it catches whatever decodes to no bytes and gives it a clearer
    // message than the parser could.
    if (descriptor->empty()) {
        return Fail(kExitUsage, std::string(kProgram) + name + " holds no report descriptor: it is empty", false);
    }
    const auto lengths = ParseReportDescriptor(*descriptor);
    if (!lengths) {
        return Fail(kExitUsage, std::string(kProgram) + name + ": malformed report descriptor at " +
                                    Describe(lengths.error()),
                    false);
    }
    return PrintLengths(*lengths);
}

// Walks the enumerated interfaces and prints the lengths of the first one that opens. Failed opens
// are passed over; they matter only if no interface opens at all.
int Runner::DescriptorOfReader(HidTransport& transport)
{
    const Language language = m_request.language;
    const auto devices = transport.Enumerate(kReaderVendorId, kReaderProductId);
    if (!devices) {
        m_host.SetStatus(std::string(Text(MessageId::FindListFailed, language)));
        return FailWithLastText(kExitNoReader);
    }
    // Keeps the first path refused for lack of permission. If /dev/hidraw2 is denied but
    // /dev/hidraw3 opens, the denial is never mentioned.
    std::optional<std::string> deniedPath;
    std::set<std::string> tried;
    for (const HidDeviceInfo& device : *devices) {
        // The interface the search would take: not the reader's keyboard, each path once.
        if (device.path.empty() || HeldCollection(device.usagePage, device.usage)) continue;
        // One path can be listed several times, once per collection; insert reports false in
        // second for a repeat, so a failed open is not tried again.
        if (!tried.insert(device.path).second) continue;
        auto opened = transport.Open(device.path);
        if (!opened) {
            if (opened.error().kind == OpenFailure::PermissionDenied && !deniedPath) deniedPath = device.path;
            continue;
        }
        // The reader's own descriptor failing is a reader that cannot be used, not bad input.
        const auto lengths = (*opened)->Lengths();
        if (!lengths) return Fail(kExitTransferFailed, std::string(kProgram) + lengths.error(), false);
        return PrintLengths(*lengths);
    }
    // Denied access wins over "not connected", since it shows that a reader is present and names
    // the path to fix. Either text must reach the host before FailWithLastText reads it back.
    if (deniedPath) {
        m_host.ShowMessage(AccessDeniedText(*deniedPath, language), std::string(kTitleError), MessageIcon::Error);
    } else {
        m_host.SetStatus(std::string(Text(MessageId::NotConnected, language)));
    }
    return FailWithLastText(kExitNoReader);
}

int Runner::List(HidTransport& transport)
{
    const auto devices = transport.Enumerate(kReaderVendorId, kReaderProductId);
    if (!devices) {
        // The detail goes first so that the status is the host's last text: FailWithLastText
        // reports that as the error, and Fail adds the detail beside it.
        m_host.ShowDetail(devices.error());
        m_host.SetStatus(std::string(Text(MessageId::FindListFailed, m_request.language)));
        return FailWithLastText(kExitNoReader);
    }
    if (devices->empty()) {
        // Said, so that an empty list is not mistaken for a search that never ran.
        const bool en = m_request.language == Language::English;
        m_streams.err << (en ? "No reader present (USB 5131:2007)." : "没有读卡器(USB 5131:2007)。") << '\n';
        // An empty list is a valid answer in JSON, {"readers":[]}, and not an error object; the
        // exit status alone says that no reader was found.
        if (m_request.json) PrintJson(m_streams.out, json{{"readers", json::array()}});
        return kExitNoReader;
    }
    const std::vector<InterfaceReport> reports = ClassifyInterfaces(transport, *devices);
    if (m_request.json) {
        // Each object carries its own detail, so nothing goes to the host in JSON mode.
        json readers = json::array();
        for (const InterfaceReport& report : reports) readers.push_back(ReaderJson(report));
        PrintJson(m_streams.out, json{{"readers", readers}});
        return kExitDone;
    }
    for (const InterfaceReport& report : reports) {
        m_streams.out << ListLine(report) << '\n';
        // The platform's texts name the path already.
        if (!report.detail.empty()) m_host.ShowDetail(report.detail);
        if (!report.lengths) m_host.ShowDetail(report.lengths.error());
    }
    return kExitDone;
}

int Runner::Doctor(HidTransport& transport)
{
    std::unique_ptr<SystemProbe> probe;
    if (m_request.simulate) {
        probe = MakeSimulatedProbe(*m_request.simulate);
    } else if (m_transports.probe) {
        probe = m_transports.probe();
    }
    // Covers both a missing factory and a factory that returned null, so RunDoctor can take the
    // probe by reference.
    if (!probe) probe = std::make_unique<NullProbe>();
    const DoctorReport report = RunDoctor(transport, *probe);
    // Under --simulate the reader, its nodes, the rules and the user are all made up: said first,
    // so that no one takes the findings for this machine's.
    const bool en = m_request.language == Language::English;
    if (m_request.json) {
        json out = DoctorJson(report, m_request.language);
        // The key exists only in simulated runs; a script should test for its presence and not
        // expect false.
        if (m_request.simulate) out["simulated"] = true;
        PrintJson(m_streams.out, out);
    } else {
        if (m_request.simulate) {
            m_streams.out << (en ? "Simulated: the reader, its nodes, the udev rules and the user; nothing below was "
                                   "read from this machine.\n"
                                 : "模拟:读卡器、其设备节点、udev 规则和用户均为模拟;以下内容均未从本机读取。\n");
        }
        m_streams.out << DoctorText(report, m_request.language);
    }
    // The status comes from the findings, so text and JSON runs of the same report end alike.
    return DoctorExitStatus(report);
}

int Runner::Version(HidTransport& transport)
{
    // Find Device ends with Get Version, as the window's does: that is the command.
    ReaderLink link(transport, m_host, m_options);
    const Outcome outcome = link.Find(m_format);
    // Any outcome but Done fails here, even if a connection was made, because without it there is
    // no version to print.
    if (outcome != Outcome::Done) return FailWithLastText(ExitStatusOf(outcome));
    if (m_request.json) {
        PrintJson(m_streams.out, json{{"version", link.LastVersion()}});
    } else {
        // The text comes from the device, so it is made visible for the terminal; in JSON the
        // serializer's escaping does that work.
        m_streams.out << VisibleText(link.LastVersion()) << '\n';
    }
    return kExitDone;
}

// Finds the reader, sends the format and prints the reader's verdict. Refused and no verdict are
// printed as results, not reported through Fail; the exit status tells them apart from accepted.
int Runner::Send(HidTransport& transport)
{
    ReaderLink link(transport, m_host, m_options);
    const Outcome found = link.Find(m_format);
    // Tests the connection and not the outcome: if Find connects but ends in something other than
    // Done, the format is still sent.
    if (!link.IsConnected()) return FailWithLastText(ExitStatusOf(found));

    const Outcome outcome = link.SendFormat(m_format);
    // Null marks the outcomes that are no verdict at all; those take the failure path and print no
    // verdict.
    const char* verdict = outcome == Outcome::Done      ? "accepted"
                          : outcome == Outcome::Refused ? "refused"
                          : outcome == Outcome::NoVerdict ? "none"
                                                          : nullptr;
    if (verdict == nullptr) return FailWithLastText(ExitStatusOf(outcome));

    const auto& written = link.LastWritten();
    // Shows at most the frame's own length of what was written, leaving out anything after it; min
    // keeps the span inside the buffer if less was written. The span views the written bytes and
    // does not copy them.
    const std::span<const std::uint8_t> frame(written.data(), std::min(written.size(), kSetFormatFrameLength));
    if (m_request.json) {
        PrintJson(m_streams.out, json{{"verdict", verdict}, {"frame", FormatHex(frame)}});
    } else {
        m_streams.out << verdict << '\n';
    }
    return ExitStatusOf(outcome);
}

// request.command must point to a row of the table, since it is used without a check. The Runner,
// and with it the transport, is gone by the time this returns.
int RunCommand(const Request& request, const Transports& transports, Streams streams,
               const ReaderLinkOptions& options)
{
    Runner runner(request, transports, streams, options);
    return request.command->run(runner);
}

}  // namespace ovrin::cli
