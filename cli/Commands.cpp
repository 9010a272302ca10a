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
#include <vector>

#include "cli/ExitStatus.h"
#include "cli/PathFilterTransport.h"
#include "cli/StreamHost.h"
#include "cli/SwipeCommand.h"
#include "cli/TraceTransport.h"
#include "reader/Messages.h"
#include "reader/Protocol.h"
#include "reader/SwipeCheck.h"
#include "reader/TestCard.h"
#include "reader/hid/HexText.h"
#include "reader/hid/ReportDescriptor.h"

namespace ovrin::cli {

namespace {

constexpr std::string_view kProgram = "ovrin-config: ";
// Far more than any descriptor as hex text; a bound for a mistaken file or an endless pipe.
constexpr std::size_t kMaxDescriptorFileBytes = 1 << 20;

using nlohmann::json;

void PrintJson(std::ostream& out, const json& object)
{
    out << object.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
}

// One run's context: the request, its streams and the texts shown so far.
class Runner {
public:
    Runner(const Request& request, const Transports& transports, Streams streams, const ReaderLinkOptions& options)
        : m_request(request), m_transports(transports), m_streams(streams), m_options(options),
          m_host(streams.err, request.language,
                 request.command == Command::Default ? FormatSettings::Factory() : request.format)
    {
    }

    int Run();

private:
    int Frame();
    int Swipe();
    int DescriptorFromFile(const std::string& file);
    int DescriptorOfReader(HidTransport& transport);
    int List(HidTransport& transport);
    int Version(HidTransport& transport);
    int Send(HidTransport& transport);

    int PrintLengths(const ReportLengths& lengths);
    // A failure: its text on standard error unless already shown there, and the JSON error.
    int Fail(int status, const std::string& text, bool alreadyShown);
    int FailWithLastText(int status) { return Fail(status, m_host.LastText(), true); }

    const Request& m_request;
    const Transports& m_transports;
    Streams m_streams;
    const ReaderLinkOptions& m_options;
    StreamHost m_host;
};

int Runner::Fail(int status, const std::string& text, bool alreadyShown)
{
    if (!alreadyShown) m_streams.err << text << '\n';
    if (m_request.json) PrintJson(m_streams.out, json{{"error", text}});
    return status;
}

int Runner::Run()
{
    if (m_request.command == Command::Frame) return Frame();
    // A swipe comes from the keyboard: no reader is opened and nothing is traced.
    if (m_request.command == Command::Swipe) return Swipe();
    if (m_request.command == Command::Descriptor && m_request.descriptorFile) {
        return DescriptorFromFile(*m_request.descriptorFile);
    }

    // Decorators stack on the backend: the path filter first, the trace outermost.
    const std::unique_ptr<HidTransport> backend =
        m_request.simulate ? m_transports.simulated(*m_request.simulate) : m_transports.hidapi();
    HidTransport* transport = backend.get();
    std::optional<PathFilterTransport> filtered;
    if (m_request.devicePath) transport = &filtered.emplace(*transport, *m_request.devicePath);
    std::optional<TraceTransport> traced;
    if (m_request.trace) transport = &traced.emplace(*transport, m_streams.err);

    switch (m_request.command) {
    case Command::List: return List(*transport);
    case Command::Version: return Version(*transport);
    case Command::Set:
    case Command::Default: return Send(*transport);
    case Command::Descriptor: return DescriptorOfReader(*transport);
    case Command::Frame:
    case Command::Swipe: break;
    }
    return Frame();
}

int Runner::Frame()
{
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

int Runner::Swipe()
{
    const bool en = m_request.language == Language::English;
    std::vector<KeyRecord> keys;
    const WipeOnExit wipe(keys);
    if (m_request.simulate) {
        // A simulated reader lives for one run: it holds FORMAT as if it had been set before.
        if (m_request.simulate->absent) {
            return Fail(kExitTransferFailed, en ? "No swipe was read." : "没有读到刷卡。", false);
        }
        keys = TypeTestCard(m_request.format, m_request.simulate->swipe);
    } else {
        auto input = m_transports.keyInput ? m_transports.keyInput()
                                           : std::expected<std::unique_ptr<KeyInput>, std::string>(
                                                 MakeStreamKeyInput(m_streams.in));
        if (!input) return Fail(kExitUsage, std::string(kProgram) + "cannot read standard input: " + input.error(), false);
        if ((*input)->IsTerminal()) {
            m_streams.err << (en ? "Swipe a card now (Ctrl+C cancels)." : "请现在刷卡（按 Ctrl+C 取消）。") << '\n'
                          << std::flush;
        }
        SwipeLimits limits;
        limits.firstKey = m_request.swipeTimeout;
        auto read = ReadSwipe(**input, ExpectedCrCount(m_request.format), limits);
        input->reset();  // the terminal gets its settings back before anything is printed
        if (!read) return Fail(kExitTransferFailed, en ? "No swipe was read." : "没有读到刷卡。", false);
        keys = std::move(*read);  // the storage moves: nothing is left behind to wipe
    }
    const SwipeReport report = CheckSwipe(keys, m_request.format);
    const bool terminal = m_transports.outputIsTerminal && m_transports.outputIsTerminal();
    PrintSwipeReport(report, m_request.language, m_request.json, terminal, m_streams.out);
    m_streams.out.flush();
    if (!m_streams.out) return kExitTransferFailed;
    return report.verdict == SwipeVerdict::Matches ? kExitDone : kExitRefused;
}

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
        opened.open(file, std::ios::binary);
        if (!opened) {
            return Fail(kExitUsage, std::string(kProgram) + "cannot open " + file + ": " + std::strerror(errno), false);
        }
        in = &opened;
    }
    const std::string name = file == "-" ? "standard input" : file;
    std::vector<std::uint8_t> bytes(kMaxDescriptorFileBytes + 1);
    in->read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in->bad()) return Fail(kExitUsage, std::string(kProgram) + "cannot read " + name, false);
    const auto got = static_cast<std::size_t>(in->gcount());
    if (got > kMaxDescriptorFileBytes) {
        return Fail(kExitRefused, std::string(kProgram) + name + " is too large for a report descriptor", false);
    }
    bytes.resize(got);

