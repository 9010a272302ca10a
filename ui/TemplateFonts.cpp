// SPDX-License-Identifier: MIT
#include "ui/TemplateFonts.h"

#include <QApplication>
#include <QString>
#include <QStringList>

#include "ui/SetupTemplate.h"

namespace ovrin {

void InstallStandInFaces()
{
    const QString sans = QStringLiteral("Microsoft Sans Serif");
    if (!QFont::substitutes(sans).isEmpty()) return;
    QFont::insertSubstitutions(sans, {QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans CJK SC")});
    // 宋体 (SimSun) is a Song face: its counterpart is the Song face of the Noto CJK family.
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
}

QFont TemplateFont(std::string_view face, int points)
{
    QFont font(QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())));
    font.setPixelSize((points * 96 + 36) / 72);
    return font;
}

void InstallApplicationFont()
{
    InstallFontSubstitutions();
    QApplication::setFont(TemplateFont(kSetupFace, kSetupPoints));
}

}  // namespace ovrin
