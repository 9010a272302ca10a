// SPDX-License-Identifier: MIT
#include "ui/MessageBoxFn.h"

#include <QMessageBox>

#include "ui/BoxFace.h"
#include "ui/MessageBoxWidth.h"

namespace ovrin {

void ShowQtMessageBox(QWidget& owner, const QString& text, const QString& title, MessageIcon icon)
{
    const QMessageBox::Icon boxIcon =
        icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information;
    QMessageBox box(boxIcon, title, text, QMessageBox::Ok, &owner);
    SetBoxFace(box, owner);
    // A box may show the reader's own text, such as its version: never read it as markup.
    box.setTextFormat(Qt::PlainText);
    WidenForTitle(box);
    box.exec();
}

}  // namespace ovrin
