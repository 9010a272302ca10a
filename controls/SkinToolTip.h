// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QEvent;
class QWidget;

namespace ovrin {

// The button's tooltip control. It is made on first use, inactive and with a maximum tip width of
// 400 pixels; every event the button sees is relayed to it. Nothing adds a text to it, so it stays
// silent, but a text given to it shows while it is active.
class CSkinToolTip {
public:
    CSkinToolTip() = default;
    CSkinToolTip(const CSkinToolTip&) = delete;
    CSkinToolTip& operator=(const CSkinToolTip&) = delete;

    bool IsCreated() const { return m_pOwner != nullptr; }
    void Create(QWidget* owner);
    void Activate(bool active) { m_bActive = active; }
    void SetMaxTipWidth(int width) { m_nMaxWidth = width; }
    void SetText(const QString& text) { m_strText = text; }
    // Returns true when the event was a tooltip request that this control answered.
    bool RelayEvent(QEvent* event);
    void Destroy();

private:
    QWidget* m_pOwner = nullptr;
    bool m_bActive = false;
    int m_nMaxWidth = -1;
    QString m_strText;
};

}  // namespace ovrin
