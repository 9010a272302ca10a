// SPDX-License-Identifier: MIT
#pragma once

#include "controls/SkinTypes.h"

namespace ovrin {

// The system colours the buttons read, taken from the application palette when they are read.
enum class SkinSysColor {
    BtnFace,       // QPalette::Button
    BtnText,       // QPalette::ButtonText
    BtnHighlight,  // QPalette::Light, also the 3-D highlight
    Light3d,       // QPalette::Midlight
    BtnShadow,     // QPalette::Dark, also the 3-D shadow
    DkShadow3d,    // QPalette::Shadow
    WindowText,    // QPalette::WindowText
};

COLORREF GetSkinSysColor(SkinSysColor color);

}  // namespace ovrin
