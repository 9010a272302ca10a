// SPDX-License-Identifier: MIT
// The main settings window's way into the swipe check.
#include <QPushButton>

#include "ui/SetupDialog.h"
#include "ui/SwipeDialog.h"
#include "ui/SwipeTemplate.h"

namespace ovrin {

void CSetupDialog::CreateSwipeButton(const TestSwipeSource* testSwipe)
{
    const ControlTemplate& control = kSwipeButton;
    auto* button = new QPushButton(
        QString::fromUtf8(control.caption.data(), static_cast<qsizetype>(control.caption.size())), this);
    button->setObjectName(QString::number(control.id));
    button->setFocusPolicy(Qt::StrongFocus);
    // No default button, as for the template's own: Enter presses only the focused one.
    button->setAutoDefault(false);
    button->setGeometry(m_base.ToPixels(control.x, control.y, control.width, control.height));
    connect(button, &QPushButton::clicked, this, &CSetupDialog::OnSwipeCheck);

    // Only a reader that can be asked to type a card (the simulated one) offers Simulate swipe.
    if (testSwipe != nullptr) {
        m_simulateSwipe = [testSwipe] { return testSwipe->TypeTestSwipe(); };
    }
}

// The check runs against the form as it stands, the format Set Device would send.
void CSetupDialog::OnSwipeCheck()
{
    CSwipeDialog dialog(this, ReadForm(), CurrentLanguage(), m_simulateSwipe);
    dialog.exec();
}

}  // namespace ovrin
