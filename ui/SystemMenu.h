// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class QByteArray;
class QMenu;
class QWidget;

namespace ovrin {

// A window's system menu, for the items a program adds to it. On Windows it is the window's own
// system menu (the title bar's icon, Alt+Space), and an added item's command reaches the handler
// through the window's native events; elsewhere a menu on the window's surface stands in for it,
// opened by a right click, the Menu key or Shift+F10 (linux/ and windows/SystemMenu.cpp).
class CSystemMenu {
public:
    using Handler = std::function<void(unsigned nID)>;

    // Commands of added items go to onSysCommand, after the platform's own handling of the
    // system command has returned.
    CSystemMenu(QWidget& window, Handler onSysCommand);
    ~CSystemMenu();
    CSystemMenu(const CSystemMenu&) = delete;
    CSystemMenu& operator=(const CSystemMenu&) = delete;

    // The text of a string resource of the program; empty if there is none.
    static QString ResourceString(unsigned id);

    // Appends a separator (where items stand before it) and a text item with command nID at the
    // end of the menu. False when the window has no system menu: then nothing is added.
    bool AppendItem(unsigned nID, const QString& text);

    // A request for the menu of the window's surface at a point on the screen: true when this menu
    // answers it (the stand-in), false where the surface has no menu (Windows).
    bool OnContextMenu(QPoint globalPos);

    // A native event of the window, as QWidget::nativeEvent gets it: true when it was the command
    // of an added item, which then goes to the handler.
    bool OnNativeEvent(const QByteArray& eventType, void* message, qintptr* result);

    // The surface's stand-in menu, or null on Windows.
    QMenu* SurfaceMenu();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ovrin
