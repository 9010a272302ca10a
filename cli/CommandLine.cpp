// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "reader/Cp936.h"
#include "reader/SimulateArgument.h"

namespace ovrin::cli {

namespace {

// Turns the program's arguments into a Request, or into a Stop that carries the exit status and
// the text to print. CLI11 first writes raw strings and flags into GlobalText and into one
// CommandText for each row of the command table. Once parsing has succeeded and no argument is
// left over, those strings are checked and copied into the Request, and the first error ends the
// run through std::expected. Global options are applied before the command's own, because the
// command step reads request.all. The command table also decides which options each command gets
// and what the help and error messages list.
constexpr std::string_view kProgram = "ovrin-config";
constexpr int kExitUsage = 2;
constexpr int kMaxCount = 100000;

struct SentinelOption {
    std::string_view name;
    bool start;
    // Zero-based, so it indexes the sentinel fields directly; the help text adds 1 to show the
    // track number.
    std::size_t track;  // 0 is track 1
};

// A row's position here is also its index in FormatText::sentinels. Registration and checking both
// walk this array, so a new row needs a larger size in both places.
constexpr std::array<SentinelOption, 6> kSentinelOptions{{
    {"--ss1", true, 0}, {"--es1", false, 0}, {"--ss2", true, 1},
    {"--es2", false, 1}, {"--ss3", true, 2}, {"--es3", false, 2},
}};

// The format options as given, before they are checked.
struct FormatText {
    // An empty string is ambiguous: the option was absent, or was given as ''. ApplyFormat asks
    // CLI11 for the option's count to tell the two apart.
    std::array<std::string, 6> sentinels;
    std::string tracks;
    std::string cr;
};

// Declared ahead because Usage needs it before its definition further down.
std::string OneLine(std::string text);

// A bad command line gets one line, even when it echoes an argument that holds a line break.
std::unexpected<Stop> Usage(const std::string& message)
{
    // The middle field, the text for standard output, stays empty; only the error text is filled.
    return std::unexpected(Stop{kExitUsage, {}, OneLine(std::string(kProgram) + ": " + message)});
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "é" is C3 A9 and counts as 1.
// A stray continuation byte counts as 0, so malformed text can get past the length test and is
// left to the code page conversion.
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
        // '1' maps to slot 0, so "13" and "31" both give {true, false, true}.
        bool& slot = set[static_cast<std::size_t>(c - '1')];
        // A slot already set means a repeated digit: "11" is refused rather than read as "1".
        if (slot) return std::nullopt;
        slot = true;
    }
    return set;
}

// CLI11 keeps references to the strings in text, so text must stay at the same address until
// parsing is over.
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

// Touches just the settings whose option was given; the others keep what format held on entry. On
// an error format may be half changed, which does no harm because the caller then drops the whole
// request.
std::expected<void, Stop> ApplyFormat(CLI::App& command, const FormatText& text, FormatSettings& format)
{
    for (std::size_t i = 0; i < kSentinelOptions.size(); ++i) {
        const SentinelOption& option = kSentinelOptions[i];
        if (command.count(std::string(option.name)) == 0) continue;
        const std::string& value = text.sentinels[i];
        // Several characters get their own message here. One character of several bytes passes
        // this test and is judged by its code page 936 form below.
        if (Utf8Characters(value) > 1) {
            return Usage(std::string(option.name) + " takes one character or '', not \"" + value + "\"");
        }
        // The reader takes one byte: a character code page 936 holds in two, or not at all, is
        // refused here rather than sent as its lead byte or as '?'.
        auto& field = option.start ? format.startSentinel : format.endSentinel;
        if (value.empty()) {
            // An explicit '' stores "no sentinel", which is different from leaving the option out
            // and keeping the default.
            field[option.track] = std::nullopt;
            continue;
        }
        const auto bytes = ExactCp936FromUtf8(value);
        if (!bytes || bytes->size() != 1) {
            return Usage(std::string(option.name) + ": \"" + value +
                         "\" is not a single-byte character in code page 936");
        }
        // The cast keeps byte values from 0x80 up intact where char is signed.
        field[option.track] = static_cast<std::uint8_t>(bytes->front());
    }
    if (command.count("--tracks") != 0) {
        const auto tracks = TrackSet(text.tracks);
        if (!tracks) return Usage("--tracks takes 123, 1, 2, 3, 12, 13 or 23, not \"" + text.tracks + "\"");
        format.outputTrack = *tracks;
    }
    if (command.count("--cr") != 0) {
        // Giving --cr replaces the earlier choice as a whole, so both settings are cleared first.
        // "none" then needs no branch of its own, and "13" ends as {true, false, true} with no CR
        // after the packet.
        format.crAfterTrack = {};
        format.crAfterPacket = false;
        if (text.cr == "packet") {
            format.crAfterPacket = true;
        } else if (text.cr != "none") {
            // An empty value also lands here and is refused, since TrackSet wants at least one
            // digit.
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
    // from_chars ignores the locale, so the decimal separator is a point everywhere; it accepts
    // neither leading blanks nor a plus sign.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Comparing end with the end of the text refuses trailing characters, as in "30s". The range
    // tests are written negated so that NaN, which from_chars can read, fails them too.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !(seconds >= 0.1) ||
        !(seconds <= 3600)) {
        return std::nullopt;
    }
    // "0.5" becomes 500 ms. Rounding rather than truncating keeps a product just below a whole
    // number from losing a millisecond.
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

// After the help's list of options: the FORMAT options and the exit statuses.
std::string Footer()
{
    std::string formatCommands;
    for (const CommandSpec& command : CommandTable()) {
        if (!command.takesFormat) continue;
        formatCommands += (formatCommands.empty() ? "" : ", ") + std::string(command.name);
    }
    return "FORMAT (" + formatCommands +
           "): --ss1 C --es1 C --ss2 C --es2 C --ss3 C --es3 C (one single-byte\n"
           "        character; '' means none)\n"
           "        --tracks 123 | 1 | 2 | 3 | 12 | 13 | 23 (default 123)\n"
           "        --cr packet | none | LIST of tracks, e.g. 13 (default packet)\n"
           "Exit status: 0 done; 1 the reader refused the format or gave no verdict; 2 bad command line or\n"
           "             unusable input file; 3 no reader; 4 a transfer failed (timeout, I/O error, unplugged)\n"
           "             or, for doctor, a reader present but unusable.\n"
           "             swipe: 0 matches; 1 does not match or cannot verify; 4 no swipe before the timeout.\n"
           "             --all and watch: the worst of the readers', in the order 4, 3, 1, 0; watch: 3 when no\n"
           "             reader came, or fewer than --count.\n"
           "The swipe is shown masked and never written to a log, the trace, a file or the JSON.\n"
           "When the reader does not work, start with: ovrin-config doctor";
}

// "a\nb\n" becomes "a b": line breaks turn into blanks, then blanks at the end are dropped.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// What CLI11 writes the options before the command into, before they are checked.
struct GlobalText {
    std::string faults;
    std::string devicePath;
    std::string language;
    bool trace = false;
    bool json = false;
    bool all = false;
};

// The same for one command: its subcommand and what its options were given.
struct CommandText {
    // Owned by the parent CLI::App and valid as long as that lives. Set by AddCommands; the later
    // steps ask it which options were given.
    CLI::App* app = nullptr;
    FormatText format;
    std::string timeout;
    std::string file;
    std::string count;
    bool bell = false;
};

// "list, doctor, …".
std::string CommandNames()
{
    std::string names;
    for (const CommandSpec& command : CommandTable()) {
        names += (names.empty() ? "" : ", ") + std::string(command.name);
    }
    return names;
}

void AddGlobalOptions(CLI::App& app, GlobalText& text)
{
    // The formatter, footer, fallthrough and Windows-style settings must be in place before
    // AddCommands runs, because a CLI11 subcommand copies them from its parent when it is created.
    app.formatter(std::make_shared<HelpFormatter>());
    app.footer(Footer());
    app.set_version_flag("--version", std::string(kProgram) + " " + OVRIN_VERSION);
    // Lets a global option stand after the command as well, as in "list --json".
    app.fallthrough();
    // A path such as /dev/hidraw1 is an argument on every platform, never a Windows-style option.
    app.allow_windows_style_options(false);
    // Zero is allowed so that a missing command reaches ParseCommandLine, whose message lists the
    // commands.
    app.require_subcommand(0, 1);

    app.add_flag("--simulate{}", text.faults,
                 "use the simulated reader; FAULTS: " + SimulatedFaultList("") + ", separated by commas")
        ->type_name("[=FAULTS]");
    app.add_option("--device", text.devicePath, "search only this device path")->type_name("PATH");
    app.add_option("--lang", text.language, "language of the texts (default from the locale)")
        ->type_name("LANG")
        ->check(CLI::IsMember({"en", "zh"}));
    app.add_flag("--trace", text.trace, "write every report on standard error");
    app.add_flag("--json", text.json, "print the result as one JSON object (with --all and watch, one per line)");
    std::string allCommands;
    for (const CommandSpec& command : CommandTable()) {
        if (command.takesAll) allCommands += (allCommands.empty() ? "" : ", ") + std::string(command.name);
    }
    app.add_flag("--all", text.all, "every reader present, one after another, one line each (" + allCommands + ")");
}

// One subcommand for each row of the table, its options written into the text of the same index.
void AddCommands(CLI::App& app, std::span<CommandText> texts)
{
    // texts needs at least as many entries as the table has rows, and must not be resized
    // afterwards: CLI11 holds references into its elements.
    const std::span<const CommandSpec> table = CommandTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const CommandSpec& command = table[i];
        CommandText& text = texts[i];
        text.app = app.add_subcommand(std::string(command.name), std::string(command.help));
        if (command.takesFormat) AddFormatOptions(*text.app, text.format);
        // An empty help text in the table means that the command does not take the option.
        // ApplyCommandOptions makes the same test, and the two must stay in step.
        if (!command.timeoutHelp.empty()) {
            text.app->add_option("--timeout", text.timeout, std::string(command.timeoutHelp))->type_name("S");
        }
        // A name without dashes makes this a positional argument.
        if (!command.fileHelp.empty()) text.app->add_option("FILE", text.file, std::string(command.fileHelp));
        if (!command.countHelp.empty()) {
            text.app->add_option("--count", text.count, std::string(command.countHelp))->type_name("N");
        }
        if (!command.bellHelp.empty()) text.app->add_flag("--bell", text.bell, std::string(command.bellHelp));
    }
    // Anything unknown is collected and named afterwards, rather than reported as a missing command.
    app.allow_extras();
}

// Help and --version end the run here, as does anything CLI11 refuses.
std::expected<void, Stop> Parse(CLI::App& app, std::span<const std::string> args)
{
    // "--simulate FAULTS" as well as "--simulate=FAULTS", where the word is no command name.
    std::vector<std::string> commandNames;
    for (const CommandSpec& command : CommandTable()) commandNames.emplace_back(command.name);
    const std::vector<std::string> joined = JoinSimulatedFaults(args, commandNames);
    // CLI11's parse on a vector takes the arguments from the back, so they go in reversed.
    std::vector<std::string> reversed(joined.rbegin(), joined.rend());
    // CLI11 reports help and version as exceptions too. Success derives from ParseError, so its
    // handler has to come first or a request for help would end as a usage error.
    try {
        app.parse(reversed);
    } catch (const CLI::Success& success) {
        if (success.get_name() == "CallForVersion") return std::unexpected(Stop{0, success.what() + std::string("\n"), {}});
        return std::unexpected(Stop{0, app.help(), {}});
    } catch (const CLI::ParseError& error) {
        return Usage(OneLine(error.what()));
    }
    return {};
}

// An argument nobody took: an unknown command, or one that does not belong where it stands.
std::expected<void, Stop> NothingLeft(const CLI::App& app, std::span<const std::string> args)
{
    // The true makes CLI11 include what the subcommands left over, not just the top level.
    const auto rest = app.remaining(true);
    if (rest.empty()) return {};
    const std::string hint = SimulateFormHint(args, rest.front());
    // With no command recognised, a leading word without a dash is taken for a mistyped command.
    // After a valid command, or with a dash, it is just an argument out of place.
    if (app.get_subcommands().empty() && !rest.front().starts_with("-")) {
        return Usage("unknown command \"" + rest.front() + "\"; commands: " + CommandNames() + hint);
    }
    return Usage("unexpected argument \"" + rest.front() + "\"" + hint);
}

std::expected<void, Stop> ApplyGlobalOptions(const CLI::App& app, const GlobalText& text, Language defaultLanguage,
                                             Request& request)
{
    request.language = defaultLanguage;
    // The IsMember check has already refused everything but "en" and "zh", so whatever is not "zh"
    // here is English.
    if (!text.language.empty()) request.language = text.language == "zh" ? Language::Chinese : Language::English;
    request.trace = text.trace;
    request.json = text.json;
    request.all = text.all;
    // Whether the option was given decides, not whether its text is empty.
    if (app.count("--device") != 0) request.devicePath = text.devicePath;
    if (app.count("--simulate") != 0) {
        auto parsed = ParseSimulatedFaults(text.faults);
        if (!parsed) return Usage("--simulate: " + parsed.error());
        request.simulate = std::move(*parsed);
    }
    return {};
}

std::expected<void, Stop> ApplyCommandOptions(const CommandSpec& command, const CommandText& text, Request& request)
{
    // The request keeps a pointer to the table row, so the table's storage has to outlive it.
    request.command = &command;
    if (command.takesFormat) {
        if (auto applied = ApplyFormat(*text.app, text.format, request.format); !applied) {
            return std::unexpected(applied.error());
        }
    }
    // The help test must come before count: CLI11 throws when asked about an option that was never
    // registered for this command.
    if (!command.timeoutHelp.empty() && text.app->count("--timeout") != 0) {
        const auto timeout = SwipeTimeout(text.timeout);
        if (!timeout) return Usage("--timeout takes seconds from 0.1 to 3600, not \"" + text.timeout + "\"");
        // One option sets both fields; without it each keeps its own default.
        request.swipeTimeout = *timeout;
        request.timeout = *timeout;
    }
    if (!command.fileHelp.empty() && text.app->count("FILE") != 0) request.descriptorFile = text.file;
    // Relies on ApplyGlobalOptions having filled request.all already. CLI11 cannot refuse this
    // itself, because --all is registered for the whole program.
    if (request.all && !command.takesAll) {
        std::string names;
        for (const CommandSpec& other : CommandTable()) {
            if (other.takesAll) names += (names.empty() ? "" : ", ") + std::string(other.name);
        }
        return Usage("--all goes with " + names + ", not with " + std::string(command.name));
    }
    if (!command.countHelp.empty() && text.app->count("--count") != 0) {
        int count = 0;
        const auto [end, error] = std::from_chars(text.count.data(), text.count.data() + text.count.size(), count);
        // "12x" fails on end, a number too large for int fails on error, and "0" or "-3" fails on
        // the lower limit.
        if (text.count.empty() || error != std::errc{} || end != text.count.data() + text.count.size() || count < 1 ||
            count > kMaxCount) {
            return Usage("--count takes a number of readers from 1 to " + std::to_string(kMaxCount) + ", not \"" +
                         text.count + "\"");
        }
        request.count = count;
    }
    // Stays false for a command without --bell, since nothing else writes to it.
    request.bell = text.bell;
    return {};
}

}  // namespace

std::expected<Request, Stop> ParseCommandLine(std::span<const std::string> args, Language defaultLanguage)
{
    CLI::App app{"Configures Ovrin-series USB magnetic-stripe card readers.", std::string(kProgram)};
    GlobalText global;
    AddGlobalOptions(app, global);
    // Sized in full before any option is bound, so the references CLI11 takes into the elements
    // stay valid.
    std::vector<CommandText> commands(CommandTable().size());
    AddCommands(app, commands);

    if (auto parsed = Parse(app, args); !parsed) return std::unexpected(parsed.error());
    // Runs before the test for a missing command, so that a mistyped one is named instead of being
    // reported as no command given.
    if (auto rest = NothingLeft(app, args); !rest) return std::unexpected(rest.error());
    // At most one entry can match, since AddGlobalOptions limits the run to one subcommand.
    const auto chosen = std::ranges::find_if(commands, [](const CommandText& c) { return c.app->parsed(); });
    if (chosen == commands.end()) return Usage("no command given; commands: " + CommandNames());

    Request request;
    if (auto applied = ApplyGlobalOptions(app, global, defaultLanguage, request); !applied) {
        return std::unexpected(applied.error());
    }
    // The offset of the chosen entry is its row in the table, because AddCommands filled both by
    // the same index.
    const CommandSpec& command = CommandTable()[static_cast<std::size_t>(chosen - commands.begin())];
    if (auto applied = ApplyCommandOptions(command, *chosen, request); !applied) {
        return std::unexpected(applied.error());
    }
    return request;
}

}  // namespace ovrin::cli
