// SPDX-License-Identifier: MIT
#include "ui/SwipeCapture.h"

#include <QKeyEvent>
#include <QPainter>

namespace ovrin {

namespace {

constexpr std::chrono::milliseconds kDefaultIdleGap{700};
constexpr std::size_t kMaxKeys = 4096;  // far more than three tracks hold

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
    m_idle.setInterval(kDefaultIdleGap);
    connect(&m_idle, &QTimer::timeout, this, &CSwipeCapture::Finish);
}

CSwipeCapture::~CSwipeCapture()
{
    Wipe(m_keys);
}

void CSwipeCapture::SetText(const QString& text)
{
    m_text = text;
    update();
}

void CSwipeCapture::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawText(contentsRect().adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

void CSwipeCapture::SetIdleGap(std::chrono::milliseconds gap)
{
    m_idle.setInterval(gap);
}

void CSwipeCapture::Start(std::size_t expectedCrs)
{
    Wipe(m_keys);
    // Room for the longest swipe at once: a vector that grows frees its old storage unwiped.
    m_keys.reserve(kMaxKeys);
    m_expectedCrs = expectedCrs;
    m_crs = 0;
    m_listening = true;
    m_clock.start();
    setFocus(Qt::OtherFocusReason);
}

void CSwipeCapture::Cancel()
{
    m_listening = false;
    m_idle.stop();
    Wipe(m_keys);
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
        if (m_listening && m_expectedCrs > 0 && ++m_crs == m_expectedCrs) Finish();
        return;
    }
    const QString text = event->text();
    for (const char32_t c : text.toUcs4()) {
        Take({c, false, time});
    }
}

void CSwipeCapture::Take(const KeyRecord& key)
{
    m_keys.push_back(key);
    emit KeyTaken();
    if (m_keys.size() >= kMaxKeys) {
        Finish();
        return;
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
    m_listening = false;
    m_idle.stop();
    emit SwipeEnded(m_keys);
    Wipe(m_keys);
}

}  // namespace ovrin
