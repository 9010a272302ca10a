// SPDX-License-Identifier: MIT
#include "controls/LogFont.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>

namespace ovrin {

LogFont LogFont::FromFont(const QFont& font)
{
    const QFontInfo info(font);
    LogFont lf;
    lf.height = -info.pixelSize();
    lf.weight = std::clamp(static_cast<int>(info.weight()), 1, 1000);
    lf.italic = info.italic();
    lf.underline = font.underline();
    lf.strikeOut = font.strikeOut();
    lf.SetFaceName(font.family());
    return lf;
}

void LogFont::SetFaceName(const QString& name)
{
    qsizetype length = std::min<qsizetype>(name.size(), kFaceSize - 1);
    // Never keep half of a surrogate pair.
    if (length > 0 && length < name.size() && name.at(length - 1).isHighSurrogate()) --length;
    faceName = name.left(length);
}

QFont LogFont::ToFont() const
{
    QFont font(faceName);
    font.setWeight(static_cast<QFont::Weight>(weight <= 0 ? 400 : std::min(weight, 1000)));
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    if (height < 0) {
        font.setPixelSize(-height);  // the em height: character height without internal leading
    } else if (height > 0) {
        // A cell height: scale the em so that ascent plus descent comes out at the asked height.
        font.setPixelSize(height);
        const int cell = QFontMetrics(font).height();
        if (cell > 0) font.setPixelSize(std::max(1, (height * height + cell / 2) / cell));
    }
    return font;
}

}  // namespace ovrin
