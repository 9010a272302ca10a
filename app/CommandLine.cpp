#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <vector>

#include "reader/SimulateArgument.h"

namespace ovrin {
namespace {

const QString kSimulate = QStringLiteral("simulate");

}  // namespace

std::expected<SetupCommandLine, std::string> ParseSetupCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption simulate(kSimulate, QString(), QStringLiteral("FAULTS"));
    const QCommandLineOption help(QStringLiteral("help"));
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({simulate, help, version});

    // "--simulate FAULTS" as well as "--simulate=FAULTS". The parser wants a value for
    // --simulate; alone it means a healthy simulated reader.
    std::vector<std::string> given;
    for (qsizetype i = 1; i < arguments.size(); ++i) given.push_back(arguments[i].toStdString());
    QStringList normalized{arguments.value(0)};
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
           "                       out-len=N, in-len=N\n"
           "  --help               show this text and exit\n"
           "  --version            show the version and exit\n";
}

}  // namespace ovrin
