// SPDX-License-Identifier: MIT
#include "controls/SkinSysColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace ovrin {

namespace {

// Translates the buttons' colour names into palette roles and packs the result as a COLORREF. The
// palette is queried on each call, so a changed application palette shows at the next read.
QPalette::ColorRole RoleOf(SkinSysColor color)
{
    switch (color) {
    case SkinSysColor::BtnFace:
        return QPalette::Button;
    case SkinSysColor::BtnText:
        return QPalette::ButtonText;
    case SkinSysColor::BtnHighlight:
        return QPalette::Light;
    case SkinSysColor::Light3d:
        return QPalette::Midlight;
    case SkinSysColor::BtnShadow:
        return QPalette::Dark;
    case SkinSysColor::DkShadow3d:
        return QPalette::Shadow;
    case SkinSysColor::WindowText:
        return QPalette::WindowText;
    }
    return QPalette::Button;
}

}  // namespace

COLORREF GetSkinSysColor(SkinSysColor color)
{
    // The Active group is fixed, so colours don't change when a window loses focus.
    const QColor c = QGuiApplication::palette().color(QPalette::Active, RoleOf(color));
    return SkinRgb(c.red(), c.green(), c.blue());
}

}  // namespace ovrin
