// SPDX-License-Identifier: MIT
// The start-up through the real intro screen: which way out of the intro leads where, when the
// reader transport is made, and in which order the windows go.
#include "app/SetupApp.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/IntroDialog.h"
#include "ui/SetupDialog.h"

namespace ovrin {
namespace {

// What the run did, in order: "intro shown", "transport made", "main shown", "main gone", ...
using Log = std::vector<std::string>;

// A transport that sees no reader and notes when it goes.
class LoggedTransport : public HidTransport {
public:
    explicit LoggedTransport(Log& log) : m_log(log) { m_log.push_back("transport made"); }
    ~LoggedTransport() override { m_log.push_back("transport gone"); }

    std::expected<std::vector<HidDeviceInfo>, std::string> Enumerate(std::uint16_t, std::uint16_t) override
    {
        m_log.push_back("reader searched");
        return std::vector<HidDeviceInfo>{};
    }
    std::expected<std::unique_ptr<HidDevice>, OpenError> Open(const std::string&) override
    {
        m_log.push_back("reader opened");
        return std::unexpected(OpenError{OpenFailure::Gone, {}});
    }

private:
    Log& m_log;
};

// Runs the start-up. `leave` ends the intro once it is up; the main window, if it comes, is
// noted and closed. A window that stays up too long is ended so that the test fails, not hangs.
Log RunStartup(const std::function<void(CIntroDialog&)>& leave)
{
    Log log;
    QPointer<CIntroDialog> intro;
    QPointer<CSetupDialog> main;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<CIntroDialog*>(modal); dialog != nullptr && intro.isNull()) {
            intro = dialog;
            log.push_back("intro shown");
            QObject::connect(dialog, &QObject::destroyed, [&log] { log.push_back("intro gone"); });
            leave(*dialog);
        } else if (auto* setup = qobject_cast<CSetupDialog*>(modal); setup != nullptr && main.isNull()) {
            main = setup;
            log.push_back(intro.isNull() || intro->isVisible() ? "main shown over the intro" : "main shown");
            QObject::connect(setup, &QObject::destroyed, [&log] { log.push_back("main gone"); });
            setup->reject();
        }
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&log] {
        log.push_back("stuck");
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->done(-99);
    });
    watch.start();
    guard.start(20000);

    CSetupApp app([&log] { return ReaderBackend{std::make_unique<LoggedTransport>(log), nullptr}; });
    const bool result = app.InitInstance();
    log.push_back(result ? "returned true" : "returned false");
    return log;
}

struct StartupCase {
    const char* name;
    std::function<void(CIntroDialog&)> leave;
    Log expected;
};

// A log names the case, not its bytes.
void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }

class Startup : public ::testing::TestWithParam<StartupCase> {};

TEST_P(Startup, RunsTheIntroFirstAndLeadsOnUnlessCancelled)
{
    EXPECT_EQ(RunStartup(GetParam().leave), GetParam().expected);
}

const Log kCancelled{"intro shown", "intro gone", "returned false"};
const Log kLedOn{"intro shown",  "transport made", "main shown", "main gone",
                 "transport gone", "intro gone",   "returned false"};

INSTANTIATE_TEST_SUITE_P(
    Ways, Startup,
    ::testing::Values(
        StartupCase{"Escape", [](CIntroDialog& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Escape); }, kCancelled},
        StartupCase{"CloseButton", [](CIntroDialog& d) { QTest::mouseClick(&d.CloseButton(), Qt::LeftButton); },
                    kCancelled},
        StartupCase{"EnterKey", [](CIntroDialog& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Return); }, kLedOn},
        StartupCase{"EnterButton", [](CIntroDialog& d) { QTest::mouseClick(&d.EnterButton(), Qt::LeftButton); },
                    kLedOn},
        // Any other end than Cancel leads on as well.
        StartupCase{"OtherResult", [](CIntroDialog& d) { d.done(-1); }, kLedOn}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ovrin
