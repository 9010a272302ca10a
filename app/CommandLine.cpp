#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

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

    // The parser wants a value for --simulate; alone it means a healthy simulated reader.
    QStringList normalized = arguments;
    for (qsizetype i = 1; i < normalized.size(); ++i) {
        if (normalized[i] == QStringLiteral("--simulate")) normalized[i] = QStringLiteral("--simulate=");
    }
    if (!parser.parse(normalized)) return std::unexpected(parser.errorText().toStdString());
    if (!parser.positionalArguments().isEmpty()) {
        return std::unexpected("unexpected argument '" + parser.positionalArguments().first().toStdString() + "'");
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
           "                       write-timeout, read-timeout, unplug, version=TEXT, out-len=N,\n"
           "                       in-len=N, swipe=FAULT (what goes wrong when the simulated\n"
           "                       reader types its test card: factory, caps, de, tr,\n"
           "                       no-track1..3, error-track1..3)\n"
           "  --help               show this text and exit\n"
           "  --version            show the version and exit\n";
}

}  // namespace ovrin
