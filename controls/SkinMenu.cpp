// SPDX-License-Identifier: MIT
#include "controls/SkinMenu.h"

#include <QAction>
#include <QKeySequence>

#include <algorithm>

namespace ovrin {

// Carries a chosen command as a Qt event and answers questions about one owned menu. Attach
// replaces and deletes the menu held before, so popups obtained from GetSubMenu must not be kept
// across it or DestroyMenu. MenuChar and MeasureItem ask IsMenu first, which compares pointers
// without following the caller's.
CSkinCommandEvent::CSkinCommandEvent(int commandId) : QEvent(EventType()), m_nCommandId(commandId & 0xFFFF) {}

QEvent::Type CSkinCommandEvent::EventType()
{
    // Registered once, on first use, so senders and receivers compare against the same number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void CSkinMenu::Attach(std::unique_ptr<QMenu> menu)
{
    m_menu = std::move(menu);
}

void CSkinMenu::DestroyMenu()
{
    m_menu.reset();
}

QMenu* CSkinMenu::GetSubMenu(int position) const
{
    if (!m_menu)
        return nullptr;
    const QList<QAction*> actions = m_menu->actions();
    if (position < 0 || position >= actions.size())
        return nullptr;
    return actions[position]->menu();
}

bool CSkinMenu::IsMenu(const QMenu* menu) const
{
    if (!m_menu || !menu)
        return false;
    if (menu == m_menu.get())
        return true;
    if (std::ranges::any_of(m_menu->findChildren<QMenu*>(), [menu](const QMenu* child) { return child == menu; }))
        return true;
    // Catches popups attached to an action but parented elsewhere, which the child search misses.
    return std::ranges::any_of(m_menu->actions(), [menu](const QAction* action) { return action->menu() == menu; });
}

std::uint32_t CSkinMenu::MenuChar(QChar ch, unsigned /*flags*/, const QMenu* menu) const
{
    if (!IsMenu(menu))
        return 0;
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(actions[i]->text());
        // Typing "o" matches "&Open" as Alt+O; at index 2 the answer is 0x20002.
        if (!mnemonic.isEmpty() && mnemonic == QKeySequence(QStringLiteral("Alt+") + ch.toUpper()))
            return (MNC_EXECUTE << 16) | static_cast<std::uint32_t>(i);
    }
    return 0;
}

QSize CSkinMenu::MeasureItem(const QMenu* menu, const QAction* item) const
{
    if (!IsMenu(menu) || !item)
        return {};
    return menu->actionGeometry(const_cast<QAction*>(item)).size();
}

}  // namespace ovrin
