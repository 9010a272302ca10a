// SPDX-License-Identifier: MIT
// Windows: the window's own system menu. Its commands arrive as WM_SYSCOMMAND at the window
// procedure: posted when the platform tracks the menu (the title bar's icon), sent when Qt does
// (Alt+Space). The window's native events see both.
#include "ui/SystemMenu.h"

#include <windows.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ovrin {

struct CSystemMenu::Impl {
    Impl(QWidget& w, Handler h) : window(w), handler(std::move(h)) {}

    QWidget& window;
    Handler handler;
    HWND hwnd = nullptr;
    std::vector<unsigned> commands;  // low four bits cleared
};

CSystemMenu::CSystemMenu(QWidget& window, Handler onSysCommand)
    : m_impl(std::make_unique<Impl>(window, std::move(onSysCommand)))
{
}

CSystemMenu::~CSystemMenu() = default;

// The program's string table (app/windows/Resources.rc).
QString CSystemMenu::ResourceString(unsigned id)
{
    const wchar_t* text = nullptr;
    // With a length of 0 the call hands out a pointer to the resource's own text, not terminated.
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 && text != nullptr ? QString::fromWCharArray(text, length) : QString();
}

bool CSystemMenu::AppendItem(unsigned nID, const QString& text)
{
    // Only Qt's windows platform gives a window a native handle; offscreen there is no menu.
    if (QGuiApplication::platformName() != QLatin1String("windows")) return false;
    Impl& impl = *m_impl;
    impl.hwnd = reinterpret_cast<HWND>(impl.window.winId());
    const HMENU menu = GetSystemMenu(impl.hwnd, FALSE);
    if (menu == nullptr) return false;
    const std::wstring wide = text.toStdWString();
    if (GetMenuItemCount(menu) > 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, nID, wide.c_str());
    impl.commands.push_back(nID & 0xFFF0U);
    return true;
}

// A right click on the surface opens nothing: the title bar's icon and Alt+Space open the menu.
bool CSystemMenu::OnContextMenu(QPoint /*globalPos*/)
{
    return false;
}

bool CSystemMenu::OnNativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    if (eventType != "windows_generic_MSG") return false;
    const auto* msg = static_cast<const MSG*>(message);
    const Impl& impl = *m_impl;
    if (msg->hwnd != impl.hwnd || msg->message != WM_SYSCOMMAND) return false;
    const auto nID = static_cast<unsigned>(msg->wParam);
    if (std::ranges::find(impl.commands, nID & 0xFFF0U) == impl.commands.end()) return false;
    // The command runs once the window procedure has returned: a modal box opened inside it would
    // run its loop inside the platform's handling of the menu.
    QMetaObject::invokeMethod(
        &impl.window, [handler = impl.handler, nID] { handler(nID); }, Qt::QueuedConnection);
    *result = 0;
    return true;
}

QMenu* CSystemMenu::SurfaceMenu()
{
    return nullptr;
}

}  // namespace ovrin
