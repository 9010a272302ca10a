// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <QTimer>

#include <chrono>
#include <vector>

#include "reader/KeyRecord.h"

namespace ovrin {

// Takes the keys of one swipe, and only after Start: Return, Enter and Ctrl+M are a CR, every
// other key its text. While it listens every key stays here, Tab, Return and shortcuts included,
// so that nothing a reader types presses a button. It ends at the last CR the format asks for, or
// after an idle gap; the keys go to the one who asked, and the buffer is wiped.
class CSwipeCapture : public QFrame {
    Q_OBJECT

public:
    explicit CSwipeCapture(QWidget* parent = nullptr);
    ~CSwipeCapture() override;
    CSwipeCapture(const CSwipeCapture&) = delete;
    CSwipeCapture& operator=(const CSwipeCapture&) = delete;

    // Listens for one swipe; expectedCrs 0 means only the idle gap ends it.
    void Start(std::size_t expectedCrs);
    // Stops listening and drops what came so far.
    void Cancel();
    bool IsListening() const { return m_listening; }
    std::size_t KeyCount() const { return m_keys.size(); }
    void SetIdleGap(std::chrono::milliseconds gap);
    // What the area says about itself: never what was typed.
    void SetText(const QString& text);

signals:
    void KeyTaken();
    // The focus left before any key came: no swipe.
    void Abandoned();
    // The swipe: the receiver reads it during the call; it is wiped right after.
    void SwipeEnded(const std::vector<KeyRecord>& keys);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Take(const KeyRecord& key);
    void Finish();

    bool m_listening = false;
    std::size_t m_expectedCrs = 0;
    std::size_t m_crs = 0;
    std::vector<KeyRecord> m_keys;
    QElapsedTimer m_clock;
    QTimer m_idle;
    QString m_text;
};

}  // namespace ovrin
