// SPDX-License-Identifier: MIT
// The skin button's icon and bitmap pairs: attaching, placing and painting them.
#include "controls/SkinButton.h"

namespace ovrin {

namespace {

// The layout size of an icon is twice its hot spot: one pixel less than an odd real size.
bool SizeIcon(SKINICON& slot)
{
    const SkinIcon& icon = *slot.hIco;
    // The null and sign checks come before the casts: a negative hot spot turned into an unsigned
    // number would give a huge layout size. A hot spot of 8 gives 16 and one of 16 gives 32; a hot
    // spot of 0 passes and gives a size of 0.
    if (icon.color.isNull() || icon.mask.isNull() || icon.hotspot.x() < 0 || icon.hotspot.y() < 0)
        return false;
    slot.cx = 2 * static_cast<std::uint32_t>(icon.hotspot.x());
    slot.cy = 2 * static_cast<std::uint32_t>(icon.hotspot.y());
    return true;
}

// Expects hBmp and crKey to be filled in already, because the size and the mask are both derived
// from them. The caller clears the slot when the result is not SKIN_OK.
std::uint32_t PrepareBitmap(SKINBITMAP& slot)
{
    if (slot.hBmp->isNull())
        return SKIN_BAD_IMAGE;
    slot.cx = static_cast<std::uint32_t>(slot.hBmp->width());
    slot.cy = static_cast<std::uint32_t>(slot.hBmp->height());
    slot.hMaskBmp = MakeMask(*slot.hBmp, slot.cx, slot.cy, slot.crKey);
    return slot.hMaskBmp ? SKIN_OK : SKIN_MASK_FAILED;
}

}  // namespace

// SKIN_GRAY_ICON is tested before the resource lookup, so it is never loaded as an icon number.
// With 0 the out-icon stays default-constructed.
std::uint32_t CSkinButton::LoadIcons(int nIconIn, int nIconOut)
{
    SkinIconHandle in = LoadSkinIcon(m_strResourceRoot, nIconIn);
    SkinOutIcon out;
    if (nIconOut == SKIN_GRAY_ICON)
        out = SkinOutIcon(SKIN_GRAY_ICON);
    else if (nIconOut != 0)
        out = SkinOutIcon(LoadSkinIcon(m_strResourceRoot, nIconOut));
    return AttachIcons(std::move(in), std::move(out));
}

std::uint32_t CSkinButton::AttachIcons(SkinIconHandle hIconIn, SkinOutIcon hIconOut)
{
    // Dropping both pairs first keeps the rule that icons and bitmaps are never held together,
    // since PaintIcon and PaintBitmap would each trim the caption rectangle. A null in-icon
    // therefore acts as a request to clear, whatever the out-icon is.
    FreeImages(true);
    if (!hIconIn) {
        Repaint();
        return SKIN_OK;
    }

    m_icons[0].hIco = std::move(hIconIn);
    if (!SizeIcon(m_icons[0])) {
        FreeImages(true);
        return SKIN_BAD_IMAGE;
    }

    // The in-icon is stored and measured by now, which the gray case needs because it derives its
    // icon from slot 0. When the second icon fails, slot 0 is cleared as well, so a failing call
    // leaves no image rather than half a pair.
    switch (hIconOut.GetKind()) {
    case SkinOutIcon::Kind::None:
        break;
    case SkinOutIcon::Kind::Invalid:
        FreeImages(true);
        return SKIN_BAD_IMAGE;
    case SkinOutIcon::Kind::Gray:
    case SkinOutIcon::Kind::Icon:
        m_icons[1].hIco =
            hIconOut.GetKind() == SkinOutIcon::Kind::Gray ? MakeGrayIcon(*m_icons[0].hIco) : hIconOut.TakeIcon();
        if (!m_icons[1].hIco || !SizeIcon(m_icons[1])) {
            FreeImages(true);
            return SKIN_BAD_IMAGE;
        }
        break;
    }

    Repaint();
    return SKIN_OK;
}

std::uint32_t CSkinButton::LoadBitmaps(int nBitmapIn, COLORREF crKeyIn, int nBitmapOut, COLORREF crKeyOut)
{
    SkinBitmapHandle in = LoadSkinBitmap(m_strResourceRoot, nBitmapIn);
    // With 0 the second handle is null, and PaintBitmap then uses the first bitmap in both looks.
    SkinBitmapHandle out = nBitmapOut != 0 ? LoadSkinBitmap(m_strResourceRoot, nBitmapOut) : nullptr;
    return AttachBitmaps(std::move(in), crKeyIn, std::move(out), crKeyOut);
}

std::uint32_t CSkinButton::AttachBitmaps(SkinBitmapHandle hBitmapIn, COLORREF crKeyIn, SkinBitmapHandle hBitmapOut,
                                         COLORREF crKeyOut)
{
    FreeImages(true);
    if (!hBitmapIn) {
        Repaint();
        return SKIN_OK;
    }

    // Bitmap and key colour go into the slot before PrepareBitmap reads them to build the mask.
    // Its code is handed on unchanged, so the caller can tell a bad image from a failed mask.
    m_bitmaps[0].hBmp = std::move(hBitmapIn);
    m_bitmaps[0].crKey = crKeyIn;
    if (const std::uint32_t code = PrepareBitmap(m_bitmaps[0]); code != SKIN_OK) {
        FreeImages(true);
        return code;
    }
    if (hBitmapOut) {
        m_bitmaps[1].hBmp = std::move(hBitmapOut);
        m_bitmaps[1].crKey = crKeyOut;
        if (const std::uint32_t code = PrepareBitmap(m_bitmaps[1]); code != SKIN_OK) {
            FreeImages(true);
            return code;
        }
    }

    Repaint();
    return SKIN_OK;
}

// Every handle in the pairs is owned, so clearing a pair releases it either way; bDestroy only
// says whether the caller asked for it.
void CSkinButton::FreeImages(bool /*bDestroy*/)
{
    // Assigning fresh slots also resets sizes and key colours. Nothing is redrawn here; the
    // attaching methods call Repaint() once the new state is complete.
    for (SKINICON& icon : m_icons)
        icon = SKINICON{};
    for (SKINBITMAP& bitmap : m_bitmaps)
        bitmap = SKINBITMAP{};
}

// Sets the image rectangle and, as a side effect, cuts the space it takes out of the caption
// rectangle. DrawItem depends on this and lays out its text only after the image is painted.
void CSkinButton::PlaceImage(bool bHasCaption, const SkinRect& rcItem, SkinRect& rcCaption, bool bPressed,
                             std::uint32_t cx, std::uint32_t cy, SkinRect& rcImage) const
{
    const int l = rcItem.left;
    const int t = rcItem.top;
    const int w = rcItem.Width();
    const int h = rcItem.Height();
    const int icx = static_cast<int>(cx);
    const int icy = static_cast<int>(cy);
    // Integer halving truncates toward zero, also for an image larger than the button.
    const int centredLeft = l + (w - icx) / 2;
    const int centredTop = t + (h - icy) / 2;

    rcImage = rcItem;
    switch (m_nImageAlign) {
    case SKIN_IMAGE_LEFT:
        if (bHasCaption) {
            // With a button of 100 x 30 at (0, 0) and a 16 x 16 image, the image starts at x = 3
            // and y = (30 - 16) / 2 = 7, and the caption starts at 19, where the image ends.
            rcImage.left = l + 3;
            rcCaption.left += icx + 3;
        } else {
            rcImage.left = centredLeft;
        }
        rcImage.top = centredTop;
        break;
    case SKIN_IMAGE_TOP:
        rcImage.left = centredLeft;
        if (bHasCaption) {
            rcImage.top = 3;
            rcCaption.top += icy;
        } else {
            rcImage.top = centredTop;
        }
        break;
    case SKIN_IMAGE_RIGHT:
        if (bHasCaption) {
            rcImage.left = width() - icx - 3;
            rcImage.top = centredTop;
            // The right edge must be computed before left is overwritten. For a caption from 0 to
            // 100 and an image 16 wide, right becomes 100 - 0 - 16 - 3 = 81, which is also where
            // the image starts.
            rcCaption.right = rcCaption.right - rcCaption.left - icx - 3;
            rcCaption.left = 3;
        } else {
            rcImage.left = centredLeft;  // and the top stays where it is
        }
        break;
    default:
        break;
    }
    // The same one-pixel shift that DrawItem gives the caption, so both move together. In
    // check-box mode pressed can also mean checked, and neither of them moves.
    if (bPressed && !m_bCheckMode)
        rcImage.Offset(1, 1);
}

void CSkinButton::PaintIcon(CSkinDC& dc, bool bHasCaption, const SkinRect& rcItem, SkinRect& rcCaption,
                            bool bPressed, bool bDisabled)
{
    // Slot 1 is used only when the in-image is not called for and a second icon exists. Slot 0 is
    // dereferenced without a test, so the caller must check it first, as DrawItem does.
    const SKINICON& icon = (UseInImage(bPressed) || !m_icons[1].hIco) ? m_icons[0] : m_icons[1];
    SkinRect image;
    PlaceImage(bHasCaption, rcItem, rcCaption, bPressed, icon.cx, icon.cy, image);
    // PlaceImage moves the left and top edges but keeps the right and bottom ones, so the size
    // passed here is what remains of the item rectangle, not the icon's layout size.
    DrawSkinIcon(dc, *icon.hIco, image.left, image.top, image.Width(), image.Height(), bDisabled);
}

void CSkinButton::PaintBitmap(CSkinDC& dc, bool bHasCaption, const SkinRect& rcItem, SkinRect& rcCaption,
                              bool bPressed, bool bDisabled)
{
    const SKINBITMAP& bitmap = (UseInImage(bPressed) || !m_bitmaps[1].hBmp) ? m_bitmaps[0] : m_bitmaps[1];
    SkinRect image;
    PlaceImage(bHasCaption, rcItem, rcCaption, bPressed, bitmap.cx, bitmap.cy, image);
    const int x = image.left;
    const int y = image.top;
    const int cx = static_cast<int>(bitmap.cx);
    const int cy = static_cast<int>(bitmap.cy);

    if (bDisabled && m_bGrayWhenDisabled) {
        // The bitmap with its key pixels white, embossed without them.
        QImage work(cx, cy, QImage::Format_RGB32);
        // Without a work image nothing is drawn, but PlaceImage has already reserved the caption's
        // space.
        if (work.isNull())
            return;
        work.fill(qRgb(255, 255, 255));
        CSkinDC workDC(work, dc.Font());
        workDC.SetBkColor(SkinRgb(255, 255, 255));
        // On the white work image the set mask bits, read as the background colour, stay white,
        // and the OR that follows cannot darken them.
        workDC.BitBlt(0, 0, cx, cy, *bitmap.hMaskBmp, 0, 0, SkinRop::And);
        workDC.BitBlt(0, 0, cx, cy, *bitmap.hBmp, 0, 0, SkinRop::Paint);
        DrawEmbossed(dc, NonWhiteShape(work), x, y, cx, cy);
        return;
    }

    // The AND keeps the surface where a mask pixel reads white, which is why DrawItem sets the
    // background colour to white beforehand. The OR then lays the bitmap over it; a surface pixel
    // comes through unchanged where the bitmap pixel is black.
    dc.BitBlt(x, y, cx, cy, *bitmap.hMaskBmp, 0, 0, SkinRop::And);
    dc.BitBlt(x, y, cx, cy, *bitmap.hBmp, 0, 0, SkinRop::Paint);
}

}  // namespace ovrin
