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

const QString kSimulate = QStringLiteral("simulate");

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
        if (option->takesValue && !bare.contains(QLatin1Char('='))) {
            if (i + 1 >= arguments.size())
                return std::unexpected("option '" + argument.toStdString() + "' needs a value");
            ++i;
        }
    }
    return rest;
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
    QStringList normalized{own->value(0)};
    for (const std::string& argument : JoinSimulatedFaults(given, {})) {
        normalized << (argument == "--simulate" ? QStringLiteral("--simulate=") : QString::fromStdString(argument));
    }
    if (!parser.parse(normalized)) return std::unexpected(parser.errorText().toStdString());
    if (!parser.positionalArguments().isEmpty()) {
        const std::string unexpected = parser.positionalArguments().first().toStdString();
        return std::unexpected("unexpected argument '" + unexpected + "'" + SimulateFormHint(given, unexpected));
    }

    SetupCommandLine line;
    line.help = parser.isSet(help);
    line.version = parser.isSet(version);
    if (parser.isSet(simulate)) {
        auto faults = ParseSimulatedFaults(parser.value(simulate).toStdString());
        if (!faults) return std::unexpected("--simulate: " + faults.error());
        line.simulate = std::move(*faults);
    }
    return line;
}

std::string SetupHelpText()
{
    return "Usage: ovrin-setup [--simulate[=FAULTS]] [--help] [--version]\n"
           "Configures Ovrin-series USB magnetic-stripe card readers.\n"
           "\n"
           "  --simulate[=FAULTS]  use the simulated reader instead of real ones; FAULTS is a\n"
           "                       comma-separated list of absent, denied, refuse, no-verdict,\n"
           "                       write-timeout, read-timeout, unplug, composite, version=TEXT,\n"
           "                       out-len=N, in-len=N, swipe=FAULT (what goes wrong when the\n"
           "                       simulated reader types its test card: factory, caps, de, tr,\n"
           "                       no-track1..3, error-track1..3)\n"
           "  --help               show this text and exit\n"
           "  --version            show the version and exit\n"
           "\n"
           "Qt's standard options, such as -style NAME, -platform NAME and -reverse, are accepted too.\n";
}

}  // namespace ovrin
