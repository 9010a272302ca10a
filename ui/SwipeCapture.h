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
// so that nothing a reader types presses a button, and no one else sees them: an application
// event filter, installed at Start and so ahead of every filter installed before (the screen
// reader bridge's, which passes each key to the accessibility bus's keystroke listeners), takes
// them to the capture and ends their way there. The swipe ends after the quiet gap that follows
// its last key (never at a CR); the keys go to the one who asked, and the buffer is wiped.
class CSwipeCapture : public QFrame {
    Q_OBJECT

public:
    explicit CSwipeCapture(QWidget* parent = nullptr);
    ~CSwipeCapture() override;
    CSwipeCapture(const CSwipeCapture&) = delete;
    CSwipeCapture& operator=(const CSwipeCapture&) = delete;

    // Listens for one swipe, for the first key at most the first-key limit.
    void Start();
    // Stops listening and drops what came so far.
    void Cancel();
    bool IsListening() const { return m_listening; }
    // A highlighted border while the window listens. Drawn here, not by a style sheet: a sheet's
    // styling would draw the texts of the program's later windows in the application's font.
    void SetHighlighted(bool highlighted);
    bool IsHighlighted() const { return m_highlighted; }
    std::size_t KeyCount() const { return m_keys.size(); }
    void SetIdleGap(std::chrono::milliseconds gap);
    void SetFirstKeyLimit(std::chrono::milliseconds limit);
    // What the area says about itself: never what was typed.
    void SetText(const QString& text);

signals:
    void KeyTaken();
    // The focus left before any key came: no swipe.
    void Abandoned();
    // No key came within the first-key limit.
    void TimedOut();
    // The swipe: the receiver reads it during the call; it is wiped right after.
    void SwipeEnded(const std::vector<KeyRecord>& keys);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Take(const KeyRecord& key);
    void Finish();
    void StopListening();
    bool IsMine(QObject* watched) const;

    bool m_listening = false;
    bool m_highlighted = false;
    std::vector<KeyRecord> m_keys;
    QElapsedTimer m_clock;
    QTimer m_idle;
    QTimer m_firstKey;
    QString m_text;
};

}  // namespace ovrin
