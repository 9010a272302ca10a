// SPDX-License-Identifier: MIT
#include "ui/TemplateFonts.h"

#include <QString>
#include <QStringList>

namespace ovrin {

void InstallStandInFaces()
{
    const QString sans = QStringLiteral("Microsoft Sans Serif");
    if (!QFont::substitutes(sans).isEmpty()) return;
    // The package depends on one of these CJK faces: whichever is installed stands in, never
    // fontconfig's default face (a monospaced one where only the package's fonts are there).
    const QStringList cjk = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
                             QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("AR PL UMing CN")};
    QFont::insertSubstitutions(sans, QStringList{QStringLiteral("Liberation Sans")} + cjk);
    // 宋体 (SimSun) is a Song face: its counterparts are the Song faces, Noto CJK's and AR PL's.
    QFont::insertSubstitutions(
        QStringLiteral("宋体"),
        QStringList{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN")} + cjk);
}

QFont TemplateFont(std::string_view face, int points)
{
    QFont font(QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())));
    font.setPixelSize((points * 96 + 36) / 72);
    return font;
}

}  // namespace ovrin