    const auto descriptor = DescriptorBytes(bytes);
    if (!descriptor) return Fail(kExitRefused, std::string(kProgram) + name + ": " + descriptor.error(), false);
    const auto lengths = ParseReportDescriptor(*descriptor);
    if (!lengths) {
        return Fail(kExitRefused, std::string(kProgram) + name + ": malformed report descriptor at " +
                                      Describe(lengths.error()),
                    false);
    }
    return PrintLengths(*lengths);
}

int Runner::DescriptorOfReader(HidTransport& transport)
{
    const Language language = m_request.language;
    const auto devices = transport.Enumerate(kReaderVendorId, kReaderProductId);
    if (!devices) {
        m_host.SetStatus(std::string(Text(MessageId::FindListFailed, language)));
        return FailWithLastText(kExitNoReader);
    }
    std::optional<std::string> deniedPath;
    for (const HidDeviceInfo& device : *devices) {
        if (device.path.empty()) continue;
        auto opened = transport.Open(device.path);
        if (!opened) {
            if (opened.error().kind == OpenFailure::PermissionDenied && !deniedPath) deniedPath = device.path;
            continue;
        }
        const auto lengths = (*opened)->Lengths();
        if (!lengths) return Fail(kExitRefused, std::string(kProgram) + lengths.error(), false);
        return PrintLengths(*lengths);
    }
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
        m_host.SetStatus(std::string(Text(MessageId::FindListFailed, m_request.language)));
        return FailWithLastText(kExitNoReader);
    }
    if (m_request.json) {
        json readers = json::array();
        for (const HidDeviceInfo& device : *devices) {
            readers.push_back({{"path", device.path},
                               {"vendor_id", device.vendorId},
                               {"product_id", device.productId},
                               {"version", device.versionNumber}});
        }
        PrintJson(m_streams.out, json{{"readers", readers}});
        return kExitDone;
    }
    for (const HidDeviceInfo& device : *devices) {
        std::array<char, 32> ids{};
        std::snprintf(ids.data(), ids.size(), "%04x:%04x %04x", device.vendorId, device.productId,
                      device.versionNumber);
        m_streams.out << device.path << ' ' << ids.data() << '\n';
    }
    return kExitDone;
}

int Runner::Version(HidTransport& transport)
{
    // Find Device ends with Get Version, as the window's does: that is the command.
    ReaderLink link(transport, m_host, m_options);
    const Outcome outcome = link.OnFindDevice();
    if (outcome != Outcome::Done) return FailWithLastText(ExitStatusOf(outcome));
    if (m_request.json) {
        PrintJson(m_streams.out, json{{"version", link.LastVersion()}});
    } else {
        m_streams.out << link.LastVersion() << '\n';
    }
    return kExitDone;
}

int Runner::Send(HidTransport& transport)
{
    ReaderLink link(transport, m_host, m_options);
    const Outcome found = link.OnFindDevice();
    if (!link.IsConnected()) return FailWithLastText(ExitStatusOf(found));

    const Outcome outcome = link.OnSetDevice();
    const char* verdict = outcome == Outcome::Done      ? "accepted"
                          : outcome == Outcome::Refused ? "refused"
                          : outcome == Outcome::NoVerdict ? "none"
                                                          : nullptr;
    if (verdict == nullptr) return FailWithLastText(ExitStatusOf(outcome));

    const auto& written = link.LastWritten();
    const std::span<const std::uint8_t> frame(written.data(), std::min(written.size(), kSetFormatFrameLength));
    if (m_request.json) {
        PrintJson(m_streams.out, json{{"verdict", verdict}, {"frame", FormatHex(frame)}});
    } else {
        m_streams.out << verdict << '\n';
    }
    return ExitStatusOf(outcome);
}

}  // namespace

int RunCommand(const Request& request, const Transports& transports, Streams streams,
               const ReaderLinkOptions& options)
{
    return Runner(request, transports, streams, options).Run();
}

}  // namespace ovrin::cli
