// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "controls/SkinTypes.h"

namespace ovrin {

class CSkinDC;

// An icon as the platform keeps it: a colour image, a monochrome AND mask (1 where what lies
// behind shows through; the colour image is black there) and a hot spot. An icon whose colour
// image or mask is null cannot be queried.
struct SkinIcon {
    QImage color;  // Format_RGB32
    QImage mask;   // Format_Mono
    QPoint hotspot;
};

// Owned image handles; an empty pointer is the null handle. A bitmap whose image is null cannot
// be queried.
using SkinIconHandle = std::unique_ptr<SkinIcon>;
using SkinBitmapHandle = std::unique_ptr<QImage>;

// The out-icon argument: none, a given icon, or SKIN_GRAY_ICON for a grey copy of the in-icon.
// Any other number is a handle value that names no icon.
class SkinOutIcon {
public:
    enum class Kind { None, Icon, Gray, Invalid };

    SkinOutIcon() = default;
    SkinOutIcon(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a null handle
    SkinOutIcon(SkinIconHandle icon);  // NOLINT(google-explicit-constructor)
    SkinOutIcon(int handleValue);      // NOLINT(google-explicit-constructor)

    Kind GetKind() const { return m_kind; }
    SkinIconHandle TakeIcon() { return std::move(m_icon); }

private:
    Kind m_kind = Kind::None;
    SkinIconHandle m_icon;
};

// The layout and mask records of the two image pairs.
struct SKINICON {
    SkinIconHandle hIco;
    std::uint32_t cx = 0;
    std::uint32_t cy = 0;
};

struct SKINBITMAP {
    SkinBitmapHandle hBmp;
    std::uint32_t cx = 0;
    std::uint32_t cy = 0;
    SkinBitmapHandle hMaskBmp;  // Format_Mono, 1 where the pixel as loaded was the key colour
    COLORREF crKey = 0;
};

// An icon from an image with alpha: fully or mostly transparent pixels go into the mask, and the
// hot spot is the centre (width / 2, height / 2).
SkinIconHandle SkinIconFromImage(const QImage& image);

// Resources by identifier (low 16 bits) under a resource root, ":" for the compiled-in ones:
// <root>/icons/<id>.png and <root>/bitmaps/<id>.png. A resource that is missing gives a null handle.
SkinIconHandle LoadSkinIcon(const QString& root, int id);
SkinBitmapHandle LoadSkinBitmap(const QString& root, int id);

// The grey of a colour: the truncated (G * 0.587 + B * 0.114) + R * 0.299 in double precision.
int SkinGrayValue(int r, int g, int b);

// A monochrome mask of cx x cy, 1 where the bitmap's pixel equals the key colour exactly; those
// pixels of the bitmap turn black. Null when the mask cannot be made.
SkinBitmapHandle MakeMask(QImage& bitmap, std::uint32_t cx, std::uint32_t cy, COLORREF key);

// A new icon whose colour image is the grey copy of the given icon's, cut to twice its hot spot,
// over the given icon's mask. Null when the icon cannot be queried or the copy cannot be made.
SkinIconHandle MakeGrayIcon(const SkinIcon& icon);

// Draws an icon at its real size with its top-left corner at (x, y), clipped to cx x cy; disabled,
// it is embossed instead.
void DrawSkinIcon(CSkinDC& dc, const SkinIcon& icon, int x, int y, int cx, int cy, bool disabled);

// The shape of an image for embossing: 1 where the pixel is not pure white.
QImage NonWhiteShape(const QImage& image);

// Draws a shape embossed, as the platform draws disabled images: the shape (a monochrome image, 1
// inside) in the 3-D highlight colour one pixel right and down, then in the shadow colour in place,
// clipped to cx x cy from (x, y).
void DrawEmbossed(CSkinDC& dc, const QImage& shape, int x, int y, int cx, int cy);

}  // namespace ovrin
