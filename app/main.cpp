// SPDX-License-Identifier: MIT
// ovrin-setup: the desktop utility.
#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/BenchExit.h"
#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/QtTranslations.h"
#include "app/SetupApp.h"
#include "app/StartUp.h"
#include "reader/Language.h"
#include "reader/SimulatedReader.h"
#include "reader/hid/HidapiTransport.h"

int main(int argc, char** argv)
{
    // The command line is read before any window system is touched, so --help and a bad option
    // work without a display.
    const auto line = ovrin::ParseSetupCommandLine(ovrin::ProgramArguments(argc, argv));
    if (!line || line->help || line->version) ovrin::ReachCallerConsole();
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
        ovrin::ReachCallerConsole();
        std::fprintf(stderr, "ovrin-setup: %s\n", benchExit.error().c_str());
        return 2;
    }

    // Qt aborts with a text about plugins when it finds no window system; say what is missing.
    if (const auto display = ovrin::CheckThisDisplay(argc, argv);
        display.problem != ovrin::DisplayFinding::Problem::None) {
        const auto language = ovrin::LanguageFromLocale([](const char* name) { return std::getenv(name); });
        ovrin::ReachCallerConsole();
        std::fprintf(stderr, "%s\n", ovrin::NoDisplayText(display, language).c_str());
        return 1;
    }

    QApplication app(argc, argv);
    const auto qtTranslations = ovrin::LoadQtTranslations(QLocale::system());
    // Lets Wayland docks match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ovrin.OvrinSetup"));
    // The benchmarks' hook: prints a timestamp and ends the run at the moment they measure.
    std::optional<ovrin::BenchExit> benchHook;
    if (const auto& moment = *benchExit) app.installEventFilter(&benchHook.emplace(*moment));
    ovrin::CSetupApp setup([simulate = line->simulate]() -> ovrin::ReaderBackend {
        if (simulate) return ovrin::MakeSimulatedBackend(*simulate);
        return {ovrin::MakeHidapiTransport(), nullptr};  // a real reader types only a real card
    });
    setup.InitInstance();
    return 0;
}
