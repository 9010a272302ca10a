// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>

class QWidget;

namespace ovrin::test {

// A walk through the program's windows while their own modal loops run: each step waits until its
// window is there and has stood still a moment, then acts on it, as a person would, through the
// platform's own messages. The steps' checks are the test's.
class Walk : public QObject {
public:
    using Find = std::function<QWidget*()>;  // the step's window, or null while it is not there
    using Act = std::function<void(QWidget&)>;

    Walk();
    void Then(Find find, Act act);
    // Starts polling; after `limit` the walk gives up, says which step it was at and closes every
    // window, so that the program's run ends.
    void Start(std::chrono::seconds limit = std::chrono::seconds(60));
    bool Finished() const { return m_steps.empty(); }

private:
    void Poll();

    struct Step {
        Find find;
        Act act;
    };
    std::deque<Step> m_steps;
    int m_done = 0;
    QTimer m_timer;
    QWidget* m_seen = nullptr;  // the current step's window, found at the last poll
    std::chrono::steady_clock::time_point m_deadline;
};

// The windows a step looks for.
QWidget* VisibleTopLevel(const char* className);
QWidget* ModalWithTitle(const QString& title);

// The platform's handle of a window.
HWND Handle(QWidget& window);
// A key pressed and let go in the window, as the keyboard's messages bring it.
void PressKey(QWidget& window, WPARAM key);
// A key pressed and let go on the keyboard itself: it goes where the platform sends typed keys (a
// menu being tracked, the active window).
void TypeKey(WPARAM key);
// A left click in the middle of a control, as the mouse's messages bring it to its window.
void ClickControl(QWidget& control);
// The whole screen into OVRIN_SCREENSHOT_DIR/<name>.png.
void Screenshot(const char* name);

}  // namespace ovrin::test
