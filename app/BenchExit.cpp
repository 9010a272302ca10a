#include "app/BenchExit.h"

#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ui/IntroDialog.h"
#include "ui/SetupDialog.h"

namespace ovrin {
namespace {

[[noreturn]] void PrintAndExit()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("OVRIN_BENCH %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
    // Nothing after the moment is measured: no teardown.
    std::_Exit(0);
}

void RunScript(CSetupDialog& dlg)
{
    dlg.OnFindDevice();
    dlg.OnSetDefaultFormat();
    dlg.OnGetVersion();
    dlg.OnEnglish();
    dlg.OnSetDevice();
    dlg.OnChinese();
    dlg.OnDisconnect();
}

}  // namespace

std::expected<std::optional<BenchExitAt>, std::string> BenchExitFromEnvironment()
{
    const QByteArray value = qgetenv("OVRIN_BENCH_EXIT_AT");
    if (value.isEmpty()) return std::nullopt;
    if (value == "intro") return BenchExitAt::Intro;
    if (value == "main") return BenchExitAt::Main;
    if (value == "script") return BenchExitAt::Script;
    return std::unexpected("OVRIN_BENCH_EXIT_AT=" + value.toStdString() + ": expected intro, main or script");
}

bool BenchExit::eventFilter(QObject* watched, QEvent* event)
{
    // Queued calls run once the paint under way, and the buttons' with it, is done.
    if (event->type() == QEvent::Paint) {
        if (auto* intro = qobject_cast<CIntroDialog*>(watched); intro != nullptr && !m_introPainted) {
            m_introPainted = true;
            if (m_at == BenchExitAt::Intro) {
                QTimer::singleShot(0, this, [] { PrintAndExit(); });
            } else {
                QTimer::singleShot(0, intro, [intro] { intro->accept(); });
            }
        } else if (auto* dlg = qobject_cast<CSetupDialog*>(watched); dlg != nullptr && !m_mainPainted) {
            m_mainPainted = true;
            QTimer::singleShot(0, dlg, [this, dlg] {
                if (m_at == BenchExitAt::Script) RunScript(*dlg);
                PrintAndExit();
            });
        }
    } else if (event->type() == QEvent::Show && m_at == BenchExitAt::Script) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) QTimer::singleShot(0, box, [box] { box->accept(); });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ovrin
