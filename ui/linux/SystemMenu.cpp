// SPDX-License-Identifier: MIT
// Linux: window managers draw their own window menus, which a program cannot add to; a menu on the
// window's surface holds the program's items instead.
#include "ui/SystemMenu.h"

#include <utility>

#include <QMenu>
#include <QWidget>

#include "ui/ControlIds.h"

namespace ovrin {

struct CSystemMenu::Impl {
    explicit Impl(QWidget& window) : menu(&window) {}
    QMenu menu;
};

CSystemMenu::CSystemMenu(QWidget& window, Handler onSysCommand) : m_impl(std::make_unique<Impl>(window))
{
    // Each item carries its command.
    QObject::connect(&m_impl->menu, &QMenu::triggered, &m_impl->menu,
                     [onSysCommand = std::move(onSysCommand)](QAction* action) {
                         onSysCommand(action->data().toUInt());
                     });
}

CSystemMenu::~CSystemMenu() = default;

// The program's string table: the one string it has.
QString CSystemMenu::ResourceString(unsigned id)
{
    return id == kAboutStringId ? QString::fromUtf8(IDS_ABOUTBOX) : QString();
}

bool CSystemMenu::AppendItem(unsigned nID, const QString& text)
{
    if (!m_impl->menu.isEmpty()) m_impl->menu.addSeparator();
    m_impl->menu.addAction(text)->setData(nID);
    return true;
}

bool CSystemMenu::OnContextMenu(QPoint globalPos)
{
    m_impl->menu.popup(globalPos);
    return true;
}

// The stand-in's items are actions: no native event carries their commands.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static): the Windows file's member uses its state
bool CSystemMenu::OnNativeEvent(const QByteArray& /*eventType*/, void* /*message*/, qintptr* /*result*/)
{
    return false;
}

QMenu* CSystemMenu::SurfaceMenu()
{
    return &m_impl->menu;
}

}  // namespace ovrin
