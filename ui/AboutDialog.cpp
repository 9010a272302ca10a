// SPDX-License-Identifier: MIT
#include "ui/AboutDialog.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "res/DialogUnits.h"
#include "ui/TemplateFonts.h"

namespace ovrin {
namespace {

// Builds a fixed-size box with an icon, two lines of text and a default button, all in the
// constructor. The sizes and positions are dialog units, turned into pixels through a base taken
// from the dialog's font, so the font must be settled before anything is placed. The icon's size
// alone is in pixels.
constexpr int kAboutWidth = 235;
constexpr int kAboutHeight = 55;
constexpr int kIconSize = 32;  // the size the platform draws an icon control at
constexpr int kOkButtonId = 3;

}  // namespace

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent)
{
    InstallFontSubstitutions();
    const QFont font = TemplateFont("宋体", 9);
    setFont(font);
    const DialogBase base = DialogBase::FromFont(font);

    // CustomizeWindowHint drops the default decorations, leaving just those listed.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(base.ToPixelsX(kAboutWidth), base.ToPixelsY(kAboutHeight));
    setWindowTitle(QStringLiteral("关于 Tamsk"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    const QIcon appIcon(QStringLiteral(":/icons/128.png"));
    // Without the image the label stays empty and the box still opens.
    if (!appIcon.isNull()) icon->setPixmap(appIcon.pixmap(kIconSize, kIconSize));
    // Only the corner comes from the units; the 20 by 20 extent is discarded.
    icon->setGeometry(QRect(base.ToPixels(11, 17, 20, 20).topLeft(), QSize(kIconSize, kIconSize)));

    auto* name = new QLabel(QStringLiteral("Tamsk"), this);
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    name->setGeometry(base.ToPixels(40, 10, 119, 8));

    auto* notice = new QLabel(QStringLiteral("Ovrin Setup " OVRIN_VERSION), this);
    notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notice->setGeometry(base.ToPixels(40, 25, 119, 8));

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QString::number(kOkButtonId));
    ok->setDefault(true);
    ok->setGeometry(base.ToPixels(178, 7, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace ovrin
