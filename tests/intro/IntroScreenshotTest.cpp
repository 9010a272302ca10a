// SPDX-License-Identifier: MIT
// Screenshots of the intro on a real display, for a person to look at: at rest, and with the enter
// button held down. Runs only when OVRIN_INTRO_SHOTS names a folder and a display is there, e.g.
//   OVRIN_INTRO_SHOTS=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24"
//   test_intro --gtest_filter='IntroScreenshot.*'   (all on one line)
#include "ui/IntroDialog.h"

#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace ovrin {
namespace {

// What the screen shows around the window, so that the cut-out corners show too.
QPixmap Shot(const QWidget& window)
{
    const QRect around = window.frameGeometry().adjusted(-20, -20, 20, 20);
    return window.screen()->grabWindow(0, around.x(), around.y(), around.width(), around.height());
}

TEST(IntroScreenshot, AtRestAndWithTheEnterButtonPressed)
{
    const QString folder = qEnvironmentVariable("OVRIN_INTRO_SHOTS");
    if (folder.isEmpty() || QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        GTEST_SKIP() << "screenshots for a person to look at, taken only on request: set OVRIN_INTRO_SHOTS to a "
                        "folder and run on a display (see the head of IntroScreenshotTest.cpp)";
    }
    ASSERT_TRUE(QDir().mkpath(folder));
    CIntroDialog dialog;
    // A loud backdrop behind the screen: where the shape cuts the window, it shows through.
    QWidget backdrop(nullptr, Qt::FramelessWindowHint);
    backdrop.setAutoFillBackground(true);
    QPalette loud = backdrop.palette();
    loud.setColor(QPalette::Window, QColor(255, 0, 255));
    backdrop.setPalette(loud);
    backdrop.setGeometry(dialog.geometry().adjusted(-40, -40, 40, 40));
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(300);
    EXPECT_TRUE(Shot(dialog).save(QDir(folder).filePath(QStringLiteral("intro-rest.png"))));

    QTest::mousePress(&dialog.EnterButton(), Qt::LeftButton, {}, QPoint(40, 12));
    QTest::qWait(300);
    EXPECT_TRUE(dialog.EnterButton().isDown());
    EXPECT_TRUE(Shot(dialog).save(QDir(folder).filePath(QStringLiteral("intro-pressed.png"))));
    QTest::mouseRelease(&dialog.EnterButton(), Qt::LeftButton, {}, QPoint(40, 12));
}

}  // namespace
}  // namespace ovrin
