// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <string_view>

#include "reader/Cp936.h"
#include "reader/SimulateArgument.h"

namespace ovrin::cli {

namespace {

constexpr std::string_view kProgram = "ovrin-config";
constexpr int kExitUsage = 2;

struct SentinelOption {
    std::string_view name;
    bool start;
    std::size_t track;  // 0 is track 1
};

constexpr std::array<SentinelOption, 6> kSentinelOptions{{
    {"--ss1", true, 0}, {"--es1", false, 0}, {"--ss2", true, 1},
    {"--es2", false, 1}, {"--ss3", true, 2}, {"--es3", false, 2},
}};

// The format options as given, before they are checked.
struct FormatText {
    std::array<std::string, 6> sentinels;
    std::string tracks;
    std::string cr;
};

std::string OneLine(std::string text);

// A bad command line gets one line, even when it echoes an argument that holds a line break.
std::unexpected<Stop> Usage(const std::string& message)
{
    return std::unexpected(Stop{kExitUsage, {}, OneLine(std::string(kProgram) + ": " + message)});
}

std::size_t Utf8Characters(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

// "123", "13", …: each of the digits 1 to 3 at most once, at least one.
std::optional<std::array<bool, 3>> TrackSet(std::string_view text)
{
    std::array<bool, 3> set{};
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (c < '1' || c > '3') return std::nullopt;
        bool& slot = set[static_cast<std::size_t>(c - '1')];
        if (slot) return std::nullopt;
        slot = true;
    }
    return set;
}

void AddFormatOptions(CLI::App& command, FormatText& text)
{
    for (std::size_t i = 0; i < kSentinelOptions.size(); ++i) {
        const SentinelOption& option = kSentinelOptions[i];
        command
            .add_option(std::string(option.name), text.sentinels[i],
                        std::string(option.start ? "start" : "end") + " sentinel of track " +
                            std::to_string(option.track + 1) + ": one single-byte character, '' for none")
            ->type_name("C");
    }
    command.add_option("--tracks", text.tracks, "tracks to output: 123, 1, 2, 3, 12, 13 or 23 (default 123)")
        ->type_name("TRACKS");
    command.add_option("--cr", text.cr, "CR after: packet, none, or a list of tracks such as 13 (default packet)")
        ->type_name("WHERE");
}

std::expected<void, Stop> ApplyFormat(CLI::App& command, const FormatText& text, FormatSettings& format)
{
    for (std::size_t i = 0; i < kSentinelOptions.size(); ++i) {
        const SentinelOption& option = kSentinelOptions[i];
        if (command.count(std::string(option.name)) == 0) continue;
        const std::string& value = text.sentinels[i];
        if (Utf8Characters(value) > 1) {
            return Usage(std::string(option.name) + " takes one character or '', not \"" + value + "\"");
        }
        // The reader takes one byte: a character code page 936 holds in two, or not at all, is
        // refused here rather than sent as its lead byte or as '?'.
        auto& field = option.start ? format.startSentinel : format.endSentinel;
        if (value.empty()) {
            field[option.track] = std::nullopt;
            continue;
        }
        const auto bytes = ExactCp936FromUtf8(value);
        if (!bytes || bytes->size() != 1) {
            return Usage(std::string(option.name) + ": \"" + value +
                         "\" is not a single-byte character in code page 936");
        }
        field[option.track] = static_cast<std::uint8_t>(bytes->front());
    }
    if (command.count("--tracks") != 0) {
        const auto tracks = TrackSet(text.tracks);
        if (!tracks) return Usage("--tracks takes 123, 1, 2, 3, 12, 13 or 23, not \"" + text.tracks + "\"");
        format.outputTrack = *tracks;
    }
    if (command.count("--cr") != 0) {
        format.crAfterTrack = {};
        format.crAfterPacket = false;
        if (text.cr == "packet") {
            format.crAfterPacket = true;
        } else if (text.cr != "none") {
            const auto tracks = TrackSet(text.cr);
            if (!tracks) {
                return Usage("--cr takes packet, none or a list of tracks such as 13, not \"" + text.cr + "\"");
            }
            format.crAfterTrack = *tracks;
        }
    }
    return {};
}

// "30", "0.5": seconds, at least a tenth, at most an hour.
std::optional<std::chrono::milliseconds> SwipeTimeout(const std::string& text)
{
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !(seconds >= 0.1) ||
        !(seconds <= 3600)) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

// CLI11 shows a flag that takes "=value" with its "{}"; the help reads better without it.
class HelpFormatter final : public CLI::Formatter {
public:
    std::string make_option_name(const CLI::Option* option, bool positional) const override
    {
        std::string name = CLI::Formatter::make_option_name(option, positional);
        if (const auto at = name.find("{}"); at != std::string::npos) name.erase(at, 2);
        return name;
    }
};

constexpr std::string_view kFooter =
    "FORMAT (set, frame, swipe): --ss1 C --es1 C --ss2 C --es2 C --ss3 C --es3 C (one single-byte\n"
    "        character; '' means none)\n"
    "        --tracks 123 | 1 | 2 | 3 | 12 | 13 | 23 (default 123)\n"
    "        --cr packet | none | LIST of tracks, e.g. 13 (default packet)\n"
    "Exit status: 0 done; 1 the reader refused the format or gave no verdict; 2 bad command line or\n"
    "             unusable input file; 3 no reader; 4 a transfer failed (timeout, I/O error, unplugged)\n"
    "             or, for doctor, a reader present but unusable.\n"
    "             swipe: 0 matches; 1 does not match or cannot verify; 4 no swipe before the timeout.\n"
    "The swipe is shown masked and never written to a log, the trace, a file or the JSON.\n"
    "When the reader does not work, start with: ovrin-config doctor";

std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

std::expected<Request, Stop> ParseCommandLine(std::span<const std::string> args, Language defaultLanguage)
{
    CLI::App app{"Configures Ovrin-series USB magnetic-stripe card readers.", std::string(kProgram)};
    app.formatter(std::make_shared<HelpFormatter>());
    app.footer(std::string(kFooter));
    app.set_version_flag("--version", std::string(kProgram) + " " + OVRIN_VERSION);
    app.fallthrough();
    // A path such as /dev/hidraw1 is an argument on every platform, never a Windows-style option.
    app.allow_windows_style_options(false);
    app.require_subcommand(0, 1);

    std::string faults;
    app.add_flag("--simulate{}", faults,
                 "use the simulated reader; FAULTS: absent, denied, refuse, no-verdict, write-timeout, "
                 "read-timeout, unplug, composite, version=TEXT, out-len=N, in-len=N, swipe=FAULT (factory, caps, "
                 "de, tr, no-track1..3, error-track1..3), separated by commas")
        ->type_name("[=FAULTS]");
    std::string devicePath;
    app.add_option("--device", devicePath, "search only this device path")->type_name("PATH");
    std::string language;
    app.add_option("--lang", language, "language of the texts (default from the locale)")
        ->type_name("LANG")
        ->check(CLI::IsMember({"en", "zh"}));
    bool trace = false;
    app.add_flag("--trace", trace, "write every report on standard error");
    bool json = false;
    app.add_flag("--json", json, "print the result as one JSON object");

    app.add_subcommand("list", "every matching HID interface: path, vendor:product, release number, interface, "
                               "usage page:usage, report lengths, role, product");
    app.add_subcommand("doctor", "why the reader can or cannot be used here, with a remedy per problem; "
                                 "never writes to a device");
    app.add_subcommand("version", "find the reader, print its firmware version text");
    FormatText setText;
    AddFormatOptions(*app.add_subcommand("set", "find the reader, send FORMAT; fields not given keep factory values"),
                     setText);
    app.add_subcommand("default", "find the reader, send the factory format");
    FormatText frameText;
    AddFormatOptions(*app.add_subcommand("frame", "print the set-format frame, no device needed"), frameText);
    FormatText swipeText;
    CLI::App& swipe = *app.add_subcommand("swipe", "read one swipe as the reader types it (terminal with echo off, or "
                                                   "standard input) and check it against FORMAT");
    AddFormatOptions(swipe, swipeText);
    std::string swipeTimeout;
    swipe.add_option("--timeout", swipeTimeout, "seconds to wait for the swipe (default 30)")->type_name("S");
    std::string descriptorFile;
    app.add_subcommand("descriptor", "print the report lengths from a HID report descriptor (raw or hex "
                                     "text); no FILE: the reader's own")
        ->add_option("FILE", descriptorFile, "descriptor file, - for standard input");
    // Anything unknown is collected and named below, rather than reported as a missing command.
    app.allow_extras();

    // "--simulate FAULTS" as well as "--simulate=FAULTS", where the word is no command name.
    std::vector<std::string> commandNames;
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
        commandNames.push_back(command->get_name());
    }
    const std::vector<std::string> joined = JoinSimulatedFaults(args, commandNames);
    std::vector<std::string> reversed(joined.rbegin(), joined.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::Success& success) {
        if (success.get_name() == "CallForVersion") return std::unexpected(Stop{0, success.what() + std::string("\n"), {}});
        return std::unexpected(Stop{0, app.help(), {}});
    } catch (const CLI::ParseError& error) {
        return Usage(OneLine(error.what()));
    }

