// SPDX-License-Identifier: MIT
#include "ui/MessageBoxWidth.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

namespace ovrin {

void WidenForTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    // Title bars draw their text bold, in about this font, beside a window icon and the minimize,
    // maximize and close buttons, each roughly a title bar high.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int buttons = 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int margins = 2 * box.style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &box);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + buttons + margins;
    // The box takes the width its layout needs when it is shown.
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

}  // namespace ovrin
