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

    // The template asks for "System" 10 pt, whose dialog base units are 8 x 16, so that the
    // client area, the buttons and the 85 x 21 enter bitmap come out as the template means them.
    // Windows has the face; Linux asks a face with the same base units (linux/ and
    // windows/IntroFont.cpp).
    static QFont Font();
};

}  // namespace ovrin