    const auto commands = app.get_subcommands();
    if (const auto rest = app.remaining(true); !rest.empty()) {
        const std::string hint = SimulateFormHint(args, rest.front());
        if (commands.empty() && !rest.front().starts_with("-")) {
            return Usage("unknown command \"" + rest.front() + "\"; commands: list, doctor, version, set, default, frame, swipe, descriptor" +
                         hint);
        }
        return Usage("unexpected argument \"" + rest.front() + "\"" + hint);
    }
    if (commands.empty()) return Usage("no command given; commands: list, doctor, version, set, default, frame, swipe, descriptor");

    Request request;
    request.language = defaultLanguage;
    if (!language.empty()) request.language = language == "zh" ? Language::Chinese : Language::English;
    request.trace = trace;
    request.json = json;
    if (app.count("--device") != 0) request.devicePath = devicePath;
    if (app.count("--simulate") != 0) {
        auto parsed = ParseSimulatedFaults(faults);
        if (!parsed) return Usage("--simulate: " + parsed.error());
        request.simulate = std::move(*parsed);
    }

    CLI::App& command = *commands.front();
    const std::string name = command.get_name();
    if (name == "list") {
        request.command = Command::List;
    } else if (name == "doctor") {
        request.command = Command::Doctor;
    } else if (name == "version") {
        request.command = Command::Version;
    } else if (name == "set" || name == "frame") {
        request.command = name == "set" ? Command::Set : Command::Frame;
        if (auto applied = ApplyFormat(command, name == "set" ? setText : frameText, request.format); !applied) {
            return std::unexpected(applied.error());
        }
    } else if (name == "swipe") {
        request.command = Command::Swipe;
        if (auto applied = ApplyFormat(command, swipeText, request.format); !applied) {
            return std::unexpected(applied.error());
        }
        if (command.count("--timeout") != 0) {
            const auto timeout = SwipeTimeout(swipeTimeout);
            if (!timeout) return Usage("--timeout takes seconds from 0.1 to 3600, not \"" + swipeTimeout + "\"");
            request.swipeTimeout = *timeout;
        }
    } else if (name == "default") {
        request.command = Command::Default;
    } else {
        request.command = Command::Descriptor;
        if (command.count("FILE") != 0) request.descriptorFile = descriptorFile;
    }
    return request;
}

}  // namespace ovrin::cli
