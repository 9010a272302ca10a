// SPDX-License-Identifier: MIT
#include "ui/MessageBoxFn.h"

#include <QMessageBox>

#include "ui/MessageBoxWidth.h"

namespace ovrin {

void ShowQtMessageBox(QWidget& owner, const QString& text, const QString& title, MessageIcon icon)
{
    const QMessageBox::Icon boxIcon =
        icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information;
    QMessageBox box(boxIcon, title, text, QMessageBox::Ok, &owner);
    // A window takes no font from its owner: without this the box is drawn in the system's
    // default face, a monospaced one on a minimal install.
    box.setFont(owner.font());
    // A box may show the reader's own text, such as its version: never read it as markup.
    box.setTextFormat(Qt::PlainText);
    WidenForTitle(box);
    box.exec();
}

}  // namespace ovrin
