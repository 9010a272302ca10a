// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>
#include <iterator>
#include <vector>

#include "reader/SimulateArgument.h"

namespace ovrin {
namespace {

// Turns the arguments into a SetupCommandLine or an error text, and builds the help text. Parsing
// first drops Qt's own options, which QCommandLineParser would reject as unknown, then lets
// JoinSimulatedFaults regroup the rest, and only then runs the parser on it. Nothing is printed
// and the program is not ended here: main acts on the result before it creates the QApplication.
const QString kSimulate = QStringLiteral("simulate");

// The name is stored without dashes, as they are stripped before the comparison; takesValue tells
// whether the next argument may belong to the option.
struct QtOption {
    const char* name;
    bool takesValue;
};

// Qt's standard options, which the application object reads and takes out of the command line
// itself; one dash or two, the value after "=" or as the next argument.
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"session", true},
    {"display", true},         {"geometry", true},
    {"style", true},           {"stylesheet", true},
    {"qmljsdebugger", true},   {"reverse", false},
    {"widgetcount", false},    {"nograb", false},
    {"dograb", false},         {"sync", false},
};

// Drops Qt's options (and their values) from the arguments; an option that wants a value and has
// none is an error.
std::expected<QStringList, std::string> WithoutQtOptions(const QStringList& arguments)
{
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Index 0 is the program name and is kept even if it starts with a dash; a bare "--" is
        // kept for the parser.
        const bool dashed = i > 0 && argument.startsWith(QLatin1Char('-')) && argument != QStringLiteral("--");
        const QString bare = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
        const QString name = bare.section(QLatin1Char('='), 0, 0);
        const auto* option =
            dashed ? std::ranges::find_if(kQtOptions, [&](const QtOption& o) { return name == QLatin1String(o.name); })
                   : std::end(kQtOptions);
        if (option == std::end(kQtOptions)) {
            rest << argument;
            continue;
        }
        // With "=" the value sits in the same argument and goes with it. Otherwise the next
        // argument is dropped too, whatever it looks like, so "-style fusion" removes two entries.
        if (option->takesValue && !bare.contains(QLatin1Char('='))) {
            if (i + 1 >= arguments.size())
                return std::unexpected("option '" + argument.toStdString() + "' needs a value");
            ++i;
        }
    }
    return rest;
}

// One option of the help: its name, then its text in a column, wrapped at the help's width.
std::string HelpEntry(std::string_view option, std::string_view text)
{
    constexpr std::size_t kTextColumn = 23;
    constexpr std::size_t kWidth = 90;
    std::string head = "  " + std::string(option);
    // At least one space follows the option even when it reaches the text column. "
    // --simulate[=FAULTS]" is 21 characters long, so it is padded to 23.
    head.resize(std::max(head.size() + 1, kTextColumn), ' ');
    std::string entry;
    std::string line;  // the words of the line being filled
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t space = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, space - start);
        start = space + 1;
        // After a 23-column head a line holds up to 67 characters of text. A longer word is not
        // split: the test for an empty line lets it stand alone and overrun the width.
        if (!line.empty() && head.size() + line.size() + 1 + word.size() > kWidth) {
            entry += head + line + "\n";
            head.assign(kTextColumn, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + std::string(word);
    }
    return entry + head + line + "\n";
}

}  // namespace

std::expected<SetupCommandLine, std::string> ParseSetupCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption simulate(kSimulate, QString(), QStringLiteral("FAULTS"));
    const QCommandLineOption help(QStringLiteral("help"));
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({simulate, help, version});

    auto own = WithoutQtOptions(arguments);
    if (!own) return std::unexpected(own.error());
    // "--simulate FAULTS" as well as "--simulate=FAULTS". The parser wants a value for
    // --simulate; alone it means a healthy simulated reader.
    std::vector<std::string> given;
    for (qsizetype i = 1; i < own->size(); ++i) given.push_back((*own)[i].toStdString());
    // The parser skips its first entry as the program name, so the name has to be put back;
    // value(0) gives an empty string if there is none.
    QStringList normalized{own->value(0)};
    for (const std::string& argument : JoinSimulatedFaults(given, {})) {
        // The trailing "=" gives a lone option an empty value; without it the parser would take
        // the next argument as the value or report a missing one.
        normalized << (argument == "--simulate" ? QStringLiteral("--simulate=") : QString::fromStdString(argument));
    }
    // parse() hands a failure back, whereas process() would print it and end the program itself.
    if (!parser.parse(normalized)) return std::unexpected(parser.errorText().toStdString());
    if (!parser.positionalArguments().isEmpty()) {
        const std::string unexpected = parser.positionalArguments().first().toStdString();
        return std::unexpected("unexpected argument '" + unexpected + "'" + SimulateFormHint(given, unexpected));
    }

    SetupCommandLine line;
    line.help = parser.isSet(help);
    line.version = parser.isSet(version);
    if (parser.isSet(simulate)) {
        // This runs even when --help or --version is given as well, so a bad fault list wins over
        // both.
        auto faults = ParseSimulatedFaults(parser.value(simulate).toStdString());
        if (!faults) return std::unexpected("--simulate: " + faults.error());
        line.simulate = std::move(*faults);
    }
    return line;
}

std::string SetupHelpText()
{
    const std::string simulate = "use the simulated reader instead of real ones; FAULTS is a comma-separated list of " +
                                 SimulatedFaultList("what goes wrong when the simulated reader types its test card: ");
    return "Usage: ovrin-setup [--simulate[=FAULTS]] [--help] [--version]\n"
           "Configures Ovrin-series USB magnetic-stripe card readers.\n"
           "\n" +
           HelpEntry("--simulate[=FAULTS]", simulate) + HelpEntry("--help", "show this text and exit") +
           HelpEntry("--version", "show the version and exit") +
           "\n"
           "Qt's standard options, such as -style NAME, -platform NAME and -reverse, are accepted too.\n";
}

}  // namespace ovrin
