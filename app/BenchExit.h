#pragma once

#include <QObject>

#include <expected>
#include <optional>
#include <string>

class QEvent;

namespace ovrin {

// A hook for the start-up and memory benchmarks, off unless OVRIN_BENCH_EXIT_AT is set:
//   intro   at the end of the intro's first paint,
//   main    at the end of the main window's first paint (the intro is entered once it has painted),
//   script  as main, then the main window's commands once each (find, default format, version,
//           English, set, Chinese, disconnect), every message box closed as soon as it shows,
// the program prints "OVRIN_BENCH <steady clock in ns>" on standard output and ends at once.
enum class BenchExitAt { Intro, Main, Script };

// Nothing for an unset or empty variable; an error for a value that is none of the three.
std::expected<std::optional<BenchExitAt>, std::string> BenchExitFromEnvironment();

// Watches the application's windows for the moment asked for. Install on the application.
class BenchExit : public QObject {
    Q_OBJECT

public:
    explicit BenchExit(BenchExitAt at, QObject* parent = nullptr) : QObject(parent), m_at(at) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BenchExitAt m_at;
    bool m_introPainted = false;
    bool m_mainPainted = false;
};

}  // namespace ovrin
