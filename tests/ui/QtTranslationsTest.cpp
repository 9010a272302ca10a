// SPDX-License-Identifier: MIT
// Qt's own texts (standard buttons, the edits' context menus) follow the system's language.
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

#include "app/QtTranslations.h"

namespace ovrin {
namespace {

// Builds a new box for each call, so the button's text is looked up with the translators installed
// at that moment.
QString OkText()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Ok);
    return box.button(QMessageBox::Ok)->text();
}

QString FirstEditMenuItem()
{
    QLineEdit edit;
    // The caller owns this menu. Declared after the edit, it is destroyed before it.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    return menu->actions().first()->text();
}

TEST(QtTranslations, StandardButtonsAndEditMenusSpeakTheLocalesLanguage)
{
    // Both texts are taken before any translator is loaded and serve as the measure for the rest.
    const QString englishOk = OkText();
    const QString englishUndo = FirstEditMenuItem();
    {
        // The translation lasts as long as this pointer, so the block's end takes it away again.
        const auto chinese = LoadQtTranslations(QLocale(QLocale::Chinese, QLocale::China));
        ASSERT_NE(chinese, nullptr) << "qtbase_zh_CN.qm missing: install qt6-translations-l10n";
        EXPECT_EQ(OkText(), QStringLiteral("确定"));
        EXPECT_NE(FirstEditMenuItem(), englishUndo);
        // Only the first character is compared, which leaves the rest of the item's text open.
        EXPECT_TRUE(FirstEditMenuItem().startsWith(QStringLiteral("撤")));
    }
    EXPECT_EQ(OkText(), englishOk);  // gone with its translator
    const auto english = LoadQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(OkText(), englishOk);
}

}  // namespace
}  // namespace ovrin
