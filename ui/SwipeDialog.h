// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include <chrono>
#include <functional>
#include <vector>

#include "reader/FormatSettings.h"
#include "reader/KeyRecord.h"
#include "reader/ReaderLink.h"
#include "reader/SwipeCheck.h"
#include "res/DialogUnits.h"
#include "ui/SwipeTemplate.h"

class QAccessibleEvent;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace ovrin {

class CSwipeCapture;

// The swipe check window: one swipe at a time, after Start, checked against the format on the
// main window's form. Ready, listening and the result show on the state line and are announced to
// screen readers. With a simulated reader, Simulate swipe makes it type its test card.
class CSwipeDialog : public QDialog {
    Q_OBJECT

public:
    using SimulateFn = std::function<std::vector<KeyRecord>()>;

    CSwipeDialog(QWidget* parent, const FormatSettings& format, Language language, SimulateFn simulate = {});
    ~CSwipeDialog() override;
    CSwipeDialog(const CSwipeDialog&) = delete;
    CSwipeDialog& operator=(const CSwipeDialog&) = delete;

    SwipeState State() const { return m_state; }
    const SwipeReport& Report() const { return m_report; }
    CSwipeCapture& Capture() { return *m_capture; }
    // Where announcements go; by default to the platform's screen reader bridge. Tests record them.
    void SetAnnouncer(std::function<void(QAccessibleEvent&)> announcer) { m_announcer = std::move(announcer); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

public slots:  // NOLINT(readability-redundant-access-specifiers): moc reads the slots section
    void OnStart();
    void OnSimulate();

private:
    void CreateControls();
    QLabel* Label(int id) const;
    QPushButton* Button(int id) const;
    void SetState(SwipeState state);
    void OnSwipeEnded(const std::vector<KeyRecord>& keys);
    void ShowReport();
    void Relayout();
    void ClearReport();
    void Announce(QWidget& widget, const QString& text);
    void MarkForScreenReaders();
    void AnnounceReport();
    QString Words(std::string_view chinese, std::string_view english) const;

    FormatSettings m_format;
    Language m_language;
    SimulateFn m_simulate;
    DialogBase m_base;
    CSwipeCapture* m_capture = nullptr;
    SwipeState m_state = SwipeState::Ready;
    SwipeReport m_report;
    std::function<void(QAccessibleEvent&)> m_announcer;
};

}  // namespace ovrin
