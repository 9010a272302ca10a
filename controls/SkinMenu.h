// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QEvent>
#include <QMenu>
#include <QSize>

#include <cstdint>
#include <memory>

namespace ovrin {

// The command chosen from a button's menu, posted to the menu's target window as the platform
// posts WM_COMMAND: the command identifier's low 16 bits, notification code 0.
class CSkinCommandEvent : public QEvent {
public:
    explicit CSkinCommandEvent(int commandId);

    static QEvent::Type EventType();
    int CommandId() const { return m_nCommandId; }

private:
    int m_nCommandId;
};

// The least menu component the skin button needs. It holds one menu whose entry at position 0
// carries the popup shown under the button; each action's command identifier is its data()
// as an int. Qt's menus measure, draw and answer mnemonics themselves; the two lookups below give
// the same answers for callers that ask.
class CSkinMenu {
public:
    static constexpr std::uint32_t MNC_EXECUTE = 2;

    CSkinMenu() = default;
    ~CSkinMenu() = default;
    CSkinMenu(const CSkinMenu&) = delete;
    CSkinMenu& operator=(const CSkinMenu&) = delete;

    void Attach(std::unique_ptr<QMenu> menu);
    bool HasMenu() const { return m_menu != nullptr; }
    // Releases the menu and everything the component keeps for it.
    void DestroyMenu();
    // The popup at a position of the held menu, or null.
    QMenu* GetSubMenu(int position) const;
    // Whether the menu is the held one or one of its popups.
    bool IsMenu(const QMenu* menu) const;
    // The WM_MENUCHAR answer for a character typed in one of its menus: (MNC_EXECUTE << 16) | index
    // of the item whose mnemonic it is, or 0.
    std::uint32_t MenuChar(QChar ch, unsigned flags, const QMenu* menu) const;
    // The size an item of one of its menus takes.
    QSize MeasureItem(const QMenu* menu, const QAction* item) const;

private:
    std::unique_ptr<QMenu> m_menu;
};

}  // namespace ovrin
