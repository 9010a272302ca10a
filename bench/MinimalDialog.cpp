// SPDX-License-Identifier: MIT
// The floor for a Qt window: the least a Qt Widgets dialog program does to show a dialog. With
// OVRIN_BENCH_EXIT_AT set (to anything), it prints "OVRIN_BENCH <steady clock in ns>" at the end of
// its first paint and ends at once, as ovrin-setup does at the moment the benchmark asks for.
//   --chinese  the main window's Chinese captions besides, in regular and in bold type
//   --enter    its button captioned 进入, the one Chinese word the intro shows
//   --second   the first dialog is accepted after the same look ovrin-setup's intro gets, and a
//              second one is made and shown; the moment is its first paint, and the span from
//              the accept ("OVRIN_BENCH_SPAN click-to-second <ns>") is printed before it
//   --box      once the dialog has painted, a message box is shown on it; the moment is the box's
//              first paint, and the span from its construction ("box") is printed before it
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/BenchExit.h"
#include "ui/Captions.h"

namespace {

using Clock = std::chrono::steady_clock;

long long Nanoseconds(Clock::duration d)
{
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
}

[[noreturn]] void PrintAndExit(const char* span, Clock::time_point from)
{
    const Clock::time_point now = Clock::now();
    if (span != nullptr) std::printf("OVRIN_BENCH_SPAN %s %lld\n", span, Nanoseconds(now - from));
    std::printf("OVRIN_BENCH %lld\n", Nanoseconds(now.time_since_epoch()));
    std::fflush(stdout);
    std::_Exit(0);
}

enum class Mode { First, Second, Box };

class FirstPaintExit : public QObject {
public:
    explicit FirstPaintExit(Mode mode) : m_mode(mode) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) {
            return QObject::eventFilter(watched, event);
        }
        auto* window = static_cast<QWidget*>(watched);
        if (m_first == nullptr) {
            // The first window's first paint.
            m_first = window;
            if (m_mode == Mode::Second) {
                QTimer::singleShot(ovrin::kEnterLook, window, [this, window] {
                    m_from = Clock::now();
                    m_accepted = true;
                    static_cast<QDialog*>(window)->accept();
                });
            } else if (m_mode == Mode::Box) {
                QTimer::singleShot(0, window, [this, window] {
                    m_from = Clock::now();
                    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), QStringLiteral("Done."),
                                    QMessageBox::Ok, window);
                    box.exec();
                });
            } else {
                QTimer::singleShot(0, this, [] { PrintAndExit(nullptr, {}); });
            }
        } else if (!m_done && (m_mode == Mode::Second ? m_accepted : window != m_first)) {
            // The second window's first paint: the dialog after the first, or the box.
            m_done = true;
            const char* span = m_mode == Mode::Second ? "click-to-second" : "box";
            QTimer::singleShot(0, this, [this, span] { PrintAndExit(span, m_from); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Mode m_mode;
    const QWidget* m_first = nullptr;
    bool m_accepted = false;  // the first dialog, in --second
    bool m_done = false;
    Clock::time_point m_from;
};

std::unique_ptr<QDialog> MakeDialog(bool chinese, bool enter = false)
{
    auto dialog = std::make_unique<QDialog>();
    dialog->setWindowTitle(QStringLiteral("Minimal"));
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addWidget(new QLabel(QStringLiteral("A minimal dialog."), dialog.get()));
    if (chinese) {
        // Every Chinese caption of the main window, and the two it draws bold.
        QFont bold = dialog->font();
        bold.setBold(true);
        for (const ovrin::Caption& caption : ovrin::kChineseCaptions) {
            const QString text = QString::fromUtf8(caption.text.data(), static_cast<qsizetype>(caption.text.size()));
            auto* label = new QLabel(text, dialog.get());
            if (caption.id == ovrin::ctl::kGuide || caption.id == ovrin::ctl::kStatusCaption) label->setFont(bold);
            layout->addWidget(label);
        }
    }
    auto* ok = new QPushButton(enter ? QStringLiteral("进入") : QStringLiteral("OK"), dialog.get());
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    return dialog;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const Mode mode = args.contains(QStringLiteral("--second")) ? Mode::Second
                      : args.contains(QStringLiteral("--box"))  ? Mode::Box
                                                                : Mode::First;
    const bool chinese = args.contains(QStringLiteral("--chinese"));
    FirstPaintExit exitHook(mode);
    if (!qEnvironmentVariableIsEmpty("OVRIN_BENCH_EXIT_AT")) app.installEventFilter(&exitHook);

    const bool enter = args.contains(QStringLiteral("--enter"));
    const int result = MakeDialog(chinese && mode != Mode::Second, enter)->exec();
    if (mode != Mode::Second) return result == QDialog::Accepted ? 0 : 1;
    // The second window is made only once the first has ended, as ovrin-setup's main window is.
    return MakeDialog(chinese)->exec() == QDialog::Accepted ? 0 : 1;
}
