// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace ovrin {

// Resource identifiers of the intro screen.
inline constexpr int IDD_INTRO_DIALOG = 129;
inline constexpr int IDI_CLOSE = 131;
inline constexpr int IDB_INTRO = 132;
inline constexpr int IDB_ENTER = 133;

// Template 129 in dialog units: the screen and its two buttons.
struct IntroTemplate {
    struct Item {
        int id;
        QRect units;
    };

    static constexpr QSize kSizeUnits{230, 160};
    static constexpr Item kEnter{1, QRect(168, 132, 42, 12)};  // IDOK, the default button
    static constexpr Item kClose{2, QRect(214, 0, 12, 9)};     // IDCANCEL

    // The template asks for "System" 10 pt. Liberation Sans at 14 pixels has the same dialog base
    // units as that face (8 x 16), so the client area, the buttons and the 85 x 21 enter bitmap
    // come out as the template means them, whatever the screen's dots per inch.
    static QFont Font();
};

inline QFont IntroTemplate::Font()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    return font;
}

}  // namespace ovrin
