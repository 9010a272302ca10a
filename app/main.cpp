// ovrin-setup: the desktop utility.
#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <optional>

#include "app/BenchExit.h"
#include "app/CommandLine.h"
#include "app/QtTranslations.h"
#include "app/SetupApp.h"
#include "reader/SimulatedReader.h"
#include "reader/hid/HidapiTransport.h"

int main(int argc, char** argv)
{
    // The command line is read before any window system is touched, so --help and a bad option
    // work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const auto line = ovrin::ParseSetupCommandLine(arguments);
    if (!line) {
        std::fprintf(stderr, "ovrin-setup: %s (try --help)\n", line.error().c_str());
        return 2;
    }
    if (line->help) {
        std::fputs(ovrin::SetupHelpText().c_str(), stdout);
        return 0;
    }
    if (line->version) {
        std::puts("ovrin-setup " OVRIN_VERSION);
        return 0;
    }

    const auto benchExit = ovrin::BenchExitFromEnvironment();
    if (!benchExit) {
        std::fprintf(stderr, "ovrin-setup: %s\n", benchExit.error().c_str());
        return 2;
    }

    QApplication app(argc, argv);
    const auto qtTranslations = ovrin::LoadQtTranslations(QLocale::system());
    // Lets Wayland docks match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ovrin.OvrinSetup"));
    // The benchmarks' hook: prints a timestamp and ends the run at the moment they measure.
    std::optional<ovrin::BenchExit> benchHook;
    if (*benchExit) app.installEventFilter(&benchHook.emplace(**benchExit));
    ovrin::CSetupApp setup([&line]() -> std::unique_ptr<ovrin::HidTransport> {
        return line->simulate ? ovrin::MakeSimulatedTransport(*line->simulate) : ovrin::MakeHidapiTransport();
    });
    setup.InitInstance();
    return 0;
}
