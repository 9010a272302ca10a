// SPDX-License-Identifier: MIT
#include "tests/ui/windows/desktop/Walk.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace ovrin::test {

// Drives the program's windows from a queue of find-and-act steps while a 250 ms timer keeps
// polling, also inside modal loops. Steps are queued with Then, and Start sets the deadline and
// the timer; each poll looks only for the front step's window. The free functions below supply the
// finders and the input that steps use.
Walk::Walk()
{
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &Walk::Poll);
}

void Walk::Then(Find find, Act act)
{
    m_steps.push_back({std::move(find), std::move(act)});
}

void Walk::Start(std::chrono::seconds limit)
{
    m_deadline = std::chrono::steady_clock::now() + limit;
    m_timer.start();
}

void Walk::Poll()
{
    if (m_steps.empty()) {
        m_timer.stop();
        return;
    }
    // One deadline covers the whole walk, not each step.
    if (std::chrono::steady_clock::now() > m_deadline) {
        m_timer.stop();
        ADD_FAILURE() << "the walk stopped at step " << m_done + 1 << ": its window never came (screenshot "
                      << "stopped.png)";
        // Taken before the close messages go out, so the picture still shows what blocked the
        // walk.
        Screenshot("stopped");
        // Finished() turns true here too; only the recorded failure tells a timeout from success.
        m_steps.clear();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) PostMessageW(Handle(*window), WM_CLOSE, 0, 0);
        }
        return;
    }
    QWidget* window = m_steps.front().find();
    // Seen at two polls in a row: shown, painted and still.
    if (window == nullptr || window != m_seen) {
        m_seen = window;
        return;
    }
    m_seen = nullptr;
    // Moved out first, since pop_front destroys the step and the callable must outlive it while it
    // runs.
    const Act act = std::move(m_steps.front().act);
    m_steps.pop_front();
    ++m_done;
    act(*window);
}

QWidget* VisibleTopLevel(const char* className)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // inherits() also matches subclasses.
        if (window->isVisible() && window->inherits(className)) return window;
    }
    return nullptr;
}

QWidget* ModalWithTitle(const QString& title)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal->isVisible() && modal->windowTitle() == title ? modal : nullptr;
}

HWND Handle(QWidget& window)
{
    // A child control resolves to its top-level window's handle.
    return reinterpret_cast<HWND>(window.window()->winId());
}

void PressKey(QWidget& window, WPARAM key)
{
    const HWND hwnd = Handle(window);
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    // Bit 0 is the repeat count, bits 16 to 23 the scan code: Enter (0x1C) gives 0x001C0001, and
    // 0xC01C0001 on release.
    PostMessageW(hwnd, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
    PostMessageW(hwnd, WM_KEYUP, key, static_cast<LPARAM>(1 | (scan << 16) | (1U << 30) | (1U << 31)));
}

void TypeKey(WPARAM key)
{
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(key);
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC));
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    EXPECT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2U);
}

void ClickControl(QWidget& control)
{
    // Qt's logical coordinates become physical pixels: (100, 40) at ratio 1.5 is (150, 60).
    const QPoint at = control.mapTo(control.window(), control.rect().center()) * control.devicePixelRatio();
    const LPARAM where = MAKELPARAM(at.x(), at.y());
    const HWND hwnd = Handle(control);
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, where);
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, where);
}

void Screenshot(const char* name)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Leaves only this function; the caller goes on.
    ASSERT_NE(screen, nullptr);
    const QString path = QStringLiteral(OVRIN_SCREENSHOT_DIR "/%1.png").arg(QString::fromLatin1(name));
    EXPECT_TRUE(screen->grabWindow(0).save(path)) << path.toStdString();
}

}  // namespace ovrin::test
