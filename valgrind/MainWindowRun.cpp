// SPDX-License-Identifier: MIT
// A scripted run of the main window offscreen, with the real message boxes and About box, for
// memcheck (scripts/valgrind) and for every suite run: find, set, default, version, the CR rules,
// a paste, both languages back and forth, About, disconnect.
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "reader/SimulatedReader.h"
#include "tests/faults/WindowRig.h"
#include "ui/ControlIds.h"
#include "ui/MessageBoxFn.h"

namespace ovrin::faults {
namespace {

// Closes whatever modal box comes up, as a user pressing OK would, and notes its text.
class BoxCloser : public QObject {
public:
    BoxCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) seen.push_back(box->text());
            else seen.push_back(dialog->windowTitle());
            dialog->accept();
        });
        m_timer.start(5);
    }

    std::vector<QString> seen;

private:
    QTimer m_timer;
};

TEST(MainWindowRun, FindSetDefaultVersionLanguagesAboutDisconnect)
{
    BoxCloser closer;
    SimulatedTransport transport({});
    ReaderLinkOptions options;
    options.sleep = [](std::chrono::milliseconds) {};
    CSetupDialog dialog(transport, &ShowQtMessageBox, options);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const auto click = [&](int id) {
        auto* button = dialog.findChild<QAbstractButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
        ASSERT_NE(button, nullptr) << id;
        const bool box = qobject_cast<QPushButton*>(button) == nullptr;
        QTest::mouseClick(button, Qt::LeftButton, {}, box ? QPoint(8, button->height() / 2) : button->rect().center());
    };

    click(ctl::kFindDevice);
    click(ctl::kSetDevice);
    click(ctl::kCrPacket);  // the per-track CR boxes come free
    click(ctl::kCrTrack2);
    auto* edit = dialog.findChild<QLineEdit*>(QString::number(ctl::kStart2), Qt::FindDirectChildrenOnly);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("中文"));
    QTest::keySequence(edit, QKeySequence::Paste);
    click(ctl::kSetDevice);
    click(ctl::kEnglish);
    click(ctl::kSetDefault);
    click(ctl::kGetVersion);
    click(ctl::kChinese);
    click(ctl::kEnglish);
    dialog.OnSysCommand(IDM_ABOUTBOX);
    click(ctl::kDisconnect);
    click(ctl::kDisconnect);
    click(ctl::kGetVersion);

    const std::vector<QString> expected = {
        QStringLiteral("SIM-V1.2"),     QStringLiteral("设置命令成功"), QStringLiteral("设置命令成功"),
        QStringLiteral("Set format OK!"), QStringLiteral("SIM-V1.2"),
    };
    ASSERT_GE(closer.seen.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<QString>(closer.seen.begin(), closer.seen.begin() + 5), expected);
    EXPECT_EQ(closer.seen.size(), 6U);  // and the About box
    EXPECT_EQ(dialog.findChild<CTextLabel*>(QString::number(ctl::kStatus))->text(),
              QStringLiteral("No device connected!"));
    EXPECT_FALSE(dialog.IsConnected());
    EXPECT_EQ(transport.LastAcceptedFormat(), FormatSettings::Factory());
}

}  // namespace
}  // namespace ovrin::faults
