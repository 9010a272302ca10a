// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "controls/TextLabel.h"
#include "reader/SimulatedReader.h"
#include "ui/ControlIds.h"
#include "ui/SetupDialog.h"

namespace ovrin::test {

// One message box as the window showed it, with what the status line held at that moment.
struct ShownBox {
    QString text;
    QString title;
    MessageIcon icon;
    QString statusThen;
    const QWidget* owner;
};

// A main settings window on a simulated reader, shown offscreen, its message boxes recorded and
// the pause before Get Version recorded instead of waited out.
class SetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override { Open({}); }

    void Open(const SimulatedFaults& faults)
    {
        m_dialog.reset();
        m_transport = std::make_unique<SimulatedTransport>(faults);
        ReaderLinkOptions options;
        options.sleep = [this](std::chrono::milliseconds pause) {
            m_pauses.push_back(pause);
            m_statusAtPause.push_back(Status());
        };
        m_dialog = std::make_unique<CSetupDialog>(
            *m_transport,
            [this](QWidget& owner, const QString& text, const QString& title, MessageIcon icon) {
                m_boxes.push_back({text, title, icon, Status(), &owner});
            },
            options, m_transport.get());
        m_dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    }

    template <class W = QWidget>
    W* Item(int id) const
    {
        auto* widget = m_dialog->findChild<W*>(QString::number(id), Qt::FindDirectChildrenOnly);
        EXPECT_NE(widget, nullptr) << "control " << id;
        return widget;
    }
    QAbstractButton* Button(int id) const { return Item<QAbstractButton>(id); }
    QLineEdit* Edit(int id) const { return Item<QLineEdit>(id); }
    CTextLabel* Label(int id) const { return Item<CTextLabel>(id); }

    bool Checked(int id) const { return Button(id)->isChecked(); }
    bool Enabled(int id) const { return Item(id)->isEnabled(); }
    QString Status() const { return m_dialog ? Label(ctl::kStatus)->text() : QString(); }

    // A click as the user makes it: on a box's indicator, in the middle of a push button.
    void Click(int id)
    {
        QAbstractButton* button = Button(id);
        const bool box = !qobject_cast<const QPushButton*>(button);
        const QPoint at = box ? QPoint(8, button->height() / 2) : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }

    std::unique_ptr<SimulatedTransport> m_transport;
    std::unique_ptr<CSetupDialog> m_dialog;
    std::vector<ShownBox> m_boxes;
    std::vector<std::chrono::milliseconds> m_pauses;
    std::vector<QString> m_statusAtPause;
};

// Runs a check on the modal window that opens next, then lets the test close it.
inline void OnNextModal(std::function<void(QWidget&)> check)
{
    QTimer::singleShot(0, [check = std::move(check)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        check(*modal);
    });
}

}  // namespace ovrin::test
