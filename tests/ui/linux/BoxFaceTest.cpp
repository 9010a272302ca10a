// SPDX-License-Identifier: MIT
// Linux: a message box in its owner's face. On Windows it keeps the system's message face
// (tests/ui/windows/desktop).
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "tests/ui/SetupDialogFixture.h"
#include "ui/MessageBoxFn.h"

namespace ovrin::test {
namespace {

// Not in fontconfig's default face, which is monospaced on a minimal install.
TEST(MessageBoxFn, TakesItsOwnersFont)
{
    QWidget owner;
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(17);
    owner.setFont(font);
    bool seen = false;
    OnNextModal([&](QWidget& modal) {
        auto* label = modal.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->font().family(), font.family());
        EXPECT_EQ(label->font().pixelSize(), 17);
        seen = true;
        qobject_cast<QMessageBox*>(&modal)->button(QMessageBox::Ok)->click();
    });
    ShowQtMessageBox(owner, QStringLiteral("Set format OK!"), QStringLiteral("Information"), MessageIcon::Information);
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace ovrin::test
