// SPDX-License-Identifier: MIT
// The swipe check window by keyboard and screen reader: Enter presses the focused button, and the
// result is announced as it is shown.
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/Accessibility.h"
#include "ui/SwipeCapture.h"
#include "ui/SwipeDialog.h"
#include "ui/SwipeTemplate.h"

namespace ovrin {

namespace {

// A track's masked data may end in "?", its end sentinel: only a full stop ends a line already.
bool EndsASentence(const QString& line)
{
    return line.endsWith(QLatin1Char('.')) || line.endsWith(QChar(0x3002));
}

}  // namespace

// The verdict label stands hidden while it is empty: an announcement without a text is no
// announcement, and Orca would speak "notification" when the window opens.
void CSwipeDialog::MarkForScreenReaders()
{
    MarkAsPlainArea(*m_capture);
    QLabel& verdict = *Label(ctl::kSwipeVerdict);
    MarkAsAnnouncement(verdict);
    verdict.setVisible(!verdict.text().isEmpty());
}

// Return, Enter and Ctrl+M press the focused push button, as in the main window; anywhere else
// they do nothing, since the window has no default button. While the capture listens it takes
// every key before the window sees it, and Escape is one of the swipe's keys.
void CSwipeDialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       (event->key() == Qt::Key_M && event->modifiers().testFlag(Qt::ControlModifier));
    if (enter) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button != nullptr && button->parentWidget() == this && button->isVisible() && button->isEnabled()) {
            button->click();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);  // Escape closes the window
}

// The verdict label is a notification named by the verdict; its description is the rest of the
// result, line by line as the window shows it, masked as it is there. Orca speaks a notification
// when it shows, wherever the focus is: the verdict first, then the details. Showing the label
// tells the screen readers (Qt's own event); one already showing is shown anew.
void CSwipeDialog::AnnounceReport()
{
    const QString end = m_language == Language::English ? QStringLiteral(". ") : QStringLiteral("。");
    // Every label after the verdict's in the window's template, in the order they stand.
    QString details;
    bool after = false;
    for (const ControlTemplate& control : kSwipeTemplate) {
        const QLabel* label = after ? Label(control.id) : nullptr;
        after = after || control.id == ctl::kSwipeVerdict;
        if (label == nullptr || label->isHidden()) continue;
        for (QString line : label->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            line = line.trimmed();
            if (line.isEmpty()) continue;
            details += line;
            if (!EndsASentence(line)) details += end;
        }
    }
    QLabel& verdict = *Label(ctl::kSwipeVerdict);
    verdict.setAccessibleDescription(details.trimmed());
    verdict.hide();
    verdict.show();
}

}  // namespace ovrin
