// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <chrono>
#include <expected>
#include <optional>
#include <string>

class QEvent;

namespace ovrin {

// A hook for the start-up and memory benchmarks, off unless OVRIN_BENCH_EXIT_AT is set:
//   intro   at the end of the intro's first paint,
//   main    at the end of the main window's first paint (the intro is entered once it has painted),
//   enter   as main, but the enter button is clicked only after the intro has been up for a look
//           (kEnterLook), as a person clicks it; also prints the span from the click,
//   script  as main, then the main window's commands once each (find, default format, version,
//           English, set, Chinese, disconnect), every message box closed as soon as it shows;
//           also prints the span of each box's show-and-paint and of each language switch,
// the program prints "OVRIN_BENCH <steady clock in ns>" on standard output and ends at once. A span
// is a line "OVRIN_BENCH_SPAN <name> <ns>" before it.
enum class BenchExitAt { Intro, Main, Enter, Script };

// How long the intro is up before the enter moment clicks: a quick person's look at it.
inline constexpr std::chrono::milliseconds kEnterLook{300};

// Nothing for an unset or empty variable; an error for a value that is none of the four.
std::expected<std::optional<BenchExitAt>, std::string> BenchExitFromEnvironment();

// Watches the application's windows for the moment asked for. Install on the application.
class BenchExit : public QObject {
    Q_OBJECT

public:
    explicit BenchExit(BenchExitAt at, QObject* parent = nullptr) : QObject(parent), m_at(at) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Clock = std::chrono::steady_clock;

    void OnMainPainted(class CSetupDialog& dlg);

    BenchExitAt m_at;
    bool m_introPainted = false;
    bool m_mainPainted = false;
    Clock::time_point m_clicked;
    // When the message box being made began, as the main window took it for a child.
    std::optional<Clock::time_point> m_boxStarted;
    int m_boxes = 0;
};

}  // namespace ovrin
