// SPDX-License-Identifier: MIT
// The About box, opened by the system menu's command, and the message box seam's real side.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include "tests/ui/SetupDialogFixture.h"
#include "ui/AboutDialog.h"
#include "ui/MessageBoxFn.h"

namespace ovrin::test {
namespace {

// Command 16 with any low four bits (the platform's own) opens the box and waits for it; the
// platform's commands open nothing here.
TEST_F(SetupDialogTest, SystemCommand16OpensTheAboutBoxModally)
{
    bool seen = false;
    OnNextModal([&seen](QWidget& modal) {
        EXPECT_EQ(modal.windowTitle(), QStringLiteral("关于 Tamsk"));
        seen = true;
        QTest::keyClick(&modal, Qt::Key_Escape);
    });
    m_dialog->OnSysCommand(IDM_ABOUTBOX | 0x3U);  // returns only when the box is closed
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    m_dialog->OnSysCommand(0xF020U);  // minimize
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(AboutDialog, EndsWithItsButtonAndWithEscape)
{
    CAboutDialog about;
    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Tamsk")));

    OnNextModal(
        [](QWidget& modal) { QTest::mouseClick(modal.findChild<QPushButton*>(QStringLiteral("3")), Qt::LeftButton); });
    EXPECT_EQ(about.exec(), QDialog::Accepted);
    OnNextModal([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
    EXPECT_EQ(about.exec(), QDialog::Rejected);
}

TEST(MessageBoxFn, ShowsAModalBoxWithTheTitleTextIconAndOneOkButton)
{
    QWidget owner;
    struct Case {
        MessageIcon icon;
        QMessageBox::Icon expected;
        const char* title;
    };
    for (const Case& c : {Case{MessageIcon::Error, QMessageBox::Critical, "ERROR"},
                          Case{MessageIcon::Information, QMessageBox::Information, "Information"}}) {
        bool seen = false;
        OnNextModal([&](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.title));
            EXPECT_EQ(box->text(), QStringLiteral("设置命令失败"));
            EXPECT_EQ(box->icon(), c.expected);
            EXPECT_EQ(box->parentWidget(), &owner);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
            seen = true;
            box->button(QMessageBox::Ok)->click();
        });
        ShowQtMessageBox(owner, QStringLiteral("设置命令失败"), QString::fromUtf8(c.title), c.icon);
        EXPECT_TRUE(seen);
    }
}

TEST(MessageBoxFn, ShowsTheReadersTextLiterallyNeverAsMarkup)
{
    // A version text is the reader's own: tags and entities in it are characters to show.
    const QString markup = QStringLiteral("<h1>BIG</h1><a href='x'>link</a> A&amp;B");
    QWidget owner;
    bool seen = false;
    OnNextModal([&](QWidget& modal) {
        auto* label = modal.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), markup);
        seen = true;
        qobject_cast<QMessageBox*>(&modal)->button(QMessageBox::Ok)->click();
    });
    ShowQtMessageBox(owner, markup, QStringLiteral("Information"), MessageIcon::Information);
    EXPECT_TRUE(seen);
}

// A short message still leaves a window manager's title bar room for the title and at least three
// buttons beside it.
TEST(MessageBoxFn, IsWideEnoughForItsTitle)
{
    QWidget owner;
    for (const char* title : {"Information", "ERROR"}) {
        int width = 0;
        int needed = 0;
        OnNextModal([&](QWidget& modal) {
            const int titleBar = modal.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &modal);
            QFont bold = modal.font();
            bold.setBold(true);
            needed = QFontMetrics(bold).horizontalAdvance(modal.windowTitle()) + 3 * titleBar;
            width = modal.width();
            qobject_cast<QMessageBox*>(&modal)->button(QMessageBox::Ok)->click();
        });
        ShowQtMessageBox(owner, QStringLiteral("Y"), QString::fromUtf8(title), MessageIcon::Information);
        EXPECT_GE(width, needed) << title;
    }
}

}  // namespace
}  // namespace ovrin::test
