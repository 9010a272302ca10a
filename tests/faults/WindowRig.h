// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Faces.h"
#include "controls/TextLabel.h"
#include "reader/HidTransport.h"
#include "ui/ControlIds.h"
#include "ui/SetupDialog.h"

namespace ovrin::faults {

// One message box as the window showed it.
struct WindowBox {
    QString text;
    QString title;
    MessageIcon icon;
};

// The main settings window on a transport, shown offscreen, its message boxes recorded and the
// pause before Get Version not waited out.
class WindowRig {
public:
    explicit WindowRig(HidTransport& transport)
    {
        ReaderLinkOptions options;
        options.transferLimit = kLimit;
        options.sleep = [](std::chrono::milliseconds) {};
        m_dialog = std::make_unique<CSetupDialog>(
            transport,
            [this](QWidget&, const QString& text, const QString& title, MessageIcon icon) {
                boxes.push_back({text, title, icon});
            },
            options);
        m_dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    }

    CSetupDialog& Dialog() { return *m_dialog; }

    template <class W = QWidget>
    W* Item(int id) const
    {
        auto* widget = m_dialog->findChild<W*>(QString::number(id), Qt::FindDirectChildrenOnly);
        EXPECT_NE(widget, nullptr) << "control " << id;
        return widget;
    }
    QLineEdit* Edit(int id) const { return Item<QLineEdit>(id); }
    QString Status() const { return Item<CTextLabel>(ctl::kStatus)->text(); }

    // A click as the user makes it: on a box's indicator, in the middle of a push button.
    void Click(int id)
    {
        auto* button = Item<QAbstractButton>(id);
        const bool box = qobject_cast<const QPushButton*>(button) == nullptr;
        const QPoint at = box ? QPoint(8, button->height() / 2) : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }

    std::vector<WindowBox> boxes;

private:
    std::unique_ptr<CSetupDialog> m_dialog;
};

}  // namespace ovrin::faults
