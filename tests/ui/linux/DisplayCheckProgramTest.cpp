// SPDX-License-Identifier: MIT
// Linux: the real program started where there is no window system at all. On Windows there is
// always one.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string_view>

namespace ovrin {
namespace {

// The real program, with no window system at all: one line and status 1 instead of Qt's abort.
TEST(DisplayCheck, ProgramWithoutADisplayEndsWithOneLineAndStatus1)
{
    for (const char* locale : {"C.UTF-8", "zh_CN.UTF-8"}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES"}) {
            environment.remove(QString::fromLatin1(name));
        }
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(OVRIN_SETUP_EXE), {QStringLiteral("--simulate")});
        ASSERT_TRUE(process.waitForFinished(30000));
        const QByteArray err = process.readAllStandardError();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << locale;
        EXPECT_EQ(process.exitCode(), 1) << locale;
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
        EXPECT_TRUE(err.contains("ovrin-config --simulate version")) << err.toStdString();
        EXPECT_EQ(err.contains("显示器"), std::string_view(locale).starts_with("zh")) << err.toStdString();
    }
}

}  // namespace
}  // namespace ovrin
