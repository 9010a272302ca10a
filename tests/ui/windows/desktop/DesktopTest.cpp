// SPDX-License-Identifier: MIT
// The program's windows on Windows' own platform, driven through the platform's messages as the
// keyboard and the mouse bring them: the shaped intro, Enter, Find Device on the simulated reader
// and its box, both languages, the About item in the real system menu and the box it opens.
#include <windows.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/SetupApp.h"
#include "reader/SimulatedReader.h"
#include "tests/ui/windows/desktop/Walk.h"
#include "ui/ControlIds.h"
#include "ui/SystemMenu.h"

namespace ovrin::test {
namespace {

QWidget* Intro()
{
    return VisibleTopLevel("ovrin::CIntroDialog");
}

// The main window while nothing else is up over it.
QWidget* MainWindow()
{
    QWidget* main = VisibleTopLevel("ovrin::CSetupDialog");
    return main != nullptr && QApplication::activeModalWidget() == main ? main : nullptr;
}

QWidget* Control(QWidget& window, int id)
{
    auto* control = window.findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
}

void Close(QWidget& window)
{
    PostMessageW(Handle(window), WM_CLOSE, 0, 0);
}

// The program's own start-up on the simulated reader: the intro, then the main window.
void RunTheProgram(Walk& walk)
{
    walk.Start();
    CSetupApp app([] { return MakeSimulatedBackend(SimulatedFaults{}); });
    app.InitInstance();
    EXPECT_TRUE(walk.Finished());
}

TEST(Desktop, TheIntroIsShapedAndEnterOpensTheMainWindow)
{
    Walk walk;
    walk.Then(Intro, [](QWidget& intro) {
        Screenshot("intro");
        EXPECT_EQ(intro.size(), QSize(460, 320));  // the background's size: the template's units in System
        const HRGN region = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(GetWindowRgn(Handle(intro), region), COMPLEXREGION);
        EXPECT_FALSE(PtInRegion(region, 0, 0));  // a round corner, cut away
        EXPECT_TRUE(PtInRegion(region, intro.width() / 2, intro.height() / 2));
        DeleteObject(region);
        PressKey(intro, VK_RETURN);
    });
    walk.Then(MainWindow, [](QWidget& main) {
        EXPECT_EQ(main.windowTitle(), QStringLiteral("Ovrin系列设置程序"));
        Screenshot("main-zh");
        Close(main);
    });
    RunTheProgram(walk);
}

TEST(Desktop, FindDeviceShowsTheReadersVersionInABoxOfTheSystemsSansFace)
{
    ASSERT_EQ(QLocale::system().language(), QLocale::Chinese) << "the suite runs with LANG=zh_CN.UTF-8";
    Walk walk;
    walk.Then(Intro, [](QWidget& intro) { PressKey(intro, VK_RETURN); });
    walk.Then(MainWindow, [](QWidget& main) { ClickControl(*Control(main, ctl::kFindDevice)); });
    walk.Then([] { return ModalWithTitle(QStringLiteral("Information")); },
              [](QWidget& modal) {
                  auto* box = qobject_cast<QMessageBox*>(&modal);
                  ASSERT_NE(box, nullptr);
                  EXPECT_EQ(box->text(), QStringLiteral("SIM-V1.2"));
                  // Qt's own button in the locale's language, from the translations shipped with the program.
                  EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
                  // Windows' dialog face: Tahoma under Wine, never a serif fallback.
                  const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                  ASSERT_NE(label, nullptr);
                  EXPECT_EQ(QFontInfo(label->font()).family(), QStringLiteral("Tahoma"));
                  Screenshot("find-box");
                  PressKey(*box, VK_RETURN);
              });
    walk.Then(MainWindow, [](QWidget& main) {
        EXPECT_EQ(static_cast<QLabel*>(Control(main, ctl::kStatus))->text(), QStringLiteral("SIM-V1.2"));
        ClickControl(*Control(main, ctl::kEnglish));
    });
    walk.Then(
        [] {
            QWidget* main = MainWindow();
            return main != nullptr && main->windowTitle() == QStringLiteral("Ovrin series demo") ? main : nullptr;
        },
        [](QWidget& main) {
            EXPECT_EQ(static_cast<QPushButton*>(Control(main, ctl::kFindDevice))->text(),
                      QStringLiteral("Find Device"));
            Screenshot("main-en");
            Close(main);
        });
    RunTheProgram(walk);
}

// The native menu's window, while the platform tracks a menu.
QWidget* WithMenuOpen()
{
    QWidget* main = VisibleTopLevel("ovrin::CSetupDialog");
    const HWND menu = FindWindowW(L"#32768", nullptr);
    return main != nullptr && menu != nullptr && IsWindowVisible(menu) ? main : nullptr;
}

TEST(Desktop, TheSystemMenuEndsWithTheAboutItemWhichOpensTheAboutBox)
{
    Walk walk;
    walk.Then(Intro, [](QWidget& intro) { PressKey(intro, VK_RETURN); });
    walk.Then(MainWindow, [](QWidget& main) {
        const HMENU menu = GetSystemMenu(Handle(main), FALSE);
        ASSERT_NE(menu, nullptr);
        const int count = GetMenuItemCount(menu);
        ASSERT_GE(count, 3);  // the platform's items, a separator, the About item
        EXPECT_NE(GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR, 0U);
        EXPECT_EQ(GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
        wchar_t text[64] = {};
        GetMenuStringW(menu, count - 1, text, 64, MF_BYPOSITION);
        EXPECT_EQ(QString::fromWCharArray(text), QString::fromUtf8(IDS_ABOUTBOX));
        // Opened as the title bar's icon and Alt+Space open it.
        PostMessageW(Handle(main), WM_SYSCOMMAND, SC_KEYMENU, ' ');
    });
    walk.Then(WithMenuOpen, [](QWidget& main) {
        Screenshot("system-menu");
        // From the first item up to the last, as the keyboard goes (Wine's own "About Wine" item
        // has the same mnemonic as ours).
        TypeKey(VK_UP);
        TypeKey(VK_RETURN);
    });
    walk.Then([] { return ModalWithTitle(QStringLiteral("关于 Tamsk")); },
              [](QWidget& about) {
                  // The main window waits while the box is up.
                  EXPECT_FALSE(IsWindowEnabled(Handle(*VisibleTopLevel("ovrin::CSetupDialog"))));
                  Screenshot("about");
                  PressKey(about, VK_ESCAPE);
              });
    walk.Then(MainWindow, [](QWidget& main) { Close(main); });
    RunTheProgram(walk);
}

TEST(Desktop, String101OfTheProgramIsTheAboutItemsText)
{
    EXPECT_EQ(CSystemMenu::ResourceString(kAboutStringId), QString::fromUtf8(IDS_ABOUTBOX));
    EXPECT_TRUE(CSystemMenu::ResourceString(kAboutStringId + 1).isEmpty());
}

}  // namespace
}  // namespace ovrin::test
