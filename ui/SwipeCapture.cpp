// SPDX-License-Identifier: MIT
#include "ui/SwipeCapture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QWindow>

#include "reader/SwipeBurst.h"

namespace ovrin {

namespace {

bool IsCr(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) return true;
    return key.key() == Qt::Key_M && key.modifiers().testFlag(Qt::ControlModifier);
}

}  // namespace

CSwipeCapture::CSwipeCapture(QWidget* parent) : QFrame(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // A reader types characters, not compositions: no input method between it and the check.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_idle.setSingleShot(true);
    m_idle.setInterval(kSwipeQuietGap);
    connect(&m_idle, &QTimer::timeout, this, &CSwipeCapture::Finish);
    m_firstKey.setSingleShot(true);
    m_firstKey.setInterval(kSwipeFirstKeyLimit);
    connect(&m_firstKey, &QTimer::timeout, this, [this] {
        if (!m_listening || !m_keys.empty()) return;
        Cancel();
        emit TimedOut();
    });
}

CSwipeCapture::~CSwipeCapture()
{
    StopListening();
    Wipe(m_keys);
}

void CSwipeCapture::SetText(const QString& text)
{
    m_text = text;
    update();
}

void CSwipeCapture::SetHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void CSwipeCapture::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    if (m_highlighted) {
        constexpr int kBorder = 2;
        painter.setPen(
            QPen(palette().color(QPalette::Highlight), kBorder, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(kBorder / 2.0, kBorder / 2.0, -kBorder / 2.0, -kBorder / 2.0));
    }
    painter.drawText(contentsRect().adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

void CSwipeCapture::SetIdleGap(std::chrono::milliseconds gap)
{
    m_idle.setInterval(gap);
}

void CSwipeCapture::SetFirstKeyLimit(std::chrono::milliseconds limit)
{
    m_firstKey.setInterval(limit);
}

void CSwipeCapture::Start()
{
    Wipe(m_keys);
    // Room for the longest burst kept at once: a vector that grows frees its old storage unwiped.
    m_keys.reserve(kMaxSwipeKeys + 1);
    // Installed anew each time, so that it comes before every filter installed since the last.
    QCoreApplication::instance()->removeEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
    m_listening = true;
    m_clock.start();
    m_firstKey.start();
    setFocus(Qt::OtherFocusReason);
}

void CSwipeCapture::Cancel()
{
    StopListening();
    Wipe(m_keys);
}

void CSwipeCapture::StopListening()
{
    m_listening = false;
    m_idle.stop();
    m_firstKey.stop();
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
}

// A key on its way to this area: sent to its window (as the platform delivers it), or to the
// area or another widget of its window.
bool CSwipeCapture::IsMine(QObject* watched) const
{
    if (watched == this) return true;
    QWidget* const top = window();
    if (watched->isWidgetType()) return static_cast<QWidget*>(watched)->window() == top;
    return watched->isWindowType() && top->windowHandle() == watched;
}

// Ahead of every filter installed before: the keys of a swipe reach the capture and no one else.
bool CSwipeCapture::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_listening || !IsMine(watched)) return false;
    switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyRelease:
            event->accept();
            return true;
        case QEvent::KeyPress:
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        default:
            return false;
    }
}

bool CSwipeCapture::event(QEvent* event)
{
    if (m_listening) {
        // Shortcuts and mnemonics would press buttons; Tab and Backtab would move the focus away.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QFrame::event(event);
}

void CSwipeCapture::keyPressEvent(QKeyEvent* event)
{
    if (!m_listening) {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
    const auto time = std::chrono::milliseconds(m_clock.elapsed());
    if (IsCr(*event)) {
        Take({0, true, time});
        return;
    }
    const QString text = event->text();
    for (const char32_t c : text.toUcs4()) {
        Take({c, false, time});
    }
}

// Of a burst longer than any swipe one key more is kept, to tell it; the rest waits out the gap.
void CSwipeCapture::Take(const KeyRecord& key)
{
    m_firstKey.stop();
    if (m_keys.size() <= kMaxSwipeKeys) {
        m_keys.push_back(key);
        emit KeyTaken();
    }
    m_idle.start();
}

// Leaving the capture area ends listening: what follows goes elsewhere, so no swipe is taken.
void CSwipeCapture::focusOutEvent(QFocusEvent* event)
{
    if (m_listening && !m_keys.empty()) {
        Finish();
    } else if (m_listening) {
        Cancel();
        emit Abandoned();
    }
    QFrame::focusOutEvent(event);
}

void CSwipeCapture::Finish()
{
    if (!m_listening) return;
    StopListening();
    emit SwipeEnded(m_keys);
    Wipe(m_keys);
}

}  // namespace ovrin
