// SPDX-License-Identifier: MIT
#include "controls/SkinToolTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace ovrin {

// Shows a tip for the owner widget once an owner, a text and the active flag are all set.
void CSkinToolTip::Create(QWidget* owner)
{
    m_pOwner = owner;
}

bool CSkinToolTip::RelayEvent(QEvent* event)
{
    if (!m_pOwner || !m_bActive || m_strText.isEmpty() || event->type() != QEvent::ToolTip)
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    QString text = m_strText;
    // Rich text is used only to limit the width, so the text is escaped to keep characters such as
    // "<" literal.
    if (m_nMaxWidth > 0)
        text = QStringLiteral("<p style='white-space:pre-wrap; max-width:%1px'>%2</p>")
                   .arg(m_nMaxWidth)
                   .arg(m_strText.toHtmlEscaped());
    QToolTip::showText(help->globalPos(), text, m_pOwner);
    return true;
}

void CSkinToolTip::Destroy()
{
    m_pOwner = nullptr;
    m_bActive = false;
}

}  // namespace ovrin
