// SPDX-License-Identifier: MIT
#include "app/BenchExit.h"

#include <QChildEvent>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "ui/IntroDialog.h"
#include "ui/SetupDialog.h"

namespace ovrin {
namespace {

// Marks a message box whose first paint has been seen.
constexpr const char* kSeen = "ovrinBenchSeen";

long long Nanoseconds(std::chrono::steady_clock::duration d)
{
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
}

void PrintSpan(const std::string& name, std::chrono::steady_clock::duration span)
{
    std::printf("OVRIN_BENCH_SPAN %s %lld\n", name.c_str(), Nanoseconds(span));
}

[[noreturn]] void PrintAndExit()
{
    std::printf("OVRIN_BENCH %lld\n", Nanoseconds(std::chrono::steady_clock::now().time_since_epoch()));
    std::fflush(stdout);
    // Nothing after the moment is measured: no teardown.
    std::_Exit(0);
}

// A language switch as the radio button gives it, with the repaint it causes done at once.
template <class Switch>
void TimedSwitch(CSetupDialog& dlg, const char* name, Switch&& languageSwitch)
{
    const auto start = std::chrono::steady_clock::now();
    languageSwitch();
    dlg.repaint();
    PrintSpan(name, std::chrono::steady_clock::now() - start);
}

void RunScript(CSetupDialog& dlg)
{
    // The window repainted with nothing changed: what a switch costs beyond a repaint.
    const auto start = std::chrono::steady_clock::now();
    dlg.repaint();
    PrintSpan("repaint", std::chrono::steady_clock::now() - start);

    dlg.OnFindDevice();
    dlg.OnSetDefaultFormat();
    dlg.OnGetVersion();
    TimedSwitch(dlg, "english", [&dlg] { dlg.OnEnglish(); });
    dlg.OnSetDevice();
    TimedSwitch(dlg, "chinese", [&dlg] { dlg.OnChinese(); });
    dlg.OnDisconnect();
}

}  // namespace

std::expected<std::optional<BenchExitAt>, std::string> BenchExitFromEnvironment()
{
    const QByteArray value = qgetenv("OVRIN_BENCH_EXIT_AT");
    if (value.isEmpty()) return std::nullopt;
    if (value == "intro") return BenchExitAt::Intro;
    if (value == "main") return BenchExitAt::Main;
    if (value == "enter") return BenchExitAt::Enter;
    if (value == "script") return BenchExitAt::Script;
    return std::unexpected("OVRIN_BENCH_EXIT_AT=" + value.toStdString() + ": expected intro, main, enter or script");
}

void BenchExit::OnMainPainted(CSetupDialog& dlg)
{
    m_mainPainted = true;
    QTimer::singleShot(0, &dlg, [this, &dlg] {
        if (m_at == BenchExitAt::Enter) PrintSpan("click-to-main", Clock::now() - m_clicked);
        if (m_at == BenchExitAt::Script) RunScript(dlg);
        PrintAndExit();
    });
}

bool BenchExit::eventFilter(QObject* watched, QEvent* event)
{
    // Queued calls run once the paint under way, and the buttons' with it, is done.
    if (event->type() == QEvent::Paint) {
        if (auto* intro = qobject_cast<CIntroDialog*>(watched); intro != nullptr && !m_introPainted) {
            m_introPainted = true;
            if (m_at == BenchExitAt::Intro) {
                QTimer::singleShot(0, this, [] { PrintAndExit(); });
            } else if (m_at == BenchExitAt::Enter) {
                QTimer::singleShot(kEnterLook, intro, [this, intro] {
                    m_clicked = Clock::now();
                    intro->EnterButton().click();
                });
            } else {
                QTimer::singleShot(0, intro, [intro] { intro->accept(); });
            }
        } else if (auto* dlg = qobject_cast<CSetupDialog*>(watched); dlg != nullptr && !m_mainPainted) {
            OnMainPainted(*dlg);
        } else if (auto* box = qobject_cast<QMessageBox*>(watched);
                   box != nullptr && m_at == BenchExitAt::Script && !box->property(kSeen).toBool()) {
            box->setProperty(kSeen, true);
            const std::optional<Clock::time_point> started = std::exchange(m_boxStarted, std::nullopt);
            QTimer::singleShot(0, box, [this, box, started] {
                ++m_boxes;
                if (started) {
                    PrintSpan("box" + std::to_string(m_boxes) + "-" + box->windowTitle().toStdString(),
                              Clock::now() - *started);
                }
                box->accept();
            });
        }
    } else if (event->type() == QEvent::ChildAdded && m_at == BenchExitAt::Script && m_mainPainted) {
        // A window made on the main window once it is up is a message box (or the About box):
        // its show-and-paint starts here, as it is constructed.
        const auto* added = static_cast<QChildEvent*>(event);
        if (qobject_cast<CSetupDialog*>(watched) != nullptr && added->child()->isWidgetType()) {
            m_boxStarted = Clock::now();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ovrin
